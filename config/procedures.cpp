#include "config/procedures.h"

#include <vector>

#include "config/reports.h"
#include "config/system_devices.h"
#include "desk/history.h"

namespace config {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"PRTACALL", PRTACALL}, {"PRTASUPT", PRTASUPT},  // an archived call or ticket, in this program's look
    {"UPDSYWKS", UPDSYWKS}, {"UPDSYPRT", UPDSYPRT},  // a system's devices
    {"UPDSYMDM", UPDSYMDM}, {"UPDSYDEV", UPDSYDEV},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    static const std::vector<services::Procedure> all = services::joined({kProcedures, reports().procedures()});
    return all;
}

}  // namespace config
