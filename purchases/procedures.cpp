/*
 * Ties the names of the purchase request procedures to their functions in one constant table,
 * handed out as a span that stays valid throughout the run.
 */
#include "purchases/procedures.h"

#include "purchases/purchases.h"

namespace purchases {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"BLDPNOTE", BLDPNOTE},   {"DISPNOTE", DISPNOTE},   {"PRTPRQST", PRTPRQST},   {"PRTAPRQT", PRTAPRQT},
    {"ARCHPRRQ", ARCHPRRQ},   {"ARCHPRRQ1", ARCHPRRQ1}, {"ARCHPRRQ3", ARCHPRRQ3}, {"DISPPRQT", DISPPRQT},
    {"DISPPRDT", DISPPRDT},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace purchases
