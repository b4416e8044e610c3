#pragma once
// The procedures of the asset-forms room by name, as a program's choices
// draw them: the registers, the asset forms and their assignment lists, the
// asset profiles and views, a workstation's lists, the profile print and the
// blank worksheets.
#include <span>

#include "asset_forms/choices.h"
#include "common/services/registry.h"

namespace asset_forms {

std::span<const services::Procedure> procedures(const Choices& choices);

}  // namespace asset_forms
