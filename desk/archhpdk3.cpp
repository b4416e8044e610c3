// ARCHHPDK3, ARCHSSPT3: the archived calls or tickets of the customer the
// customer database form shows, and DISPDESK, DISPSUPT: one of them, only
// viewed, with its print. One declaration family over the two archives,
// which the help desk's archive lists declare theirs on.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"
#include "common/ui/hand_over.h"
#include "common/ui/form.h"
#include "desk/archive_fields.h"
#include "desk/archive_list.h"
#include "runtime/core/control_names.h"
#include "runtime/table/view.h"

namespace {

namespace def = rt::def;
using desk::Archive;
using desk::ArchiveFields;
using rt::Align;
using ui::Stops;

// The views start the print of their program by name, so a program with
// its own prints of these names gets those.
const services::ByName kPrintCall{"PRTACALL", "Archived Help Desk Call"};
const services::ByName kPrintTicket{"PRTASUPT", "Archive Systems Support Ticket"};

constexpr const char* kCallIcon = "VLMDESK1.ICO";
constexpr const char* kTicketIcon = "VLMSUPRT.ICO";

// ---- the lists -------------------------------------------------------------

// Where each control of a list window goes: the two windows number them
// differently.
struct ListNumbers {
    // first_tab is the number of the first tab; the others take the numbers right after it, six
    // tabs for calls and seven for tickets. Together the numbers must run from 1 without a gap.
    int sheet, first_tab, list, view, close, help;
};

// An entry opens with its width and its justification, as 19C(2) does, then gives the heading
// between tildes and the picture after an @. There are eleven entries, one for each field of
// column_fields() and in the same order. The literals join into one string, so a line break in the
// source means nothing.
constexpr std::string_view kSliceCalls =
    "19C(2)|M~Prty~C(0)@n3@31R(2)|M~Call #~C(0)@n_6@41R(2)|M~Open Date~C(0)@d1@41R(2)|M~Close Date~C(0)@d1@"
    "23C(2)|M~Days~L@n_4@73L(2)|M~Support Category~@s40@77L(2)|M~Incident~@s60@80L(2)|M~Customer~@s40@"
    "57L(2)|M~Cust Phone~@P(###)###-####P@80L(2)|M~Department:~@s40@160L(2)|M~Opened By~@s40@";
constexpr std::string_view kSliceTickets =
    "19C(2)|M~Prty~C(0)@n3@31R(2)|M~Ticket #~C(0)@n_6@37R(2)|M~Opn Date~C(0)@d1@35R(2)|M~Cls Date~C(0)@d1@"
    "23R(2)|M~Days~C(0)@n_4@71L(2)|M~Support Category~L(0)@s40@70L(2)|M~Incident~L(0)@s60@"
    "82L(2)|M~Customer~L(0)@s40@52L(2)|M~Cust Phone~L(0)@P(###)###-####P@80L(2)|M~Department:~@s40@"
    "160L(2)|M~Assigned To~@s40@";

// The columns' fields, in the order of the list formats.
std::vector<rt::FieldRef> column_fields(const ArchiveFields& a) {
    // Entry and field are paired by position. archive_list() compares the two counts but not their
    // meaning, so two fields swapped here would stand under each other's headings without an
    // error.
    return {a.priority, a.number,   a.opndate, a.sdate,    a.cdurat, a.category,
            a.abstract, a.custname, a.cphone,  a.deptname, a.asname};
}

}  // namespace

// The view returned points at a constant of static storage, so it stays valid after the call.
std::string_view desk::slice_columns(Archive kind) { return kind == Archive::Calls ? kSliceCalls : kSliceTickets; }

