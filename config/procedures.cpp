#include "config/procedures.h"

#include "config/network_profiles.h"
#include "config/system_profiles.h"
#include "desk/history.h"

namespace config {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTACALL", PRTACALL}, {"PRTASUPT", PRTASUPT},  // an archived call or ticket, in this program's look
    {"UPDSYSTM", UPDSYSTM},  // system profiles
    {"UPDPSVR", UPDPSVR}, {"UPDPHUB", UPDPHUB},  // a system's servers and hubs
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace config
