#include "service/procedures.h"

#include "service/calls.h"
#include "service/categories.h"
#include "service/solutions_cache.h"
#include "service/prints.h"
#include "service/tickets.h"

namespace service {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDPROBS", UPDPROBS}, {"FORMPROB2", FORMPROB2},  // support categories
    {"BLDASOLU", BLDASOLU}, {"BLDSSOLU", BLDSSOLU},    // the solutions cache
    {"UPDHDESK", UPDHDESK},                            // the calls
    {"UPDMYCAL", UPDMYCAL}, {"FORMMYCL", FORMMYCL},    // the user's own calls
    {"PRTMCALL", PRTMCALL},
    {"UPDSSPRT", UPDSSPRT}, {"UPDSASSN", UPDSASSN},    // the support tickets
    {"UPDSSCHD", UPDSSCHD},
    {"PRTHCALL", PRTHCALL}, {"PRTSUPRT", PRTSUPRT},    // the printouts
    {"PRTSCHED", PRTSCHED}, {"PRTACALL", PRTACALL},
    {"PRTASUPT", PRTASUPT},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace service
