#include "decision/procedures.h"

#include "decision/prtasswk.h"

namespace decision {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTASSWK", PRTASSWK},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace decision
