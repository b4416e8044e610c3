// The archived resource requests and the request prints, driven as a person
// does: the lists from the menu's procedure and from the request form's
// History button, the views, and the prints from the form's and the views'
// Print buttons; printed jobs are read back from their page images.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/requests/request_archive.h"
#include "assets/requests/requests.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/assets/asset_procedures.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

namespace button = rt::button;
namespace rp = rt::report;
using rt::Event;
using Handle = rt::testing::WindowHandle;

// Drives the archive lists, the views and the prints through a test driver and checks windows,
// beeps, record contents and printed pages. The fixture rebuilds the shared program data, rules
// and tables before each test, and the helpers write rows straight into those tables. A test then
// opens a window or sets REQNHOLD and starts a procedure. What is printed lands in the recording
// printer as text and page image, one job for each print, so a test can count jobs and search
// their pages.
constexpr const char* kArchive = "Review Resources Request Archive";
constexpr const char* kView = "Resources Request Archive";
constexpr const char* kRequests = "Update Resources Requests";
constexpr int List = 1, View = 2, Sheet = 3, Close = 9;                             // the archive lists
constexpr int Days = 7, Number = 9, Customer = 13, Exit = 30, Print = 31, Ok = 45;  // the views
constexpr int FormHistory = 44, FormPrint = 46, FormSave = 48, FormApproval = 34;   // the request form
constexpr int Decline = 4;

// A printed page: its rows of text, runs of blanks made one, and its image.
struct Page {
    std::string text;
    rp::PageImage image;
};
using Job = std::vector<Page>;

// Puts itself in as the current printer for as long as it lives and gives the previous one its
// place back at the end. It cannot be copied, because the registered pointer is this object's own
// address and a second destructor would restore the printer again.
class RecordingPrinter : public rp::Printer {
public:
    RecordingPrinter() : previous_(rp::current_printer()) { rp::set_current_printer(this); }
    ~RecordingPrinter() override { rp::set_current_printer(previous_); }
    RecordingPrinter(const RecordingPrinter&) = delete;
    RecordingPrinter& operator=(const RecordingPrinter&) = delete;
    bool print(const rp::PrintJob& job) override {
        Job pages;
        for (const auto& f : job.pages) {
            Page p;
            for (const std::string& row : testsupport::page_text(f)) {
                std::string r;
                // Leading blanks go and a run of blanks shrinks to one, so "  Cost:    $5" is kept
                // as "Cost: $5" and the tests need not know the column spacing.
                for (char c : row)
                    if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
                p.text += r + "\n";
            }
            // The image is read while the job is being printed, so later checks do not depend on
            // the page file still being there.
            p.image = *rp::read_page_file(f);
            pages.push_back(std::move(p));
        }
        jobs.push_back(std::move(pages));
        return true;
    }
    std::string device_name() const override { return "Recording"; }
    std::vector<Job> jobs;

private:
    rp::Printer* previous_;
};