// Fills one declaration in stages: columns, sort orders, the tabs in the same order as the sorts,
// then the window's controls. The archive kind picks fields, keys, captions and control numbers,
// and options carries what differs between the lists built on it.
ui::BrowseDecl desk::archive_list(Archive kind, const ArchiveList& options) {
    const ArchiveFields& a = desk::archive_fields(kind);
    const bool calls = kind == Archive::Calls;
    ui::BrowseDecl b;
    b.table = a.table;
    const char* phone = "@P(###)###-####P";
    b.columns = {
        {a.priority, {"Prty", "@n3", 20, Align::Center, 0, Align::Center}},
        {a.number, {calls ? "Call #" : "Ticket #", "@n_6", 32, Align::Right, 2, Align::Center}},
        {a.opndate, {calls ? "Open Date" : "Opn Date", "@d1", 41, Align::Right, 2, Align::Center}},
        {a.sdate, {calls ? "Close Date" : "Cls Date", "@d1", 41, Align::Right, 2, Align::Center}},
        {a.cdurat, {"Days", "@n_4", 23, Align::Right, 2, Align::Center}},
        {a.category, {"Support Category", "@s40", 80, Align::Left, 2}},
        {a.abstract, {"Incident", "@s60", 120, Align::Left, 2}},
        {a.custname, {"Customer", "@s40", 80, Align::Left, 2}},
        {a.cphone, {"Cust Phone", phone, 56, Align::Left, 2}},
        {a.deptname, {"Department:", "@s40", 80, Align::Left, 2}},
        {a.asname, {calls ? "Opened By" : "Assigned To", "@s40", 80, Align::Left, 2}},
    };
    // A format replaces the whole default column set, and an empty one keeps it. The check comes
    // before the columns are cleared: a string that does not parse, or one with ten entries for
    // the eleven fields, throws logic_error instead of giving a list with data under the wrong
    // headings.
    if (!options.columns.empty()) {
        const auto format = def::list_format(options.columns);
        const std::vector<rt::FieldRef> fields = column_fields(a);
        if (!format || format->size() != fields.size()) throw std::logic_error("archive list format");
        b.columns.clear();
        for (std::size_t i = 0; i < fields.size(); ++i) b.columns.push_back({fields[i], (*format)[i]});
    }
    // The keys' components no column shows, so every tab can locate a row.
    b.also_queued = {a.severity, a.clstime};
    // Shared by the category, customer, department and assignment sorts. Priority and number are
    // shown as columns and severity is queued just above, so all three values are at hand in the
    // list's rows.
    const std::vector<rt::FieldRef> rest = {a.priority, a.severity, a.number};
    if (calls) {
        // The order here is the order of the tabs declared further down: the third sort, by
        // closing date, belongs to "By Date". A sort added or moved needs the same change in tabs.
        b.sorts = {
            {.key = CLV_PR_KEY, .locator = CLV.PRIORITY, .stops = Stops::None, .blank = {CLV.SEVERITY, CLV.CALLNUM}},
            {.key = CLV_CL_KEY, .locator = CLV.CALLNUM},
            // A typed date lands on that day's latest closing.
            {.key = CLV_CLOSE_KEY, .locator = CLV.SDATE, .stops = Stops::None, .highest = {CLV.CLSTIME, CLV.CALLNUM}},
            {.key = CLV_CAT_KEY, .locator = CLV.PROBCAT, .stops = Stops::None, .blank = rest},
            {.key = CLV_CS_KEY, .locator = CLV.CUSTNAME, .blank = rest},
            {.key = CLV_DP_KEY, .locator = CLV.DEPTNAME, .blank = rest},
        };
    } else {
        // The first six sorts match those of the calls one for one; the seventh, by assignee, goes
        // with the extra tab "By Assignment".
        b.sorts = {
            {.key = CLP_PR_KEY, .locator = CLP.PRIORITY, .stops = Stops::None, .blank = {CLP.SEVERITY, CLP.SUPNUM}},
            {.key = CLP_CL_KEY, .locator = CLP.SUPNUM},
            {.key = CLP_CLOSE_KEY, .locator = CLP.SDATE, .stops = Stops::None, .highest = {CLP.CLSTIME, CLP.SUPNUM}},
            {.key = CLP_CAT_KEY, .locator = CLP.SUPCAT, .stops = Stops::None, .blank = rest},
            {.key = CLP_CS_KEY, .locator = CLP.CUSTNAME, .blank = rest},
            {.key = CLP_DP_KEY, .locator = CLP.DEPTNAME, .blank = rest},
            {.key = CLP_AS_KEY, .locator = CLP.ASNAME, .blank = rest},
        };
    }
    // This sort has no tab, so it goes last: put earlier, it would shift the sorts after it
    // against their tabs. It becomes the seventh for calls and the eighth for tickets. It repeats
    // a key that already has a tab; for calls the difference is that it leaves stops at the
    // default.
    if (options.untabbed_order) {
        if (calls)
            b.sorts.push_back({.key = CLV_PR_KEY, .locator = CLV.PRIORITY, .blank = {CLV.SEVERITY, CLV.CALLNUM}});
        else b.sorts.push_back({.key = CLP_CL_KEY, .locator = CLP.SUPNUM});
    }
    std::vector<const char*> tabs = {"By Priority", calls ? "By Call Number" : "By Ticket #", "By Date",
                                     "By Category", "By Customer", "By Department"};
    if (!calls) tabs.push_back("By Assignment");
    // For calls the tabs take 2 to 7 between sheet and list, and the last number is 11. For
    // tickets the list and the View button come first, the tabs take 4 to 10, and the last number
    // is 12.
    const ListNumbers n = calls ? ListNumbers{1, 2, 8, 9, 10, 11} : ListNumbers{3, 4, 1, 2, 11, 12};

    rt::WindowDef& d = b.window;
    d.title = calls ? "Help Desk Archive" : "Systems Support Archive";
    d.at = rt::Rect{4, 4, 358, 188};
    d.font = {"Times New Roman", 8};
    d.icon = calls ? kCallIcon : kTicketIcon;
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = "Browsing Records";
    list.hscroll = true;
    list.fill_color = 0xFFFFFF;
    list.selected_text_color = 0xFFFFFF;
    list.selected_fill_color = 0x804000;
    // The sheet ends at 4 + 162 = 166. With the option set, View stands at 170, in the row with
    // Close and Help below the sheet; otherwise it stands at 148, inside the sheet's area. Close
    // and Help shift sideways to suit.
    const bool row = options.view_in_row;
    auto view = row ? def::button("&View").place(calls ? 21 : 27, 170, 45, 14)
                    : def::button("&View").place(293, 148, 45, 14);
    view.default_button = true;
    auto help = def::button("Help").place(row ? 309 : 293, 170, 45, 14);
    help.action = rt::StdAction::Help;
    // Added in control-number order.
    std::vector<std::pair<int, rt::ControlDef>> controls = {
        {n.sheet, def::sheet().place(4, 4, 350, 162)},
        {n.list, list},
        {n.view, view},
        {n.close, def::button("Close").place(row ? 260 : 245, 170, 45, 14)},
        {n.help, help},
    };
    // The tabs are numbered upwards from first_tab and name the sheet as their parent by its
    // number. One more tab also means raising the numbers in ListNumbers that come after the run.
    for (std::size_t i = 0; i < tabs.size(); ++i)
        controls.emplace_back(n.first_tab + static_cast<int>(i), def::tab(tabs[i], n.sheet));
    // d.add() is given no number, so the order of adding has to agree with the numbers used in
    // b.controls and for the tabs' parent. The numbers are distinct, so comparing them alone
    // settles the order; with a duplicate, std::sort could leave the two either way round.
    std::sort(controls.begin(), controls.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [number, control] : controls) d.add(std::move(control));
    // View is given as the change control, so the browse opens its form on the selected record
    // through that button. No insert or delete control is named.
    b.controls = {.list = n.list, .change = n.view, .sheet = n.sheet, .close = n.close, .help = n.help};
    b.open_counter = options.open_counter;
    // Captures by value, because the declaration outlives this call and its options: the customer
    // lists keep theirs in a static map. A reference to options would dangle there.
    b.form = [kind, review = options.review_view] { desk::run_archive_view(kind, review); };
    b.filter = options.filter;
    return b;
}

