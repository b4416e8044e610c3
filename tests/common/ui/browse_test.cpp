// The browse engine on small fixture lists over FILEIPAD, declared as real
// lists are and driven through the headless front end like a person.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/ui/browse.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/table/view.h"
#include "runtime/testing/driver.h"
#include "tests/support/tempdir.h"

namespace {

using rt::Event;
using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace def = rt::def;

constexpr int List = 1, Insert = 2, Change = 3, Delete = 4, Sheet = 5, TabName = 6, TabAsset = 7, Close = 8,
              Select = 9, Help = 10;

class FixtureBrowse;
FixtureBrowse* engine = nullptr;  // the open fixture list, for looking at its state
std::function<void()> fixture_form;

// Device named `name` with asset id `asset`; address asset.0.0.1.
void add_entry(const std::string& name, int asset) {
    rt::Table& t = rt::table(FILEIPAD);
    t.clear();
    t.field(IPA.DEVNAME).set(name);
    t.field(IPA.DEVTYPE).set("Workstation");
    t.field(IPA.ASSETID).set(asset);
    t.field(IPA.IPADDRESS).set(static_cast<double>(asset) * 1e9 + 1);
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

// Deletes the entry named `name`, as another station would.
void remove_entry(const std::string& name) {
    rt::Table& t = rt::table(FILEIPAD);
    t.clear();
    t.field(IPA.DEVNAME).set(name);
    t.get(IPA_NM_KEY);
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.erase();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
}

struct Options {
    bool rights = false;
    bool review = false;
    bool second_kind = false;
    int list_height = 60;
    std::function<bool()> filter;     // record filter
    ui::RangeLimit range;             // on the name order
    std::function<rt::Predicate()> view_filter;
    std::function<rt::Predicate()> context_filter;  // BrowseDecl::filter
    bool keeps_font = false;
};

class FixtureBrowse final : public ui::Browse {
public:
    FixtureBrowse(ui::BrowseDecl d, std::function<bool()> filter) : Browse(std::move(d)), filter_(std::move(filter)) {
        engine = this;
    }
    ~FixtureBrowse() override { engine = nullptr; }
    using Browse::KEYDISTRIBUTION;
    using Browse::page_size;

protected:
    bool VALIDATERECORD() override { return filter_ ? filter_() : true; }

private:
    std::function<bool()> filter_;
};

// A list of the first kind with tabs "Name" and "Asset", or of the second
// kind with a Select button and no sheet.
ui::BrowseDecl fixture_decl(const Options& o) {
    ui::BrowseDecl b;
    b.table = &FILEIPAD;
    b.columns = {{IPA.DEVNAME, def::column("Name", "@s20", 80)}, {IPA.ASSETID, def::column("Asset", "@n_10", 40)}};
    b.sorts = {{IPA_NM_KEY, IPA.DEVNAME, o.second_kind ? ui::Stops::Alpha : ui::Stops::Built, {}, o.range},
               {IPA_AS_KEY, IPA.ASSETID, ui::Stops::Built, {}, {}},
               {IPA_AS_KEY, IPA.ASSETID, ui::Stops::Built, {}, {}}};
    rt::WindowDef& d = b.window;
    d.title = "Fixture List";
    d.at = rt::Rect{0, 0, 200, 140};
    d.flags = rt::Resizable;
    d.add(def::list(nullptr, {}).place(8, 20, 184, o.list_height));  // 1
    d.add(def::button("&Insert").place(8, 100, 40, 14));             // 2
    d.add(def::button("&Change").place(52, 100, 40, 14));            // 3
    d.add(def::button("&Delete").place(96, 100, 40, 14));            // 4
    d.add(def::sheet().place(4, 4, 192, 92));                        // 5
    d.add(def::tab("Name", 5));                                      // 6
    d.add(def::tab("Asset", 5));                                     // 7
    d.add(def::button("Close").place(150, 120, 40, 14));             // 8
    d.add(def::button("&Select").place(150, 100, 40, 14));           // 9
    d.add(def::button("Help").place(100, 120, 40, 14));              // 10
    d.help_keyword = "Fixture Help";
    b.controls = {.list = List, .insert = Insert, .change = Change, .del = Delete,
                  .select = o.second_kind ? Select : 0, .sheet = o.second_kind ? 0 : Sheet, .close = Close, .help = Help};
    b.open_counter = "FIXLIST";
    b.review = o.review;
    b.rights_on_delete = o.rights;
    b.second_kind = o.second_kind;
    b.quickscan = o.second_kind;
    b.view_filter = o.view_filter;
    b.filter = o.context_filter;
    b.keeps_font = o.keeps_font;
    b.form = [] {
        if (fixture_form) fixture_form();
        else GLOBALRESPONSE = response::Cancelled;
    };
    return b;
}

class BrowseTest : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        fixture_form = nullptr;
        rt::Table& t = rt::table(FILEIPAD);
        t.create();
        t.open();
    }
    void TearDown() override { rt::table(FILEIPAD).close(); }

