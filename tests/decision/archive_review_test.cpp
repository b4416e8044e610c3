// vlmdespt's workstation and archive review windows driven as a person uses
// them from their real callers: a customer's archived calls and tickets from
// the customer database form, the ticket view and its print; a
// workstation's client software, peripherals and upload messages from its
// profile view. A second caller's start hands its customer or workstation
// to the open list, which keeps it after that caller has returned.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "asset_forms/discovery.h"
#include "asset_forms/profile_views.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "desk/archive_fields.h"
#include "desk/history.h"
#include "masters/customers.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"
#include "runtime/values/datetime.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/golden.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
using testsupport::add_row;

constexpr const char* kFrame = vlmdespt::kFrameTitle;
constexpr const char* kCustomerForm = "Update Customer Database";
constexpr const char* kCalls = "Help Desk Archive";
constexpr const char* kTickets = "Systems Support Archive";
constexpr const char* kTicketView = "Systems Support  Archive";
constexpr const char* kWorkstation = "View Workstation Profile";
constexpr const char* kSoftware = "Browse Client Software Information";
constexpr const char* kMonitors = "Update Monitor Assets";
constexpr const char* kPrinters = "Update Printer Profiles";
constexpr const char* kDevices = "Update Device Profiles";
constexpr const char* kHardwareMessages = "Asset Discovery Hardware Upload Messages";
constexpr const char* kSoftwareMessages = "Asset Discovery Software Upload Messages";

// The customer form's history buttons and Exit; the workstation view's list buttons and Exit.
constexpr int kCallHistory = 34, kTicketHistory = 35, kCustomerExit = 39;
constexpr int kMonitorButton = 1, kPrinterButton = 3, kDeviceButton = 4, kSoftwareButton = 5, kHwButton = 7,
              kSwButton = 8, kWorkstationExit = 10;
// A register window: 1 list, 2 Insert, 3 Change or View, 4 Delete, 5 sheet.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Sheet = 5;
// The ticket view's comments, OK, Exit and Print.
constexpr int kComments = 34, kViewOk = 45, kViewExit = 46, kViewPrint = 47;

// Each archive list's controls.
struct Archive {
    desk::Archive kind;
    const char* title;
    int button;  // on the customer form
    int list, view, sheet, close;
};
const Archive kCallList{desk::Archive::Calls, kCalls, kCallHistory, 8, 9, 1, 10};
const Archive kTicketList{desk::Archive::Tickets, kTickets, kTicketHistory, 1, 2, 3, 11};

// A pop-up menu as its text: items between bars, '~' before an unavailable one.
std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) {
        if (!s.empty()) s += '|';
        s += item.separator ? "-" : (item.enabled ? "" : "~") + item.text;
    }
    return s;
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

std::string column(WindowHandle& w, int list, int col) {
    std::string s;
    for (int r = 1; r <= w.rows(list); ++r) s += (r > 1 ? " " : "") + trimmed(w.cell(list, r, col));
    return s;
}

int windows_titled(Driver& d, const std::string& title) {
    const auto t = d.titles();
    return static_cast<int>(std::count(t.begin(), t.end(), title));
}

std::string shared(const std::string& query) { return fixture::rows(rt::places::shared_database(), query); }

