// The update-form engine on small fixture forms, each called from a fixture
// list as a real form is, driven through the headless front end like a person.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/services/checkopen.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/codepage.h"
#include "runtime/testing/driver.h"
#include "tests/support/tempdir.h"

// Opens small forms and lists through the UI engine, presses their buttons and types into them,
// then checks the windows, messages, focus and stored rows that result. A test sets the shared
// options, adds rows and opens a list or calls a form directly; the form procedure copies the
// options into its declaration, while its hooks look them up again at each run. Options must
// therefore be set before the form opens, and SetUp puts the shared state back for the next test.
// Stored rows are read back, and rival changes or locks made, through separate SQLite connections.
// The numbering test goes further and starts separate processes.
extern char** environ;

namespace {

// A connection of its own to the shared database: another station.
sqlite3* other_connection(const std::filesystem::path& dir) {
    // The caller owns the returned handle and must close it with sqlite3_close.
    sqlite3* h = nullptr;
    sqlite3_open((dir / "vlman.db").c_str(), &h);
    // SQLite keeps collations per connection, so this one has to register VLMNOCASE itself; a
    // statement that needs an unregistered collation fails. It uses the runtime's own comparison,
    // so both sides order names alike. SQLite passes lengths because the texts need not end in a
    // zero byte.
    sqlite3_create_collation(h, "VLMNOCASE", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
        return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                  std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
    });
    return h;
}

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace def = rt::def;
namespace button = rt::button;

// The fixture list's buttons.
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Close = 5;
// The fixture form's controls.
constexpr int Name = 1, Type = 2, Address = 3, System = 4, Child = 5, Start = 6, Action = 7, Ok = 8, Cancel = 9;

// What a fixture form varies, as a real form's declaration would.
struct Options {
    // The defaults describe an ordinary form that allows all three requests and asks whether to
    // save on closing. A test changes just the members it is about, and assigning {} brings the
    // defaults back.
    ui::Closing closing = ui::Closing::SavePrompt;
    // A request whose flag is false is answered with the warning "Invalid Request" and the
    // response 2, and no form window opens.
    bool insert = true, change = true, del = true;
    bool history = false;
    // With compare off, OK writes even a record nobody changed. With stamp on, a write also
    // records the user's id and the date.
    bool compare = true, stamp = false;
    // With steps_unchanged on, the consistency hook runs on OK even when the record itself has no
    // change to write.
    bool refill_lists = false, steps_unchanged = false;
    bool child_refused_on_insert = true;
    bool retry_after_changed = false;
    bool view = false;
    // An empty function here counts as agreement: the overrides in FixtureForm test for it and
    // return true without calling it.
    std::function<bool()> consistency, purge;
    std::function<void()> child, started;
};

// Global because the list calls fixture_form as a plain procedure without arguments, which leaves
// no other way to hand it a test's choices.
Options options;
int deleted_hooks = 0;  // runs of the form's step after a delete
// Lives outside the form because the declaration holds a pointer to it, so it outlasts each form
// window.
ui::History fixture_history;

// Supplies the steps a real form would override. The checks on name and type are fixed here, while
// purge and consistency ask the function in options, so that a test can make them fail on a chosen
// run.
class FixtureForm final : public ui::Form {
public:
    explicit FixtureForm(ui::FormDecl d) : Form(std::move(d)) {}

protected:
    // A required name on insert, checked before any pass.
    bool before_pass() override {
        // Request 1 is an insert, so a change with a blank name passes this check. Returning false
        // keeps the validation pass from starting, and the focus has already been put on the name.
        if (ORIGINALREQUEST != 1 || !table().field(IPA.DEVNAME).blank()) return true;
        rt::beep(150, 16);
        window().select(Name);
        return false;
    }
    // The type looks up the system of that name; "BAD" is refused.
    void control_event(int control) override {
        // Acts once the type has been accepted, not on its other events, and lets the other
        // controls through untouched.
        if (control != Type || window().event() != rt::Event::Accepted) return;
        std::string type = table().field(IPA.DEVTYPE).text();
        if (type == "BAD") return refuse(Type);
        rt::Table& sys = rt::table(FILESYSM);
        sys.clear();
        // The name must be set in the cleared record before the get, because the get looks the
        // record up by the key fields held in it.
        sys.field(SYS.SYSNAME).set(type);
        sys.get(SYS_NM_KEY);
        // When the look-up finds nothing, the system field keeps what it had. On success the
        // spelling stored in the table is copied, not the one typed.
        if (rt::table_error() == 0) table().field(IPA.SYSNAME).set(sys.field(SYS.SYSNAME).text());
        // The field was changed in the record and not by typing, so the window is drawn again to
        // show it.
        window().display();
    }
    // Counting the runs lets a test tell a delete that went through from one that was taken back:
    // after a rolled-back delete the count is still 0.
    void after_delete() override { ++deleted_hooks; }
    bool purge() override {
        if (!options.purge) return true;
        bool ok = options.purge();
        // The message is put off with later, so it appears after the roll-back and not while the
        // transaction is open. The tests count on this when they answer it first and then find the
        // hook's rows gone.
        if (!ok) later([] { rt::message("Purge refused", "Fixture"); });
        return ok;
    }
    bool consistency() override {
        if (!options.consistency) return true;
        bool ok = options.consistency();
        if (!ok) later([] { rt::message("Hook refused", "Fixture"); });
        return ok;
    }
};