    static std::string name(int i) {
        char s[16];
        std::snprintf(s, sizeof s, "N%03d", i);
        return s;
    }
    void fill(int n) {
        for (int i = 1; i <= n; ++i) add_entry(name(i), i);
    }

    WindowHandle open(const Options& o = {}) {
        auto d = fixture_decl(o);
        auto filter = o.filter;
        driver.start([d, filter] { FixtureBrowse(d, filter).run(); });
        return driver.window("Fixture List");
    }

    // Names on the page, top to bottom.
    std::string page(WindowHandle& w) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) {
            if (!s.empty()) s += ' ';
            s += w.cell(List, r, 1);
        }
        return s;
    }
    std::string selected(WindowHandle& w) { return w.cell(List, w.control(List).selected, 1); }
    // The second kind opened to select (request 4); `answered` takes its response.
    WindowHandle open_to_select(int& answered) {
        Options o;
        o.second_kind = true;
        auto d = fixture_decl(o);
        driver.start([d, &answered] {
            GLOBALREQUEST = request::Select;
            FixtureBrowse(d, nullptr).run();
            answered = GLOBALRESPONSE;
        });
        return driver.window("Fixture List");
    }
    // A pop-up menu as its text: items between bars, '~' before an unavailable one, '-' a separator.
    static std::string popup_text(const rt::testing::Shown& menu) {
        std::string s;
        for (const auto& item : menu.items) {
            if (!s.empty()) s += '|';
            s += item.separator ? "-" : (item.enabled ? "" : "~") + item.text;
        }
        return s;
    }

    testsupport::TempWorkspace ws;
    Driver driver;
};

TEST_F(BrowseTest, EmptyTableSelectsNothingAndDisablesChangeAndDelete) {
    auto w = open();
    EXPECT_EQ(w.rows(List), 0);
    EXPECT_EQ(w.control(List).selected, 0);
    EXPECT_TRUE(w.control(Change).def.disabled);
    EXPECT_TRUE(w.control(Delete).def.disabled);
    w.scroll(List, Event::PageDown);
    EXPECT_EQ(w.rows(List), 0);
    // Only Insert acts: the key calls the form for an insert.
    int asked = 0;
    fixture_form = [&] { asked = GLOBALREQUEST; GLOBALRESPONSE = response::Cancelled; };
    w.key(List, 'A', 'a');
    EXPECT_EQ(asked, 0);
    w.key(List, rt::key::Insert);
    EXPECT_EQ(asked, request::Insert);
    // The pop-up shows Change and Delete unavailable; its Insert calls the form.
    asked = 0;
    w.right_click_row(List, 0);
    auto menu = driver.answer_popup(1);
    EXPECT_EQ(popup_text(menu), "&Insert|~&Change|~&Delete");
    ASSERT_EQ(menu.items.size(), 3u);
    EXPECT_EQ(asked, request::Insert);
}

TEST_F(BrowseTest, FewerRowsThanThePageHideTheScrollBarAndStayWithinTheRecords) {
    fill(3);
    auto w = open();
    ASSERT_GT(engine->page_size(), 3);
    EXPECT_EQ(page(w), "N001 N002 N003");
    EXPECT_FALSE(w.control(List).scrollbar);
    w.scroll(List, Event::PageDown);
    EXPECT_EQ(selected(w), "N003");
    w.scroll(List, Event::ScrollBottom);
    EXPECT_EQ(page(w), "N001 N002 N003");
    EXPECT_EQ(selected(w), "N003");
}

TEST_F(BrowseTest, ScrollingByRowAndPageAtTheEdgesOfPageAndTable) {
    fill(20);
    auto w = open();
    const int rows = engine->page_size();
    ASSERT_LT(rows, 10);
    EXPECT_TRUE(w.control(List).scrollbar);
    // One row down on the last row of the page shifts the page by one.
    w.select_row(List, rows);
    w.scroll(List, Event::ScrollDown);
    EXPECT_EQ(w.cell(List, 1, 1), name(2));
    EXPECT_EQ(w.control(List).selected, rows);
    // Bring the page to end three records before the last one.
    while (w.cell(List, rows, 1) != name(17)) w.scroll(List, Event::ScrollDown);
    // Page down: the page shifts by three and the selection moves on by the
    // rows that were not read.
    w.select_row(List, 2);
    w.scroll(List, Event::PageDown);
    EXPECT_EQ(w.cell(List, rows, 1), name(20));
    EXPECT_EQ(w.control(List).selected, std::min(rows, 2 + rows - 3));
    // One row down on the last record of the table changes nothing.
    w.select_row(List, rows);
    w.scroll(List, Event::ScrollDown);
    EXPECT_EQ(w.cell(List, rows, 1), name(20));
    EXPECT_EQ(selected(w), name(20));
    // Page up at the top keeps the first row.
    w.scroll(List, Event::ScrollTop);
    w.select_row(List, 3);
    w.scroll(List, Event::PageUp);
    EXPECT_EQ(w.cell(List, 1, 1), name(1));
    EXPECT_EQ(w.control(List).selected, 1);
}

