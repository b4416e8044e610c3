/*
 * Builds the table that lets a procedure be found by name and run the way a program's choices want
 * it. A name whose behaviour does not depend on the choices is paired with a plain function; the
 * others carry a small adapter and a pointer to the choices, which the adapter turns back into a
 * Choices before passing it on. The adapters hold no state, so the kind of asset or owner is fixed
 * in their template arguments. The table is completed with the client software lists and handed
 * out as a span.
 */
#include "asset_forms/procedures.h"

#include <vector>

#include "asset_forms/asset_forms.h"
#include "asset_forms/asset_profiles.h"
#include "asset_forms/discovery.h"
#include "asset_forms/internal_assets.h"
#include "asset_forms/profile_views.h"
#include "asset_forms/prtasswk.h"
#include "asset_forms/prtclntsw.h"
#include "asset_forms/registers.h"
#include "asset_forms/systems.h"
#include "asset_forms/workstations.h"
#include "common/services/choices.h"

namespace asset_forms {
namespace {

using asset_forms::ProfileOf;
using asset_forms::ViewKind;
using services::chosen;

// A register, or where the devices' profiles are chosen, their list over
// every row.
template <ViewKind K>
void devices(const void* c) {
    // Tested first: where profiles are chosen, one list serves the kind and the register below is
    // not opened.
    if (chosen<Choices>(c).device_profiles) {
        asset_forms::run_device_profiles(K, chosen<Choices>(c));
        return;
    }
    // K is fixed per instantiation, so one branch applies. The default also takes Monitor, which
    // the table avoids by naming UPDMONTR directly.
    switch (K) {
    case ViewKind::Workstation: UPDWKSTAT(); break;
    case ViewKind::Printer: UPDPRINTR(); break;
    case ViewKind::Modem: UPDMODEM(); break;
    default: UPDDEVIC(); break;
    }
}
// The kind is a template argument because the adapter receives nothing but the choices pointer;
// each kind thus gets its own function address.
template <ViewKind K>
void peripheral_list(const void* c) {
    asset_forms::run_peripheral_list(K, chosen<Choices>(c));
}
template <ViewKind K>
void view_form(const void* c) {
    asset_forms::run_view_form(K, chosen<Choices>(c));
}
// Of selects whose profile is shown: the table uses Customer for FORMCSAS and Department for
// FORMDPAS.
template <ProfileOf Of>
void asset_profile(const void* c) {
    asset_forms::run_asset_profile(Of, chosen<Choices>(c));
}
// Two arguments make one list: UPDMODEM2 is Modem with Customer, UPDMODEM3 is Modem with
// Department.
template <ViewKind K, ProfileOf Of>
void profile_list(const void* c) {
    asset_forms::run_profile_list(K, Of, chosen<Choices>(c));
}
template <asset_forms::Message M>
void message_list(const void* c) {
    asset_forms::run_message_list(M, chosen<Choices>(c));
}

// When every network software is wanted, the list is run with all three of its options off;
// otherwise the ordinary UPDNETS1 runs.
void network_software(const void* c) {
    if (chosen<Choices>(c).every_network_software)
        systems::network_software_list({.by_server = false, .delete_shown = false, .delete_removes = false});
    else UPDNETS1();
}

void worksheets(const void* c) { asset_forms::print_worksheets(chosen<Choices>(c).worksheets); }

// clang-format off
std::vector<services::Procedure> make(const Choices& c) {
    using K = ViewKind;
    using Of = ProfileOf;
    // An entry is either name and function, or name, nullptr, adapter and &c. The address of c is
    // stored, not a copy, so the choices must outlive the table. The lambdas capture nothing and
    // get the same pointer back as their argument.
    const std::vector<services::Procedure> entries = {
        {"UPDWKSTAT", nullptr, devices<K::Workstation>, &c}, {"UPDSERVR", UPDSERVR}, {"UPDNHUBS", UPDNHUBS},  // registers
        {"UPDPRINTR", nullptr, devices<K::Printer>, &c}, {"UPDMODEM", nullptr, devices<K::Modem>, &c},
        {"UPDDEVIC", nullptr, devices<K::Device>, &c},
        {"UPDMONTR", UPDMONTR},   {"UPDWKSSW", UPDWKSSW}, {"UPDNETSW", UPDNETSW},
        {"FORMPRTR", FORMPRTR},   {"FORMMODM", FORMMODM}, {"FORMDEVC", FORMDEVC},  // forms
        {"FORMMNTR", FORMMNTR},   {"FORMWKSW", FORMWKSW}, {"FORMNTSW", FORMNTSW},
        {"FORMSRVR", FORMSRVR},   {"FORMHUBS", FORMHUBS},
        {"UPDSYST2", nullptr, [](const void* row) { systems::assignments(chosen<Choices>(row).review_style); }, &c},
        {"UPDSYST1", nullptr, [](const void* row) { systems::system_list(chosen<Choices>(row).systems); }, &c},
        {"UPDHBDEV", nullptr, [](const void* row) { systems::hub_port_list(chosen<Choices>(row).hub_ports); }, &c},
        {"UPDNETS1", nullptr, network_software, &c},
        {"UPDINAST", nullptr, [](const void* row) { asset_forms::internal_assets(chosen<Choices>(row).review_style); }, &c},
        {"PRTASPRF", PRTASPRF},   {"PRTASSWK", nullptr, worksheets, &c},          // prints
        {"UPDHWMSG1", nullptr, message_list<asset_forms::Message::Hardware>, &c},  // a workstation's lists
        {"UPDSWMSG1", nullptr, message_list<asset_forms::Message::Software>, &c},
        {"ILNDWKSW1", nullptr, [](const void* row) { asset_forms::run_client_software(chosen<Choices>(row)); }, &c},
        {"FORMIWKSW", nullptr, [](const void* row) { asset_forms::run_software_form(chosen<Choices>(row)); }, &c},
        {"ILNDMNTR1", nullptr, peripheral_list<K::Monitor>, &c},
        {"ILNDMODM1", nullptr, peripheral_list<K::Modem>, &c},
        {"ILNDPRTR1", nullptr, peripheral_list<K::Printer>, &c},
        {"ILNDDEVC1", nullptr, peripheral_list<K::Device>, &c},
        {"FORMWKST1", nullptr, view_form<K::Workstation>, &c},  // profile views
        {"FORMMODM1", nullptr, view_form<K::Modem>, &c},
        {"FORMDEVC1", nullptr, view_form<K::Device>, &c},
        {"FORMMNTR1", nullptr, view_form<K::Monitor>, &c},
        {"FORMPRTR1", nullptr, view_form<K::Printer>, &c},
        {"FORMCSAS", nullptr, asset_profile<Of::Customer>, &c},  // asset profiles
        {"FORMDPAS", nullptr, asset_profile<Of::Department>, &c},
        {"UPDWKSTAT2", nullptr, profile_list<K::Workstation, Of::Customer>, &c},
        {"UPDPRINTR2", nullptr, profile_list<K::Printer, Of::Customer>, &c},
        {"UPDMODEM2", nullptr, profile_list<K::Modem, Of::Customer>, &c},
        {"UPDDEVIC2", nullptr, profile_list<K::Device, Of::Customer>, &c},
        {"UPDMONTR2", nullptr, profile_list<K::Monitor, Of::Customer>, &c},
        {"UPDWKSTAT3", nullptr, profile_list<K::Workstation, Of::Department>, &c},
        {"UPDPRINTR3", nullptr, profile_list<K::Printer, Of::Department>, &c},
        {"UPDMODEM3", nullptr, profile_list<K::Modem, Of::Department>, &c},
        {"UPDDEVIC3", nullptr, profile_list<K::Device, Of::Department>, &c},
        {"UPDMONTR3", nullptr, profile_list<K::Monitor, Of::Department>, &c},
    };
    return services::joined({entries, client_software_lists().procedures()});
}
// clang-format on

}  // namespace

// The span owns nothing, so the entries built by make have to live on after this call, as must the
// choices they point to.
std::span<const services::Procedure> procedures(const Choices& choices) { return services::entries_for(choices, make); }

}  // namespace asset_forms
