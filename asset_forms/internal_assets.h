#pragma once
// The register of internal asset numbers (FILEINAS), which the asset forms
// keep: the list UPDINAST and its view form FORMINAS (its report PRTINAST is
// one of the list reports, reports.h). Nothing here writes an entry.
#include <cstdint>

#include "common/ui/form.h"

// HISTORY::INA:RECORD.
extern ui::History HISTORY_INA;

// Started from the frame's menu on a thread of its own.
void UPDINAST();
// Called by the list with GLOBALREQUEST 1, 2 or 3; answers 2 always.
void FORMINAS();

namespace asset_forms {

// UPDINAST, in the review style where `review`.
void internal_assets(bool review);

// The view form, or in the review style (Arial with bold prompts, narrower,
// its own prompts, OK hidden).
ui::FormDecl internal_asset_form(bool review);

}  // namespace asset_forms