// Each step reads what it shows: a page step the page's rows (a found record
// and its page at most one more), a row step one row.
TEST_F(BrowseTest, EachStepReadsAtMostThePagesRowsAndOne) {
    fill(200);
    auto w = open();
    const int rows = engine->page_size();
    struct Step {
        const char* what;
        std::function<void()> act;
        int most;
        std::string top;  // the first row afterwards
    };
    const Step steps[] = {
        {"page down", [&] { w.scroll(List, Event::PageDown); }, rows + 1, name(rows + 1)},
        {"page down again", [&] { w.scroll(List, Event::PageDown); }, rows + 1, name(2 * rows + 1)},
        {"page up", [&] { w.scroll(List, Event::PageUp); }, rows + 1, name(rows + 1)},
        {"row down from the last row",
         [&] {
             w.select_row(List, rows);
             w.scroll(List, Event::ScrollDown);
         },
         1, name(rows + 2)},
        {"to the end", [&] { w.scroll(List, Event::ScrollBottom); }, rows + 1, name(200 - rows + 1)},
        {"drag to the middle", [&] { w.drag(List, 50); }, rows + 1, ""},
        {"to the top", [&] { w.scroll(List, Event::ScrollTop); }, rows + 1, name(1)},
    };
    for (const Step& s : steps) {
        const auto before = rt::detail::testing::view_reads(rt::table(FILEIPAD));
        s.act();
        EXPECT_LE(rt::detail::testing::view_reads(rt::table(FILEIPAD)) - before, s.most) << s.what;
        EXPECT_EQ(w.rows(List), rows) << s.what;
        if (!s.top.empty()) {
            EXPECT_EQ(w.cell(List, 1, 1), s.top) << s.what;
        }
    }
}

TEST_F(BrowseTest, ThumbDragGoesToTopMiddleAndBottom) {
    fill(50);
    auto w = open();
    const int rows = engine->page_size();
    w.drag(List, 100);
    EXPECT_EQ(w.cell(List, rows, 1), "N050");
    EXPECT_EQ(selected(w), "N050");
    EXPECT_EQ(w.control(List).scroll, 100);
    w.drag(List, 0);
    EXPECT_EQ(w.cell(List, 1, 1), "N001");
    EXPECT_EQ(w.control(List).scroll, 0);
    // Asset order: stops 1..50 spread over 100; stop 50 is 25.
    w.press(TabAsset);
    w.drag(List, 50);
    EXPECT_EQ(engine->KEYDISTRIBUTION(2).number.at(49), 25);
    EXPECT_EQ(w.cell(List, 1, 1), name(25));
}

TEST_F(BrowseTest, AnotherTabOrAGainOfFocusStartsThePageAtTheSelectedRecord) {
    fill(20);
    auto w = open();
    w.select_row(List, 3);
    w.press(TabAsset);
    EXPECT_EQ(w.cell(List, 1, 1), name(3));
    EXPECT_EQ(w.control(List).selected, 1);
    EXPECT_EQ(w.control(TabAsset).def.fill_color, 0x804000);
    EXPECT_EQ(w.control(TabName).def.fill_color, -1);
    w.select_row(List, 4);
    w.window()->post(Event::GainFocus);
    driver.run();
    EXPECT_EQ(w.cell(List, 1, 1), name(6));
    EXPECT_EQ(selected(w), name(6));
}

TEST_F(BrowseTest, ReadErrorShowsWarning35AndClosesTheWindow) {
    fill(20);
    auto w = open();
    rt::table(FILEIPAD).close();  // the table gone from under the list
    driver.expect_message(rt::button::Ok);
    w.scroll(List, Event::PageDown);
    auto shown = driver.shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().title, "Record Retrieval Error");
    EXPECT_NE(shown.back().text.find("FILEIPAD"), std::string::npos);
    EXPECT_FALSE(driver.has_window("Fixture List"));
    EXPECT_EQ(ui::open_count("FIXLIST"), 0);
    rt::table(FILEIPAD).open();
}

TEST_F(BrowseTest, TypedCharactersStepAndLocate) {
    add_entry("ABBOT", 1);
    add_entry("ADAMS", 2);
    add_entry("BAKER", 3);
    auto w = open();
    EXPECT_EQ(selected(w), "ABBOT");
    w.key(List, 'A', 'a');
    EXPECT_EQ(selected(w), "ADAMS");
    w.key(List, 'A', 'a');
    EXPECT_EQ(selected(w), "ABBOT");  // BAKER does not begin with A: locate on A
    w.key(List, 'B', 'b');
    EXPECT_EQ(selected(w), "BAKER");
    // Past the last key: the last page, the last row selected.
    w.key(List, 'Z', 'z');
    EXPECT_EQ(selected(w), "BAKER");
    EXPECT_EQ(w.control(List).selected, 3);
}