namespace {

// ---- the views -------------------------------------------------------------

// A caption and the value after it, each with its control number.
struct Item {
    // The two numbers need not be neighbours: "Close Time:" of the calls is control 4 and its
    // value is control 37. They fix the position in the window's control order, while x and y fix
    // the place on the screen.
    int caption;
    const char* text;
    int value;
    rt::FieldRef field;
    const char* picture;
    int x, y, w;  // the value's place; the caption stands left of it
};

// What every view of an archived record does: it refuses to insert or
// delete, never writes, and its Print (after OK and Exit) hands the number
// to the print on a thread of its own and stays open.
ui::FormDecl view_basics(Archive kind, int ok) {
    // The caller gives the number of its OK button, and the two after it are taken as Exit and
    // Print. With ok at 40 that makes Exit 41, which also gets the focus first, and Print 42, so a
    // view must add its three buttons in exactly this order.
    const ArchiveFields& a = desk::archive_fields(kind);
    ui::FormDecl f;
    f.table = a.table;
    f.insert = false;
    f.del = false;
    f.refuse_unopened = true;
    f.closing = ui::Closing::None;
    f.view = true;
    f.ok = ok;
    f.cancel = ok + 1;
    f.first = ok + 1;
    // The number field and the pointer are copied into locals so that the lambda below can hold
    // them by value after this function has returned.
    const rt::FieldRef number = a.number;
    std::int32_t* hold = a.hold;
    // Before the print starts, the number of the record on view is stored through hold as a 32-bit
    // integer, since the print runs on another thread and is given no argument. Setting it after
    // the start would be too late for the print to rely on.
    f.children = {{.button = ok + 2,
                   .procedure = kind == Archive::Calls ? kPrintCall : kPrintTicket,
                   .new_thread = true,
                   .before = [number, hold] {
                       *hold = static_cast<std::int32_t>(rt::field(number).real());
                       return true;
                   }}};
    return f;
}

// The comments: shown, never typed into, so the view never has a change to save.
rt::ControlDef comments_box(const ArchiveFields& a, const char* status) {
    // Returned without a place, which the two layouts give it themselves. The grey fill, 0xC0C0C0,
    // marks the box as not open for typing.
    auto text = def::text(ui::field_use(a.comments));
    text.readonly = true;
    text.fill_color = 0xC0C0C0;
    text.status_text = status;
    return text;
}

// The controls are written down by their place on the screen, but the window needs them in number
// order. So they are collected with their numbers from the item table and the single lines after
// it, sorted, and only then added.
ui::FormDecl view_declaration(Archive kind) {
    const ArchiveFields& a = desk::archive_fields(kind);
    const bool calls = kind == Archive::Calls;

    // These are coordinates, not control numbers, in spite of the type's name: kOpen and kClose
    // are the y of the first two rows, kNumber and kName the x where values start.
    enum Control : int { kOpen = 8, kClose = 20, kName = 62, kNumber = 40 };
    const char* phone = "@P(###)###-####P";
    std::vector<Item> items;
    if (calls) {
        // Seventeen items use 34 of the 42 numbers. The rest are the comments' caption and box, 27
        // and 26, the rules 12, 21 and 39, and the buttons 40 to 42. No number is missing or used
        // twice, and a new item has to keep it so.
        items = {
            {9, "Call #:", 10, a.number, "@n_6b", kNumber, kOpen, 30},
            {11, "Open Date:", 6, a.opndate, "@d1", 118, kOpen, 40},
            {7, "Open Time:", 1, a.opntime, "@t3", 206, kOpen, 36},
            {5, "Days Open:", 8, a.cdurat, "@n_3", 292, kOpen, 20},
            {2, "Close Date:", 3, a.sdate, "@d1", 118, kClose, 40},
            {4, "Close Time:", 37, a.clstime, "@t3", 206, kClose, 36},
            {13, "Customer:", 14, a.custname, "@s40", kName, 40, 150},
            {15, "Cust Phone:", 16, a.cphone, phone, 258, 40, 56},
            {17, "Department:", 18, a.deptname, "@s35", kName, 52, 150},
            {19, "Dept Phone:", 20, a.dphone, phone, 258, 52, 56},
            {23, "Supt Category:", 22, a.category, "@s35", kName, 74, 150},
            {35, "System:", 36, a.sysname, "@s40", kName, 86, 150},
            {25, "Incident:", 24, a.abstract, "@s50", kName, 98, 250},
            {31, "Priority:", 32, a.priority, "@n1", kName, 110, 10},
            {33, "Severity", 34, a.severity, "@n1", 120, 110, 10},
            {28, "Resolution:", 29, a.solution, "@s40", kName, 178, 150},
            {38, "Opened By:", 30, a.asname, "@s40", kName, 190, 150},
        };
    } else {
        // One item more than for calls: the task time takes the place at the right of the first
        // row, and the days open move down beside the closing time. The numbers run to 44.
        items = {
            {12, "Ticket:", 13, a.number, "@n_6b", kNumber, kOpen, 30},
            {14, "Open Date:", 6, a.opndate, "@d1", 118, kOpen, 40},
            {7, "Open Time:", 1, a.opntime, "@t3", 206, kOpen, 36},
            {10, "Task Time:", 11, a.tsktime, "@t1", 292, kOpen, 24},
            {2, "Close Date:", 3, a.sdate, "@d1", 118, kClose, 40},
            {4, "Close Time:", 9, a.clstime, "@t3", 206, kClose, 36},
            {5, "Days Opn:", 8, a.cdurat, "@n_3b", 292, kClose, 20},
            {16, "Customer:", 17, a.custname, "@s40", kName, 40, 150},
            {18, "Cust Phone:", 19, a.cphone, phone, 258, 40, 56},
            {20, "Department:", 21, a.deptname, "@s35", kName, 52, 150},
            {22, "Dept Phone:", 23, a.dphone, phone, 258, 52, 56},
            {28, "Supt Category:", 25, a.category, "@s40", kName, 74, 150},
            {26, "System:", 27, a.sysname, "@s40", kName, 86, 150},
            {30, "Incident:", 29, a.abstract, "@s50", kName, 98, 250},
            {36, "Priority:", 37, a.priority, "@n1", kName, 110, 10},
            {38, "Severity:", 39, a.severity, "@n1", 120, 110, 10},
            {33, "Resolution:", 34, a.solution, "@s40", kName, 178, 150},
            {40, "Assigned:", 35, a.asname, "@s40", kName, 190, 150},
        };
    }
    // These fill the gaps the items leave, so they depend on the table chosen above and must
    // change with it.
    const int comments = calls ? 27 : 32, memo = calls ? 26 : 31;
    const int rules[3] = {calls ? 12 : 15, calls ? 21 : 24, calls ? 39 : 41};
    const int ok = calls ? 40 : 42;
    ui::FormDecl f = view_basics(kind, ok);

    std::vector<std::pair<int, rt::ControlDef>> controls;
    for (const Item& i : items) {
        // Values in the two left columns, at 40 and 62, have their captions at the margin, 8.
        // Elsewhere the caption starts 42 to the left of the value: 118 gives 76 and 292 gives
        // 250. The test is on x alone, so a value put at any other x falls under the second rule.
        const int label = i.x == kName || i.x == kNumber ? 8 : i.x - 42;
        controls.emplace_back(i.caption, def::prompt(i.text).place(label, i.y));
        controls.emplace_back(i.value, def::string(i.picture, ui::field_use(i.field)).place(i.x, i.y, i.w, 10));
    }
    controls.emplace_back(comments, def::prompt("Comments:").place(8, 122));
    controls.emplace_back(
        memo, comments_box(a, calls ? "Help Desk Comments" : "Support Ticket Comments").place(kName, 122, 250, 50));
    // The first rule lies between the dates and the customer rows, the second between those and
    // the category, the third above the buttons. The index pairs each height with its number in
    // rules.
    const int rule_y[3] = {33, 67, 203};
    for (int r = 0; r < 3; ++r) controls.emplace_back(rules[r], def::line().place(8, rule_y[r], 304, 0));
    // Hidden, yet it has to be added: view_basics() names its number, and leaving it out would
    // move Exit and Print down by one.
    auto ok_button = def::button("OK").place(8, 208, 45, 14);
    ok_button.hidden = true;
    ok_button.default_button = true;
    controls.emplace_back(ok, ok_button);
    auto icon_button = [](const char* icon, const char* tip, int x) {
        return def::icon_button(icon, tip).place(x, 208, 22, 16);
    };
    // The offsets repeat those in view_basics(), which ties Exit to ok + 1 and Print to ok + 2.
    // Exchanging them here would make the Exit icon start the print.
    controls.emplace_back(ok + 1, icon_button("VLMCLOSE.ICO", "Exit", 290));
    controls.emplace_back(ok + 2, icon_button("VLMPRINT.ICO", "Print", 264));
    std::sort(controls.begin(), controls.end(), [](const auto& x, const auto& y) { return x.first < y.first; });

    rt::WindowDef& d = f.window;
    d.title = calls ? "Help Desk Archive" : "Systems Support  Archive";
    d.at = rt::Rect{20, 10, 324, 230};
    d.icon = calls ? kCallIcon : kTicketIcon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    for (auto& [number, control] : controls) d.add(std::move(control));
    return f;
}

// The ticket view on the review layout: wider, bold labels, the opener and
// the solution type, the task time in hours; OK 45, Exit 46, Print 47.
ui::FormDecl review_ticket_view() {
    // Unlike the other view, this one adds its controls straight in their final order, without
    // numbers or a sort. Forty-four come before OK, which makes it 45. A control added or removed
    // ahead of it means changing kOk as well, and Exit and Print follow from that.
    const ArchiveFields& a = desk::archive_fields(Archive::Tickets);
    enum Control : int { kOk = 45 };
    ui::FormDecl f = view_basics(Archive::Tickets, kOk);
    rt::WindowDef& d = f.window;
    d.title = "Systems Support  Archive";
    d.at = rt::Rect{20, 10, 362, 230};
    d.font = {"Arial", 8};
    d.icon = kTicketIcon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    const char* phone = "@P(###)###-####P";
    // Wide enough for the bold face, which the window's own measure would clip.
    auto label = [&d](const char* text, int x, int y) {
        // Allows 4 units for each character and 4 over: "Customer Phone:" has 15 characters, so it
        // gets 64 and ends at 294, just short of its value at 296. A longer text needs the value
        // moved as well.
        auto c = def::prompt(text).place(x, y, 4 * static_cast<int>(std::string_view(text).size()) + 4, 10);
        c.font = rt::fonts::Font{"Arial", 8, true};
        d.add(c);
    };
    // Both helpers add to the window by reference as they are called, so the order of the calls
    // below is the order of the controls.
    auto value = [&d](rt::FieldRef field, const char* picture, int x, int y, int w) {
        d.add(def::string(picture, ui::field_use(field)).place(x, y, w, 10));
    };
    // Row by row, each label before its value.
    label("Ticket #:", 6, 8);
    value(a.number, "@n_6b", 48, 8, 30);
    label("Open Date:", 82, 8);
    value(a.opndate, "@d2", 128, 8, 44);
    label("Open Time:", 176, 8);
    value(a.opntime, "@t3", 226, 8, 36);
    label("Days Opn:", 272, 8);
    value(a.cdurat, "@n_3b", 314, 8, 20);
    label("Close Date:", 80, 20);
    value(a.sdate, "@d2", 128, 20, 44);
    label("Close Time:", 176, 20);
    value(a.clstime, "@t3", 226, 20, 36);
    d.add(def::line().place(6, 33, 350, 0));
    label("Customer:", 6, 40);
    value(a.custname, "@s40", 66, 40, 160);
    label("Customer Phone:", 230, 40);
    value(a.cphone, phone, 296, 40, 60);
    label("Department:", 6, 52);
    value(a.deptname, "@s35", 66, 52, 150);
    label("Department Phone:", 220, 52);
    value(a.dphone, phone, 296, 52, 60);
    d.add(def::line().place(6, 65, 350, 0));
    label("Supt Category:", 6, 72);
    value(a.category, "@s35", 66, 72, 150);
    label("System:", 230, 72);
    value(a.sysname, "@s25", 262, 72, 94);
    label("Issue:", 6, 84);
    value(a.abstract, "@s45", 66, 84, 190);
    label("Priority:", 256, 84);
    value(a.priority, "@n1", 298, 84, 8);
    label("Severity:", 306, 84);
    value(a.severity, "@n1", 348, 84, 8);
    label("Comments:", 6, 98);
    // Control 34 of the window. The box ends at 98 + 46 = 144, so the group at 148 clears it.
    d.add(comments_box(a, "Support Ticket Comments").place(66, 98, 290, 46));
    d.add(def::group("Resolution").place(4, 148, 354, 30));
    label("Solution:", 10, 160);
    value(a.solution, "@s40", 66, 160, 160);
    label("Task Time:", 236, 160);
    value(a.tsktime, "@t1", 280, 160, 24);
    label("hrs", 306, 160);
    label("Opened By:", 6, 184);
    // Read straight from CLP, while the other values come through the archive's field set. That is
    // possible because this layout serves tickets alone.
    value(CLP.ORNAME, "@s30", 66, 184, 120);
    label("Assigned:", 192, 184);
    value(a.asname, "@s30", 236, 184, 120);
    auto ok = def::button("OK").place(6, 208, 45, 14);
    ok.hidden = true;
    ok.disabled = true;
    ok.default_button = true;
    // The number is stated here and must equal the count of the controls added so far plus one.
    rt::add(d, kOk, ok);
    // Exit before Print: they become 46 and 47, the numbers view_basics() worked out from kOk.
    d.add(def::icon_button("VLMCLOSE.ICO", "Exit").place(334, 206, 22, 16));
    d.add(def::icon_button("VLMPRINT.ICO", "Print", "Print Help Desk Call Archive").place(308, 206, 22, 16));
    return f;
}

// Calls have no review layout of their own, so for them review changes nothing and the plain view
// is built.
ui::FormDecl view_declaration(Archive kind, bool review) {
    if (kind == Archive::Tickets && review) return review_ticket_view();
    return view_declaration(kind);
}

// The customer form's record as it stands when the list opens, unsaved
// edits included; compared exactly, although the keys ignore case. On the
// review layout the lists are narrower and order by priority or number when
// no tab is chosen.
const char* customer_archive_counter(Archive kind) { return kind == Archive::Calls ? "ARCHHPDK3" : "ARCHSSPT3"; }

// The returned function takes along the field to compare, but reads the customer's name from CDB
// when it is called. That lets one stored declaration serve one customer after another; reading
// the name here would tie it to the first.
std::function<rt::Predicate()> customer_filter(Archive kind) {
    return [customer = desk::archive_fields(kind).custname] {
        return rt::where::eq(rt::field(customer), CDB->CNAME.str());
    };
}

ui::BrowseDecl customer_archive(Archive kind, bool review) {
    // review switches three things together: the column format, the untabbed order and the view
    // that opens. The empty string_view is what tells archive_list() to keep its own columns. The
    // counter depends on the archive alone, so both layouts of one archive share it.
    return desk::archive_list(kind, {.open_counter = customer_archive_counter(kind),
                                     .columns = review ? desk::slice_columns(kind) : std::string_view{},
                                     .filter = customer_filter(kind),
                                     .untabbed_order = review,
                                     .review_view = review});
}

}  // namespace

