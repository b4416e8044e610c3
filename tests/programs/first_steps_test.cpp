// The help page "First steps on a new site" followed as a new user would:
// from a site with nothing but the first-run user and company, through the
// windows the page names and in its order, to a saved workstation and a
// system profile that lists a server.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>

#include "common/services/signon.h"
#include "programs/vlmasset/vlmasset.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/testing/driver.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

std::string page() {
    std::ifstream in(FIRST_STEPS_PAGE);
    std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // One line of words, as a reader takes it in.
    std::string text;
    for (char c : html) {
        if (c == '\n') c = ' ';
        if (c != ' ' || text.empty() || text.back() != ' ') text += c;
    }
    return text;
}

// A menu path the page names ("Hardware, Hardware Inventory"), chosen.
void follow(Driver& d, const std::string& text, const char* frame, std::initializer_list<std::string_view> path) {
    std::string named;
    for (std::string_view p : path) named += (named.empty() ? "" : ", ") + std::string(p);
    EXPECT_NE(text.find(named), std::string::npos) << "the page does not name " << named;
    d.window(frame).menu(path);
}

TEST(FirstSteps, LeadFromAnEmptySiteToASavedWorkstationAndAServerProfile) {
    testsupport::TempWorkspace ws;
    unsetenv(services::handover::kEnvironment);
    seed::first_run();
    const std::string text = page();
    ASSERT_FALSE(text.empty());
    // The page says where a workstation's model and a profile's servers come from.
    EXPECT_NE(text.find("Hardware Inventory items of that asset type"), std::string::npos);
    EXPECT_NE(text.find("add servers and hubs there first"), std::string::npos);

    {
        Driver d;
        vlmasset_init();
        d.start(_main);
        seed::signed_on(d);
        const char* frame = vlmasset::kFrameTitle;

        follow(d, text, frame, {"Databases", "Vendor Database"});
        d.window("Update Vendor Master Database").press(2);  // Insert
        auto vendor = d.window("Update System Vendors Master");
        vendor.type(2, "Parts Dépôt");
        vendor.press(28);  // Save
        ASSERT_FALSE(d.pending()) << d.pending()->text;
        d.window("Update Vendor Master Database").close();

        follow(d, text, frame, {"Hardware", "Hardware Make/Models"});
        d.window("System Hardware Manufacturers").press(2);
        auto maker = d.window("Update Hardware Manufacturers");
        maker.type(2, "Acme Systems");
        maker.press(4);  // OK
        ASSERT_FALSE(d.pending()) << d.pending()->text;
        d.window("System Hardware Manufacturers").close();

        // An item of each asset type the assets need, in stock.
        follow(d, text, frame, {"Hardware", "Hardware Inventory"});
        auto items = d.window("Update Hardware Inventory");
        struct Item {
            const char* name;
            int type;  // its row in the asset-type list
        };
        for (const Item& i : {Item{"Rack Server R1", 1}, Item{"Desk PC 400", 3}}) {
            items.press(2);
            auto item = d.active();
            item.type(2, i.name);
            item.choose(4, 1);   // the manufacturer
            item.choose(6, 1);   // the vendor
            item.choose(10, i.type);
            item.type(12, "2");
            item.type(14, "999.50");
            item.press(18);
            ASSERT_FALSE(d.pending()) << d.pending()->text;
            ASSERT_EQ(d.active().window(), items.window()) << i.name << ": " << d.notice();
        }
        items.close();

        follow(d, text, frame, {"Hardware", "Servers"});
        auto servers = d.window("Update Network Server Assets");
        servers.press(2);
        auto server = d.active();
        server.type(4, "FS-01");
        server.choose(6, 1);  // the one server model
        server.type(8, "SN-1001");
        server.press(40);  // Save
        ASSERT_FALSE(d.pending()) << d.pending()->text;
        servers.close();

        follow(d, text, frame, {"Hardware", "Workstations"});
        d.window("Update Workstation Assets").press(2);
        auto station = d.window("Update Workstations Assets");
        station.type(4, "PC-ÉTÉ-01");
        station.choose(6, 1);  // the one workstation model
        station.type(8, "SN-2001");
        station.press(51);  // Save
        ASSERT_FALSE(d.pending()) << d.pending()->text;
        EXPECT_FALSE(d.has_window("Update Workstations Assets"));
        d.window("Update Workstation Assets").close();
        d.window(frame).menu({"File", "Exit"});
    }
    EXPECT_EQ(fixture::rows(ws.path() / "vlman.db", "SELECT WKSNAME, MODEL, MAKE, VNAME FROM FILEWKST"),
              "PC-\xC9T\xC9-01/Desk PC 400/Acme Systems/Parts D\xE9p\xF4t");

    Driver d;
    vlmsystm::init();
    d.start(vlmsystm::_main);
    seed::signed_on(d);
    follow(d, text, vlmsystm::kFrameTitle, {"Systems", "System Profiles"});
    auto profiles = d.window("System Profiles List");
    profiles.press(2);  // Insert
    auto profile = d.window("Update System Profiles");
    profile.type(2, "Payroll");
    profile.press(27);  // Save
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    profiles.press(3);  // Change
    profile = d.window("Update System Profiles");
    profile.press(13);  // Servers
    auto list = d.window("Marlo/Velmora File Servers");
    list.press(2);
    auto entry = d.window("Update Server Profiles");
    entry.choose(2, 1);  // FS-01, added in vlmasset
    entry.press(35);
    ASSERT_FALSE(d.pending()) << d.pending()->text;
    EXPECT_EQ(list.rows(1), 1);
    EXPECT_EQ(fixture::rows(ws.path() / "vlman.db", "SELECT SVRNAME, SYSNAME FROM FILEPSVR"), "FS-01/Payroll");
}

}  // namespace
