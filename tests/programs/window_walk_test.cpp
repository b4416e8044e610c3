// Every window of every program, reached as a person reaches it: each
// procedure of the program's registry started in turn on a site where no
// table is empty, then every path of three presses of the buttons that lead
// on (Insert, Change, a look-up, OK), whatever box comes answered with its
// most cautious button. Every
// help keyword a window names has its page in the help document and every
// icon it names is in the icon table: the help window's fall-back to the
// contents and the generic icon are for a person, never for a release.
#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "common/services/frame.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmasset/vlmasset.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "programs/vlmservc/vlmservc.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/describe.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/events.h"
#include "runtime/core/help_topic.h"
#include "runtime/core/layout.h"
#include "runtime/core/placement.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/fonts/metrics.h"
#include "runtime/gui/help_window.h"
#include "runtime/gui/icons.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/programs/sign_on.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

namespace fs = std::filesystem;
using rt::testing::Driver;
using rt::testing::WindowHandle;
using namespace std::chrono_literals;

QApplication& app() {
    static int argc = 1;
    static char name[] = "window_walk_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* a = new QApplication(argc, argv);
    return *a;
}

struct Program {
    const char* name;
    std::function<void()> init;
    void (*main)();
    const services::Registry& (*registry)();
    std::span<const rt::TableDecl* const> (*tables)();
    std::vector<services::FrameAction> (*actions)();
};

// One row in each empty indexed table of the program, every field filled, so
// that each list's View and Change open their forms and each look-up finds
// something to show.
void fill_empty_tables(std::span<const rt::TableDecl* const> tables) {
    for (const rt::TableDecl* decl : tables) {
        if (decl->spec().driver != rt::Driver::indexed) continue;
        rt::Table& t = rt::table(*decl);
        const bool was_open = t.is_open();
        if (!was_open) t.open();
        if (rt::table_error() == 2) {
            t.create();
            t.open();
        }
        if (t.records() != 0) {
            if (!was_open) t.close();
            continue;
        }
        t.clear();
        for (int i = 0; i < static_cast<int>(decl->fields().size()); ++i) {
            const rt::Field f = t.field(i);
            switch (decl->fields()[static_cast<std::size_t>(i)].type) {
                case rt::FieldType::STRING:
                case rt::FieldType::MEMO: f.set("Walk"); break;
                case rt::FieldType::RESERVED: break;
                default: f.set(1);
            }
        }
        t.add();
        if (!was_open) t.close();
    }
}

// The most cautious answer a box offers.
int cautious(int buttons) {
    for (int b : {rt::button::Cancel, rt::button::No, rt::button::Ignore, rt::button::Ok, rt::button::Yes})
        if (buttons & b) return b;
    return buttons & -buttons;
}


std::string without_amp(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '&') out += c;
    return out;
}

// What a help page about one window lacks: at least 120 words, saying first
// what the window is for, then how to reach it, and naming its controls. A
// page about the suite or the help as a whole need only the words.
std::vector<std::string> page_faults(const std::string& html, bool about_a_window) {
    static const std::regex tag("<[^>]*>"), word("[A-Za-z0-9][A-Za-z0-9'.,/-]*");
    // A page about two windows heads each with its name first.
    static const std::regex purpose("</h1>\\s*(<h2>[^<]*</h2>\\s*)?<p>[^<]*[A-Za-z]");
    static const std::regex reach("How to open it|choose <i>|, choose|menu", std::regex::icase);
    static const std::regex control("<li>[^<]*<b>");
    std::vector<std::string> faults;
    const std::string text = std::regex_replace(html, tag, " ");
    const auto words = std::distance(std::sregex_iterator(text.begin(), text.end(), word), std::sregex_iterator());
    if (words < 120) faults.push_back(std::to_string(words) + " words");
    static const std::regex doubled(":\\s*[:.;]");
    if (std::regex_search(text, doubled)) faults.push_back("a label's colon doubled by the page's punctuation");
    if (!about_a_window) return faults;
    if (!std::regex_search(html, purpose)) faults.push_back("does not open with what its window is for");
    if (!std::regex_search(html, reach)) faults.push_back("does not say how to reach its window");
    if (!std::regex_search(html, control)) faults.push_back("names none of its window's controls");
    return faults;
}

// What the walk finds wrong on the smallest screen, by window title.
struct Findings {
    std::set<std::pair<std::string, std::string>> no_page, thin_page, cut, nameless, covers, off_screen,
        view_changeable, focus;                // window, what
    std::set<std::string> placed_over_parent;  // keep a place of their own over their parent's title
    std::set<std::string> walked, own_page;
};

// A caption's room: text beside a box or inside a button's frame.
int caption_room(const rt::Control& c) {
    switch (c.def.kind) {
    case rt::ControlKind::Check: case rt::ControlKind::Radio: return c.pos.w - 12;
    case rt::ControlKind::Button: return c.pos.w - 4;
    default: return c.pos.w;
    }
}

