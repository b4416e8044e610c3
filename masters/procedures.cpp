#include "masters/procedures.h"

#include "masters/customers.h"
#include "masters/ipaddress.h"
#include "masters/profiles.h"
#include "masters/upddepts.h"

namespace masters {
namespace {

using profiles::CustomerBy;
using profiles::DeviceKind;

// The device lists of a profile: the configuration program lists the
// profile's customer by name.
template <CustomerBy By>
constexpr services::Procedure kProcedures[] = {
    {"UPDDEPTS", UPDDEPTS}, {"UPDCUSTM", UPDCUSTM}, {"UPDCUSDB", UPDCUSDB},  // masters
    {"UPDIPADR", UPDIPADR},                                                  // IP addresses
    {"UPDCSPRF", UPDCSPRF}, {"FORMCSPF", FORMCSPF}, {"FORMSYDV", FORMSYDV},  // system profiles
    {"UPDCSWKS", [] { profiles::customer_device_list(DeviceKind::Workstation, By); }},
    {"UPDCSPRT", [] { profiles::customer_device_list(DeviceKind::Printer, By); }},
    {"UPDCSMDM", [] { profiles::customer_device_list(DeviceKind::Modem, By); }},
    {"UPDCSDEV", [] { profiles::customer_device_list(DeviceKind::Device, By); }},
};

}  // namespace

// The department list first: the administration program's table is the rest.
std::span<const services::Procedure> procedures(services::Build build) {
    const std::span<const services::Procedure> all = build == services::Build::Configuration
                                                         ? std::span(kProcedures<CustomerBy::Name>)
                                                         : std::span(kProcedures<CustomerBy::Number>);
    return build == services::Build::Administration ? all.subspan(1) : all;
}

}  // namespace masters