class Review : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        seed::first_run();
        ui::reset_open_counts();
        d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + std::chrono::hours(9));
        today_ = rt::today();
    }
    void TearDown() override { ui::choose_lists({}); }

    void start() {
        vlmdespt::init();
        d.start(vlmdespt::_main);
        seed::signed_on(d);
    }

    // ---- customers and their archives

    void customer(int number, const char* name) {
        ASSERT_TRUE(add_row(FILECSDB, [&] {
            CDB->CNUM = number;
            CDB->CNAME = name;
            CDB->DNUM = 1;
            CDB->DNAME = "Finance";
        }));
    }
    struct Archived {
        int number;
        const char* customer;
        int priority;
        int closed;  // days before today
        int close_hour;
        const char* category = "Printing";  // UTF-8
    };
    void archive(desk::Archive kind, const std::vector<Archived>& rows) {
        const desk::ArchiveFields& a = desk::archive_fields(kind);
        for (const Archived& r : rows)
            ASSERT_TRUE(add_row(*a.table, [&] {
                rt::field(a.number).set(r.number);
                rt::field(a.custname).set(r.customer);
                rt::field(a.deptname).set("Finance");
                rt::field(a.priority).set(r.priority);
                rt::field(a.severity).set(1);
                rt::field(a.opndate).set(today_ - r.closed - 2);
                rt::field(a.opntime).set(rt::time_of(8, 30));
                rt::field(a.sdate).set(today_ - r.closed);
                rt::field(a.clstime).set(rt::time_of(r.close_hour, 0));
                rt::field(a.cdurat).set(2);
                rt::field(a.tsktime).set(rt::time_of(1, 45));
                rt::field(a.category).set(*rt::from_utf8(r.category));
                rt::field(a.abstract).set("Toner streaks on every page");
                rt::field(a.sysname).set("SYS1");
                rt::field(a.asname).set("Dee Tech");
                rt::field(a.solution).set("Replaced the drum");
                rt::field(a.cphone).set(5551001234.0);
                rt::field(a.dphone).set(5552002345.0);
                rt::field(a.comments).set("The drum was worn.");
                if (kind == desk::Archive::Tickets) CLP->ORNAME = "Opal Opener";
            }));
    }

    // The customer database from the menu, its form on customer `row` (name order).
    WindowHandle customer_form(int row) {
        d.window(kFrame).menu({"Database", "Customer Database"});
        auto list = d.window(kCustomerForm);
        list.select_row(List, row);
        list.press(3);  // Change
        return d.active();
    }
    // The same form on another thread, as a second list shows it.
    WindowHandle other_customer_form(const char* name) {
        const std::string n = name;
        rt::start([n] {
            services::TableUses use{&FILECSDB};
            rt::table(FILECSDB).clear();
            CDB->CNAME = n;
            rt::table(FILECSDB).get(CDB_NM_KEY);
            GLOBALREQUEST = request::Change;
            FORMCSDB();
        });
        d.run();
        return d.active();
    }

    // ---- workstations and what hangs on them

    void workstation(int asset, const char* name, const std::string& id, const char* system = "DISCOVER") {
        ASSERT_TRUE(add_row(FILEWKST, [&] {
            WKS->ASSETID = asset;
            WKS->WKSNAME = name;
            WKS->WKSID = id;
            WKS->SYSNAME = system;
        }));
    }
    // The workstation's profile view on a thread of its own, as its list calls it.
    WindowHandle workstation_form(int asset) {
        auto run = vlmdespt::registry().find("FORMWKST1", "View Workstation Profile");
        rt::start([run, asset] {
            services::TableUses use{&FILEWKST};
            rt::table(FILEWKST).clear();
            WKS->ASSETID = asset;
            rt::table(FILEWKST).get(WKS_AS_KEY);
            GLOBALREQUEST = request::Change;
            run();
        });
        d.run();
        auto form = d.active();
        EXPECT_EQ(form.title(), kWorkstation);
        return form;
    }

    testsupport::TempWorkspace ws;
    Driver d;
    rt::Date today_ = 0;
};

// ---------------------------------------------------------------- a customer's archive

// Customer A's call history open, customer B's form presses the same button:
// no second list, A's comes forward listing B's calls, and keeps them after
// B's form has closed.
TEST_F(Review, ASecondCustomersHistoryButtonBringsTheOpenListForwardWithItsCalls) {
    customer(1, "Ada Moss");
    customer(2, "Ben Hale");
    archive(desk::Archive::Calls, {{11, "Ada Moss", 1, 1, 9}, {12, "Ada Moss", 2, 2, 9}, {16, "Ben Hale", 1, 1, 9}});
    start();
    customer_form(1).press(kCallHistory);
    auto list = d.window(kCalls);
    EXPECT_EQ(list.window()->def().font.face, "Arial");
    EXPECT_EQ(list.control(kCallList.list).def.columns.at(6).width, 77);  // "Incident"
    EXPECT_EQ(column(list, kCallList.list, 2), "11 12");

    auto other = other_customer_form("Ben Hale");
    ASSERT_NE(other.window(), list.window());
    other.press(kCallHistory);
    EXPECT_EQ(windows_titled(d, kCalls), 1);
    EXPECT_EQ(d.active().window(), list.window());
    EXPECT_EQ(column(list, kCallList.list, 2), "16");
    EXPECT_TRUE(other.usable());  // back at once
    other.press(kCustomerExit);
    EXPECT_EQ(d.answer_message(rt::button::Yes).title, "Update Cancelled");
    EXPECT_EQ(windows_titled(d, kCustomerForm), 2);  // the customer list and A's form
    list.window()->post(rt::Event::GainFocus);
    d.run();
    EXPECT_EQ(column(list, kCallList.list, 2), "16");
    list.press(kCallList.close);
    EXPECT_EQ(ui::open_count("ARCHHPDK3"), 0);
}