TEST_F(BrowseTest, LocatePastTheLastKeyShowsTheLastPage) {
    fill(20);
    auto w = open();
    const int rows = engine->page_size();
    w.key(List, 'Z', 'z');
    EXPECT_EQ(w.cell(List, rows, 1), "N020");
    EXPECT_EQ(w.control(List).selected, rows);
}

TEST_F(BrowseTest, RecordFilterLeavesRecordsOutOfPageAndStops) {
    fill(10);
    Options o;
    o.filter = [] { return rt::table(FILEIPAD).field(IPA.ASSETID).integer() % 2 == 0; };
    auto w = open(o);
    EXPECT_EQ(page(w).substr(0, 14), "N002 N004 N006");
    EXPECT_EQ(engine->KEYDISTRIBUTION(1).low_text.substr(0, 4), "N002");
    EXPECT_EQ(engine->KEYDISTRIBUTION(1).high_text.substr(0, 4), "N010");
}

// A row keeps only the fields the list holds: choosing it puts back those,
// never a field lying between two of them (the type, between the name and
// the asset), which keeps what the program last put there.
TEST_F(BrowseTest, ChoosingARowPutsBackOnlyTheFieldsTheListHolds) {
    fill(40);
    std::string seen;  // the type in the buffer as the first read after the choice finds it
    bool watch = false;
    Options o;
    o.filter = [&] {
        const rt::Field type = rt::field(IPA.DEVTYPE);
        if (watch && seen.empty()) seen = type.text();
        type.set("Imprimé " + rt::field(IPA.DEVNAME).text());
        return true;
    };
    auto w = open(o);
    const int rows = engine->page_size();
    ASSERT_EQ(w.cell(List, rows, 1), name(rows));
    w.scroll(List, Event::ScrollDown);  // the second row, read earlier than the last
    ASSERT_EQ(selected(w), name(2));
    watch = true;
    w.scroll(List, Event::PageDown);
    EXPECT_EQ(seen, "Imprimé " + name(rows));
}

// The view filter is built again whenever the view opens: a value it reads
// (today, on a real list) that changed meanwhile counts at the next opening.
TEST_F(BrowseTest, AViewFilterIsBuiltAgainAtEveryReRead) {
    fill(6);
    std::int64_t most = 3;
    Options o;
    o.view_filter = [&most] { return rt::where::le(rt::field(IPA.ASSETID), most); };
    auto w = open(o);
    EXPECT_EQ(page(w), "N001 N002 N003");
    EXPECT_EQ(engine->KEYDISTRIBUTION(1).high_text.substr(0, 4), "N003");
    most = 5;
    w.choose(Sheet, 2);  // another order: the view opens again
    EXPECT_EQ(page(w), "N001 N002 N003 N004 N005");
    // The page holds every record: the thumb's ends are its first and last.
    EXPECT_EQ(engine->KEYDISTRIBUTION(2).low, 1);
    EXPECT_EQ(engine->KEYDISTRIBUTION(2).high, 5);
    most = 2;
    w.choose(Sheet, 1);
    EXPECT_EQ(page(w), "N001 N002");
    EXPECT_EQ(engine->KEYDISTRIBUTION(1).low_text.substr(0, 4), "N001");
    EXPECT_EQ(engine->KEYDISTRIBUTION(1).high_text.substr(0, 4), "N002");
}

TEST_F(BrowseTest, RangeLimitShowsOnlyTheParentsRecordsAndFollowsItsChange) {
    add_entry("ALPHA", 1);
    add_entry("ALPHA", 2);
    add_entry("BRAVO", 3);
    std::string parent = "ALPHA";
    Options o;
    std::string restored;
    o.range = {IPA.DEVNAME, [&] { return parent; }, [&](const std::string& v) { restored = v; }};
    auto w = open(o);
    EXPECT_EQ(page(w), "ALPHA ALPHA");
    EXPECT_EQ(restored, "ALPHA");  // the end of the range gave the parent its value back
    parent = "BRAVO";
    w.activate();  // a gain of focus selects the sort again
    w.window()->post(Event::GainFocus);
    driver.run();
    EXPECT_EQ(page(w), "BRAVO");
}

TEST_F(BrowseTest, SecondStartIsRefusedWhileTheWindowIsOpen) {
    fill(3);
    auto w = open();
    EXPECT_EQ(ui::open_count("FIXLIST"), 1);
    auto d = fixture_decl({});
    rt::start([d] { FixtureBrowse(d, nullptr).run(); });
    driver.run();
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_EQ(ui::open_count("FIXLIST"), 1);
    w.press(Help);
    ASSERT_EQ(driver.help_requests().size(), 1u);
    EXPECT_NE(driver.help_requests()[0].find("#Fixture Help"), std::string::npos);
    w.press(Close);
    EXPECT_EQ(ui::open_count("FIXLIST"), 0);
    EXPECT_FALSE(driver.has_window("Fixture List"));
}

