// The hardware and software inventories, the general inventory and the
// vendors: items without a vendor, one vendor's items under names differing
// in case, two items of one asset-type number added out of name order,
// names and vendors of 40, asset types longer than 15, a vendor without a
// phone; the general inventory runs to a second page.
#include <cstdint>
#include <string>

#include "common/dictionary/inventory.h"
#include "runtime/table/table.h"
#include "tests/decision/fixture.h"
#include "tests/support/tables.h"

namespace decisiontest {

namespace {

constexpr const char* k40 = "International Office Equipment Suppliers";  // 40 characters

struct Item {
    const char* name;
    int type;
    const char* type_name;
    int quantity;
    double price;
    const char* vendor;
};

// The software table has the hardware table's fields.
void items(const rt::TableDecl& table, std::initializer_list<Item> rows) {
    int number = 0;
    for (const Item& r : rows)
        add(table, [&] {
            auto f = [&](const rt::FieldRef& hw) { return rt::field(testsupport::in(table, hw)); };
            f(IHW.ITMNUM).set(++number);
            f(IHW.ITMNAME).set(r.name);
            f(IHW.ATNUM).set(r.type);
            f(IHW.ATNAME).set(r.type_name);
            f(IHW.ITMQTY).set(r.quantity);
            f(IHW.ITMPRICE).set(r.price);
            f(IHW.ITMTOTAL).set(r.quantity * r.price);
            f(IHW.VNAME).set(r.vendor);
        });
}

}  // namespace

void inventory() {
    items(FILEIVHW, {{"Tower 500", 3, "Workstation", 2, 899.5, "Parts Depot"},
                     {"Access Switch 24", 2, "Network Hub", 0, 310, ""},
                     {"rack 1U", 1, "Server", 12, 2450.99, "parts depot"},
                     {"Laser Duplex Network Colour Printer 4000", 6, "Printer", 1, 10999.95, k40},
                     {"Blade Chassis", 1, "Server", 1, 15000, "Blades & Racks"},
                     {"Power Supply 1500VA", 7, "Uninterruptible Pwr", 4, 180.25, "Parts Depot"}});
    items(FILEIVSW, {{"Editor", 3, "Workstation Software", 10, 49, "Soft Direct"},
                     {"mail server", 1, "Network", 1, 1200, "soft direct"},
                     {"Accounts", 3, "Workstation Software", 0, 250, ""},
                     {"Enterprise Resource Planning Suite Prof.", 1, "Network", 2, 30000, k40},
                     {"Backup Agent", 1, "Network", 3, 99.99, "Net Supply"}});
    // More than a page of items, one without a vendor.
    const char* vendors[] = {"Parts Depot", "", k40};
    for (int i = 1; i <= 23; ++i)
        add(FILEIVTY, [&] {
            IVT->ITMNUM = static_cast<std::int16_t>(i);
            IVT->ITMNAME = (i == 7 ? std::string(k40) : "Stock Item " + std::to_string(100 - i));
            IVT->ITMQTY = static_cast<std::int16_t>(i % 5);
            IVT->ITMPRICE = i * 12.5;
            IVT->ITMTOTAL = (i % 5) * i * 12.5;
            IVT->VNAME = vendors[i % 3];
        });
    struct Vendor {
        std::int32_t number;
        const char* name;
        const char* contact;
        std::int64_t phone;
    };
    const Vendor rows[] = {
        {1, "widgets Inc", "Wanda Wilson of Widget Sales Team", 8005551212},  // contact over 25
        {2, k40, "Ivan Ives", 2125550123},
        {3, "Acme Supply", "Al", 0},  // no phone
        {4, "Blades & Racks", "Bo", 3125559876},
    };
    for (const Vendor& v : rows)
        add(FILEVNDR, [&] {
            VNR->VNUM = v.number;
            VNR->VNAME = v.name;
            VNR->VCONTACT = v.contact;
            rt::field(VNR.VPHONE).set(v.phone);
        });
}

}  // namespace decisiontest