class BothArchives : public Review, public ::testing::WithParamInterface<Archive> {};

// "By Date" lists the latest closing first, the number tab the highest
// number first; "By Priority"'s thumb moves only at the ends; a sheet that
// reports no tab orders by priority (calls) or number (tickets). A customer
// without an archive has nothing to view.
TEST_P(BothArchives, TabsOrderAsTheirKeysAndAnEmptyListOffersNoView) {
    const Archive& l = GetParam();
    customer(1, "Ada Moss");
    customer(2, "Ben Hale");
    std::vector<Archived> rows;
    for (int n = 1; n <= 40; ++n) rows.push_back({100 + n, "Ada Moss", 1 + n % 3, n % 7, 8 + n % 5});
    archive(l.kind, rows);
    start();
    auto form = customer_form(1);
    form.press(l.button);
    auto w = d.window(l.title);
    EXPECT_EQ(w.window()->def().font.face, "Arial");
    auto first = [&] { return trimmed(w.cell(l.list, 1, 2)); };
    const std::string top = first();
    w.drag(l.list, 40);  // "By Priority": no stops
    EXPECT_EQ(first(), top);
    w.drag(l.list, 100);
    EXPECT_NE(first(), top);
    w.choose(l.sheet, 2);  // "By Call Number" / "By Ticket #"
    w.drag(l.list, 0);
    EXPECT_EQ(first(), "140");
    w.choose(l.sheet, 3);  // "By Date": closed today, the latest hour first
    w.drag(l.list, 0);
    EXPECT_EQ(first(), "114");  // closed today at noon, the latest
    // No tab reported.
    w.window()->set_choice(l.sheet, 0);
    w.resize(w.window()->rect().w, w.window()->rect().h);
    w.drag(l.list, 0);
    EXPECT_EQ(first(), l.kind == desk::Archive::Calls ? "103" : "140");  // priority 1, severity 1, lowest number
    w.press(l.close);

    // Ben has no archive.
    form.press(kCustomerExit);
    d.answer_message(rt::button::Yes);
    customer_form(2).press(l.button);
    w = d.window(l.title);
    EXPECT_EQ(w.rows(l.list), 0);
    EXPECT_TRUE(w.control(l.view).def.disabled);
    w.right_click_row(l.list, 0);
    EXPECT_EQ(popup_text(d.answer_popup(0)), "~&View");
    EXPECT_FALSE(d.pending());
    // One archived for him meanwhile shows at the next tab, and the first.
    archive(l.kind, {{171, "Ben Hale", 2, 3, 9}});
    for (int tab : {2, 1}) {
        w.choose(l.sheet, tab);
        ASSERT_EQ(w.rows(l.list), 1) << tab;
        EXPECT_EQ(first(), "171") << tab;
    }
}