// Formats a value as the report does, for comparison with a recorded page. Leading blanks are cut
// because the recorder collapses blanks too. The picture must compile, since the result is used
// unchecked.
std::string shown(const char* picture, double value) {
    std::string s = rt::format(*rt::Picture::compile(picture), value);
    s.erase(0, s.find_first_not_of(' '));
    return s;
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Whether the check box left of `caption` is crossed.
bool ticked(const rp::PageImage& page, const std::string& caption) {
    // If the caption occurs more than once on the page, the last occurrence is the one used.
    const rp::PageItem* label = nullptr;
    for (const auto& it : page.items)
        if (it.kind == rp::PageItem::Kind::Text && it.text == caption) label = &it;
    if (!label) {
        ADD_FAILURE() << "no " << caption;
        return false;
    }
    for (const auto& box : page.items) {
        // The box's own height is the measure: it must end left of the caption by no more than two
        // heights, and their tops may differ by at most one. With a height of 100, a gap of 150
        // fits and a gap of 250 does not.
        const int side = box.y2 - box.y;
        if (box.kind != rp::PageItem::Kind::Box || box.x2 > label->x || label->x - box.x2 > 2 * side ||
            std::abs(box.y - label->y) > side)
            continue;
        // A cross is recognised by a line that starts in the box's top left corner. The first box
        // that fits the caption decides the answer.
        return std::any_of(page.items.begin(), page.items.end(), [&](const rp::PageItem& l) {
            return l.kind == rp::PageItem::Kind::Line && l.x == box.x && l.y == box.y;
        });
    }
    ADD_FAILURE() << "no box beside " << caption;
    return false;
}

// The built procedures; what they start that is not built stands in as a placeholder.
const services::Registry& registry() {
    // Worked out once for the whole run: the names that something starts by name, without repeats
    // and without those the built procedures already provide.
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        const auto built = testsupport::asset_procedures();
        for (const services::ByName& b : services::started_by_name())
            if (std::find(names.begin(), names.end(), b.name) == names.end() &&
                std::none_of(built.begin(), built.end(),
                             [&](const services::Procedure& p) { return p.name == b.name; }))
                names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({testsupport::asset_procedures()}, rest);
    return r;
}

// SetUp and TearDown both walk this list, so a table added here is created, emptied, held and
// released with the rest. A test that needs another table must add it here.
const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEDEPT, &FILECSDB, &FILECUST, &FILERQST, &FILECLRQ,
                                        &FILECSPT, &FILECLPT, &FILERRHW, &FILERRSW, &FILEIVHW, &FILEIVSW, &FILECTHW,
                                        &FILECTSW, &FILEVNDR, &FILEPRSM, &FILEPRDT, &FILETYHW, &FILETYSW};

// Leaves a blank record behind, so no field leaks into the next row. A failed add ends only this
// helper; the calling test goes on with the failure recorded.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

// Gives each test empty tables, one user, the company profile, one department and two customers,
// and offers helpers for archive rows, open requests and their lines. Program data and open counts
// are global, so SetUp resets them before it fills anything; otherwise one test's windows would
// still count in the next.
class Archive : public ::testing::Test {
protected:
    void SetUp() override {
        dict::clear_program_data();
        ui::reset_open_counts();
        // Static, so the rules outlive SetUp and stay valid while the test runs.
        static const ri::Rule rules[] = {{&FILERQST, ri::Delete::none, {}, ri::Update::plain, {}},
                                         {&FILERRHW, ri::Delete::plain, RHW_RQ_KEY, ri::Update::plain, {}},
                                         {&FILERRSW, ri::Delete::plain, RSW_RQ_KEY, ri::Update::plain, {}}};
        ri::install_rules(rules);
        services::install(registry());
        USER_GROUP.USRNUM = 1;
        USER_GROUP.USERID = "BOSS";
        USER_GROUP.UNAME = "Bo Boss";
        // Differs on purpose from the profile's "Harbour Office" below: the test of the archived
        // print can then tell which of the two names reached the page.
        COMPNAME = "Harbour Office Ltd";
        for (const rt::TableDecl* d : kTables) {
            rt::Table& t = rt::table(*d);
            t.create();
            t.open();
            t.clear();
            services::take_use(*d);  // as the frame holds them
        }
        USR->USRNUM = 1;
        USR->USERID = "BOSS";
        USR->UNAME = "Bo Boss";
        USR->APRGRP = "1";
        add(rt::table(FILEUSER));
        STP->CMPNAME = "Harbour Office";
        STP->COUNTRQT = 41;
        add(rt::table(FILESTUP));
        DEP->DNUM = 2;
        DEP->DNAME = "Library";
        add(rt::table(FILEDEPT));
        for (auto [n, name] : {std::pair{1, "Ada Moss"}, std::pair{2, "Ben Hale"}}) {
            CUS->CNUM = n;
            CUS->CNAME = name;
            CUS->DNUM = 2;
            add(rt::table(FILECUST));
        }
    }
    void TearDown() override {
        for (const rt::TableDecl* d : kTables) {
            // Pairs with take_use in SetUp. A test that gives up a table's use midway must take it
            // again before it ends, or this release has nothing to match.
            services::release_use(*d);
            rt::table(*d).close();
        }
    }

