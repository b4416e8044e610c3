/*
 * Runs a desktop frame with a menu, a toolbar and two list windows over generated data held in
 * memory. The frame fills the shared workstation table if it is empty, opens its window, starts
 * both lists and then answers menu and timer events. The workstation list copies one page of rows
 * at a time from the table and does its own scrolling, sorting and editing; inserts and changes go
 * through a modal form that works on a copy. The server list builds its own short queue and only
 * views it. Two program-wide counters keep each list to one window.
 */
#include "programs/demo/demo.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>

#include "runtime/core/dialogs.h"
#include "runtime/core/layout.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"

namespace demo {
namespace {

using rt::Event;
using rt::Window;
using rt::WindowDef;
namespace def = rt::def;

// make_workstations picks from this list with a remainder of 5 and from the next with a remainder
// of 8, so a change in either length must be carried there too.
const char* const kModels[] = {"Desk 7010", "Tower M70", "Compact 800", "Slim 3910", "Station 3660"};
const char* const kCustomers[] = {"Accounts Payable", "Facilities", "Human Resources", "Laboratory", "Library",
                                  "Purchasing", "Registry", "Student Services"};

// Joins the names with a bar between them and none at the ends, "Accounts Payable|Facilities|...",
// so a name must not contain a bar itself.
std::string customers_choices() {
    std::string s;
    for (const char* c : kCustomers) {
        if (!s.empty()) s += '|';
        s += c;
    }
    return s;
}

// A picture that does not compile yields an empty text instead of an error.
std::string picture_text(const char* picture, double value) {
    auto p = rt::Picture::compile(picture);
    return p ? rt::format(*p, value) : std::string();
}

// Program-wide: at most one window per list.
int open_workstation_lists = 0;
int open_server_lists = 0;

}  // namespace

// Built on the first call and returned by reference, so the frame and the list work on the same
// rows.
Table& workstations() {
    static Table t;
    return t;
}

// Replaces all rows with generated ones that depend only on the row number, so two runs with the
// same count give the same table. The six-digit padding puts the names in ascending order as text,
// WKS000001 before WKS000010, which the Name order and the insertion in call_form build on.
void make_workstations(int count) {
    auto& t = workstations();
    t.rows.clear();
    t.reads = 0;
    t.rows.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        Workstation w;
        char name[16];
        std::snprintf(name, sizeof name, "WKS%06d", i + 1);
        w.name = name;
        w.model = kModels[i % 5];
        // Spreads the numbers over 100000 to 999999: row 0 gets 100000, row 1 gets 107919, and row
        // 114 wraps round to 102766. For the 100000 rows the frame asks for, the largest product
        // is 791892081, which still fits an int.
        w.asset_id = 100000 + (i * 7919) % 900000;
        char serial[16];
        // The product is unsigned and wraps at 32 bits by definition; the odd multiplier keeps the
        // results distinct. Row 1 becomes SN9E3779B1.
        std::snprintf(serial, sizeof serial, "SN%08X", static_cast<unsigned>(i * 2654435761u));
        w.serial = serial;
        // Three neighbouring rows share a customer: rows 0 to 2 get the first name, 3 to 5 the
        // second, and row 24 starts again with the first.
        w.customer = kCustomers[(i / 3) % 8];
        w.ports = i % 4;
        t.rows.push_back(std::move(w));
    }
}

// The frame.

