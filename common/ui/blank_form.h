#pragma once
// A form printed blank (worksheets, request forms): no table is read, the
// bands go straight to the current printer as one job named after the
// report's title, and a job the printer refuses is told in a box naming it.
#include <functional>

#include "runtime/report/report.h"

namespace ui {

// Opens a run of `report`, lets `bands` print into it and closes it, which
// sends the job. Answers whether the job was printed (a job without pages
// prints nothing and succeeds).
bool print_blank(const rt::report::Report& report, const std::function<void(rt::report::ReportRun&)>& bands);

}  // namespace ui