    // Adds one archive row. The opening date is derived from the closing date and the days, so the
    // three fields agree: closed on day 100 with the default 3 days means opened on day 97.
    void archived(std::int32_t number, const char* customer, int priority, std::int32_t closed,
                  const char* department = "Library", std::int16_t days = 3) {
        rt::Table& t = rt::table(FILECLRQ);
        t.clear();
        CLQ->REQNUM = number;
        CLQ->CUSTNAME = customer;
        CLQ->DEPTNAME = department;
        CLQ->PRIORITY = static_cast<std::uint8_t>(priority);
        CLQ->SDATE = closed;
        CLQ->OPNDATE = closed - days;
        CLQ->CDURAT = days;
        CLQ->REQABST = std::string("Request ") + std::to_string(number);
        CLQ->STATUS = "Declined";
        CLQ->ESTCOST = 250;
        CLQ->ASNAME = "Cal Clerk";
        CLQ->ORNAME = "Bo Boss";
        rt::field(CLQ.REQDESC).set("Kept for the record");
        add(t);
    }
    // Adds one open request dated today. A customer_id of 0 stands for a request without a
    // customer on file, which the History button refuses.
    void open_request(std::int32_t number, const char* customer, std::int16_t customer_id = 2) {
        rt::Table& t = rt::table(FILERQST);
        t.clear();
        RQT->REQNUM = number;
        RQT->OPNDATE = rt::today();
        RQT->OPNTIME = 3600000;
        RQT->CUSTNAME = customer;
        RQT->CUSTID = customer_id;
        RQT->DEPTNAME = "Library";
        RQT->DEPTID = 2;
        RQT->PRIORITY = 3;
        RQT->REQABST = "Colour printer";
        RQT->STATUS = "Open";
        RQT->ASNAME = "Cal Clerk";
        rt::field(RQT.REQDESC).set("The reading room prints in colour.");
        add(t);
    }
    // Adds a hardware or software line, depending on the table given. The quantity is 1, so price
    // and line total are equal and a test can add up its totals by hand.
    void line(const rt::TableDecl& table, std::int32_t request, const char* vendor, const char* item, double total) {
        rt::Table& t = rt::table(table);
        t.clear();
        FILERRHW_Record& r = &table == &FILERRHW ? *RHW : *RSW;  // one layout
        r.REQNUM = request;
        r.VNAME = vendor;
        r.ITMNAME = item;
        r.ITMQTY = 1;
        r.ITMPRICE = total;
        r.ITMTOTAL = total;
        add(t);
    }

    // Beside whatever runs, as the menu starts it.
    Handle open_archive() {
        rt::start(ARCHRSRQ);
        driver.run();
        return driver.window(kArchive);
    }
    // Joins one column of the rows the list now holds, top to bottom, as in "5|10". An empty list
    // gives an empty string.
    std::string column(Handle& w, int c) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (s.empty() ? "" : "|") + trim(w.cell(List, r, c));
        return s;
    }
    // A string of blanks becomes empty: the first erase removes everything, and the second then
    // starts at npos + 1, which is 0.
    static std::string trim(std::string s) {
        s.erase(0, s.find_first_not_of(' '));
        s.erase(s.find_last_not_of(' ') + 1);
        return s;
    }
    std::string selected(Handle& w, int c) { return trim(w.cell(List, w.window()->choice(List), c)); }
    // Counts windows by title. The menu's list and a customer's history share a title, so two can
    // be open at once.
    int windows(const char* title) const {
        const auto t = driver.titles();
        return static_cast<int>(std::count(t.begin(), t.end(), title));
    }
    // The request form over the open request in the list's row.
    Handle request_form(int row = 1) {
        // The list of requests is opened once and used again by later calls in the same test. Its
        // handle stays in the fixture, because the form and the history run on its thread and are
        // found through it.
        if (!driver.has_window(kRequests)) {
            driver.start(UPDRESRQ);
            requests = driver.window(kRequests);
        }
        requests.select_row(List, row);
        requests.press(3);  // Change
        return driver.window_of_thread(requests.thread());
    }
    // Exit from the request form, its opening's evaluator not kept.
    void leave(Handle& form) {
        form.press(49);
        // The question does not come up each time, so it is answered only when one is waiting.
        if (driver.pending()) driver.answer_message(button::No);
    }
    void start_with_number(std::int32_t number, void (*procedure)()) {
        driver.start([number, procedure] {
            // Set inside the started procedure, right before the call that reads it, and not by
            // the test beforehand.
            REQNHOLD = number;
            procedure();
        });
    }

    // Members are built in this order and destroyed in reverse: the workspace outlasts the driver
    // and the windows' tables, and the printer steps down first, while the driver still exists.
    testsupport::TempWorkspace ws;
    rt::testing::Driver driver;
    Handle requests;
    RecordingPrinter printer;
};

