#include "service/procedures.h"

#include <vector>

#include "service/calls.h"
#include "desk/categories.h"
#include "service/updprobs.h"
#include "service/list_reports.h"
#include "service/solutions_cache.h"
#include "service/prints.h"
#include "service/tickets.h"
#include "service/uinfo.h"
#include "service/views.h"

namespace service {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDPROBS", UPDPROBS},   {"FORMPROB2", FORMPROB2},  // support categories
    {"BLDASOLU", BLDASOLU},   {"BLDSSOLU", BLDSSOLU},    // the solutions cache
    {"UPDHDESK", UPDHDESK},                              // the calls
    {"UPDMYCAL", UPDMYCAL},   {"FORMMYCL", FORMMYCL},    // the user's own calls
    {"PRTMCALL", PRTMCALL},   {"UPDHDESK2", UPDHDESK2}, {"UPDHDESK3", UPDHDESK3},
    {"UPDSSPRT", UPDSSPRT},   {"UPDSASSN", UPDSASSN},  // the support tickets
    {"UPDSSCHD", UPDSSCHD},   {"UPDSSPRT2", UPDSSPRT2}, {"UPDSSPRT3", UPDSSPRT3},
    {"UPDUINFO", UPDUINFO},                            // the user review
    {"PRTHCALL", PRTHCALL},   {"PRTSUPRT", PRTSUPRT},  // the printouts
    {"PRTSCHED", PRTSCHED},   {"PRTACALL", PRTACALL},   {"PRTASUPT", PRTASUPT},
    {"UPDCSPRF2", UPDCSPRF2},  // a caller's systems
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The list reports are rows of their table, which registers them.
    static const std::vector<services::Procedure> all = services::joined({kProcedures, list_reports().procedures()});
    return all;
}

}  // namespace service
