#pragma once
// Window definitions as values: what a procedure declares and what both front
// ends render. Positions and sizes are in dialog units; a missing position is
// computed by the layout (layout.h). Controls are numbered 1, 2, 3 ... in
// declaration order; menus, menu items and toolbar buttons -1, -2 ...
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/use.h"
#include "runtime/fonts/metrics.h"

namespace rt {

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

enum class ControlKind {
    Prompt, String, Entry, Text, Spin, Check, Option, Radio, Button, List, DropList, Combo,
    Sheet, Tab, Group, Box, Line, Panel, Image, Region, Progress
};

enum class Align { Left, Center, Right, Decimal };

// What the runtime itself does with an accepted control or menu item that
// the procedure does not cycle.
enum class StdAction { None, Help, HelpContents, HelpSearch, HelpOnHelp, PrintSetup, Cascade, Tile, ArrangeIcons, Close };

// The rows a list, drop list or combo shows: a view on a plain C++ container.
// Cells are given as text or number and shown through the column's picture.
class RowSource {
public:
    virtual ~RowSource() = default;
    virtual int rows() const = 0;
    virtual int columns() const = 0;
    virtual bool numeric(int column) const = 0;
    virtual std::string text(int row, int column) const = 0;  // rows and columns from 1
    virtual double number(int row, int column) const = 0;
};

// A queue shown through getters: one per column, each giving a std::string or
// something convertible to double.
template <class Container>
class QueueRows final : public RowSource {
public:
    using Row = typename Container::value_type;
    struct Column {
        std::function<std::string(const Row&)> text;
        std::function<double(const Row&)> number;
    };
    QueueRows(const Container& q, std::vector<Column> cols) : q_(q), cols_(std::move(cols)) {}
    int rows() const override { return static_cast<int>(q_.size()); }
    int columns() const override { return static_cast<int>(cols_.size()); }
    bool numeric(int c) const override { return static_cast<bool>(cols_.at(c - 1).number); }
    std::string text(int r, int c) const override {
        const auto& col = cols_.at(c - 1);
        return col.text ? col.text(at(r)) : std::string();
    }
    double number(int r, int c) const override {
        const auto& col = cols_.at(c - 1);
        return col.number ? col.number(at(r)) : 0;
    }

private:
    const Row& at(int r) const { return *std::next(q_.begin(), r - 1); }
    const Container& q_;
    std::vector<Column> cols_;
};

struct ListColumn {
    std::string heading;
    std::string picture;       // "@s20", "@n_6b" ...
    int width = 40;            // dialog units
    Align align = Align::Left;
    int indent = 0;
    Align heading_align = Align::Left;
    bool resizable = true;
    bool right_border = true;
};

struct ControlDef {
    ControlKind kind = ControlKind::Prompt;
    std::string text;          // caption; image file name; choices "a|b|c" of drop lists and combos
    std::string picture;
    Use use;
    std::optional<Rect> at;    // position and size; width or height 0 = computed
    int parent = 0;            // sheet for a tab; tab, group or option for what lies inside

    bool disabled = false, hidden = false, readonly = false, required = false;
    bool password = false;     // entry: typed characters hidden
    bool default_button = false, flat = false;
    bool transparent = false, skip = false;
    std::string tip, status_text, icon;
    std::optional<fonts::Font> font;
    long text_color = -1, fill_color = -1, selected_text_color = -1, selected_fill_color = -1;  // -1 = default
    Align align = Align::Left;  // prompt, string, entry, text, spin: where the text sits
    int key = 0;               // hot key that presses the control
    std::vector<int> alerts;   // keys that raise an alert-key event on this control
    StdAction action = StdAction::None;

    ControlDef& place(int x, int y, int w = 0, int h = 0) {
        at = Rect{x, y, w, h};
        return *this;
    }
    ControlDef& inside(int container) {
        parent = container;
        return *this;
    }

