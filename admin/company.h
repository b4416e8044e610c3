#pragma once
// The company profile: the change-only list UPDSTUP over FILESTUP and the
// form FORMSTUP that edits the company's data, switches and day limits.
#include <cstdint>

void UPDSTUP();
void FORMSTUP();

namespace admin::company {
// FORMSTUP's controls that tests and hooks name.
enum : int {
    CMPNAME = 2,
    COUNTIDS = 22,
    CUSTDAYS = 24,
    OK = 32,
    ACTION = 33,
    CANCEL = 34,
};
}  // namespace admin::company
