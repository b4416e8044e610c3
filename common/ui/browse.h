#pragma once
// The browse-list engine. A list procedure is a declaration (table, columns,
// sort orders, window, buttons, form) plus the hooks that are its own; the
// engine holds one page of rows, read through a view in the current sort's
// key, and re-seeks by position after every wait.
//
//   void UPDIPADR() { IpAddressBrowse().run(); }
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"
#include "common/services/resize.h"
#include "runtime/core/events.h"
#include "runtime/core/window_def.h"

namespace rt {
class Table;
class View;
class Window;
}  // namespace rt

namespace ui {

// A list column and the table field it shows (name without the prefix).
struct BrowseColumn {
    const char* field;
    rt::ListColumn column;
};

enum class Stops {
    Built,  // 100 stops between the first and the last record (key-distribution stops)
    Alpha,  // the fixed alphabetical stops SORT:ALPHA
    None,   // no thumb placement; a drag to the top or the bottom still works
};

// A sort order limited to the records whose first key field equals a parent
// value. The value travels as text; `restore` writes the saved value back
// into the parent when a read reaches the end of the table.
struct RangeLimit {
    const char* field = nullptr;
    std::function<std::string()> parent;
    std::function<void(const std::string&)> restore;
};

struct SortOrder {
    dict::KeyRef key;
    const char* locator;                   // field typed characters and the thumb locate on
    Stops stops = Stops::Built;
    std::vector<const char*> blank;        // the key's later fields, blanked before a typed locate
    RangeLimit range;                      // field null: none
};

// Control numbers of the window; 0 = the window has no such control.
struct BrowseControls {
    int list = 1;
    int insert = 0, change = 0, del = 0, select = 0;
    int sheet = 0;   // its tabs choose sort orders 1..n; any other choice the last order
    int close = 0, help = 0;
};

struct BrowseDecl {
    const dict::TableDecl* table = nullptr;
    std::vector<BrowseColumn> columns;      // the view projects these, in this order
    std::vector<const char*> also_queued;   // fields the page keeps besides the columns
    std::vector<SortOrder> sorts;
    rt::WindowDef window;                   // the list control's rows and columns are bound by the engine
    BrowseControls controls;
    std::int32_t* open_counter = nullptr;   // MDICONTROL:<procedure>
    bool review = false;                    // a second start brings the open window forward
    bool rights_on_delete = false;          // supervisor check before Delete
    bool quickscan = false;
    bool second_kind = false;               // a list without sheet: no tab colours, no resize object
    std::vector<const dict::TableDecl*> tables;  // opened besides `table` (FILEUSER for the rights check)
    std::function<void()> form;             // called with GLOBALREQUEST 1, 2 or 3
};

// The window of a register list, as every register draws it: the list on a
// sheet with one tab per sort, Insert, Change (or View) and Delete under it,
// then Close and, when asked, Help. Controls 1 list, 2 Insert, 3 Change,
// 4 Delete, 5 sheet, the tabs, Close, Help.
struct RegisterWindow {
    std::string title;
    std::string icon;
    std::string help_keyword;
    std::string change_text = "&Change";
    std::vector<std::string> tabs;
    bool help_button = false;
};
void register_window(BrowseDecl& b, const RegisterWindow& w);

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

    // Engine routines (BRW1::...).
    void FILLRECORD();
    void FILLQUEUE();
    void FILLBUFFER();
    void RESET();
    void REFRESHPAGE();
    void LOCATERECORD();
    void SCROLLONE();
    void SCROLLPAGE();
    void SCROLLEND();
    void PROCESSSCROLL();
    void SCROLLDRAG();
    void INITIALIZEBROWSE();
    void POSTNEWSELECTION();
    void NEWSELECTION();
    void ALERTKEY();
    void GETRECORD();
    void SELECTSORT();
    void BUTTONINSERT();
    void BUTTONCHANGE();
    void BUTTONDELETE();
    void CALLUPDATE();
    void ASSIGNBUTTONS();
    void REFRESHWINDOW();

