#include "asset_forms/procedures.h"

#include <string_view>
#include <vector>

#include "asset_forms/asset_forms.h"
#include "asset_forms/asset_profiles.h"
#include "asset_forms/discovery.h"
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

template <Build B>
constexpr services::Procedure kProcedures[] = {
    {"UPDWKSTAT", UPDWKSTAT},
    {"UPDSERVR", UPDSERVR},
    {"UPDNHUBS", UPDNHUBS},  // registers
    {"UPDPRINTR", UPDPRINTR},
    {"UPDMODEM", UPDMODEM},
    {"UPDDEVIC", UPDDEVIC},
    {"UPDMONTR", UPDMONTR},
    {"UPDWKSSW", UPDWKSSW},
    {"UPDNETSW", UPDNETSW},
    {"FORMPRTR", FORMPRTR},
    {"FORMMODM", FORMMODM},
    {"FORMDEVC", FORMDEVC},  // forms
    {"FORMMNTR", FORMMNTR},
    {"FORMWKSW", FORMWKSW},
    {"FORMNTSW", FORMNTSW},
    {"FORMSRVR", FORMSRVR},
    {"FORMHUBS", FORMHUBS},
    {"UPDSYST2", UPDSYST2},  // assignments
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
    {"PRTASPRF", PRTASPRF},
    {"PRTASSWK", PRTASSWK},  // prints
    {"UPDHWMSG1", UPDHWMSG1},
    {"UPDSWMSG1", UPDSWMSG1},  // a workstation's lists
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
    {"UPDWKSTAT2", UPDWKSTAT2},
    {"UPDPRINTR2", UPDPRINTR2},
    {"UPDMODEM2", UPDMODEM2},
    {"UPDDEVIC2", UPDDEVIC2},
    {"UPDMONTR2", UPDMONTR2},
    {"UPDWKSTAT3", UPDWKSTAT3},
    {"UPDPRINTR3", UPDPRINTR3},
    {"UPDMODEM3", UPDMODEM3},
    {"UPDDEVIC3", UPDDEVIC3},
    {"UPDMONTR3", UPDMONTR3},
    // Last: a program without a printer view of this kind leaves it out.
    {"FORMPRTR1", [] { assets::run_view_form(ViewKind::Printer, B); }},
};

// The configuration program runs registers of servers and hubs of its own.
constexpr bool own_register(Build b, std::string_view name) {
    return b == Build::Configuration && (name == "UPDSERVR" || name == "UPDNHUBS");
}

template <Build B>
std::span<const services::Procedure> table() {
    static const std::vector<services::Procedure> kept = [] {
        const std::span<const services::Procedure> all = kProcedures<B>;
        std::vector<services::Procedure> v;
        for (const services::Procedure& p :
             assets::has_view_form(ViewKind::Printer, B) ? all : all.first(all.size() - 1))
            if (!own_register(B, p.name)) v.push_back(p);
        return v;
    }();
    return kept;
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
