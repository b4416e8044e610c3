/*
 * Compile-time option values, one constant for each shared subsystem that takes options;
 * registry() in procedures.cpp passes each to that subsystem's procedures() call, so a change here
 * alters the procedures the program registers.
 */
#pragma once
// What vlmadmin chooses of the shared rooms' options.
#include "asset_forms/choices.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "masters/profiles.h"
#include "purges/purges.h"

namespace vlmadmin {

struct Choices {
    static constexpr asset_forms::Choices kAssetForms{.customer_profile = {.printer_text = "Printers"},
                                                      .monitor_client_id = false};
    static constexpr desk::Choices kDesk{};
    static constexpr masters::Choices kMasters{.customer_by = profiles::CustomerBy::Number};
    static constexpr purges::Choices kPurges{.archives = true};
};

}  // namespace vlmadmin
