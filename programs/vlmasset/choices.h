#pragma once
// What vlmasset chooses of the shared rooms' options.
#include "analyses/procedures.h"
#include "asset_forms/choices.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "masters/profiles.h"

namespace vlmasset {

struct Choices {
    static constexpr analyses::Choices kAnalyses{.requests = true};
    static constexpr asset_forms::Choices kAssetForms{};
    static constexpr desk::Choices kDesk{};
    static constexpr masters::Choices kMasters{.customer_by = profiles::CustomerBy::Number};
};

}  // namespace vlmasset
