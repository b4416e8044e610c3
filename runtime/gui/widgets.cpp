#include "runtime/gui/widgets.h"

#include <QAccessibleWidget>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStatusTipEvent>
#include <QStyle>
#include <QStyleOptionTab>
#include <QWheelEvent>

#include "runtime/gui/icons.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/gui/qt_util.h"
#include "runtime/values/picture.h"

namespace rt::gui {

void Canvas::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    view_->resized();
}

void Canvas::closeEvent(QCloseEvent* e) {
    e->ignore();
    view_->closing_by_user();
}

void Canvas::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!top_level) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) view_->activated_by_user();
    if (e->type() == QEvent::WindowStateChange) view_->minimised_by_user(isMinimized());
}

bool Canvas::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        view_->show_hover(static_cast<QStatusTipEvent*>(e)->tip().toStdString());
        return true;
    }
    return QWidget::event(e);
}

// Keys with no control to read them go to the window itself.
void Canvas::keyPressEvent(QKeyEvent* e) {
    if (!view_->window_key(0, e)) QWidget::keyPressEvent(e);
}

void FrameWindow::keyPressEvent(QKeyEvent* e) {
    if (!view_->window_key(0, e)) QMainWindow::keyPressEvent(e);
}

void Body::closeEvent(QCloseEvent* e) {
    e->ignore();
    view_->closing_by_user();
}

void Body::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (!top_level) return;
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) view_->activated_by_user();
    if (e->type() == QEvent::WindowStateChange) view_->minimised_by_user(isMinimized());
}

bool Body::event(QEvent* e) {
    if (e->type() == QEvent::StatusTip) {
        view_->show_hover(static_cast<QStatusTipEvent*>(e)->tip().toStdString());
        return true;
    }
    return QWidget::event(e);
}

void SubWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    view_->closing_by_user();
}

void SubWindow::changeEvent(QEvent* e) {
    QMdiSubWindow::changeEvent(e);
    if (e->type() == QEvent::WindowStateChange) view_->minimised_by_user(isMinimized());
}

void FrameWindow::closeEvent(QCloseEvent* e) {
    e->ignore();
    view_->closing_by_user();
}

bool FrameWindow::event(QEvent* e) {
    // Status tips go to zone 1, not over the whole status bar.
    if (e->type() == QEvent::StatusTip) {
        view_->show_hover(static_cast<QStatusTipEvent*>(e)->tip().toStdString());
        return true;
    }
    return QMainWindow::event(e);
}

void EntryEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    view_->commit(n_);
}

void EntryEdit::keyPressEvent(QKeyEvent* e) {
    // Digits typed wherever a click left the cursor fill the pattern from
    // its first place, as they do after Tab selects the whole field.
    const QString t = e->text();
    if (!isReadOnly() && !t.isEmpty() && t.at(0).isPrint() &&
        !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && view_->shows_blank_pattern(n_, text()))
        selectAll();
    QLineEdit::keyPressEvent(e);
}

void TextEdit::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    view_->commit(n_);
}

SpinEdit::SpinEdit(WindowView* view, int n, QWidget* parent) : QAbstractSpinBox(parent), view_(view), n_(n) {
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    setKeyboardTracking(true);
}

void SpinEdit::stepBy(int steps) {
    view_->input(n_, [this, steps](Window& w) { return w.user_step(n_, steps); });
}

void SpinEdit::focusOutEvent(QFocusEvent* e) {
    QAbstractSpinBox::focusOutEvent(e);
    view_->commit(n_);
}

void SheetBar::paintEvent(QPaintEvent* e) {
    QTabBar::paintEvent(e);
    if (fill.empty() && text.empty()) return;
    QPainter p(this);
    for (int i = 0; i < count(); ++i) {
        if (!isTabVisible(i)) continue;
        auto f = fill.find(i);
        auto t = text.find(i);
        if (f == fill.end() && t == text.end()) continue;
        QRect r = tabRect(i).adjusted(2, 2, -2, i == currentIndex() ? 0 : -1);
        if (f != fill.end()) p.fillRect(r, f->second);
        p.setPen(t != text.end() ? t->second : palette().color(QPalette::WindowText));
        p.drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic, tabText(i));
    }
}

SheetWidget::SheetWidget(QWidget* parent) : QWidget(parent), bar(new SheetBar(this)), pane(new QFrame(this)) {
    bar->setDrawBase(false);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    // Tabs that do not fit scroll; their texts are never cut.
    bar->setElideMode(Qt::ElideNone);
    static_cast<QFrame*>(pane)->setFrameStyle(QFrame::StyledPanel | QFrame::Raised);
}

void SheetWidget::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    bar->setGeometry(0, 0, width(), strip);
    pane->setGeometry(0, strip - 1, width(), std::max(0, height() - strip + 1));
}

// The left button presses; the right one is a key, as on a list, for the
// procedure's pop-up menu.
void ClickArea::mousePressEvent(QMouseEvent* e) {
    // A click on a picture gives its window the keyboard (a zoomed page
    // takes Page Down next), whatever had it before.
    if (QWidget* canvas = view_->canvas()) {
        canvas->activateWindow();
        canvas->setFocus(Qt::MouseFocusReason);
    }
    if (e->button() == Qt::LeftButton) view_->input(n_, [this](Window& w) { return w.user_press(n_); });
    else if (e->button() == Qt::RightButton)
        view_->input(n_, [this](Window& w) { return w.user_key(n_, key::MouseRight); });
}

