// The asset registers, opened from vlmasset's menus and toolbar after a
// sign-on and driven as a person does: their columns and orders, typed
// locating, one window each, the supervisor check on Delete, the hub list's
// refusal while ports are being given out; the worksheets from the Reports
// menu.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "asset_forms/registers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/steps/asset_tables.h"
#include "common/ui/browse.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/assets/asset_procedures.h"
#include "tests/programs/seed.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace button = rt::button;
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Sheet = 5, Tab1 = 6;

double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

// One hardware register as a person meets it.
struct Hardware {
    const char* menu;   // under "Hardware"
    const char* title;
    const rt::TableDecl* table;
    const char* tip;    // its toolbar button, or none
    const char* headings;
    const char* first_row;  // ALPHA's cells on the first tab
    int tabs;
};

const Hardware kHardware[] = {
    {"Servers", "Update Network Server Assets", &FILESRVR, "Update Server Assets",
     "Name|Model|Asset|Serial ID|IP Address|Location", "ALPHA|M-ALPHA|20|C-1|192.168.  0.  2|Room 1", 4},
    {"Hubs", "Update Network Hub Assets", &FILEHUBS, "Update Hub Assets",
     "Name|Model|Capacity|Asset|Serial ID|IP Address|Location", "ALPHA|M-ALPHA|24|20|C-1|192.168.  0.  2|Room 1", 4},
    {"Workstations", "Update Workstation Assets", &FILEWKST, "Update Workstation Assets",
     "Name|Model|Asset ID|Serial ID|IP Address|Customer|Department",
     "ALPHA|M-ALPHA|20|C-1|192.168.  0.  2|Ada Moss|Finance", 4},
    {"Printers", "Update Printer Assets", &FILEPRTR, "Update Printer Assets",
     "Name|Model|Asset|Serial ID|IP Address|Customer|Department", "ALPHA|M-ALPHA|20|C-1|192.168.  0.  2|Ada Moss|Finance",
     4},
    {"Modems", "Update Modem Assets", &FILEMODM, "Update Modems",
     "Name|Model|Asset|Serial ID|IP Address|Customer|Department", "ALPHA|M-ALPHA|20|C-1|192.168.  0.  2|Ada Moss|Finance",
     4},
    {"Devices", "Update Device Assets", &FILEDEVC, nullptr,
     "Device|Model|Asset|Serial ID|IP Address|Customer|Department",
     "ALPHA|M-ALPHA|20|C-1|192.168.  0.  2|Ada Moss|Finance", 4},
    {"Monitors", "Update Monitor Assets", &FILEMNTR, "Update Monitors",
     "Name|Model|Asset|Serial ID|Customer|Department", "ALPHA|M-ALPHA|20|C-1|Ada Moss|Finance", 3},
};

// A register table's company and place, beside the asset map.
struct Placed {
    rt::FieldRef cmpname, cmpnum;
    std::optional<rt::FieldRef> location;
};
Placed placed(const rt::TableDecl& t) {
    if (&t == &FILESRVR) return {SVR.CMPNAME, SVR.CMPNUM, SVR.LOCATION};
    if (&t == &FILEHUBS) return {HUB.CMPNAME, HUB.CMPNUM, HUB.LOCATION};
    if (&t == &FILEWKST) return {WKS.CMPNAME, WKS.CMPNUM, WKS.LOCATION};
    if (&t == &FILEMNTR) return {MTR.CMPNAME, MTR.CMPNUM, MTR.LOCATION};
    if (&t == &FILEPRTR) return {PRT.CMPNAME, PRT.CMPNUM, PRT.LOCATION};
    if (&t == &FILEMODM) return {MOD.CMPNAME, MOD.CMPNUM, MOD.LOCATION};
    return {DEV.CMPNAME, DEV.CMPNUM, std::nullopt};
}

