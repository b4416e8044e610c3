/*
 * Draws a list control of the model in a scroll area and reports mouse, keys and scroll bar
 * through the hooks. The Control is fetched with control_() at each use and may be null. refresh()
 * brings the model's scroll and selection into the view and sets the row height, column widths and
 * compiled pictures that painting and hit tests rely on, so it must run after the columns change
 * and before the next paint. Without def.page the list scrolls itself over all its rows through
 * top_; with it the rows are one page, which only the model moves. Row numbers start at 1, top_ at
 * 0.
 */
#include "runtime/gui/list_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "runtime/core/layout.h"
#include "runtime/gui/qt_util.h"

namespace rt::gui {
namespace {

bool has_headings(const ControlDef& d) {
    return std::any_of(d.columns.begin(), d.columns.end(), [](const ListColumn& c) { return !c.heading.empty(); });
}

// Decimal is drawn flush right like Right, so decimal points line up only when the cells have
// equally many places. Callers add the vertical flag.
Qt::Alignment qalign(Align a) {
    switch (a) {
    case Align::Center: return Qt::AlignHCenter;
    case Align::Right: case Align::Decimal: return Qt::AlignRight;
    default: return Qt::AlignLeft;
    }
}

}  // namespace

ListView::ListView(QWidget* parent, std::function<const Control*()> control, const fonts::Font& window_font,
                   Hooks hooks)
    : QAbstractScrollArea(parent), control_(std::move(control)), window_font_(window_font), hooks_(std::move(hooks)) {
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this, [this](int a) { scroll_action(a); });
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int v) {
        // refresh() and set_top() move the bar themselves with applying_ set; that echo must not
        // write top_ again. For a page list the value is the model's percentage and not a row, so
        // it is ignored.
        if (!applying_ && self_scrolling()) {
            top_ = v;
            viewport()->update();
        }
    });
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
    // While the thumb is held, refresh() leaves the bar's value alone, so the thumb does not jump
    // under the pointer.
    connect(verticalScrollBar(), &QScrollBar::sliderPressed, this, [this] { dragging_ = true; });
    connect(verticalScrollBar(), &QScrollBar::sliderReleased, this, [this] {
        dragging_ = false;
        auto* sb = verticalScrollBar();
        int pos = sb->sliderPosition();
        // The drag hook gets a percentage in both modes. A self-scrolling bar counts rows, so
        // position 10 of a maximum of 40 is told as 25; a page list's bar already runs from 0 to
        // 100. The lower bound of 1 avoids dividing by zero when all rows fit.
        if (self_scrolling()) {
            int range = std::max(1, sb->maximum());
            pos = static_cast<int>(std::lround(100.0 * pos / range));
        }
        if (hooks_.drag) hooks_.drag(pos);
    });
}

int ListView::rows() const {
    const Control* c = control_();
    return c && c->def.rows ? c->def.rows->rows() : 0;
}

// At least 1 even when the model counts no items, so a page step always moves.
int ListView::visible() const {
    const Control* c = control_();
    return c ? std::max(1, c->items) : 1;
}

bool ListView::self_scrolling() const {
    const Control* c = control_();
    return c && !c->def.page;
}

// Zero when no column has a heading. Painting, row_at() and the mouse handlers all measure rows
// from this height, so they must agree on it.
int ListView::heading_height() const {
    const Control* c = control_();
    return c && has_headings(c->def) ? row_h_ + 2 : 0;
}

