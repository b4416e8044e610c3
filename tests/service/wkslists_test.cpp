// What the help desk shows of a caller's systems, driven in vlmservc: a
// workstation's software and peripheral lists opened from its profile view,
// and the customer system profiles opened from the call and ticket forms.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "asset_forms/discovery.h"
#include "asset_forms/profile_views.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmservc/choices.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "service/calls.h"
#include "service/tickets.h"
#include "service/views.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using asset_forms::ViewKind;
using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

constexpr const char* kView = "View Workstation Profile";
constexpr const char* kSoftware = "Browse Client Software Information";
constexpr const char* kSoftwareForm = "Update Workstation Software Assets";
constexpr const char* kProfiles = "Customer System Profiles";
constexpr const char* kProfileForm = "Update Customer System Profiles";
// The workstation view's buttons.
constexpr int Monitors = 1, Modems = 2, Printers = 3, Devices = 4, Software = 5, Exit = 10;
// Every list of the family.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Sheet = 5;

// Packs an address into one number with three decimal digits to a part, so that numeric order is
// address order: ip(7, 0, 0, 2) is 7000000002, below ip(10, 0, 0, 1) at 10000000001. Such values
// do not fit a 32-bit int, hence the double.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

// The table opened for the fixture and closed again unless the program
// holds it: its open state is the process's.
void with(const rt::TableDecl& d, const std::function<void(rt::Table&)>& use) {
    // A table that does not exist yet is created and opened again, so the helpers can seed a fresh
    // workspace in any order. At the end the use count decides: if it is not 0 the running program
    // has the table open, and closing it here would take it away from a list on the screen.
    rt::Table& t = rt::table(d);
    t.open();
    if (rt::table_error() == rt::code::missing) {
        t.create();
        t.open();
    }
    use(t);
    if (dict::USED(d) == 0) t.close();
}

void add(rt::Table& t) {
    // ASSERT leaves this helper alone, not the test that called it, so after a failed add the
    // caller carries on with the failure recorded. The clear at the end keeps the seeded values
    // from staying in the record, which the program shares.
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << t.decl().label() << ": " << rt::table_error_text();
    t.clear();
}

void workstation(int asset, const char* name, const char* wksid) {
    // The customer is the same for every workstation made here. PC-A and PC-B therefore both
    // belong to Ada Moss and both appear in the workstation list of her assets profile, although
    // their client ids differ.
    with(FILEWKST, [&](rt::Table& t) {
        t.clear();
        WKS->ASSETID = asset;
        WKS->WKSNAME = name;
        WKS->SYSNAME = "DISCOVER";
        WKS->WKSID = wksid;
        WKS->CUSTNAME = "Ada Moss";
        WKS->CUSTID = 1;
        add(t);
    });
}

void software(const char* title, const char* wksname, const char* wksid) {
    with(FILESWWK, [&](rt::Table& t) {
        t.clear();
        SWK->SWWKNAME = title;
        SWK->WKSNAME = wksname;
        SWK->WKSID = wksid;
        SWK->SERIALID = "LIC-1";
        // A mark to look for later: a form that saved the row would put its own user in place of
        // SEED, so reading SEED back shows that the row was not stamped.
        SWK->USRID = "SEED";
        add(t);
    });
}

// One peripheral of `kind` for a client id.
void peripheral(ViewKind kind, int asset, const char* name, const char* wksid, double address = 0) {
    // The address is ignored for a monitor, whose record is filled without one. The customer
    // fields are left blank for all kinds, so these rows can be found by client id but not by
    // customer.
    switch (kind) {
    case ViewKind::Monitor:
        with(FILEMNTR, [&](rt::Table& t) {
            t.clear();
            MTR->ASSETID = asset;
            MTR->MTRNAME = name;
            MTR->WKSID = wksid;
            add(t);
        });
        break;
    case ViewKind::Modem:
        with(FILEMODM, [&](rt::Table& t) {
            t.clear();
            MOD->ASSETID = asset;
            MOD->MODNAME = name;
            MOD->WKSID = wksid;
            MOD->IPADDRESS = address;
            add(t);
        });
        break;
    case ViewKind::Printer:
        with(FILEPRTR, [&](rt::Table& t) {
            t.clear();
            PRT->ASSETID = asset;
            PRT->PRTNAME = name;
            PRT->WKSID = wksid;
            PRT->IPADDRESS = address;
            add(t);
        });
        break;
    case ViewKind::Device:
    case ViewKind::Workstation:
        with(FILEDEVC, [&](rt::Table& t) {
            t.clear();
            DEV->ASSETID = asset;
            DEV->DEVNAME = name;
            DEV->WKSID = wksid;
            DEV->IPADDRESS = address;
            add(t);
        });
        break;
    }
}

