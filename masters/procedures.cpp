#include "masters/procedures.h"

#include "masters/customers.h"
#include "masters/ipaddress.h"
#include "masters/profiles.h"
#include "masters/upddepts.h"

namespace masters {
namespace {

// The department list first: the administration program's table is the rest.
constexpr services::Procedure kProcedures[] = {
    {"UPDDEPTS", UPDDEPTS}, {"UPDCUSTM", UPDCUSTM}, {"UPDCUSDB", UPDCUSDB},  // masters
    {"UPDIPADR", UPDIPADR},                                                  // IP addresses
    {"UPDCSPRF", UPDCSPRF}, {"FORMCSPF", FORMCSPF}, {"FORMSYDV", FORMSYDV},  // system profiles
    {"UPDCSWKS", UPDCSWKS}, {"UPDCSPRT", UPDCSPRT}, {"UPDCSMDM", UPDCSMDM},
    {"UPDCSDEV", UPDCSDEV},
};

}  // namespace

std::span<const services::Procedure> procedures(services::Build build) {
    const std::span<const services::Procedure> all = kProcedures;
    return build == services::Build::Administration ? all.subspan(1) : all;
}

}  // namespace masters
