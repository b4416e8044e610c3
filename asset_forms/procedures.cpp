#include "asset_forms/procedures.h"

#include <vector>

#include "asset_forms/asset_forms.h"
#include "asset_forms/asset_profiles.h"
#include "asset_forms/discovery.h"
#include "asset_forms/internal_assets.h"
#include "asset_forms/prtclntsw.h"
#include "asset_forms/profile_views.h"
#include "asset_forms/prtasswk.h"
#include "asset_forms/registers.h"
#include "asset_forms/systems.h"
#include "asset_forms/workstations.h"

namespace asset_forms {
namespace {

using assets::ProfileOf;
using assets::ViewKind;
using services::Build;

// The configuration program lists its devices' profiles where the others
// keep their registers.
template <Build B, ViewKind K>
constexpr void (*kDevices)() = B == Build::Configuration    ? +[] { assets::run_device_profiles(K); }
                               : K == ViewKind::Workstation ? UPDWKSTAT
                               : K == ViewKind::Printer     ? UPDPRINTR
                               : K == ViewKind::Modem       ? UPDMODEM
                                                            : UPDDEVIC;

template <Build B>
constexpr services::Procedure kProcedures[] = {
    {"UPDWKSTAT", kDevices<B, ViewKind::Workstation>}, {"UPDSERVR", UPDSERVR}, {"UPDNHUBS", UPDNHUBS},  // registers
    {"UPDPRINTR", kDevices<B, ViewKind::Printer>}, {"UPDMODEM", kDevices<B, ViewKind::Modem>},
    {"UPDDEVIC", kDevices<B, ViewKind::Device>},
    {"UPDMONTR", UPDMONTR},   {"UPDWKSSW", UPDWKSSW}, {"UPDNETSW", UPDNETSW},
    {"FORMPRTR", FORMPRTR},   {"FORMMODM", FORMMODM}, {"FORMDEVC", FORMDEVC},  // forms
    {"FORMMNTR", FORMMNTR},   {"FORMWKSW", FORMWKSW}, {"FORMNTSW", FORMNTSW},
    {"FORMSRVR", FORMSRVR},   {"FORMHUBS", FORMHUBS},
    {"UPDSYST2", [] { systems::assignments(B); }},  // assignments
    // The configuration program shows a system's administrator's phone,
    // keeps the hub's ports and lists every server's software.
    {"UPDSYST1", [] { systems::system_list({.admin_phone = B == Build::Configuration}); }},
    {"UPDHBDEV", [] { systems::hub_port_list({.delete_shown = B != Build::Configuration}); }},
    {"UPDNETS1",
     [] {
         if (B == Build::Configuration)
             systems::network_software_list({.by_server = false, .delete_shown = false, .delete_removes = false});
         else UPDNETS1();
     }},
    {"UPDINAST", [] { assets::internal_assets(B); }},                           // internal numbers
    {"PRTASPRF", PRTASPRF},   {"PRTASSWK", PRTASSWK},                          // prints
    {"UPDHWMSG1", [] { assets::run_message_list(assets::Message::Hardware, B); }},  // a workstation's lists
    {"UPDSWMSG1", [] { assets::run_message_list(assets::Message::Software, B); }},
    {"ILNDWKSW1", [] { assets::run_client_software(B); }},
    {"FORMIWKSW", [] { assets::run_software_form(B); }},
    {"ILNDMNTR1", [] { assets::run_peripheral_list(ViewKind::Monitor, B); }},
    {"ILNDMODM1", [] { assets::run_peripheral_list(ViewKind::Modem, B); }},
    {"ILNDPRTR1", [] { assets::run_peripheral_list(ViewKind::Printer, B); }},
    {"ILNDDEVC1", [] { assets::run_peripheral_list(ViewKind::Device, B); }},
    {"FORMWKST1", [] { assets::run_view_form(ViewKind::Workstation, B); }},  // profile views
    {"FORMMODM1", [] { assets::run_view_form(ViewKind::Modem, B); }},
    {"FORMDEVC1", [] { assets::run_view_form(ViewKind::Device, B); }},
    {"FORMMNTR1", [] { assets::run_view_form(ViewKind::Monitor, B); }},
    {"FORMCSAS", [] { assets::run_asset_profile(ProfileOf::Customer, B); }},  // asset profiles
    {"FORMDPAS", [] { assets::run_asset_profile(ProfileOf::Department, B); }},
    {"UPDWKSTAT2", [] { assets::run_profile_list(ViewKind::Workstation, ProfileOf::Customer, B); }},
    {"UPDPRINTR2", [] { assets::run_profile_list(ViewKind::Printer, ProfileOf::Customer, B); }},
    {"UPDMODEM2", [] { assets::run_profile_list(ViewKind::Modem, ProfileOf::Customer, B); }},
    {"UPDDEVIC2", [] { assets::run_profile_list(ViewKind::Device, ProfileOf::Customer, B); }},
    {"UPDMONTR2", [] { assets::run_profile_list(ViewKind::Monitor, ProfileOf::Customer, B); }},
    {"UPDWKSTAT3", [] { assets::run_profile_list(ViewKind::Workstation, ProfileOf::Department, B); }},
    {"UPDPRINTR3", [] { assets::run_profile_list(ViewKind::Printer, ProfileOf::Department, B); }},
    {"UPDMODEM3", [] { assets::run_profile_list(ViewKind::Modem, ProfileOf::Department, B); }},
    {"UPDDEVIC3", [] { assets::run_profile_list(ViewKind::Device, ProfileOf::Department, B); }},
    {"UPDMONTR3", [] { assets::run_profile_list(ViewKind::Monitor, ProfileOf::Department, B); }},
    {"FORMPRTR1", [] { assets::run_view_form(ViewKind::Printer, B); }},
};

// The decision-support program prints the worksheets from its own room.
template <Build B>
std::span<const services::Procedure> table() {
    static const std::vector<services::Procedure> all = [] {
        std::vector<services::Procedure> v;
        for (const services::Procedure& p : kProcedures<B>) {
            if (p.name == "PRTASSWK" && B == Build::DecisionSupport) continue;
            // The configuration program runs registers of servers and hubs of its own.
            if ((p.name == "UPDSERVR" || p.name == "UPDNHUBS") && B == Build::Configuration) continue;
            v.push_back(p);
        }
        return services::joined({v, client_software_lists().procedures()});
    }();
    return all;
}

}  // namespace

std::span<const services::Procedure> procedures(Build build) {
    switch (build) {
    case Build::HelpDesk: return table<Build::HelpDesk>();
    case Build::DecisionSupport: return table<Build::DecisionSupport>();
    case Build::Configuration: return table<Build::Configuration>();
    case Build::Administration: return table<Build::Administration>();
    case Build::Assets: break;
    }
    return table<Build::Assets>();
}

}  // namespace asset_forms