    // Engine state, named as the Parts name it.
    std::int32_t RECORDCOUNT = 0;
    std::int32_t CURRENTCHOICE = 0;
    std::int32_t ITEMSTOFILL = 0;
    std::uint8_t FILLDIRECTION = 0;  // 1 backwards, 2 forwards
    std::uint8_t ADDQUEUE = 1;
    std::uint8_t SKIPFIRST = 0;
    rt::Event CURRENTEVENT = rt::Event::None;
    std::uint8_t REFRESHMODE = 0;
    std::uint8_t LOCATEMODE = 0;
    std::string HIGHLIGHTEDPOSITION;
    std::uint8_t SORTORDER = 0, LASTSORTORDER = 0;
    std::uint8_t CHANGED = 0;
    std::uint8_t NEWSELECTPOSTED = 0;
    std::uint8_t CURRENTSCROLL = 0;
    std::string POPUPTEXT;
    std::uint8_t RECORDSTATUS = 0;
    std::uint8_t QUICKSCAN = 0;

    std::int32_t LOCALREQUEST = 0, ORIGINALREQUEST = 0, LOCALRESPONSE = 0;
    std::int32_t FILESOPENED = 0, WINDOWOPENED = 0, WINDOWINITIALIZED = 0, FORCEREFRESH = 0;
    char ACCESSUSERS = 'N';
    WINDOWRESIZETYPE WINRESIZE;

    struct BrowseButtons {
        std::int32_t LISTBOX = 0, INSERTBUTTON = 0, CHANGEBUTTON = 0, DELETEBUTTON = 0, SELECTBUTTON = 0;
    } BROWSEBUTTONS;

    // Thumb stops of a sort order (1..n): strings for string locators,
    // numbers otherwise.
    struct Distribution {
        std::vector<std::string> text;
        std::vector<double> number;
        std::string low_text, high_text;
        double low = 0, high = 0;
    };
    const Distribution& KEYDISTRIBUTION(int sort) const;

    // One row of the page: the shown fields and the position of its record.
    struct Row {
        std::vector<std::string> raw;   // the fields' bytes as in the record buffer
        std::string POSITION;
    };
    const std::deque<Row>& page() const { return page_; }
    int page_size() const;  // the list's visible rows
    rt::Window& window() { return *w_; }
    rt::Table& table() { return *table_; }

protected:
    // Hooks.
    // Record filter: false leaves the record out (RECORDSTATUS 2).
    virtual bool VALIDATERECORD() { return true; }
    // The value a typed character puts into a numeric locator.
    virtual double locator_number(char typed) const;
    // After a scroll event was handled: `short_read` when it read the table
    // and got fewer records than it asked for.
    virtual void after_scroll(rt::Event, bool /*short_read*/) {}
    // Each event before the engine's handling; true when the instance took it.
    virtual bool event() { return false; }

    const BrowseDecl& decl() const { return decl_; }
    const SortOrder& sort() const;

private:
    bool start();
    void PREPAREPROCEDURE();
    void PROCEDURERETURN();
    void handle();
    void handle_list();
    void handle_button(int control);
    void prepare_controls();
    void popup_menu();
    void step_locator(char typed);
    void press(int control);
    void CHECK_USERS();
    void colour_tab();
    void RESTORERESETVALUES();
    bool open_view(bool at_value, const std::string* position);
    void place_thumb();
    const std::vector<std::string>* text_stops() const;
    const std::vector<double>* number_stops() const;
    bool read_edge(bool last, std::string& text, double& number);
    std::string locator_text() const;
    int locator_index() const;
    std::vector<std::string> view_fields() const;
    int sort_count() const;
    std::size_t sort_slot() const;
    void set_buttons(bool any);
    void quickscan(bool on);

    BrowseDecl decl_;
    rt::Table* table_ = nullptr;
    std::unique_ptr<rt::View> view_;
    std::unique_ptr<rt::Window> own_window_;
    rt::Window* w_ = nullptr;
    std::deque<Row> page_;
    Row entry_;
    std::vector<int> fields_;                // record buffer field index per queued field
    std::vector<Distribution> stops_;        // per sort order
    std::vector<std::string> range_saved_;   // BRW1::SORTn:RESET:<parent field>
    int tabs_ = 0;
    int tab_coloured_ = 0;
    long tab_fill_ = -1, tab_text_ = -1;
    bool counted_ = false;
    bool scroll_short_ = false;
};

// The fixed alphabetical stops SORT:ALPHA.
const std::vector<std::string>& SORT_ALPHA();

}  // namespace ui
