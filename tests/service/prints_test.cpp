// The one-page printouts of a call, a ticket and a scheduled ticket, from
// the forms' print buttons as a person presses them; each printed job is read
// back through the page reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "service/calls.h"
#include "service/prints.h"
#include "service/tickets.h"
#include "tests/service/site.h"
#include "tests/support/golden.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rt::testing::WindowHandle;
namespace b = rt::button;

namespace rp = rt::report;

// Keeps each job's first page image beside its text.
class RecordingPrinter : public testsupport::RecordingPrinter {
public:
    // Reads the first page file itself before handing the job to the base printer, which keeps the
    // text. A job without pages adds no image, so images and jobs match index for index only while
    // each job has a page.
    bool print(const rp::PrintJob& job) override {
        if (!job.pages.empty()) images.push_back(*rp::read_page_file(job.pages.front()));
        return testsupport::RecordingPrinter::print(job);
    }
    std::vector<rp::PageImage> images;
};

// The page's rows joined by newlines, runs of blanks made one.
std::string flat(const testsupport::PageText& page) {
    std::string out;
    for (const std::string& row : page) {
        std::string r;
        // A blank is kept only after a non-blank, so leading blanks vanish and "Call #:     42"
        // becomes "Call #: 42". Expected texts can then ignore column widths. One blank may stay
        // at a row's end.
        for (char c : row)
            if (c != ' ' || (!r.empty() && r.back() != ' ')) r += c;
        out += r + "\n";
    }
    return out;
}

