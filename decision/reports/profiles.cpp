// The profile reports of the system configuration database: servers and
// hubs (this program's own), and this program's members of the shared
// system, customer-system, device and configuration families. A member states where
// its header or detail differs from its family's layout.
#include <string_view>
#include <vector>

#include <optional>

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"
#include "masters/profile_reports.h"

namespace decision::reports {
namespace {

using ui::ReportColumn;
constexpr auto Left = rt::report::Align::Left;
constexpr auto Center = rt::report::Align::Center;
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

// Arial 8 with the date and page lines in 10, captions at 833 and the rule
// at 1042 from 104, 9792 long: the server, hub and device pages.
ui::ListPage small_page() {
    ui::ListPage p = kPage;
    p.points = 8;
    p.top_points = 10;
    p.date_caption_x = 156, p.date_x = 563;
    p.page_caption_x = 9104, p.page_x = 9521;
    p.company_x = 2698, p.company_width = 4583;
    p.headings_y = 833;
    p.rule_y = 1042, p.rule_x1 = 104, p.rule_x2 = 104 + 9792;
    p.detail_y = 104;
    return p;
}

// The header places a member gives of its own.
struct Header {
    int date_caption_x, date_x, page_caption_x, page_x, page_y;
};

std::function<void(ui::ListReport&)> differs(int detail_height, std::optional<Header> h = std::nullopt,
                                             std::function<void(ui::ListReport&)> more = {}) {
    return [=](ui::ListReport& r) {
        r.page.detail_height = detail_height;
        if (h) {
            r.page.date_caption_x = h->date_caption_x, r.page.date_x = h->date_x;
            r.page.page_caption_x = h->page_caption_x, r.page.page_x = h->page_x, r.page.page_y = h->page_y;
        }
        if (more) more(r);
    };
}

// A shared report as a family of its one member.
ui::ListFamily alone(ui::ListReport r) { return {r, {{r.procedure, r.key, r.progress_text, r.title}}}; }

// ---------------------------------------------------------- servers, hubs

ui::ListFamily servers() {
    ui::ListPage p = small_page();
    p.page_picture = "@N_3";
    const Header low_page{156, 563, 9104, 9521, 94};
    // "By Serial ID" follows the asset number (the table has no serial key),
    // "By System" the system's number.
    return {member(p, {{"Name", 104, PSV.SVRNAME, "@s25", Left, 104, 1563},
                       {"Model", 1781, PSV.MODEL, "@s25", Left, 1771, 1563},
                       {"Asset #", 3552, PSV.ASSETID, "@n_10", Center, 3438},
                       {"Serial ID", 4177, PSV.SERIALID, "@s15", Left, 4167, 938},
                       {"IP Address", 5208, PSV.IPADDRESS, kIp, Center, 5198},
                       {"System", 6156, PSV.SYSNAME, "@s23", Left, 6146, 1458},
                       {"Location", 7719, PSV.LOCATION, "@s35", Left, 7708, 2188}}),
            {{"PRTSVRPF1", PSV_NM_KEY, "Server Profiles Report - By Name", "Server System Profiles Report - By Name",
              3271, 3438, differs(219)},
             {"PRTSVRPF2", PSV_AS_KEY, "Server Profiles Report - By Asset #",
              "Server System Profiles Report - By Asset Number", 3010, 3958,
              differs(333, Header{146, 552, 9115, 9531, 94})},
             {"PRTSVRPF3", PSV_ID_KEY, "Server Profiles Report - By Serial ID",
              "Server System Profiles Report - By Serial ID", 3010, 3958, differs(219)},
             {"PRTSVRPF4", PSV_IP_KEY, "Server Profiles Report - By IP Address",
              "Server System Profiles Report - By IP Address", 3010, 3958, differs(219, low_page)},
             {"PRTSVRPF5", PSV_SYS_KEY, "Server Profiles Report - By System",
              "Server System Profiles Report - By System", 3010, 3958, differs(208, low_page, [](ui::ListReport& r) {
                  r.page.headings_y = 938;
                  // At 1146 the rule ran through the first line (at 1604 on the
                  // page, in 8 points): up by the least that clears it.
                  r.page.rule_y = 1099;
                  r.columns.front().heading_x = 115;
              })}}};
}

// PRTHUBS1 is given no header places of its own: it takes those of the
// serial and address members.
ui::ListFamily hubs() {
    ui::ListPage p = small_page();
    p.page_picture = "@N_3";
    p.company_x = 2802, p.company_width = 4375;
    return {member(p, {{"Name", 104, PHB.HUBNAME, "@s25", Left, 104, 1563},
                       {"Model", 1781, PHB.MODEL, "@s20", Left, 1771, 1250},
                       {"Asset #", 3240, PHB.ASSETID, "@n_10", Center, 3125},
                       {"Serial ID", 3865, PHB.SERIALID, "@s15", Left, 3854},
                       {"Ports", 4896, PHB.HUBCAP, "@n_3", Center, 4938},
                       {"IP Address", 5448, PHB.IPADDRESS, kIp, Center, 5313},
                       {"System", 6365, PHB.SYSNAME, "@s20", Left, 6354},
                       {"Location", 7719, PHB.LOCATION, "@s35", Left, 7708, 2188}}),
            {{"PRTHUBS1", PHB_NM_KEY, "Hub Profiles Report - By Name", "Hub Systems Profiles Report - By Name", 3063,
              3854, differs(219)},
             {"PRTHUBS2", PHB_AS_KEY, "Hub Profiles Report - By Asset #",
              "Hub Systems Profiles Report - By Asset Number", 3063, 3854, differs(229)},
             {"PRTHUBS3", PHB_ID_KEY, "Hub Profiles Report - By Serial ID",
              "Hub Systems Profiles Report - By Serial ID", 3063, 3854, differs(219)},
             {"PRTHUBS4", PHB_IP_KEY, "Hub Profiles Report - By IP Address",
              "Hub Systems Profiles Report - By IP Address", 3063, 3854, differs(219)},
             {"PRTHUBS5", PHB_SYS_KEY, "Hub Profiles Report - By System", "Hub Systems Profiles Report - By System",
              3219, 3542, differs(208)}}};
}

// --------------------------------------------------------------- devices

// The hub assignments of one device type, on this program's page: by name,
// by hub number and port, by system name. The shared family filters on the
// type and counts what the filter admits.
struct DeviceKind {
    profiles::DeviceKind kind;
    const char* procedures[3];
    const char* progress[3];
    const char* titles[3];
    Header header;
    int company_x, company_width;
    int title_x[3], title_width[3];
    int rule_length, detail_height;
};

// clang-format off
const DeviceKind kDevices[] = {
    {profiles::DeviceKind::Workstation, {"PRTWKSPF1", "PRTWKSPF2", "PRTWKSPF3"},
     {"Workstation Profiles Report - By Name", "Workstation Profiles Report - By Hub",
      "Workstation Profiles Report - By System"},
     {"Workstation  System Profiles Report - By Name", "Workstation  System Profiles Report - By Hub",
      "Workstation Profiles Report - By System"},
     {156, 563, 9104, 9521, 104}, 2698, 4583, {3010, 3010, 3010}, {3958, 3958, 3958}, 9792, 219},
    {profiles::DeviceKind::Printer, {"PRTPRTR1", "PRTPRTR2", "PRTPRTR3"},
     {"Printer Profiles Report - By Name", "Printer Profiles Report - By Hub", "Printer Profiles Report - By System"},
     {"Printer Profiles Report - By Name", "Printer Profiles Report - By Hub", "Printer Profiles Report - By System"},
     {229, 635, 9031, 9448, 104}, 2698, 4583, {3635, 3635, 3583}, {2708, 2708, 2813}, 9729, 219},
    {profiles::DeviceKind::Modem, {"PRTMODM1", "PRTMODM2", "PRTMODM3"},
     {"Modem Profiles Report - By Name", "Modem Profiles Report - By Hub", "Modem Profiles Report - By Systems"},
     {"Modem System Profiles Report - By Name", "Modem System Profiles Report - By Hub",
      "Modem System Profiles Report - By Systems"},
     {198, 719, 9063, 9479, 94}, 2698, 4583, {3271, 3271, 3167}, {3438, 3438, 3646}, 9792, 406},
    {profiles::DeviceKind::Device, {"PRTDEVC1", "PRTDEVC2", "PRTDEVC3"},
     {"Device Profiles Report - By Name", "Device Profiles Report - By Hub", "Device Profiles Report - By Systems"},
     {"Device Systems Profiles Report - By Name", "Device Systems Profiles Report - By Hub",
      "Device Systems Profiles Report - By Systems"},
     {302, 719, 8948, 9365, 104}, 2813, 4375, {3333, 3333, 3167}, {3438, 3438, 3646}, 9792, 406},
};
// clang-format on

ui::ListFamily devices(const DeviceKind& k) {
    using K = profiles::DeviceKind;
    ui::ListPage p = small_page();
    p.date_caption_x = k.header.date_caption_x, p.date_x = k.header.date_x;
    p.page_caption_x = k.header.page_caption_x, p.page_x = k.header.page_x, p.page_y = k.header.page_y;
    p.company_x = k.company_x, p.company_width = k.company_width;
    p.rule_x2 = 104 + k.rule_length;
    p.detail_height = k.detail_height;
    // The boxes of the name, system, hub, customer and department columns differ by kind.
    const bool printers = k.kind == K::Printer, modems = k.kind == K::Modem, others = k.kind == K::Device;
    const int name_box = modems || others ? 0 : 1563;
    const int wide = modems || others ? 1615 : 1563;
    ui::ListFamily f = profiles::device_reports(k.kind);
    f.base = on_page(std::move(f.base), p,
                     {{"Name", 104, HBA.DEVNAME, "@s25", Left, 104, name_box},
                      {"Model", 1781, HBA.MODEL, "@s20", Left, 1771, 1250},
                      {"System", 3135, HBA.SYSNAME, "@s25", Left, 3125, printers ? 1563 : 0},
                      {"Hub", 4802, HBA.HUBNAME, "@s20", Left, 4792, printers ? 1250 : 0},
                      {"Port", modems ? 6208 : 6250, HBA.HUBPORT, "@n3", Center, 6250},
                      {"Customer", 6677, HBA.CNAME, "@s25", Left, 6667, modems ? 0 : wide},
                      {"Department", 8344, HBA.DNAME, "@s25", Left, 8333, wide}});
    const rt::Key keys[] = {HBA_ID_KEY, HBA_HB_KEY, HBA_SYS_KEY};
    f.orders.clear();
    for (int i = 0; i < 3; ++i)
        f.orders.push_back({k.procedures[i], keys[i], k.progress[i], k.titles[i], k.title_x[i], k.title_width[i]});
    return f;
}

// Every hub assignment by hub name, whatever its type, on this program's
// page; the header places as the customer systems'.
ui::ListFamily configuration() {
    ui::ListPage p = kPage;
    p.date_caption_x = 510, p.date_x = 927;
    p.page_caption_x = 8740, p.page_x = 9156;
    p.company_x = p.title_x = 2802, p.company_width = p.title_width = 4375;
    p.rule_x1 = 0, p.rule_x2 = 10000;
    p.detail_height = 406;
    return alone(on_page(profiles::configuration_report(), p,
                         {{"Name", 115, HBA.DEVNAME, "@s20", Left, 104, 1458},
                          {"Model", 1625, HBA.MODEL, "@s20", Left, 1615, 1250},
                          // Boxed where the picture alone would run into the next column.
                          {"System", 2927, HBA.SYSNAME, "@s20", Left, 2917, 1573},
                          {"Type", 4500, HBA.DEVTYPE, "@s20", Left, 4490, 1573},
                          {"IP Address", 6073, HBA.IPADDRESS, kIp, Left, 6063},
                          {"Hub", 7271, HBA.HUBNAME, "@s15", Left, 7260},
                          {"Port", 8479, HBA.HUBPORT, "@n3", Center, 8469},
                          {"Department", 8865, HBA.DNAME, "@s15", Left, 8854, 1146}}));
}

// Every system by name on this program's page, the notes read with each:
// a lower header band, its captions and rule higher up.
ui::ListFamily systems() {
    ui::ListPage p = kPage;
    // The date clears its bold caption, as on this program's other pages.
    p.date_x = 625;
    p.header_height = 1302;
    p.headings_y = 813;
    p.rule_y = 1042, p.rule_x1 = 208, p.rule_x2 = 208 + 9583;
    p.detail_height = 333;
    return alone(on_page(profiles::systems_report(), p,
                         {{"Name", 219, SYS.SYSNAME, "@s35", Left, 208, 2188},
                          {"Primary Department", 2719, SYS.PRIMDEPT, "@s30", Left, 2708, 2188},
                          {"Operating System", 5323, SYS.OSNAME, "@s30", Left, 5313, 1979},
                          {"Typology", 7615, SYS.NETNAME, "@s30", Left, 7604, 2188}}));
}

// The customer systems profiles: by customer name and system id, by
// customer, by department.
ui::ListFamily customer_systems() {
    ui::ListFamily f = profiles::customer_systems_reports();
    ui::ListPage p = kPage;
    p.date_caption_x = 510, p.date_x = 927;
    p.page_caption_x = 8740, p.page_x = 9156;
    p.company_x = 2802, p.company_width = 4375;
    p.title_x = 3010, p.title_width = 3958;
    p.rule_x1 = 458, p.rule_x2 = 458 + 9063;
    p.detail_height = 333;
    f.base = on_page(std::move(f.base), p,
                     {{"Customer", 521, CPF.CNAME, "@s25", Left, 521, 1875},
                      {"Department", 2594, CPF.DNAME, "@s20", Left, 2604, 1458},
                      {"System", 4365, CPF.SYSNAME, "@s20", Left, 4375},
                      {"Workstations", 6135, CPF.COUNTWKS, "@n_6", Center, 6146},
                      {"Printers", 7188, CPF.COUNTPRT, "@n_6", Center, 7198},
                      {"Modems", 8021, CPF.COUNTMOD, "@n_6", Center, 8031},
                      {"Devices", 8854, CPF.COUNTDEV, "@n_6", Left, 8865, 521}});
    f.orders = {{"PRTCSSYS1", CPF_SYS_KEY, "Customer Systems Profiles - By System",
                 "Customer Systems Profiles Report - By Systems"},
                {"PRTCSSYS2", CPF_NM_KEY, "Customer Systems Profiles - By Customer",
                 "Customer Systems Profiles Report - By Customer"},
                {"PRTCSSYS3", CPF_DP_KEY, "Customer System Profiles - By Department",
                 "Customer Systems Profiles Report - By Department", 2906, 4167}};
    return f;
}

}  // namespace

std::vector<ui::ListFamily> profile_families() {
    std::vector<ui::ListFamily> all{servers(), hubs(), configuration(), customer_systems(), systems()};
    for (const DeviceKind& k : kDevices) all.push_back(devices(k));
    return all;
}

}  // namespace decision::reports
