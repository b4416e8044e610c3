/*
 * Moves and sizes a window's controls when the window changes size. INITIALIZE records the
 * window's rectangle and one entry per existing control, with rules picked by control kind. RESIZE
 * then works out a scale for each axis and places each recorded control from those entries, so it
 * does nothing before INITIALIZE or after DESTROY. The window is held by plain pointer and must
 * stay alive between those two calls.
 */
#include "common/services/resize.h"

#include <algorithm>
#include <cmath>

#include "runtime/core/window.h"

namespace {

constexpr int kFixedWidth = 1, kFixedHeight = 2;

// Horizontal rules (the vertical ones are these times 256).
constexpr int kScale = 0, kKeep = 1, kFar = 2, kNear = 4, kCentre = 8, kNearerEdge = 16;

// A size change too small to show in four decimals gives exactly 1.0, which RESIZE treats as no
// change on that axis.
double four_places(double v) { return std::round(v * 10000.0) / 10000.0; }
std::int32_t whole(double v) { return static_cast<std::int32_t>(v); }  // fraction dropped

// Nearer edge resolved: the far edge only when strictly nearer.
int derive(int rule, std::int32_t pos, std::int32_t size, std::int32_t extent) {
    if (rule != kNearerEdge) return rule;
    // In a window 400 wide, a control at 300 with width 60 leaves 40 on the right, and 300 > 40
    // picks the far edge. Equal gaps pick the near one.
    return pos > extent - pos - size ? kFar : kNear;
}

// One axis of a control's position. When the window grows from 400 to 600, a fixed control at 300
// under kFar goes to 600 - (400 - 300) = 500, keeping its distance from the far edge. One at 150
// under kCentre keeps its offset of -50 from the middle and goes to 250. A control that is not
// fixed has that distance scaled as well.
std::int32_t place(int rule, std::int32_t pos, std::int32_t scaled, bool fixed, double scale, std::int32_t now,
                   std::int32_t orig) {
    switch (rule) {
    case kKeep: return pos;
    case kFar: return fixed ? now - (orig - pos) : whole(now - (orig - pos) * scale);
    case kNear: return fixed ? pos : whole(pos * scale);
    case kCentre: {
        double d = pos - orig / 2.0;
        return fixed ? whole(now / 2.0 + d) : whole(now / 2.0 + d * scale);
    }
    default: return scaled;
    }
}

}  // namespace

void WINDOWRESIZETYPE::INITIALIZE(rt::Window& window, int appstrategy) {
    window_ = &window;
    CONTROLQUEUE = std::make_unique<std::vector<ResizeControl>>();
    const rt::Rect r = window.rect();
    ORIGWIN = {r.x, r.y, r.w, r.h};
    PREVIOUSWIN = ORIGWIN;
    for (int n = 1; n <= window.count(); ++n) {
        if (!window.has(n) || !window.control(n).exists) continue;
        const rt::Control& c = window.control(n);
        ResizeControl e;
        e.ID = n;
        e.TYPE = static_cast<std::int32_t>(c.def.kind);
        e.POS = {c.pos.x, c.pos.y, c.pos.w, c.pos.h};
        // Under any other strategy both rule fields stay 0, so position and size simply scale.
        if (appstrategy == SpreadStrategy) {  // SPREADSTRATEGY
            using K = rt::ControlKind;
            switch (c.def.kind) {
            case K::Entry: case K::Combo: case K::Spin: case K::DropList:
                e.RESIZESTRATEGY = kFixedHeight;
                break;
            case K::Button:
                e.POSITIONALSTRATEGY = kNearerEdge | (kNearerEdge << 8);
                e.RESIZESTRATEGY = kFixedWidth | kFixedHeight;
                break;
            case K::Check: case K::Radio:
                e.RESIZESTRATEGY = kFixedWidth | kFixedHeight;
                break;
            default: break;
            }
        }
        CONTROLQUEUE->push_back(e);
    }
    std::sort(CONTROLQUEUE->begin(), CONTROLQUEUE->end(),
              [](const ResizeControl& a, const ResizeControl& b) { return a.ID < b.ID; });
}

void WINDOWRESIZETYPE::RESIZE() {
    if (!window_ || !CONTROLQUEUE) return;
    rt::Window& w = *window_;
    const rt::Rect now = w.rect();
    // PREVIOUSWIN only detects a change of size, so moving the window alone does no work.
    if (now.w == PREVIOUSWIN.WIDTH && now.h == PREVIOUSWIN.HEIGHT) return;
    PREVIOUSWIN = {now.x, now.y, now.w, now.h};
    // A recorded width of zero would divide by zero, so the scale falls back to 1.0.
    const double xscale = ORIGWIN.WIDTH ? four_places(static_cast<double>(now.w) / ORIGWIN.WIDTH) : 1.0;
    const double yscale = ORIGWIN.HEIGHT ? four_places(static_cast<double>(now.h) / ORIGWIN.HEIGHT) : 1.0;

    w.begin_batch();  // one redraw for all the moves
    for (const ResizeControl& e : *CONTROLQUEUE) {
        // A control recorded earlier may no longer be in the window.
        if (!w.has(e.ID)) continue;
        const bool fixed_w = e.RESIZESTRATEGY & kFixedWidth;
        const bool fixed_h = e.RESIZESTRATEGY & kFixedHeight;
        const std::int32_t sx = whole(e.POS.XPOS * xscale);
        const std::int32_t sy = whole(e.POS.YPOS * yscale);
        const std::int32_t width = fixed_w ? e.POS.WIDTH : whole(e.POS.WIDTH * xscale);
        const std::int32_t height = fixed_h ? e.POS.HEIGHT : whole(e.POS.HEIGHT * yscale);
        const int hrule = derive(e.POSITIONALSTRATEGY & 0xFF, e.POS.XPOS, e.POS.WIDTH, ORIGWIN.WIDTH);
        const int vrule = derive((e.POSITIONALSTRATEGY >> 8) & 0xFF, e.POS.YPOS, e.POS.HEIGHT, ORIGWIN.HEIGHT);
        std::int32_t x = sx, y = sy;
        // At scale 1.0 the recorded position already stands in sx, so no rule is applied.
        if (xscale != 1.0) x = place(hrule, e.POS.XPOS, sx, fixed_w, xscale, now.w, ORIGWIN.WIDTH);  // CALCXPOS
        if (yscale != 1.0) y = place(vrule, e.POS.YPOS, sy, fixed_h, yscale, now.h, ORIGWIN.HEIGHT);  // CALCYPOS
        rt::Control& c = w.control(e.ID);
        c.pos.x = x;
        c.pos.y = y;
        c.pos.h = height;
        // A string showing a variable at width 1 sizes itself.
        const bool self_sized = c.def.kind == rt::ControlKind::String && c.def.use.bound() && e.POS.WIDTH == 1;
        if (!self_sized) c.pos.w = width;
    }
    w.end_batch();
}

void WINDOWRESIZETYPE::DESTROY() {
    CONTROLQUEUE.reset();
    window_ = nullptr;
}