// A second start while the list is open must not add a window or raise the count. Once Close has
// brought the count back to 0, the list opens again.
TEST_F(Archive, AnEmptyArchiveOpensOnceAndOffersNothingToView) {
    auto w = open_archive();
    EXPECT_EQ(w.rows(List), 0);
    EXPECT_TRUE(w.control(View).def.disabled);
    // Row 0 means a click on no row, the only kind an empty list allows.
    w.right_click_row(List, 0);
    const auto menu = driver.answer_popup(0);
    ASSERT_EQ(menu.items.size(), 1u);
    EXPECT_EQ(menu.items[0].text, "&View");
    EXPECT_FALSE(menu.items[0].enabled);
    rt::start(ARCHRSRQ);  // the menu item again
    driver.run();
    EXPECT_EQ(windows(kArchive), 1);
    EXPECT_EQ(ui::open_count("ARCHRSRQ"), 1);
    w.press(Close);
    EXPECT_EQ(ui::open_count("ARCHRSRQ"), 0);
    rt::start(ARCHRSRQ);
    driver.run();
    EXPECT_EQ(windows(kArchive), 1);
}

// The seven rows are chosen so that each tab gives a different order and ties occur. Priority 1
// holds numbers 1 and 9, priority 2 holds 7 and 40000, and then come 12, 4 and 3 with priorities
// 3, 4 and 5.
TEST_F(Archive, TheTabsOrderLocateAndPlaceTheThumb) {
    const std::int32_t day = rt::today();
    archived(7, "Cy New", 2, day - 1, "Finance");
    archived(9, "Ada Moss", 1, day - 1, "Library");
    archived(12, "Ben Hale", 3, day - 5, "Admin");
    archived(40000, "Dan Dee", 2, day - 9, "Works");  // past the old 16-bit numbers
    archived(1, "Gus Elm", 1, day - 20, "Works");
    archived(3, "Eve Oak", 5, 3, "Stores");  // two closed on day 3
    archived(4, "Fay Ash", 4, 3, "Stores");
    auto w = open_archive();
    EXPECT_EQ(column(w, 2), "1|9|7|40000|12|4|3");  // "By Priority": priority, then number
    w.choose(Sheet, 2);                             // "By Request"
    EXPECT_EQ(column(w, 2), "40000|12|9|7|4|3|1");
    w.choose(Sheet, 3);  // "By Date": latest closing first, one day's by descending number
    EXPECT_EQ(column(w, 2), "9|7|12|40000|1|4|3");
    w.select_row(List, 5);
    // The typed digit is taken as a closing day, not as a request number: request 3 exists too,
    // yet 4 is selected, as it stands first among those closed on day 3.
    w.key(List, '3', '3');  // the first request closed on day 3, whatever number the row had
    EXPECT_EQ(selected(w, 2), "4");
    w.choose(Sheet, 2);
    w.key(List, '8', '8');  // descending: the first number at or below 8
    EXPECT_EQ(selected(w, 2), "7");
    w.choose(Sheet, 1);
    // Here the digit is a priority. Only request 4 has priority 4, so its number and the typed
    // digit agree by the choice of rows.
    w.key(List, '4', '4');
    EXPECT_EQ(selected(w, 2), "4");
    w.choose(Sheet, 4);  // "By Customer"
    EXPECT_EQ(column(w, 6), "Ada Moss|Ben Hale|Cy New|Dan Dee|Eve Oak|Fay Ash|Gus Elm");
    w.key(List, rt::key::of_char('E'), 'e');
    EXPECT_EQ(selected(w, 6), "Eve Oak");
    w.choose(Sheet, 5);  // "By Department", then priority
    EXPECT_EQ(column(w, 9), "Admin|Finance|Library|Stores|Stores|Works|Works");
    // Within a department the priority decides: in Stores request 4 has priority 4 and request 3
    // has priority 5, and in Works request 1 comes before 40000.
    EXPECT_EQ(column(w, 2), "12|7|9|4|3|1|40000");
    w.key(List, rt::key::of_char('S'), 's');
    EXPECT_EQ(selected(w, 2), "4");
    EXPECT_EQ(column(w, 5), "3|3|3|3|3|3|3");
}

