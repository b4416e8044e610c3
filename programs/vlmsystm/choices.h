#pragma once
// What vlmsystm chooses of the shared rooms' options.
#include "asset_forms/choices.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "masters/profiles.h"
#include "purges/purges.h"

namespace vlmsystm {

struct Choices {
    static constexpr asset_forms::Choices kAssetForms{.customer_profile = {.printer_text = "Printers"},
                                                      .wide_workstation_view = true,
                                                      .monitor_client_id = false,
                                                      .printer_profile_view = true,
                                                      .device_profiles = true,
                                                      .systems = {.admin_phone = true},
                                                      .hub_ports = {.delete_shown = false},
                                                      .every_network_software = true};
    static constexpr desk::Choices kDesk{};
    static constexpr masters::Choices kMasters{.customer_by = profiles::CustomerBy::Name};
    // A message the purge cannot delete is left for the next purge, untold.
    static constexpr purges::Choices kPurges{.tell_left = false};
};

}  // namespace vlmsystm