// A tab keeps the selected row's record in view, the first at or after its
// key values in the new order: on a page holding every record (read from
// the top), categories compared as their key does, whatever the case of
// plain and accented letters; a record deleted meanwhile gives way to the
// next; a list grown past a page meanwhile starts its page there.
TEST_P(BothArchives, ATabSelectsTheRecordAtOrAfterTheSelectedOnesValues) {
    const Archive& l = GetParam();
    const bool calls = l.kind == desk::Archive::Calls;
    customer(1, "Ada Moss");
    archive(l.kind, {{101, "Ada Moss", 3, 1, 9, "ÉCRAN"},
                     {102, "Ada Moss", 1, 1, 9, "imprimante"},
                     {103, "Ada Moss", 2, 1, 9, "Imprimante"},
                     {104, "Ada Moss", 1, 1, 9, "écran"},
                     {105, "Ada Moss", 2, 1, 9, "Réseau"},
                     {106, "Ada Moss", 4, 1, 9, "Écran bleu"}});
    start();
    customer_form(1).press(l.button);
    auto w = d.window(l.title);
    auto selected = [&] { return trimmed(w.cell(l.list, w.window()->choice(l.list), 2)); };
    ASSERT_EQ(column(w, l.list, 2), "102 104 103 105 101 106");  // by priority
    w.select_row(l.list, 3);
    w.choose(l.sheet, 4);  // by category
    EXPECT_EQ(column(w, l.list, 2), "102 103 105 104 101 106");
    EXPECT_EQ(selected(), "103");
    w.select_row(l.list, 4);
    w.choose(l.sheet, 1);
    EXPECT_EQ(selected(), "104");
    w.choose(l.sheet, 4);
    EXPECT_EQ(selected(), "104");
    // Another station deletes "écran": the next in category order is "ÉCRAN".
    const std::string table = calls ? "FILECLRV" : "FILECLPT", number = calls ? "CALLNUM" : "SUPNUM";
    shared("DELETE FROM " + table + " WHERE " + number + " = 104");
    w.window()->post(rt::Event::GainFocus);
    d.run();
    EXPECT_EQ(column(w, l.list, 2), "102 103 105 101 106");
    EXPECT_EQ(selected(), "101");
    // And that one: none at or after its number, highest first, so the last.
    shared("DELETE FROM " + table + " WHERE " + number + " = 101");
    w.choose(l.sheet, 2);
    EXPECT_EQ(column(w, l.list, 2), "106 105 103 102");
    EXPECT_EQ(selected(), "102");
    // Grown past a page meanwhile: the page starts at the selected record.
    w.choose(l.sheet, 1);
    w.select_row(l.list, 2);
    ASSERT_EQ(selected(), "103");
    std::vector<Archived> more;
    for (int n = 1; n <= 30; ++n) more.push_back({200 + n, "Ada Moss", 1, 1, 9});
    archive(l.kind, more);
    w.choose(l.sheet, 4);
    EXPECT_EQ(selected(), "103");
    EXPECT_EQ(trimmed(w.cell(l.list, 1, 2)), "103");
    EXPECT_GT(w.rows(l.list), 5);
}

INSTANTIATE_TEST_SUITE_P(Archives, BothArchives, ::testing::Values(kCallList, kTicketList),
                         [](const auto& p) { return p.param.kind == desk::Archive::Calls ? "Calls" : "Tickets"; });