    // spin
    double low = 0, high = 0, step = 1;
    // radio: the value the option's use variable takes (default its text without '&')
    std::string value;
    // check: values of the use variable when checked and not
    std::string true_value = "1", false_value = "0";
    // list, drop list, combo
    std::vector<ListColumn> columns;
    std::shared_ptr<RowSource> rows;   // bound queue; drop lists may use `text` instead
    bool vscroll = true, hscroll = false;
    // list: its rows are one page of a browse, so scrolling goes to the
    // procedure as events; otherwise the list scrolls its whole queue itself
    bool page = false;
    int drop = 0;              // drop lists: rows shown when dropped
};

struct MenuItemDef {
    std::string text;          // "&Exit"; a menu when it has items
    std::string status_text;
    bool separator = false;
    bool check = false, checked = false, disabled = false;
    int key = 0;
    StdAction action = StdAction::None;
    std::vector<MenuItemDef> items;
};

struct ToolButtonDef {
    int x = 0;                 // position in the toolbar, dialog units
    int w = 25, h = 20;
    std::string icon, tip;     // the tip is also the status text
    std::string text;
    StdAction action = StdAction::None;
};

struct StatusZone {
    int width = -1;            // dialog units; -1 stretches
    std::string text;
};

enum WindowFlag : unsigned {
    MdiFrame = 1u << 0,
    MdiChild = 1u << 1,
    Modal = 1u << 2,
    Resizable = 1u << 3,
    NoTitleBar = 1u << 4,
    Maximised = 1u << 5,
    Centered = 1u << 6,
    SystemMenu = 1u << 7,
};

struct WindowDef {
    std::string title;
    std::optional<Rect> at;    // position and size; a missing size is computed
    std::string icon;
    fonts::Font font;
    unsigned flags = 0;
    int min_w = 0, min_h = 0;
    int timer = 0;             // hundredths of a second; 0 = none
    std::string help_keyword, status_text;
    std::vector<MenuItemDef> menus;
    int toolbar_height = 0;
    std::vector<ToolButtonDef> toolbar;
    std::vector<StatusZone> status;
    std::vector<int> alerts;   // keys that raise an alert-key event wherever the focus is
    std::vector<ControlDef> controls;

    // Adds a control, answering its number.
    int add(ControlDef c) {
        controls.push_back(std::move(c));
        return static_cast<int>(controls.size());
    }
};

// Short constructors for declarations that read like the window they describe.
namespace def {
ControlDef prompt(std::string text);
ControlDef string(std::string text);
ControlDef string(std::string picture, Use use);
ControlDef entry(std::string picture, Use use);
ControlDef text(Use use);
ControlDef spin(std::string picture, Use use, double low, double high, double step = 1);
ControlDef check(std::string text, Use use);
ControlDef option(std::string text, Use use);
ControlDef radio(std::string text, int option, std::string value = {});
ControlDef button(std::string text);
// A button that shows an icon and a tip in place of text.
ControlDef icon_button(std::string icon, std::string tip, std::string status_text = {});
ControlDef list(std::shared_ptr<RowSource> rows, std::vector<ListColumn> columns);
ControlDef drop_list(std::string choices, Use use);   // "a|b|c" or rows via .rows
ControlDef combo(std::string picture, Use use, std::string choices = {});
ControlDef sheet(Use use = {});
ControlDef tab(std::string text, int sheet);
ControlDef group(std::string text);
ControlDef box();
ControlDef line();
ControlDef panel();
ControlDef image(std::string file);
ControlDef region();
ControlDef progress(Use use = {});

MenuItemDef menu(std::string text, std::vector<MenuItemDef> items, std::string status_text = {});
MenuItemDef item(std::string text, std::string status_text = {}, StdAction action = StdAction::None);
MenuItemDef separator();
ToolButtonDef tool(int x, std::string icon, std::string tip, StdAction action = StdAction::None);
ListColumn column(std::string heading, std::string picture, int width, Align align = Align::Left, int indent = 0);

// Columns from a list format text, one column after the other:
//   width, data alignment L C R or D with an optional (indent), '|' a right
//   border, 'M' resizable, ~caption~ with an optional alignment and (indent)
//   of its own, then the picture between '@'s:
//   "80L(2)|M~Name~@s20@28R(2)|M~Asset~C(0)@n_6b@"
// nullopt when the text does not read as a format.
std::optional<std::vector<ListColumn>> list_format(std::string_view format);
}  // namespace def

}  // namespace rt
