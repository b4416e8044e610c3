#pragma once
// The browse-list engine. A list procedure is a declaration (table, columns,
// sort orders, window, buttons, form) plus the hooks that are its own; the
// engine holds one page of rows, read through a view in the current sort's
// key, and re-seeks by position after every wait (a position re-reads
// exactly its record, or none).
//
//   void UPDIPADR() { ui::Browse(declaration()).run(); }
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"
#include "common/services/checkopen.h"
#include "common/services/resize.h"
#include "runtime/core/events.h"
#include "runtime/core/front_end.h"
#include "runtime/core/window_def.h"

namespace rt {
class Predicate;
class Table;
class View;
class Window;
}  // namespace rt

namespace ui {

// A list column and the table field it shows.
struct BrowseColumn {
    rt::FieldRef field;
    rt::ListColumn column;
};

// How the thumb of a sort order is placed and dragged.
enum class Stops {
    Built,  // 100 stops between the first and the last record (key-distribution stops)
    Alpha,  // the fixed alphabetical stops SORT:ALPHA
    // No stops: after each scroll the thumb shows the middle, or the top or
    // bottom when the scroll met the first or the last record; a drag acts
    // only at the top or the bottom.
    None,
    Ends = None,
};

// What a typed digit d puts into a numeric locator.
enum class Digit {
    Value,        // d
    AddressPart,  // d × 10^9: an IP address held as a number, so the list goes
                  // to the first address whose first part is at least d
};

// A sort order limited to the records whose first key field equals a parent
// value. The value travels as text; `restore` writes the saved value back
// into the parent when a read reaches the end of the table.
struct RangeLimit {
    std::optional<rt::FieldRef> field;  // none: no limit
    std::function<std::string()> parent;
    std::function<void(const std::string&)> restore;
};

struct SortOrder {
    rt::Key key;
    rt::FieldRef locator;             // the field typed characters and the thumb locate on
    Stops stops = Stops::Built;
    std::vector<rt::FieldRef> blank{};  // the key's later fields, blanked before a typed locate
    RangeLimit range{};
    Digit digit = Digit::Value;
    // The key's later descending fields, set to their highest value before a
    // typed locate, so it lands on the first record of the typed value.
    std::vector<rt::FieldRef> highest{};
};

// A list that refuses to open while `when` answers true: the box, then back
// with GLOBALRESPONSE 2 before any table or window opens, the open counter
// given back.
struct OpenRefusal {
    std::function<bool()> when;  // none: the list always opens
    std::string text;
    std::string title = "Access Error";
    rt::Icon icon = rt::Icon::Exclamation;
};

// Control numbers of the window; 0 = the window has no such control.
struct BrowseControls {
    int list = 1;
    int insert = 0, change = 0, del = 0, select = 0;
    int sheet = 0;   // its tabs choose sort orders 1..n; any other choice the last order
    int close = 0, help = 0;
};

// What a program chooses once, before any list opens, for every list it runs.
struct ListChoices {
    // Every list with an open counter holds in it the number of the thread
    // its window runs on, and a second start brings that window forward
    // (`BrowseDecl::review`) instead of being refused.
    bool review = false;
    // The face list windows take in place of the engine's defaults (Times
    // New Roman, MS Sans Serif); empty: the declared face.
    std::string face;
};
void choose_lists(ListChoices choices);

// The lists' open counters (MDICONTROL:<procedure>), kept here by the name a
// declaration gives its `open_counter`: the list's windows open, or under
// review the thread its window runs on; 0 when none is open.
std::int32_t open_count(std::string_view list);
// For tests that start afresh, or stand in for a window left open.
void set_open_count(std::string_view list, std::int32_t count);
void reset_open_counts();

// Every field and key handle names a field or key of `table` (checked when
// the engine is built).
struct BrowseDecl {
    const rt::TableDecl* table = nullptr;
    std::vector<BrowseColumn> columns;          // the view projects these, in this order
    std::vector<rt::FieldRef> also_queued;    // fields the page keeps besides the columns
    std::vector<SortOrder> sorts;
    rt::WindowDef window;                       // the list control's rows and columns are bound by the engine
    BrowseControls controls;
    const char* open_counter = nullptr;  // MDICONTROL:<procedure>, by the procedure's name
    // Counts the windows holding it: one more once the tables are open, one
    // less on every way out, so one closing never clears another's hold.
    std::uint8_t* open_flag = nullptr;
    bool review = false;                        // a second start brings the open window forward
    bool keeps_font = false;                    // the window keeps its face whatever the program chooses
    bool rights_on_delete = false;              // supervisor check before Delete; the engine opens FILEUSER for it
    rt::Icon refusal_icon = rt::Icon::Exclamation;  // of its "Unauthorized Access" box
    bool quickscan = false;
    bool second_kind = false;                   // a list without sheet: no tab colours, no resize object unless resizable
    std::vector<const rt::TableDecl*> tables; // opened besides `table`
    std::function<void()> form;                 // called with GLOBALREQUEST Insert, Change or Delete
    // Record filter served by the view, built once when the list opens: a
    // hold it reads is taken then, so each open list keeps its own value.
    // It keeps the rows of one record (a customer's, a user's), and the list
    // shows each of them, one whose sort key fields are all blank too.
    //   [] { return rt::where::eq(rt::field(EHW.WKSID), CLIENTID.str()); }
    std::function<rt::Predicate()> filter;  // none: every record
    // Record filter built again whenever the view opens (each page re-read):
    // a filter on today's date takes the new date after midnight. Served by
    // the view besides `filter`.
    std::function<rt::Predicate()> view_filter;  // none: every record
    OpenRefusal refuse_open;                    // checked after the open counter is taken
    // The list shows one record's rows, kept by VALIDATERECORD: it shows each
    // of them, one whose sort key fields are all blank too (as with `filter`).
    bool owner_rows = false;
    // A row whose sort key fields are all blank is listed too (first in
    // its order), as by `filter` and `owner_rows`.
    bool blank_keys = false;
};

// The window of a register list, as every register draws it (358 by 188
// dialog units, Times New Roman 8 unless told): the list on a sheet with one tab per
// sort, Insert, Change (or View) and Delete under it, then Close and, when
// asked, Help. Controls 1 list, 2 Insert, 3 Change, 4 Delete, 5 sheet, the
// tabs, Close, Help.
struct RegisterWindow {
    std::string title;
    std::string icon;
    std::string help_keyword;
    std::string change_text = "&Change";
    std::vector<std::string> tabs;
    bool help_button = false;
    // Without Insert or Delete the controls after them move up one.
    bool insert_button = true, delete_button = true;
    std::optional<rt::fonts::Font> font = std::nullopt;  // none: Times New Roman 8
    std::string list_status = "Browsing Records";
    // A list whose form only views: "&View", "&Insert" and "&Delete" from
    // left to right, Insert and Delete defined disabled (their keys and the
    // pop-up menu still press them). The control numbers stay as above.
    bool view_only = false;
    rt::StdAction help = rt::StdAction::Help;  // or HelpContents: the help document's contents
    // Insert, and in a view_only list Delete, defined hidden as well (their
    // keys and the pop-up menu still press them); the buttons shown stand in
    // one row with Close and Help under the sheet. The control numbers stay.
    bool one_row = false;
};
void register_window(BrowseDecl& b, const RegisterWindow& w);

// The window of a toolbar-kind list (second kind, no sheet): the list, then
// "&Insert", "&Change" (default), "&Delete", "&Select" and "Close" in a row
// under it; the list's keys press the first three (Insert, Ctrl+Enter,
// Delete), Enter presses Select.
// Controls 1 list, 2 Insert, 3 Change, 4 Delete, 5 Select, 6 Close; the
// device-list variant has no Insert or Delete: 1 list, 2 Change, 3 Select,
// 4 Close. Select stays hidden and disabled unless the list is opened to select.
struct ToolbarWindow {
    std::string title;
    std::string icon;
    std::string message;      // the list's status text
    int width = 240, height = 160;
    std::string change_text = "&Change";
    bool insert_and_delete = true;
    // Sized by the user, never below its opening size; the controls follow.
    bool resizable = false;
};
void toolbar_window(BrowseDecl& b, const ToolbarWindow& w);

// What the engine's hooks may read of its state.
struct BrowseState {
    std::int32_t RECORDCOUNT = 0;      // rows on the page
    std::int32_t CURRENTCHOICE = 0;    // the selected row, 1 = top; 0 with an empty page
    std::uint8_t SORTORDER = 0;        // the current sort order, 1..n; 0 before the first selection
    std::uint8_t CURRENTSCROLL = 0;    // the thumb, 0 to 100
    std::int32_t LOCALREQUEST = 0;     // the request being served (request::...)
    std::int32_t ORIGINALREQUEST = 0;  // the request the list was opened with
};

class Browse {
public:
    explicit Browse(BrowseDecl decl);
    virtual ~Browse();
    Browse(const Browse&) = delete;
    Browse& operator=(const Browse&) = delete;