void frame() {
    // A table that already has rows is kept as it is.
    if (workstations().rows.empty()) make_workstations(100000);
    WindowDef f;
    f.title = kFrameTitle;
    f.icon = "VLMASSET.ICO";
    f.at = rt::Rect{0, 2, 460, 300};
    f.flags = rt::MdiFrame | rt::Resizable;
    f.timer = 100;
    auto item = [](std::string text, std::string status, rt::StdAction a = rt::StdAction::None) {
        rt::MenuItemDef m;
        m.text = std::move(text);
        m.status_text = std::move(status);
        m.action = a;
        return m;
    };
    rt::MenuItemDef sep;
    sep.separator = true;
    rt::MenuItemDef file = item("&File", "");
    file.items = {item("P&rint Setup...", "Setup Printer", rt::StdAction::PrintSetup), sep,
                  item("E&xit", "Exit this application", rt::StdAction::Close)};                      // -1 -2 -3
    rt::MenuItemDef lists = item("&Lists", "Asset lists");
    lists.items = {item("&Workstations", "Update Workstations"), item("&Servers", "Update File Servers")};  // -4 -5 -6
    rt::MenuItemDef windows = item("&Windows", "");
    windows.items = {item("&Cascade", "Cascade Open Windows", rt::StdAction::Cascade),
                     item("&Arrange Icons", "Arrange Icons", rt::StdAction::ArrangeIcons),
                     item("Close All &Windows", "Close All Windows")};                                   // -7 .. -10
    rt::MenuItemDef help = item("&Help", "Windows Help");
    help.items = {item("&About", "About this program")};                                                // -11 -12
    f.menus = {file, lists, windows, help};
    f.toolbar_height = 26;
    rt::ToolButtonDef b1;
    b1.x = 2;
    b1.icon = "VLMWKST.ICO";
    b1.tip = "Update Workstation Assets";
    rt::ToolButtonDef b2;
    b2.x = 30;
    b2.icon = "VLMSERV1.ICO";
    b2.tip = "Update Server Assets";
    rt::ToolButtonDef b3;
    b3.x = 58;
    b3.icon = "VLMPRINT.ICO";
    b3.tip = "Print Setup";
    b3.action = rt::StdAction::PrintSetup;
    f.toolbar = {b1, b2, b3};                                                                           // -13 -14 -15
    f.status = {{-1, ""}, {80, ""}, {120, ""}, {45, ""}};

    // These follow the numbers noted beside the menus: headings and items count down from -1 in
    // order of declaration, separators take no number, and the tool buttons come last. A new menu
    // item shifts every number after it. Items that carry a standard action have no case in the
    // loop below.
    constexpr int kWorkstations = -5, kServers = -6, kCloseAll = -10, kAbout = -12, kToolWks = -13, kToolSrv = -14;
    Window w(f);
    auto clock = [&w] {
        // Seven names of nine characters each, padded with blanks, so that a weekday finds its
        // name by offset: 3 starts at 27 and reads "Wednesday". Sunday is 0. A name of another
        // width would shift all those behind it.
        static const char days[] = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
        rt::Date today = rt::today();
        std::string day(days + 9 * rt::weekday(today), 9);
        while (!day.empty() && day.back() == ' ') day.pop_back();
        w.set_status(3, day + ", " + picture_text("@d4", today));
        w.set_status(4, picture_text("@t3", rt::clock()));
    };
    // Called once before opening, so the date and time are there at once and not only after the
    // first timer event.
    clock();
    w.open();
    // The lists are MDI children, so the frame must be open before they start.
    rt::start(workstation_list);
    rt::start(server_list);
    while (w.accept()) {
        switch (w.event()) {
        case Event::Timer: clock(); break;
        case Event::Accepted:
            switch (w.field()) {
            case kWorkstations: case kToolWks: rt::start(workstation_list); break;
            case kServers: case kToolSrv: rt::start(server_list); break;
            case kCloseAll:
                // Starts at 2 to spare the frame's own thread. Each list then leaves its event
                // loop and closes in its usual way.
                for (int t = 2; t <= 64; ++t) rt::post(Event::CloseWindow, 0, t);
                break;
            case kAbout:
                rt::message("Resources & Assets Management\nDemonstration of the window model on the desktop.",
                            "About", rt::Icon::Information);
                break;
            default: break;
            }
            break;
        default: break;
        }
    }
    w.close();
}

// The workstation list: one page of the table at a time.

