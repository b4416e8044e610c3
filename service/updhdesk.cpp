// UPDHDESK: every open call, in seven orders; "&New" and "&Modify" call
// FORMDESK. Calls leave the list only by the form's close or transfer.
// UPDHDESK2 and UPDHDESK3: the open calls of one user or one category, one
// list but for its filter.
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "common/ui/browse.h"
#include "runtime/core/control_names.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "service/calls.h"

namespace {

namespace def = rt::def;
using rt::Align;

// Every column a call list shows; each list names its own, in its order.
std::vector<ui::BrowseColumn> call_columns(std::initializer_list<rt::FieldRef> fields) {
    // Built once, on the first call, and then shared by every call list. The language guards that
    // first initialization even when two lists open on different threads.
    static const std::vector<ui::BrowseColumn> all = {
        {CSR.PRIORITY, {"Prty", "@n3", 18, Align::Center, 0, Align::Center}},
        {CSR.CALLNUM, {"Call", "@n_6", 31, Align::Right, 2, Align::Center}},
        {CSR.OPNDATE, {"Date", "@d1", 36, Align::Center, 0, Align::Center}},
        {CSR.OPNTIME, {"Time", "@t3", 32, Align::Center, 0, Align::Center}},
        {CSR.PROBCAT, {"Support Category", "@s40", 80, Align::Left, 2, Align::Center}},
        {CSR.STATUS, {"Status", "@s10", 40, Align::Left, 2, Align::Center}},
        {CSR.PROBABST, {"Incident", "@s60", 120, Align::Left, 2, Align::Center}},
        {CSR.CUSTNAME, {"Customer", "@s40", 80, Align::Left, 2, Align::Center}},
        {CSR.CPHONE, {"Cust Phone", "@P(###)###-####P", 56, Align::Left, 2, Align::Center}},
        {CSR.DEPTNAME, {"Department:", "@s40", 80, Align::Left, 2, Align::Center}},
        {CSR.ASNAME, {"Opened By", "@s40", 80, Align::Left, 2}},
    };
    std::vector<ui::BrowseColumn> out;
    // The outer loop runs over the caller's fields, so the result follows the caller's order and
    // not the table's: owned_by names PROBABST before PROBCAT and gets them that way round. A
    // field that has no entry in the table is left out without any message, so a new column needs
    // an entry above as well.
    for (const auto& f : fields)
        for (const auto& c : all)
            if (c.field == f) out.push_back(c);
    return out;
}

// The window of the call lists, without its controls.
void call_window(rt::WindowDef& d) {
    d.title = "Update Help Desk";
    d.at = rt::Rect{4, 4, 358, 188};
    d.font = {"Times New Roman", 8};
    d.icon = "VLMDESK1.ICO";
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = "UPDHDESK";
}

// The list is declared with no columns of its own; they are given in the browse declaration. The
// returned value is the list's control number, which depends on what was added before it.
int add_list(rt::WindowDef& d) {
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = "Browsing Records";
    list.hscroll = true;
    return d.add(list);
}

// New, Modify, a hidden Delete, Close and Help, in that order from the number returned.
int add_buttons(rt::WindowDef& d) {
    // The callers' enums rely on this order. With New at 10, Modify is 11, Delete 12, Close 13 and
    // Help 14; in the lists of one owner the same run starts at 7.
    const int first = d.add(def::button("&New").place(197, 148, 45, 14));
    auto modify = def::button("&Modify").place(245, 148, 45, 14);
    modify.default_button = true;
    d.add(modify);
    // Although hidden and disabled, Delete still takes a number. Leaving it out would move Close
    // and Help down by one and put both enums out of step.
    auto del = def::button("&Delete").place(293, 148, 45, 14);
    del.hidden = true;
    del.disabled = true;
    d.add(del);
    d.add(def::button("Close").place(245, 170, 45, 14));
    d.add(def::button("Help").place(293, 170, 45, 14));
    return first;
}

// List 1 and sheet 2 are followed by seven tabs, 3 to 9, so the buttons start at 10. Another tab
// moves every button number up by one.
enum Control : int { kList = 1, kSheet = 2, kInsert = 10, kChange = 11, kDelete = 12, kClose = 13, kHelp = 14 };

// Also the base of the list in UPDMYCAL, which takes it through service::call_list and changes
// parts of it. A change to the columns, sorts or control order therefore shows in both lists.
ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILECSRV;
    b.columns = call_columns({CSR.PRIORITY, CSR.CALLNUM, CSR.OPNDATE, CSR.OPNTIME, CSR.PROBCAT, CSR.STATUS,
                              CSR.PROBABST, CSR.CUSTNAME, CSR.CPHONE, CSR.DEPTNAME, CSR.ASNAME});
    // Severity is the one field named in the sorts below that has no column, so it has to be asked
    // for separately.
    b.also_queued = {CSR.SEVERITY};
    // The sorts pair with the tabs further down by position: the first belongs to "By Priority",
    // the last to "By Department". Add, remove or move both together.
    b.sorts = {
        {.key = CSR_PR_KEY, .locator = CSR.PRIORITY, .blank = {CSR.SEVERITY, CSR.CALLNUM}},
        {.key = CSR_CL_KEY, .locator = CSR.CALLNUM},
        {.key = CSR_DATE_KEY, .locator = CSR.OPNDATE, .stops = ui::Stops::Ends, .blank = {CSR.OPNTIME, CSR.CALLNUM}},
        {.key = CSR_CAT_KEY, .locator = CSR.PROBCAT, .stops = ui::Stops::Ends,
         .blank = {CSR.PRIORITY, CSR.SEVERITY, CSR.CALLNUM}},
        {.key = CSR_STAT_KEY, .locator = CSR.STATUS, .stops = ui::Stops::Ends,
         .blank = {CSR.PRIORITY, CSR.SEVERITY, CSR.CALLNUM}},
        {.key = CSR_CS_KEY, .locator = CSR.CUSTNAME, .stops = ui::Stops::Ends,
         .blank = {CSR.PRIORITY, CSR.SEVERITY, CSR.CALLNUM}},
        {.key = CSR_DP_KEY, .locator = CSR.DEPTNAME, .blank = {CSR.PRIORITY, CSR.SEVERITY, CSR.CALLNUM}},
    };
    rt::WindowDef& d = b.window;
    call_window(d);
    add_list(d);
    rt::added(d, kList);
    rt::add(d, kSheet, def::sheet().place(4, 4, 350, 162));
    for (const char* tab : {"By Priority", "By Call Number", "By Date", "By Category", "By Status", "By Customer",
                            "By Department"})
        d.add(def::tab(tab, kSheet));
    add_buttons(d);
    rt::added(d, kHelp);
    b.controls = {.list = kList,
                  .insert = kInsert,
                  .change = kChange,
                  .del = kDelete,
                  .sheet = kSheet,
                  .close = kClose,
                  .help = kHelp};
    b.open_counter = "UPDHDESK";
    b.form = FORMDESK;
    return b;
}

