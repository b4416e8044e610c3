#include "decision/procedures.h"

#include <vector>

#include "decision/prtasswk.h"
#include "decision/prtreqfm.h"
#include "decision/reports/analyses.h"
#include "decision/reports/desk_lists.h"
#include "decision/reports/families.h"
#include "decision/reports/request_lists.h"

namespace decision {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTASSWK", PRTASSWK},
    {"PRTREQFM", PRTREQFM},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The reports are rows of their tables, which register them.
    static const std::vector<services::Procedure> all = services::joined(
        {kProcedures, reports::table().procedures(), call_lists().procedures(), ticket_lists().procedures(),
         request_lists().procedures(), analysis_reports().procedures()});
    return all;
}

}  // namespace decision