// A check before opening: its box, no table or window, the counter given
// back and the response cancelled.
TEST_F(BrowseTest, ACheckBeforeOpeningRefusesWithItsBox) {
    fill(1);
    bool busy = true;
    auto d = fixture_decl({});
    d.refuse_open = {.when = [&busy] { return busy; }, .text = "Please Wait", .icon = rt::Icon::Information};
    const int used = dict::USED(FILEIPAD);
    GLOBALRESPONSE = response::Completed;
    driver.start([d] { FixtureBrowse(d, nullptr).run(); });
    auto box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.text, "Please Wait");
    EXPECT_EQ(box.title, "Access Error");
    EXPECT_EQ(box.icon, rt::Icon::Information);
    EXPECT_FALSE(driver.has_window("Fixture List"));
    EXPECT_EQ(ui::open_count("FIXLIST"), 0);
    EXPECT_EQ(dict::USED(FILEIPAD), used);
    EXPECT_EQ(GLOBALRESPONSE, response::Cancelled);
    busy = false;
    driver.start([d] { FixtureBrowse(d, nullptr).run(); });
    EXPECT_TRUE(driver.has_window("Fixture List"));
    EXPECT_EQ(ui::open_count("FIXLIST"), 1);
}

TEST_F(BrowseTest, ReviewModeBringsTheOpenWindowForwardAndRereadsIt) {
    fill(3);
    Options o;
    o.review = true;
    auto w = open(o);
    EXPECT_EQ(ui::open_count("FIXLIST"), w.thread());
    w.window()->set_minimised(true);
    add_entry("A000", 99);  // another station's entry, shown once the page is read again
    auto d = fixture_decl(o);
    rt::start([d] { FixtureBrowse(d, nullptr).run(); });
    driver.run();
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_FALSE(w.window()->minimised());
    EXPECT_EQ(w.cell(List, 1, 1), "A000");
}

// The kind whose entries the hand-over fixture lists: a program-wide hold
// its callers set before they start it.
std::int32_t asset_hold = 0;

// A form the list calls that waits for the person to close it.
void waiting_form() {
    rt::WindowDef d;
    d.title = "Fixture Form";
    d.at = rt::Rect{0, 0, 120, 60};
    d.add(def::button("OK").place(40, 30, 40, 14));
    rt::Window f(d);
    f.open();
    while (f.accept())
        if (f.event() == Event::Accepted) break;
    f.close();
    GLOBALRESPONSE = response::Cancelled;
}