    // The procedure: start, window, event loop, return.
    void run();

    // A list inside a window the caller runs (BRW4:: on a form): the caller
    // declares the list and its buttons in its own window, calls attach()
    // after opening it and hands each event to take() first; take() answers
    // whether the event was the list's. The list's keys act only while it
    // has the focus.
    void bind(rt::WindowDef& def);  // the list's columns, rows and alerted keys, before opening
    void attach(rt::Window& window);
    bool take();
    void detach();

protected:
    // Hooks.
    // Once the single-instance guard let the list start, before its tables
    // open (a process that fills the list's table).
    virtual void before_open() {}
    // Record filter: false leaves the record out.
    virtual bool VALIDATERECORD() { return true; }
    // Each event before the engine's handling; true when the instance took it.
    virtual bool event() { return false; }
    // The list's own filter context, values its hooks compare with that it
    // took from its starter when it started. A start refused because the
    // list is open answers, on its own thread, what makes the open list take
    // this start's values; the engine hands `filter` over itself. The open
    // list adopts them before it reads its page again, never while it waits
    // in a call to its form.
    virtual std::function<void(Browse& open)> hand_over() const { return {}; }

    // For the hooks.
    const BrowseState& state() const { return state_; }
    int page_size() const;  // the list's visible rows
    rt::Window& window() { return *w_; }
    // Re-reads the selected row's record into the buffer and watches it
    // (SYNCWINDOW, before any action on the selected record). False when it
    // could not be read (another station deleted it): the buffer then holds
    // no record to act on. An empty page reads nothing and answers true.
    [[nodiscard]] bool GETRECORD();
    // Selects the sort and shows the thumb; `force` rebuilds the page and the
    // stops even when the sort order did not change.
    void REFRESHWINDOW(bool force = false);

