#pragma once
// The room's tables, which procedures() joins as a program's choices say.
#include <span>

#include "analyses/procedures.h"
#include "common/services/registry.h"

namespace analyses {

// Runs a per-key analysis, its row a ui::AnalysisRow.
void per_key(const void* row);

// The builders of the call and ticket analyses, the ticket ones by
// department and customer under their second names where `second_names`.
std::span<const services::Procedure> desk_builders(bool second_names);
// The builders of the request archive's analyses.
std::span<const services::Procedure> request_builders();

// A look's reports: of the call and ticket analyses, of the request
// analyses, and of the archive's rows closed within a range of dates.
struct Reports {
    std::span<const services::Procedure> desk, requests, ranges;
};
Reports preview_reports();
// The range reports' rows in a look's layout.
std::span<const services::Procedure> range_reports(Look look);
// On the viewer's list page `page`.
Reports viewer_reports(const ui::ListPage& page);

}  // namespace analyses
