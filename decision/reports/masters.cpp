// The customer and department masters, the IP address registry and the
// internal number registry. The customer lists print each customer's
// department as found by its number, looked up after every read; the
// masters carry a title of their own, the viewer's caption.
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/registries.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"

namespace decision::reports {

namespace {

constexpr auto Right = rt::report::Align::Right;
constexpr auto Centre = rt::report::Align::Center;
constexpr const char* kIp = "@p<<#.<<#.<<#.<<#p";
constexpr const char* kPhone = "@P(###)###-####P";

ui::ListFamily customers() {
    // The area is 7000 wide, and both header boxes centre on its middle: 1313 + 4375 / 2 and 2406
    // + 2188 / 2 come to about 3500. The title box sits on the page because both orders print the
    // same title.
    ui::ListPage p = portrait(7000, 7000);
    p.date_caption_x = 427;
    p.date_x = 844;
    p.page_caption_x = 5844;
    p.page_x = 6260;
    p.company_x = 1313;
    p.company_width = 4375;
    p.title_x = 2406;
    p.title_width = 2188;
    p.rule_x1 = 104;
    p.rule_x2 = 6875;
    p.detail_height = 573;
    // Only two plain columns are listed. The space between Customer, which ends at 2812, and
    // Phone, which starts at 5833, is left for the department column set below.
    ui::ListReport base = member(p, {{"Customer", 115, CDB.CNAME, "@s40", {}, 104, 2708},
                                     {"Phone", 5844, CDB.CPHONE, kPhone, Right, 5833}});
    // The customer record holds only the department's number. CDB.DNUM is matched against DEP.DNUM
    // through DEP_DP_KEY, and DEP.DNAME is what gets printed, in a box from 3031 to 5739. The
    // lookup depends on the key being the one ordered by that number.
    base.found = ui::FoundColumn{"Department", 3021, CDB.DNUM, DEP_DP_KEY, DEP.DNUM, DEP.DNAME, "@s40", 2708, -1, 3031};
    // Must come after member, which marks every report as untitled.
    base.untitled = false;
    // The header title is the same for both orders, so only the progress text tells a user which
    // one is running.
    return {std::move(base),
            {{"PRTCUSTM1", CDB_NM_KEY, "Customer Master Listing - By Customer", "Customer Master List"},
             {"PRTCUSTM2", CDB_DN_KEY, "Customer Master Listing - By Department", "Customer Master List"}}};
}

ui::ListFamily departments() {
    // The header is narrower than the area, 6990 against 8000, and the company and title boxes
    // centre on 3489.5 to suit the header, not the area.
    ui::ListPage p = portrait(8000, 6990);
    p.date_caption_x = 417;
    p.date_x = 833;
    p.page_caption_x = 5833;
    p.page_x = 6250;
    p.company_x = 1198;
    p.company_width = 4583;
    p.title_x = 2448;
    p.title_width = 2083;
    p.rule_x1 = 104;
    p.rule_x2 = 6250;
    p.detail_height = 302;
    ui::ListReport base = member(p, {{"Department", 208, DEP.DNAME, "@s40", {}, 208, 2604},
                                     {"Contact", 3240, DEP.DCONTACT, "@s25", {}, 3229},
                                     {"Phone", 5323, DEP.DPHONE, kPhone, Right, 5313}});
    base.untitled = false;
    return {std::move(base), {{"PRTDEPTS", DEP_NM_KEY, "Department Master Listing", "Department Master List"}}};
}

ui::ListFamily ip_addresses() {
    ui::ListPage p = kPage;
    p.date_caption_x = 510;
    p.date_x = 927;
    p.page_caption_x = 8740;
    p.page_x = 9156;
    p.company_x = 2802;
    p.company_width = 4375;
    p.title_x = 3531;
    p.title_width = 2917;
    // Headings and rule stand about 104 higher than on kPage, while the detail keeps its place.
    // The two move together, so the rule stays 209 below the headings.
    p.headings_y = 833;
    p.rule_y = 1042;
    p.rule_x1 = 104;
    p.rule_x2 = 9677;
    p.detail_height = 302;
    // Neither order below gives a title box, so both titles use the one on the page, which centres
    // on 3531 + 2917 / 2 = 4989.5 like the company line.
    return {member(p, {{"IP Address", 333, IPA.IPADDRESS, kIp, Centre, 104},
                       {"Name", 1365, IPA.DEVNAME, "@s25", {}, 1354, 1875},
                       {"Model", 3344, IPA.MODEL, "@s25", {}, 3333, 1667},
                       {"Asset Type", 5115, IPA.DEVTYPE, "@s20", {}, 5104, 1250},
                       {"Customer", 6469, IPA.CNAME, "@s25", {}, 6458, 1667},
                       {"Department", 8240, IPA.DNAME, "@s25", {}, 8229, 1667}}),
            {{"PRTIPADR1", IPA_IP_KEY, "IP Address Report - IP Address", "IP Address Report - By IP Address"},
             // The address column stays first, though the name orders the lines.
             {"PRTIPADR2", IPA_NM_KEY, "IP Address Report - By Device Name", "IP Address Report - By Device Name"}}};
}

ui::ListFamily internal_numbers() {
    ui::ListPage p = kPage;
    p.date_caption_x = 208;
    p.date_x = 625;
    p.page_caption_x = 8958;
    p.page_x = 9479;
    p.company_x = 2698;
    p.company_width = 4583;
    p.rule_x1 = 0;
    p.rule_x2 = 10000;
    p.detail_height = 302;
    // Several boxes are much narrower than their pictures: Model and Department have "@s40" in
    // 1250. They are kept so that seven columns fit, with Department ending at 8646 + 1250 = 9896.
    // The titles differ widely in length, so each order places its own box around 4990, for
    // example 2594 + 4792 / 2.
    return {member(p, {{"Internal Asset #", 42, INA.INASSET, "@n_10B", Right, 104},
                       {"Name", 1260, INA.DEVNAME, "@s20", {}, 1250, 1250},
                       {"Model", 2719, INA.MODEL, "@s40", {}, 2708, 1250},
                       {"Type", 4177, INA.DEVTYPE, "@s20", {}, 4167, 1250},
                       {"Asset #", 5833, INA.ASSETID, "@n_10", Right, 5625},
                       {"Customer", 6781, INA.CNAME, "@s40", {}, 6771, 1667},
                       {"Department", 8656, INA.DNAME, "@s40", {}, 8646, 1250}}),
            {{"PRTINAST1", INA_IN_KEY, "Internal Assets Number Report - By INAS#",
              "Internal Assets Number Report - By Internal Asset Number", 2594, 4792},
             {"PRTINAST2", INA_NM_KEY, "Internal Assets Number Report - By Name",
              "Internal Assets Number Report - By Name", 3219, 3542},
             {"PRTINAST4", INA_AS_KEY, "Internal Assets Number Report - By Asset",
              "Internal Assets Number Report - By Asset Number", 2958, 4063},
             {"PRTINAST3", INA_TY_KEY, "Internal Assets Number Report - By Type",
              "Internal Assets Number Report - By Type", 3271, 3438}}};
}

}  // namespace

std::vector<ui::ListFamily> master_families() {
    return {customers(), departments(), ip_addresses(), internal_numbers()};
}

}  // namespace decision::reports