enum class Owner { User, Category };

// Here the sheet and its four tabs come first, as 1 to 5, so the list is 6 and the buttons run
// from 7 to 11. These numbers can't be mixed with those of Control.
enum OwnedControl : int {
    kOwnedSheet = 1,
    kOwnedList = 6,
    kOwnedInsert = 7,
    kOwnedChange = 8,
    kOwnedDelete = 9,
    kOwnedClose = 10,
    kOwnedHelp = 11
};

// Builds both lists of one owner; only the filter and the counter name depend on the owner.
// Compared with the full list there is no status column, and the date, category and status orders
// are missing.
ui::BrowseDecl owned_by(Owner owner) {
    ui::BrowseDecl b;
    b.table = &FILECSRV;
    b.columns = call_columns({CSR.PRIORITY, CSR.CALLNUM, CSR.OPNDATE, CSR.OPNTIME, CSR.PROBABST, CSR.PROBCAT,
                              CSR.CUSTNAME, CSR.CPHONE, CSR.DEPTNAME, CSR.ASNAME});
    b.also_queued = {CSR.SEVERITY};
    // The fields that follow the customer or department in those two orders, shared so that they
    // stay alike.
    const std::vector<rt::FieldRef> rest = {CSR.PRIORITY, CSR.SEVERITY, CSR.CALLNUM};
    b.sorts = {
        {.key = CSR_PR_KEY, .locator = CSR.PRIORITY, .blank = {CSR.SEVERITY, CSR.CALLNUM}},
        {.key = CSR_CL_KEY, .locator = CSR.CALLNUM},
        {.key = CSR_CS_KEY, .locator = CSR.CUSTNAME, .stops = ui::Stops::Ends, .blank = rest},
        {.key = CSR_DP_KEY, .locator = CSR.DEPTNAME, .blank = rest},
    };
    // The number is taken once, when the list opens: the call form reads
    // other users and categories into the same buffers meanwhile.
    if (owner == Owner::User) b.filter = [] { return rt::where::eq(rt::field(CSR.ASSID), std::int64_t{USR->USRNUM}); };
    else b.filter = [] { return rt::where::eq(rt::field(CSR.PROBID), std::int64_t{CSS->CATNUM}); };

    rt::WindowDef& d = b.window;
    call_window(d);
    rt::add(d, kOwnedSheet, def::sheet().place(4, 4, 350, 162));
    for (const char* tab : {"By Priority", "By Call Number", "By Customer", "By Department"})
        d.add(def::tab(tab, kOwnedSheet));
    add_list(d);
    rt::added(d, kOwnedList);
    add_buttons(d);
    rt::added(d, kOwnedHelp);
    b.controls = {.list = kOwnedList,
                  .insert = kOwnedInsert,
                  .change = kOwnedChange,
                  .del = kOwnedDelete,
                  .sheet = kOwnedSheet,
                  .close = kOwnedClose,
                  .help = kOwnedHelp};
    // Each list has its own counter name, so windows of one are not counted with those of the
    // other.
    b.open_counter = owner == Owner::User ? "UPDHDESK2" : "UPDHDESK3";
    b.form = FORMDESK;
    return b;
}

}  // namespace

// Returns a newly built declaration each time, so the caller may alter it without touching the
// list UPDHDESK opens.
ui::BrowseDecl service::call_list() { return declaration(); }

void UPDHDESK() { ui::Browse(declaration()).run(); }
// The caller must have its user in the FILEUSER buffer before this runs, since the filter reads
// the number from there; UPDHDESK3 needs the category in FILECTSS in the same way.
void UPDHDESK2() { ui::Browse(owned_by(Owner::User)).run(); }
void UPDHDESK3() { ui::Browse(owned_by(Owner::Category)).run(); }