// The names a table holds, in the order of `key`, comma-separated.
std::string names(const rt::Key& key, const rt::FieldRef& name) {
    std::string out;
    with(*key.table, [&](rt::Table& t) {
        // Clearing the record and then setting the key puts the read before the first row, so the
        // loop runs through the whole table and not just one workstation's rows. It ends at the
        // first error, which is normally the end of the table. This is what is stored; column()
        // below gives what a list shows.
        t.clear();
        t.set(key);
        for (t.next(); rt::table_error() == rt::code::none; t.next())
            out += (out.empty() ? "" : ",") + rt::field(name).text();
    });
    return out;
}

void profile(const char* customer, int number, const char* system) {
    with(FILECSPF, [&](rt::Table& t) {
        t.clear();
        CPF->CNAME = customer;
        CPF->CNUM = number;
        // The system id is 1 throughout, the id under which the fixture adds PAYROLL. Tests tell
        // profiles apart by the customer and the system name.
        CPF->SYSID = 1;
        CPF->SYSNAME = system;
        add(t);
    });
}

std::string popup_text(const rt::testing::Shown& menu) {
    // A greyed item is marked with "~" and items are joined by "|", so order, wording and state
    // are compared in one string: "&Insert|~&View|~&Delete" is a menu where Insert alone can be
    // chosen.
    std::string s;
    for (const auto& item : menu.items) s += (s.empty() ? "" : "|") + std::string(item.enabled ? "" : "~") + item.text;
    return s;
}

std::string column(WindowHandle w, int c = 1) {
    // Reads the cells as displayed, rows counted from 1. An empty list gives an empty string, and
    // so does a single row whose cell is blank, which is why tests for empty lists look at rows()
    // instead.
    std::string s;
    for (int r = 1; r <= w.rows(List); ++r) s += (s.empty() ? "" : ",") + w.cell(List, r, c);
    return s;
}

// A help desk with two cached customers, PC-A (client CL-1) and PC-B (CL-2),
// and a technician who is no supervisor.
class WksLists : public ::testing::Test {
protected:
    void SetUp() override {
        // Open counts, use counts and open tables belong to the process and outlive a test. A
        // leftover count would make a list look open already, and a leftover use count would stop
        // with() from closing its table. All of it is reset before the new site is prepared, so
        // that no table stays open from the old workspace.
        ui::reset_open_counts();                             // lists an earlier case left open
        for (const rt::TableDecl* t : vlmservc::tables()) {  // and the tables they held
            dict::USED(*t) = 0;
            if (rt::table(*t).is_open()) rt::table(*t).close();
        }
        unsetenv(services::handover::kEnvironment);
        site::prepare();
        site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
        site::add_cached_customer(2, "Bo Lind", 1, "ACCOUNTING");
        // Ada Moss alone goes into the master table, while the cache above holds Bo Lind too. The
        // customer database is therefore expected to show one name, although calls can be made for
        // both.
        site::add_master_customer(1, "Ada Moss", 1, "ACCOUNTING", 5551234567LL);
        site::add_system(1, "PAYROLL");
        site::user(2, "TECH", "Tech1", "Technician", "1");
        workstation(7, "PC-A", "CL-1");
        workstation(8, "PC-B", "CL-2");
    }

    void enter(const char* user = "TECH", const char* password = "Tech1") {
        site::start(d);
        site::enter(d, user, password);
    }