// The ticket view: the ticket with this program's pictures, comments that
// take no typing, a print on its own thread while the view stays usable,
// Exit answering 2; inserts and deletes refused before any window.
TEST_F(Review, TheTicketViewShowsPrintsAndChangesNothing) {
    customer(1, "Ada Moss");
    archive(desk::Archive::Tickets, {{21, "Ada Moss", 2, 2, 15}});
    const std::string stored = shared("SELECT * FROM FILECLPT");
    start();
    customer_form(1).press(kTicketHistory);
    auto list = d.window(kTickets);
    list.press(kTicketList.view);
    auto v = d.active();
    ASSERT_EQ(v.title(), kTicketView);
    const rt::WindowDef& def = v.window()->def();
    EXPECT_EQ(def.at->w, 362);
    EXPECT_EQ(def.at->h, 230);
    ASSERT_TRUE(v.control(1).def.font);
    EXPECT_TRUE(v.control(1).def.font->bold);
    struct Shown {
        const char* label;
        int control;
        const char* text;
    };
    for (const Shown& s : {Shown{"Ticket #:", 2, "21"}, Shown{"Open Date:", 4, "02/28/2026"},
                           Shown{"Open Time:", 6, "08:30AM"}, Shown{"Close Date:", 10, "03/02/2026"},
                           Shown{"Close Time:", 12, "03:00PM"}, Shown{"Customer Phone:", 17, "(555)100-1234"},
                           Shown{"Department Phone:", 21, "(555)200-2345"}, Shown{"Task Time:", 39, "01:45"},
                           Shown{"Opened By:", 42, "Opal Opener"}, Shown{"Assigned:", 44, "Dee Tech"}}) {
        EXPECT_EQ(v.control(s.control - 1).def.text, s.label);
        EXPECT_EQ(trimmed(v.text(s.control)), s.text) << s.label;
    }
    EXPECT_EQ(v.control(40).def.text, "hrs");
    EXPECT_TRUE(v.control(kViewOk).def.hidden);
    EXPECT_TRUE(v.control(kViewOk).def.disabled);
    EXPECT_NE(v.window()->user_type(kComments, "Rewritten"), "");
    EXPECT_EQ(v.text(kComments), "The drum was worn.");

    testsupport::RecordingPrinter printer;
    SUPTHOLD = 0;
    const std::size_t threads = d.runtime().threads().size();
    v.press(kViewPrint);
    EXPECT_EQ(SUPTHOLD, 21);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(d.runtime().threads().size(), threads);  // the print's thread has ended
    EXPECT_TRUE(v.usable());
    EXPECT_EQ(trimmed(v.text(2)), "21");
    v.press(kViewExit);
    EXPECT_FALSE(d.has_window(kTicketView));
    EXPECT_EQ(shared("SELECT * FROM FILECLPT"), stored);

    // Called by the program's name as a list calls it: Exit answers 2, the
    // other requests are refused.
    auto view = vlmdespt::registry().find("DISPSUPT", "");
    int answered = -1;
    rt::start([view, &answered] {
        services::TableUses use{&FILECLPT};
        rt::table(FILECLPT).clear();
        CLP->SUPNUM = 21;
        rt::table(FILECLPT).get(CLP_CL_KEY);
        GLOBALREQUEST = request::Change;
        view();
        answered = GLOBALRESPONSE;
    });
    d.run();
    d.window(kTicketView).press(kViewExit);
    EXPECT_EQ(answered, response::Cancelled);
    for (std::int32_t r : {request::Insert, request::Delete}) {
        rt::start([view, r] {
            GLOBALREQUEST = r;
            view();
        });
        d.run();
        auto box = d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        EXPECT_NE(box.text.find(r == request::Insert ? "inserts are not allowed" : "deletions are not allowed"),
                  std::string::npos)
            << box.text;
        EXPECT_FALSE(d.has_window(kTicketView));
    }
}

// ---------------------------------------------------------------- a workstation's software

void installation(const char* title, const char* workstation, const std::string& id) {
    ASSERT_TRUE(add_row(FILESWWK, [&] {
        SWK->SWWKNAME = title;
        SWK->WKSNAME = workstation;
        SWK->WKSID = id;
        SWK->SERIALID = "SN-1";
    }));
}

// Matched by workstation name, whatever the id; a blank name lists the
// blank-named installations.
TEST_F(Review, TheSoftwareListMatchesTheWorkstationsName) {
    workstation(1, "PC-A", "ID-A");
    workstation(2, "", "ID-BLANK");
    installation("Editor", "PC-A", "ID-A");
    installation("Mailer", "PC-A", "ID-FORMER");
    installation("Drawing", "PC-B", "ID-A");
    installation("Orphan", "", "ID-ELSE");
    start();
    workstation_form(1).press(kSoftwareButton);
    auto list = d.window(kSoftware);
    EXPECT_EQ(list.window()->def().font.face, "Arial");
    EXPECT_TRUE(list.control(Insert).def.hidden);
    list.choose(Sheet, 2);  // "By Title"
    EXPECT_EQ(column(list, List, 2), "Editor Mailer");
    list.press(11);  // Close
    d.active().press(kWorkstationExit);

    workstation_form(2).press(kSoftwareButton);
    list = d.window(kSoftware);
    EXPECT_EQ(column(list, List, 2), "Orphan");
}