// A hardware asset; the fields its table lacks are left out.
void add_hardware(const Hardware& h, const std::string& name, int asset, const std::string& serial, double address,
                  const char* company = "") {
    services::take_use(*h.table);
    const steps::AssetFields& f = steps::asset_fields(*h.table);
    const Placed p = placed(*h.table);
    rt::Table& t = rt::table(*h.table);
    t.clear();
    t.field(f.NAME).set(name);
    t.field(f.MODEL).set(serial.empty() ? "" : "M-" + name);
    t.field(f.ASSETID).set(asset);
    t.field(f.SERIALID).set(serial);
    if (f.IPADDRESS) t.field(*f.IPADDRESS).set(address);
    t.field(p.cmpname).set(company);  // the company's keys are unique per name
    t.field(p.cmpnum).set(*company ? 2 : 1);
    if (p.location) t.field(*p.location).set("Room 1");
    if (h.table == &FILEHUBS) HUB->HUBCAP = 24;
    if (f.CUSTNAME) t.field(*f.CUSTNAME).set("Ada Moss");
    t.field(f.DEPTNAME).set("Finance");
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

// Software installed: title, licence, asset id, and where.
void add_software(const rt::TableDecl& table, const std::string& title, const std::string& licence, int asset,
                  const std::string& where) {
    services::take_use(table);
    rt::Table& t = rt::table(table);
    t.clear();
    if (&table == &FILESWWK) {
        SWK->SWWKNAME = title;
        SWK->SERIALID = licence;
        SWK->ASSETID = asset;
        SWK->MAKE = "Softworks";
        SWK->VERSION = "2.1";
        SWK->WKSNAME = where;
    } else {
        SNT->SWNTNAME = title;
        SNT->SERIALID = licence;
        SNT->ASSETID = asset;
        SNT->MAKE = "Softworks";
        SNT->VERSION = "2.1";
        SNT->SVRNAME = where;
    }
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

std::string tight(std::string s) {
    std::erase(s, ' ');
    return s;
}
std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a, s.find_last_not_of(' ') - a + 1);
}

const Hardware& hardware(std::string_view menu) {
    for (const Hardware& h : kHardware)
        if (h.menu == menu) return h;
    throw std::logic_error("no register");
}

// vlmasset's procedures with the update forms standing in as placeholders:
// what a register asks of its form shows in the placeholder's box and in
// GLOBALREQUEST, whatever the form itself then does.
const services::Registry& forms_as_placeholders() {
    static std::vector<services::Procedure> procedures;
    static std::vector<services::Placeholder> placeholders;
    static const services::Registry r = [] {
        for (const services::Procedure& p : testsupport::asset_procedures()) {
            if (p.name.starts_with("FORM")) placeholders.push_back(p.name);
            else procedures.push_back(p);
        }
        for (const services::Placeholder& p : vlmasset::registry().placeholders()) placeholders.push_back(p);
        return services::Registry({services::procedures(), procedures}, placeholders);
    }();
    return r;
}

class Registers : public ::testing::Test {
protected:
    void SetUp() override {
        ui::reset_open_counts();
        OPN_FLAG1 = 0;
        seed::first_run();
        vlmasset_init();
        d.start(_main);
        auto w = d.window(services::logon::kTitle);
        w.type(services::logon::UserId, "VLMAN");
        w.type(services::logon::Password, "Secret1");
        w.press(services::logon::Ok);
        d.advance(5000ms);  // the title card
        services::install(forms_as_placeholders());
    }

    WindowHandle frame() { return d.window(vlmasset::kFrameTitle); }
    WindowHandle open(const char* menu, const char* item, const char* title) {
        frame().menu({menu, item});
        return d.window(title);
    }
    // The frame's toolbar button with this tip.
    int tool(const char* tip) {
        rt::Window* f = frame().window();
        for (int n = -1; f->menu_item(n) || f->tool_button(n); --n)
            if (f->tool_button(n) && f->tool_button(n)->tip == tip) return n;
        ADD_FAILURE() << "no toolbar button " << tip;
        return 0;
    }

