#include "service/procedures.h"

#include <vector>

#include "service/analyses.h"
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
    {"UPDPROBS", UPDPROBS}, {"FORMPROB2", FORMPROB2},  // support categories
    {"BLDASOLU", BLDASOLU}, {"BLDSSOLU", BLDSSOLU},    // the solutions cache
    {"UPDHDESK", UPDHDESK},                            // the calls
    {"UPDMYCAL", UPDMYCAL}, {"FORMMYCL", FORMMYCL},    // the user's own calls
    {"PRTMCALL", PRTMCALL},
    {"UPDHDESK2", UPDHDESK2}, {"UPDHDESK3", UPDHDESK3},
    {"UPDSSPRT", UPDSSPRT}, {"UPDSASSN", UPDSASSN},    // the support tickets
    {"UPDSSCHD", UPDSSCHD},
    {"UPDSSPRT2", UPDSSPRT2}, {"UPDSSPRT3", UPDSSPRT3},
    {"UPDUINFO", UPDUINFO},                            // the user review
    {"PRTHCALL", PRTHCALL}, {"PRTSUPRT", PRTSUPRT},    // the printouts
    {"PRTSCHED", PRTSCHED}, {"PRTACALL", PRTACALL},
    {"PRTASUPT", PRTASUPT},
    {"UPDCSPRF2", UPDCSPRF2},                          // a caller's systems
    {"PRTHDPAN", PRTHDPAN}, {"PRTHCSAN", PRTHCSAN},    // the reports of the analyses
    {"PRTHURAN", PRTHURAN}, {"PRTHCTAN", PRTHCTAN},
    {"PRTDPANL", PRTDPANL}, {"PRTCSANL", PRTCSANL},
    {"PRTARASN", PRTARASN}, {"PRTARCAT", PRTARCAT},
    {"PRTHSMAL", PRTHSMAL}, {"PRTASANL", PRTASANL},
    {"PRTOHASN", PRTOHASN}, {"PRTOHCAT", PRTOHCAT},    // and of the open-work analyses
    {"PRTOHSUM", PRTOHSUM}, {"PRTOPASN", PRTOPASN},
    {"PRTOPCAT", PRTOPCAT}, {"PRTOSANL", PRTOSANL},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The list reports are rows of their table, which registers them; the
    // analyses' builders are this program's of their table.
    static const std::vector<services::Procedure> all =
        services::joined({kProcedures, analyses(services::Build::HelpDesk), list_reports().procedures()});
    return all;
}

}  // namespace service
