#pragma once
// The small widget classes the window views are built from.
#include <QAbstractSpinBox>
#include <QImage>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTabBar>
#include <QWidget>

#include <map>

#include "runtime/gui/impl.h"

namespace rt::gui {

// The client area of a window: controls sit on it at the model's positions.
class Canvas final : public QWidget {
public:
    Canvas(WindowView* view, QWidget* parent) : QWidget(parent), view_(view) {}
    void set_model_size(QSize s) { size_ = s; }
    QSize sizeHint() const override { return size_; }
    bool top_level = false;

protected:
    void resizeEvent(QResizeEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    WindowView* view_;
    QSize size_;
};

// A top-level window with menus, toolbar or status bar around its canvas.
class Body final : public QWidget {
public:
    Body(WindowView* view, QWidget* parent) : QWidget(parent), view_(view) {}
    bool top_level = false;

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool event(QEvent* e) override;

private:
    WindowView* view_;
};

class SubWindow final : public QMdiSubWindow {
public:
    explicit SubWindow(WindowView* view) : view_(view) {}

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    WindowView* view_;
};

class FrameWindow final : public QMainWindow {
public:
    explicit FrameWindow(WindowView* view) : view_(view) {}

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    WindowView* view_;
};

class EntryEdit final : public QLineEdit {
public:
    EntryEdit(WindowView* view, int n, QWidget* parent) : QLineEdit(parent), view_(view), n_(n) {}

protected:
    void focusOutEvent(QFocusEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    WindowView* view_;
    int n_;
};

class TextEdit final : public QPlainTextEdit {
public:
    TextEdit(WindowView* view, int n, QWidget* parent) : QPlainTextEdit(parent), view_(view), n_(n) {}
    bool modified = false;

protected:
    void focusOutEvent(QFocusEvent* e) override;

private:
    WindowView* view_;
    int n_;
};

// A spin box whose text is the model's, shown through the picture; the
// arrows step the model's value.
class SpinEdit final : public QAbstractSpinBox {
public:
    SpinEdit(WindowView* view, int n, QWidget* parent);
    void stepBy(int steps) override;
    QLineEdit* editor() const { return lineEdit(); }

protected:
    StepEnabled stepEnabled() const override { return StepUpEnabled | StepDownEnabled; }
    void focusOutEvent(QFocusEvent* e) override;

private:
    WindowView* view_;
    int n_;
};

// Tabs that can take the model's fill and text colours.
class SheetBar final : public QTabBar {
public:
    using QTabBar::QTabBar;
    std::map<int, QColor> fill, text;

protected:
    void paintEvent(QPaintEvent* e) override;
};

class SheetWidget final : public QWidget {
public:
    explicit SheetWidget(QWidget* parent);
    SheetBar* bar;
    QWidget* pane;
    int strip = 20;

protected:
    void resizeEvent(QResizeEvent* e) override;
};

// Clicks on a region or an image press the control; right clicks are a key.
class ClickArea final : public QWidget {
public:
    ClickArea(WindowView* view, int n, QWidget* parent) : QWidget(parent), view_(view), n_(n) {}
    std::string file;   // images: the file shown
    int display_w = 0, display_h = 0, hpos = 0, vpos = 0;
    // Scroll bars for a picture shown larger than the control, in the
    // model's units: the picture's size, the control's, the position.
    void set_scroll(int picture_w, int picture_h, int w, int h, int x, int y);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void place_bars();
    void scrolled();
    QScrollBar* hbar_ = nullptr;
    QScrollBar* vbar_ = nullptr;
    bool setting_ = false;
    WindowView* view_;
    int n_;
    int wheel_ = 0;
    // A page image is drawn once per file and size, not at every paint.
    QImage drawn_;
    std::string drawn_file_;
    QSize drawn_size_;
    QString drawn_stamp_;
};

// Assistive technology reads a control's name as the model gives it, a drop
// list's too; once per process.
void name_controls_by_their_labels();

}  // namespace rt::gui