TEST_F(Archive, TheThumbHasStopsOnlyOnPriorityCustomerAndDepartment) {
    const std::int32_t day = rt::today();
    // Sixty rows are more than one page, so the list has to scroll. Numbers from 101 to 160 have
    // three digits throughout, which makes alphabetical order the same as numeric order.
    // Priorities run from 1 to 5, twelve rows each.
    for (int n = 1; n <= 60; ++n)
        archived(n, ("Customer " + std::to_string(100 + n)).c_str(), 1 + n % 5, day - n,
                 ("Dept " + std::to_string(100 + n)).c_str());
    auto w = open_archive();
    for (int tab : {2, 3}) {
        SCOPED_TRACE(tab);
        w.choose(Sheet, tab);
        w.scroll(List, Event::ScrollDown);
        // On the number and date tabs the thumb rests in the middle, wherever the page is.
        EXPECT_EQ(w.control(List).scroll, 50);
        const std::string top = w.cell(List, 1, 2);
        w.drag(List, 40);  // only the ends act
        EXPECT_EQ(w.cell(List, 1, 2), top);
        w.drag(List, 100);
        // Numbers run downwards, so the end is request 1. Dates run from the latest, and request
        // 60 closed longest ago, at day - 60.
        EXPECT_EQ(selected(w, 2), tab == 2 ? "1" : "60");
    }
    w.choose(Sheet, 4);
    w.drag(List, 100);
    EXPECT_EQ(trim(w.cell(List, w.rows(List), 6)), "Customer 160");
    w.drag(List, 0);
    EXPECT_EQ(selected(w, 6), "Customer 101");
    w.choose(Sheet, 1);
    w.drag(List, 100);
    EXPECT_EQ(trim(w.cell(List, w.rows(List), 1)), "5");
}

TEST_F(Archive, TheHistoryOfTheFormsCustomerMatchesTheNameExactly) {
    const std::int32_t day = rt::today();
    archived(5, "Ben Hale", 2, day - 2);
    // Same name in other letter case and with a better priority: it would head the history if the
    // match ignored case.
    archived(6, "BEN HALE", 1, day - 2);
    archived(8, "Ada Moss", 1, day - 2);
    archived(10, "Ben Hale", 4, day - 1);
    open_request(42, "Ben Hale");
    // Customer 3 has a number but no archived requests, so the history opens empty. The request
    // after it has customer number 0, and there the button only beeps.
    open_request(43, "Cy New", 3);
    open_request(44, "Dot Loose", 0);
    auto form = request_form(1);
    form.press(FormHistory);
    auto history = driver.window_of_thread(requests.thread());
    ASSERT_EQ(history.title(), kArchive);
    EXPECT_EQ(column(history, 2), "5|10");
    // The history keeps an open count of its own, which lets the menu's list open beside it
    // without either one blocking the other.
    EXPECT_EQ(ui::open_count("ARCHRSRQ2"), 1);
    rt::start(ARCHRSRQ);  // the menu's list beside it
    driver.run();
    EXPECT_EQ(windows(kArchive), 2);
    EXPECT_EQ(ui::open_count("ARCHRSRQ"), 1);
    // Opening the full list must not disturb the history's selection, although both read the same
    // table.
    EXPECT_EQ(column(history, 2), "5|10");
    history.press(Close);
    EXPECT_EQ(ui::open_count("ARCHRSRQ2"), 0);
    EXPECT_EQ(GLOBALRESPONSE, 2);
    leave(form);

    form = request_form(2);  // a customer without archived requests
    form.press(FormHistory);
    history = driver.window_of_thread(requests.thread());
    ASSERT_EQ(history.title(), kArchive);
    EXPECT_EQ(history.rows(List), 0);
    history.press(Close);
    leave(form);

    form = request_form(3);  // customer number 0
    const int beeps = driver.beeps();
    form.press(FormHistory);
    EXPECT_EQ(driver.beeps(), beeps + 1);
    EXPECT_EQ(driver.window_of_thread(requests.thread()).title(), kRequests);
}