    static std::string column(WindowHandle& w, int c) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (r > 1 ? "," : "") + tight(w.cell(List, r, c));
        return s;
    }
    static std::string row(WindowHandle& w, int r) {
        std::string s;
        for (std::size_t c = 1; c <= w.control(List).def.columns.size(); ++c)
            s += (c > 1 ? "|" : "") + trim(w.cell(List, r, static_cast<int>(c)));
        return s;
    }
    static std::string headings(WindowHandle& w) {
        std::string s;
        for (const auto& c : w.control(List).def.columns) s += (s.empty() ? "" : "|") + c.heading;
        return s;
    }
    static std::string selected(WindowHandle& w, int c = 1) { return tight(w.cell(List, w.control(List).selected, c)); }
    // The signed-on user's supervisor flag as the user table holds it.
    void supervisor(const char* flag) {
        services::take_use(FILEUSER);
        rt::Table& u = rt::table(FILEUSER);
        u.clear();
        USR->USERID = "VLMAN";
        u.get(USR_UN_KEY);
        USR->SPRGRP = flag;
        u.put();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // The box a placeholder form shows, with the request it was called with.
    int form_reached(const char* name) {
        const int request = GLOBALREQUEST;
        auto box = d.answer_message(button::Ok);
        EXPECT_EQ(box.text, std::string(name) + " is not available yet.");
        return request;
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

// Every tab's order, the fallback's and the cells of the first tab; Close and
// Help after the tabs; Help at the window's keyword or the contents.
TEST_F(Registers, HardwareColumnsOrdersAndButtons) {
    for (const Hardware& h : kHardware) {
        SCOPED_TRACE(h.title);
        add_hardware(h, "BRAVO", 30, "B-1", ip(10, 0, 0, 1));
        add_hardware(h, "CHARLIE", 10, "A-1", ip(172, 16, 0, 1));
        add_hardware(h, "ALPHA", 20, "C-1", ip(192, 168, 0, 2));
        add_hardware(h, "ZULU", 0, "", 0);  // in the name order only: the other keys leave it out
        auto w = open("Hardware", h.menu, h.title);
        EXPECT_EQ(headings(w), h.headings);
        EXPECT_EQ(row(w, 1), h.first_row);
        EXPECT_EQ(tight(w.cell(List, 4, 3 + (h.table == &FILEHUBS))), "");  // an asset id of 0 is blank
        EXPECT_EQ(column(w, 1), "ALPHA,BRAVO,CHARLIE,ZULU");
        w.press(Tab1 + 1);
        EXPECT_EQ(column(w, 1), "CHARLIE,ALPHA,BRAVO");
        if (h.tabs == 4) {
            w.press(Tab1 + 2);
            EXPECT_EQ(column(w, 1), "BRAVO,CHARLIE,ALPHA");
        }
        w.press(Tab1 + h.tabs - 1);
        EXPECT_EQ(column(w, 1), "CHARLIE,BRAVO,ALPHA");
        // A sheet that reports no tab falls back on the asset-id order.
        w.press(Tab1);
        w.window()->set_choice(Sheet, 0);
        w.resize(w.window()->rect().w, w.window()->rect().h);
        EXPECT_EQ(column(w, 1), "CHARLIE,ALPHA,BRAVO");

        const int close = Tab1 + h.tabs, help = close + 1;
        EXPECT_EQ(w.control(close).def.text, "Close");
        EXPECT_EQ(w.control(help).def.text, "Help");
        w.press(help);
        ASSERT_FALSE(d.help_actions().empty());
        if (h.table == &FILESRVR) {
            EXPECT_EQ(d.help_actions().back(), rt::StdAction::HelpContents);
        } else {
            EXPECT_EQ(d.help_actions().back(), rt::StdAction::Help);
            EXPECT_TRUE(d.help_requests().back().ends_with("#Assets Management"));
        }
        w.press(close);
        EXPECT_FALSE(d.has_window(h.title));
    }
}

// Typed characters: a serial letter whatever the model, an asset-id digit,
// an address's first part.
TEST_F(Registers, TypedCharactersLocateOnEveryTab) {
    for (const Hardware& h : kHardware) {
        SCOPED_TRACE(h.title);
        add_hardware(h, "ALPHA", 5, "ZX-9", ip(8, 8, 8, 8));
        add_hardware(h, "BRAVO", 12, "KA-1", ip(10, 1, 1, 1));
        add_hardware(h, "CHARLIE", 31, "KB-2", ip(172, 16, 0, 5));
        add_hardware(h, "DELTA", 47, "MA-1", ip(192, 168, 1, 10));
        add_hardware(h, "ECHO", 250, "NC-3", ip(192, 168, 1, 20));
        auto w = open("Hardware", h.menu, h.title);
        w.press(Tab1 + 1);  // asset id: a digit finds the first id at or after it
        w.key(List, '9', '9');
        EXPECT_EQ(selected(w), "BRAVO");
        w.key(List, '2', '2');
        EXPECT_EQ(selected(w), "ALPHA");
        w.press(Tab1 + h.tabs - 1);  // serial id: K lands on KA-1, whatever its model
        w.key(List, 'K', 'k');
        EXPECT_EQ(selected(w), "BRAVO");
        w.key(List, 'K', 'k');  // the same letter steps
        EXPECT_EQ(selected(w), "CHARLIE");
        w.key(List, 'L', 'l');
        EXPECT_EQ(selected(w), "DELTA");
        if (h.tabs == 4) {
            w.press(Tab1 + 2);  // IP address: a digit d finds the first address from d.0.0.0
            w.key(List, '9', '9');
            EXPECT_EQ(selected(w), "BRAVO");
            w.key(List, '1', '1');  // the selected 10.1.1.1 begins with 1: one row down
            EXPECT_EQ(selected(w), "CHARLIE");
            w.key(List, '2', '2');  // 8.8.8.8 is the first from 2.0.0.0
            EXPECT_EQ(selected(w), "ALPHA");
        }
        w.press(Tab1 + h.tabs);  // Close
    }
}

TEST_F(Registers, DevicesOfOneNameAndAssetAreAllListed) {
    const Hardware& h = hardware("Devices");
    add_hardware(h, "SCANNER", 7, "S-2", ip(10, 0, 0, 2));
    add_hardware(h, "SCANNER", 7, "S-1", ip(10, 0, 0, 1), "Branch Office");
    add_hardware(h, "CAMERA", 8, "S-3", ip(10, 0, 0, 3));
    auto w = open("Hardware", "Devices", h.title);
    EXPECT_EQ(column(w, 1), "CAMERA,SCANNER,SCANNER");
    EXPECT_EQ(column(w, 4), "S-3,S-2,S-1");  // one name: in the order they came
    w.press(Tab1 + 1);
    EXPECT_EQ(column(w, 1), "SCANNER,SCANNER,CAMERA");
}

TEST_F(Registers, SoftwareColumnsOrdersAndLicenceLocator) {
    // Three installations of one title, licences out of order.
    add_software(FILESWWK, "WRITER", "L-3", 41, "PC1");
    add_software(FILESWWK, "WRITER", "L-1", 42, "PC2");
    add_software(FILESWWK, "WRITER", "L-2", 43, "PC3");
    add_software(FILESWWK, "ATLAS", "Z-1", 0, "PC1");
    add_software(FILESWWK, "MAPPER", "A-1", 45, "PC2");
    auto w = open("Software", "Workstation", "Update Workstation Software Assets");
    EXPECT_EQ(headings(w), "Title|Version|Make|Asset|License|Workstation");
    EXPECT_EQ(row(w, 1), "ATLAS|2.1|Softworks|0|Z-1|PC1");  // an asset id of 0 shows as 0
    EXPECT_EQ(column(w, 1), "ATLAS,MAPPER,WRITER,WRITER,WRITER");
    w.press(Tab1 + 1);
    EXPECT_EQ(column(w, 1), "WRITER,WRITER,WRITER,MAPPER");
    EXPECT_EQ(column(w, 4), "41,42,43,45");
    w.press(Tab1 + 2);
    EXPECT_EQ(column(w, 1), "ATLAS,MAPPER,WRITER,WRITER,WRITER");
    EXPECT_EQ(column(w, 5), "Z-1,A-1,L-1,L-2,L-3");
    // A letter locates on the title, never on the licence.
    w.select_row(List, 1);
    w.key(List, 'L', 'l');
    EXPECT_EQ(selected(w), "MAPPER");
    w.key(List, 'W', 'w');
    EXPECT_EQ(selected(w, 5), "L-1");
    w.key(List, 'A', 'a');
    EXPECT_EQ(selected(w, 5), "Z-1");
    EXPECT_EQ(w.control(9).def.text, "Close");
    EXPECT_EQ(w.control(10).def.text, "Help");
    w.press(9);

    add_software(FILESWNT, "BACKUP", "N-1", 0, "APOLLO");
    add_software(FILESWNT, "ARCHIVE", "N-2", 50, "ZEUS");
    auto n = open("Software", "Server", "Update Network Software Assets");
    EXPECT_EQ(headings(n), "Title|Make|Version|Asset|License|Server");
    EXPECT_EQ(row(n, 1), "ARCHIVE|Softworks|2.1|50|N-2|ZEUS");
    EXPECT_EQ(row(n, 2), "BACKUP|Softworks|2.1||N-1|APOLLO");
    EXPECT_EQ(n.control(9).def.text, "Close");
    EXPECT_EQ(n.control(10).def.text, "Help");
}

// From the menu or the toolbar: one window of a register at a time.
TEST_F(Registers, ASecondStartOpensNothingUntilTheFirstCloses) {
    struct Start {
        const char *menu, *item, *title, *tip;
    };
    for (const Start& s : {Start{"Hardware", "Servers", "Update Network Server Assets", "Update Server Assets"},
                           Start{"Hardware", "Devices", "Update Device Assets", nullptr},
                           Start{"Software", "Workstation", "Update Workstation Software Assets",
                                 "Update Workstation Software"},
                           Start{"Software", "Server", "Update Network Software Assets", nullptr}}) {
        SCOPED_TRACE(s.title);
        auto w = open(s.menu, s.item, s.title);
        const auto before = d.titles().size();
        frame().menu({s.menu, s.item});
        if (s.tip) frame().press(tool(s.tip));
        EXPECT_EQ(d.titles().size(), before);
        EXPECT_FALSE(d.pending());
        w.close();
        EXPECT_FALSE(d.has_window(s.title));
        if (s.tip) frame().press(tool(s.tip));
        else frame().menu({s.menu, s.item});
        EXPECT_TRUE(d.has_window(s.title));
        d.window(s.title).close();
    }
    EXPECT_EQ(ui::open_count("UPDSERVR") + ui::open_count("UPDDEVIC") + ui::open_count("UPDWKSSW") +
                  ui::open_count("UPDNETSW"),
              0);
}

TEST_F(Registers, AnEmptyRegisterOffersOnlyInsert) {
    auto w = open("Hardware", "Hubs", "Update Network Hub Assets");
    EXPECT_EQ(w.rows(List), 0);
    EXPECT_TRUE(w.control(Change).def.disabled);
    EXPECT_TRUE(w.control(Delete).def.disabled);
    w.right_click_row(List, 0);
    auto popup = d.answer_popup(1);
    ASSERT_EQ(popup.items.size(), 3u);
    EXPECT_TRUE(popup.items[0].enabled);
    EXPECT_FALSE(popup.items[1].enabled);
    EXPECT_FALSE(popup.items[2].enabled);
    EXPECT_EQ(form_reached("Update Network Hubs"), request::Insert);
    w.press(Insert);
    EXPECT_EQ(form_reached("Update Network Hubs"), request::Insert);
    w.key(List, rt::key::Insert);
    EXPECT_EQ(form_reached("Update Network Hubs"), request::Insert);
}

// Delete asks for the supervisor flag by the button, the key and the pop-up;
// Insert and Change need none.
TEST_F(Registers, DeleteIsForSupervisorsOnly) {
    // Registers whose forms are still placeholders.
    add_hardware(hardware("Servers"), "ALPHA", 20, "C-1", ip(10, 0, 0, 1));
    add_hardware(hardware("Hubs"), "HUB-A", 21, "C-2", ip(10, 0, 0, 2));
    struct Register {
        const char *menu, *item, *title, *form;
    };
    for (const Register& r : {Register{"Hardware", "Servers", "Update Network Server Assets", "Update Network Servers"},
                              Register{"Hardware", "Hubs", "Update Network Hub Assets", "Update Network Hubs"}}) {
        SCOPED_TRACE(r.title);
        auto w = open(r.menu, r.item, r.title);
        auto refused = [&](const char* how, auto act) {
            SCOPED_TRACE(how);
            const int beeps = d.beeps();
            act();
            EXPECT_EQ(d.beeps(), beeps + 1);
            auto box = d.answer_message(button::Ok);
            EXPECT_EQ(box.text, "Unauthorized Access");
            EXPECT_EQ(box.title, "Access Error");
            EXPECT_EQ(box.icon, rt::Icon::Exclamation);
            EXPECT_FALSE(d.pending());
            EXPECT_EQ(w.rows(List), 1);
        };
        supervisor("0");
        refused("button", [&] { w.press(Delete); });
        refused("key", [&] { w.key(List, rt::key::Delete); });
        refused("pop-up", [&] {
            w.right_click_row(List, 1);
            d.answer_popup(3);
        });
        w.press(Insert);
        EXPECT_EQ(form_reached(r.form), request::Insert);
        w.press(Change);
        EXPECT_EQ(form_reached(r.form), request::Change);

        supervisor("1");
        USER_GROUP.USERID = "NOBODY";  // a user whose record cannot be read
        refused("no user record", [&] { w.press(Delete); });
        USER_GROUP.USERID = "VLMAN";
        w.press(Delete);
        EXPECT_EQ(form_reached(r.form), request::Delete);
        w.close();
    }
}

// While a list gives out hub ports the hub register does not open.
TEST_F(Registers, TheHubRegisterWaitsForTheHubAssignment) {
    OPN_FLAG1 = 1;
    const int beeps = d.beeps();
    frame().menu({"Hardware", "Hubs"});
    auto box = d.answer_message(button::Ok);
    EXPECT_EQ(box.text, "Please Complete Hub Assignment");
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(d.beeps(), beeps);
    EXPECT_FALSE(d.has_window("Update Network Hub Assets"));
    EXPECT_EQ(ui::open_count("UPDNHUBS"), 0);
    EXPECT_EQ(dict::USED(FILEHUBS), 0);
    OPN_FLAG1 = 0;
    frame().menu({"Hardware", "Hubs"});
    EXPECT_TRUE(d.has_window("Update Network Hub Assets"));
    EXPECT_EQ(ui::open_count("UPDNHUBS"), 1);
}

TEST_F(Registers, TheWorksheetsOpenFromTheReportsMenu) {
    frame().menu({"Reports", "Assets Worksheets"});
    auto w = d.window("Assets Management Worksheets");
    EXPECT_EQ(w.window()->def().icon, "VLMSERV1.ICO");
    w.press(14);  // Cancel
    EXPECT_FALSE(d.has_window("Assets Management Worksheets"));
}

}  // namespace