// Builds a fresh declaration from options at each call, so two calls in one test can open
// differently behaving forms. It returns when the form has closed.
void fixture_form() {
    ui::FormDecl f;
    f.table = &FILEIPAD;
    // The look-up and the drop list read the systems, and the hooks of some tests write to the
    // makers, so both tables are declared beside the form's own.
    f.also = {&FILESYSM, &FILECTHW};
    f.ok = Ok;
    f.cancel = Cancel;
    f.insert = options.insert;
    f.change = options.change;
    f.del = options.del;
    // These descriptions are what the duplicate key warning shows to the person, so the tests
    // search its text for them.
    f.keys = {{IPA_IP_KEY, "IP Address Key"}, {IPA_AS_KEY, "Asset Key"}};
    f.closing = options.closing;
    // A null pointer declares a form without history.
    f.history = options.history ? &fixture_history : nullptr;
    f.compare = options.compare;
    f.retry_after_changed = options.retry_after_changed;
    f.refill_lists = options.refill_lists;
    f.steps_unchanged = options.steps_unchanged;
    f.stamp = options.stamp;
    f.view = options.view;
    f.action = ui::ActionShown::Control;
    f.action_control = Action;
    // Fills the system control from the systems table in the order of its name key, so BETA added
    // before ALPHA is still listed second.
    f.lists = {{System, SYS.SYSNAME, SYS_NM_KEY}};
    // The 2 is the request the child procedure finds in GLOBALREQUEST. The lambda looks up
    // options.child when the button is pressed and guards against an empty function, whose call
    // would throw.
    f.children = {{Child, [] { if (options.child) options.child(); }, 2, false, options.child_refused_on_insert, {}},
                  {Start, [] { if (options.started) options.started(); }, 0, true, false,
                   [] {  // the hold the started procedure reads
                       // Runs before the started procedure and copies the department name out of
                       // the form's record, so the procedure finds it in DEPTNAME without reading
                       // that record itself.
                       DEPTNAME = rt::table(FILEIPAD).field(IPA.DNAME).text();
                       return true;
                   }}};
    rt::WindowDef& d = f.window;
    d.title = "Fixture Form";
    d.at = rt::Rect{0, 0, 220, 120};
    auto name = def::entry("@s20", ui::field_use(IPA.DEVNAME)).place(60, 4, 80, 10);
    // Notices about the field begin with this text, as in "Device Name: a value is required".
    name.status_text = "Device Name";
    d.add(name);                                                                        // 1
    d.add(def::entry("@s20", ui::field_use(IPA.DEVTYPE)).place(60, 18, 80, 10));       // 2
    d.add(def::entry("@P<<#.<<#.<<#.<<#P", ui::field_use(IPA.IPADDRESS)).place(60, 32, 80, 10));  // 3
    d.add(def::drop_list("", ui::field_use(IPA.SYSNAME)).place(60, 46, 80, 10));       // 4
    d.add(def::button("C&hild").place(4, 60, 40, 14));                                        // 5
    d.add(def::button("&Start").place(48, 60, 40, 14));                                       // 6
    d.add(def::string("@s40", {}).place(4, 80, 120, 10));                                     // 7
    d.add(def::button("OK").place(120, 100, 40, 14));                                         // 8
    d.add(def::button("Cancel").place(170, 100, 40, 14));                                     // 9
    FixtureForm(std::move(f)).run();
}

// Stands in for a real list. The procedure in b.form is the one called for an insert, a change and
// a delete alike; the form tells them apart by the request it is given.
void fixture_list() {
    ui::BrowseDecl b;
    b.table = &FILEIPAD;
    b.columns = {{IPA.DEVNAME, def::column("Name", "@s20", 80)}, {IPA.ASSETID, def::column("Asset", "@n_10", 40)}};
    b.sorts = {{IPA_NM_KEY, IPA.DEVNAME, ui::Stops::None, {}, {}}};
    rt::WindowDef& d = b.window;
    d.title = "Fixture List";
    d.at = rt::Rect{0, 0, 200, 140};
    d.add(def::list(nullptr, {}).place(8, 8, 184, 80));       // 1
    d.add(def::button("&Insert").place(8, 100, 40, 14));      // 2
    d.add(def::button("&Change").place(52, 100, 40, 14));     // 3
    d.add(def::button("&Delete").place(96, 100, 40, 14));     // 4
    d.add(def::button("Close").place(150, 120, 40, 14));      // 5
    // Ties each role to the number of its control, so these constants have to agree with the order
    // of the add calls above.
    b.controls = {.list = List, .insert = Insert, .change = Change, .del = Delete, .close = Close};
    b.second_kind = true;
    b.open_counter = "FIXFORMLIST";
    b.form = fixture_form;
    ui::Browse(std::move(b)).run();
}

// The numbered form over the hardware makers: its number is taken when it opens.
constexpr int MakerName = 1, MakerNumber = 2, MakerOk = 3, MakerCancel = 4;
// Blank unless a test sets it, so a newly numbered record normally starts without a name and
// makers() shows it as "1:".
std::string maker_initial_name;

class MakerForm final : public ui::Form {
public:
    explicit MakerForm(ui::FormDecl d) : Form(std::move(d)) {}

protected:
    // These values are already in the record when the numbered add takes place. That lets a test
    // make each add fail by naming a maker that exists.
    bool initial_values() override {
        table().field(CHW.CATNAME).set(maker_initial_name);
        return true;
    }
};

// The record is added as the form opens, so that its number is taken and can be shown; OK then
// completes it and a cancel removes it again.
void maker_form() {
    ui::FormDecl f;
    f.table = &FILECTHW;
    f.ok = MakerOk;
    f.cancel = MakerCancel;
    // The name key matters to the tests as well: two makers of one name clash on it even when
    // their numbers differ.
    f.keys = {{CHW_CAT_KEY, "Number Key"}, {CHW_NM_KEY, "Name Key"}};
    // Names the key by which the last number is found and the field that receives the next one.
    // With 1 and 2 in the table a new record gets 3, and in an empty table it gets 1.
    f.numbering = ui::Numbering{CHW_CAT_KEY, CHW.CATNUM};
    rt::WindowDef& d = f.window;
    d.title = "Maker Form";
    d.add(def::entry("@s40", ui::field_use(CHW.CATNAME)));  // 1
    d.add(def::string("@n_6", ui::field_use(CHW.CATNUM)));   // 2
    d.add(def::button("OK"));                                       // 3
    d.add(def::button("Cancel"));                                   // 4
    MakerForm(std::move(f)).run();
}

void maker_list() {
    ui::BrowseDecl b;
    b.table = &FILECTHW;
    b.columns = {{CHW.CATNAME, def::column("Maker", "@s40", 120)}, {CHW.CATNUM, def::column("Number", "@n_6", 40)}};
    b.sorts = {{CHW_CAT_KEY, CHW.CATNUM, ui::Stops::None, {}, {}}};
    rt::WindowDef& d = b.window;
    d.title = "Maker List";
    d.at = rt::Rect{0, 0, 200, 140};
    d.add(def::list(nullptr, {}).place(8, 8, 184, 80));
    d.add(def::button("&Insert").place(8, 100, 40, 14));
    d.add(def::button("&Change").place(52, 100, 40, 14));
    d.add(def::button("&Delete").place(96, 100, 40, 14));
    d.add(def::button("Close").place(150, 120, 40, 14));
    b.controls = {.list = List, .insert = Insert, .change = Change, .del = Delete, .close = Close};
    b.second_kind = true;
    b.open_counter = "FIXFORMLIST";
    b.form = maker_form;
    ui::Browse(std::move(b)).run();
}

// A form over the systems with the system's entries in a list of its own
// (a list on a form: change and delete buttons, no insert, no select).
constexpr int SysName = 1, SysList = 2, SysChange = 3, SysDelete = 4, SysOk = 5, SysCancel = 6;

// Holds the list as a member so that it lives as long as the form that shows it. The base is built
// first and the list second, and the constructor body then hands the finished list to the form.
class SystemForm final : public ui::Form {
public:
    SystemForm(ui::FormDecl d, ui::BrowseDecl b) : Form(std::move(d)), entries_(std::move(b)) { add_list(entries_); }

private:
    ui::Browse entries_;
};

