#pragma once
// The table layer's headers for code that also uses the window model.
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace rt {
using TableFieldType = FieldType;
}
