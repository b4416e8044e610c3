/*
 * Keeps a constant table pairing procedure names with their functions and hands it out as a span
 * that stays valid throughout.
 */
#include "catalogues/procedures.h"

#include "catalogues/catalogues.h"
#include "catalogues/vendors.h"

namespace catalogues {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDHARDW1", UPDHARDW1}, {"UPDSOFTW1", UPDSOFTW1},  // manufacturers
    {"UPDVENDR", UPDVENDR},   {"FORMVNDR", FORMVNDR},    // vendors
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace catalogues
