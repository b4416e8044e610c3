/*
 * Works out where each window lies on the model screen and remembers it by the window's address.
 * opened() takes the window's outer size, picks a rule with how(), lets open_at() apply it and
 * stores the result. Later children read that entry through of(), as their parent or frame, so a
 * frame or parent must be recorded before what opens from it. resized() changes a stored entry and
 * closed() drops it.
 */
#include "runtime/core/placement.h"

#include <algorithm>
#include <map>

#include "runtime/core/layout.h"
#include "runtime/core/window.h"

namespace rt::placement {

// The order of the tests decides: Centred wins over kPlaced, and the cascade is left for a window
// with a parent and neither flag.
How how(const WindowDef& def, bool has_parent) {
    if (def.flags & Centered) return How::Centred;
    if ((def.flags & kPlaced) || (def.flags & MdiFrame) || !has_parent) return How::Given;
    return How::Cascade;
}

int step(int title) { return title + 4; }

// Taking the minimum first and the maximum last lets the room's top-left corner win when the
// window is too large. In a room 1024 wide, a window 300 wide at x 900 moves to 724; one 1100 wide
// at x 50 first gets -76, then 0.
Rect within(Rect r, const Rect& room) {
    r.x = std::max(room.x, std::min(r.x, room.x + room.w - r.w));
    r.y = std::max(room.y, std::min(r.y, room.y + room.h - r.h));
    return r;
}

Rect open_at(Rect r, How how, const Rect* parent, const Rect& around, const Rect& room, int title) {
    switch (how) {
    case How::Centred:
        r.x = around.x + (around.w - r.w) / 2;
        r.y = around.y + (around.h - r.h) / 2;
        break;
    case How::Cascade:
        if (parent) {
            r.x = parent->x + step(title);
            r.y = parent->y + step(title);
            break;
        }
        // A cascade without a parent rectangle is placed as a given position.
        [[fallthrough]];
    case How::Given:
        r.x += around.x;
        r.y += around.y;
        break;
    }
    return within(r, room);
}

Rect frame_at(const Rect& room) { return room; }

bool covers_title(const Rect& child, const Rect& parent, int title) {
    const int top = parent.y, bottom = parent.y + title;
    // The comparisons are strict, so rectangles that only touch along an edge do not count as
    // covering.
    const bool across = child.x < parent.x + parent.w && child.x + child.w > parent.x;
    return across && child.y < bottom && child.y + child.h > top;
}

Rect outer_size(const WindowDef& def, const Rect& client_du) {
    int w = layout::to_px_x(def.font, client_du.w) + 2 * kBorder;
    int h = layout::to_px_y(def.font, client_du.h) + 2 * kBorder;
    if (!(def.flags & NoTitleBar)) h += kTitle;
    if (!def.menus.empty()) h += kMenuBar;
    if (!def.toolbar.empty()) h += layout::to_px_y(def.font, def.toolbar_height);
    if (!def.status.empty()) h += kStatusBar;
    return {0, 0, w, h};
}

namespace {
std::map<const Window*, Placed>& placed() {
    static std::map<const Window*, Placed> m;
    return m;
}
}  // namespace

const Placed& of(const Window& w) {
    // A window not on record gets this shared empty entry, so the returned reference is valid
    // either way.
    static const Placed none;
    auto it = placed().find(&w);
    return it == placed().end() ? none : it->second;
}

void opened(const Window& w, const Window* parent, const Window* frame) {
    const WindowDef& d = w.def();
    Placed& p = placed()[&w];
    // Clears what an earlier window at the same address may have left.
    p = {};
    const bool framed = frame && frame != &w;
    // A frame's children lie in its area below the menu and toolbar and
    // above the status bar; dialogs anywhere on the screen.
    Rect area = kScreen;
    if (framed) {
        const WindowDef& f = frame->def();
        area = of(*frame).at;
        const int top = kBorder + kTitle + (f.menus.empty() ? 0 : kMenuBar) +
                        (f.toolbar.empty() ? 0 : layout::to_px_y(f.font, f.toolbar_height));
        // For a frame filling the 1024 by 768 screen with a menu and a status bar but no toolbar,
        // top is 4 + 24 + 22 = 50 and the area becomes x 4, y 50, 1016 wide, 692 high.
        area = {area.x + kBorder, area.y + top, area.w - 2 * kBorder,
                area.h - top - kBorder - (f.status.empty() ? 0 : kStatusBar)};
    }
    const bool child = (d.flags & MdiChild) && framed;
    p.room = child ? area : kScreen;
    if (d.flags & MdiFrame) {
        p.at = frame_at(kScreen);
        return;
    }
    Rect r = outer_size(d, w.rect());
    if (d.at) {
        r.x = layout::to_px_x(d.font, d.at->x);
        r.y = layout::to_px_y(d.font, d.at->y);
    }
    const bool has_parent = parent && parent != frame && parent != &w;
    p.opener = has_parent ? parent->id() : 0;
    // A dialog opened under a frame is centred on the frame's outer rectangle, yet its room stays
    // the whole screen.
    const Rect around = child ? area : (framed ? of(*frame).at : kScreen);
    p.at = open_at(r, how(d, has_parent), has_parent ? &of(*parent).at : nullptr, around, p.room, kTitle);
}

void resized(const Window& w) {
    auto it = placed().find(&w);
    if (it == placed().end()) return;
    // A frame keeps the full-screen rectangle it was given on opening, whatever its client size.
    if (w.def().flags & MdiFrame) return;
    const Rect size = outer_size(w.def(), w.rect());
    it->second.at.w = size.w;
    it->second.at.h = size.h;
    it->second.at = within(it->second.at, it->second.room);
}

void closed(const Window& w) { placed().erase(&w); }

}  // namespace rt::placement