// The widest value a picture shows: its largest number, a date and time of
// two-digit months, days and hours, a pattern's every place filled.
std::string widest(const rt::Picture& p) {
    switch (p.kind()) {
    case rt::Picture::Kind::Number:
        for (int digits = 18; digits > 0; --digits) {
            const std::string s = rt::format(p, (std::pow(10.0, digits) - 1) / std::pow(10.0, p.places()));
            if (s.find('#') == std::string::npos) return s;
        }
        return {};
    case rt::Picture::Kind::Date: return rt::format(p, rt::date(12, 28, 2026));
    case rt::Picture::Kind::Time: return rt::format(p, rt::time_of(12, 58));
    case rt::Picture::Kind::Pattern: {
        std::string s = p.pattern();
        for (char& c : s)
            if (c == '<' || c == '#') c = '0';
        return s;
    }
    default: return {};
    }
}

// What a person types into a text field, as its column's heading names it:
// serials, ids, licences and other codes in capitals and digits; names,
// titles and notes in words of mixed case with accents, blanks and marks.
// Every stretch of each sample is about as wide as such text runs on
// average, so a column that holds it holds a typical value of that length.
std::string typed(const std::string& heading, int length) {
    static const std::regex code("\\bid\\b|serial|licen|code|#", std::regex::icase);
    static const std::string capitals = "T5C8Z2R7K3N4B9X1G6J0Q5L8M2P7V3F4H9S1D6E0";
    static const std::string words = *rt::from_utf8("Émilie Lefèvre-Dubois, Comptabilité Générale, Bâtiment Nord 3");
    const std::string& sample = std::regex_search(heading, code) ? capitals : words;
    std::string s;
    while (static_cast<int>(s.size()) < length) s += sample;
    return s.substr(0, static_cast<std::size_t>(length));
}

// Cells and headings cut in a list, measured as the list paints them: in
// pixels of the list's font, widths in the window's dialog units, each cell
// inset by its indent (on both sides when right-aligned), each heading by
// two units a side.
std::vector<std::string> list_cuts(const rt::Control& c, const rt::fonts::Font& window_font) {
    std::vector<std::string> cuts;
    const rt::fonts::Font font = c.def.font.value_or(window_font);
    const int unit = std::max(1, rt::layout::to_px_x(window_font, 1));
    // The last column takes what the list leaves, less its vertical scroll bar.
    const int view = rt::layout::to_px_x(window_font, c.pos.w) - 2 -
                     (c.def.vscroll && c.scrollbar ? rt::layout::scroll_bar_px() : 0);
    int x = 0;
    for (std::size_t k = 0; k < c.def.columns.size(); ++k) {
        const rt::ListColumn& col = c.def.columns[k];
        int width = rt::layout::to_px_x(window_font, col.width);
        if (k + 1 == c.def.columns.size()) width = std::max(width, view - x);
        x += width;
        const std::string head = without_amp(col.heading);
        const int heading_room = width - 4 * unit;
        if (!head.empty() && rt::fonts::text_width_px(font, head) > heading_room)
            cuts.push_back("heading \"" + head + "\" " + std::to_string(rt::fonts::text_width_px(font, head)) +
                           " px in " + std::to_string(heading_room));
        const auto pic = rt::Picture::compile(col.picture);
        if (!pic) continue;
        std::string value;
        if (pic->kind() != rt::Picture::Kind::String) value = widest(*pic);
        // A text column at least three quarters as wide as its picture at
        // the font's average character width (four units) is meant to show
        // the whole value; a narrower one shows the start of a long name or
        // note by design, and a person widens it by its border to read on.
        else if (3 * pic->width() <= col.width) value = typed(head, pic->width());
        else {
            if (!col.resizable) cuts.push_back("column \"" + head + "\" " + col.picture + " cut and not resizable");
            continue;
        }
        const bool right = col.align == rt::Align::Right || col.align == rt::Align::Decimal;
        const int room = width - col.indent * unit - 1 - (right ? col.indent * unit + 2 : 1);
        if (rt::fonts::text_width_px(font, value) > room)
            cuts.push_back("column \"" + head + "\" " + col.picture + " \"" + rt::to_utf8(value) + "\" " +
                           std::to_string(rt::fonts::text_width_px(font, value)) + " px in " + std::to_string(room));
    }
    return cuts;
}

// How a made page says its window is reached: by a menu path or a button
// and the window that bears it, never by the window itself.
std::vector<std::string> road_faults(const std::string& html, const std::string& title) {
    std::vector<std::string> faults;
    const auto at = html.find("<h2>How to open it</h2>");
    const std::string road = at == std::string::npos ? "" : html.substr(at, html.find("</p>", at) - at);
    // A progress window opens by itself, as its work starts.
    if (road.find("&rarr;") == std::string::npos && road.find("ress <b>") == std::string::npos &&
        road.find("opens by itself") == std::string::npos)
        faults.push_back("names no menu path or button that opens it: " + road);
    std::string own;
    for (char c : title) own += c == '&' ? std::string("&amp;") : std::string(1, c);
    // Its own title may name the button, never the window pressed.
    if (road.find("window <b>" + own + "</b>") != std::string::npos ||
        road.find("of <b>" + own + "</b>") != std::string::npos)
        faults.push_back("names itself as the window it opens from: " + road);
    return faults;
}