    // The workstation's profile view as the customer's workstation list
    // opens it, on a thread of its own.
    WindowHandle view(const char* name) {
        // The thread may still need the name after this function has returned, so the lambda takes
        // a string of its own and not the caller's pointer.
        const std::string n = name;
        rt::start([n] {
            services::TableUses uses{&FILEWKST};  // the list's, while it reads the row
            rt::Table& w = rt::table(FILEWKST);
            w.clear();
            WKS->WKSNAME = n;
            w.get(WKS_NM_KEY);
            // The request is set on the thread that runs the form and directly before the call,
            // after the row has been read into the record that the form shows. d.run() then lets
            // that thread work until its window is up, which makes it the active one.
            GLOBALREQUEST = request::Change;
            asset_forms::run_view_form(ViewKind::Workstation, vlmservc::Choices::kAssetForms);
        });
        d.run();
        WindowHandle w = d.active();
        EXPECT_EQ(w.title(), kView);
        return w;
    }
    // A list opened by a view's button.
    WindowHandle open(WindowHandle& view, int button) {
        view.press(button);
        WindowHandle w = d.active();
        // Checks no more than that some other window came up over the view; the caller knows which
        // title to expect. A press that is meant to open nothing must use press() directly, as
        // this would fail.
        EXPECT_NE(w.title(), kView);
        return w;
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

// ---- the workstation's lists -----------------------------------------------

TEST_F(WksLists, AnEmptyListGreysViewAndDeleteAndItsInsertKeyOnlyMeetsInvalidRequest) {
    // The printer and the software belong to PC-B, so those two lists are empty for PC-A because
    // of their filter and not because the tables are. Both rows must still be there at the end,
    // after all the delete keys.
    peripheral(ViewKind::Printer, 100, "LP-2", "CL-2");
    software("Editor", "PC-B", "CL-2");
    enter();
    auto pc = view("PC-A");
    struct Case {
        int button;
        const char* title;
        const char* popup;
        std::size_t columns;
    };
    for (const Case& c : {Case{Monitors, "Update Monitor Assets", "&Insert|~&View|~&Delete", 6},
                          Case{Modems, "Update Modem Profiles", "&Insert|~&View|~&Delete", 7},
                          Case{Printers, "Update Printer Profiles", "&Insert|~&View|~&Delete", 7},
                          Case{Devices, "Update Device Profiles", "&Insert|~&View|~&Delete", 8},
                          Case{Software, kSoftware, "&Insert|~&Change|~&Delete", 8}}) {
        SCOPED_TRACE(c.title);
        auto list = open(pc, c.button);
        EXPECT_EQ(list.title(), c.title);
        EXPECT_EQ(list.rows(List), 0);
        // No client id or workstation column; Insert hidden, and Delete too
        // but in the software list.
        EXPECT_EQ(list.control(List).def.columns.size(), c.columns);
        EXPECT_NE(list.control(List).def.columns.back().heading, "Workstation");
        EXPECT_TRUE(list.control(Insert).def.hidden);
        EXPECT_EQ(list.control(Delete).def.hidden, c.button != Software);
        EXPECT_EQ(list.control(Change).pos.y, list.control(list.window()->count()).pos.y);  // one row with Help
        EXPECT_TRUE(list.control(Change).def.disabled);
        EXPECT_TRUE(list.control(Delete).def.disabled);
        // Row 0 is the area without a row. The answer 1 then picks Insert, the one item not
        // greyed, and it must meet the same message as the Insert key further down. Delete and
        // Ctrl+Enter have no row to act on and have to pass in silence.
        list.right_click_row(List, 0);
        EXPECT_EQ(popup_text(d.answer_popup(1)), c.popup);
        EXPECT_EQ(d.answer_message(b::Ok).title, "Invalid Request");
        list.key(List, rt::key::Delete);
        list.key(List, rt::key::CtrlEnter);
        EXPECT_FALSE(d.pending());
        list.key(List, rt::key::Insert);
        EXPECT_EQ(d.answer_message(b::Ok).title, "Invalid Request");
        EXPECT_FALSE(d.pending());
        list.close();
    }
    pc.press(Exit);
    EXPECT_EQ(names(PRT_NM_KEY, PRT.PRTNAME), "LP-2");
    EXPECT_EQ(names(SWK_NM_KEY, SWK.SWWKNAME), "Editor");
}

TEST_F(WksLists, SoftwareGoesByTheWorkstationsNameAndPeripheralsByItsTextIdOnly) {
    // The two rules are set against each other. Editor carries another client id but PC-A's name
    // and must be listed; Shell carries PC-A's client id but PC-B's name and must not.
    software("Editor", "PC-A", "CL-OTHER");  // another client of the same name
    software("Mailer", "PC-A", "CL-1");
    software("Shell", "PC-B", "CL-1");
    software("Orphan", "", "");
    for (ViewKind k : {ViewKind::Monitor, ViewKind::Modem, ViewKind::Printer, ViewKind::Device}) {
        // Ten ids are set aside for each kind so that no asset id occurs twice, even across the
        // tables. Of the four rows the first two must match CL-1: trailing blanks do not count,
        // but a difference in case does.
        peripheral(k, 100 + static_cast<int>(k) * 10, "ONE", "CL-1");
        peripheral(k, 101 + static_cast<int>(k) * 10, "TRAILING", "CL-1   ");
        peripheral(k, 102 + static_cast<int>(k) * 10, "CASE", "cl-1");
        peripheral(k, 103 + static_cast<int>(k) * 10, "OTHER", "CL-2");
    }
    enter();
    auto pc = view("PC-A");
    for (int button : {Monitors, Modems, Printers, Devices}) {
        auto list = open(pc, button);
        EXPECT_EQ(column(list), "ONE,TRAILING") << list.title();
        list.close();
    }
    auto list = open(pc, Software);
    EXPECT_EQ(column(list, 2), "Editor,Mailer");
    list.close();
    pc.press(Exit);
    // A workstation without a name lists every row without one.
    rt::start([] {
        // The list is run directly, without a view, because no seeded workstation lacks a name. An
        // empty CLIENTHLD has to act as a value to match, not as "no filter", which would bring up
        // all four titles.
        CLIENTHLD = "";
        asset_forms::run_client_software(vlmservc::Choices::kAssetForms);
    });
    d.run();
    auto blank = d.window(kSoftware);
    EXPECT_EQ(column(blank, 2), "Orphan");
}

// One list of a kind at a time; each keeps the workstation it opened for,
// whatever another view sets in the context meanwhile.
TEST_F(WksLists, AListOpensOnceAndKeepsItsWorkstation) {
    peripheral(ViewKind::Printer, 100, "LP-1", "CL-1");
    peripheral(ViewKind::Printer, 101, "LP-2", "CL-2");
    peripheral(ViewKind::Monitor, 102, "MT-2", "CL-2");
    enter();
    auto a = view("PC-A");
    auto printers = open(a, Printers);
    EXPECT_EQ(column(printers), "LP-1");
    auto other = view("PC-B");
    // The printer list is already open for PC-A, so this press must do nothing at all: no message,
    // no change of the active window, no second open count.
    other.press(Printers);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(d.active().title(), kView);
    EXPECT_EQ(ui::open_count("ILNDPRTR1"), 1);
    auto monitors = open(other, Monitors);
    // Confirms that the shared context really has moved to PC-B before the printer list is tried
    // again. If that list filtered by CLIENTID at each read, going to another tab and back would
    // now bring up LP-2 instead of LP-1.
    EXPECT_EQ(CLIENTID.str(), "CL-2");
    EXPECT_EQ(column(monitors), "MT-2");
    monitors.close();
    printers.activate();
    printers.press(Sheet + 2);  // another tab and back: the page is read again
    printers.press(Sheet + 1);
    EXPECT_EQ(column(printers), "LP-1");
    printers.close();
    EXPECT_EQ(ui::open_count("ILNDPRTR1"), 0);
    other.activate();
    auto again = open(other, Printers);
    EXPECT_EQ(column(again), "LP-2");
}

TEST_F(WksLists, APeripheralIsDeletedOnlyByASupervisorReadAtEachAttempt) {
    peripheral(ViewKind::Device, 100, "DV-1", "CL-1");
    peripheral(ViewKind::Device, 101, "DV-2", "CL-1");
    enter();
    auto pc = view("PC-A");
    auto list = open(pc, Devices);
    auto refused = [&](const std::function<void()>& use) {
        // The count so far is kept because beeps add up over the driver's life; the difference
        // must be exactly one for each refusal. It is used for the Delete key and for the third
        // item of the popup, since both ways have to ask for the right.
        const int beeps = d.beeps();
        use();
        auto box = d.answer_message(b::Ok);
        EXPECT_EQ(box.title, "Access Error");
        EXPECT_EQ(box.text, "Unauthorized Access");
        EXPECT_EQ(d.beeps(), beeps + 1);
        EXPECT_FALSE(d.pending());
    };
    refused([&] { list.key(List, rt::key::Delete); });
    refused([&] {
        list.right_click_row(List, 1);
        d.answer_popup(3);
    });
    EXPECT_EQ(column(list), "DV-1,DV-2");
    EXPECT_EQ(names(DEV_NM_KEY, DEV.DEVNAME), "DV-1,DV-2");
    // Granted meanwhile, from another program.
    site::set_user_flags("TECH", "1", "1");
    list.select_row(List, 1);
    list.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(b::Ok).title, "Confirm Delete");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(column(list), "DV-2");
    EXPECT_EQ(names(DEV_NM_KEY, DEV.DEVNAME), "DV-2");
}

TEST_F(WksLists, AnyUserDeletesSoftwareAndTheChangeFormWritesNothing) {
    software("Editor", "PC-A", "CL-1");
    software("Mailer", "PC-A", "CL-1");
    enter();
    auto pc = view("PC-A");
    auto list = open(pc, Software);
    list.select_row(List, 1);
    list.press(Change);
    auto form = d.window(kSoftwareForm);
    EXPECT_EQ(form.text(4), "Editor");
    // Goes through every control to show that the form has nothing to type into: prompts, strings,
    // buttons and lines are the kinds allowed. An entry field added to it would fail here with its
    // number.
    for (int n = 1; n <= form.window()->count(); ++n) {
        const rt::ControlKind k = form.control(n).def.kind;
        EXPECT_TRUE(k == rt::ControlKind::Prompt || k == rt::ControlKind::String || k == rt::ControlKind::Button ||
                    k == rt::ControlKind::Line)
            << n;
    }
    form.press(28);  // OK
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window(kSoftwareForm));
    EXPECT_EQ(names(SWK_NM_KEY, SWK.USRID), "SEED,SEED");  // never stamped, never written
    EXPECT_EQ(column(list, 2), "Editor,Mailer");
    list.key(List, rt::key::Insert);  // refused before any window
    EXPECT_FALSE(d.has_window(kSoftwareForm));
    EXPECT_EQ(d.answer_message(b::Ok).title, "Invalid Request");
    list.select_row(List, 1);
    list.press(Delete);
    EXPECT_FALSE(d.has_window(kSoftwareForm));
    // Answering Cancel must leave the row and also the selection, because the next press of Delete
    // picks no row first and still has to remove Editor.
    EXPECT_EQ(d.answer_message(b::Cancel).title, "Confirm Delete");
    EXPECT_EQ(column(list, 2), "Editor,Mailer");
    list.press(Delete);
    EXPECT_EQ(d.answer_message(b::Ok).title, "Confirm Delete");
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(column(list, 2), "Mailer");
    EXPECT_EQ(names(SWK_NM_KEY, SWK.SWWKNAME), "Mailer");
}