// Puts a form and a list in one window: the form's declaration owns the window and its controls,
// and the list's declaration only points at control numbers in it.
void system_form() {
    ui::FormDecl f;
    f.table = &FILESYSM;
    f.ok = SysOk;
    f.cancel = SysCancel;
    f.keys = {{SYS_NM_KEY, "System Name Key"}};
    rt::WindowDef& d = f.window;
    d.title = "System Form";
    d.at = rt::Rect{0, 0, 220, 140};
    d.add(def::entry("@s40", ui::field_use(SYS.SYSNAME)).place(8, 4, 120, 10));  // 1
    d.add(def::list(nullptr, {}).place(8, 20, 200, 70));                                 // 2
    d.add(def::button("&Change").place(8, 96, 40, 14));                                  // 3
    d.add(def::button("&Delete").place(52, 96, 40, 14));                                 // 4
    d.add(def::button("OK").place(120, 118, 40, 14));                                    // 5
    d.add(def::button("Cancel").place(170, 118, 40, 14));                                // 6
    ui::BrowseDecl b;
    // No range on the system is declared, so entries with a blank system are listed too. The test
    // relies on this, as its PC1 and PC2 name no system.
    b.table = &FILEIPAD;
    b.columns = {{IPA.DEVNAME, def::column("Name", "@s20", 80)}};
    b.sorts = {{IPA_NM_KEY, IPA.DEVNAME, ui::Stops::None, {}, {}}};
    // Leaves out insert, select and close; OK and Cancel belong to the form around the list.
    b.controls = {.list = SysList, .change = SysChange, .del = SysDelete};
    b.second_kind = true;
    // The list's buttons open the fixture form over this one, so an entry is changed and deleted
    // by the same code as from the fixture list.
    b.form = fixture_form;
    SystemForm(std::move(f), std::move(b)).run();
}

class FormTest : public ::testing::Test {
protected:
    // GoogleTest makes a new fixture object for each test, but the globals outlive it, so
    // everything a test may have changed there is put back here.
    void SetUp() override {
        dict::clear_program_data();
        options = {};
        deleted_hooks = 0;
        fixture_history = {};
        maker_initial_name.clear();
        ui::reset_open_counts();
        // Static, so the array still exists after SetUp returns. The entries' table gets
        // transaction updates, which is why a change of an entry can fail while its transaction is
        // being opened.
        static const ri::Rule rules[] = {
            {&FILEIPAD, ri::Delete::plain, {}, ri::Update::transaction, IPA_IP_KEY},
            {&FILECTHW, ri::Delete::plain, {}, ri::Update::plain, {}},
            {&FILESYSM, ri::Delete::plain, {}, ri::Update::plain, {}},
        };
        ri::install_rules(rules);
        // The test holds a use of each table, so they stay open between forms.
        for (const auto* t : {&FILEIPAD, &FILESYSM, &FILECTHW}) services::take_use(*t);
    }
    // Runs before the members are destroyed, so the tables and databases are let go while the
    // workspace directory still exists.
    void TearDown() override {
        for (const auto* t : {&FILEIPAD, &FILESYSM, &FILECTHW}) {
            services::release_use(*t);
            rt::table(*t).close();
        }
        rt::release_databases();
    }

    // Adds through the table layer, as a form would, and ends in an assertion. A failed assertion
    // leaves this helper but not the calling test, which goes on.
    static void add_entry(const std::string& name, int asset, const std::string& system = {}) {
        rt::Table& t = rt::table(FILEIPAD);
        t.clear();
        t.field(IPA.DEVNAME).set(name);
        t.field(IPA.ASSETID).set(asset);
        // Makes the address follow from the asset number in groups of three digits: asset 7 gives
        // 7000000001, which the form's picture shows as 7.0.0.1. Different assets thus never clash
        // on the address key, and a test can type a clash on purpose.
        t.field(IPA.IPADDRESS).set(asset * 1e9 + 1);
        t.field(IPA.SYSNAME).set(system);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // Adds a row with one text field and, where the table has a number, that number too. Without
    // the number argument the number field stays cleared.
    static void add_row(const rt::TableDecl& decl, rt::FieldRef field, const std::string& value,
                        std::optional<rt::FieldRef> number = std::nullopt, int n = 0) {
        rt::Table& t = rt::table(decl);
        t.clear();
        t.field(field).set(value);
        if (number) t.field(*number).set(n);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    // What the tables hold, read through a connection of the test's own so
    // that no procedure's record buffer is touched: each row's columns
    // joined by ':', rows by blanks.
    std::string query(const std::string& sql) {
        // A new connection for each call sees committed data only, so a row written by a hook and
        // then rolled back does not show up.
        sqlite3* db = other_connection(ws.path());
        sqlite3_stmt* st = nullptr;
        std::string s;
        // SQL that cannot be prepared returns SQLite's error text instead of rows, so the failed
        // comparison prints the reason. A statement that yields no rows, such as an UPDATE, still
        // runs and returns an empty string.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW) {
                if (!s.empty()) s += ' ';
                for (int c = 0; c < sqlite3_column_count(st); ++c) {
                    const unsigned char* v = sqlite3_column_text(st, c);
                    // NULL reads as an empty text, so a maker numbered 1 without a name gives
                    // "1:". The makers 1 ACME and 2 BOLT give "1:ACME 2:BOLT".
                    s += (c ? ":" : "") + std::string(v ? reinterpret_cast<const char*>(v) : "");
                }
            }
        } else {
            s = sqlite3_errmsg(db);
        }
        // The statement goes before the connection, because sqlite3_close refuses while one is
        // still open. Finalizing a null statement does nothing.
        sqlite3_finalize(st);
        sqlite3_close(db);
        return s;
    }
    // An empty table gives an empty string, which the tests use as the sign that nothing was saved
    // or that a delete went through.
    std::string names() { return query("SELECT DEVNAME FROM FILEIPAD ORDER BY DEVNAME"); }
    std::string makers() { return query("SELECT CATNUM, CATNAME FROM FILECTHW ORDER BY CATNUM"); }
    // Another station changes an entry's name, through a connection of its own.
    void other_station_renames(int asset, const std::string& name) {
        // The SQL does not pass through the table layer, so it raises _ver itself along with the
        // name. A form that read the record earlier then meets a conflict when it saves.
        sqlite3* other = other_connection(ws.path());
        std::string sql = "UPDATE FILEIPAD SET DEVNAME = '" + name + "', \"_ver\" = \"_ver\" + 1 WHERE ASSETID = " +
                          std::to_string(asset);
        char* err = nullptr;
        EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
        sqlite3_free(err);
        sqlite3_close(other);
    }

    // The list stays open on its own thread, so the returned handle remains usable while forms
    // open and close above it.
    WindowHandle list() {
        driver.start(fixture_list);
        return driver.window("Fixture List");
    }
    // The list open on `n` entries with the form called for a change of the first.
    WindowHandle change_first() {
        // Add the entries before calling this: the change acts on the list's first row, so an
        // empty table leaves no record to open.
        auto l = list();
        l.press(Change);
        return driver.window("Fixture Form");
    }

