#pragma once
// What a program chooses of the asset-forms room's options: how its asset
// profiles, profile views, registers, a workstation's lists and the
// worksheets look and behave.
#include "asset_forms/prtasswk.h"
#include "asset_forms/systems.h"

namespace asset_forms {

// An asset profile window (a customer's or a department's).
struct ProfileLook {
    const char* face = "Times New Roman";
    bool bold = false;    // the prompts
    bool panels = false;  // panels in place of the rules
    const char* window_icon = "VLMSYSTM.ICO";
    const char* printer_icon = "VLMPRINT.ICO";
    const char* printer_text = "";  // under the printers' button
};

struct Choices {
    ProfileLook customer_profile{}, department_profile{};
    // The lists and forms drawn as the review windows are: one row per
    // list, Insert (and where it has none, Delete) hidden, refusals as
    // information, the review icons, the software also by workstation, the
    // internal asset form and the peripheral views in Arial with bold prompts.
    bool review_style = false;
    // The workstation's view in Arial with bold prompts, wider.
    bool wide_workstation_view = false;
    // The peripherals' views titled in the singular where they have one.
    bool singular_view_titles = false;
    // The monitor's view shows the workstation's client id.
    bool monitor_client_id = true;
    // The printer's view is the printer profile's window.
    bool printer_profile_view = false;
    // A workstation's peripheral and software lists leave out the
    // workstation's own column and show one row; its software only views.
    bool compact_workstation_lists = false;
    // The device entries (UPDWKSTAT, UPDPRINTR, UPDMODEM, UPDDEVIC) list the
    // devices' profiles over every row in place of the registers.
    bool device_profiles = false;
    systems::SystemListOptions systems{};
    systems::HubPortOptions hub_ports{};
    // The network software of every server, in place of the calling
    // server's list.
    bool every_network_software = false;
    // The blank worksheets' fonts, header boxes, date picture and options
    // window.
    WorksheetStyle worksheets{};
};

// What the procedures of this room run on when started by their own names.
inline constexpr Choices kPlain{};

}  // namespace asset_forms
