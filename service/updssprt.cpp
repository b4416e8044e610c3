// The ticket lists: UPDSSPRT (every due ticket), UPDSASSN (the signed-on
// user's due tickets, changed only), UPDSSCHD (tickets planned for a
// later day), UPDSSPRT2 and UPDSSPRT3 (the due tickets of one user or one
// category). One family: a ticket is due from its opening date on, so the
// lists differ by their date filter, tabs, columns and buttons.
#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "common/ui/browse.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"
#include "service/tickets.h"

namespace {

namespace def = rt::def;
using rt::Align;

// The order matters: the values of Due, Mine and Scheduled, 0 to 2, pick the row of the width
// table in columns(). Keep these three first and in this order.
enum class Kind { Due, Mine, Scheduled, User, Category };

bool of_one(Kind kind) { return kind == Kind::User || kind == Kind::Category; }

// What a column has in common across the lists. Widths are left out because they differ from list
// to list, and alignment because it follows the column's position.
struct Column {
    rt::FieldRef field;
    const char* heading;
    const char* picture;
};
const Column kPriority{CSP.PRIORITY, "Prty", "@n3"}, kTicket{CSP.SUPNUM, "Ticket", "@n_6"},
    kDate{CSP.OPNDATE, "Date", "@d1"}, kTime{CSP.OPNTIME, "Time", "@t3"},
    kCategory{CSP.SUPCAT, "Support Category", "@s40"}, kStatus{CSP.STATUS, "Status", "@s10"},
    kIncident{CSP.SUPABST, "Incident", "@s60"}, kCustomer{CSP.CUSTNAME, "Customer", "@s40"},
    kPhone{CSP.CPHONE, "Cust Phone", "@P(###)###-####P"}, kDepartment{CSP.DEPTNAME, "Department", "@s40"},
    kAssigned{CSP.ASNAME, "Assigned To", "@s40"};

// Fields, widths and alignment are matched by position alone, so moving a column means moving its
// width too and checking the index tests that set the alignment.
std::vector<ui::BrowseColumn> columns(Kind kind) {
    if (of_one(kind)) {
        const Column order[] = {kPriority, kTicket,   kDate,  kTime,       kIncident,
                                kCategory, kCustomer, kPhone, kDepartment, kAssigned};
        // Ten widths for the ten columns above; the status column is not shown in these lists.
        const int widths[] = {18, 26, 31, 30, 81, 85, 64, 49, 60, 160};
        std::vector<ui::BrowseColumn> out;
        for (std::size_t i = 0; i < std::size(order); ++i) {
            rt::ListColumn c{order[i].heading, order[i].picture, widths[i]};
            // Priority must stay first and the ticket number second, as the centred and the
            // right-aligned column are chosen by index. The same holds for the other lists below.
            c.align = i == 0 ? Align::Center : i == 1 ? Align::Right : Align::Left;
            c.heading_align = i >= 1 && i <= 8 ? Align::Center : Align::Left;
            out.push_back({order[i].field, c});
        }
        return out;
    }
    const bool scheduled = kind == Kind::Scheduled;
    // The scheduled list swaps incident and category, so in its row of widths the fifth value
    // belongs to the incident and the seventh to the category. In the other two rows it is the
    // reverse.
    const std::vector<Column> order =
        scheduled ? std::vector<Column>{kPriority, kTicket, kDate, kTime, kIncident, kStatus, kCategory, kCustomer,
                                        kPhone, kDepartment, kAssigned}
                  : std::vector<Column>{kPriority, kTicket, kDate, kTime, kCategory, kStatus, kIncident, kCustomer,
                                        kPhone, kDepartment, kAssigned};
    // Times wide enough for "12:58PM", ticket numbers for six digits.
    const int widths[3][11] = {{18, 26, 31, 30, 63, 36, 74, 64, 49, 60, 160},
                               {18, 26, 31, 30, 67, 37, 73, 64, 49, 60, 160},
                               {18, 26, 31, 30, 77, 40, 68, 64, 49, 60, 160}};
    std::vector<ui::BrowseColumn> out;
    for (std::size_t i = 0; i < order.size(); ++i) {
        // User and Category have returned above, so the index stays within the three rows: Due
        // takes row 0, Mine row 1 and Scheduled row 2.
        rt::ListColumn c{order[i].heading, order[i].picture, widths[static_cast<int>(kind)][i]};
        c.align = i == 0 ? Align::Center : i == 1 ? Align::Right : Align::Left;
        // All headings but the first and the last, "Assigned To" at index 10, are centred. The
        // shorter lists stop at 8 for the same reason.
        c.heading_align = i >= 1 && i <= 9 ? Align::Center : Align::Left;
        out.push_back({order[i].field, c});
    }
    return out;
}

// Text and sort travel together, so a tab can't end up showing the order of its neighbour.
struct Tab {
    const char* text;
    ui::SortOrder sort;
};

// The lists of one user or category have four tabs. Of the others, Due has eight, Mine seven
// without the assignment order, and Scheduled seven without the status order.
std::vector<Tab> tabs(Kind kind) {
    const std::vector<rt::FieldRef> rest = {CSP.PRIORITY, CSP.SEVERITY, CSP.SUPNUM};
    if (of_one(kind))
        return {
            {"By Priority", {.key = CSP_PR_KEY, .locator = CSP.PRIORITY, .blank = {CSP.SEVERITY, CSP.SUPNUM}}},
            {"By Customer", {.key = CSP_CS_KEY, .locator = CSP.CUSTNAME, .blank = rest}},
            {"By Department", {.key = CSP_DP_KEY, .locator = CSP.DEPTNAME, .blank = rest}},
            {"By Assignment", {.key = CSP_AS_KEY, .locator = CSP.ASNAME, .blank = rest}},
        };
    std::vector<Tab> t = {
        {"By Priority", {.key = CSP_PR_KEY, .locator = CSP.PRIORITY, .blank = {CSP.SEVERITY, CSP.SUPNUM}}},
        {"By Ticket", {.key = CSP_CL_KEY, .locator = CSP.SUPNUM, .stops = ui::Stops::Ends}},
        {"By Date",
         {.key = CSP_DATE_KEY, .locator = CSP.OPNDATE, .stops = ui::Stops::Ends, .blank = {CSP.OPNTIME, CSP.SUPNUM}}},
        {"By Category", {.key = CSP_CAT_KEY, .locator = CSP.SUPCAT, .stops = ui::Stops::Ends, .blank = rest}},
    };
    if (kind != Kind::Scheduled)
        t.push_back({"By Status", {.key = CSP_STAT_KEY, .locator = CSP.STATUS, .stops = ui::Stops::Ends, .blank = rest}});
    t.push_back({"By Customer", {.key = CSP_CS_KEY, .locator = CSP.CUSTNAME, .blank = rest}});
    t.push_back({"By Department", {.key = CSP_DP_KEY, .locator = CSP.DEPTNAME, .blank = rest}});
    // Mine is filtered to a single assignee, so an order by assignee would have nothing to
    // arrange.
    if (kind != Kind::Mine) t.push_back({"By Assignment", {.key = CSP_AS_KEY, .locator = CSP.ASNAME, .blank = rest}});
    return t;
}

// The session record's user, read when the list opens.
std::int64_t session_user() {
    // Holds the session table for the length of this function. The return value is worked out
    // before it is released, so the number is read while the table is still in use.
    services::TableUses uses{&FILETMUR};
    // Emptied first so that a number left from an earlier read isn't taken for the session's user.
    rt::table(FILETMUR).clear();
    services::records::read_first(FILETMUR);
    // The number is read as signed 16 bits, so values up to 32767 pass unchanged, and is then
    // widened for the filter.
    return static_cast<std::int16_t>(TUR->USRNUM);
}

ui::BrowseDecl declaration(Kind kind) {
    ui::BrowseDecl b;
    b.table = &FILECSPT;
    b.columns = columns(kind);
    b.also_queued = {CSP.SEVERITY};
    // Kept in a variable because it is walked twice, here for the sorts and below for the tab
    // controls. Both walks must use the same sequence.
    const std::vector<Tab> t = tabs(kind);
    for (const Tab& tab : t) b.sorts.push_back(tab.sort);
    // Due from the opening date on; today is taken at every re-read.
    if (kind == Kind::Scheduled)
        b.view_filter = [] { return rt::where::gt(rt::field(CSP.OPNDATE), std::int64_t{rt::today()}); };
    else b.view_filter = [] { return rt::where::le(rt::field(CSP.OPNDATE), std::int64_t{rt::today()}); };
    // The owner's filter is set apart from the date filter: the date is worked out again at each
    // re-read, while the owner stays fixed for the life of the list.
    if (kind == Kind::Mine) b.filter = [] { return rt::where::eq(rt::field(CSP.ASSID), session_user()); };
    // The user or category of the calling form's buffer, taken once when the
    // list opens: the ticket form reads others into those buffers. A
    // category number is compared whole, so one past the ticket's short
    // category field matches no ticket.
    if (kind == Kind::User) b.filter = [] { return rt::where::eq(rt::field(CSP.ASSID), std::int64_t{USR->USRNUM}); };
    // For example, category 70000 is compared as 70000. Cut to 16 bits it would become 4464 and
    // bring up the tickets of another category.
    if (kind == Kind::Category)
        b.filter = [] { return rt::where::eq(rt::field(CSP.SUPID), std::int64_t{CSS->CATNUM}); };

    rt::WindowDef& d = b.window;
    d.title = kind == Kind::Mine        ? "My Support Assignments"
              : kind == Kind::Scheduled ? "Update Systems Support Schedule"
                                        : "Update Systems Support";
    d.icon = kind == Kind::Scheduled ? "VLMSCHD.ICO" : "VLMSUPRT.ICO";
    d.at = rt::Rect{4, 4, 358, 188};
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    if (kind == Kind::Mine) {
        d.status_text = "Update Systems Support";
        d.help_keyword = "Systems Support";
    }
    // Numbers are taken from add() and not from an enum because the number of tabs varies. With
    // eight tabs the list is control 10, with four it is 6.
    const int sheet = d.add(def::sheet().place(4, 4, 350, 162));
    for (const Tab& tab : t) d.add(def::tab(tab.text, sheet));
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = "Browsing Records";
    list.hscroll = true;
    const int at_list = d.add(list);
    // A hidden button is disabled as well, but is still added and keeps its number in the browse
    // controls.
    auto button = [&d](const char* text, int x, int y, bool hidden = false) {
        auto c = def::button(text).place(x, y, 45, 14);
        c.hidden = c.disabled = hidden;
        // The comparison is by content; comparing the two pointers would depend on how the
        // literals are stored.
        c.default_button = std::string_view(text) == "&Modify";
        return d.add(c);
    };
    ui::BrowseControls& c = b.controls;
    c.sheet = sheet;
    c.list = at_list;
    // With New hidden, Modify takes the leftmost place. New and Delete are still declared, so the
    // browse has a control for each action.
    if (kind == Kind::Mine) {
        c.change = button("&Modify", 197, 148);
        c.insert = button("&New", 245, 148, true);
        c.del = button("&Delete", 293, 148, true);
    } else {
        c.insert = button("&New", 197, 148);
        c.change = button("&Modify", 245, 148);
        // Delete is offered in the schedule only. That list opens FORMSCHD, which accepts a delete
        // request, while FORMSUPT refuses it.
        c.del = button("&Delete", 293, 148, kind != Kind::Scheduled);
    }
    c.close = button("Close", 245, 170);
    c.help = button("Help", 293, 170);
    b.open_counter = kind == Kind::Due        ? "UPDSSPRT"
                     : kind == Kind::Mine     ? "UPDSASSN"
                     : kind == Kind::User     ? "UPDSSPRT2"
                     : kind == Kind::Category ? "UPDSSPRT3"
                                              : "UPDSSCHD";
    b.form = kind == Kind::Scheduled ? FORMSCHD : FORMSUPT;
    return b;
}

}  // namespace

void UPDSSPRT() { ui::Browse(declaration(Kind::Due)).run(); }
void UPDSASSN() { ui::Browse(declaration(Kind::Mine)).run(); }
void UPDSSCHD() { ui::Browse(declaration(Kind::Scheduled)).run(); }
void UPDSSPRT2() { ui::Browse(declaration(Kind::User)).run(); }
void UPDSSPRT3() { ui::Browse(declaration(Kind::Category)).run(); }
