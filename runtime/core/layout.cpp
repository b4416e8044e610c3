/*
 * Computes the rectangles of a window's controls, in dialog units, from its definition, and the
 * window's size where the definition gives none. compute first copies the controls that carry a
 * full rectangle, then has lay flow the window's direct children, then goes through the containers
 * and lays their children inside the rectangles just found. The results sit at the same indexes as
 * def.controls, while a parent is named by number, which is index + 1, with 0 for the window. The
 * remaining functions convert between text, pixels and dialog units and count the rows a list can
 * show.
 */
#include "runtime/core/layout.h"

#include <algorithm>
#include <cmath>

namespace rt::layout {
namespace {

bool is_field(ControlKind k) {
    switch (k) {
    case ControlKind::String: case ControlKind::Entry: case ControlKind::Spin: case ControlKind::Check:
    case ControlKind::DropList: case ControlKind::Combo: case ControlKind::Progress: case ControlKind::Option:
    case ControlKind::Text:
        return true;
    default:
        return false;
    }
}

// Kinds that share the height left over in a fixed area. Text is also a field, so a prompt can
// head its row and the row still stretches.
bool is_flexible(ControlKind k) {
    return k == ControlKind::List || k == ControlKind::Sheet || k == ControlKind::Text || k == ControlKind::Image ||
           k == ControlKind::Region;
}

// Gives the text as it is shown, for measuring: "&Vendor:" becomes "Vendor:" and "A&&B" becomes
// "A&B". A lone '&' at the end is kept.
std::string strip_amp(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size() && s[i + 1] != '&') continue;
        out += s[i];
    }
    return out;
}

// Carried through the calls of lay. out is a reference to compute's result and is already at full
// size, so entries are written by index; placed marks the entries that have their rectangle.
struct Ctx {
    const WindowDef& def;
    std::vector<Rect>& out;
    std::vector<bool> placed;
};

int natural_height(const WindowDef& def, const ControlDef& c, int index);