void workstation_list() {
    // Choosing the list again while it is open does nothing.
    if (open_workstation_lists > 0) return;
    ++open_workstation_lists;
    // Gives the place back on every way out, an exception included; without it the list could not
    // be opened a second time.
    struct Guard {
        ~Guard() { --open_workstation_lists; }
    } guard;

    auto& table = workstations();
    // A copy of the columns shown, plus the place it came from. That index holds only until a row
    // is inserted or deleted ahead of it, so the page is read again after an edit.
    struct Row {
        std::string name, model, serial, customer;
        int asset_id;
        int index;  // in the table
    };
    // A deque, because scrolling drops a row at one end and adds one at the other.
    std::deque<Row> page;
    using Q = rt::QueueRows<std::deque<Row>>;
    // Each column supplies either a text or a number and leaves the other null. The order must be
    // that of the headings given to the list below.
    auto rows = std::make_shared<Q>(
        page, std::vector<Q::Column>{{[](const Row& r) { return r.name; }, nullptr},
                                     {[](const Row& r) { return r.model; }, nullptr},
                                     {nullptr, [](const Row& r) { return double(r.asset_id); }},
                                     {[](const Row& r) { return r.serial; }, nullptr},
                                     {[](const Row& r) { return r.customer; }, nullptr}});
    int sort = 1;

    WindowDef d;
    d.title = kWorkstationsTitle;
    d.icon = "VLMWKST.ICO";
    d.at = rt::Rect{4, 4, 358, 188};
    d.flags = rt::MdiChild | rt::Resizable;
    d.help_keyword = "Assets Management";
    auto list = def::list(rows, {{"Name", "@s20", 80, rt::Align::Left, 2},
                                 {"Model", "@s20", 65, rt::Align::Left, 2},
                                 {"Asset ID", "@n_6b", 33, rt::Align::Right, 2, rt::Align::Center},
                                 {"Serial ID", "@s15", 64, rt::Align::Left, 2},
                                 {"Customer", "@s30", 81, rt::Align::Left, 1}});
    list.place(8, 20, 342, 124);
    // The list shows just the rows of the page, and the loop below answers its scroll events.
    list.page = true;
    list.status_text = "Browsing Records";
    list.fill_color = 0xFFFFFF;
    list.selected_text_color = 0xFFFFFF;
    list.selected_fill_color = 0x804000;
    list.alerts = {rt::key::MouseLeft2, rt::key::Insert, rt::key::Delete, rt::key::CtrlEnter};
    // The numbers noted at the right are the controls' numbers in order of adding. The wks
    // constants and the sheet number 5 given to the tabs depend on that order.
    d.add(list);                                                              // 1
    d.add(def::button("&Insert").place(197, 148, 45, 14));                    // 2
    auto change = def::button("&Change");
    change.default_button = true;
    d.add(change.place(245, 148, 45, 14));                                    // 3
    d.add(def::button("&Delete").place(293, 148, 45, 14));                    // 4
    d.add(def::sheet().place(4, 4, 350, 162));                                // 5
    d.add(def::tab("Name", 5));                                               // 6
    d.add(def::tab("Asset ID", 5));                                           // 7
    d.add(def::button("Close").place(293, 170, 45, 14));                      // 8

    Window w(d);
    w.open();
    int n = static_cast<int>(table.rows.size());
    // Counted in the order shown, not in the table; index_of turns one into the other.
    int first = 0;  // position in the sort of the page's first row
    // The second order walks the table backwards: with 100000 rows, position 0 is row 99999.
    auto index_of = [&](int pos) { return sort == 1 ? pos : n - 1 - pos; };
    auto read = [&](int pos) {
        const auto& r = table.read(index_of(pos));
        return Row{r.name, r.model, r.serial, r.customer, r.asset_id, index_of(pos)};
    };
    // Reads a fresh page starting at `from`, pulled back so that the last page is full: with
    // 100000 rows and 12 lines, fill(100000) starts at 99988. A table shorter than the list starts
    // at 0. The row count is taken anew here, so a call after an insert or delete brings n up to
    // date.
    auto fill = [&](int from) {
        int items = w.control(wks::List).items;
        n = static_cast<int>(table.rows.size());
        first = std::clamp(from, 0, std::max(0, n - items));
        page.clear();
        for (int p = first; p < n && static_cast<int>(page.size()) < items; ++p) page.push_back(read(p));
    };
    // Brings the scroll bar, the buttons and the selection into line with the page, so it runs
    // after the page has changed. The thumb is a percentage: first 49994 of 99988 possible starts
    // gives 50. A selection beyond the last row moves up to it, and an empty page leaves it at 0
    // with Change and Delete disabled.
    auto thumb = [&] {
        auto& c = w.control(wks::List);
        int items = c.items;
        c.scrollbar = n > items;
        c.scroll = n > items ? static_cast<int>(100LL * first / std::max(1, n - items)) : 0;
        bool any = !page.empty();
        w.control(wks::Change).def.disabled = !any;
        w.control(wks::Delete).def.disabled = !any;
        if (c.selected > static_cast<int>(page.size())) c.selected = static_cast<int>(page.size());
        if (c.selected < 1 && any) c.selected = 1;
    };
    // The selection counts from 1; an empty list or one without a selection gives null. The
    // pointer goes into the page and dies with the next fill, so callers copy what they need
    // first.
    auto selected = [&]() -> Row* {
        int s = w.control(wks::List).selected;
        return s >= 1 && s <= static_cast<int>(page.size()) ? &page[s - 1] : nullptr;
    };
    // Request 1 inserts, 2 changes and 3 deletes. Changing or deleting without a selected row
    // returns at once, while an insert starts from a blank record and needs none.
    auto call_form = [&](int request) {
        Workstation rec;
        int at = -1;
        if (request != 1) {
            Row* r = selected();
            if (!r) return;
            at = r->index;
            // Taken from the table because the page row lacks fields that the form edits, such as
            // the ports and the location.
            rec = table.rows[static_cast<size_t>(at)];
        }
        if (request == 3) {
            std::string question = "Delete workstation ";
            question += rec.name;
            question += '?';
            // No is the default answer, so a hasty Enter deletes nothing.
            int answer = rt::message(question, "Delete", rt::Icon::Question,
                                     rt::button::YesNo, rt::button::No);
            if (answer == rt::button::Yes) table.rows.erase(table.rows.begin() + at);
        } else if (workstation_form(rec, request)) {
            if (request == 1) {
                // The binary search needs the rows in name order. A name that already exists is
                // accepted, and the new row goes in front of its equal.
                auto pos = std::lower_bound(table.rows.begin(), table.rows.end(), rec,
                                            [](const Workstation& a, const Workstation& b) { return a.name < b.name; });
                table.rows.insert(pos, rec);
            } else {
                table.rows[static_cast<size_t>(at)] = rec;
            }
        }
        // An insert or delete has shifted the rows behind it, so the indexes kept in the page are
        // out of date until it is read again.
        fill(first);
        thumb();
        w.select(wks::List);
    };

    // Has to wait until the window is open, since the number of lines comes from the list control.
    fill(0);
    w.control(wks::List).selected = 1;
    thumb();
    w.control(wks::Sheet).selected = 1;
    w.control(wks::TabName).def.fill_color = 0x804000;
    w.control(wks::TabName).def.text_color = 0xFFFFFF;
    while (w.accept()) {
        auto& c = w.control(wks::List);
        int items = c.items;
        switch (w.event()) {
        case Event::Sized:
            w.begin_batch();
            // The list and the buttons follow the window's size.
            c.pos.w = std::max(60, w.rect().w - 16);
            // The offsets repeat the opening layout: at 358 by 188 the list is 342 by 124, the
            // buttons stand at 148 and Close at 170. The lower limits keep a small window from
            // giving the list no room or a negative size.
            c.pos.h = std::max(40, w.rect().h - 64);
            w.control(wks::Sheet).pos.w = w.rect().w - 8;
            w.control(wks::Sheet).pos.h = w.rect().h - 26;
            for (int b : {wks::Insert, wks::Change, wks::Delete}) w.control(b).pos.y = w.rect().h - 40;
            w.control(wks::Close).pos.y = w.rect().h - 18;
            w.end_batch();
            // Must come before fill, which reads as many rows as this says.
            c.items = rt::layout::list_rows(w.def().font, c.pos.h, true);
            fill(first);
            thumb();
            break;
        default: break;
        }
        if (w.field() == wks::List) {
            int sel = c.selected;
            switch (w.event()) {
            case Event::ScrollDown:
                // Inside the page only the selection moves. On the last line the page slides by
                // one: with 12 lines and first 0 it drops position 0 and reads position 12, and
                // the selection stays on the bottom line.
                if (sel < static_cast<int>(page.size())) ++c.selected;
                else if (first + items < n) {
                    page.pop_front();
                    page.push_back(read(first + items));
                    ++first;
                }
                break;
            case Event::ScrollUp:
                if (sel > 1) --c.selected;
                else if (first > 0) {
                    page.pop_back();
                    page.push_front(read(first - 1));
                    --first;
                }
                break;
            case Event::PageDown: {
                int more = std::min(items, n - (first + static_cast<int>(page.size())));
                for (int k = 0; k < more; ++k) {
                    page.pop_front();
                    page.push_back(read(first + items + k));
                }
                // Moved only after the loop, whose reads count from the old first.
                first += more;
                c.selected = std::min(static_cast<int>(page.size()), sel + (items - more));
                break;
            }
            case Event::PageUp: {
                int more = std::min(items, first);
                for (int k = 1; k <= more; ++k) {
                    page.pop_back();
                    // Reads upwards from the row just above the page, so that pushing to the front
                    // leaves the rows in order.
                    page.push_front(read(first - k));
                }
                first -= more;
                c.selected = std::max(1, sel - (items - more));
                break;
            }
            case Event::ScrollTop:
                fill(0);
                c.selected = 1;
                break;
            case Event::ScrollBottom:
                // Asks for a start past the end and relies on fill to pull it back to the last
                // full page.
                fill(n);
                c.selected = static_cast<int>(page.size());
                break;
            case Event::ScrollDrag:
                // Reverses the percentage set by thumb: 50 of 99988 possible starts gives 49994.
                // The 64-bit product keeps a large table from overflowing.
                fill(static_cast<int>(1LL * c.scroll * std::max(0, n - items) / 100));
                c.selected = 1;
                break;
            case Event::AlertKey:
                switch (w.keycode()) {
                case rt::key::Insert: call_form(1); break;
                case rt::key::Delete: call_form(3); break;
                default: call_form(2); break;  // double click, Ctrl+Enter
                }
                break;
            case Event::NewSelection:
                if (w.keycode() == rt::key::MouseRight) {
                    // The tilde greys an item without changing its place, so the same three case
                    // numbers serve both menus.
                    switch (rt::popup(page.empty() ? "&Insert|~&Change|~&Delete" : "&Insert|&Change|&Delete")) {
                    case 1: call_form(1); break;
                    case 2: call_form(2); break;
                    case 3: call_form(3); break;
                    default: break;
                    }
                }
                break;
            default: break;
            }
            // Any of these events may have moved the page or the selection. The continue then
            // keeps list events away from the tab and button handling below.
            thumb();
            continue;
        }
        if (w.event() == Event::NewSelection && w.field() == wks::Sheet) {
            int chosen = w.control(wks::Sheet).selected;
            if (chosen != sort) {
                // Keep the selected record selected in the new order.
                Row* r = selected();
                // Copied before fill clears the page and with it the row that r points to.
                int index = r ? r->index : 0;
                sort = chosen;
                int pos = sort == 1 ? index : n - 1 - index;
                fill(pos);
                c.selected = pos - first + 1;
                for (int t : {wks::TabName, wks::TabAsset}) {
                    // The tabs are numbered in sequence, so the first stands for order 1 and the
                    // second for order 2.
                    bool on = t - wks::TabName + 1 == sort;
                    w.control(t).def.fill_color = on ? 0x804000 : -1;
                    w.control(t).def.text_color = on ? 0xFFFFFF : -1;
                }
                thumb();
            }
            continue;
        }
        if (w.event() != Event::Accepted) continue;
        switch (w.field()) {
        case wks::Insert: call_form(1); break;
        case wks::Change: call_form(2); break;
        case wks::Delete: call_form(3); break;
        // Posted rather than closed on the spot, so that the button leaves through the event loop
        // like any other way of closing.
        case wks::Close: w.post(Event::CloseWindow); break;
        default: break;
        }
    }
    w.close();
}

