#pragma once
// The referential-integrity rows of the asset tables whose deletes the asset
// view forms reach, for every program that runs those forms.
#include <span>
#include <vector>

#include "common/services/ri.h"

namespace asset_forms {

// FILEWKST, FILEPRTR, FILEMODM, FILEDEVC and FILEMNTR.
std::span<const ri::Rule> asset_rules();

// `own` followed by asset_rules(), for a program's rule table.
std::vector<ri::Rule> with_asset_rules(std::span<const ri::Rule> own);

}  // namespace asset_forms