    // Calls the fixture form on a thread of its own with `request`, the
    // entry of `asset` read as a list reads it; `response` is its answer.
    void call(int request, int asset) {
        // Stays -1 until the form has returned, so a test that reads 1 or 2 knows that the form
        // has really ended.
        response = -1;
        rt::start([this, request, asset] {
            rt::Table& t = rt::table(FILEIPAD);
            t.clear();
            t.field(IPA.ASSETID).set(asset);
            t.get(IPA_AS_KEY);
            // The request is set after the record has been read and just before the form is
            // called, on the thread that runs the form. Requests are 1 for insert, 2 for change
            // and 3 for delete.
            GLOBALREQUEST = request;
            fixture_form();
            // Reached when the form has closed. A completed request reads 1 here and a cancelled
            // one 2.
            response = GLOBALRESPONSE;
        });
        driver.run();
    }

    // Declared before the driver, so the workspace is built first and destroyed last.
    testsupport::TempWorkspace ws;
    Driver driver;
    std::int32_t response = -1;
};

TEST_F(FormTest, InsertChangeAndDeleteFromTheList) {
    auto l = list();
    l.press(Insert);
    auto f = driver.window("Fixture Form");
    EXPECT_EQ(f.text(Action), "Record will be Added");
    EXPECT_EQ(f.focus(), Name);
    f.type(Name, "PC1");
    f.type(Address, "10.0.0.1");
    f.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(names(), "PC1");
    // The list shows the new entry without being reopened, because it refreshes after the form
    // returns.
    EXPECT_EQ(l.cell(List, 1, 1), "PC1");

    l.press(Change);
    f = driver.window("Fixture Form");
    EXPECT_EQ(f.text(Action), "Record will be Changed");
    EXPECT_EQ(f.text(Name), "PC1");
    f.type(Name, "PC2");
    f.press(Ok);
    EXPECT_EQ(names(), "PC2");
    EXPECT_EQ(l.cell(List, 1, 1), "PC2");

    // Delete: not confirmed keeps the entry; confirmed removes it.
    l.press(Delete);
    auto box = driver.answer_message(button::Cancel);
    EXPECT_EQ(box.title, "Confirm Delete");
    // A delete asks its question and acts without opening the form's window, whichever answer is
    // given.
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(names(), "PC2");
    l.press(Delete);
    driver.answer_message(button::Ok);
    EXPECT_EQ(names(), "");
    EXPECT_EQ(l.rows(List), 0);
}

TEST_F(FormTest, OkOnAnUnchangedRecordCompletesWithoutWriting) {
    add_entry("PC1", 1);
    int writes = 0;
    // The hook runs as part of a save, so counting its runs shows whether OK tried to save at all.
    options.consistency = [&] { return ++writes, true; };
    auto f = change_first();
    f.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(writes, 0);
    // Typing the same value back is no change either.
    f = driver.window("Fixture List");
    f.press(Change);
    auto g = driver.window("Fixture Form");
    g.type(Name, "PC1");
    g.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(writes, 0);
}

// A view opened to change shows its fields read-only (the front ends draw
// them so and refuse typing); its OK closes and writes nothing. Opened to
// insert, it takes typing as any form.
TEST_F(FormTest, AViewShowsItsFieldsReadOnlyAndItsOkWritesNothing) {
    add_entry("PC1", 1);
    options.view = true;
    int writes = 0;
    options.consistency = [&] { return ++writes, true; };
    auto f = change_first();
    // The flag is read from the open window's control definitions, where a front end would look
    // for it.
    for (int c : {Name, Type, Address}) EXPECT_TRUE(f.control(c).def.readonly) << c;
    f.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(writes, 0);
    driver.window("Fixture List").press(Insert);
    EXPECT_FALSE(driver.window("Fixture Form").control(Name).def.readonly);
}

// A form whose own steps run on every save: they run for an unchanged
// record too, whose own write still waits for a change.
TEST_F(FormTest, StepsOfEverySaveRunOnAnUnchangedRecordThatIsNotWritten) {
    add_entry("PC1", 1);
    // Taken before the save, since an unchanged version afterwards proves that the record was not
    // written. If it reads 1, the later query must give "1:", the empty part being the stamp that
    // was not set.
    const std::string version = query("SELECT \"_ver\" FROM FILEIPAD");
    int writes = 0;
    options.steps_unchanged = true;
    options.stamp = true;
    options.consistency = [&] { return ++writes, true; };
    change_first().press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(query("SELECT \"_ver\", USRID FROM FILEIPAD"), version + ":");
    // A refusing step asks warning 16 as for a changed record.
    options.consistency = [&] { return ++writes, false; };
    driver.window("Fixture List").press(Change);
    driver.window("Fixture Form").press(Ok);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Hook refused");
    // Answering No closes the form without a further question, because the record itself was never
    // changed. A changed record would bring up the closing question as well.
    EXPECT_EQ(driver.answer_message(button::No).title, "Record Update Error");
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    // One run comes from the first save and one from the refused save.
    EXPECT_EQ(writes, 2);
}

TEST_F(FormTest, TheOlderChangeSavingWritesOnEveryOkAndTheStampMarksTheWrite) {
    add_entry("PC1", 1);
    int writes = 0;
    options.consistency = [&] { return ++writes, true; };
    options.compare = false;
    options.stamp = true;
    USER_GROUP.USERID = "CLERK";
    auto f = change_first();
    // Nothing was typed, so a form with compare on would close here without writing.
    f.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(writes, 1);
    // The comparison gives 1 in SQLite when the date was filled in, so the test does not depend on
    // the day it runs.
    EXPECT_EQ(query("SELECT USRID, USRDATE > 0 FROM FILEIPAD"), "CLERK:1");
}

TEST_F(FormTest, OwnChecksBeforeAndDuringTheValidationPassAndALookUp) {
    add_row(FILESYSM, SYS.SYSNAME, "Server", SYS.SYSID, 1);
    auto l = list();
    l.press(Insert);
    auto f = driver.window("Fixture Form");
    int beeps = driver.beeps();
    // The focus is moved away from the name first; otherwise its return there after the failed
    // check would prove nothing.
    f.focus_on(Address);
    f.press(Ok);  // blank name: no pass starts
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(f.focus(), Name);
    // The form's own check gave no reason: the blank field is said.
    EXPECT_EQ(driver.notice(), "Device Name: a value is required");
    f.type(Name, "PC1");
    EXPECT_EQ(driver.notice(), "");
    f.type(Type, "BAD");
    f.press(Ok);  // the pass stops at the refused type
    EXPECT_EQ(f.focus(), Type);
    EXPECT_TRUE(driver.has_window("Fixture Form"));
    EXPECT_EQ(names(), "");
    f.type(Type, "Nothing");  // a look-up that finds nothing changes nothing
    EXPECT_EQ(f.text(System), "");
    f.type(Type, "Server");
    // The type was looked up as a system of that name, and its name was copied into the system
    // field without the person choosing it.
    EXPECT_EQ(f.text(System), "Server");
    f.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(query("SELECT DEVNAME, SYSNAME FROM FILEIPAD"), "PC1:Server");
}