    // Thumb stops of a sort order (1..n): strings for string locators,
    // numbers otherwise.
    struct Distribution {
        std::vector<std::string> text;
        std::vector<double> number;
        std::string low_text, high_text;
        double low = 0, high = 0;
    };
    const Distribution& KEYDISTRIBUTION(int sort) const;

private:
    friend class PageRows;
    enum class Dir : std::uint8_t { Backward, Forward };
    // How a page rebuild anchors itself.
    enum class Refresh : std::uint8_t {
        AtLocated,  // at the record the view stands on
        SamePage,   // the page as it was, the selected row kept
        FromTop,    // from the start of the key
        LastPage,   // the last records of the key, the last row selected
    };
    enum class Locate : std::uint8_t { OnValue, OnPosition };

    // One row of the page: the queued fields and what the position of its
    // record is made of (a position is made only for the rows that need one).
    struct Row {
        std::string raw;  // the queued fields' bytes as in the record buffer, one after the other
        std::string mark;  // rt::View::mark
    };
    // The page's rows, in a ring: rows taken off stay in place with their
    // storage for the rows the next fill makes (grow()), so paging neither
    // allocates nor moves rows.
    class Page {
    public:
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        Row& front() { return (*this)[0]; }
        Row& back() { return (*this)[count_ - 1]; }
        Row& operator[](std::size_t i) { return ring_[slot(i)]; }
        const Row& at(std::size_t i) const {
            if (i >= count_) throw std::out_of_range("page row");
            return ring_[slot(i)];
        }
        void pop_front() {
            head_ = slot(1);
            --count_;
        }
        void pop_back() { --count_; }
        void erase(std::size_t i) {
            for (std::size_t k = i; k + 1 < count_; ++k) std::swap((*this)[k], (*this)[k + 1]);
            --count_;
        }
        void clear() { count_ = 0; }
        // A row added at the back or the front, on storage taken off before.
        Row& grow(bool at_back) {
            if (count_ == ring_.size()) {  // full: one more slot after the last row
                std::rotate(ring_.begin(), ring_.begin() + static_cast<std::ptrdiff_t>(head_), ring_.end());
                head_ = 0;
                ring_.emplace_back();
            }
            if (!at_back) head_ = head_ == 0 ? ring_.size() - 1 : head_ - 1;
            ++count_;
            return at_back ? back() : front();
        }
    private:
        std::size_t slot(std::size_t i) const {
            const std::size_t k = head_ + i;
            return k < ring_.size() ? k : k - ring_.size();
        }
        std::vector<Row> ring_;
        std::size_t head_ = 0, count_ = 0;
    };
    bool start();
    void take_filter();
    void PREPAREPROCEDURE();
    void PROCEDURERETURN();
    void take_tables();
    void handle();
    void handle_list();
    void handle_button(int control);
    void prepare_controls();
    void colour_tab();
    void press(int control);
    // Keeps its controls in proportion when sized.
    bool spreads() const { return !decl_.second_kind || (decl_.window.flags & rt::Resizable); }