// A's list brought forward by B's form lists B's software, still after B's
// form returned; deleting the last row greys Change and Delete; an insert
// is refused by the form.
TEST_F(Review, TheSoftwareListTakesTheSecondWorkstationAndKeepsIt) {
    workstation(1, "PC-A", "ID-A");
    workstation(2, "PC-B", "ID-B");
    installation("Editor", "PC-A", "ID-A");
    installation("Drawing", "PC-B", "ID-B");
    start();
    workstation_form(1).press(kSoftwareButton);
    auto list = d.window(kSoftware);
    EXPECT_EQ(column(list, List, 2), "Editor");
    auto other = workstation_form(2);
    other.press(kSoftwareButton);
    EXPECT_EQ(windows_titled(d, kSoftware), 1);
    EXPECT_EQ(d.active().window(), list.window());
    EXPECT_EQ(column(list, List, 2), "Drawing");
    other.press(kWorkstationExit);  // CLIENTHLD blank again
    list.window()->post(rt::Event::GainFocus);
    d.run();
    EXPECT_EQ(column(list, List, 2), "Drawing");

    list.key(List, rt::key::Insert);
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Invalid Request");
    list.press(Delete);
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Confirm Delete");
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(Change).def.disabled);
    EXPECT_TRUE(list.control(Delete).def.disabled);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(1)), "&Insert|~&Change|~&Delete");
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Invalid Request");
    EXPECT_EQ(shared("SELECT SWWKNAME FROM FILESWWK ORDER BY SWWKNAME"), "Editor");
}

// ---------------------------------------------------------------- a workstation's peripherals

void printer(const char* name, const std::string& wksid, double address, int asset) {
    ASSERT_TRUE(add_row(FILEPRTR, [&] {
        PRT->PRTNAME = name;
        PRT->WKSID = wksid;
        PRT->IPADDRESS = address;
        PRT->ASSETID = asset;
        PRT->SERIALID = name;
    }));
}
void monitor(const char* name, const std::string& wksid, int asset) {
    ASSERT_TRUE(add_row(FILEMNTR, [&] {
        MTR->MTRNAME = name;
        MTR->WKSID = wksid;
        MTR->ASSETID = asset;
        MTR->SERIALID = name;
    }));
}

// No monitors: an empty list whose Ins key still reaches the view form,
// which refuses; two devices of one name both appear.
TEST_F(Review, AnEmptyPeripheralListStillCallsTheFormAndDuplicateNamesBothShow) {
    workstation(1, "PC-A", "ID-A");
    for (int asset : {31, 32})
        ASSERT_TRUE(add_row(FILEDEVC, [&] {
            DEV->DEVNAME = "SCANNER";
            DEV->WKSID = "ID-A";
            DEV->ASSETID = asset;
            DEV->CMPNUM = asset;  // the unique keys tell them apart
            DEV->CMPNAME = "CMP-" + std::to_string(asset);
        }));
    start();
    auto form = workstation_form(1);
    form.press(kMonitorButton);
    auto list = d.window(kMonitors);
    EXPECT_EQ(list.window()->def().font.face, "Arial");
    EXPECT_EQ(list.rows(List), 0);
    EXPECT_TRUE(list.control(Insert).def.hidden);
    EXPECT_TRUE(list.control(Delete).def.hidden);
    EXPECT_TRUE(list.control(Change).def.disabled);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(1)), "&Insert|~&View|~&Delete");
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Invalid Request");
    list.key(List, rt::key::Insert);
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Invalid Request");
    list.press(9);  // Close (three tabs)
    form.press(kDeviceButton);
    auto devices = d.window(kDevices);
    EXPECT_EQ(column(devices, List, 1), "SCANNER SCANNER");
    EXPECT_EQ(column(devices, List, 4), "31 32");
}

// Only a supervisor deletes: a clerk's Del is refused with the information
// icon and the printer stays; the supervisor confirms and the row goes. On
// "IP Address" a typed digit is the address's first part.
TEST_F(Review, OnlyASupervisorDeletesAPrinterAndADigitLocatesAnAddress) {
    ASSERT_TRUE(add_row(FILEUSER, [] {
        USR->USERID = "CLERK";
        USR->SPRGRP = "0";
    }));
    workstation(1, "PC-A", "ID-A");
    printer("LASER", "ID-A", 1001001001.0, 41);      // 1.1.1.1
    printer("INKJET", "ID-A", 3001001001.0, 42);     // 3.1.1.1
    printer("PLOTTER", "ID-A", 20001001001.0, 43);   // 20.1.1.1
    printer("ELSEWHERE", "ID-B", 2001001001.0, 44);  // another workstation's
    start();
    workstation_form(1).press(kPrinterButton);
    auto list = d.window(kPrinters);
    EXPECT_EQ(list.window()->def().icon, "VLMPRNTR.ICO");
    list.choose(Sheet, 3);  // "IP Address"
    EXPECT_EQ(column(list, List, 1), "LASER INKJET PLOTTER");
    list.key(List, '2', '2');  // at 2.0.0.0: the first address from there
    EXPECT_EQ(list.cell(List, list.control(List).selected, 1), "INKJET");

    USER_GROUP.USERID = "CLERK";
    list.key(List, rt::key::Delete);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.text, "Unauthorized Access");
    EXPECT_EQ(box.icon, rt::Icon::Information);
    EXPECT_EQ(list.rows(List), 3);
    USER_GROUP.USERID = "VLMAN";
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Confirm Delete");
    EXPECT_EQ(column(list, List, 1), "LASER PLOTTER");
    EXPECT_EQ(shared("SELECT COUNT(*) FROM FILEPRTR WHERE PRTNAME='INKJET'"), "0");
}

