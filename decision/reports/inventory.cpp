// The hardware, software and general inventories and the vendor list. The
// hardware members place their money columns and vendor a little apart and
// the software members their page number and vendor: a family each. The
// general inventory goes to the print preview, not the viewer.
#include <vector>

#include "common/dictionary/inventory.h"
#include "decision/reports/families.h"
#include "decision/reports/page.h"

namespace decision::reports {

namespace {

constexpr auto Right = rt::report::Align::Right;

// The hardware layout; `shift` moves quantity, price and total right, and
// `type_box` 0 lets the asset type take its picture's width.
struct HardwareVariant {
    // Filled by position in inventory_families, so the order of the fields is part of the
    // contract: inserting or swapping one silently shifts the numbers of all three members, since
    // nearly all are plain ints.
    int detail_height;
    int shift, type_box;
    int vendor_caption, vendor_x;
    // Defaults let a member stop after vendor_x. PRTHARDW1 and PRTHARDW3 do so; PRTHARDW2 gives
    // all three values.
    int page_caption_x = 8844, page_x = 9323, page_y = 10;
};

ui::ListFamily hardware(const HardwareVariant& v, ui::ListOrder order) {
    ui::ListPage p = kPage;
    p.top_y = 10;
    p.date_y = 0;
    p.date_caption_x = 365;
    p.date_x = 833;
    p.page_caption_x = v.page_caption_x;
    p.page_x = v.page_x;
    p.page_y = v.page_y;
    // Company and title share one x and one width, so both centre on 2802 + 4375 / 2 = 4989.5
    // whatever the length of the title, and the orders need no title box of their own.
    p.company_x = p.title_x = 2802;
    p.company_y = 104;
    p.company_width = p.title_width = 4375;
    p.title_y = 417;
    p.headings_y = 729;
    p.rule_y = 938;
    p.rule_x1 = 375;
    // Written as start plus length, so the rule runs from 375 to 9615; moving the start means
    // changing both lines.
    p.rule_x2 = 375 + 9240;
    p.detail_height = v.detail_height;
    p.detail_y = 104;
    // Added to caption and box alike, so a heading keeps its place over its figures. With a shift
    // of 104, the Quantity caption goes from 4438 to 4542 and its box from 4479 to 4583. The
    // vendor column is not shifted, having its own two places in the variant.
    const int s = v.shift;
    return {member(p, {{"Item", 365, IHW.ITMNAME, "@s40", {}, 354, 2708},
                       {"Asset Type", 3240, IHW.ATNAME, "@s15", {}, 3229, v.type_box},
                       {"Quantity", 4438 + s, IHW.ITMQTY, "@n_6", {}, 4479 + s},
                       {"Price", 5469 + s, IHW.ITMPRICE, "@n$11.2", Right, 5208 + s},
                       {"Total", 6552 + s, IHW.ITMTOTAL, "@n$12.2", Right, 6250 + s},
                       {"Vendor", v.vendor_caption, IHW.VNAME, "@s30", {}, v.vendor_x, 2188}}),
            {std::move(order)}};
}

struct SoftwareVariant {
    int detail_height;
    int page_caption_x, page_x;
    int vendor_caption, vendor_x;
};

ui::ListFamily software(const SoftwareVariant& v, ui::ListOrder order) {
    // Unlike the hardware layout, the money columns are fixed here; only the row height, the page
    // number and the vendor column come from the variant. The header's top and date heights stay
    // as kPage has them.
    ui::ListPage p = kPage;
    p.date_caption_x = 208;
    p.date_x = 625;
    p.page_caption_x = v.page_caption_x;
    p.page_x = v.page_x;
    p.company_x = p.title_x = 2698;
    p.company_y = 104;
    p.company_width = p.title_width = 4583;
    p.title_y = 417;
    p.headings_y = 729;
    p.rule_y = 938;
    p.rule_x1 = 208;
    p.rule_x2 = 208 + 9583;
    p.detail_height = v.detail_height;
    p.detail_y = 104;
    return {member(p, {{"Title", 208, ISW.ITMNAME, "@s40", {}, 208, 2708},
                       {"Asset Type", 3031, ISW.ATNAME, "@s20", {}, 3021},
                       {"Quantity", 4646, ISW.ITMQTY, "@n_6", Right, 4688},
                       {"Price", 5677, ISW.ITMPRICE, "@n$11.2", Right, 5417},
                       {"Total", 6760, ISW.ITMTOTAL, "@n$12.2", Right, 6458},
                       {"Vendor", v.vendor_caption, ISW.VNAME, "@s30", {}, v.vendor_x, 2188}}),
            {std::move(order)}};
}

// Previewed, then printed whole or not at all.
ui::ListFamily general() {
    ui::ListPage p = kPage;
    p.date_caption_x = 510;
    p.date_x = 927;
    p.page_caption_x = 8740;
    p.page_x = 9156;
    p.company_x = p.title_x = 2802;
    p.company_width = p.title_width = 4375;
    p.rule_x1 = 458;
    p.rule_x2 = 458 + 9063;
    p.detail_height = 323;
    ui::ListReport base = member(p, {{"Item", 510, IVT.ITMNAME, "@s40", {}, 500, 2708},
                                     {"Quantity", 3448, IVT.ITMQTY, "@n_6", {}, 3438},
                                     {"Price", 4531, IVT.ITMPRICE, "@n$11.2", Right, 4271},
                                     {"Total", 5719, IVT.ITMTOTAL, "@n$12.2", Right, 5417},
                                     {"Vendor", 6781, IVT.VNAME, "@s40", {}, 6771, 2708}});
    // Has to follow the call to member, which sets the maximised viewer; set earlier, the choice
    // would be overwritten.
    base.output = ui::Output::Preview;
    return {std::move(base), {{"PRTINVTY", IVT_NM_KEY, "General Inventory Report", "General Inventory Report"}}};
}

ui::ListFamily vendors() {
    // Area and header are both 8000 wide, and the company and title boxes centre on 1604 + 4792 /
    // 2 = 4000, the middle of the page.
    ui::ListPage p = portrait(8000, 8000);
    p.date_caption_x = 781;
    p.date_x = 1250;
    p.page_caption_x = 6458;
    p.page_x = 6927;
    p.company_x = p.title_x = 1604;
    p.company_width = p.title_width = 4792;
    p.rule_x1 = 781;
    p.rule_x2 = 781 + 6448;
    p.detail_height = 333;
    ui::ListReport base = member(p, {{"Vendor", 781, VNR.VNAME, "@s40", {}, 771, 2917},
                                     {"Contact", 4115, VNR.VCONTACT, "@s25", {}, 4104, 1875},
                                     {"Phone", 6302, VNR.VPHONE, "@P(###)###-####P", Right, 6292, 938}});
    // Undoes the setting made by member, so this list carries a title of its own, as the customer
    // and department masters do.
    base.untitled = false;
    return {std::move(base), {{"PRTVENDR", VNR_NM_KEY, "Vendor Master Listing", "Vendor Master List"}}};
}

}  // namespace

// "Asse Type" and "Asst Type": the progress texts as they stand.
std::vector<ui::ListFamily> inventory_families() {
    // Each variant goes with a single order, so every hardware and software member becomes a
    // family of one. Read by position, PRTHARDW2 has rows of 240, a shift of 104, the asset type
    // at its picture's width, the vendor caption at 7510 over a box at 7500, and the page line at
    // 8958, 9385 and height 0. The software variants start with the row height too, but then come
    // the two page places and the vendor's.
    return {
        hardware({219, 0, 1146, 7448, 7438}, {"PRTHARDW1", IHW_NM_KEY, "Hardware Inventory Report - By Model",
                                              "Hardware Inventory Report - By Model"}),
        hardware({240, 104, 0, 7510, 7500, 8958, 9385, 0},
                 {"PRTHARDW2", IHW_AT_KEY, "Hardware Inventory Report - By Asse Type",
                  "Hardware Inventory Report - By Asset Type"}),
        hardware({240, 104, 0, 7448, 7438}, {"PRTHARDW3", IHW_VN_KEY, "Hardware Inventory Report - By Vendor",
                                             "Hardware Inventory Report - By Vendor"}),
        software({229, 9063, 9490, 7719, 7604}, {"PRTSOFTW1", ISW_NM_KEY, "Software Inventory Report - By Title",
                                                 "Software Inventory Report - By Title"}),
        software({229, 8958, 9479, 7604, 7594}, {"PRTSOFTW2", ISW_AT_KEY, "Software Inventory Report - By Asst Type",
                                                 "Software Inventory Report - By Asset Type"}),
        software({219, 9063, 9479, 7604, 7594}, {"PRTSOFTW3", ISW_VN_KEY, "Software Inventory Report - By Vendor",
                                                 "Software Inventory Report - By Vendor"}),
        general(),
        vendors()};
}

}  // namespace decision::reports
