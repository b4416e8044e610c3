#pragma once
// A customer's system profiles: the list UPDCSPRF, the form FORMCSPF with
// its device counts, the four device lists of a profile (UPDCSWKS,
// UPDCSPRT, UPDCSMDM, UPDCSDEV) and the assignment view FORMSYDV.
#include <cstdint>
#include <functional>
#include <string>

#include "common/ui/browse.h"

// The profiles of the customer in FILECSDB's buffer (the one the starting
// form shows; a list started on a new thread reads its starter's copy),
// with CUSTNAME and CUSTNUM the customer (DEPTNAME and DEPTNUM its
// department) for a new profile.
void UPDCSPRF();
// Called by the profile list with GLOBALREQUEST 1, 2 or 3.
void FORMCSPF();

// Called by FORMCSPF: the assignments of one kind in the profile's system
// whose customer number is the profile's (FILECSPF's buffer). The running
// program's registry may vary them (profiles::customer_device_list).
void UPDCSWKS();
void UPDCSPRT();
void UPDCSMDM();
void UPDCSDEV();
// Called by the device lists with GLOBALREQUEST 2: one assignment, shown.
void FORMSYDV();

namespace profiles {

// What a program's own profile list changes: its counter, whose profiles
// it shows (the customer name is taken when the list opens) and its window.
struct ListOptions {
    const char* open_counter = "UPDCSPRF";
    std::function<std::string()> customer;  // none: CDB:CNAME of the buffer
    ui::ToolbarWindow window{.title = "Customer System Profiles",
                             .icon = "VLMSYSTM.ICO",
                             .message = "Browsing System Profiles",
                             .width = 240,  // room for its five buttons
                             .height = 140};
};
void run_list(const ListOptions& options);

// SYSTEM_PROFILE's count of the profile in FILECSPF's buffer: the hub
// assignments of its system, by kind, whose asset exists and carries the
// profile's customer name; each held at 32,767. Sets SYSNHOLD and the
// count holds and the buffer's four counts; writes nothing.
void count_devices();

// The four kinds of device a system's hub assignments are listed by.
enum class DeviceKind : std::uint8_t { Workstation, Printer, Modem, Device };
struct DeviceMember {
    const char* title;
    const char* type;  // HBA:DEVTYPE, exactly
    const char* icon;
    const char* message;
    bool status_zone;  // a status bar of one zone
    const char* customer_counter;  // MDICONTROL:UPDCS<kind>
};
const DeviceMember& device_member(DeviceKind kind);

// The window the configuration program lists a system's or a customer
// system's devices of one kind in: "&View", "&Select" and "&Close" under
// the list, no Insert or Delete; control 1 the list, 2 View, 3 Select, 4 Close.
void device_window(ui::BrowseDecl& b, DeviceKind kind);

// Whose devices a customer system's device list shows: the profile's
// customer number (the asset program's, set from CUSTNUM), its customer
// name as the configuration program lists them, or the number the profile
// holds as decision support reviews them, writing nothing into it; the last
// two in windows of their own.
enum class CustomerBy : std::uint8_t { Number, Name, Profile };
void customer_device_list(DeviceKind kind, CustomerBy by);

}  // namespace profiles