// The archive row is made by the request form's decline, on the day the
// request was opened.
TEST_F(Archive, ViewShowsTheRowOkKeepsItAndExitRefreshes) {
    const std::int32_t day = rt::today();
    archived(5, "Ada Moss", 1, day - 2);
    archived(6, "Ada Moss", 1, day - 1);
    open_request(42, "Ben Hale");
    auto form = request_form(1);
    // Declining and saving moves request 42 to the archive through the program's own path, so the
    // test covers the row the form writes and not one made by a helper.
    form.choose(FormApproval, Decline);
    form.press(FormSave);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;

    auto w = open_archive();
    w.choose(Sheet, 2);                        // "By Request": 42, 6, 5
    EXPECT_EQ(trim(w.cell(List, 1, 5)), "0");  // closed on its opening day
    w.select_row(List, 1);
    w.press(View);
    auto view = driver.window_of_thread(w.thread());
    ASSERT_EQ(view.title(), kView);
    EXPECT_EQ(view.text(Customer), "Ben Hale");
    // The same zero that the list shows as "0" is blank here, because the b in the picture blanks
    // a zero value.
    EXPECT_EQ(trim(view.text(Days)), "");  // "@n_3b"
    EXPECT_TRUE(view.control(23).def.readonly);
    EXPECT_FALSE(view.control(Ok).def.hidden);
    view.press(Ok);
    EXPECT_EQ(driver.window_of_thread(w.thread()).title(), kArchive);
    EXPECT_EQ(GLOBALRESPONSE, 1);
    EXPECT_EQ(w.window()->choice(List), 1);
    EXPECT_EQ(selected(w, 2), "42");

    w.select_row(List, 2);
    w.press(View);
    view = driver.window_of_thread(w.thread());
    EXPECT_EQ(trim(view.text(Number)), "6");
    // Written straight to the table while the view is open. The list can show request 7 afterwards
    // only if it reads its page again on return.
    archived(7, "Ada Moss", 1, day);  // another station archives meanwhile
    view.press(Exit);
    EXPECT_EQ(GLOBALRESPONSE, 2);
    EXPECT_EQ(column(w, 2), "42|7|6|5");  // the page read again
    EXPECT_FALSE(driver.pending());
}

// Number 41 is not in the archive: the view still opens, but with blank fields and without its Ok
// button, and Print gives three beeps and no job. Number 40000 is there, so the same button prints
// it.
TEST_F(Archive, TheViewByNumberShowsAnEmptyRecordWhenNotArchived) {
    archived(40000, "Dan Dee", 2, rt::today());
    start_with_number(41, DISPREQT2);
    auto view = driver.window(kView);
    EXPECT_TRUE(view.control(Ok).def.hidden);
    EXPECT_EQ(view.text(Customer), "");
    EXPECT_EQ(trim(view.text(Number)), "");
    const int beeps = driver.beeps();
    view.press(Print);
    EXPECT_EQ(driver.beeps(), beeps + 3);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(driver.has_window(kView));  // the view stays
    view.press(Exit);
    EXPECT_EQ(GLOBALRESPONSE, 2);

    start_with_number(40000, DISPREQT2);
    view = driver.window(kView);
    EXPECT_EQ(view.text(Customer), "Dan Dee");
    view.press(Print);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_TRUE(has(printer.jobs[0][0].text, "Request #: 40000")) << printer.jobs[0][0].text;
    EXPECT_TRUE(has(printer.jobs[0][0].text, "Dan Dee"));
}

