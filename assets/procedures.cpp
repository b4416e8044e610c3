#include "assets/procedures.h"

#include <vector>

#include "assets/inventory.h"
#include "assets/requests/request_archive.h"
#include "assets/requests/request_reports.h"
#include "assets/requests/requests.h"
#include "assets/summaries.h"
#include "assets/workstation_reports.h"
#include "desk/history.h"

namespace assets {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"BLDDPWKST", BLDDPWKST}, {"BLDCSWKST", BLDCSWKST},  // workstation reports
    {"UPDHRWARE", UPDHRWARE}, {"UPDSFWARE", UPDSFWARE},  // inventory
    {"FORMHWAP", FORMHWAP},   {"FORMSWAP", FORMSWAP},    // profiles, summaries
    {"UPDHWAST", UPDHWAST},   {"UPDSWAST", UPDSWAST},   {"UPDRESRQ", UPDRESRQ}, {"UPDPRRQT", UPDPRRQT},  // requests
    {"ARCHRSRQ", ARCHRSRQ},   {"ARCHRSRQ2", ARCHRSRQ2}, {"DISPREQT", DISPREQT},  // the request archive
    {"DISPREQT2", DISPREQT2}, {"PRTREQST", PRTREQST},   {"PRTREQHW", PRTREQHW},  // request prints
    {"PRTREQSW", PRTREQSW},   {"PRTARQST", PRTARQST},   {"FORMPRQT", FORMPRQT},  // purchase requests
    {"PRTACALL", PRTACALL},   {"PRTASUPT", PRTASUPT},  // an archived call or ticket, in this program's look
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The list reports are rows of their tables, which register them.
    static const std::vector<services::Procedure> all = services::joined({kProcedures, request_lists().procedures()});
    return all;
}

}  // namespace assets
