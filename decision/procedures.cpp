#include "decision/procedures.h"

#include <vector>

#include "decision/prtreqfm.h"
#include "decision/reports/families.h"

namespace decision {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTREQFM", PRTREQFM},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The reports are rows of their tables, which register them.
    static const std::vector<services::Procedure> all = services::joined({kProcedures, reports::table().procedures()});
    return all;
}

}  // namespace decision
