#include "decision/prtasswk.h"

#include "assets/prtasswk.h"

namespace decision {

void PRTASSWK() { assets::print_worksheets(assets::decision_support_style()); }

}  // namespace decision