// The server list: a short queue shown whole; the list scrolls by itself.

void server_list() {
    if (open_server_lists > 0) return;
    ++open_server_lists;
    struct Guard {
        ~Guard() { --open_server_lists; }
    } guard;
    // Built afresh each time the window opens and gone when it closes.
    struct Server {
        std::string name, os;
        int asset_id;
        double disk;
    };
    std::vector<Server> servers;
    const char* systems[] = {"File server", "Print server", "Mail server", "Directory server"};
    for (int i = 0; i < 40; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "SRV-%02d", i + 1);
        // The systems repeat every four rows, the asset IDs run from 5000 to 5507 in steps of 13,
        // and the disk sizes go from 2.5 to 22.5 and start over every nine rows.
        servers.push_back({name, systems[i % 4], 5000 + i * 13, 2.5 * (i % 9 + 1)});
    }
    using Q = rt::QueueRows<std::vector<Server>>;
    auto rows = std::make_shared<Q>(servers,
                                    std::vector<Q::Column>{{[](const Server& s) { return s.name; }, nullptr},
                                                           {[](const Server& s) { return s.os; }, nullptr},
                                                           {nullptr, [](const Server& s) { return double(s.asset_id); }},
                                                           {nullptr, [](const Server& s) { return s.disk; }}});
    WindowDef d;
    d.title = kServersTitle;
    d.icon = "VLMSERV1.ICO";
    d.at = rt::Rect{200, 130, 250, 150};
    d.flags = rt::MdiChild | rt::Resizable;
    auto list = def::list(rows, {{"Server", "@s10", 45, rt::Align::Left, 2},
                                 {"Operating System", "@s20", 85, rt::Align::Left, 2},
                                 {"Asset ID", "@n_6", 40, rt::Align::Right, 2, rt::Align::Center},
                                 {"Disk (GB)", "@n5.1", 50, rt::Align::Right, 2, rt::Align::Center}});
    list.place(4, 4, 242, 120);
    list.alerts = {rt::key::MouseLeft2};
    d.add(list);                                        // 1
    d.add(def::button("&View").place(152, 130, 45, 14));  // 2
    d.add(def::button("Close").place(201, 130, 45, 14));  // 3
    Window w(d);
    w.open();
    w.control(1).selected = 1;
    // Serves both the View button and a double click; with no row selected it does nothing.
    auto view = [&] {
        int s = w.control(1).selected;
        if (s < 1 || s > static_cast<int>(servers.size())) return;
        const auto& sv = servers[static_cast<size_t>(s - 1)];
        std::string title = "Server ";
        title += sv.name;
        rt::message(sv.name + " runs " + sv.os + ".", title, rt::Icon::Information);
    };
    while (w.accept()) {
        if (w.event() == Event::Accepted && w.field() == 2) view();
        if (w.event() == Event::AlertKey && w.field() == 1) view();
        if (w.event() == Event::Accepted && w.field() == 3) w.post(Event::CloseWindow);
    }
    w.close();
}

