#include "runtime/core/describe.h"

#include <sstream>

#include "runtime/core/window.h"

namespace rt {
namespace {

const char* kind_name(ControlKind k) {
    static const char* names[] = {"prompt", "string", "entry", "text", "spin", "check", "option",
                                  "radio", "button", "list", "drop list", "combo", "sheet", "tab",
                                  "group", "box", "line", "panel", "image", "region", "progress"};
    return names[static_cast<int>(k)];
}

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

}  // namespace rt