void ListView::refresh() {
    const Control* c = control_();
    if (!c) return;
    const auto& d = c->def;
    fonts::Font f = d.font.value_or(window_font_);
    // Row pitch as the layout counts it, so the model's row count fits exactly.
    row_h_ = static_cast<int>(std::lround(fonts::dialog_base(f).cy)) + 2;

    // Widths are taken from the definition only when the number of columns changes; otherwise the
    // widths the user has dragged would be lost at each refresh.
    if (widths_.size() != d.columns.size()) {
        widths_.clear();
        for (const auto& col : d.columns) widths_.push_back(layout::to_px_x(window_font_, col.width));
    }
    // Pictures are compiled again only when one of their texts differs, since cell() needs them
    // for every cell painted. pictures_ keeps the texts for this comparison, index for index with
    // compiled_.
    if (pictures_.size() != d.columns.size() ||
        !std::equal(pictures_.begin(), pictures_.end(), d.columns.begin(),
                    [](const std::string& p, const ListColumn& col) { return p == col.picture; })) {
        pictures_.clear();
        compiled_.clear();
        for (const auto& col : d.columns) {
            pictures_.push_back(col.picture);
            compiled_.push_back(Picture::compile(col.picture));
        }
    }

    // The range and value calls below emit valueChanged, which must not be taken for the user's
    // scrolling.
    applying_ = true;
    auto* sb = verticalScrollBar();
    int n = rows(), shown = visible();
    bool bar = d.vscroll && c->scrollbar;
    if (self_scrolling()) {
        sb->setRange(0, std::max(0, n - shown));
        sb->setPageStep(shown);
        sb->setSingleStep(1);
        // The model's percentage counts only when it has changed since the last refresh; otherwise
        // the user's own scrolling would be undone. With 30 rows, 10 shown and scroll 50, top_
        // becomes 10. Fewer rows than shown give a negative product, which the clamp below
        // corrects.
        if (c->scroll != last_scroll_ && last_scroll_ >= 0)
            top_ = static_cast<int>(std::lround(c->scroll * (n - shown) / 100.0));
        // Comes after the percentage so that a newly selected row ends up in view even when both
        // changed.
        if (c->selected != last_selected_) make_visible(c->selected);
        top_ = std::clamp(top_, 0, std::max(0, n - shown));
        if (!dragging_) sb->setValue(top_);
    } else {
        // The rows held are the page itself and are painted from the first one; the bar only shows
        // where the model says the page lies.
        top_ = 0;
        sb->setRange(0, 100);
        sb->setPageStep(10);
        sb->setSingleStep(1);
        if (!dragging_) sb->setValue(std::clamp(c->scroll, 0, 100));
    }
    last_scroll_ = c->scroll;
    last_selected_ = c->selected;
    setVerticalScrollBarPolicy(bar ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Fewer rows than the list shows: nothing above or below to scroll to.
    sb->setEnabled(n >= shown);
    int total = 0;
    for (int width : widths_) total += width;
    // Columns wider than the list scroll sideways rather than cutting the
    // last; the model keeps the scroll bar's room below the rows.
    const bool across = layout::scrolls_across(d, c->pos);
    setHorizontalScrollBarPolicy(across ? Qt::ScrollBarAlwaysOn
                                        : d.hscroll ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // A range of 0 to 0 also brings a list that may not scroll sideways back to its left edge.
    // With columns of 500 pixels in a viewport of 380, the range ends at 120. The viewport is
    // measured after the bar policies are set, because the vertical bar takes some of its width.
    horizontalScrollBar()->setRange(0, across || d.hscroll ? std::max(0, total - viewport()->width()) : 0);
    horizontalScrollBar()->setPageStep(std::max(1, viewport()->width()));
    applying_ = false;
    viewport()->update();
}

// Moves top_ by the least that shows the row. With 10 rows visible and top_ at 0, row 11 gives
// top_ 1; with top_ at 5, row 3 gives 2. Row 0, no selection, changes nothing. The result is
// neither clamped nor passed to the bar: refresh() and keyPressEvent() do that afterwards.
void ListView::make_visible(int row) {
    if (row < 1) return;
    if (row - 1 < top_) top_ = row - 1;
    else if (row > top_ + visible()) top_ = row - visible();
}

void ListView::set_top(int top) {
    top_ = std::clamp(top, 0, std::max(0, rows() - visible()));
    applying_ = true;
    verticalScrollBar()->setValue(top_);
    applying_ = false;
    viewport()->update();
}

// Row and column count from 1, and the control and its row source must exist; paintEvent() checks
// both before calling. A column the source does not have is blank.
std::string ListView::cell(int row, int column) const {
    const Control* c = control_();
    const auto& src = *c->def.rows;
    if (column > src.columns()) return {};
    const auto* pic = column <= static_cast<int>(compiled_.size()) && compiled_[column - 1] ? &*compiled_[column - 1]
                                                                                          : nullptr;
    if (src.numeric(column)) {
        double v = src.number(row, column);
        if (pic) return format(*pic, v);
        char buf[64];
        // Without a picture a number shows at most six significant digits: 1234567 becomes
        // 1.23457e+06.
        std::snprintf(buf, sizeof buf, "%g", v);
        return buf;
    }
    std::string t = src.text(row, column);
    return pic ? format(*pic, std::string_view(t)) : t;
}

// Left edge of column k, counted from 0, after sideways scrolling. Passing the number of columns
// gives the right edge of the last, which border_at() needs: widths 50 and 80 scrolled by 20 give
// 110 for k = 2.
int ListView::column_x(int k) const {
    int x = -horizontalScrollBar()->value();
    for (int i = 0; i < k && i < static_cast<int>(widths_.size()); ++i) x += widths_[i];
    return x;
}

// The column whose right edge lies within 3 pixels of x, or -1. Where two edges are that close the
// left column wins. Edges come from the stored widths, not from the stretched last column that is
// painted.
int ListView::border_at(int x) const {
    const Control* c = control_();
    for (int k = 0; k < static_cast<int>(widths_.size()); ++k) {
        int edge = column_x(k + 1);
        if (std::abs(x - edge) <= 3 && c && c->def.columns[k].resizable) return k;
    }
    return -1;
}

void ListView::paintEvent(QPaintEvent*) {
    QPainter p(viewport());
    const Control* c = control_();
    QColor back = c ? qcolor(c->def.fill_color).value_or(palette().color(QPalette::Base)) : palette().color(QPalette::Base);
    p.fillRect(viewport()->rect(), back);
    if (!c || !c->def.rows) return;
    const auto& d = c->def;
    int w = viewport()->width();
    int head = heading_height();
    int ncols = std::max<int>(1, static_cast<int>(d.columns.size()));
    auto col_rect = [&](int k, int y, int h) {
        // A list without columns is painted as a single column over the full width; ncols is then
        // 1, and widths_ and d.columns must not be indexed.
        if (d.columns.empty()) return QRect(0, y, w, h);
        int x = column_x(k);
        int cw = widths_[k];
        if (k == ncols - 1) cw = std::max(cw, w - x);  // the last column takes what is left
        return QRect(x, y, cw, h);
    };
    int indent_unit = std::max(1, layout::to_px_x(window_font_, 1));

    if (head) {
        for (int k = 0; k < ncols; ++k) {
            QStyleOptionHeader opt;
            opt.initFrom(viewport());
            opt.rect = col_rect(k, 0, head);
            opt.section = k;
            style()->drawControl(QStyle::CE_HeaderSection, &opt, &p, viewport());
            p.setPen(palette().color(QPalette::ButtonText));
            QRect r = opt.rect.adjusted(indent_unit * 2, 0, -indent_unit * 2, 0);
            p.drawText(r, qalign(d.columns[k].heading_align) | Qt::AlignVCenter, qs(d.columns[k].heading));
        }
    }
    QColor text = qcolor(d.text_color).value_or(palette().color(QPalette::Text));
    QColor sel_back = qcolor(d.selected_fill_color).value_or(palette().color(QPalette::Highlight));
    QColor sel_text = qcolor(d.selected_text_color).value_or(palette().color(QPalette::HighlightedText));
    int n = rows();
    int shown = visible();
    p.setClipRect(0, head, w, viewport()->height() - head);
    for (int i = 0; i < shown; ++i) {
        int r = top_ + i + 1;
        if (r > n) break;
        int y = head + i * row_h_;
        bool selected = r == c->selected;
        if (selected) p.fillRect(QRect(0, y, w, row_h_), sel_back);
        for (int k = 0; k < ncols; ++k) {
            QRect cr = col_rect(k, y, row_h_);
            int indent = d.columns.empty() ? 2 : d.columns[k].indent;
            Align a = d.columns.empty() ? Align::Left : d.columns[k].align;
            // The indent goes on the left in every case and also on the right for right-aligned
            // cells. With an indent of 2 and a unit of 2 pixels, such a cell loses 5 pixels on the
            // left and 6 on the right, a left-aligned one 5 and 1.
            QRect tr = cr.adjusted(indent * indent_unit + 1, 0, -(a == Align::Right || a == Align::Decimal ? indent * indent_unit + 2 : 1), 0);
            p.setPen(selected ? sel_text : text);
            p.drawText(tr, qalign(a) | Qt::AlignVCenter, qs(cell(r, k + 1)));
        }
    }
    p.setClipping(false);
    if (!d.columns.empty()) {
        p.setPen(palette().color(QPalette::Mid));
        int bottom = head + std::min(shown, std::max(0, n - top_)) * row_h_;
        for (int k = 0; k < ncols; ++k)
            if (d.columns[k].right_border) {
                // right() is the last pixel inside the column, so the line belongs to the column
                // it closes. It runs at least to the foot of the viewport, past the last row.
                int x = col_rect(k, 0, 0).right();
                p.drawLine(x, head, x, std::max(bottom, viewport()->height()));
            }
    }
}

// Returns 0 over the heading, below the visible rows and past the last row. With a heading of 17,
// rows of 15 and top_ at 0, y = 50 gives (50 - 17) / 15 = 2, so row 3.
int ListView::row_at(int y) const {
    int head = heading_height();
    if (y < head) return 0;
    int i = (y - head) / row_h_;
    if (i >= visible()) return 0;
    int r = top_ + i + 1;
    return r <= rows() ? r : 0;
}

void ListView::mousePressEvent(QMouseEvent* e) {
    setFocus(Qt::MouseFocusReason);
    int y = static_cast<int>(e->position().y()), x = static_cast<int>(e->position().x());
    // A press in the heading never chooses a row; it can only start resizing a column. The
    // starting x and width are kept so that each move is measured from the press.
    if (y < heading_height()) {
        int k = border_at(x);
        if (k >= 0 && e->button() == Qt::LeftButton) {
            resizing_ = k;
            resize_from_ = x;
            resize_width_ = widths_[k];
        }
        return;
    }
    int r = row_at(y);
    int keycode = e->button() == Qt::RightButton ? key::MouseRight : e->button() == Qt::MiddleButton ? key::MouseCenter
                                                                                                     : key::MouseLeft;
    // The hook is called with row 0 too, for a press below the last row, whereas a double click
    // there is dropped.
    if (hooks_.choose) hooks_.choose(r, keycode);
}

void ListView::mouseMoveEvent(QMouseEvent* e) {
    int x = static_cast<int>(e->position().x());
    if (resizing_ >= 0) {
        // A column 120 wide, pressed at x = 200 and dragged to 230, becomes 150. The minimum of 4
        // leaves a border that can still be grabbed.
        widths_[resizing_] = std::max(4, resize_width_ + x - resize_from_);
        viewport()->update();
        return;
    }
    // Runs without a button held because the constructor turned on mouse tracking; the cursor
    // shows which borders can be dragged.
    bool over = static_cast<int>(e->position().y()) < heading_height() && border_at(x) >= 0;
    viewport()->setCursor(over ? Qt::SplitHCursor : Qt::ArrowCursor);
}

void ListView::mouseReleaseEvent(QMouseEvent*) { resizing_ = -1; }

void ListView::mouseDoubleClickEvent(QMouseEvent* e) {
    int r = row_at(static_cast<int>(e->position().y()));
    if (!r) return;
    int keycode = e->button() == Qt::RightButton ? key::MouseRight2 : key::MouseLeft2;
    if (hooks_.choose) hooks_.choose(r, keycode);
}

void ListView::wheelEvent(QWheelEvent* e) {
    // A wheel notch is 120; finer devices send less, so the remainder is carried over. Three
    // events of 50 make one step and leave 30. Each step moves a self-scrolling list by three rows
    // and is told to the hook in both modes.
    wheel_ += e->angleDelta().y();
    while (std::abs(wheel_) >= 120) {
        bool up = wheel_ > 0;
        wheel_ += up ? -120 : 120;
        if (self_scrolling()) set_top(top_ + (up ? -3 : 3));
        if (hooks_.scroll) hooks_.scroll(up ? Event::ScrollUp : Event::ScrollDown);
    }
    e->accept();
}

void ListView::scroll_action(int action) {
    if (applying_) return;
    Event ev = Event::None;
    switch (action) {
    case QAbstractSlider::SliderSingleStepAdd: ev = Event::ScrollDown; break;
    case QAbstractSlider::SliderSingleStepSub: ev = Event::ScrollUp; break;
    case QAbstractSlider::SliderPageStepAdd: ev = Event::PageDown; break;
    case QAbstractSlider::SliderPageStepSub: ev = Event::PageUp; break;
    case QAbstractSlider::SliderToMinimum: ev = Event::ScrollTop; break;
    case QAbstractSlider::SliderToMaximum: ev = Event::ScrollBottom; break;
    default: return;  // the thumb: its drag is told when released
    }
    auto* sb = verticalScrollBar();
    // A page of a browse does not scroll by itself: the thumb stays where the
    // model puts it.
    if (!self_scrolling()) {
        const Control* c = control_();
        // actionTriggered comes before the bar takes its new value from the slider position, so
        // setting the position back here cancels the move. A self-scrolling bar goes on to change
        // its value, and top_ follows through valueChanged.
        sb->setSliderPosition(c ? std::clamp(c->scroll, 0, 100) : 0);
    }
    if (hooks_.scroll) hooks_.scroll(ev);
}

void ListView::keyPressEvent(QKeyEvent* e) {
    const Control* c = control_();
    if (!c) return;
    Event ev = Event::None;
    switch (e->key()) {
    case Qt::Key_Up: ev = Event::ScrollUp; break;
    case Qt::Key_Down: ev = Event::ScrollDown; break;
    case Qt::Key_PageUp: ev = Event::PageUp; break;
    case Qt::Key_PageDown: ev = Event::PageDown; break;
    case Qt::Key_Home: ev = Event::ScrollTop; break;
    case Qt::Key_End: ev = Event::ScrollBottom; break;
    default: break;
    }
    // With Alt or Shift held these keys are not scrolling and go on to the key hook.
    if (ev != Event::None && !(e->modifiers() & (Qt::AltModifier | Qt::ShiftModifier))) {
        if (self_scrolling() && rows() > 0) {
            // A whole queue: the list moves its own selection, and still tells.
            int n = rows(), sel = std::max(1, c->selected), page = visible();
            int to = sel;
            switch (ev) {
            case Event::ScrollUp: to = sel - 1; break;
            case Event::ScrollDown: to = sel + 1; break;
            case Event::PageUp: to = sel - page; break;
            case Event::PageDown: to = sel + page; break;
            case Event::ScrollTop: to = 1; break;
            default: to = n; break;
            }
            // Steps past either end stop at the first or last row: Page Down from row 4 with 10
            // visible and 12 rows asks for 14 and lands on 12.
            to = std::clamp(to, 1, n);
            make_visible(to);
            // make_visible() has changed only top_; this clamps it, moves the bar and repaints.
            set_top(top_);
            // Key code 0 tells the hook that no mouse button made the choice. At the end of the
            // list the row stays the same and is not chosen again, but the scroll hook below is
            // still called.
            if (to != c->selected && hooks_.choose) hooks_.choose(to, 0);
        }
        if (hooks_.scroll) hooks_.scroll(ev);
        return;
    }
    // A hook that returns true has used the key; otherwise the base class handles it.
    if (hooks_.key && hooks_.key(e)) return;
    QAbstractScrollArea::keyPressEvent(e);
}

void ListView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    viewport()->update();
}

}  // namespace rt::gui
