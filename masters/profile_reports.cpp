/*
 * Declares list reports as data: columns with positions, pictures and fields, the key that orders
 * the rows, and page settings. The functions return these declarations and read no records
 * themselves. Systems and configurations are whole reports, while customer systems and devices are
 * families whose shared base leaves procedure, key and titles to their orders. The device reports
 * share one layout and differ by their names and by a filter on the device type.
 */
#include "masters/profile_reports.h"

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "runtime/table/view.h"

namespace profiles {
namespace {

constexpr auto Centre = rt::report::Align::Center;
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

// Starts from ListPage's defaults and sets one picture. A change here reaches three layouts:
// configuration, customer systems and devices.
ui::ListPage page() {
    ui::ListPage p;
    p.page_picture = "@n_3";
    return p;
}

struct DeviceReport {
    const char* procedure;
    const char* progress_text;
    const char* title;
};
// Indexed by DeviceKind's value, so the rows must keep the enum's order: Modem is 2 and gives
// PRTMODM1.
constexpr DeviceReport kDeviceReports[] = {
    {"PRTWKSPF1", "Workstation Profiles Report", "Workstation  Profiles Report"},
    {"PRTPRTR1", "Printer Profiles Report", "Printer Profiles Report"},
    {"PRTMODM1", "Modem Profiles Report", "Modem Profiles Report"},
    {"PRTDEVC1", "Device Profiles Report", "Device Profiles Report"},
};

}  // namespace

// Builds its own page instead of calling page(), so a change made there does not reach this
// report.
ui::ListReport systems_report() {
    ui::ListPage p;
    p.company_x = p.title_x = 2292;
    p.detail_width = 9979;
    p.off_page = "Location";
    return {.procedure = "PRTSYSTM",
            .key = SYS_NM_KEY,
            .progress_text = "System Profiles Report",
            .title = "System Profiles Report",
            .columns = {{"Name", 208, SYS.SYSNAME, "@s35", {}, -1, 2188},
                        {"Primary Department", 2708, SYS.PRIMDEPT, "@s35", {}, -1, 2188},
                        {"Operating System", 5104, SYS.OSNAME, "@s25", {}, -1, 1563},
                        {"Typology", 6875, SYS.NETNAME, "@s35", {}, -1, 2188}},
            .page = p,
            .memo = SYS.NOTES};
}

ui::ListReport configuration_report() {
    return {.procedure = "PRTCONFG",
            .key = HBA_NM_KEY,
            .progress_text = "System Configuration Report",
            .title = "System Configuration  Report",
            .columns = {{"Name", 208, HBA.DEVNAME, "@s20"},
                        {"Model", 1510, HBA.MODEL, "@s20"},
                        {"System", 2812, HBA.SYSNAME, "@s20"},
                        {"Type", 4114, HBA.DEVTYPE, "@s20"},
                        {"IP Address", 5416, HBA.IPADDRESS, kIp},
                        {"Hub", 6500, HBA.HUBNAME, "@s15"},
                        {"Port", 7490, HBA.HUBPORT, "@n3", Centre},
                        {"Department", 7900, HBA.DNAME, "@s15"}},
            .page = page(),
            // Rows without a hub name too, first.
            .every_row = true};
}

ui::ListFamily customer_systems_reports() {
    return {.base = {.columns = {{"Customer", 208, CPF.CNAME, "@s25"},
                                {"Department", 1823, CPF.DNAME, "@s20"},
                                {"System", 3125, CPF.SYSNAME, "@s20"},
                                {"Workstations", 4427, CPF.COUNTWKS, "@n_6", Centre},
                                {"Printers", 5365, CPF.COUNTPRT, "@n_6", Centre},
                                {"Modems", 6198, CPF.COUNTMOD, "@n_6", Centre},
                                {"Devices", 7031, CPF.COUNTDEV, "@n_6"}},
                     .page = page()},
            .orders = {{"PRTCSSYS1", CPF_SYS_KEY, "Customer Systems Profiles Report",
                        "Customer Systems Profiles Report"}}};
}

// The kind picks names and filter together: Printer is 1, giving PRTPRTR1 here and the type
// "Printer" from device_member. The filter keeps the type as a pointer into a static table, so it
// stays valid after this returns.
ui::ListFamily device_reports(DeviceKind kind) {
    // Neither lookup checks its index, so kind must be one of the four enumerators.
    const DeviceReport& r = kDeviceReports[static_cast<int>(kind)];
    return {.base = {.columns = {{"Name", 208, HBA.DEVNAME, "@s20"},
                                {"Model", 1510, HBA.MODEL, "@s20"},
                                {"System", 2812, HBA.SYSNAME, "@s20"},
                                {"Hub", 4114, HBA.HUBNAME, "@s20"},
                                {"Port", 5416, HBA.HUBPORT, "@n3", Centre},
                                {"Customer", 5833, HBA.CNAME, "@s20"},
                                {"Department", 7135, HBA.DNAME, "@s20"}},
                     .page = page(),
                     // The type exactly, as the device lists compare.
                     .filter = [type = device_member(kind).type] { return rt::where::eq(rt::field(HBA.DEVTYPE), type); },
                     .count_admitted = true},
            .orders = {{r.procedure, HBA_ID_KEY, r.progress_text, r.title}}};
}

}  // namespace profiles
