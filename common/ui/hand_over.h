#pragma once
// A list's start that finds the list already open under review hands the
// open list its values, and need not build the list to do so.
#include <functional>

#include "runtime/table/view.h"

namespace ui {

// A start of the list counted by `open_counter` (one whose declaration
// leaves review to the program's choice and that has no hand_over hook)
// while that list runs under review: hands it `filter`, built now, and
// answers true, as the refused start of a Browse would. False when the list
// would start: the caller builds and runs it.
bool hand_over_to_open(const char* open_counter, const std::function<rt::Predicate()>& filter);

}  // namespace ui
