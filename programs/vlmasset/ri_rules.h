#pragma once
// The referential-integrity rules of vlmasset's tables.
#include <span>

#include "common/services/ri.h"

namespace vlmasset {
std::span<const ri::Rule> ri_rules();
}
