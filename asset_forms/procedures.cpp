#include "asset_forms/procedures.h"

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
    {"UPDSYST2", UPDSYST2},   {"UPDSYST1", UPDSYST1},                          // assignments
    {"UPDHBDEV", UPDHBDEV},   {"UPDNETS1", UPDNETS1},
    {"PRTASPRF", PRTASPRF},   {"PRTASSWK", PRTASSWK},                          // prints
    {"UPDHWMSG1", UPDHWMSG1}, {"UPDSWMSG1", UPDSWMSG1},                        // a workstation's lists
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
    {"UPDWKSTAT2", UPDWKSTAT2}, {"UPDPRINTR2", UPDPRINTR2}, {"UPDMODEM2", UPDMODEM2},
    {"UPDDEVIC2", UPDDEVIC2},   {"UPDMONTR2", UPDMONTR2},
    {"UPDWKSTAT3", UPDWKSTAT3}, {"UPDPRINTR3", UPDPRINTR3}, {"UPDMODEM3", UPDMODEM3},
    {"UPDDEVIC3", UPDDEVIC3},   {"UPDMONTR3", UPDMONTR3},
    {"FORMPRTR1", [] { assets::run_view_form(ViewKind::Printer, B); }},
};

template <Build B>
std::span<const services::Procedure> table() {
    return kProcedures<B>;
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
