/*
 * Sets at compile time the options that procedures.cpp hands to the desk, masters, asset_forms and
 * analyses rooms when it builds the registry.
 */
#pragma once
// What vlmservc chooses of the shared rooms' options.
#include "analyses/procedures.h"
#include "asset_forms/choices.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "masters/profiles.h"

namespace vlmservc {

struct Choices {
    static constexpr analyses::Choices kAnalyses{.desk = true};
    static constexpr asset_forms::Choices kAssetForms{
        .customer_profile = {.window_icon = "VLMHARDW.ICO", .printer_icon = "VLMPRNTR.ICO", .printer_text = "Printers"},
        .department_profile = {.printer_icon = "VLMPRNTR.ICO"},
        .monitor_client_id = false,
        .compact_workstation_lists = true};
    // Empty braces leave every desk option at its own default.
    static constexpr desk::Choices kDesk{};
    static constexpr masters::Choices kMasters{.customer_by = profiles::CustomerBy::Number};
};

}  // namespace vlmservc
