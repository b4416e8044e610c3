/*
 * Ties each procedure name to what it runs: most go straight to a function, while the four device
 * lists share one template that is handed the program's Choices and reads customer_by from it when
 * a list starts.
 */
#include "masters/procedures.h"

#include <vector>

#include "common/services/choices.h"
#include "masters/customers.h"
#include "masters/ipaddress.h"
#include "masters/profiles.h"
#include "masters/upddepts.h"

namespace masters {
namespace {

using profiles::DeviceKind;

// A profile's device list, finding its customer as the program chose.
template <DeviceKind K>
void device_list(const void* c) {
    profiles::customer_device_list(K, services::chosen<Choices>(c).customer_by);
}

std::vector<services::Procedure> make(const Choices& c) {
    // The device entries keep the address of c, not a copy, so c must outlive every use of them.
    return {
        {"UPDDEPTS", UPDDEPTS},
        {"UPDCUSTM", UPDCUSTM},
        {"UPDCUSDB", UPDCUSDB},  // masters
        {"UPDIPADR", UPDIPADR},  // IP addresses
        {"UPDCSPRF", UPDCSPRF},
        {"FORMCSPF", FORMCSPF},
        {"FORMSYDV", FORMSYDV},  // system profiles
        {"UPDCSWKS", nullptr, device_list<DeviceKind::Workstation>, &c},
        {"UPDCSPRT", nullptr, device_list<DeviceKind::Printer>, &c},
        {"UPDCSMDM", nullptr, device_list<DeviceKind::Modem>, &c},
        {"UPDCSDEV", nullptr, device_list<DeviceKind::Device>, &c},
    };
}

}  // namespace

std::span<const services::Procedure> procedures(const Choices& choices) { return services::entries_for(choices, make); }

}  // namespace masters
