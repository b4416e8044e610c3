#include "decision/procedures.h"

#include <vector>

#include "decision/prtasswk.h"
#include "decision/prtreqfm.h"
#include "decision/reports/families.h"

namespace decision {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTASSWK", PRTASSWK},
    {"PRTREQFM", PRTREQFM},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    static const std::vector<services::Procedure> all = [] {
        std::vector<services::Procedure> v(std::begin(kProcedures), std::end(kProcedures));
        const auto reports = reports::table().procedures();
        v.insert(v.end(), reports.begin(), reports.end());
        return v;
    }();
    return all;
}

}  // namespace decision