namespace desk {

// The hand-over uses the same counter name as the declaration's open_counter, so the two must keep
// coming from customer_archive_counter(). It is tried first, and when it succeeds nothing is built
// or run here.
void run_customer_archive(Archive kind, bool review) {
    // A list already open under review takes this start's customer: its
    // declaration is not built for a start that only hands over.
    if (ui::hand_over_to_open(customer_archive_counter(kind), customer_filter(kind))) return;
    // Every start of an archive in one layout declares the same list: it
    // is built once and copied.
    static std::map<std::pair<Archive, bool>, ui::BrowseDecl> built;
    // The key is the pair of archive and layout, so the map holds at most four declarations.
    // Nothing customer-specific may be put into one, since it is used again for later customers;
    // the customer enters through the filter.
    auto it = built.find({kind, review});
    if (it == built.end()) it = built.emplace(std::pair{kind, review}, customer_archive(kind, review)).first;
    ui::Browse(it->second).run();
}
// The view's declaration is built anew for each start, unlike the list's.
void run_archive_view(Archive kind, bool review) { ui::Form(view_declaration(kind, review)).run(); }

}  // namespace desk

// These four take no arguments and start the plain layout. The review layout is reached by calling
// the functions of desk with review set.
void ARCHHPDK3() { desk::run_customer_archive(Archive::Calls, false); }
void ARCHSSPT3() { desk::run_customer_archive(Archive::Tickets, false); }
void DISPDESK() { desk::run_archive_view(Archive::Calls, false); }
void DISPSUPT() { desk::run_archive_view(Archive::Tickets, false); }