TEST_F(FormTest, RefusedRequestsWarnAndAnswerCancelled) {
    add_entry("PC1", 1);
    list();
    struct Case {
        int request;
        const char* words;
    } cases[] = {{1, "inserts are not allowed"}, {2, "changes are not allowed"}, {3, "deletions are not allowed"}};
    // Each round forbids one request and leaves the other two allowed, so the warning has to come
    // from the matching flag.
    for (const auto& c : cases) {
        options = {};
        options.insert = c.request != 1;
        options.change = c.request != 2;
        options.del = c.request != 3;
        call(c.request, 1);
        auto box = driver.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        EXPECT_NE(box.text.find(c.words), std::string::npos) << box.text;
        EXPECT_EQ(response, 2);
        EXPECT_FALSE(driver.has_window("Fixture Form"));
        EXPECT_EQ(names(), "PC1");
    }
}

TEST_F(FormTest, DuplicateKeyIsNamedByItsDescriptionAndTheFormStays) {
    add_entry("PC1", 7);
    auto l = list();  // the list has just read PC1: the clash is with that very record
    l.press(Insert);
    auto f = driver.window("Fixture Form");
    f.type(Name, "PC9");
    // Asset 7 was stored with the address 7000000001, which is this one, so the new entry clashes
    // on the address key although its name is new.
    f.type(Address, "7.0.0.1");
    // The focus is left on the type so that its move back to the first field after the error can
    // be seen.
    f.focus_on(Type);
    f.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Duplicate Key Error");
    EXPECT_NE(box.text.find("IP Address Key"), std::string::npos) << box.text;
    ASSERT_TRUE(driver.has_window("Fixture Form"));
    EXPECT_EQ(f.focus(), Name);
    // The failed insert left no row behind.
    EXPECT_EQ(names(), "PC1");
    // Corrected, it saves.
    f.type(Address, "8.0.0.1");
    f.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(names(), "PC1 PC9");
}

TEST_F(FormTest, AChangeMeetingAnotherStationsChangeWarnsShowsTheirsAndStays) {
    add_entry("PC1", 1);
    auto f = change_first();
    // Comes after the form has read the record and before it saves, which is what makes the
    // version it holds out of date.
    other_station_renames(1, "THEIRS");
    f.type(Name, "MINE");
    f.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.text, "This record was changed by another station.");
    ASSERT_TRUE(driver.has_window("Fixture Form"));
    // The form has read the record again, so it now holds the other station's values and version,
    // and the next save is checked against those.
    EXPECT_EQ(f.text(Name), "THEIRS");
    EXPECT_EQ(f.focus(), Name);
    EXPECT_EQ(names(), "THEIRS");
    // Saved again, the person's value goes in over the other station's.
    f.type(Name, "MINE");
    f.press(Ok);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(names(), "MINE");
}

TEST_F(FormTest, HistoryRecallsTheValuesOfTheSaveThatMetAConflict) {
    add_entry("PC1", 1);
    options.history = true;
    auto f = change_first();
    // Before any save the history is cleared: Ctrl+' brings back blanks.
    f.key(Type, rt::key::CtrlQuote);
    EXPECT_EQ(f.text(Type), "");
    // The rival change falls between the form's reading and its save, so the save below fails
    // after its values have gone into the history.
    other_station_renames(1, "THEIRS");
    f.type(Name, "MINE");
    f.type(Type, "Server");
    f.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Was Not Updated");
    EXPECT_EQ(f.text(Name), "THEIRS");
    // The type is blank because the record was read again and the other station had set none; the
    // typed "Server" survives only in the history.
    EXPECT_EQ(f.text(Type), "");
    f.key(Name, rt::key::CtrlQuote);
    EXPECT_EQ(f.text(Name), "MINE");
    // The key recalls the field it is pressed in and leaves the others alone, so the type still
    // waits for its own recall.
    EXPECT_EQ(f.text(Type), "");
    f.key(Type, rt::key::CtrlQuote);
    EXPECT_EQ(f.text(Type), "Server");
}

// Another station's change can be offered the retry too: it saves over
// the other station's version, now in the buffer.
TEST_F(FormTest, AChangeMeetingAnotherStationsChangeCanBeOfferedTheRetry) {
    add_entry("PC1", 1);
    options.retry_after_changed = true;
    auto f = change_first();
    other_station_renames(1, "THEIRS");
    f.type(Name, "MINE");
    f.press(Ok);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "This record was changed by another station.");
    EXPECT_EQ(driver.answer_message(button::Yes).title, "Record Update Error");
    EXPECT_FALSE(driver.pending());
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    // The other station's name remains although the save went through: the conflict had put that
    // record in the buffer, and the retry saves the buffer, not the "MINE" typed before.
    EXPECT_EQ(names(), "THEIRS");
}

// The purge commits with the delete or not at all; the retry finds the
// record again.
TEST_F(FormTest, APurgeThatFailsTakesTheDeleteBackAndTheRetryCompletesIt) {
    add_entry("PC1", 1);
    // Static, so the lambda can use it without a capture. It keeps its value if the test is run
    // again in one process, hence the reset that follows.
    static int attempts;
    attempts = 0;
    options.purge = [] {
        ++attempts;
        add_row(FILECTHW, CHW.CATNAME, "PURGE " + std::to_string(attempts), CHW.CATNUM, attempts);
        // The first run refuses after writing its row and the second agrees. Row 1 must vanish
        // with the roll-back, so the makers end as "2:PURGE 2".
        return attempts > 1;
    };
    auto l = list();
    l.press(Delete);
    driver.answer_message(button::Ok);  // confirmed
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Purge refused");
    // The warning is looked at and left unanswered, so the tables can be checked while the delete
    // stands rolled back.
    EXPECT_EQ(driver.pending()->title, "Record Update Error");
    EXPECT_EQ(names(), "PC1");
    EXPECT_EQ(makers(), "");
    EXPECT_EQ(deleted_hooks, 0);
    driver.answer_message(button::Yes);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(names(), "");
    EXPECT_EQ(makers(), "2:PURGE 2");
    EXPECT_EQ(deleted_hooks, 1);
}

TEST_F(FormTest, AHookWritingASecondTableIsRolledBackWithAConflictingChange) {
    add_entry("PC1", 1);
    options.consistency = [] {
        // The hook's row is written in the same transaction as the change, so the conflict on the
        // entry takes it away as well.
        add_row(FILECTHW, CHW.CATNAME, "WRITTEN BY HOOK", CHW.CATNUM, 1);
        return true;
    };
    auto f = change_first();
    other_station_renames(1, "THEIRS");
    f.type(Name, "MINE");
    f.press(Ok);
    auto box = driver.answer_message(button::Ok);  // shown after the roll-back
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(makers(), "");
    EXPECT_EQ(names(), "THEIRS");
}

