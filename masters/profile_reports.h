#pragma once
// The list reports of system configurations and customer systems: one
// layout each, with the members a program runs as families, so another
// program adds its own orders and options to the same layout.
#include "common/ui/report_list.h"
#include "masters/profiles.h"

namespace profiles {

// Every system by name, its notes read with it but not printed (PRTSYSTM).
ui::ListReport systems_report();
// Every hub assignment by hub name (PRTCONFG).
ui::ListReport configuration_report();
// The customer systems profiles (PRTCSSYS1: by customer, then system id).
ui::ListFamily customer_systems_reports();
// The hub assignments of one device type, every system's together
// (PRTWKSPF1, PRTPRTR1, PRTMODM1, PRTDEVC1: by device name); the percentage
// counts the rows of the type.
ui::ListFamily device_reports(DeviceKind kind);

}  // namespace profiles
