// Monitors, printers, modems and other devices: one family each, a member
// per sort order. Monitors have no address, so neither an IP order nor an IP
// column. Each family's title box is its company box: both centred about
// the band's 4,990.
#include <vector>

#include "common/dictionary/devices.h"
#include "common/dictionary/network_assets.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"

namespace decision::reports {

namespace {

// Describes the list reports for monitors, printers, modems and other devices as fixed layouts.
// Each builder lays its own header places over a copy of kPage through page(), hands that page and
// a column table to member() for the family's base, and adds one order per sort key. An order
// gives the procedure name, the key, the progress text and the printed title, in that sequence. No
// records are read here: peripheral_families() only gathers the finished descriptions into one
// vector.
constexpr auto Centre = rt::report::Align::Center;
// Address picture of the printer, modem and device tables: four groups split by dots. The one
// constant keeps the three tables alike.
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";

// All nine arguments are plain ints taken by position, so two swapped values still compile. The
// rule is given by its two ends, not by a start and a length: monitors() passes 208 and 9791, a
// rule 9583 long.
ui::ListPage page(int date_caption_x, int date_x, int page_caption_x, int page_x, int company_x, int company_width,
                  int rule_x1, int rule_x2, int detail_height) {
    // Works on a copy, so kPage itself is unchanged. Places not set below, such as the heights of
    // the headings and the rule, are kPage's.
    ui::ListPage p = kPage;
    p.date_caption_x = date_caption_x;
    p.date_x = date_x;
    p.page_caption_x = page_caption_x;
    p.page_x = page_x;
    p.company_x = p.title_x = company_x;
    p.company_width = p.title_width = company_width;
    p.rule_x1 = rule_x1;
    p.rule_x2 = rule_x2;
    p.detail_height = detail_height;
    return p;
}

// A column row holds heading, heading x, field, picture, alignment, column x and, where given, a
// box width. The boxes must end before the next column: Name runs from 208 for 1667, to 1875, and
// Model starts at 2083. With no address order, number 3 is the serial order here, while in the
// other three families it is the address order.
ui::ListFamily monitors() {
    return {member(page(208, 625, 8854, 9375, 2646, 4688, 208, 9791, 313),
                   {{"Name", 219, MTR.MTRNAME, "@s25", {}, 208, 1667},
                    {"Model", 2094, MTR.MODEL, "@s25", {}, 2083, 1667},
                    {"Asset #", 3885, MTR.ASSETID, "@n_6", Centre, 3854, 521},
                    {"Serial", 4698, MTR.SERIALID, "@s15", {}, 4688},
                    {"Customer", 5948, MTR.CUSTNAME, "@s30", {}, 5938, 1979},
                    {"Department", 8031, MTR.DEPTNAME, "@s25", {}, 8021, 1875}}),
            {{"PRTMONTR1", MTR_NM_KEY, "Monitor Assets Report - By Name", "Monitor  Assets Report - By Name"},
             {"PRTMONTR2", MTR_AS_KEY, "Monitor Assets Report - By Asset #",
              "Monitor  Assets Report - By Asset Number"},
             {"PRTMONTR3", MTR_ID_KEY, "Monitor Assets Report - By Serial ID", "Monitor  Assets Report - By Serial ID"},
             {"PRTMONTR4", MTR_MK_KEY, "Monitor Assets Report - By Model", "Monitor  Assets Report - By Model"}}};
}

// The serial box fills its room exactly: 3854 + 1146 = 5000, where the address column starts, so
// widening it or moving the address left makes them overlap. The address key is PRT_IP_ADDRESS,
// not an _IP_KEY name as for modems and devices.
ui::ListFamily printers() {
    return {member(page(208, 625, 8958, 9479, 2698, 4583, 0, 10000, 344),
                   {{"Name", 115, PRT.PRTNAME, "@s20", {}, 104, 1458},
                    {"Model", 1677, PRT.MODEL, "@s20", {}, 1667, 1458},
                    {"Asset #", 3260, PRT.ASSETID, "@n_6", Centre, 3229, 521},
                    {"Serial", 3865, PRT.SERIALID, "@s15", {}, 3854, 1146},
                    {"IP Address", 5229, PRT.IPADDRESS, kIp, {}, 5000},
                    {"Customer", 6156, PRT.CUSTNAME, "@s25", {}, 6146, 1875},
                    {"Department", 8031, PRT.DEPTNAME, "@s25", {}, 8021, 1875}}),
            {{"PRTPRNTR1", PRT_NM_KEY, "Printers Asset Report - By Name", "Printer  Assets Report - By Name"},
             {"PRTPRNTR2", PRT_AS_KEY, "Printers Asset Report - By Asset #",
              "Printer  Assets Report - By Asset Number"},
             {"PRTPRNTR3", PRT_IP_ADDRESS, "Printers Asset Report - By IP Address",
              "Printer  Assets Report - By IP Address"},
             {"PRTPRNTR4", PRT_ID_KEY, "Printers Asset Report - By Serial ID", "Printer  Assets Report - By Serial ID"},
             {"PRTPRNTR5", PRT_MK_KEY, "Printers Asset Report - By Model", "Printer  Assets Report - By Model"}}};
}

// The address is centred from 4896 here, not set from 5000 as for printers and devices. Serial #
// has no width of its own and has 1146 units, from 3750, before the address begins.
ui::ListFamily modems() {
    return {member(page(302, 719, 8948, 9365, 2802, 4375, 0, 10000, 333),
                   {{"Name", 115, MOD.MODNAME, "@s20", {}, 104, 1458},
                    {"Model", 1677, MOD.MODEL, "@s20", {}, 1667, 1458},
                    {"Asset #", 3125, MOD.ASSETID, "@n_6", Centre, 3125, 521},
                    {"Serial #", 3760, MOD.SERIALID, "@s15", {}, 3750},
                    {"IP Address", 5229, MOD.IPADDRESS, kIp, Centre, 4896},
                    {"Customer", 6156, MOD.CUSTNAME, "@s25", {}, 6146, 1875},
                    {"Department", 8031, MOD.DEPTNAME, "@s25", {}, 8021, 1875}}),
            {{"PRTMODEM1", MOD_NM_KEY, "Modem Assets Report - By Name", "Modem  Assets Report - By Name"},
             {"PRTMODEM2", MOD_AS_KEY, "Modem Assets Report - By Asset #", "Modem  Assets Report - By Asset Number"},
             {"PRTMODEM3", MOD_IP_KEY, "Modem Assets Report - By IP Address", "Modem  Assets Report - By IP Address"},
             {"PRTMODEM4", MOD_ID_KEY, "Modem Assets Report - By Serial ID", "Modem  Assets Report - By Serial ID"},
             {"PRTMODEM5", MOD_MK_KEY, "Modem Assets Report - By Model", "Modem  Assets Report - By Model"}}};
}

// Name, Model, Customer and Department have the same places and widths as in printers() and
// modems(), but each table holds its own copy, so a change to one does not reach the others.
ui::ListFamily devices() {
    return {member(page(365, 781, 8896, 9313, 2802, 4375, 0, 10000, 323),
                   {{"Name", 115, DEV.DEVNAME, "@s20", {}, 104, 1458},
                    {"Model", 1677, DEV.MODEL, "@s20", {}, 1667, 1458},
                    {"Asset #", 3156, DEV.ASSETID, "@n_6", Centre, 3125, 521},
                    {"Serial", 3760, DEV.SERIALID, "@s15", {}, 3750},
                    {"IP Address", 5229, DEV.IPADDRESS, kIp, {}, 5000},
                    {"Customer", 6156, DEV.CUSTNAME, "@s25", {}, 6146, 1875},
                    {"Department", 8031, DEV.DEPTNAME, "@s25", {}, 8021, 1875}}),
            {{"PRTDEVIC1", DEV_NM_KEY, "Device Assets Report - By Name", "Device  Assets Report - By Name"},
             {"PRTDEVIC2", DEV_AS_KEY, "Device Assets Report - By Asset #", "Device  Assets Report - By Asset Number"},
             {"PRTDEVIC3", DEV_IP_KEY, "Device Assets Report - By IP Address", "Device  Assets Report - By IP Address"},
             {"PRTDEVIC4", DEV_ID_KEY, "Device Assets Report - By Serial ID", "Device  Assets Report - By Serial ID"},
             {"PRTDEVIC5", DEV_MK_KEY, "Device Assets Report - By Model", "Device  Assets Report - By Model"}}};
}

}  // namespace

std::vector<ui::ListFamily> peripheral_families() { return {monitors(), printers(), modems(), devices()}; }

}  // namespace decision::reports
