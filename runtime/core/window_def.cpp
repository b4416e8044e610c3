/*
 * Builds the plain values a window is declared from: controls, menu entries, toolbar buttons and
 * list columns. The control builders go through make(), which sets the common fields, and some
 * then fill in what their kind needs; whatever is left out keeps the default of its struct. The
 * builders check nothing and assign no numbers: a control gets its number when WindowDef::add()
 * stores it. list_format() instead parses columns out of a text and answers nullopt when it
 * cannot.
 */
#include "runtime/core/window_def.h"

namespace rt::def {
namespace {
// The slots go by position, text before picture, so a builder with only a picture must pass {} for
// the text or the picture would land in the caption.
ControlDef make(ControlKind k, std::string text = {}, std::string picture = {}, Use use = {}) {
    ControlDef c;
    c.kind = k;
    c.text = std::move(text);
    c.picture = std::move(picture);
    c.use = use;
    return c;
}
}  // namespace

ControlDef prompt(std::string text) { return make(ControlKind::Prompt, std::move(text)); }
ControlDef string(std::string text) { return make(ControlKind::String, std::move(text)); }
// With a use variable the one string is a picture; the overload without one stores its string as
// the text to show.
ControlDef string(std::string picture, Use use) { return make(ControlKind::String, {}, std::move(picture), use); }
ControlDef entry(std::string picture, Use use) { return make(ControlKind::Entry, {}, std::move(picture), use); }
ControlDef text(Use use) { return make(ControlKind::Text, {}, {}, use); }
ControlDef spin(std::string picture, Use use, double low, double high, double step) {
    auto c = make(ControlKind::Spin, {}, std::move(picture), use);
    c.low = low;
    c.high = high;
    c.step = step;
    return c;
}
ControlDef check(std::string text, Use use) { return make(ControlKind::Check, std::move(text), {}, use); }
ControlDef option(std::string text, Use use) { return make(ControlKind::Option, std::move(text), {}, use); }
// The option must be added before its radios, because they need its number: added as the first
// control it is 1, and each of its radios carries parent 1.
ControlDef radio(std::string text, int option, std::string value) {
    auto c = make(ControlKind::Radio, std::move(text));
    c.parent = option;
    c.value = std::move(value);
    return c;
}
ControlDef button(std::string text) { return make(ControlKind::Button, std::move(text)); }
ControlDef icon_button(std::string icon, std::string tip, std::string status_text) {
    auto c = make(ControlKind::Button, {});
    c.icon = std::move(icon);
    c.tip = std::move(tip);
    c.status_text = std::move(status_text);
    return c;
}
ControlDef list(std::shared_ptr<RowSource> rows, std::vector<ListColumn> columns) {
    auto c = make(ControlKind::List);
    c.rows = std::move(rows);
    c.columns = std::move(columns);
    return c;
}
ControlDef drop_list(std::string choices, Use use) { return make(ControlKind::DropList, std::move(choices), {}, use); }
// The choices are the last argument but travel in text, the same field drop_list() fills.
ControlDef combo(std::string picture, Use use, std::string choices) {
    return make(ControlKind::Combo, std::move(choices), std::move(picture), use);
}
ControlDef sheet(Use use) { return make(ControlKind::Sheet, {}, {}, use); }
ControlDef tab(std::string text, int sheet) {
    auto c = make(ControlKind::Tab, std::move(text));
    c.parent = sheet;
    return c;
}
ControlDef group(std::string text) { return make(ControlKind::Group, std::move(text)); }
ControlDef box() { return make(ControlKind::Box); }
ControlDef line() { return make(ControlKind::Line); }
ControlDef panel() { return make(ControlKind::Panel); }
ControlDef image(std::string file) { return make(ControlKind::Image, std::move(file)); }
ControlDef region() { return make(ControlKind::Region); }
ControlDef progress(Use use) { return make(ControlKind::Progress, {}, {}, use); }

MenuItemDef menu(std::string text, std::vector<MenuItemDef> items, std::string status_text) {
    MenuItemDef m;
    m.text = std::move(text);
    m.items = std::move(items);
    m.status_text = std::move(status_text);
    return m;
}
MenuItemDef item(std::string text, std::string status_text, StdAction action) {
    MenuItemDef m;
    m.text = std::move(text);
    m.status_text = std::move(status_text);
    m.action = action;
    return m;
}
MenuItemDef separator() {
    MenuItemDef m;
    m.separator = true;
    return m;
}
// Size and text keep the struct's defaults, so a button is 25 by 20 dialog units unless the caller
// changes it afterwards.
ToolButtonDef tool(int x, std::string icon, std::string tip, StdAction action) {
    ToolButtonDef b;
    b.x = x;
    b.icon = std::move(icon);
    b.tip = std::move(tip);
    b.action = action;
    return b;
}
// The heading stays left aligned whatever align says, and border and resizing stay on;
// list_format() differs in all three.
ListColumn column(std::string heading, std::string picture, int width, Align align, int indent) {
    ListColumn c;
    c.heading = std::move(heading);
    c.picture = std::move(picture);
    c.width = width;
    c.align = align;
    c.indent = indent;
    return c;
}

// The lambdas share the cursor i and move it past what they read. One malformed column refuses the
// whole text, so a partial list never gets out.
std::optional<std::vector<ListColumn>> list_format(std::string_view f) {
    std::vector<ListColumn> out;
    size_t i = 0;
    // False when no digit was there. v is 0 then too, so only the answer tells a missing number
    // from a written 0.
    auto digits = [&](int& v) {
        size_t start = i;
        v = 0;
        while (i < f.size() && f[i] >= '0' && f[i] <= '9') v = v * 10 + (f[i++] - '0');
        return i > start;
    };
    // Without a parenthesis the indent is left alone, but an opened one must hold digits and
    // close: "L(2)" gives 2, while "L()" and "L(2" fail.
    auto alignment = [&](Align& a, int& indent) {
        if (i >= f.size()) return false;
        switch (f[i]) {
        case 'L': a = Align::Left; break;
        case 'C': a = Align::Center; break;
        case 'R': a = Align::Right; break;
        case 'D': a = Align::Decimal; break;
        default: return false;
        }
        ++i;
        if (i < f.size() && f[i] == '(') {
            ++i;
            if (!digits(indent) || i >= f.size() || f[i] != ')') return false;
            ++i;
        }
        return true;
    };
    // Each round must read at least one digit, so the loop ends. "28R(2)|M~Asset~C(0)@n_6b@" gives
    // width 28, right aligned, indent 2, border, resizable, a centred heading Asset and the
    // picture "@n_6b".
    while (i < f.size()) {
        ListColumn c;
        // Both default to true in ListColumn, but in a format text they count only when written.
        c.right_border = false;
        c.resizable = false;
        if (!digits(c.width) || !alignment(c.align, c.indent)) return std::nullopt;
        // The heading follows the data unless a letter after the caption overrides it.
        c.heading_align = c.align;
        // Other characters in this stretch are passed over, not refused.
        for (; i < f.size() && f[i] != '~' && f[i] != '@'; ++i) {
            if (f[i] == '|') c.right_border = true;
            else if (f[i] == 'M') c.resizable = true;
        }
        if (i < f.size() && f[i] == '~') {
            size_t end = f.find('~', i + 1);
            if (end == f.npos) return std::nullopt;
            c.heading = std::string(f.substr(i + 1, end - i - 1));
            i = end + 1;
            // Read only to get past it, as ListColumn keeps no indent for headings.
            int indent = 0;
            if (i < f.size() && f[i] != '@') {
                if (!alignment(c.heading_align, indent)) return std::nullopt;
            }
        }
        if (i < f.size() && f[i] == '@') {
            size_t end = f.find('@', i + 1);
            if (end == f.npos) return std::nullopt;
            // Keeps the leading '@' and drops the closing one: "@s20@" becomes "@s20".
            c.picture.assign(f.substr(i, end - i));
            i = end + 1;
        }
        out.push_back(std::move(c));
    }
    // An empty text never enters the loop, and is refused here.
    if (out.empty()) return std::nullopt;
    return out;
}

}  // namespace rt::def