TEST_F(WksLists, ViewFormOkComesBackToTheSameRowAndCancelOnlyRedraws) {
    for (int i = 1; i <= 3; ++i) peripheral(ViewKind::Monitor, 100 + i, ("MT-" + std::to_string(i)).c_str(), "CL-1");
    enter();
    auto pc = view("PC-A");
    auto list = open(pc, Monitors);
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        list.select_row(List, 2);
        list.press(Change);
        auto form = d.active();
        EXPECT_EQ(form.title(), "Update Monitor Profiles");
        EXPECT_EQ(form.text(4), "MT-2");
        // The help desk's monitor form shows no client id.
        for (int n = 1; n <= form.window()->count(); ++n) EXPECT_NE(form.control(n).def.text, "Client ID:");
        // The form's Exit button is the control before the last, and it counts as completing the
        // form, while closing the window counts as cancelling. Both ways must come back to row 2
        // with the same three rows.
        if (ok) form.press(form.window()->count() - 1);  // Exit, the form's OK
        else form.close();
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(d.active().title(), "Update Monitor Assets");
        EXPECT_EQ(list.window()->choice(List), 2);
        EXPECT_EQ(column(list), "MT-1,MT-2,MT-3");
    }
}

TEST_F(WksLists, ADigitOnANumberTabFindsTheFirstValueNotBelowIt) {
    peripheral(ViewKind::Printer, 3, "LP-C", "CL-1", ip(6, 1, 1, 1));
    peripheral(ViewKind::Printer, 12, "LP-A", "CL-1", ip(10, 0, 0, 1));
    peripheral(ViewKind::Printer, 7, "LP-B", "CL-1", ip(7, 0, 0, 2));
    peripheral(ViewKind::Printer, 9, "LP-X", "CL-2", ip(7, 0, 0, 1));
    enter();
    auto pc = view("PC-A");
    auto list = open(pc, Printers);
    for (int tab : {2, 3}) {  // "Asset ID", "IP Address"
        SCOPED_TRACE(tab);
        list.press(Sheet + tab);
        list.select_row(List, 1);
        list.key(List, rt::key::of_char('7'), '7');
        EXPECT_EQ(list.cell(List, list.window()->choice(List), 1), "LP-B");
    }
}

