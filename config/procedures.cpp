#include "config/procedures.h"

#include <vector>

#include "config/network_profiles.h"
#include "config/reports.h"
#include "config/servers_hubs.h"
#include "config/system_reports.h"
#include "config/system_devices.h"
#include "config/system_profiles.h"
#include "desk/history.h"

namespace config {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTACALL", PRTACALL}, {"PRTASUPT", PRTASUPT},  // an archived call or ticket, in this program's look
    {"UPDSYSTM", UPDSYSTM},                          // system profiles
    {"UPDPSVR", UPDPSVR},   {"UPDPHUB", UPDPHUB},    // a system's servers and hubs
    {"UPDSERVR", UPDSERVR}, {"UPDNHUBS", UPDNHUBS},  // every server and hub
    {"UPDSYWKS", UPDSYWKS}, {"UPDSYPRT", UPDSYPRT},  // a system's devices
    {"UPDSYMDM", UPDSYMDM}, {"UPDSYDEV", UPDSYDEV},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The list reports come as their table's rows.
    static const std::vector<services::Procedure> all = services::joined({kProcedures, reports().procedures(), system_lists().procedures()});
    return all;
}

}  // namespace config