TEST_F(FormTest, AFailedHookAsksWarning16AndYesRunsTheWholeSaveAgain) {
    add_entry("PC1", 1);
    int runs = 0;
    options.consistency = [&] {
        ++runs;
        add_row(FILECTHW, CHW.CATNAME, "RUN " + std::to_string(runs), CHW.CATNUM, runs);
        // False on the first run and true on the second. The first run's row is rolled back and
        // the second's stays, which shows that the retry repeats the hook and not just the last
        // write.
        return runs > 1;
    };
    auto f = change_first();
    f.type(Name, "PC2");
    f.press(Ok);
    EXPECT_EQ(driver.answer_message(button::Ok).text, "Hook refused");  // after the roll-back
    EXPECT_EQ(makers(), "");
    auto box = driver.answer_message(button::Yes);
    EXPECT_EQ(box.title, "Record Update Error");
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(makers(), "2:RUN 2");
    EXPECT_EQ(names(), "PC2");
    // No after a failure closes unsaved; Cancel keeps the form.
    runs = -10;
    auto l = driver.window("Fixture List");
    l.press(Change);
    f = driver.window("Fixture Form");
    f.type(Name, "PC3");
    f.press(Ok);
    driver.answer_message(button::Ok);
    driver.answer_message(button::Cancel);
    ASSERT_TRUE(driver.has_window("Fixture Form"));
    EXPECT_EQ(f.focus(), Name);
    // The Cancel kept the form with its typed name, so the same save can be tried again without
    // typing.
    f.press(Ok);
    driver.answer_message(button::Ok);
    driver.answer_message(button::No);
    // The close that No posts meets the closing check: the record is still changed.
    EXPECT_EQ(driver.answer_message(button::No).title, "Update Cancelled");
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(names(), "PC2");
}

TEST_F(FormTest, ClosingVariantsWithEachAnswer) {
    struct Case {
        ui::Closing closing;
        int answer;          // 0: no question expected
        bool stays;
        const char* saved;   // the name in the table afterwards
    } cases[] = {
        {ui::Closing::SavePrompt, button::Yes, false, "NEW"},
        {ui::Closing::SavePrompt, button::No, false, "OLD"},
        {ui::Closing::SavePrompt, button::Cancel, true, "OLD"},
        {ui::Closing::CancelPrompt, button::Yes, false, "OLD"},
        {ui::Closing::CancelPrompt, button::No, true, "OLD"},
        {ui::Closing::None, 0, false, "OLD"},
    };
    list();
    for (const auto& c : cases) {
        // Names the failing case in the output by its closing kind times 100 plus the answer.
        SCOPED_TRACE(static_cast<int>(c.closing) * 100 + c.answer);
        // Each case starts from a single unchanged OLD entry, because the one before may have
        // saved NEW.
        rt::table(FILEIPAD).empty();
        add_entry("OLD", 1);
        options = {};
        options.closing = c.closing;
        call(2, 1);
        auto f = driver.window("Fixture Form");
        f.type(Name, "NEW");
        f.close();
        if (c.answer) {
            auto box = driver.answer_message(c.answer);
            EXPECT_EQ(box.title, "Update Cancelled");
            EXPECT_EQ(box.text, c.closing == ui::Closing::SavePrompt ? "Do you want to save the changes to this record?"
                                                                     : "Are you sure you want to cancel?");
        }
        EXPECT_EQ(driver.has_window("Fixture Form"), c.stays);
        EXPECT_EQ(names(), c.saved);
        if (c.stays) {
            EXPECT_EQ(f.focus(), Name);
            f.press(Cancel);
            // A form that stayed open has to be closed before the next case. The answer that
            // discards the change differs: No to the question about saving, Yes to the one about
            // cancelling.
            driver.answer_message(c.closing == ui::Closing::SavePrompt ? button::No : button::Yes);
            EXPECT_FALSE(driver.has_window("Fixture Form"));
        }
        // Only a close that saved answers 1. A form that first stayed and was then cancelled
        // answers 2 like the others.
        EXPECT_EQ(response, c.answer == button::Yes && c.closing == ui::Closing::SavePrompt ? 1 : 2);
    }
}

TEST_F(FormTest, SavePromptYesValidatesAsOkDoesAndStaysOnADuplicate) {
    add_entry("PC1", 7);
    auto l = list();
    l.press(Insert);
    auto f = driver.window("Fixture Form");
    f.type(Name, "PC9");
    f.type(Address, "7.0.0.1");
    f.close();
    // Yes runs the same save as OK, so the duplicate address is caught and the form stays instead
    // of closing with the entry lost.
    driver.answer_message(button::Yes);
    EXPECT_EQ(driver.answer_message(button::Ok).title, "Duplicate Key Error");
    EXPECT_TRUE(driver.has_window("Fixture Form"));
    // Unchanged insert: no question.
    f.press(Cancel);
    driver.answer_message(button::No);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    // This insert is left untouched, so Cancel closes it at once, whereas the one above had typed
    // values and asked.
    l.press(Insert);
    driver.window("Fixture Form").press(Cancel);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    EXPECT_EQ(names(), "PC1");
}

TEST_F(FormTest, DropListIsFilledFromItsTableSortedAndEmptiedWhenTheTableIsEmpty) {
    // Added in the opposite order to the names, so the check below can tell sorting from the order
    // of adding.
    add_row(FILESYSM, SYS.SYSNAME, "BETA", SYS.SYSID, 2);
    add_row(FILESYSM, SYS.SYSNAME, "ALPHA", SYS.SYSID, 1);
    add_entry("PC1", 1, "BETA");
    auto f = change_first();
    ASSERT_EQ(f.rows(System), 2);
    EXPECT_EQ(f.control(System).def.rows->text(1, 1), "ALPHA");
    EXPECT_EQ(f.control(System).def.rows->text(2, 1), "BETA");
    // Row 2 is BETA, the system stored with the entry: the list opens on the record's own value
    // and not on its first row.
    EXPECT_EQ(f.control(System).selected, 2);
    f.choose(System, 1);
    f.press(Ok);
    EXPECT_EQ(query("SELECT SYSNAME FROM FILEIPAD"), "ALPHA");

    // With no systems at all the list is empty and the field blanked.
    rt::table(FILESYSM).empty();
    driver.window("Fixture List").press(Change);
    auto g = driver.window("Fixture Form");
    EXPECT_EQ(g.rows(System), 0);
    // The entry still has ALPHA stored, but with no row to match it the field shows blank.
    EXPECT_EQ(g.text(System), "");
}

