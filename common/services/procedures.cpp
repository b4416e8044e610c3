/*
 * Offers this directory's startable procedures as one constant name table, which a Registry copies
 * into its own list when it is built.
 */
#include "common/services/procedures.h"

#include "common/services/customer_cache.h"
#include "common/services/password_window.h"
#include "common/services/splash.h"

namespace services {
namespace {

constexpr Procedure kProcedures[] = {
    {"SYSPASSW", SYSPASSW},
    {"SPLASHWIN", SPLASHWIN},
    {"BLDACUST", BLDACUST},
    {"BLDSCUST", BLDSCUST},
};

}  // namespace

std::span<const Procedure> procedures() { return kProcedures; }

}  // namespace services
