// UPDHWAST and UPDSWAST: the asset summaries as lists, built (or kept) when
// the list opens; FORMHWAS and FORMSWAS show one row and change nothing.
// Print starts the summary's report on a thread of its own.
#include "assets/summaries.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/work_tables.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "inventory_reports/builders.h"
#include "runtime/core/control_names.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;
using rt::Align;

// These numbers tie the controls added in declaration() to their roles in its controls table.
// Print has no role there, which is why SummaryList::event has to answer it.
enum Control : int { kList = 1, kInsert = 2, kView = 3, kPrint = 4, kDelete = 5, kSheet = 6, kClose = 10, kHelp = 11 };

// Each Kind stores the address of one of these, and a report thread may use it after the list has
// closed, so they must stay at namespace scope.
const services::ByName PRTHWAST{"PRTHWAST", "Hardware Assets Summary"},
    PRTSWAST{"PRTSWAST", "Software Assets Summary"};

// What differs between the hardware and software summaries, for the list and its view form alike.
// Both values are filled by position, and neighbouring members share a type, so a swapped caption
// or width still compiles: keep the order here and in kHardware and kSoftware the same.
struct Kind {
    const rt::TableDecl* table;
    rt::Key nm_key, mk_key, at_key;
    const char* title;
    const char* icon;
    const char* help;
    const char* first;  // the first column's caption
    const char* first_tab;
    int make_width, type_width, price_width;
    const char* counter;
    void (*build)();
    const services::ByName* print;
    void (*form)();
    const char* form_title;
};

// The software summary has the hardware summary's fields.
rt::FieldRef f(const Kind& k, const rt::FieldRef& hw) { return rt::FieldRef{k.table, hw.index}; }

ui::BrowseDecl declaration(const Kind& k) {
    ui::BrowseDecl b;
    b.table = k.table;
    // The widths add up to 313 for hardware (80 + 77 + 72 + 60 + 24) and 311 for software, within
    // the list's 342.
    b.columns = {
        {f(k, THI.ITMNAME), {k.first, "@s40", 80, Align::Left, 2}},
        {f(k, THI.MAKE), {"Make", "@s40", k.make_width, Align::Left, 2}},
        {f(k, THI.ATNAME), {"Asset Type", "@s20", k.type_width, Align::Left, 2}},
        {f(k, THI.ITMPRICE), {"Price", "@n$11.2", k.price_width, Align::Right, 2, Align::Center}},
        {f(k, THI.ASGNQTY), {"Quantity", "@n_6", 24, Align::Center, 0, Align::Center}},
    };
    // The first three orders follow the three tabs added below; the third sorts and locates by the
    // type's number although the column shows its name.
    b.sorts = {
        {.key = k.nm_key, .locator = f(k, THI.ITMNAME)},
        {.key = k.mk_key, .locator = f(k, THI.MAKE), .blank = {f(k, THI.ITMNAME)}},
        {.key = k.at_key, .locator = f(k, THI.ATNUM), .blank = {f(k, THI.ITMNAME)}},
        {.key = k.nm_key, .locator = f(k, THI.ITMNAME)},  // no tab of the list
    };
    rt::WindowDef& d = b.window;
    d.title = k.title;
    d.at = rt::Rect{4, 4, 358, 188};
    d.font = {"Times New Roman", 8};
    d.icon = k.icon;
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = k.help;
    auto list = def::list(nullptr, {}).place(8, 20, 342, 124);
    list.status_text = "Browsing Records";
    rt::add(d, kList, list);
    rt::add(d, kInsert, def::button("&Insert").place(101, 148, 45, 14));
    auto view = def::button("&View").place(149, 148, 45, 14);
    view.default_button = true;
    rt::add(d, kView, view);
    rt::add(d, kPrint, def::button("&Print").place(245, 148, 45, 14));
    rt::add(d, kDelete, def::button("&Delete").place(197, 148, 45, 14));
    rt::add(d, kSheet, def::sheet().place(4, 4, 350, 162));
    d.add(def::tab(k.first_tab, kSheet));
    d.add(def::tab("By Make", kSheet));
    d.add(def::tab("By Type", kSheet));
    rt::add(d, kClose, def::button("Close").place(245, 170, 45, 14));
    rt::add(d, kHelp, def::button("Help").place(293, 170, 45, 14));
    // View takes the place of Change, so it opens the form in k.form on the chosen row; that form
    // is what keeps the row from being altered.
    b.controls = {.list = kList,
                  .insert = kInsert,
                  .change = kView,
                  .del = kDelete,
                  .select = 0,
                  .sheet = kSheet,
                  .close = kClose,
                  .help = kHelp};
    b.open_counter = k.counter;
    b.form = k.form;
    return b;
}