// What assistive technology reads for a button, field, drop list or check
// box: a name, and not the value it shows.
std::string name_fault(const rt::Window& w, int n) {
    const rt::Control& c = w.control(n);
    using K = rt::ControlKind;
    switch (c.def.kind) {
    case K::Button:
    case K::Entry:
    case K::Text:
    case K::Spin:
    case K::DropList:
    case K::Combo:
    case K::Check: break;
    default: return {};
    }
    const std::string name = rt::accessible_name(w, n);
    const std::string what = c.def.kind == K::Button ? "button " : "field ";
    if (name.empty()) return what + std::to_string(n) + " unnamed";
    std::string value = c.shown;
    while (!value.empty() && value.back() == ' ') value.pop_back();
    if (c.def.kind != K::Button && c.def.kind != K::Check && !value.empty() && name == value)
        return what + std::to_string(n) + " named by its value \"" + name + "\"";
    return {};
}

// Two fields of one window under one label: a made page lists the label
// twice and assistive technology cannot tell them apart.
std::vector<std::string> shared_labels(const rt::Window& w) {
    std::map<int, std::vector<int>> by_label;
    for (int n = 1; n <= w.count(); ++n) {
        const rt::Control& c = w.control(n);
        if (!c.exists || c.def.hidden) continue;
        if (const int l = rt::label_of(w, n)) by_label[l].push_back(n);
    }
    std::vector<std::string> faults;
    for (const auto& [label, fields] : by_label)
        if (fields.size() > 1)
            faults.push_back("label " + std::to_string(label) + " \"" + rt::accessible_name(w, label) +
                             "\" given to fields " + std::to_string(fields[0]) + " and " + std::to_string(fields[1]));
    return faults;
}

void check_window(const rt::Window& w, const std::filesystem::path& doc, Driver& d, Findings& f, bool bare) {
    const rt::WindowDef& def = w.def();
    const std::string& title = def.title;
    f.walked.insert(title);
    // F1 opens the page its help names, else a page of the window's own.
    if (!fs::exists(rt::gui::help_page(doc, rt::help_topic(def)))) {
        const std::string own = rt::window_page(w);
        if (own.find("<h1>") == std::string::npos)
            f.no_page.emplace(title, rt::help_topic(def));
        else
            f.own_page.insert(title);
        for (const std::string& fault : page_faults(own, true)) f.thin_page.emplace(title, fault);
        // Started by the walk itself, a window has no road to name.
        if (!bare || !rt::roads_to(w).empty())
            for (const std::string& fault : road_faults(own, title)) f.thin_page.emplace(title, fault);
    }
    for (const std::string& fault : shared_labels(w)) f.thin_page.emplace(title, fault);
    if (def.flags & rt::MdiFrame)
        for (std::size_t k = 0; k < def.toolbar.size(); ++k)
            if (def.toolbar[k].tip.empty()) f.nameless.emplace(title, "toolbar button " + std::to_string(k + 1));
    for (int n = 1; n <= w.count(); ++n) {
        const rt::Control& c = w.control(n);
        if (!c.exists || c.def.hidden) continue;
        const auto font = c.def.font.value_or(def.font);
        const std::string text = without_amp(c.def.text);
        if (const std::string fault = name_fault(w, n); !fault.empty()) f.nameless.emplace(title, fault);
        switch (c.def.kind) {
        case rt::ControlKind::Prompt: case rt::ControlKind::Check: case rt::ControlKind::Radio:
        case rt::ControlKind::Button:
            if (!text.empty() && c.pos.w > 0 && rt::layout::text_width(font, text) > caption_room(c))
                f.cut.emplace(title, "\"" + text + "\" " + std::to_string(rt::layout::text_width(font, text)) + " in " +
                                         std::to_string(caption_room(c)));
            break;
        case rt::ControlKind::List:
            for (const std::string& cut : list_cuts(c, def.font)) f.cut.emplace(title, cut);
            break;
        default: break;
        }
    }
    // Where it lies on the smallest screen, against the window it came from.
    const rt::placement::Placed& at = rt::placement::of(w);
    const rt::Rect s = at.at, room = at.room;
    // Status panes grow to their texts: together they must fit the room.
    if (!def.status.empty()) {
        int need = 0;
        for (const rt::StatusZone& z : def.status) {
            const int text = rt::layout::text_width(def.font, z.text) + 4;
            need += rt::layout::to_px_x(def.font, z.width >= 0 ? std::max(z.width, text) : text);
        }
        if (need > room.w)
            f.cut.emplace(title, "status panes " + std::to_string(need) + " px in " + std::to_string(room.w));
    }
    // A tab strip scrolls, but each tab must show its text whole.
    for (int n = 1; n <= w.count(); ++n) {
        const rt::Control& tab = w.control(n);
        if (!tab.exists || tab.def.hidden || tab.def.kind != rt::ControlKind::Tab || !w.has(tab.def.parent)) continue;
        const std::string text = without_amp(tab.def.text);
        const int width = rt::layout::text_width(tab.def.font.value_or(def.font), text) + 8;
        if (width > w.control(tab.def.parent).pos.w)
            f.cut.emplace(title, "tab \"" + text + "\" " + std::to_string(width) + " in " +
                                     std::to_string(w.control(tab.def.parent).pos.w));
    }
    // A window whose every typed field is shown only is a view: its check
    // boxes, radio buttons and drop lists are shown only too.
    int typed = 0, typed_readonly = 0;
    for (int n = 1; n <= w.count(); ++n) {
        const rt::Control& c = w.control(n);
        if (!c.exists || c.def.hidden) continue;
        if (c.def.kind == rt::ControlKind::Entry || c.def.kind == rt::ControlKind::Text ||
            c.def.kind == rt::ControlKind::Spin) {
            ++typed;
            typed_readonly += c.def.readonly ? 1 : 0;
        }
    }
    if (typed > 0 && typed == typed_readonly)
        for (int n = 1; n <= w.count(); ++n) {
            const rt::Control& c = w.control(n);
            if (!c.exists || c.def.hidden || c.def.readonly) continue;
            if (c.def.kind == rt::ControlKind::Check || c.def.kind == rt::ControlKind::Radio ||
                c.def.kind == rt::ControlKind::DropList || c.def.kind == rt::ControlKind::Combo)
                f.view_changeable.emplace(title, rt::accessible_name(w, n));
        }
    if (s.x < room.x || s.y < room.y || (s.w <= room.w && s.x + s.w > room.x + room.w) ||
        (s.h <= room.h && s.y + s.h > room.y + room.h))
        f.off_screen.emplace(title, std::to_string(s.x) + "," + std::to_string(s.y));
    if (at.opener == 0) return;
    for (const rt::Window* p : d.runtime().windows()) {
        if (p->id() != at.opener || !rt::placement::covers_title(s, rt::placement::of(*p).at, rt::placement::kTitle))
            continue;
        if (rt::placement::how(def, true) == rt::placement::How::Cascade) f.covers.emplace(title, p->def().title);
        else f.placed_over_parent.insert(title + " over " + p->def().title);
    }
}

