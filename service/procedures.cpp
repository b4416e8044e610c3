#include "service/procedures.h"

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
    {"PRTOPNCL", PRTOPNCL}, {"PRTCLOCL", PRTCLOCL},    // the list reports
    {"PRTOPNTK", PRTOPNTK}, {"PRTCLOTK", PRTCLOTK},
    {"PRTWKSHT", PRTWKSHT}, {"PRTACUST", PRTACUST},
    {"UPDCSPRF2", UPDCSPRF2},                          // a caller's systems
    {"BLDHPDPT", BLDHPDPT}, {"BLDHPCUS", BLDHPCUS},    // the archive analyses
    {"BLDHPUSR", BLDHPUSR}, {"BLDHPCAT", BLDHPCAT},
    {"BLDTMDPT", BLDTMDPT}, {"BLDTMCUS", BLDTMCUS},
    {"BLDARASN", BLDARASN}, {"BLDARCAT", BLDARCAT},
    {"BLDHPSUM", BLDHPSUM}, {"BLDASSUM", BLDASSUM},
    {"PRTHDPAN", PRTHDPAN}, {"PRTHCSAN", PRTHCSAN},    // and their reports
    {"PRTHURAN", PRTHURAN}, {"PRTHCTAN", PRTHCTAN},
    {"PRTDPANL", PRTDPANL}, {"PRTCSANL", PRTCSANL},
    {"PRTARASN", PRTARASN}, {"PRTARCAT", PRTARCAT},
    {"PRTHSMAL", PRTHSMAL}, {"PRTASANL", PRTASANL},
    {"BLDOHASN", BLDOHASN}, {"BLDOHCAT", BLDOHCAT},    // the open-work analyses
    {"BLDOHSUM", BLDOHSUM}, {"BLDOPASN", BLDOPASN},
    {"BLDOPCAT", BLDOPCAT}, {"BLDOSSUM", BLDOSSUM},
    {"PRTOHASN", PRTOHASN}, {"PRTOHCAT", PRTOHCAT},    // and their reports
    {"PRTOHSUM", PRTOHSUM}, {"PRTOPASN", PRTOPASN},
    {"PRTOPCAT", PRTOPCAT}, {"PRTOSANL", PRTOSANL},
    {"BLDRGCL3", BLDRGCL3}, {"BLDRGTK3", BLDRGTK3},    // a range of dates: the summaries
    {"PRTRGCL1", PRTRGCL1}, {"PRTRGCL2", PRTRGCL2},    // and the reports
    {"PRTRGCL4", PRTRGCL4}, {"PRTRGTK1", PRTRGTK1},
    {"PRTRGTK2", PRTRGTK2}, {"PRTRGTK4", PRTRGTK4},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace service