class SummaryList final : public ui::Browse {
public:
    // The base class is built before k_ is set, so declaration() must be given the parameter, not
    // the member.
    explicit SummaryList(const Kind& k) : Browse(declaration(k)), k_(k) {}

protected:
    // The builder runs before the list opens, so the rows it then reads are those the builder
    // left.
    void before_open() override { k_.build(); }

    bool event() override {
        rt::Window& w = window();
        // False leaves the event to the browse, so every event but a press of Print must take this
        // way out.
        if (w.event() != rt::Event::Accepted || w.field() != kPrint) return false;
        // The pointer is copied into the lambda. Capturing this or k_ through it would tie the
        // report's thread to a list window that may be gone before the report ends.
        rt::start([p = k_.print] { (*p)(); });
        return true;
    }

private:
    // Held by reference, so a Kind passed in must outlive the window; the two in use last as long
    // as the program.
    const Kind& k_;
};

enum ViewControl : int { kViewOk = 12, kViewCancel = 13 };

// Insert and delete are refused and nothing is asked on closing, as the form only shows the row.
ui::FormDecl view_form(const Kind& k) {
    ui::FormDecl v;
    v.table = k.table;
    v.ok = kViewOk;
    v.cancel = kViewCancel;
    v.first = kViewOk;
    v.insert = false;
    v.del = false;
    v.closing = ui::Closing::None;
    rt::WindowDef& d = v.window;
    d.title = k.form_title;
    d.at = rt::Rect{20, 20, 220, 104};
    d.icon = k.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    struct Line {
        const char* prompt;
        rt::FieldRef field;
        const char* picture;
    };
    // Five lines, 14 apart, stand at 8, 22, 36, 50 and 64, and the last ends at 74, above the rule
    // at 78. A sixth would land on the rule, so the rule, the buttons and the window height would
    // have to move down.
    int y = 8;
    for (const Line& l :
         {Line{"Asset:", THI.ITMNAME, "@s40"}, Line{"Make:", THI.MAKE, "@s40"}, Line{"Type:", THI.ATNAME, "@s20"},
          Line{"Quantity:", THI.ASGNQTY, "@n_6"}, Line{"Price:", THI.ITMPRICE, "@n$11.2"}}) {
        d.add(def::string(l.prompt).place(8, y));
        // The lines name hardware fields; f() keeps the field's index and changes the table. Both
        // tables must therefore hold these fields in the same order, or the software form would
        // show the wrong values.
        d.add(def::string(l.picture, ui::field_use(f(k, l.field))).place(50, y, 162, 10));
        y += 14;
    }
    d.add(def::line().place(8, 78, 204, 0));
    auto ok = def::button("OK").place(118, 84, 45, 14);
    ok.default_button = true;
    rt::add(d, kViewOk, ok);
    rt::add(d, kViewCancel, def::button("Cancel").place(167, 84, 45, 14));
    return v;
}

const Kind kHardware{&FILETMHW,
                     THI_NM_KEY,
                     THI_MK_KEY,
                     THI_AT_KEY,
                     "View Hardware Asset Summary",
                     "VLMHARDW.ICO",
                     "UPDHWAST",
                     "Asset",
                     "By Model",
                     77,
                     72,
                     60,
                     "UPDHWAST",
                     BLDHWAST,
                     &PRTHWAST,
                     FORMHWAS,
                     "Hardware Asset Summary Information"};
const Kind kSoftware{&FILETMSW,
                     TSI_NM_KEY,
                     TSI_MK_KEY,
                     TSI_AT_KEY,
                     "Software Summary Information",
                     "VLMWKSSW.ICO",
                     "UPDSWAST",
                     "Title",
                     "By Title",
                     80,
                     80,
                     47,
                     "UPDSWAST",
                     BLDSWAST,
                     &PRTSWAST,
                     FORMSWAS,
                     "Software Asset Summary Information"};

}  // namespace

void UPDHWAST() { SummaryList(kHardware).run(); }
void UPDSWAST() { SummaryList(kSoftware).run(); }
// The list reaches this through the form pointer of the same Kind, so the list and its form work
// on one table.
void FORMHWAS() { ui::Form(view_form(kHardware)).run(); }
void FORMSWAS() { ui::Form(view_form(kSoftware)).run(); }