// The monitor button of a second workstation's form brings the open list
// forward with that workstation's monitors, still shown after the form
// returned and set the context to "0".
TEST_F(Review, TheMonitorListTakesTheSecondWorkstationAndKeepsIt) {
    workstation(1, "PC-A", "ID-A");
    workstation(2, "PC-B", "ID-B");
    workstation(3, "PC-C", "ID-C", "MANUAL");
    monitor("A-SCREEN", "ID-A", 51);
    monitor("B-SCREEN", "ID-B", 52);
    monitor("ZERO", "0", 53);
    start();
    workstation_form(1).press(kMonitorButton);
    auto list = d.window(kMonitors);
    EXPECT_EQ(column(list, List, 1), "A-SCREEN");
    auto other = workstation_form(2);
    other.press(kMonitorButton);
    EXPECT_EQ(windows_titled(d, kMonitors), 1);
    EXPECT_EQ(d.active().window(), list.window());
    EXPECT_EQ(column(list, List, 1), "B-SCREEN");
    other.press(kWorkstationExit);
    EXPECT_EQ(CLIENTID.str(), "0");
    list.window()->post(rt::Event::GainFocus);
    d.run();
    EXPECT_EQ(column(list, List, 1), "B-SCREEN");

    // A workstation not found by discovery beeps at the button.
    auto manual = workstation_form(3);
    const int beeps = d.beeps();
    manual.press(kMonitorButton);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_EQ(column(list, List, 1), "B-SCREEN");
}

// The printer button of a second workstation's form while the printer list
// waits in its view: the view comes forward, the list reads nothing until
// the view returns, then lists the second workstation's printers.
TEST_F(Review, APrinterHandOverWhileTheViewIsOpenWaitsForItsReturn) {
    workstation(1, "PC-A", "ID-A");
    workstation(2, "PC-B", "ID-B");
    printer("Imprimante Accueil", "ID-A", 1001001001.0, 41);
    const std::string second = *rt::from_utf8("LASER ÉTAGE 2 NORD");
    printer(second.c_str(), "ID-B", 2001001001.0, 42);
    start();
    workstation_form(1).press(kPrinterButton);
    auto list = d.window(kPrinters);
    list.press(Change);  // View
    auto view = d.window("Update Printer Profile");
    auto other = workstation_form(2);
    other.press(kPrinterButton);
    EXPECT_EQ(windows_titled(d, kPrinters), 1);
    EXPECT_EQ(d.active().window(), view.window());
    EXPECT_EQ(column(list, List, 1), "Imprimante Accueil");
    view.close();
    d.run();
    EXPECT_EQ(column(list, List, 1), "LASER ÉTAGE 2 NORD");
}

// ---------------------------------------------------------------- a workstation's upload messages