// The wheel scrolls a picture shown larger than its control (with Shift,
// across); the model keeps the position within the picture.
void ClickArea::wheelEvent(QWheelEvent* e) {
    if (file.empty()) {
        QWidget::wheelEvent(e);
        return;
    }
    bool across = e->modifiers() & Qt::ShiftModifier;
    QPoint d = e->angleDelta();
    wheel_ += across && d.x() == 0 ? d.y() : (across ? d.x() : d.y());
    int notches = wheel_ / 120;
    wheel_ -= notches * 120;
    e->accept();
    if (!notches) return;
    constexpr int kStep = 24;  // dialog units a notch
    view_->input(n_, [this, notches, across](Window& w) {
        const auto& c = static_cast<const Window&>(w).control(n_);
        int h = c.hpos, v = c.vpos;
        (across ? h : v) -= notches * kStep;
        std::string err = w.user_scroll_image(n_, h, v);
        w.sync();
        return err;
    });
}

void ClickArea::set_scroll(int picture_w, int picture_h, int w, int h, int x, int y) {
    setting_ = true;
    auto bar = [this](QScrollBar*& b, Qt::Orientation o, int range, int page, int value) {
        if (range <= 0 || file.empty()) {
            if (b) b->hide();
            return;
        }
        if (!b) {
            b = new QScrollBar(o, this);
            b->setCursor(Qt::ArrowCursor);
            QObject::connect(b, &QScrollBar::valueChanged, this, [this] { scrolled(); });
        }
        b->setRange(0, range);
        b->setPageStep(std::max(1, page));
        b->setSingleStep(std::max(1, page / 10));
        b->setValue(value);
        b->show();
    };
    bar(hbar_, Qt::Horizontal, picture_w - w, w, x);
    bar(vbar_, Qt::Vertical, picture_h - h, h, y);
    place_bars();
    setting_ = false;
}

void ClickArea::place_bars() {
    const bool h = hbar_ && hbar_->isVisibleTo(this), v = vbar_ && vbar_->isVisibleTo(this);
    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    if (h) hbar_->setGeometry(0, height() - extent, width() - (v ? extent : 0), extent);
    if (v) vbar_->setGeometry(width() - extent, 0, extent, height() - (h ? extent : 0));
}

void ClickArea::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    place_bars();
}

void ClickArea::scrolled() {
    if (setting_) return;
    const int x = hbar_ && hbar_->isVisibleTo(this) ? hbar_->value() : -1;
    const int y = vbar_ && vbar_->isVisibleTo(this) ? vbar_->value() : -1;
    view_->input(n_, [this, x, y](Window& w) {
        const auto& c = static_cast<const Window&>(w).control(n_);
        std::string err = w.user_scroll_image(n_, x < 0 ? c.hpos : x, y < 0 ? c.vpos : y);
        w.sync();  // no thread wakes for it: the new position is shown now
        return err;
    });
}

void ClickArea::paintEvent(QPaintEvent*) {
    if (file.empty()) return;  // a region is transparent
    QPainter p(this);
    QSize size = display_w > 0 && display_h > 0 ? QSize(display_w, display_h) : this->size();
    // A page file can be rewritten in place (its page counter): its time and
    // size are part of what was drawn.
    QFileInfo info(qs(file));
    QString stamp = info.exists() ? info.lastModified().toString(Qt::ISODateWithMs) + QString::number(info.size())
                                  : QString();
    if (drawn_file_ != file || drawn_size_ != size || drawn_stamp_ != stamp) {
        drawn_file_ = file;
        drawn_size_ = size;
        drawn_stamp_ = stamp;
        drawn_ = QImage(size, QImage::Format_RGB32);
        drawn_.fill(Qt::white);
        QPainter ip(&drawn_);
        if (!paint_page_file(ip, file, QRectF(QPointF(0, 0), QSizeF(size)))) {
            ip.end();
            QImage img(qs(file));
            drawn_ = img.isNull() ? QImage() : img.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        }
    }
    if (!drawn_.isNull()) {
        p.drawImage(QPoint(-hpos, -vpos), drawn_);
        return;
    }
    QIcon icon = icon_named(file);
    if (!icon.isNull()) icon.paint(&p, rect());
}

namespace {

// On this platform the toolkit names a drop list by the item it shows; ours
// are named by their labels, and the item stays their value.
class LabelledDropList final : public QAccessibleWidget {
public:
    explicit LabelledDropList(QComboBox* box) : QAccessibleWidget(box, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        const auto* box = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Name && !box->accessibleName().isEmpty()) return box->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value)
            return box->isEditable() && box->lineEdit() ? box->lineEdit()->text() : box->currentText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* labelled(const QString& class_name, QObject* object) {
    auto* box = qobject_cast<QComboBox*>(object);
    // Only a window's own drop lists: those of the toolkit's dialogs keep its reading.
    if (class_name != QLatin1String("QComboBox") || !box || !dynamic_cast<Canvas*>(box->parentWidget())) return nullptr;
    return new LabelledDropList(box);
}

}  // namespace

void name_controls_by_their_labels() {
    static const bool installed = (QAccessible::installFactory(labelled), true);
    (void)installed;
}

}  // namespace rt::gui
