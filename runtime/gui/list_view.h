#pragma once
// A list control drawn row by row from the model's rows. It asks the row
// source only for the rows it shows. Two modes, told apart by the rows:
// a queue longer than the visible rows is scrolled by the list itself (and
// the scroll events are raised as well); a queue that fits is one page of a
// browse, and scrolling becomes the model's scroll and drag events while the
// thumb shows the model's scroll position 0..100.
#include <QAbstractScrollArea>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/events.h"
#include "runtime/core/window.h"
#include "runtime/values/picture.h"

namespace rt::gui {

class ListView final : public QAbstractScrollArea {
public:
    struct Hooks {
        std::function<void(int row, int keycode)> choose;
        std::function<void(Event e)> scroll;
        std::function<void(int position)> drag;
        std::function<bool(QKeyEvent* e)> key;   // window keys; true when used
    };
    // `control` answers the model's control, or null once the window closed.
    ListView(QWidget* parent, std::function<const Control*()> control, const fonts::Font& window_font, Hooks hooks);

    // Re-reads the model: rows, selection, scroll position and bar, columns.
    void refresh();
    int top_row() const { return top_; }  // rows above the first one shown
    bool self_scrolling() const;
    int row_height() const { return row_h_; }
    int heading_height() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    int rows() const;
    int visible() const;
    int row_at(int y) const;  // the model's row under y in the viewport, 0 when none
    int column_x(int k) const;
    int border_at(int x) const;  // column whose right border is under x, -1 when none
    std::string cell(int row, int column) const;
    void scroll_action(int action);
    void set_top(int top);
    void make_visible(int row);

    std::function<const Control*()> control_;
    fonts::Font window_font_;
    Hooks hooks_;
    int row_h_ = 16;
    int top_ = 0;
    int last_scroll_ = -1, last_selected_ = -1;
    int wheel_ = 0;
    bool applying_ = false;
    bool dragging_ = false;
    int resizing_ = -1, resize_from_ = 0, resize_width_ = 0;
    std::vector<int> widths_;  // pixels; the user may resize them
    std::vector<std::string> pictures_;
    std::vector<std::optional<Picture>> compiled_;
};

}  // namespace rt::gui
