#pragma once
// BLDEXPORT: one master or archive table written to a comma-separated file
// in the export directory, chosen in the window "Export System Databases".
// A file is written under a temporary name and takes the export's name only
// when it is complete; a failed export leaves the previous one as it was.
#include <filesystem>

void BLDEXPORT();

namespace admin::exportwindow {
// The controls of the selection window.
enum Control : int {
    CHOICE = 1,
    CUSTOMERS = 2,
    HELPDESK = 3,
    DEPARTMENTS = 4,
    SUPPORT = 5,
    REQUESTS = 6,
    PURCHASES = 7,
    OK = 9,
    CANCEL = 10
};
}  // namespace admin::exportwindow