// Whether a person can reach the control: shown and enabled, inside shown
// and enabled containers, on the chosen tab of its sheet.
bool reachable(const rt::Window& w, int n) {
    for (int k = n; k > 0 && w.has(k); k = w.control(k).def.parent) {
        const rt::Control& c = w.control(k);
        if (!c.exists || c.def.hidden || c.def.disabled) return false;
        if (k != n && c.def.kind == rt::ControlKind::Tab && w.has(c.def.parent)) {
            int tab = 0;
            for (int t = 1; t <= k; ++t)
                if (w.control(t).def.kind == rt::ControlKind::Tab && w.control(t).def.parent == c.def.parent) ++tab;
            if (w.control(c.def.parent).selected != tab) return false;
        }
    }
    return true;
}

class Walk {
public:
    Walk(Driver& d, Findings& f, std::vector<services::FrameAction> actions)
        : d_(d), f_(f), actions_(std::move(actions)) {}

    // Closes every window but the frame's thread's, the newest first, until
    // nothing is left open beside it; a question on the way ("Are you sure
    // you want to cancel?", "Save changes?") is answered yes, then no when
    // the window stays.
    void settle() {
        int questions = 0;
        for (int round = 0; round < 60; ++round) {
            if (auto p = d_.pending()) {
                if (p->kind == rt::Request::Kind::Message && (p->buttons & rt::button::Yes) &&
                    p->title.find("Error") == std::string::npos)
                    d_.answer_message(questions++ % 2 == 0 ? rt::button::Yes : p->buttons & rt::button::No);
                else if (p->kind == rt::Request::Kind::Message)
                    d_.answer_message(cautious(p->buttons));
                else if (p->kind == rt::Request::Kind::Popup) d_.answer_popup(0);
                else d_.cancel_request();
                continue;
            }
            if (d_.stopped()) return;
            d_.advance(100ms);
            if (d_.pending()) continue;
            std::vector<rt::Window*> others;
            for (rt::Window* w : d_.runtime().windows())
                if (w->is_open() && w->thread() != 1) others.push_back(w);
            if (others.empty()) return;
            auto usable = std::find_if(others.rbegin(), others.rend(),
                                       [&](rt::Window* w) { return WindowHandle(&d_, w).usable(); });
            WindowHandle(&d_, usable == others.rend() ? others.back() : *usable).close();
        }
        ADD_FAILURE() << "windows stay open\n" << d_.describe();
    }

    // Every path of presses from the procedure's first window, `depth` deep.
    void explore(std::string_view name, int depth) {
        std::vector<std::vector<int>> paths{{}};
        while (!paths.empty() && !d_.stopped()) {
            const std::vector<int> path = paths.back();
            paths.pop_back();
            const std::vector<int> next = visit(name, path);
            if (static_cast<int>(path.size()) == depth) continue;
            for (int b : next) {
                paths.push_back(path);
                paths.back().push_back(b);
            }
        }
    }