// ---- the customer system profiles of a call --------------------------------

class CallProfiles : public WksLists {
protected:
    // Leaves a new call open with the customer typed in and nothing saved. The program must be
    // signed on already, as the way there is through the frame's menu.
    WindowHandle call_form(const char* customer) {
        d.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
        d.window("Update Help Desk").press(10);  // New
        auto form = d.window("Update Help Desk Calls");
        form.type(10, customer);
        return form;
    }
    static constexpr int kCallProfiles = 41;
};

TEST_F(CallProfiles, ACustomerNotInTheCacheSeesOnlyProfilesWithoutACustomerName) {
    profile("Ada Moss", 1, "PAYROLL");
    profile("", 0, "SHARED");
    enter();
    // The name is in neither the cache nor the profiles. The list must then work with a blank
    // customer name, which matches SHARED, and neither show Ada Moss's profile nor keep the name
    // that was typed.
    auto form = call_form("Zed Unknown");
    form.press(kCallProfiles);
    auto list = d.window(kProfiles);
    EXPECT_TRUE(CUSTNAME.blank());
    EXPECT_EQ(column(list), "SHARED");
    list.close();
    form.type(10, "Ada Moss");
    form.press(kCallProfiles);
    EXPECT_EQ(column(d.window(kProfiles)), "PAYROLL");
}