// Lays out the children of `container` (0 = the window) inside `area`.
void lay(Ctx& cx, int container, Rect area, bool fixed_height) {
    const auto& cs = cx.def.controls;
    const auto& font = cx.def.font;
    // Tabs are left out because compute gives each the rectangle of its sheet.
    std::vector<int> kids;
    for (int i = 0; i < static_cast<int>(cs.size()); ++i)
        if (cs[i].parent == container && cs[i].kind != ControlKind::Tab) kids.push_back(i);

    // Label column: the widest prompt that heads a row.
    int label_w = 0;
    // Only a prompt directly followed by a field counts, so a long free-standing prompt does not
    // push the fields right. Writing k + 1 < size also keeps an empty list from wrapping around
    // below zero.
    for (size_t k = 0; k + 1 < kids.size(); ++k)
        if (cs[kids[k]].kind == ControlKind::Prompt && is_field(cs[kids[k + 1]].kind))
            label_w = std::max(label_w, text_width(font, strip_amp(cs[kids[k]].text)));

    struct Row {
        std::vector<int> items;
        int height = 0;
        bool flexible = false;
    };
    std::vector<Row> rows;
    std::vector<int> buttons;
    for (size_t k = 0; k < kids.size(); ++k) {
        int i = kids[k];
        const auto& c = cs[i];
        // compute has already copied this rectangle. A control with only a position or only one
        // dimension stays in the flow and has those values applied further down.
        if (c.at && c.at->w > 0 && c.at->h > 0) continue;  // placed by its definition
        if (c.kind == ControlKind::Button) {
            buttons.push_back(i);
            continue;
        }
        if (c.kind == ControlKind::Radio) continue;  // inside its option
        Row row;
        row.items.push_back(i);
        if (c.kind == ControlKind::Prompt && k + 1 < kids.size() && is_field(cs[kids[k + 1]].kind) &&
            !cs[kids[k + 1]].at) {
            // Advancing k here consumes the field, which would otherwise get a second row of its
            // own. A field with any placement of its own is not paired.
            row.items.push_back(kids[++k]);
        }
        for (int j : row.items) {
            row.height = std::max(row.height, natural_height(cx.def, cs[j], j));
            row.flexible = row.flexible || is_flexible(cs[j].kind);
        }
        rows.push_back(row);
    }

    int fixed = 0, flex = 0;
    for (auto& r : rows) {
        if (r.flexible) ++flex;
        else fixed += r.height;
    }
    int button_row = buttons.empty() ? 0 : kButtonHeight + kMargin;
    // The empty test comes first because size() is unsigned and 0 - 1 would wrap.
    int spacing = rows.empty() ? 0 : static_cast<int>(rows.size() - 1) * kMargin;
    int left = area.h - 2 * kMargin - fixed - spacing - button_row;
    // With a fixed height the flexible rows share what is left: 100 units over two rows give 50
    // each, while 30 would give 15 and are raised to 24. Without one, area.h means nothing yet and
    // each gets 80.
    int each = flex ? std::max(24, fixed_height ? left / flex : 80) : 0;

    int y = area.y + kMargin;
    int x0 = area.x + kMargin;
    int full = area.w - 2 * kMargin;
    for (auto& r : rows) {
        int h = r.flexible ? each : r.height;
        int x = x0;
        for (size_t n = 0; n < r.items.size(); ++n) {
            int i = r.items[n];
            const auto& c = cs[i];
            Rect rc{x, y, 0, h};
            // A position from the definition moves the control alone; x and y go on as if it stood
            // in the row, so its slot stays empty.
            if (c.at) rc.x = c.at->x, rc.y = c.at->y;
            bool paired = r.items.size() == 2;
            if (c.kind == ControlKind::Prompt && paired) {
                rc.w = label_w;
                // Moves on by the whole label column, not by this prompt's width, so the fields of
                // paired rows line up.
                x += label_w + kGap;
            } else {
                rc.w = area.x + area.w - kMargin - x;
                if (c.kind == ControlKind::Button || c.kind == ControlKind::Check || c.kind == ControlKind::Prompt)
                    rc.w = std::min(rc.w, text_width(font, strip_amp(c.text)) + (c.kind == ControlKind::Check ? 12 : 2));
                if (c.kind == ControlKind::Entry || c.kind == ControlKind::String || c.kind == ControlKind::Spin ||
                    c.kind == ControlKind::Combo || c.kind == ControlKind::DropList) {
                    // Wide enough for the picture's characters, never wider than the row.
                    int chars = 0;
                    // Takes the first run of digits and stops at the next other character: a
                    // picture containing "12.3" gives 12, hence 12 * 4 + 8 = 56 units. Without
                    // digits the field keeps the rest of the row.
                    for (char ch : c.picture)
                        if (ch >= '0' && ch <= '9') chars = chars * 10 + (ch - '0');
                        else if (chars) break;
                    if (chars > 0) rc.w = std::min(rc.w, chars * 4 + 8);
                }
                if (c.kind == ControlKind::Line) rc.w = full;
            }
            if (c.at && c.at->w > 0) rc.w = c.at->w;
            if (c.at && c.at->h > 0) rc.h = c.at->h;
            cx.out[i] = rc;
            cx.placed[i] = true;
        }
        y += h + kMargin;
    }

    // Buttons: one row at the bottom, right-aligned, in declaration order.
    if (!buttons.empty()) {
        int total = 0;
        std::vector<int> widths;
        for (int i : buttons) {
            int w = std::max(45, text_width(font, strip_amp(cs[i].text)) + 12);
            if (cs[i].at && cs[i].at->w > 0) w = cs[i].at->w;
            widths.push_back(w);
            total += w;
        }
        total += static_cast<int>(buttons.size() - 1) * kGap;
        // In a fixed area the row sits at the bottom, in the space button_row kept free; otherwise
        // it follows the last row, and so adds to the natural height compute measures.
        int by = fixed_height ? area.y + area.h - kMargin - kButtonHeight : y;
        // Buttons too wide for the area start at the left margin and run over on the right,
        // instead of starting outside on the left.
        int bx = std::max(area.x + kMargin, area.x + area.w - kMargin - total);
        for (size_t n = 0; n < buttons.size(); ++n) {
            int i = buttons[n];
            Rect rc{bx, by, widths[n], kButtonHeight};
            if (cs[i].at) rc.x = cs[i].at->x, rc.y = cs[i].at->y;
            if (cs[i].at && cs[i].at->h > 0) rc.h = cs[i].at->h;
            cx.out[i] = rc;
            cx.placed[i] = true;
            bx += widths[n] + kGap;
        }
    }
}

// The height of a row that does not stretch. An option or group grows with its direct children,
// found by index + 1 since parents are numbers: three children give 10 + 3 * (kFieldHeight + 2).
int natural_height(const WindowDef& def, const ControlDef& c, int index) {
    switch (c.kind) {
    case ControlKind::Line: return 2;
    case ControlKind::Button: return kButtonHeight;
    case ControlKind::Option:
    case ControlKind::Group: {
        int n = 0;
        for (const auto& k : def.controls)
            if (k.parent == index + 1) ++n;
        return 10 + n * (kFieldHeight + 2);
    }
    case ControlKind::Progress: return 8;
    default: return kFieldHeight;
    }
}

}  // namespace

// Mils are thousandths of an inch, taken at 96 pixels each inch; four units make one base width.
// With a base width of 6, 1000 mils are 96 pixels and 64 units. Rounding up keeps the last
// character from being cut.
int text_width(const fonts::Font& font, std::string_view text) {
    auto base = fonts::dialog_base(font);
    double px = fonts::text_width_mils(font, text) * 96.0 / 1000.0;
    return static_cast<int>(std::ceil(px * 4.0 / base.cx));
}

// The way back from units to pixels: a horizontal unit is a quarter of the base width, a vertical
// one an eighth of the base height. With a base width of 6, 10 units are 15 pixels.
int to_px_x(const fonts::Font& font, int du) {
    return static_cast<int>(std::lround(du * fonts::dialog_base(font).cx / 4.0));
}
int to_px_y(const fonts::Font& font, int du) {
    return static_cast<int>(std::lround(du * fonts::dialog_base(font).cy / 8.0));
}