    // Starts the procedure, then presses in turn the buttons of `path`, each
    // on the newest window the step before opened. Gives the buttons a
    // person may press next on the window the last step opened (none when
    // it opened nothing), then closes all.
    std::vector<int> visit(std::string_view name, const std::vector<int>& path) {
        const std::string n(name);
        std::set<rt::Window*> before = open_windows();
        bare_.clear();
        if (!from_frame(n)) {
            rt::start([n] { services::running().find(n, n)(); });
            d_.run();
            for (rt::Window* w : open_windows())
                if (!before.contains(w)) bare_.insert(w);
        }
        answer();
        check_open();
        std::vector<int> next;
        for (std::size_t step = 0; !d_.stopped(); ++step) {
            rt::Window* top = newest(before);
            if (!top) break;
            if (step == path.size()) {
                // A purge or delete is confirmed by a plain OK or Yes: left
                // unpressed, so later windows still have rows to show.
                static const std::regex destroys("purge|delet|remov", std::regex::icase);
                if (!std::regex_search(top->def().title, destroys)) next = onward(*top);
                check_focus(*top);
                break;
            }
            before = open_windows();
            WindowHandle(&d_, top).press(path[step]);
            answer();
            check_open();
        }
        settle();
        return next;
    }

private:
    // Chooses the procedure on the frame's menu or toolbar, as a person
    // does, where the frame offers it; false where it does not.
    bool from_frame(const std::string& name) {
        rt::Window* frame = nullptr;
        for (rt::Window* w : d_.runtime().windows())
            if (w->is_open() && (w->def().flags & rt::MdiFrame)) frame = w;
        if (!frame || !frame->usable()) return false;
        for (std::size_t k = 0; k < actions_.size(); ++k) {
            if (!actions_[k].procedure || name != actions_[k].procedure) continue;
            const int number = -static_cast<int>(k) - 1;
            const rt::MenuItemDef* item = frame->menu_item(number);
            if (item && item->disabled) continue;
            WindowHandle(&d_, frame).press(number);
            return true;
        }
        return false;
    }

    // A form takes typing as soon as it opens: the focus is on a control
    // that takes input (or a button its form chose), never on a label or a
    // field shown only, and a word typed into a text field shows in it.
    void check_focus(rt::Window& w) {
        if (!w.usable() || !focus_checked_.insert(w.def().title).second) return;
        using K = rt::ControlKind;
        auto typable = [&](int n) {
            const rt::Control& c = w.control(n);
            const K k = c.def.kind;
            return (k == K::Entry || k == K::Text || k == K::Spin || k == K::Combo) && !c.def.readonly &&
                   reachable(w, n);
        };
        bool any = false;
        for (int n = 1; n <= w.count(); ++n) any = any || typable(n);
        if (!any) return;
        const int at = w.focus();
        auto named = [&](int n) {
            return n > 0 && w.has(n) ? std::to_string(n) + " \"" + rt::accessible_name(w, n) + "\"" : std::to_string(n);
        };
        const rt::Control* c = at > 0 && w.has(at) ? &w.control(at) : nullptr;
        const bool takes =
            c && reachable(w, at) &&
            (typable(at) || c->def.kind == K::List || c->def.kind == K::Button ||
             (!c->def.readonly && (c->def.kind == K::Check || c->def.kind == K::Option || c->def.kind == K::DropList)));
        if (!takes) {
            f_.focus.emplace(w.def().title, "opens on " + named(at) + ", which takes no input");
            return;
        }
        // Only text takes a word as it is typed.
        if (!typable(at) || c->def.use.numeric() || (c->picture && c->picture->kind() != rt::Picture::Kind::String))
            return;
        WindowHandle(&d_, &w).type(at, "Zed");
        std::string shown = w.has(at) ? w.control(at).shown : "";
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        auto upper = [](std::string t) {
            for (char& ch : t) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            return t;
        };
        if (shown.empty() || upper("ZED").rfind(upper(shown), 0) != 0)
            f_.focus.emplace(w.def().title, "\"Zed\" typed at once shows \"" + shown + "\" in " + named(at));
        answer();
    }

    std::set<rt::Window*> open_windows() {
        std::set<rt::Window*> open;
        for (rt::Window* w : d_.runtime().windows())
            if (w->is_open()) open.insert(w);
        return open;
    }

    // The newest usable window of a procedure's thread not open before.
    rt::Window* newest(const std::set<rt::Window*>& before) {
        const auto& all = d_.runtime().windows();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->is_open() && (*it)->thread() != 1 && !before.contains(*it) && (*it)->usable()) return *it;
        return nullptr;
    }

    // Boxes on the way get their most cautious answer; dialogs are cancelled.
    void answer() {
        for (int round = 0; round < 5 && d_.pending(); ++round) {
            const auto p = d_.pending();
            if (p->kind == rt::Request::Kind::Message) d_.answer_message(cautious(p->buttons));
            else d_.cancel_request();
        }
    }

    // Buttons that lead further: not those that close the window, delete,
    // purge or ask for help.
    static std::vector<int> onward(const rt::Window& w) {
        static const std::regex leave("close|cancel|exit|help|delete|purge|remove", std::regex::icase);
        std::vector<int> buttons;
        for (int c = 1; c <= w.count(); ++c) {
            const rt::ControlDef& def = w.control(c).def;
            if (def.kind == rt::ControlKind::Button && !def.disabled && !def.hidden &&
                def.action == rt::StdAction::None && !std::regex_search(def.text, leave))
                buttons.push_back(c);
        }
        return buttons;
    }

private:
    // Every window open now, as a person sees it.
    void check_open() {
        static const fs::path doc = rt::gui::help_folder(rt::help_file());
        for (const rt::Window* w : d_.runtime().windows())
            if (w->is_open()) check_window(*w, doc, d_, f_, bare_.contains(w));
    }

    Driver& d_;
    Findings& f_;
    std::vector<services::FrameAction> actions_;
    std::set<const rt::Window*> bare_;  // opened by the walk's own start, not by a road
    std::set<std::string> focus_checked_;
};

