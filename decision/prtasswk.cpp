/*
 * Hands the shared worksheet printer the decision-support style, adding nothing else.
 */
#include "decision/prtasswk.h"

#include "asset_forms/prtasswk.h"

namespace decision {

void PRTASSWK() { asset_forms::print_worksheets(asset_forms::decision_support_style()); }

}  // namespace decision