// Counts whole rows and never answers less than 1. With a base height of 13 a row is 15 pixels; a
// list 200 pixels high with headings keeps 200 - 2 - 17 = 181, which is 12 rows, and 16 pixels
// taken below leave 11.
int list_rows(const fonts::Font& font, int height_du, bool headings, int below_px) {
    int row_px = static_cast<int>(std::lround(fonts::dialog_base(font).cy)) + 2;
    int h = to_px_y(font, height_du) - 2 - (headings ? row_px + 2 : 0) - below_px;
    return std::max(1, h / row_px);
}

namespace {
int& scroll_bar() {
    static int px = 16;
    return px;
}
// What a vertical scroll bar takes from a list's width, in dialog units.
constexpr int kScrollBarDu = 10;
}  // namespace

// Takes effect for later calls of list_rows; nothing already computed is updated.
void set_scroll_bar_px(int px) { scroll_bar() = px; }
int scroll_bar_px() { return scroll_bar(); }

// A list 200 units wide has 190 for its columns: a total of 190 fits, 191 scrolls. A single column
// never does, however wide.
bool scrolls_across(const ControlDef& list, const Rect& pos) {
    int total = 0;
    for (const ListColumn& c : list.columns) total += c.width;
    return list.columns.size() > 1 && total > pos.w - kScrollBarDu;
}

// The list's own font sets the row height when it has one, else the window's. One column with a
// heading is enough to reserve the heading row.
int list_rows(const ControlDef& list, const Rect& pos, const fonts::Font& window_font) {
    const bool headings = std::any_of(list.columns.begin(), list.columns.end(),
                                      [](const ListColumn& col) { return !col.heading.empty(); });
    return list_rows(list.font.value_or(window_font), pos.h, headings, scrolls_across(list, pos) ? scroll_bar() : 0);
}

// window is purely a result: its old value is overwritten with the definition's position and the
// given or computed size.
std::vector<Rect> compute(const WindowDef& def, Rect& window) {
    std::vector<Rect> out(def.controls.size());
    Ctx cx{def, out, std::vector<bool>(def.controls.size(), false)};
    for (size_t i = 0; i < def.controls.size(); ++i)
        if (def.controls[i].at && def.controls[i].at->w > 0 && def.controls[i].at->h > 0) {
            out[i] = *def.controls[i].at;
            cx.placed[i] = true;
        }
    bool sized = def.at && def.at->w > 0 && def.at->h > 0;
    window = def.at.value_or(Rect{});
    if (!sized) {
        window.w = window.w > 0 ? window.w : kDefaultWidth;
        // Lay out once without a height to learn the natural one.
        lay(cx, 0, Rect{0, 0, window.w, 0}, false);
        int bottom = 0;
        // Only direct children count, since nothing inside a container has been laid out yet;
        // controls with a full rectangle are included and can push the bottom down.
        for (size_t i = 0; i < out.size(); ++i)
            if (def.controls[i].parent == 0) bottom = std::max(bottom, out[i].y + out[i].h);
        window.h = bottom + kMargin;
    } else {
        lay(cx, 0, Rect{0, 0, window.w, window.h}, true);
    }
    // Containers: sheets lay out each tab's children below the tab strip;
    // groups and options their own.
    for (size_t i = 0; i < def.controls.size(); ++i) {
        const auto& c = def.controls[i];
        int number = static_cast<int>(i) + 1;
        if (c.kind == ControlKind::Sheet) {
            Rect s = out[i];
            Rect inner{s.x, s.y + kTabStrip, s.w, s.h - kTabStrip};
            for (size_t t = 0; t < def.controls.size(); ++t)
                if (def.controls[t].kind == ControlKind::Tab && def.controls[t].parent == number) {
                    // The tabs of a sheet all get the same rectangle, and their children the same
                    // inner area, so the pages lie on top of each other.
                    out[t] = s;
                    lay(cx, static_cast<int>(t) + 1, inner, true);
                }
        } else if (c.kind == ControlKind::Group || c.kind == ControlKind::Panel) {
            lay(cx, number, Rect{out[i].x, out[i].y + 6, out[i].w, out[i].h - 6}, true);
        } else if (c.kind == ControlKind::Option) {
            // The 10 units on top and the step of kFieldHeight + 2 match natural_height, so an
            // option of natural height holds its children exactly; change them together.
            int y = out[i].y + 10;
            for (size_t t = 0; t < def.controls.size(); ++t) {
                const auto& k = def.controls[t];
                if (k.parent != number || cx.placed[t]) continue;
                out[t] = Rect{out[i].x + kMargin, y, out[i].w - 2 * kMargin, kFieldHeight};
                if (k.at) out[t].x = k.at->x, out[t].y = k.at->y;
                y += kFieldHeight + 2;
                cx.placed[t] = true;
            }
        }
    }
    return out;
}

}  // namespace rt::layout
