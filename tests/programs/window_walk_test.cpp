// Every window of every program, reached as a person reaches it: each
// procedure of the program's registry started in turn on a site where no
// table is empty, then every path of three presses of the buttons that lead
// on (Insert, Change, a look-up, OK), whatever box comes answered with its
// most cautious button. Every
// help keyword a window names has its page in the help document and every
// icon it names is in the icon table: the help window's fall-back to the
// contents and the generic icon are for a person, never for a release.
#include <QApplication>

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
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "runtime/values/codepage.h"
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
        view_changeable;  // window, what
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

void check_window(const rt::Window& w, const std::filesystem::path& doc, Driver& d, Findings& f) {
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
    }
    for (int n = 1; n <= w.count(); ++n) {
        const rt::Control& c = w.control(n);
        if (!c.exists || c.def.hidden) continue;
        const auto font = c.def.font.value_or(def.font);
        const std::string text = without_amp(c.def.text);
        if (c.def.kind == rt::ControlKind::Button && rt::accessible_name(w, n).empty())
            f.nameless.emplace(title, "button " + std::to_string(n));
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

class Walk {
public:
    Walk(Driver& d, Findings& f) : d_(d), f_(f) {}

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
        rt::start([n] { services::running().find(n, n)(); });
        d_.run();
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
            if (w->is_open()) check_window(*w, doc, d_, f_);
    }

    Driver& d_;
    Findings& f_;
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
    {"vlmasset", vlmasset_init, _main, vlmasset::registry, vlmasset::tables},
    {"vlmservc", vlmservc::init, vlmservc::_main, vlmservc::registry, vlmservc::tables},
    {"vlmadmin", vlmadmin::init, vlmadmin::_main, vlmadmin::registry, vlmadmin::tables},
    {"vlmsystm", vlmsystm::init, vlmsystm::_main, vlmsystm::registry, vlmsystm::tables},
    {"vlmdespt", vlmdespt::init, vlmdespt::_main, vlmdespt::registry, vlmdespt::tables},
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
    std::size_t next = 0;
    while (next < names.size()) {
        Driver d;
        p.init();
        d.start(p.main);
        seed::signed_on(d);
        if (next == 0) fill_empty_tables(p.tables());
        Walk walk(d, findings);
        walk.settle();
        for (; next < names.size() && !d.stopped(); ++next) {
            walk.explore(names[next], 3);
        }
        collect(d.opened_windows(), found);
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
    for (const std::string& w : findings.placed_over_parent) std::cout << "  placed: " << w << "\n";
    EXPECT_TRUE(findings.no_page.empty()) << "windows F1 leaves without a page (above)";
    EXPECT_TRUE(findings.thin_page.empty()) << "pages of their own that say too little (above)";
    EXPECT_TRUE(findings.cut.empty()) << "captions, headings or values cut (above)";
    EXPECT_TRUE(findings.nameless.empty()) << "buttons without an accessible name (above)";
    EXPECT_TRUE(findings.covers.empty()) << "windows over their parent's title (above)";
    EXPECT_TRUE(findings.off_screen.empty()) << "windows not whole on a 1024x768 screen (above)";
    EXPECT_TRUE(findings.view_changeable.empty()) << "choices not shown only in views (above)";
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
TEST(F1, OpensTheFocusedWindowsPageOrTheProgramsContents) {
    app();
    testsupport::TempWorkspace ws;
    site::prepare();
    Driver d;
    vlmservc::init();
    d.start(vlmservc::_main);
    seed::signed_on(d);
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