    // The page.
    int fill(Dir dir, int count, bool add = true);  // answers the records read
    void FILLQUEUE(Row& row, const char* rec) const;  // the record's queued fields and mark into the row
    std::string position_of(const Row& row) const;
    void FILLBUFFER();
    void RESET();
    void RESTORERESETVALUES();
    void REFRESHPAGE(Refresh mode);
    void LOCATERECORD(Locate mode);
    bool locate_on_short_order();
    bool open_view(bool at_value, const std::string* position);
    rt::Predicate range_filter();
    void quickscan(bool on);
    void set_buttons(bool any);
    // The page's selection: the first row `pick` takes, else row `otherwise`;
    // the buffer and buttons follow. An empty page selects nothing.
    void select_on_page(std::int32_t otherwise, const std::function<bool(const std::string& mark)>& pick);

    // Scrolling and the thumb; the scrolls answer whether they met an end of the key.
    void PROCESSSCROLL();
    bool SCROLLONE(Dir dir);
    bool SCROLLPAGE(Dir dir);
    void SCROLLEND(Dir from);
    void SCROLLDRAG();
    void INITIALIZEBROWSE();
    void place_thumb();
    const std::vector<std::string>* text_stops() const;
    const std::vector<double>* number_stops() const;
    bool read_edge(bool last, std::string& text, double& number);
    void note_first();
    void take_ends(bool forward);

    // Selection, keys, sort.
    void POSTNEWSELECTION();
    void NEWSELECTION();
    void popup_menu();
    void ALERTKEY();
    void step_locator(char typed);
    std::string locator_text() const;
    void SELECTSORT();
    const SortOrder& sort() const;
    int sort_count() const;
    std::size_t sort_slot() const;

    // The update buttons.
    bool CHECK_USERS();
    void CALLUPDATE(std::int32_t request);
    bool take_hand_over();  // true when a refused start handed this list its values
    void give_back_counts();  // the open counts start() took
    void STOPACTION(int control);
    void REBUILDAFTER(std::int32_t request, bool completed, bool row_gone);

    BrowseDecl decl_;
    BrowseState state_;
    rt::Table* table_ = nullptr;
    std::unique_ptr<rt::View> view_;
    rt::Key view_key_;          // the order of view_
    bool view_filtered_ = false;  // view_ has a filter: made again at each opening
    std::unique_ptr<rt::Predicate> filter_;  // decl_.filter as taken at opening
    std::unique_ptr<rt::Window> own_window_;
    rt::Window* w_ = nullptr;
    services::TableUses uses_;
    Page page_;
    // The queued fields (columns first), where each lies in the record and
    // in a row's bytes.
    struct Slot {
        int offset, width, at;
    };
    std::vector<rt::FieldRef> queued_;
    std::vector<Slot> slots_;
    std::vector<Slot> runs_;    // what a row copies of the record (lay_out_rows())
    std::vector<Slot> copies_;  // what goes back: the slots, those side by side joined
    int row_bytes_ = 0;
    void lay_out_rows();
    // The list's visible rows, and the height and font they were worked out for.
    struct PageLayout {
        int height = -1;
        rt::fonts::Font font;
        int rows = 0;
        bool across = false;  // a horizontal scroll bar takes a row's room
    };
    mutable PageLayout page_layout_;
    std::vector<Distribution> stops_;          // per sort order
    std::vector<std::string> range_saved_;     // BRW1::SORTn:RESET:<parent field>
    std::int32_t LOCALRESPONSE = 0;
    bool FORCEREFRESH = false;
    bool NEWSELECTPOSTED = false;
    bool QUICKSCAN = false;
    bool WINDOWOPENED = false;
    bool WINDOWINITIALIZED = false;
    WINDOWRESIZETYPE WINRESIZE;
    int tabs_ = 0;
    int tab_coloured_ = 0;
    long tab_fill_ = -1, tab_text_ = -1;
    bool counted_ = false;
    bool flagged_ = false;
    bool review_ = false;   // decl_.review, or the program's choice
    bool in_form_ = false;  // waiting in a call to the form
    bool restart_ = false;  // a hand-over: the page is read again from the top
    bool read_failed_ = false;  // a read error closes the window: told once
    // The last fill read the whole view onto an empty page: its first and
    // last records' locator values are the thumb's ends.
    bool whole_ = false;
    bool from_start_ = false;  // the view was just opened at its start
    bool all_shown_ = false;   // the last refresh's page held every record
    bool expect_all_ = false;  // the next fill expects to read every record
    bool ended_ = false;       // the last fill read to an end of the view
    Distribution seen_;
    Distribution read_ends_;  // the last fill's first and last records read (low, high), in reading order
    std::string edge_low_;  // the last fill's first record's locator bytes
    void read_error();
};

// The fixed alphabetical stops SORT:ALPHA.
const std::vector<std::string>& SORT_ALPHA();

}  // namespace ui
