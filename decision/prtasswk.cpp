#include "decision/prtasswk.h"

#include "asset_forms/prtasswk.h"

namespace decision {

void PRTASSWK() { assets::print_worksheets(assets::decision_support_style()); }

}  // namespace decision