// Drop lists filled again each time the window gains focus take in what
// another window added meanwhile; without the option they stay as opened.
TEST_F(FormTest, DropListsAreFilledAgainOnGainingFocusWhenTheFormAsks) {
    // Every form asks unless its declaration says otherwise: a vendor or a
    // model added in another window can be chosen without leaving the form.
    EXPECT_TRUE(ui::FormDecl{}.refill_lists);
    add_entry("PC1", 1, "ALPHA");
    auto l = list();
    // A second window on a thread of its own gives the form something to lose the focus to. Its
    // loop goes on until the window closes.
    rt::start([] {
        rt::WindowDef d;
        d.title = "Another Window";
        d.add(def::button("OK"));
        rt::Window w(std::move(d));
        w.open();
        while (w.accept()) {
        }
    });
    driver.run();
    auto other = driver.window("Another Window");
    for (bool refill : {false, true}) {
        SCOPED_TRACE(refill);
        // Each round starts with ALPHA alone, so the BETA added by the round before cannot be
        // counted.
        rt::table(FILESYSM).empty();
        add_row(FILESYSM, SYS.SYSNAME, "ALPHA", SYS.SYSID, 1);
        options.refill_lists = refill;
        l.press(Change);
        auto f = driver.window("Fixture Form");
        ASSERT_EQ(f.rows(System), 1);
        // Added while the form is open, so it can reach the drop list only through a refill.
        add_row(FILESYSM, SYS.SYSNAME, "BETA", SYS.SYSID, 2);
        // The form already has the focus, so it must lose it to the other window before it can
        // gain it again.
        other.activate();
        f.activate();
        EXPECT_EQ(f.rows(System), refill ? 2 : 1);
        // The chosen system survives the refill, since BETA joins the list without taking over the
        // selection.
        EXPECT_EQ(f.text(System), "ALPHA");
        f.press(Cancel);
        EXPECT_FALSE(driver.has_window("Fixture Form"));
    }
}

TEST_F(FormTest, ChildProceduresAndTheInsertModePolicy) {
    add_entry("PC1", 1);
    // Used here to run an UPDATE: stepping the statement carries it out and yields no rows. It
    // gives the entry the department that the Start button's hold will pass on.
    query("UPDATE FILEIPAD SET DNAME = 'SALES'");
    int calls = 0, request = -1, started = 0;
    options.child = [&] {
        ++calls;
        // The request is copied during the call, because it is the child that it is meant for.
        request = GLOBALREQUEST;
    };
    std::string hold;
    options.started = [&] {
        ++started;
        hold = DEPTNAME.str();
    };
    auto l = list();
    // Refused while the insert is not saved: a beep, and the focus stays.
    l.press(Insert);
    auto f = driver.window("Fixture Form");
    int beeps = driver.beeps();
    f.press(Child);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(f.focus(), Child);
    EXPECT_EQ(driver.notice(), "Child: save the new record first");
    f.press(Cancel);
    // In change mode it is called with its request, on the form's thread.
    l.press(Change);
    f = driver.window("Fixture Form");
    f.press(Child);
    EXPECT_EQ(calls, 1);
    // The 2 comes from the child's declaration in fixture_form.
    EXPECT_EQ(request, 2);
    // Typing the stored name again is no change, so the Cancel at the end closes the form without
    // a question.
    f.type(Name, "PC1");
    f.press(Start);
    EXPECT_EQ(started, 1);
    // The department went from the form's record into DEPTNAME before the started procedure ran,
    // and the procedure read it from there.
    EXPECT_EQ(hold, "SALES");
    f.press(Cancel);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
}

TEST_F(FormTest, NumberingTakesTheNextNumberAtOpeningAndGivesItBackOnCancel) {
    driver.start(maker_list);
    auto l = driver.window("Maker List");
    l.press(Insert);
    auto f = driver.window("Maker Form");
    // The record is in the table while its form is still open, with a number and no name, so other
    // stations already see the number as taken.
    EXPECT_EQ(makers(), "1:");  // an empty table numbers its first record 1
    EXPECT_EQ(f.text(MakerNumber), "     1");
    f.press(MakerCancel);
    EXPECT_FALSE(driver.has_window("Maker Form"));
    // The cancel deleted the numbered record, so the next insert gets 1 again.
    EXPECT_EQ(makers(), "");

    l.press(Insert);
    f = driver.window("Maker Form");
    f.type(MakerName, "ACME");
    f.press(MakerOk);
    EXPECT_EQ(makers(), "1:ACME");
    l.press(Insert);
    f = driver.window("Maker Form");
    f.type(MakerName, "BOLT");
    f.press(MakerOk);
    EXPECT_EQ(makers(), "1:ACME 2:BOLT");
    // A duplicate name at completion: the numbered record stays until cancelled.
    l.press(Insert);
    f = driver.window("Maker Form");
    f.type(MakerName, "ACME");
    f.press(MakerOk);
    auto box = driver.answer_message(button::Ok);
    EXPECT_NE(box.text.find("Name Key"), std::string::npos) << box.text;
    // The rejected name was not written, so record 3 still has a blank name while the form is
    // open.
    EXPECT_EQ(makers(), "1:ACME 2:BOLT 3:");
    f.close();
    // No discards the typed name and closes the form, and the record that was added for its number
    // goes with it.
    driver.answer_message(button::No);
    EXPECT_EQ(makers(), "1:ACME 2:BOLT");
}

TEST_F(FormTest, NumberingGivesUpAfterThreeAttemptsWithWarning25) {
    // The next number would be 6, which is free, so it is the repeated name that makes each add
    // fail.
    add_row(FILECTHW, CHW.CATNAME, "DUP", CHW.CATNUM, 5);
    maker_initial_name = "DUP";  // every add repeats the name key
    // Calls the form without a list, so the test has to set the insert request itself and read the
    // response after the form returns.
    driver.start([&] {
        GLOBALREQUEST = 1;
        maker_form();
        response = GLOBALRESPONSE;
    });
    // Retry starts another round of attempts, which fails in the same way and brings the warning
    // back; Cancel then ends the form.
    auto box = driver.answer_message(button::Retry);
    EXPECT_EQ(box.title, "Auto Increment Error");
    box = driver.answer_message(button::Cancel);
    EXPECT_EQ(box.title, "Auto Increment Error");
    EXPECT_FALSE(driver.has_window("Maker Form"));
    EXPECT_EQ(response, 2);
    EXPECT_EQ(makers(), "5:DUP");
}

// Eight stations, each a process of its own, add numbered records at once:
// reading the last number and adding under the next are one transaction, so
// every number is taken once and no station runs out of attempts.
TEST_F(FormTest, EightStationsNumberingAtOnceNeverMeetWarning25) {
    constexpr int stations = 8, each = 60;
    std::vector<pid_t> pids;
    for (int k = 0; k < stations; ++k) {
        // The peer program gets the workspace, a prefix of its own, the number of records to add
        // and the file for its result.
        std::vector<std::string> args{FORM_PEER, ws.path().string(), "S" + std::to_string(k), std::to_string(each),
                                      (ws.path() / ("station-" + std::to_string(k))).string()};
        // The pointers lead into the strings of args, which therefore must not change before the
        // spawn. The array has to end in a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        // Returns 0 on success and an error number otherwise. The child inherits this process's
        // environment.
        ASSERT_EQ(posix_spawn(&pid, FORM_PEER, nullptr, nullptr, argv.data(), environ), 0);
        pids.push_back(pid);
    }
    for (pid_t pid : pids) {
        int status = 0;
        waitpid(pid, &status, 0);
        // The exit status has meaning only for a process that ended normally, so that is tested
        // first. A failed expectation does not end the loop, and the remaining processes are still
        // waited for.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    for (int k = 0; k < stations; ++k) {
        std::string line;
        std::getline(std::ifstream(ws.path() / ("station-" + std::to_string(k))), line);
        // The line must be just "60". A message box shown to a station would follow the count and
        // spoil the comparison.
        EXPECT_EQ(line, std::to_string(each)) << "station " << k << ": records added, then the boxes shown";
    }
    const std::string n = std::to_string(stations * each);
    // Eight stations with 60 records each make 480, so the row must read "480:480:1:480". As many
    // distinct numbers as rows, running from 1 to 480, leave no room for a gap or a repeat.
    EXPECT_EQ(query("SELECT count(*), count(DISTINCT CATNUM), min(CATNUM), max(CATNUM) FROM FILECTHW"),
              n + ":" + n + ":1:" + n);
}