TEST_F(Archive, TheArchivedPrintHasTheCompanyNameTheTimeAndTheCloseLine) {
    // A fixed clock lets the time on the page be compared with rt::clock() after the print; a
    // running clock could have moved on in between.
    driver.set_now(std::chrono::system_clock::from_time_t(1718373600));  // 14 June 2024, 14:00 UTC
    archived(9, "Ada Moss", 2, rt::today() - 4);
    // The print holds the archive itself: nobody else has it open.
    services::release_use(FILECLRQ);
    rt::table(FILECLRQ).close();
    start_with_number(9, PRTARQST);
    // Takes back the use given up above, so that TearDown's release is matched.
    services::take_use(FILECLRQ);
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].size(), 1u);
    const Page& p = printer.jobs[0][0];
    // Values follow from the row above: closed at today - 4, which is 10 June, with the default 3
    // days open and an estimate of 250.
    for (const char* text : {"Harbour Office Ltd", "Archived Resources Request", "Request #: 9", "Customer: Ada Moss",
                             "Esimated Cost: $250.00", "Cost Variance", "Opened By: Cal Clerk", "Evaluated By: Bo Boss",
                             "Close Date: 06/10/24", "Disposition: Declined", "Days Open: 3", "Kept for the record"})
        EXPECT_TRUE(has(p.text, text)) << text << "\n" << p.text;
    EXPECT_TRUE(has(p.text, shown("@d1", rt::today()))) << p.text;
    EXPECT_TRUE(has(p.text, shown("@t3", rt::clock()))) << p.text;
    EXPECT_FALSE(has(p.text, "Harbour Office\n"));  // not the profile's name
    EXPECT_FALSE(has(p.text, "Department Rep:"));
    EXPECT_FALSE(has(p.text, "Approved"));

    const int beeps = driver.beeps();
    // Request 8 is not archived, so nothing is printed and the job count stays at the one from
    // before.
    start_with_number(8, PRTARQST);
    EXPECT_EQ(driver.beeps(), beeps + 3);
    EXPECT_EQ(printer.jobs.size(), 1u);
}

TEST_F(Archive, TheRequestPrintTicksItsBoxes) {
    struct Case {
        const char* support;
        std::uint8_t approved, declined;
        bool support_ticked;
    };
    // Support counts only as a capital S; a small s leaves the box empty. The other two are ticked
    // by a value other than zero, so 2 and 255 count like 1, and both can be ticked together.
    for (const Case c : {Case{"S", 0, 0, true}, Case{"", 0, 0, false}, Case{"s", 2, 0, false}, Case{"", 1, 1, false},
                         Case{"", 0, 255, false}}) {
        SCOPED_TRACE(std::string(c.support) + "/" + std::to_string(c.approved) + "/" + std::to_string(c.declined));
        rt::Table& t = rt::table(FILERQST);
        t.clear();
        RQT->REQNUM = 42;
        t.get(RQT_RQ_KEY);
        // From the second case on, request 42 is still there from the case before and must go
        // before it is added again. In the first case the read fails and there is nothing to
        // erase.
        if (rt::table_error() == 0) t.erase();
        open_request(42, "Ben Hale");
        RQT->REQNUM = 42;
        // Adding the request cleared the record, so it is read back before the three fields are
        // changed and written.
        t.get(RQT_RQ_KEY);
        RQT->SUPPORT = c.support;
        RQT->APPNUM = c.approved;
        RQT->STATNUM = c.declined;
        t.put();
        printer.jobs.clear();
        start_with_number(42, PRTREQST);
        ASSERT_EQ(printer.jobs.size(), 1u);  // no lines: the lists beep
        const Page& p = printer.jobs[0][0];
        EXPECT_EQ(ticked(p.image, "Systems Support"), c.support_ticked);
        EXPECT_EQ(ticked(p.image, "Approved"), c.approved != 0);
        EXPECT_EQ(ticked(p.image, "Request Declined"), c.declined != 0);
    }
}