struct Found {
    std::map<std::string, std::set<std::string>> keywords, icons;  // name -> the windows naming it
    std::set<std::string> titles;
};

void collect(const std::vector<rt::WindowDef>& windows, Found& f) {
    for (const rt::WindowDef& w : windows) {
        f.titles.insert(w.title);
        if (!w.help_keyword.empty()) f.keywords[w.help_keyword].insert(w.title);
        if (!w.icon.empty()) f.icons[w.icon].insert(w.title);
        for (const auto& t : w.toolbar)
            if (!t.icon.empty()) f.icons[t.icon].insert(w.title);
        for (const auto& c : w.controls) {
            if (!c.icon.empty()) f.icons[c.icon].insert(w.title);
            if (c.kind == rt::ControlKind::Image && !c.text.empty()) f.icons[c.text].insert(w.title);
        }
    }
}

const Program kPrograms[] = {
    {"vlmasset", vlmasset_init, _main, vlmasset::registry, vlmasset::tables, vlmasset::actions},
    {"vlmservc", vlmservc::init, vlmservc::_main, vlmservc::registry, vlmservc::tables, vlmservc::actions},
    {"vlmadmin", vlmadmin::init, vlmadmin::_main, vlmadmin::registry, vlmadmin::tables, vlmadmin::actions},
    {"vlmsystm", vlmsystm::init, vlmsystm::_main, vlmsystm::registry, vlmsystm::tables, vlmsystm::actions},
    {"vlmdespt", vlmdespt::init, vlmdespt::_main, vlmdespt::registry, vlmdespt::tables, vlmdespt::actions},
};

class WindowWalk : public ::testing::TestWithParam<Program> {
protected:
    void SetUp() override {
        app();
        unsetenv(services::handover::kEnvironment);
        site::prepare();
        // A row for the lists whose only form opens on one.
        site::add_upload_messages();
    }
    testsupport::TempWorkspace ws;
};

TEST_P(WindowWalk, EveryWindowsHelpKeywordHasAPageAndEveryIconIsInTheTable) {
    const Program& p = GetParam();
    Found found;
    Findings findings;
    std::vector<std::string_view> names = p.registry().names();
    ASSERT_FALSE(names.empty());
    rt::WindowDef frame;
    std::size_t next = 0;
    while (next < names.size()) {
        Driver d;
        p.init();
        d.start(p.main);
        seed::signed_on(d);
        if (next == 0) fill_empty_tables(p.tables());
        Walk walk(d, findings, p.actions());
        walk.settle();
        for (; next < names.size() && !d.stopped(); ++next) {
            walk.explore(names[next], 3);
        }
        collect(d.opened_windows(), found);
        for (const rt::WindowDef& w : d.opened_windows())
            if (w.flags & rt::MdiFrame) frame = w;
        if (d.stopped()) ADD_FAILURE() << names[next - 1] << " stopped the program: " << *d.stopped();
    }
    EXPECT_GE(found.titles.size(), 5u);
    const fs::path doc = rt::gui::help_folder(rt::help_file());
    for (const auto& [k, windows] : found.keywords)
        EXPECT_TRUE(fs::exists(rt::gui::help_page(doc, k)))
            << "help keyword \"" << k << "\" of \"" << *windows.begin() << "\" has no page";
    for (const auto& [name, windows] : found.icons)
        EXPECT_TRUE(rt::gui::icon_resolves(name)) << "icon " << name << " of \"" << *windows.begin() << "\"";

    std::cout << p.name << ": " << findings.walked.size() << " windows walked, " << findings.own_page.size()
              << " with a page of their own\n";
    auto list = [&](const char* what, const std::set<std::pair<std::string, std::string>>& m) {
        for (const auto& [window, detail] : m) std::cout << "  " << what << ": \"" << window << "\" " << detail << "\n";
    };
    list("no page", findings.no_page);
    list("thin page", findings.thin_page);
    list("cut", findings.cut);
    list("nameless", findings.nameless);
    list("covers", findings.covers);
    list("off screen", findings.off_screen);
    list("changeable in a view", findings.view_changeable);
    list("focus", findings.focus);
    for (const std::string& w : findings.placed_over_parent) std::cout << "  placed: " << w << "\n";
    // The frame's toolbar buttons as assistive technology reads them through
    // the toolkit: each named by its tip.
    ASSERT_FALSE(frame.toolbar.empty());
    {
        rt::gui::QtFrontEnd fe;
        fe.start([&frame] {
            rt::Window w(frame);
            w.open();
            while (w.accept()) {
            }
            w.close();
        });
        ASSERT_NE(fe.frame(), nullptr);
        std::size_t named = 0;
        for (QToolBar* bar : fe.frame()->findChildren<QToolBar*>())
            for (QToolButton* b : bar->findChildren<QToolButton*>()) {
                if (b->objectName() == "qt_toolbar_ext_button") continue;
                QAccessibleInterface* a = QAccessible::queryAccessibleInterface(b);
                ASSERT_NE(a, nullptr);
                EXPECT_EQ(a->text(QAccessible::Name).toStdString(), b->toolTip().toStdString());
                EXPECT_FALSE(b->toolTip().isEmpty());
                named += a->text(QAccessible::Name).isEmpty() ? 0 : 1;
            }
        EXPECT_EQ(named, frame.toolbar.size());
    }
    EXPECT_TRUE(findings.no_page.empty()) << "windows F1 leaves without a page (above)";
    EXPECT_TRUE(findings.thin_page.empty()) << "pages of their own that say too little (above)";
    EXPECT_TRUE(findings.cut.empty()) << "captions, headings or values cut (above)";
    EXPECT_TRUE(findings.nameless.empty()) << "buttons and fields without an accessible name of their own (above)";
    EXPECT_TRUE(findings.focus.empty()) << "forms that do not take typing where it is aimed (above)";
    EXPECT_TRUE(findings.covers.empty()) << "windows over their parent's title (above)";
    EXPECT_TRUE(findings.off_screen.empty()) << "windows not whole on a 1024x768 screen (above)";
    EXPECT_TRUE(findings.view_changeable.empty()) << "choices not shown only in views (above)";
}