TEST_F(FormTest, AListOnAFormChangesAndDeletesThroughItsOwnForm) {
    add_row(FILESYSM, SYS.SYSNAME, "NET", SYS.SYSID, 1);
    add_entry("PC1", 1);
    add_entry("PC2", 2);
    list();
    rt::start([] {
        rt::Table& t = rt::table(FILESYSM);
        // Positions before the first record in name order, and next then reads it, so the form
        // finds the system in the record buffer.
        t.set(SYS_NM_KEY);
        t.next();
        GLOBALREQUEST = 2;
        system_form();
    });
    driver.run();
    auto s = driver.window("System Form");
    EXPECT_EQ(s.text(SysName), "NET");
    ASSERT_EQ(s.rows(SysList), 2);
    s.select_row(SysList, 2);
    s.press(SysChange);
    auto f = driver.window("Fixture Form");
    EXPECT_EQ(f.text(Name), "PC2");
    f.type(Name, "PC9");
    f.press(Ok);
    // PC9 still sorts after PC1, so the renamed entry stays in row 2.
    EXPECT_EQ(s.cell(SysList, 2, 1), "PC9");
    s.select_row(SysList, 1);
    s.press(SysDelete);
    driver.answer_message(button::Ok);
    EXPECT_EQ(s.rows(SysList), 1);
    EXPECT_EQ(names(), "PC9");
    // The form itself goes on as before: a change of its own record.
    s.type(SysName, "NET2");
    s.press(SysOk);
    EXPECT_FALSE(driver.has_window("System Form"));
    EXPECT_EQ(query("SELECT SYSNAME FROM FILESYSM"), "NET2");
}

TEST_F(FormTest, AFailedDeleteAsksWarning18AndYesTriesAgain) {
    add_entry("PC1", 1);
    rt::TableSettings quick;
    // Shortens the wait for a locked database, so the failure comes quickly instead of holding up
    // the test.
    quick.busy_timeout_seconds = 0.2;
    rt::configure_tables(quick);
    auto l = list();
    sqlite3* other = other_connection(ws.path());
    // Takes the write lock without writing anything, so the list can still read while the delete
    // cannot write.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    l.press(Delete);
    driver.answer_message(button::Ok);  // confirmed; the other station holds the database
    auto box = driver.answer_message(button::Ok);  // the delete's own report
    EXPECT_NE(box.text.find("32"), std::string::npos) << box.text;
    // Looked at without answering, because the lock has to be released before Yes is given;
    // otherwise the second try would fail like the first.
    box = driver.pending().value();
    EXPECT_EQ(box.title, "Record Update Error");
    EXPECT_NE(box.text.find("deleting this record"), std::string::npos);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    EXPECT_EQ(deleted_hooks, 0);
    driver.answer_message(button::Yes);
    EXPECT_FALSE(driver.pending());
    EXPECT_EQ(deleted_hooks, 1);
    EXPECT_EQ(names(), "");
    EXPECT_EQ(l.rows(List), 0);
    // The settings apply to the whole process and SetUp does not restore them, so the defaults are
    // put back here for the tests that follow.
    rt::configure_tables({});
}

TEST_F(FormTest, InputThePictureRefusesBeepsAndKeepsTheFocus) {
    add_entry("PC1", 1);
    auto f = change_first();
    int beeps = driver.beeps();
    // Starts from another field, so the focus found on the address afterwards is the work of the
    // refused input.
    f.focus_on(Name);
    f.type(Address, "not an address");
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(f.focus(), Address);
    // Closes without a question, which shows that the refused text never reached the record.
    f.press(Cancel);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
}

TEST_F(FormTest, ADatabaseHeldByAnotherStationGivesWarning14OnInsertAnd16OnChange) {
    add_entry("PC1", 1);
    rt::TableSettings quick;
    quick.busy_timeout_seconds = 0.2;
    rt::configure_tables(quick);
    auto l = list();
    sqlite3* other = other_connection(ws.path());
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    l.press(Insert);
    auto f = driver.window("Fixture Form");
    f.type(Name, "PC2");
    f.type(Address, "2.0.0.1");
    f.press(Ok);
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Insert Error");
    EXPECT_NE(box.text.find("32"), std::string::npos) << box.text;
    // A failed insert asks no retry question: after its warning the form stays with the typed
    // values.
    EXPECT_TRUE(driver.has_window("Fixture Form"));
    EXPECT_EQ(f.focus(), Name);
    f.press(Cancel);
    driver.answer_message(button::No);

    l.press(Change);
    f = driver.window("Fixture Form");
    f.type(Name, "PC3");
    f.press(Ok);
    box = driver.answer_message(button::Ok);  // the transaction could not begin
    // Entries are updated within a transaction by the rule set in SetUp, so the lock stops the
    // change before any write, and the warning is about the transaction.
    EXPECT_EQ(box.title, "Transaction Framing Error");
    EXPECT_EQ(driver.pending().value().title, "Record Update Error");
    // Lets go of the lock while the retry question is still open, so that the Yes below can
    // succeed.
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    driver.answer_message(button::Yes);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
    // PC1 became PC3 by the retry, and the cancelled PC2 was never stored.
    EXPECT_EQ(names(), "PC3");
    rt::configure_tables({});
}

TEST_F(FormTest, NumberingThatCannotReadTheLastRecordWarns35AndTheFormClosesAtOnce) {
    sqlite3* other = other_connection(ws.path());
    // The table is dropped after SetUp has opened it, so the form starts normally and fails when
    // it tries to read the last number.
    ASSERT_EQ(sqlite3_exec(other, "DROP TABLE FILECTHW", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    driver.start([&] {
        GLOBALREQUEST = 1;
        maker_form();
        response = GLOBALRESPONSE;
    });
    auto box = driver.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILECTHW"), std::string::npos) << box.text;
    // Without a number there is no record to work on, so the form ends as cancelled and no window
    // is left to close.
    EXPECT_FALSE(driver.has_window("Maker Form"));
    EXPECT_EQ(response, 2);
}

}  // namespace