// One press prints two jobs, the request and its hardware list. The software list has no lines and
// gives the single beep instead. Four hardware lines make 10 + 1300 + 500 + 25 = 1835, while the
// line of request 7 must stay out of both the list and the total.
TEST_F(Archive, TheFormPrintsTheRequestThenItsHardwareAndBeepsForNoSoftware) {
    open_request(42, "Ben Hale");
    line(FILERRHW, 42, "Zed Supply", "Cable", 10);
    line(FILERRHW, 42, "Parts Depot", "Tower 500", 1300);
    line(FILERRHW, 42, "Parts Depot", "Desk 200", 500);
    line(FILERRHW, 42, "", "Mouse", 25);
    line(FILERRHW, 7, "Parts Depot", "Another request's", 99);
    auto form = request_form(1);
    const int beeps = driver.beeps();
    form.press(FormPrint);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    EXPECT_EQ(driver.beeps(), beeps + 1);
    ASSERT_EQ(printer.jobs.size(), 2u);
    const std::string page = printer.jobs[0][0].text;
    for (const char* text :
         {"Harbour Office", "Resources Request", "Request #: 42", "Customer: Ben Hale", "Request: Colour printer",
          "Priority: 3", "The reading room prints in colour.", "Estimated Cost:", "Actual Cost: $1,835.00",
          "Evaluation", "Department Rep:", "Info Svcs Rep:", "Executive Mgt:", "Date:"})
        EXPECT_TRUE(has(page, text)) << text << "\n" << page;
    ASSERT_EQ(printer.jobs[1].size(), 1u);
    const std::string list = printer.jobs[1][0].text;
    EXPECT_TRUE(has(list, "Resources Request Hardware"));
    EXPECT_FALSE(has(list, "Another request's"));
    // A missing item gives npos, the largest possible position. The chain of less-than checks
    // together with the final one on "Cable" therefore also proves that each of the four items was
    // found.
    const auto at = [&](const char* item) { return list.find(std::string("Item: ") + item); };
    EXPECT_LT(at("Mouse"), at("Desk 200"));  // the blank vendor first
    EXPECT_LT(at("Desk 200"), at("Tower 500"));
    EXPECT_LT(at("Tower 500"), at("Cable"));
    EXPECT_NE(at("Cable"), std::string::npos);
    EXPECT_TRUE(has(list, "Grand Total $1,835.00")) << list;
    EXPECT_EQ(driver.window_of_thread(requests.thread()).title(), kRequests);  // back on the form
}

TEST_F(Archive, ALongListRepeatsItsHeaderAndTotalsOnceAfterTheLast) {
    open_request(40000, "Ben Hale");  // past the old 16-bit numbers
    double sum = 0;
    // Prices 1 to 30 add up to 30 * 31 / 2 = 465, and thirty lines need more than one page. The
    // names run from "Item 101" to "Item 130", so the last one must stand on the last page.
    for (int i = 1; i <= 30; ++i) {
        line(FILERRHW, 40000, "Parts Depot", ("Item " + std::to_string(100 + i)).c_str(), i);
        sum += i;
    }
    line(FILERRSW, 40000, "Parts Depot", "Free Viewer", 0);
    const int beeps = driver.beeps();
    start_with_number(40000, PRTREQST);
    // Both lists have lines this time, so neither beeps and three jobs come out: the request, the
    // hardware and the software.
    EXPECT_EQ(driver.beeps(), beeps);
    ASSERT_EQ(printer.jobs.size(), 3u);
    const Job& hardware = printer.jobs[1];
    ASSERT_GT(hardware.size(), 1u);
    int totals = 0;
    for (std::size_t i = 0; i < hardware.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(has(hardware[i].text, "Pg " + std::to_string(i + 1))) << hardware[i].text;
        EXPECT_TRUE(has(hardware[i].text, "Resources Request Hardware"));
        EXPECT_TRUE(has(hardware[i].text, "Request #: 40000"));
        // Adds 1 for a page that carries the total, so the sum must be 1 after the last page.
        totals += has(hardware[i].text, "Grand Total");
    }
    EXPECT_EQ(totals, 1);
    EXPECT_TRUE(has(hardware.back().text, "Item: Item 130"));
    EXPECT_TRUE(has(hardware.back().text, "Grand Total $465.00"));
    EXPECT_EQ(sum, 465);
    const std::string software = printer.jobs[2][0].text;
    EXPECT_TRUE(has(software, "Resources Request Software"));
    EXPECT_TRUE(has(software, "Item: Free Viewer"));
    EXPECT_TRUE(has(software, "Grand Total\n")) << software;  // a zero total prints blank
}

TEST_F(Archive, ARequestThatCannotBeReadPrintsNothing) {
    const int beeps = driver.beeps();
    // Starts at -1, a value no request here has, so that 42 afterwards shows that PRTREQST
    // returned and the record was looked at.
    std::int32_t left = -1;
    driver.start([&left] {
        REQNHOLD = 42;
        PRTREQST();
        left = RQT->REQNUM;
    });
    EXPECT_EQ(driver.beeps(), beeps + 3);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_EQ(left, 42);  // a cleared record carrying the number
}

}  // namespace