// The walk's reading of how a made page says its window is reached: a menu
// path or a button on a named window, never none, never the window itself.
TEST(HelpCheck, AMadePageNamesAMenuPathOrAButtonAndNeverItsOwnWindowAsTheOpener) {
    const std::string title = "Update Customer Database";
    auto page = [](const std::string& road) { return "<h2>How to open it</h2>\n<p>" + road + "</p>\n"; };
    struct Case {
        std::string road;
        std::size_t faults;
    };
    const Case cases[] = {
        {"It opens from the program's menu bar or toolbar, or from a button of another window.", 1},
        {"It opens from the window <b>Update Customer Database</b>, by the button or menu item there that names it.",
         2},
        {"Choose <b>Databases &rarr; Customer Database</b> on the menu bar of <b>Velmora</b>, the program's main "
         "window.",
         0},
        {"Press <b>Insert</b> in the list of the same title. Or press <b>Customer Database</b> in the window "
         "<b>Update Customer Master</b>.",
         0},
        {"Press <b>Zoom</b> in the window <b>Update Customer Database</b>.", 1},
        {"It opens by itself when the work its title names starts, after the choice that starts it.", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(road_faults(page(c.road), title).size(), c.faults) << c.road;
}

// A column is cut when what people type in it at its picture's length does
// not fit as the list paints it; a preview of a long text only when a person
// cannot widen it.
TEST(ListCuts, TextColumnsHoldWhatIsTypedAtTheirPicturesLengthAndPreviewsCanBeWidened) {
    struct Case {
        rt::ListColumn column;
        bool cut;
    };
    rt::ListColumn fixed_preview{"Model", "@s40", 65, rt::Align::Left, 2};
    fixed_preview.resizable = false;
    const Case cases[] = {
        {{"Serial ID", "@s15", 64, rt::Align::Left, 2}, true},  // a fifteen-character serial loses its end
        {{"Serial ID", "@s15", 71, rt::Align::Left, 2}, false},
        {{"License", "@s15", 69, rt::Align::Left, 0}, false},
        {{"Name", "@s20", 68, rt::Align::Left, 2}, true},
        {{"Name", "@s20", 72, rt::Align::Left, 2}, false},
        {{"Model", "@s40", 65, rt::Align::Left, 2}, false},  // a preview, widened by its border
        {fixed_preview, true},
        {{"Asset", "@n_6b", 29, rt::Align::Right, 2, rt::Align::Center}, true},  // inset on both sides
        {{"Asset", "@n_6b", 31, rt::Align::Right, 2, rt::Align::Center}, false},
        {{"Close Date", "@d1", 38, rt::Align::Right, 2, rt::Align::Center}, true},
        {{"Close Date", "@d1", 41, rt::Align::Right, 2, rt::Align::Center}, false},
    };
    for (const Case& k : cases) {
        rt::Control list;
        list.def = rt::def::list(nullptr, {k.column, {"Department", "@s40", 160, rt::Align::Left, 2}});
        list.pos = {0, 0, 400, 100};
        const std::vector<std::string> cuts = list_cuts(list, rt::fonts::Font{});
        EXPECT_EQ(!cuts.empty(), k.cut) << k.column.heading << " " << k.column.picture << " " << k.column.width
                                        << (cuts.empty() ? "" : ": " + cuts.front());
    }
}

// F1 opens the help at the focused window's keyword, else at the program's
// contents: on a list, on the form it opens, and on the frame, which names none.
// The program started on a prepared site and signed on.
void signed_on(Driver& d, void (*init)(), void (*main)()) {
    app();
    site::prepare();
    init();
    d.start(main);
    seed::signed_on(d);
}

TEST(F1, OpensTheFocusedWindowsPageOrTheProgramsContents) {
    testsupport::TempWorkspace ws;
    Driver d;
    signed_on(d, vlmservc::init, vlmservc::_main);
    auto frame = d.active();
    frame.menu({"File", "System User Information"});
    auto list = d.window("Review System User Information");
    list.key(list.focus(), rt::key::F1);
    for (int c = 1; c <= list.window()->count(); ++c)
        if (list.control(c).def.text == "&View") list.press(c);
    auto form = d.window("System User Information");
    form.key(form.focus(), rt::key::F1);
    form.close();
    list.close();
    EXPECT_TRUE(frame.window()->def().help_keyword.empty());
    frame.key(0, rt::key::F1);
    EXPECT_EQ(d.help_requests(), (std::vector<std::string>{"VLMGUIDE.HLP#System Users", "VLMGUIDE.HLP#User Information",
                                                           "VLMGUIDE.HLP#VLMSERVC"}));
}

std::string read(const fs::path& file);

// A window with a written page opens it, not a page made for it: vlmadmin's
// support categories share vlmservc's page.
TEST(F1, OpensTheWrittenPageOfTheSupportCategories) {
    testsupport::TempWorkspace ws;
    Driver d;
    signed_on(d, vlmadmin::init, vlmadmin::_main);
    d.active().menu({"Configuration", "System Categories", "Support Categories/Solutions"});
    auto list = d.window("System Support Categories");
    list.key(list.focus(), rt::key::F1);
    ASSERT_EQ(d.help_requests().size(), 1u);
    const std::string keyword = d.help_requests().back().substr(d.help_requests().back().find('#') + 1);
    const fs::path page = rt::gui::help_page(rt::gui::help_folder(rt::help_file()), keyword);
    ASSERT_TRUE(fs::exists(page)) << keyword;
    EXPECT_NE(read(page).find("<title>Support categories</title>"), std::string::npos) << page;
    list.close();
}

std::string read(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The contents name each program's page, and each program's page the first
// steps; no link leads nowhere, and no two pages share a title, so the help
// window's contents list each page once.
TEST(HelpDocument, EveryProgramHasItsContentsLinkedFromTheIndexAndTheFirstSteps) {
    app();
    const fs::path doc = rt::gui::help_folder("VLMGUIDE.HLP");
    const std::string index = read(doc / "index.html");
    EXPECT_NE(index.find("href=\"first-steps.html\""), std::string::npos);
    for (const Program& p : kPrograms) {
        const fs::path page = rt::gui::help_page(doc, p.name);
        ASSERT_TRUE(fs::exists(page)) << p.name;
        EXPECT_NE(index.find("href=\"" + page.filename().string() + "\""), std::string::npos) << p.name;
        EXPECT_NE(read(page).find("href=\"first-steps.html\""), std::string::npos) << p.name;
    }
    std::map<std::string, std::string> titles;
    const std::regex title("<title>([^<]*)</title>"), link("href=\"([^\"#]+)");
    for (const auto& entry : fs::directory_iterator(doc)) {
        const std::string html = read(entry.path());
        std::smatch m;
        ASSERT_TRUE(std::regex_search(html, m, title)) << entry.path();
        const auto [at, fresh] = titles.emplace(m[1].str(), entry.path().filename().string());
        EXPECT_TRUE(fresh) << "\"" << m[1].str() << "\": " << at->second << " and " << entry.path().filename();
        for (auto it = std::sregex_iterator(html.begin(), html.end(), link); it != std::sregex_iterator(); ++it)
            EXPECT_TRUE(fs::exists(doc / (*it)[1].str())) << entry.path().filename() << " links " << (*it)[1].str();
    }
}

// Every page says what its window is for, how to reach it and what its
// controls do, in at least 120 words; the pages of twin windows (hardware
// and software) say how the twins differ, each linking the other.
TEST(HelpDocument, EveryPageSaysWhatItsWindowIsForHowToReachItAndWhatItsControlsDo) {
    app();
    const fs::path doc = rt::gui::help_folder("VLMGUIDE.HLP");
    // Pages about the help or the suite as a whole, not about one window.
    const std::set<std::string> general{"index.html", "how-to-use-help.html", "lists-and-forms.html", "reports.html",
                                        "first-steps.html"};
    const std::regex tag("<[^>]*>");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(doc)) {
        const std::string name = entry.path().filename().string();
        for (const std::string& fault : page_faults(read(entry.path()), !general.contains(name)))
            ADD_FAILURE() << name << ": " << fault;
        ++pages;
    }
    EXPECT_GT(pages, 30);
    const std::pair<const char*, const char*> twins[] = {
        {"updhrware.html", "updsfware.html"}, {"updhwast.html", "updswast.html"},
        {"updhwmsg.html", "updswmsg.html"},   {"formhmsg.html", "formsmsg.html"},
        {"updhwstats.html", "updswstats.html"}, {"formhstat.html", "formsstat.html"}};
    for (const auto& [a, b] : twins) {
        for (const auto& [page, other] : {std::pair{a, b}, std::pair{b, a}}) {
            const std::string html = read(doc / page);
            const auto at = html.find("class=\"twin\"");
            ASSERT_NE(at, std::string::npos) << page << " does not say how it differs from " << other;
            EXPECT_NE(html.find("href=\"" + std::string(other) + "\"", at), std::string::npos) << page;
        }
        // Not copies of each other under two titles.
        const std::string text_a = std::regex_replace(read(doc / a), tag, ""),
                          text_b = std::regex_replace(read(doc / b), tag, "");
        EXPECT_NE(std::regex_replace(text_a, std::regex("[Hh]ardware|[Ss]oftware"), ""),
                  std::regex_replace(text_b, std::regex("[Hh]ardware|[Ss]oftware"), ""))
            << a << " and " << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, WindowWalk, ::testing::ValuesIn(kPrograms),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