// A second start hands its own filter values over; while the open list
// waits in its form the form comes forward and the page waits for its return.
TEST_F(BrowseTest, ReviewModeAdoptsTheRefusedStartsFilterAfterItsForm) {
    rt::Table& t = rt::table(FILEIPAD);
    for (int i = 1; i <= 6; ++i) {  // two entries of each kind 1, 2, 3
        t.clear();
        t.field(IPA.DEVNAME).set(name(i));
        t.field(IPA.DEVTYPE).set(std::to_string((i + 1) / 2));
        t.field(IPA.ASSETID).set(i);
        t.field(IPA.IPADDRESS).set(static_cast<double>(i) * 1e9 + 1);
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    Options o;
    o.review = true;
    o.context_filter = [] { return rt::where::eq(rt::field(IPA.DEVTYPE), std::to_string(asset_hold)); };
    const auto d = fixture_decl(o);
    auto second_start = [&](int asset) {
        rt::start([d, asset] {
            asset_hold = asset;
            FixtureBrowse(d, nullptr).run();
            asset_hold = 0;  // the caller's return resets its hold: the open list keeps what it took
        });
        driver.run();
    };
    asset_hold = 1;
    auto w = open(o);
    EXPECT_EQ(page(w), "N001 N002");
    second_start(2);
    EXPECT_EQ(driver.titles().size(), 1u);
    EXPECT_EQ(page(w), "N003 N004");
    EXPECT_EQ(ui::open_count("FIXLIST"), w.thread());

    fixture_form = waiting_form;
    w.select_row(List, 2);
    w.press(Change);
    auto form = driver.window("Fixture Form");
    form.window()->set_minimised(true);
    second_start(3);
    EXPECT_FALSE(form.window()->minimised());
    EXPECT_EQ(driver.active().title(), "Fixture Form");
    EXPECT_EQ(page(w), "N003 N004");  // not read while the form is open
    form.press(1);
    EXPECT_EQ(page(w), "N005 N006");
    EXPECT_EQ(ui::open_count("FIXLIST"), w.thread());
    asset_hold = 0;
}

// The program's choice makes every list with an open counter a review list
// and sets its windows in its face, but for a window that keeps its own.
TEST_F(BrowseTest, TheProgramsChoiceServesEveryListWithAnOpenCounter) {
    fill(2);
    ui::choose_lists({.review = true, .face = "Arial"});
    for (bool keeps : {false, true}) {
        SCOPED_TRACE(keeps ? "keeps its font" : "program's face");
        Options o;
        o.keeps_font = keeps;
        auto d = fixture_decl(o);
        d.window.font = {"Times New Roman", 8};
        driver.start([d] { FixtureBrowse(d, nullptr).run(); });
        auto w = driver.window("Fixture List");
        EXPECT_EQ(w.window()->def().font.face, keeps ? "Times New Roman" : "Arial");
        EXPECT_EQ(ui::open_count("FIXLIST"), w.thread());
        w.window()->set_minimised(true);
        GLOBALRESPONSE = response::Completed;
        rt::start([d] { FixtureBrowse(d, nullptr).run(); });
        driver.run();
        EXPECT_EQ(driver.titles().size(), 1u);
        EXPECT_FALSE(w.window()->minimised());
        EXPECT_EQ(GLOBALRESPONSE, 0);  // the refused start answers nothing
        w.press(Close);
        EXPECT_EQ(ui::open_count("FIXLIST"), 0);
    }
    ui::choose_lists({});
}

// A read error ends a review list as any other, its register cleared.
TEST_F(BrowseTest, AReviewListEndedByAReadErrorClearsItsRegister) {
    fill(20);
    Options o;
    o.review = true;
    auto w = open(o);
    ASSERT_EQ(ui::open_count("FIXLIST"), w.thread());
    rt::table(FILEIPAD).close();
    driver.expect_message(rt::button::Ok);
    w.scroll(List, Event::PageDown);
    EXPECT_EQ(driver.shown().back().title, "Record Retrieval Error");
    EXPECT_FALSE(driver.has_window("Fixture List"));
    EXPECT_EQ(ui::open_count("FIXLIST"), 0);
    rt::table(FILEIPAD).open();
    open(o);
    EXPECT_NE(ui::open_count("FIXLIST"), 0);
}

TEST_F(BrowseTest, SupervisorCheckRefusesDeleteToOtherUsers) {
    fill(3);
    rt::Table& u = rt::table(FILEUSER);
    u.create();
    u.open();
    u.clear();
    u.field(USR.USERID).set("CLERK");
    u.field(USR.SPRGRP).set("0");
    u.add();
    USER_GROUP.USERID = "CLERK";
    int requests = 0;
    fixture_form = [&] { ++requests; GLOBALRESPONSE = response::Cancelled; };
    Options o;
    o.rights = true;
    auto w = open(o);
    driver.expect_message(rt::button::Ok);
    w.press(Delete);
    auto shown = driver.shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().text, "Unauthorized Access");
    EXPECT_EQ(shown.back().title, "Access Error");
    driver.expect_message(rt::button::Ok);
    w.key(List, rt::key::Delete);
    EXPECT_EQ(driver.shown().size(), 2u);
    w.right_click_row(List, 1);
    driver.expect_message(rt::button::Ok);
    driver.answer_popup(3);
    EXPECT_EQ(driver.shown().back().text, "Unauthorized Access");
    EXPECT_EQ(requests, 0);
    w.press(Change);  // open to everyone
    EXPECT_EQ(requests, 1);
    u.close();
}

TEST_F(BrowseTest, UpdateButtonsRebuildThePageAfterTheForm) {
    fill(5);
    auto w = open();
    // Insert completed: the page starts at the new record, selected.
    fixture_form = [] {
        if (GLOBALREQUEST == request::Insert) {
            add_entry("N0035", 35);
            GLOBALRESPONSE = response::Completed;
        }
    };
    w.press(Insert);
    EXPECT_EQ(selected(w), "N0035");
    // Delete completed on the last row: the row above is selected.
    fixture_form = [] {
        if (GLOBALREQUEST == request::Delete) {
            rt::table(FILEIPAD).erase();
            GLOBALRESPONSE = response::Completed;
        }
    };
    const int last = w.rows(List);
    std::string above = w.cell(List, last - 1, 1);
    w.select_row(List, last);
    w.press(Delete);
    EXPECT_EQ(selected(w), above);
    // Delete in the middle: the record that moves up is selected.
    std::string next = w.cell(List, 3, 1);
    w.select_row(List, 2);
    w.press(Delete);
    EXPECT_EQ(w.control(List).selected, 2);
    EXPECT_EQ(selected(w), next);
    // Change cancelled: the same page and selection.
    std::string before = page(w);
    int row = w.control(List).selected;
    fixture_form = [] { GLOBALRESPONSE = response::Cancelled; };
    w.press(Change);
    EXPECT_EQ(page(w), before);
    EXPECT_EQ(w.control(List).selected, row);
}

TEST_F(BrowseTest, PopupOffersTheButtonsAndPressesThem) {
    fill(2);
    int asked = 0;
    fixture_form = [&] { asked = GLOBALREQUEST; GLOBALRESPONSE = response::Cancelled; };
    auto w = open();
    w.right_click_row(List, 2);
    EXPECT_EQ(popup_text(driver.answer_popup(2)), "&Insert|&Change|&Delete");
    EXPECT_EQ(asked, request::Change);
}

