#pragma once
// The referential-integrity rules of vlmadmin's tables.
#include <span>

#include "common/services/ri.h"

namespace vlmadmin {
std::span<const ri::Rule> ri_rules();
}