TEST_F(CallProfiles, ACustomerWithoutProfilesGetsAnEmptyListWhereInsertAddsOneForThem) {
    profile("Ada Moss", 1, "PAYROLL");
    enter();
    auto form = call_form("Bo Lind");
    form.press(kCallProfiles);
    auto list = d.window(kProfiles);
    EXPECT_EQ(list.rows(List), 0);
    // Sized by the user, never below its opening size; the list follows.
    const rt::Rect opened = list.window()->rect();
    const int width = list.control(List).pos.w;
    list.resize(opened.w + 60, opened.h + 40);
    EXPECT_GT(list.control(List).pos.w, width);
    EXPECT_EQ(list.window()->props().min_w, opened.w);
    EXPECT_EQ(list.window()->props().min_h, opened.h);
    list.press(Insert);
    auto profile_form = d.window(kProfileForm);
    EXPECT_EQ(profile_form.text(1), "Bo Lind");
    profile_form.choose(6, 1);  // PAYROLL
    profile_form.press(23);     // Save
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(column(list), "PAYROLL");
    // Read from the table, not from the list: the new row has to carry Bo Lind's name and his
    // number 2 from the cache, next to Ada Moss's untouched row with number 1.
    EXPECT_EQ(names(CPF_NM_KEY, CPF.CNAME), "Ada Moss,Bo Lind");
    EXPECT_EQ(names(CPF_NM_KEY, CPF.CNUM), "1,2");
}

// The ticket and schedule forms reach the list too, and none opens a second.
TEST_F(CallProfiles, TheButtonOfAnotherFormWhileTheListIsOpenOpensNoSecondList) {
    profile("Ada Moss", 1, "PAYROLL");
    // Signed on as VLMAN because the second case opens the support schedule, which is refused to a
    // user without the supervisor flag, and TECH has none.
    enter("VLMAN", "Secret1");
    auto call = call_form("Ada Moss");
    call.press(kCallProfiles);
    auto list = d.window(kProfiles);
    struct Case {
        const char* menu;
        const char* list;
        int new_button, customer, profiles;
    };
    for (const Case& c : {Case{"Update Systems Support", "Update Systems Support", 11, 10, 43},
                          Case{"Update Support Schedule", "Update Systems Support Schedule", 10, 9, 36}}) {
        SCOPED_TRACE(c.menu);
        d.window(vlmservc::kFrameTitle).menu({"Systems Support", c.menu});
        d.window(c.list).press(c.new_button);
        auto form = d.active();
        form.type(c.customer, "Ada Moss");
        form.press(c.profiles);
        EXPECT_FALSE(d.pending());
        EXPECT_EQ(ui::open_count("UPDCSPRF2"), 1);
        EXPECT_EQ(d.active().title(), form.title());
        // With the first list closed, the same button has to open one. The handle is pointed at
        // that new window, so the next round again begins with a list open that another form
        // started.
        list.activate();
        list.close();
        form.activate();
        form.press(c.profiles);
        list = d.window(kProfiles);
        EXPECT_EQ(column(list), "PAYROLL");
    }
}