// The update form, on the caller's thread.

bool workstation_form(Workstation& rec, int request) {
    // The controls are bound to this copy, so leaving by Cancel or by closing the window keeps the
    // caller's record as it was.
    Workstation edit = rec;
    int ports = edit.ports;
    WindowDef d;
    d.title = kFormTitle;
    d.icon = "VLMWKST.ICO";
    d.status_text = "Update Workstations";
    d.flags = rt::Modal | rt::Centered;
    d.at = rt::Rect{0, 0, 230, 168};
    d.add(def::prompt("&Name:").place(8, 8, 50, 10));                        // 1
    auto name = def::entry("@s20", edit.name);
    name.required = true;
    d.add(name.place(62, 8, 90, 10));                                      // 2
    d.add(def::prompt("&Model:").place(8, 22, 50, 10));                    // 3
    d.add(def::entry("@s20", edit.model).place(62, 22, 90, 10));           // 4
    d.add(def::prompt("&Asset ID:").place(8, 36, 50, 10));                 // 5
    d.add(def::entry("@n_6", edit.asset_id).place(62, 36, 40, 10));        // 6
    d.add(def::prompt("&Serial ID:").place(8, 50, 50, 10));                // 7
    d.add(def::entry("@s15", edit.serial).place(62, 50, 70, 10));          // 8
    d.add(def::prompt("C&ustomer:").place(8, 64, 50, 10));                 // 9
    // Drops eight lines, one for each customer name.
    auto customer = def::drop_list(customers_choices(), edit.customer);
    customer.drop = 8;
    d.add(customer.place(62, 64, 110, 12));                                // 10
    d.add(def::check("In &service", edit.in_service).place(62, 80, 80, 10));  // 11
    // Applies to the control added last, so nothing may be added between the check box and these
    // two lines.
    d.controls.back().true_value = "Y";
    d.controls.back().false_value = "N";
    d.add(def::option("Location", edit.location).place(8, 94, 150, 24));   // 12
    // The 12 is the number of the Location group above and ties the three buttons to it. A control
    // added earlier would shift it, as it would the Save and Cancel numbers 18 and 19.
    d.add(def::radio("&Office", 12).place(14, 104, 40, 10));               // 13
    d.add(def::radio("&Lab", 12).place(60, 104, 40, 10));                  // 14
    d.add(def::radio("S&tore", 12).place(104, 104, 40, 10));               // 15
    d.add(def::prompt("&Ports:").place(8, 124, 50, 10));                   // 16
    d.add(def::spin("@n2", ports, 0, 48).place(62, 124, 30, 11));          // 17
    auto save = def::button("&Save");
    save.default_button = true;
    d.add(save.place(128, 148, 45, 14));                                   // 18
    d.add(def::button("Cancel").place(177, 148, 45, 14));                  // 19
    Window w(d);
    w.open();
    if (request == 1) w.props().title = "Update Workstations Assets - Insert";
    bool saved = false;
    while (w.accept()) {
        switch (w.event()) {
        // Sounds a beep and takes the user back to the entry that was refused; the form stays
        // open.
        case Event::Rejected:
            rt::beep(150, 16);
            w.select(w.field());
            break;
        case Event::Accepted:
            // Save does not store anything itself: it has all entries checked first, and only the
            // Completed event that follows marks the form as saved.
            if (w.field() == form::Save) w.accept_all();
            if (w.field() == form::Cancel) w.post(Event::CloseWindow);
            break;
        case Event::Completed:
            saved = true;
            w.post(Event::CloseWindow);
            break;
        default: break;
        }
    }
    w.close();
    if (saved) {
        // The ports were edited in a separate int, so they must be put back before the copy
        // replaces the caller's record.
        edit.ports = ports;
        rec = edit;
    }
    return saved;
}

}  // namespace demo
