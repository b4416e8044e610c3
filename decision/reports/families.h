#pragma once
// The list reports of this program: families of one layout and a table of
// members (report_list.h), one file per group of families.
#include <vector>

#include "common/ui/report_list.h"

namespace decision::reports {

// Every member, started by name from the frame's menu and toolbar.
const ui::ListReports& table();

// The groups, each in a file of its own.
std::vector<ui::ListFamily> hardware_families();    // servers, hubs, workstations
std::vector<ui::ListFamily> peripheral_families();  // monitors, printers, modems, devices
std::vector<ui::ListFamily> master_families();      // customers, departments, IP addresses, internal numbers
std::vector<ui::ListFamily> software_families();    // server and workstation software
std::vector<ui::ListFamily> summary_families();     // hardware and software asset summaries
std::vector<ui::ListFamily> inventory_families();   // hardware, software and general inventory, vendors
std::vector<ui::ListFamily> profile_families();     // the configuration database's
std::vector<ui::ListFamily> call_families();        // open and archived calls
std::vector<ui::ListFamily> ticket_families();      // open and archived tickets
std::vector<ui::ListFamily> request_families();     // resource and purchase requests

}  // namespace decision::reports
