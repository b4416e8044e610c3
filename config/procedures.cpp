#include "config/procedures.h"

#include <vector>

#include "asset_forms/discovery.h"
#include "config/databases.h"
#include "config/network_profiles.h"
#include "config/reports.h"
#include "config/servers_hubs.h"
#include "config/statistics.h"
#include "config/system_reports.h"
#include "config/system_devices.h"
#include "config/system_profiles.h"
#include "desk/history.h"

namespace config {
namespace {

using asset_forms::Message;

constexpr services::Procedure kProcedures[] = {
    {"PRTACALL", PRTACALL},
    {"PRTASUPT", PRTASUPT},  // an archived call or ticket, in this program's look
    {"UPDSYSTM", UPDSYSTM},  // system profiles
    {"UPDPSVR", UPDPSVR},
    {"UPDPHUB", UPDPHUB},  // a system's servers and hubs
    {"UPDSERVR", UPDSERVR},
    {"UPDNHUBS", UPDNHUBS},  // every server and hub
    {"UPDSYWKS", UPDSYWKS},
    {"UPDSYPRT", UPDSYPRT},  // a system's devices
    {"UPDSYMDM", UPDSYMDM},
    {"UPDSYDEV", UPDSYDEV},
    {"UPDCONFG", UPDCONFG},
    {"FORMCONFG", FORMCONFG},  // the configuration database
    {"UPDCSSYS1", UPDCSSYS1},
    {"UPDCSSYS2", UPDCSSYS2},  // customer systems profiles
    {"UPDHWSTAT", UPDHWSTAT},
    {"UPDSWSTAT", UPDSWSTAT},
    {"FORMHSTAT", FORMHSTAT},
    {"FORMSSTAT", FORMSSTAT},
    {"UPDHWMSG", [] { asset_forms::run_every_message_list(Message::Hardware); }},
    {"UPDSWMSG", [] { asset_forms::run_every_message_list(Message::Software); }},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The list reports come as their table's rows.
    static const std::vector<services::Procedure> all =
        services::joined({kProcedures, reports().procedures(), system_lists().procedures()});
    return all;
}

}  // namespace config
