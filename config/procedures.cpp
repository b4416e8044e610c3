#include "config/procedures.h"

#include "desk/history.h"

namespace config {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTACALL", PRTACALL}, {"PRTASUPT", PRTASUPT},  // an archived call or ticket, in this program's look
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace config