// No messages: only Insert offered, and the form refuses it; Del on a
// message is refused and it stays; the hardware list's date has four
// digits of year, the software list's two; the client id columns show the
// first 40 of its 60 characters.
TEST_F(Review, TheMessageListsOnlyViewTheirMessages) {
    const std::string id = std::string(38, 'X') + "AB" + std::string(19, 'Y') + "Z";  // 60 characters
    workstation(1, "PC-A", id);
    workstation(2, "PC-B", "ID-B");
    ASSERT_TRUE(add_row(FILEERHW, [&] {
        EHW->MAKE = "Acme";
        EHW->MODEL = "Tower";
        EHW->WKSID = id;
        EHW->OTHER = "New hardware found";
        EHW->USRDATE = today_;
    }));
    ASSERT_TRUE(add_row(FILEERSW, [&] {
        ESW->SWWKNAME = "Editor";
        ESW->WKSID = id;
        ESW->WKSNAME = "PC-A";
        ESW->OTHER = "Not licensed";
        ESW->USRDATE = today_;
    }));
    start();
    auto empty = workstation_form(2);
    empty.press(kHwButton);
    auto list = d.window(kHardwareMessages);
    EXPECT_EQ(list.window()->def().font.face, "Arial");
    EXPECT_EQ(list.window()->def().icon, "VLMDSCHS.ICO");
    EXPECT_TRUE(list.control(Insert).def.hidden);
    EXPECT_TRUE(list.control(Delete).def.hidden);
    EXPECT_EQ(list.rows(List), 0);
    list.right_click_row(List, 0);
    EXPECT_EQ(popup_text(d.answer_popup(1)), "&Insert|~&View|~&Delete");
    EXPECT_EQ(d.answer_message(rt::button::Ok).title, "Invalid Request");
    list.press(11);  // Close (five tabs)
    empty.press(kWorkstationExit);

    auto form = workstation_form(1);
    form.press(kHwButton);
    list = d.window(kHardwareMessages);
    ASSERT_EQ(list.rows(List), 1);
    EXPECT_EQ(trimmed(list.cell(List, 1, 6)), "03/04/2026");
    EXPECT_EQ(trimmed(list.cell(List, 1, 9)), id.substr(0, 40));
    list.key(List, rt::key::Delete);
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("deletions are not allowed"), std::string::npos);
    EXPECT_EQ(list.rows(List), 1);
    list.press(Change);  // View, in this program's look of the form
    EXPECT_EQ(d.active().window()->def().icon, "VLMDSCHS.ICO");
    d.active().press(d.active().window()->count() - 1);  // Cancel
    list.press(11);

    form.press(kSwButton);
    auto software = d.window(kSoftwareMessages);
    ASSERT_EQ(software.rows(List), 1);
    EXPECT_EQ(trimmed(software.cell(List, 1, 7)), "03/04/26");
    EXPECT_EQ(trimmed(software.cell(List, 1, 6)), id.substr(0, 40));
    EXPECT_EQ(shared("SELECT COUNT(*) FROM FILEERHW"), "1");
}

// ---------------------------------------------------------------- reading

// Every tab reads a customer's or a workstation's rows through an index,
// never by scanning the whole table.
TEST_F(Review, EveryTabFindsItsRowsThroughAnIndex) {
    customer(1, "Ada Moss");
    workstation(1, "PC-A", "ID-A");
    printer("LASER", "ID-A", 1001001001.0, 41);
    printer("OTHER", "ID-B", 2001001001.0, 42);
    std::vector<Archived> rows;
    for (int n = 1; n <= 40; ++n) rows.push_back({100 + n, n % 2 ? "Ada Moss" : "Ben Hale", 1 + n % 3, n % 7, 8});
    archive(desk::Archive::Calls, rows);
    archive(desk::Archive::Tickets, rows);
    start();
    auto scans = [](const rt::TableDecl& table) {
        std::string s;
        for (const std::string& step : rt::detail::testing::last_read_plan(rt::table(table)))
            if (step.starts_with("SCAN")) s += step + "; ";
        return s;
    };
    auto form = customer_form(1);
    for (const Archive& l : {kCallList, kTicketList}) {
        form.press(l.button);
        auto w = d.window(l.title);
        const rt::TableDecl& table = *desk::archive_fields(l.kind).table;
        for (int tab = 1; tab <= (l.kind == desk::Archive::Calls ? 6 : 7); ++tab) {
            w.choose(l.sheet, tab);
            EXPECT_EQ(scans(table), "") << l.title << ", tab " << tab;
            w.drag(l.list, 100);
            EXPECT_EQ(scans(table), "") << l.title << ", tab " << tab << " at the end";
        }
        w.press(l.close);
    }
    workstation_form(1).press(kPrinterButton);
    auto printers = d.window(kPrinters);
    for (int tab = 1; tab <= 4; ++tab) {
        printers.choose(Sheet, tab);
        EXPECT_EQ(scans(FILEPRTR), "") << "printers, tab " << tab;
    }
}

}  // namespace
