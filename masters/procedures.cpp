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
// profile's customer by name, decision support by the profile's number.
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
    switch (build) {
    case services::Build::Configuration: return kProcedures<CustomerBy::Name>;
    case services::Build::DecisionSupport: return kProcedures<CustomerBy::Profile>;
    case services::Build::Administration: return std::span(kProcedures<CustomerBy::Number>).subspan(1);
    default: return kProcedures<CustomerBy::Number>;
    }
}

}  // namespace masters