// The row of the page holding `text`, -1 when none.
int row_of(const testsupport::PageText& page, const std::string& text) {
    for (std::size_t i = 0; i < page.size(); ++i)
        if (page[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

// Finds the first text item that equals the given text once its outer blanks are cut off; a longer
// text containing it doesn't match. The result points into page.items, so it is good only while
// the page lives unchanged, and it is null when nothing matches.
const rp::PageItem* text_item(const rp::PageImage& page, const std::string& text) {
    for (const rp::PageItem& it : page.items) {
        if (it.kind != rp::PageItem::Kind::Text) continue;
        const auto from = it.text.find_first_not_of(' ');
        // For "  42 " from is 2 and the last non-blank is 3, so 3 + 1 - 2 = 2 characters are
        // compared. An all-blank item has no from and is passed over.
        if (from != std::string::npos && it.text.substr(from, it.text.find_last_not_of(' ') + 1 - from) == text)
            return &it;
    }
    return nullptr;
}

// Whether the check box drawn just left of `caption` is crossed.
bool ticked(const rp::PageImage& page, const std::string& caption) {
    // A missing caption or box is reported as a test failure here, so the false returned with it
    // can't pass for an unticked box.
    const rp::PageItem* label = text_item(page, caption);
    if (!label) {
        ADD_FAILURE() << "no " << caption;
        return false;
    }
    for (const rp::PageItem& box : page.items) {
        const int side = box.y2 - box.y;
        // The box must share the caption's top edge, end at or before its left edge, and be no
        // farther away than its own height: a box 100 high ending at 1400 belongs to a caption at
        // 1450, not to one at 1600.
        if (box.kind != rp::PageItem::Kind::Box || box.y != label->y || box.x2 > label->x ||
            label->x - box.x2 > side)
            continue;
        // The cross is known by one stroke that starts in the box's top left corner and reaches
        // its right edge. The first box that fits the caption decides.
        for (const rp::PageItem& l : page.items)
            if (l.kind == rp::PageItem::Kind::Line && l.x == box.x && l.y == box.y && l.x2 == box.x2) return true;
        return false;
    }
    ADD_FAILURE() << "no box beside " << caption;
    return false;
}

// Signs on to the program with a cached customer and a second user in place, so that each test
// starts from the main frame. Members are destroyed in reverse order: the driver goes first, and
// the workspace with its files last.
class Prints : public ::testing::Test {
protected:
    void SetUp() override {
        // The open counts and the environment variable can outlive a single test, so both are
        // reset before the site is prepared. The customer and user rows are put in before the
        // program starts.
        ui::reset_open_counts();
        unsetenv(services::handover::kEnvironment);
        site::prepare();
        site::add_cached_customer(1, "Ada Moss", 1, "ACCOUNTING");
        site::user(2, "TECH", "Tech1", "Technician", "1");
        site::start(d);
        site::enter(d);
    }
    // A new record's form, from the list of the frame's menu item.
    WindowHandle form(const char* menu, const char* item, int new_button, const char* form_title) {
        // The menu item and the list window it opens carry the same title, so item serves for
        // both. The list stays open behind the form; a test that goes back to the menu closes it
        // first.
        d.window(vlmservc::kFrameTitle).menu({menu, item});
        d.window(item).press(new_button);
        return d.window(form_title);
    }
    // Archived call 77, transferred and closed after 4 days, and ticket 88,
    // closed on its opening day.
    static void add_archived() {
        // Writes the rows straight into the archive tables, without going through the forms, and
        // leaves both tables open. Fields not set here stay as clear left them.
        rt::Table& calls = rt::table(FILECLRV);
        calls.open();
        calls.clear();
        CLV->CALLNUM = 77;
        CLV->CUSTNAME = "Ada Moss";
        CLV->PROBABST = "Screen flickers";
        CLV->SOLUTYPE = "Cable replaced";
        CLV->SUPPORT = 1;
        CLV->STATNUM = 1;
        CLV->CDURAT = 4;
        calls.add();
        ASSERT_EQ(rt::table_error(), 0);
        rt::Table& tickets = rt::table(FILECLPT);
        tickets.open();
        tickets.clear();
        CLP->SUPNUM = 88;
        CLP->CUSTNAME = "Ada Moss";
        CLP->SUPABST = "Printer jams";
        CLP->ORNAME = "System Manager";
        CLP->CDURAT = 0;
        // Hundredths of a second counted from 1: 3 * 360000 + 1 = 1080001 prints as 03:00.
        CLP->TSKTIME = 3 * 360000 + 1;
        tickets.add();
        ASSERT_EQ(rt::table_error(), 0);
    }
    testsupport::TempWorkspace ws;
    RecordingPrinter printer;
    Driver d;
};

TEST_F(Prints, ANewCallPrintsWhatIsTypedWithItsNumberBeforeItIsSaved) {
    site::set_company(STP.COUNTCSR, "41");
    auto call = form("Help Desk", "Update Help Desk", 10, "Update Help Desk Calls");
    call.press(42);  // Print Call, incomplete: nothing printed
    EXPECT_EQ(d.answer_message(b::Ok).text, "Help Desk Call is Incomplete");
    EXPECT_TRUE(printer.jobs.empty());
    call.type(10, "Ada Moss");
    call.choose(18, 1);
    call.type(22, "Screen flickers");
    call.press(42);
    ASSERT_EQ(printer.jobs.size(), 1u);
    ASSERT_EQ(printer.jobs[0].size(), 1u);
    const std::string page = flat(printer.jobs[0][0]);
    for (const char* text : {"Acme Support", "Help Desk Call", "Call #: 42", "Customer: Ada Moss",
                             "Department: ACCOUNTING", "Supt Catgy: HARDWARE", "Incident: Screen flickers",
                             "Opened By: System Manager", "Systems Support", "Close Call"})
        EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
    EXPECT_TRUE(site::calls().empty());  // printing saves nothing
    call.press(45);
    d.answer_message(b::No);
}

TEST_F(Prints, ATicketAndAScheduledTicketPrintTheirOwnLayouts) {
    // Each new form takes a number even if it is never saved: the ticket gets 311 and is dropped,
    // so the scheduled ticket after it gets 312.
    site::set_company(STP.COUNTGNR, "310");
    auto ticket = form("Systems Support", "Update Systems Support", 11, "Update Systems Support Tickets");
    ticket.type(10, "Ada Moss");
    ticket.choose(18, 1);
    ticket.type(22, "Printer jams");
    ticket.type(34, "0130");
    ticket.press(44);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const testsupport::PageText& one = printer.jobs[0][0];
    const std::string page = flat(one);
    for (const char* text : {"Systems Support Ticket", "Ticket #: 311", "Open Date:", "Customer: Ada Moss",
                             "Incident: Printer jams", "Assigned To: System Manager", "Close Ticket",
                             "Task Time: 01:30", "Solution:"})
        EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;
    // The header above the customer lines, the resolution below the comments.
    EXPECT_LT(row_of(one, "Ticket #:"), row_of(one, "Customer:"));
    EXPECT_LT(row_of(one, "Customer:"), row_of(one, "Supt Catgy:"));
    EXPECT_LT(row_of(one, "Comments:"), row_of(one, "Opened By:"));
    EXPECT_EQ(row_of(one, "Opened By:"), row_of(one, "Close Ticket"));
    ticket.press(47);
    d.answer_message(b::No);
    d.window("Update Systems Support").close();

    d.window(vlmservc::kFrameTitle).menu({"Systems Support", "Update Support Schedule"});
    d.window("Update Systems Support Schedule").press(10);
    auto scheduled = d.active();
    // These controls are numbered one lower than on the ticket form: 9, 17 and 21 for its 10, 18
    // and 22.
    scheduled.type(9, "Ada Moss");
    scheduled.choose(17, 1);
    scheduled.type(21, "Replace the toner");
    // The second choice is the Technician added in SetUp; the ticket above, where nobody was
    // chosen, shows System Manager.
    scheduled.choose(30, 2);
    scheduled.press(37);
    ASSERT_EQ(printer.jobs.size(), 2u);
    const std::string plan = flat(printer.jobs[1][0]);
    for (const char* text : {"Scheduled Systems Support Ticket", "Ticket #: 312", "Scheduled Date:",
                             "Assigned To: Technician"})
        EXPECT_NE(plan.find(text), std::string::npos) << text << " in\n" << plan;
    // The scheduled layout has no place for closing facts, so these captions must be missing
    // altogether, not just left without values.
    for (const char* text : {"Close Ticket", "Task Time", "Solution"})
        EXPECT_EQ(plan.find(text), std::string::npos) << text << " in\n" << plan;
    scheduled.press(40);
    d.answer_message(b::No);
}

// The archive's pages, started as the archive views start them: the number
// is read once at the start, and a row gone from the archive beeps three
// times and prints nothing.
TEST_F(Prints, AnArchivedCallAndTicketPrintWithTheirClosingFacts) {
    add_archived();
    struct Case {
        void (*print)();
        std::int32_t* hold;
        std::int32_t number;
        std::vector<const char*> texts;
    };
    const Case cases[] = {
        {service::PRTACALL, &CALNHOLD, 77,
         {"Archived Help Desk Call", "Call #: 77", "Close Date:", "Days Open: 4", "Customer: Ada Moss",
          "Incident: Screen flickers", "Systems Support", "Close Call", "Solution: Cable replaced"}},
        {service::PRTASUPT, &SUPTHOLD, 88,
         {"Archive Systems Support Ticket", "Ticket #: 88", "Task Time: 03:00", "Days Opn: 0",
          "Opened By: System Manager", "Close Ticket", "Incident: Printer jams"}},
    };
    for (const Case& c : cases) {
        printer.jobs.clear();
        *c.hold = c.number;
        // The hold changes after this start and before d.run(), so the page can show c.number only
        // if the procedure has copied it by the time the start returns.
        rt::start(c.print);
        *c.hold = 1;  // a later view's number does not reach this print
        d.run();
        ASSERT_EQ(printer.jobs.size(), 1u) << c.texts[0];
        const std::string page = flat(printer.jobs[0][0]);
        for (const char* text : c.texts) EXPECT_NE(page.find(text), std::string::npos) << text << " in\n" << page;

        // The count of beeps runs on through the whole test, so only the difference is checked.
        // The number after the stored one, 78 or 89, has no archive row; jobs still holds the one
        // print from above.
        const int beeps = d.beeps();
        *c.hold = c.number + 1;
        rt::start(c.print);
        d.run();
        EXPECT_EQ(d.beeps(), beeps + 3) << c.texts[0];
        EXPECT_EQ(printer.jobs.size(), 1u) << c.texts[0];
    }
}

// Where each layout puts a few of its captions, values and rules, in
// thousandths of an inch from the page's top left: the header band starts
// at (1000, 1000), the archive's at (1000, 500), the detail at (1000, 2000).
TEST_F(Prints, EachLayoutPlacesItsFieldsWhereItsPageSaysOnThePageImage) {
    add_archived();
    struct Spot {
        const char* text;  // "": a rule starting there
        int x, y;
    };
    struct Case {
        const char* title;
        std::function<void()> print;
        std::vector<Spot> spots;
    };
    auto call = [] {
        rt::table(FILECSRV).clear();
        CSR->CALLNUM = 42;
        CSR->CUSTNAME = "Ada Moss";
        CSR->SUPPORT = 1;
        PRTHCALL();
    };
    // Makes the print for either ticket layout from one fill. The returned lambda copies
    // procedure, because the parameter itself is gone by the time the print runs.
    auto ticket = [](void (*procedure)()) {
        return [procedure] {
            rt::table(FILECSPT).clear();
            CSP->SUPNUM = 311;
            CSP->CUSTNAME = "Ada Moss";
            procedure();
        };
    };
    // As an archive view starts its print: the hold set, then the start.
    auto archived = [](void (*procedure)(), std::int32_t* hold, std::int32_t number) {
        return [=] {
            *hold = number;
            rt::start(procedure);
        };
    };
    // Positions add the band's corner to the field's place in it: Ada Moss at (2042, 2313) lies
    // 1042 right of and 313 below the detail's (1000, 2000). Moving a band or a field in a layout
    // means changing these numbers.
    const Case cases[] = {
        {"Help Desk Call", call,
         {{"Call #:", 1208, 1938}, {"Open Time:", 5583, 1938}, {"", 1000, 2146}, {"Customer:", 1208, 2313},
          {"Ada Moss", 2042, 2313}, {"Department Phone:", 4542, 2625}, {"Incident:", 1198, 3698},
          {"Opened By:", 1417, 6167}, {"Solution:", 1417, 7000}, {"", 1000, 7729}}},
        {"Systems Support Ticket", ticket(PRTSUPRT),
         {{"Ticket #:", 1208, 1938}, {"Open Date:", 3396, 1938}, {"", 1000, 2146}, {"Ada Moss", 2042, 2313},
          {"Supt Catgy:", 1198, 3344}, {"Severity:", 5885, 3344}, {"Assigned To:", 1417, 6583},
          {"Task Time:", 5271, 6583}, {"Solution:", 1417, 7000}, {"", 1000, 7729}}},
        {"Scheduled Systems Support Ticket", ticket(PRTSCHED),
         {{"Scheduled Date:", 3188, 1938}, {"Customer:", 1208, 2313}, {"Opened By:", 1417, 6167},
          {"Assigned To:", 1417, 6583}, {"", 1000, 7521}}},
        {"Archived Help Desk Call", archived(service::PRTACALL, &CALNHOLD, 77),
         {{"Call #:", 1208, 1354}, {"Open Time:", 4219, 1354}, {"Days Open:", 5865, 1354},
          {"Close Date:", 2563, 1646}, {"Close Time:", 4229, 1646}, {"", 1000, 1854}, {"Customer:", 1229, 2208},
          {"Ada Moss", 2063, 2208}, {"Department Phone:", 4563, 2521}, {"Opened By:", 1417, 6167},
          {"Solution:", 1417, 7000}, {"", 1000, 7521}}},
        {"Archive Systems Support Ticket", archived(service::PRTASUPT, &SUPTHOLD, 88),
         {{"Ticket #:", 1208, 1354}, {"Open Date:", 2552, 1354}, {"Task Time:", 5865, 1354},
          {"Close Date:", 2563, 1646}, {"Days Opn:", 5896, 1646}, {"", 1000, 1854}, {"Customer:", 1229, 2208},
          {"Ada Moss", 2063, 2208}, {"Department:", 1229, 2521}, {"Customer Phone:", 4563, 2208},
          {"Assigned To:", 1417, 6583}, {"Solution:", 1417, 7000}, {"", 1000, 7521}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        printer.images.clear();
        rt::start(c.print);
        d.run();
        ASSERT_EQ(printer.images.size(), 1u);
        const rp::PageImage& page = printer.images[0];
        // text_item compares whole texts, so "Help Desk Call" isn't met by "Archived Help Desk
        // Call".
        ASSERT_NE(text_item(page, c.title), nullptr);
        for (const Spot& s : c.spots) {
            if (*s.text == 0) {
                // A rule is a line whose two ends share a height; its length isn't checked.
                EXPECT_TRUE(std::any_of(page.items.begin(), page.items.end(), [&](const rp::PageItem& it) {
                    return it.kind == rp::PageItem::Kind::Line && it.x == s.x && it.y == s.y && it.y2 == s.y;
                })) << "a rule at " << s.x << ", " << s.y;
                continue;
            }
            const rp::PageItem* it = text_item(page, s.text);
            ASSERT_NE(it, nullptr) << s.text;
            EXPECT_EQ(it->x, s.x) << s.text;
            EXPECT_EQ(it->y, s.y) << s.text;
        }
    }
}

// A call transferred to systems support from the call form reaches the
// archive; its page has "Systems Support" ticked and its days open, where a
// call closed without a transfer has only "Close Call" ticked.
TEST_F(Prints, AnArchivedTransferredCallPrintsSystemsSupportTickedAndItsDaysOpen) {
    constexpr int kModify = 11, kAssign = 33, kClose = 37, kSave = 44;
    const int today = static_cast<int>(rt::today());
    site::add_call(5, "Open Call", today - 3);
    site::add_call(6, "Open Call", today - 2, "Bo Lind");
    d.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
    auto list = d.window("Update Help Desk");
    // Call 5 is the first row; it is given to the technician and saved without pressing the close
    // button.
    list.select_row(1, 1);
    list.press(kModify);
    d.window("Update Help Desk Calls").choose(kAssign, 2);  // Technician: ticks "Systems Support"
    d.window("Update Help Desk Calls").press(kSave);
    // Saving the transfer took call 5 off this list, so row 1 is now call 6, which is closed in
    // the ordinary way.
    list.select_row(1, 1);
    list.press(kModify);
    d.window("Update Help Desk Calls").press(kClose);
    d.window("Update Help Desk Calls").press(kSave);
    ASSERT_EQ(site::archived().size(), 2u);

    struct Case {
        std::int32_t number;
        const char* days;
        bool transferred;
    };
    // The days follow from the open dates: a call opened three days ago prints 3, one opened two
    // days ago prints 2. The two boxes exclude each other here, hence the negated check for Close
    // Call.
    for (const Case c : {Case{5, "Days Open: 3", true}, Case{6, "Days Open: 2", false}}) {
        SCOPED_TRACE(c.number);
        printer.jobs.clear();
        printer.images.clear();
        CALNHOLD = c.number;
        rt::start(service::PRTACALL);
        d.run();
        ASSERT_EQ(printer.images.size(), 1u);
        const std::string page = flat(printer.jobs[0][0]);
        EXPECT_NE(page.find(c.days), std::string::npos) << page;
        EXPECT_EQ(ticked(printer.images[0], "Systems Support"), c.transferred);
        EXPECT_EQ(ticked(printer.images[0], "Close Call"), !c.transferred);
    }
}

// An archive view that starts a print and closes at once gives back its use
// of the archive before the print runs; the print holds its own.
TEST_F(Prints, AnArchivedPrintStartedByAViewClosedAtOnceStillPrints) {
    add_archived();
    // add_archived leaves both tables open. Closing them here leaves the view and the print as the
    // only users, so a print without a use of its own would show.
    rt::table(FILECLRV).close();
    rt::table(FILECLPT).close();
    struct Case {
        const rt::TableDecl* table;
        std::int32_t* hold;
        std::int32_t number;
        void (*print)();
        const char* text;
    };
    for (const Case& c : {Case{&FILECLRV, &CALNHOLD, 77, service::PRTACALL, "Call #: 77"},
                          Case{&FILECLPT, &SUPTHOLD, 88, service::PRTASUPT, "Ticket #: 88"}}) {
        printer.jobs.clear();
        const int beeps = d.beeps();
        // Plays the view: it takes a use of the table, sets the hold, starts the print and
        // returns, which ends view. Capturing c by value gives the started procedure its own copy.
        rt::start([c] {
            services::TableUses view{c.table};
            *c.hold = c.number;
            rt::start(c.print);
        });
        d.run();
        // A print that can't find its row beeps, so an unchanged count shows that the row was
        // read.
        EXPECT_EQ(d.beeps(), beeps) << c.text;
        ASSERT_EQ(printer.jobs.size(), 1u) << c.text;
        EXPECT_NE(flat(printer.jobs[0][0]).find(c.text), std::string::npos) << c.text;
    }
}

}  // namespace