// ---- what the program reaches of the shared rooms -------------------------

// The call's customer's assets, a workstation of theirs and its software,
// as a person reaches them from the call form.
TEST_F(CallProfiles, TheCallsAssetsProfileOpensAWorkstationsViewAndItsSoftwareList) {
    software("Editor", "PC-A", "CL-1");
    enter();
    auto form = call_form("Ada Moss");
    form.press(40);  // Assets Profile
    EXPECT_FALSE(d.pending());
    auto profile = d.window("Customer Assets Profiles");
    EXPECT_EQ(profile.window()->def().icon, "VLMHARDW.ICO");  // this program's look
    profile.press(6);                                          // Workstations
    auto list = d.window("Update Workstation Profiles");
    EXPECT_EQ(column(list), "PC-A,PC-B");
    list.select_row(List, 1);
    list.press(Change);  // View
    auto pc = d.window(kView);
    pc.press(Software);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(column(d.window(kSoftware), 2), "Editor");
}

// The profile's lists open the help desk's views: its monitor view shows
// no client id.
TEST_F(CallProfiles, TheAssetsProfilesListsOpenThisProgramsViews) {
    // Filled by hand because peripheral() sets no customer, and the assets profile is reached
    // through the call's customer. The client id is set as well, so its absence from the view is
    // not just a blank value.
    with(FILEMNTR, [](rt::Table& t) {
        t.clear();
        MTR->ASSETID = 9;
        MTR->MTRNAME = "MON-1";
        MTR->WKSID = "CL-1";
        MTR->CUSTNAME = "Ada Moss";
        MTR->CUSTID = 1;
        add(t);
    });
    enter();
    call_form("Ada Moss").press(40);             // Assets Profile
    d.window("Customer Assets Profiles").press(8);  // Monitors
    auto list = d.window("Update Monitor Assets");
    EXPECT_EQ(column(list), "MON-1");
    list.select_row(List, 1);
    list.press(Change);  // View
    auto view = d.window("Update Monitor Profiles");
    // Finding no "Client ID:" would also be true of an empty or wrong window. Counting exactly one
    // "Monitor:" prompt shows that the loop did look at the monitor form.
    int prompts = 0;
    for (int n = 1; n <= view.window()->count(); ++n) {
        EXPECT_NE(view.control(n).def.text, "Client ID:");
        prompts += view.control(n).def.text == "Monitor:";
    }
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(d.pending());
}

TEST_F(WksLists, TheDatabaseMenuOpensTheDepartmentsAndTheCustomerDatabase) {
    enter();
    auto frame = d.window(vlmservc::kFrameTitle);
    frame.menu({"Database", "Department Database"});
    auto departments = d.window("Update Department Master Database");
    EXPECT_EQ(column(departments), "ACCOUNTING");
    departments.press(Change);  // View
    auto department = d.window("Update System Department Master");
    EXPECT_EQ(department.text(5), "ACCOUNTING");
    department.press(2);  // Exit
    EXPECT_FALSE(d.pending());
    frame.menu({"Database", "Customer Database"});
    auto customers = d.window("Update Customer Database");
    EXPECT_EQ(column(customers), "Ada Moss");
    customers.press(Change);
    // The form has the same title as the list behind it, so looking it up by title could give
    // either one. The active window is the one just opened.
    EXPECT_EQ(d.active().title(), "Update Customer Database");
    EXPECT_EQ(d.active().text(2), "Ada Moss");
    EXPECT_FALSE(d.pending());
}

}  // namespace
