/*
 * Puts a window into words: describe gives a plain text listing of its parts, accessible_name the
 * name of one control, and window_page the window's help page in HTML. Naming rests on label_of
 * and row_label, which find a field's label mainly from the positions of the controls rather than
 * their order in the form. window_page uses those names for its entries, gathers fields and
 * buttons in one pass over the controls, and picks its sentences by what that pass found.
 */
#include "runtime/core/describe.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string_view>
#include <vector>

#include "runtime/core/runtime.h"
#include "runtime/core/text.h"
#include "runtime/core/window.h"

namespace rt {
namespace {

const char* kind_name(ControlKind k) {
    // Indexed by the kind's number, so the words must stay in the enum's order, with one added for
    // each new kind.
    static const char* names[] = {"prompt", "string", "entry", "text", "spin", "check", "option",
                                  "radio", "button", "list", "drop list", "combo", "sheet", "tab",
                                  "group", "box", "line", "panel", "image", "region", "progress"};
    return names[static_cast<int>(k)];
}

// n counts downwards and is shared by reference, so the numbers run on through submenus: a heading
// with two items takes -1, -2 and -3, the next heading -4. Separators take none.
void menus(std::ostringstream& out, const std::vector<MenuItemDef>& items, int depth, int& n) {
    for (const auto& m : items) {
        out << std::string(2 * depth + 2, ' ');
        if (m.separator) {
            out << "-\n";
            continue;
        }
        out << --n << " \"" << m.text << "\"";
        if (!m.status_text.empty()) out << " status \"" << m.status_text << "\"";
        out << "\n";
        menus(out, m.items, depth + 1, n);
    }
}

}  // namespace

std::string describe(const Window& w) {
    std::ostringstream out;
    const auto& d = w.def();
    Rect r = w.rect();
    out << "window \"" << d.title << "\" at (" << r.x << "," << r.y << ") size " << r.w << "x" << r.h;
    if (d.flags & MdiFrame) out << " frame";
    if (d.flags & MdiChild) out << " child";
    out << " font \"" << d.font.face << "\" " << d.font.points << "\n";
    // Menus and toolbar share this one count of negative numbers, which keeps them apart from the
    // controls, numbered from 1.
    int n = 0;
    if (!d.menus.empty()) {
        out << "  menus\n";
        menus(out, d.menus, 1, n);
    }
    if (!d.toolbar.empty()) {
        out << "  toolbar\n";
        for (const auto& b : d.toolbar) out << "    " << --n << " at " << b.x << " \"" << b.tip << "\" " << b.icon << "\n";
    }
    if (!d.status.empty()) {
        out << "  status";
        for (const auto& z : d.status) out << " [" << z.width << " \"" << z.text << "\"]";
        out << "\n";
    }
    for (int i = 1; i <= w.count(); ++i) {
        const auto& c = w.control(i);
        // A control that does not exist is passed over, but the others keep their numbers.
        if (!c.exists) continue;
        out << "  " << i << " " << kind_name(c.def.kind);
        if (!c.def.text.empty()) out << " \"" << c.def.text << "\"";
        if (!c.def.picture.empty()) out << " " << c.def.picture;
        out << " at (" << c.pos.x << "," << c.pos.y << ") size " << c.pos.w << "x" << c.pos.h;
        if (c.def.parent) out << " in " << c.def.parent;
        if (c.def.hidden) out << " hidden";
        if (c.def.disabled) out << " disabled";
        if (!c.shown.empty()) out << " shows \"" << c.shown << "\"";
        out << "\n";
    }
    return out.str();
}

namespace {
// A string counts as a field when it is bound to a variable; fixed text serves as a label instead,
// as is_label has it.
bool is_field(const ControlDef& d) {
    switch (d.kind) {
    case ControlKind::Entry: case ControlKind::Text: case ControlKind::Spin: case ControlKind::DropList:
    case ControlKind::Combo: case ControlKind::List: case ControlKind::Progress: return true;
    case ControlKind::String: return d.use.bound();
    default: return false;
    }
}

std::string plain(std::string_view t) { return without_amp(t); }

// A prompt, or a string of fixed text: forms label fields with either.
bool is_label(const Control& c) {
    return c.exists && !c.def.text.empty() &&
           (c.def.kind == ControlKind::Prompt || (c.def.kind == ControlKind::String && !c.def.use.bound()));
}

// A check box or radio button without a caption takes a label beside it.
bool takes_label(const ControlDef& d) {
    return is_field(d) || ((d.kind == ControlKind::Check || d.kind == ControlKind::Radio) && d.text.empty());
}

// On the field's row, left of it: the nearest label, else the nearest
// button (a count beside the button that lists what it counts).
int row_label(const Window& w, int n) {
    const Control& f = w.control(n);
    auto on_row = [&](const Control& p) {
        // The label's middle must lie within the field's height, counted as at least 10, with 1 to
        // spare at both ends. For a field at y 40 and 6 high that is 39 to 51, so a label at y 42
        // and 10 high, middle 47, is on the row.
        const int middle = p.pos.y + p.pos.h / 2;
        return p.exists && p.def.parent == f.def.parent && p.pos.x < f.pos.x && middle >= f.pos.y - 1 &&
               middle <= f.pos.y + std::max(f.pos.h, 10) + 1;
    };
    int best = 0, button = 0;
    for (int k = 1; k <= w.count(); ++k) {
        const Control& p = w.control(k);
        if (!on_row(p)) continue;
        if (is_label(p)) {
            // Nearest means furthest right, as all candidates lie left of the field. A label beats
            // a button even when the button is closer.
            if (!best || p.pos.x > w.control(best).pos.x) best = k;
        } else if (p.def.kind == ControlKind::Button && !p.def.hidden) {
            if (!button || p.pos.x > w.control(button).pos.x) button = k;
        }
    }
    return best ? best : button;
}
}  // namespace

int label_of(const Window& w, int n) {
    const Control& f = w.control(n);
    if (!takes_label(f.def)) return 0;
    // Forms declare labels before or after their fields: the row decides. A
    // label names the one field after it; the next on its row ("Updated:"
    // date, time, user) has none of its own.
    if (const int best = row_label(w, n)) {
        // Looks for another visible field between the label and this one that has the same label.
        // With the label at x 10, the date at 50 and the time at 90, the date gets the label and
        // the time gets 0, without the rules below being tried.
        const Control& l = w.control(best);
        for (int k = 1; k <= w.count(); ++k) {
            const Control& o = w.control(k);
            if (k != n && o.exists && !o.def.hidden && o.pos.x > l.pos.x && o.pos.x < f.pos.x && takes_label(o.def) &&
                row_label(w, k) == best)
                return 0;
        }
        return best;
    }
    // Else a label just above it, flush with its left edge.
    for (int k = 1; k <= w.count(); ++k) {
        const Control& p = w.control(k);
        // The space from the label's bottom to the field's top. A label at y 20 and 10 high fits a
        // field at y 32, gap 2, but not one at y 36, gap 6.
        const int gap = f.pos.y - (p.pos.y + p.pos.h);
        if (is_label(p) && p.def.parent == f.def.parent && std::abs(p.pos.x - f.pos.x) <= 4 && gap >= -1 && gap <= 4)
            return k;
    }
    // The last resort is the order of declaration: a prompt added just before the field, wherever
    // it lies.
    if (n > 1 && w.control(n - 1).def.kind == ControlKind::Prompt) return n - 1;
    return 0;
}

// A label is never itself a control that takes one, so the calls for its name go one level deep.
// The choices run from the field's own label to the most general hint, and an empty answer means
// that nothing names the control.
std::string accessible_name(const Window& w, int n) {
    const ControlDef& d = w.control(n).def;
    if (takes_label(d)) {
        // A button labels by its caption, or an icon's by its tip.
        if (const int l = label_of(w, n)) return accessible_name(w, l);
        if (!d.tip.empty() || !d.status_text.empty()) return plain(!d.tip.empty() ? d.tip : d.status_text);
        // Further along its row's label, a field is read as part of that row.
        if (const int l = row_label(w, n)) return accessible_name(w, l);
        // A memo with nothing beside it is what its window is about.
        return d.kind == ControlKind::Text ? plain(w.def().title) : std::string();
    }
    // These are named by their tip alone; their text is not used as a name.
    if (d.kind == ControlKind::Image || d.kind == ControlKind::Region) return plain(d.tip);
    return plain(!d.text.empty() ? d.text : !d.tip.empty() ? d.tip : d.status_text);
}

// The loop writes fields and buttons into separate streams because the introduction printed above
// them depends on flags that are settled only when all controls have been seen.
std::string window_page(const Window& w) {
    // Quotes are left as they are, which holds as long as the results are placed between tags and
    // not inside an attribute.
    auto html = [](std::string_view t) {
        std::string out;
        for (char c : t) {
            if (c == '<') out += "&lt;";
            else if (c == '>') out += "&gt;";
            else if (c == '&') out += "&amp;";
            else out += c;
        }
        return out;
    };
    // A label's own colon would double the page's punctuation ("Customer::").
    auto label = [](std::string t) {
        while (!t.empty() && (t.back() == ':' || t.back() == ' ')) t.pop_back();
        return t;
    };
    const WindowDef& d = w.def();
    bool list = false, progress = false, editable = false, fields_shown = false;
    std::vector<std::string> headings;
    std::ostringstream fields, buttons;
    for (int n = 1; n <= w.count(); ++n) {
        const Control& c = w.control(n);
        if (!c.exists || c.def.hidden) continue;
        const std::string name = label(accessible_name(w, n));
        std::string what = !c.def.status_text.empty() ? c.def.status_text : c.def.tip;
        // Without this a control whose hint is its own name would read "Save: Save".
        if (what == name) what.clear();
        std::ostringstream& into = c.def.kind == ControlKind::Button ? buttons : fields;
        if (c.def.kind == ControlKind::List) {
            list = true;
            std::vector<std::string> own;
            for (const ListColumn& col : c.def.columns)
                if (!col.heading.empty()) own.push_back(label(plain(col.heading)));
            into << "<li><b>" << html(name.empty() ? "The list" : name) << "</b>";
            if (!own.empty()) into << ": the columns";
            for (const std::string& h : own) into << " " << html(h) << ";";
            if (!what.empty()) into << (own.empty() ? ": " : " ") << html(what);
            into << "</li>\n";
            // Kept beside own because the introduction names the columns of all lists in one
            // sentence.
            headings.insert(headings.end(), own.begin(), own.end());
            continue;
        }
        progress = progress || c.def.kind == ControlKind::Progress;
        const bool field = is_field(c.def) || c.def.kind == ControlKind::Check || c.def.kind == ControlKind::Radio;
        // Bound strings and progress bars do not count here: a window with no other field gets the
        // "asks or tells" text, or the progress one. One field that is not read only is enough to
        // make the window editable.
        if (field && c.def.kind != ControlKind::String && c.def.kind != ControlKind::Progress) {
            fields_shown = true;
            editable = editable || !c.def.readonly;
        }
        const bool named = c.def.kind == ControlKind::Button || c.def.kind == ControlKind::Check ||
                           c.def.kind == ControlKind::Tab || is_field(c.def);
        // Prompts, boxes and images end here without an entry; so does a field for which no name
        // was found.
        if (!named || name.empty()) continue;
        into << "<li><b>" << html(name) << "</b>";
        if (!what.empty()) into << ": " << html(what);
        if (c.def.readonly) into << " (shown only)";
        into << "</li>\n";
    }

    std::ostringstream out;
    out << "<html><head><title>" << html(d.title) << "</title></head><body>\n<h1>" << html(d.title) << "</h1>\n<p>";
    if (!d.status_text.empty() && d.status_text != d.title) out << html(d.status_text) << ". ";
    // A list outranks a progress bar and a progress bar outranks fields, so a window with several
    // of them is described by the first that applies.
    if (list) {
        out << "The window lists records one to a row";
        if (!headings.empty()) {
            out << ", showing of each";
            // Joins the headings into a phrase: three give "A, B and C", two give "A and B".
            for (std::size_t i = 0; i < headings.size(); ++i)
                out << (i == 0 ? " " : i + 1 == headings.size() ? " and " : ", ") << html(headings[i]);
        }
        out << ". Highlight a row, then use the buttons to open, add or remove a record as they offer.";
    } else if (progress) {
        out << "The window shows how far the work its title names has gone. It closes by itself when the work is "
               "done; a Cancel button, where it has one, stops the work.";
    } else if (fields_shown && !editable) {
        out << "The window shows one record. Its fields are shown only: nothing in it can be changed here.";
    } else if (fields_shown) {
        out << "The window shows one record in the fields below. Change what needs changing, then save it, or "
               "leave without saving to keep the record as it was.";
    } else {
        out << "The window asks or tells what its title names: read it, then choose one of its buttons below to go "
               "on or to stop.";
    }
    out << "</p>\n<h2>How to open it</h2>\n<p>";
    const std::vector<Road> roads = roads_to(w);
    if (roads.empty() && progress)
        out << "It opens by itself when the work its title names starts, after the choice that starts it.";
    else if (roads.empty())
        out << "It opens from the program's menu bar or toolbar, or from a button of another window; "
               "<a href=\"index.html\">the contents</a> name each program's page, which lists its menus.";
    // Each way is a sentence of its own: the first begins with a capital, those after it with "Or
    // choose" or "Or press".
    for (std::size_t i = 0; i < roads.size(); ++i) {
        const Road& r = roads[i];
        out << (i == 0 ? "" : " Or ");
        if (!r.menu.empty()) {
            out << (i == 0 ? "Choose" : "choose") << " <b>";
            for (std::size_t k = 0; k < r.menu.size(); ++k) out << (k ? " &rarr; " : "") << html(r.menu[k]);
            out << "</b> on the menu bar";
        } else {
            out << (i == 0 ? "Press" : "press") << " <b>" << html(r.button) << "</b>"
                << (r.frame ? " on the toolbar" : "");
        }
        // A form opened from the list of its own title: that list, not itself.
        if (r.frame) out << " of <b>" << html(r.from) << "</b>, the program's main window.";
        else if (r.from == d.title) out << " in the list of the same title.";
        else out << " in the window <b>" << html(r.from) << "</b>.";
    }
    out << "</p>\n";
    // This heading goes out only with entries under it, while the buttons' section below always
    // has the keys to tell.
    if (!fields.str().empty()) out << "<h2>Fields</h2>\n<ul>\n" << fields.str() << "</ul>\n";
    out << "<h2>Buttons and keys</h2>\n<ul>\n" << buttons.str();
    out << "<li><b>Tab</b> and Shift+Tab move from one control to the next; the status bar says what the one "
           "with the cursor is for.</li>\n"
           "<li><b>Alt</b> with an underlined letter goes to that field or presses that button; Enter presses the "
           "button drawn as the default.</li>\n";
    if (list)
        out << "<li><b>Arrow keys</b>, Page Up and Page Down move the highlight; typing the first letters finds a "
               "row; a right click opens a menu of the buttons' actions.</li>\n";
    out << "<li><b>Esc</b> or the window's close box leaves it; F1 shows this page.</li>\n"
           "<li><b>The pointer</b> resting on a control shows in the status bar what the control is for.</li>\n</ul>\n";
    out << "<p>How every list and form works is told in <a href=\"lists-and-forms.html\">Lists and forms</a>; "
           "<a href=\"index.html\">the contents</a> list every page.</p>\n";
    out << "</body></html>\n";
    return out.str();
}

}  // namespace rt