TEST_F(BrowseTest, SelectModeReturnsTheChosenRecord) {
    fill(4);
    Options o;
    o.second_kind = true;
    std::string chosen;
    int answered = -1;
    auto d = fixture_decl(o);
    driver.start([d, &chosen, &answered] {
        services::take_use(FILEIPAD);  // the caller holds the table and its record
        GLOBALREQUEST = request::Select;
        rt::table(FILEIPAD).field(IPA.DEVNAME).set("N002");
        FixtureBrowse(d, nullptr).run();
        answered = GLOBALRESPONSE;
        chosen = rt::table(FILEIPAD).field(IPA.DEVNAME).text();
        services::release_use(FILEIPAD);
    });
    auto w = driver.window("Fixture List");
    EXPECT_FALSE(w.control(Select).def.hidden);
    EXPECT_EQ(selected(w), "N002");  // opened at the caller's record
    w.right_click_row(List, 3);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "&Insert|&Change|&Delete|-|&Select");
    w.double_click_row(List, 3);
    EXPECT_EQ(answered, response::Completed);
    EXPECT_EQ(chosen, "N003");
}

// A row whose record went after the page was read: Change and Delete stop
// with their errors before the form, and the row leaves the page; Select
// returns no record.
TEST_F(BrowseTest, ARowWhoseRecordWentStopsEveryActionBeforeTheForm) {
    fill(4);
    int asked = 0;
    fixture_form = [&] {
        asked = GLOBALREQUEST;
        GLOBALRESPONSE = response::Completed;
    };
    auto w = open();
    w.select_row(List, 2);
    remove_entry(name(2));
    w.press(Change);
    auto box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, "This record was changed by another station.");
    EXPECT_EQ(page(w), "N001 N003 N004");
    EXPECT_EQ(selected(w), "N003");
    remove_entry(name(3));
    w.press(Delete);
    EXPECT_EQ(driver.answer_message(rt::button::Ok).title, "Delete Operation Error");
    EXPECT_EQ(driver.answer_message(rt::button::Cancel).title, "Record Update Error");
    EXPECT_EQ(page(w), "N001 N004");
    EXPECT_EQ(asked, 0);

    w.press(Close);
    int answered = -1;
    w = open_to_select(answered);
    w.select_row(List, 2);
    remove_entry(name(4));
    w.press(Select);
    box = driver.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILEIPAD"), std::string::npos) << box.text;
    EXPECT_FALSE(driver.has_window("Fixture List"));
    EXPECT_EQ(answered, response::Cancelled);
    EXPECT_EQ(asked, 0);
}

void list_on_a_form();

// Another station deletes the record of the last row and adds one, which
// takes the place the deleted one had: from the stale row no kind of list
// acts on the new record; each stops as for a record that went.
TEST_F(BrowseTest, AStaleRowNeverReachesTheRecordAddedInItsPlace) {
    fill(3);
    int asked = 0;
    fixture_form = [&] {
        asked = GLOBALREQUEST;
        GLOBALRESPONSE = response::Completed;
    };
    auto replace = [&](int n) {
        remove_entry(name(n));
        add_entry(name(n + 1), n + 1);
    };
    auto w = open();
    w.select_row(List, 3);
    replace(3);
    w.press(Change);
    EXPECT_EQ(driver.answer_message(rt::button::Ok).text, "This record was changed by another station.");
    ASSERT_EQ(page(w), "N001 N002 N004");
    w.select_row(List, 3);
    replace(4);
    w.press(Delete);
    EXPECT_EQ(driver.answer_message(rt::button::Ok).title, "Delete Operation Error");
    EXPECT_EQ(driver.answer_message(rt::button::Cancel).title, "Record Update Error");
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(rt::table(FILEIPAD).records(), 3);
    w.press(Close);

    int answered = -1;
    w = open_to_select(answered);
    w.select_row(List, 3);
    replace(5);
    w.press(Select);
    EXPECT_EQ(driver.answer_message(rt::button::Ok).title, "Record Retrieval Error");
    EXPECT_EQ(answered, response::Cancelled);

    driver.start(list_on_a_form);
    w = driver.window("Fixture Form");
    w.select_row(2, 3);
    replace(6);
    w.focus_on(2);
    w.key(2, rt::key::CtrlEnter);
    EXPECT_EQ(driver.answer_message(rt::button::Ok).text, "This record was changed by another station.");
    EXPECT_EQ(asked, 0);
    w.press(4);
}

TEST_F(BrowseTest, WithoutSelectRequestTheSelectButtonIsHiddenAndDoubleClickChanges) {
    fill(2);
    int asked = 0;
    fixture_form = [&] { asked = GLOBALREQUEST; GLOBALRESPONSE = response::Cancelled; };
    Options o;
    o.second_kind = true;
    auto w = open(o);
    EXPECT_TRUE(w.control(Select).def.hidden);
    EXPECT_TRUE(w.control(Select).def.disabled);
    w.double_click_row(List, 1);
    EXPECT_EQ(asked, request::Change);
    w.right_click_row(List, 1);
    EXPECT_EQ(popup_text(driver.answer_popup(0)), "&Insert|&Change|&Delete|-|~&Select");
}

TEST_F(BrowseTest, FixedAlphabeticalStopsPlaceAndDragTheThumb) {
    int asset = 0;
    for (const char* prefix : {"A", "MF", "Z"})
        for (int i = 0; i < 10; ++i) add_entry(prefix + std::to_string(i), ++asset);
    Options o;
    o.second_kind = true;
    auto w = open(o);
    EXPECT_EQ(ui::SORT_ALPHA().size(), 100u);
    EXPECT_EQ(ui::SORT_ALPHA()[49], "MF");
    EXPECT_EQ(ui::SORT_ALPHA()[99], "ZN");
    w.drag(List, 50);
    EXPECT_EQ(w.cell(List, 1, 1), "MF0");
    EXPECT_EQ(w.control(List).scroll, 51);  // the first stop at or after MF0 is MN
    w.drag(List, 100);
    EXPECT_EQ(selected(w), "Z9");
}

TEST_F(BrowseTest, ResizeChangesThePageSize) {
    fill(30);
    auto w = open();
    const int before = engine->page_size();
    EXPECT_EQ(w.rows(List), before);
    w.resize(400, 280);
    EXPECT_GT(engine->page_size(), before);
    EXPECT_EQ(w.rows(List), engine->page_size());
}

// The fixture list placed in a form's window "Fixture Form": 1 an entry,
// 2 the list, 3 its Change, 4 OK.
void list_on_a_form() {
    auto decl = fixture_decl({});
    decl.controls = {.list = 2, .insert = 0, .change = 3, .del = 0};
    rt::WindowDef& d = decl.window;
    d = rt::WindowDef{};
    d.title = "Fixture Form";
    d.at = rt::Rect{0, 0, 200, 140};
    d.alerts = {rt::key::CtrlEnter};  // the form's own use of the key
    std::string text;
    d.add(def::entry("@s20", text).place(8, 4, 80, 10));  // 1
    d.add(def::list(nullptr, {}).place(8, 20, 184, 60));  // 2
    d.add(def::button("&Change").place(8, 100, 40, 14));  // 3
    d.add(def::button("OK").place(150, 100, 40, 14));     // 4
    FixtureBrowse brw4(decl, nullptr);
    brw4.bind(d);
    rt::Window w(d);
    w.open();
    brw4.attach(w);
    while (w.accept()) {
        if (brw4.take()) continue;
        if (w.event() == Event::Accepted && w.field() == 4) break;
    }
    brw4.detach();
    w.close();
}

// A list placed in a form's window: its keys act only while it has the focus.
TEST_F(BrowseTest, ListOnAFormTakesItsOwnEventsOnly) {
    fill(5);
    int asked = 0;
    fixture_form = [&] {
        asked = GLOBALREQUEST;
        GLOBALRESPONSE = response::Cancelled;
    };
    driver.start(list_on_a_form);
    auto w = driver.window("Fixture Form");
    EXPECT_EQ(w.rows(2), 5);
    w.key(1, rt::key::CtrlEnter);  // on the entry: not the list's
    EXPECT_EQ(asked, 0);
    w.key(2, rt::key::CtrlEnter);
    EXPECT_EQ(asked, request::Change);
    w.press(4);
    EXPECT_FALSE(driver.has_window("Fixture Form"));
}

// A handle of another table stops the program when the list is built, in a
// debug build, naming the handle: not first on the path that uses it.
TEST(BrowseDeclaration, HandleOfAnotherTableIsRefusedNamingIt) {
#ifdef NDEBUG
    GTEST_SKIP() << "checked in debug builds only";
#else
    const struct {
        std::function<void(ui::BrowseDecl&)> spoil;
        const char* message;
    } cases[] = {
        {[](ui::BrowseDecl& b) { b.columns.push_back({WKS.WKSNAME, def::column("Name", "@s20", 80)}); },
         "column WKS:WKSNAME is not of FILEIPAD"},
        {[](ui::BrowseDecl& b) { b.also_queued = {WKS.CUSTID}; }, "queued field WKS:CUSTID"},
        {[](ui::BrowseDecl& b) { b.sorts[1].locator = WKS.ASSETID; }, "locator WKS:ASSETID"},
        {[](ui::BrowseDecl& b) { b.sorts[0].blank = {WKS.MODEL}; }, "blanked field WKS:MODEL"},
        {[](ui::BrowseDecl& b) { b.sorts[0].range.field = WKS.DEPTNAME; }, "range field WKS:DEPTNAME"},
        {[](ui::BrowseDecl& b) { b.sorts[2].key = WKS_AS_KEY; }, "sort key WKS:AS_KEY"},
    };
    for (const auto& c : cases) {
        ui::BrowseDecl d = fixture_decl({});
        c.spoil(d);
        EXPECT_DEATH(ui::Browse{d}, c.message);
    }
#endif
}

}  // namespace
