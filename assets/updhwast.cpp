// UPDHWAST and UPDSWAST: the asset summaries as lists, built (or kept) when
// the list opens; FORMHWAS and FORMSWAS show one row and change nothing.
// Print starts the summary's report on a thread of its own.
#include "assets/summaries.h"
#include "common/services/registry.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/work_tables.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "inventory_reports/builders.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

std::int32_t MDICONTROL_UPDHWAST = 0;
std::int32_t MDICONTROL_UPDSWAST = 0;

namespace {

namespace def = rt::def;
using rt::Align;

constexpr int kPrint = 4;

const services::ByName PRTHWAST{"PRTHWAST", "Hardware Assets Summary"},
    PRTSWAST{"PRTSWAST", "Software Assets Summary"};

struct Kind {
    const rt::TableDecl* table;
    rt::Key nm_key, mk_key, at_key;
    const char* title;
    const char* icon;
    const char* help;
    const char* first;  // the first column's caption
    const char* first_tab;
    int make_width, type_width, price_width;
    std::int32_t* counter;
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
    b.columns = {
        {f(k, THI.ITMNAME), {k.first, "@s40", 80, Align::Left, 2}},
        {f(k, THI.MAKE), {"Make", "@s40", k.make_width, Align::Left, 2}},
        {f(k, THI.ATNAME), {"Asset Type", "@s20", k.type_width, Align::Left, 2}},
        {f(k, THI.ITMPRICE), {"Price", "@n$11.2", k.price_width, Align::Right, 2, Align::Center}},
        {f(k, THI.ASGNQTY), {"Quantity", "@n_6", 24, Align::Center, 0, Align::Center}},
    };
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
    d.add(list);                                            // 1
    d.add(def::button("&Insert").place(101, 148, 45, 14));  // 2
    auto view = def::button("&View").place(149, 148, 45, 14);
    view.default_button = true;
    d.add(view);                                            // 3
    d.add(def::button("&Print").place(245, 148, 45, 14));   // 4
    d.add(def::button("&Delete").place(197, 148, 45, 14));  // 5
    d.add(def::sheet().place(4, 4, 350, 162));              // 6
    d.add(def::tab(k.first_tab, 6));                        // 7
    d.add(def::tab("By Make", 6));                          // 8
    d.add(def::tab("By Type", 6));                          // 9
    d.add(def::button("Close").place(245, 170, 45, 14));    // 10
    d.add(def::button("Help").place(293, 170, 45, 14));     // 11
    b.controls = {.list = 1, .insert = 2, .change = 3, .del = 5, .select = 0, .sheet = 6, .close = 10, .help = 11};
    b.open_counter = k.counter;
    b.form = k.form;
    return b;
}

class SummaryList final : public ui::Browse {
public:
    explicit SummaryList(const Kind& k) : Browse(declaration(k)), k_(k) {}

protected:
    void before_open() override { k_.build(); }

    bool event() override {
        rt::Window& w = window();
        if (w.event() != rt::Event::Accepted || w.field() != kPrint) return false;
        rt::start([p = k_.print] { (*p)(); });
        return true;
    }

private:
    const Kind& k_;
};

ui::FormDecl view_form(const Kind& k) {
    ui::FormDecl v;
    v.table = k.table;
    v.ok = 12;
    v.cancel = 13;
    v.first = 12;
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
    int y = 8;
    for (const Line& l :
         {Line{"Asset:", THI.ITMNAME, "@s40"}, Line{"Make:", THI.MAKE, "@s40"}, Line{"Type:", THI.ATNAME, "@s20"},
          Line{"Quantity:", THI.ASGNQTY, "@n_6"}, Line{"Price:", THI.ITMPRICE, "@n$11.2"}}) {
        d.add(def::string(l.prompt).place(8, y));                                           // 1, 3 ... 9
        d.add(def::string(l.picture, ui::field_use(f(k, l.field))).place(50, y, 162, 10));  // 2, 4 ... 10
        y += 14;
    }
    d.add(def::line().place(8, 78, 204, 0));  // 11
    auto ok = def::button("OK").place(118, 84, 45, 14);
    ok.default_button = true;
    d.add(ok);                                            // 12
    d.add(def::button("Cancel").place(167, 84, 45, 14));  // 13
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
                     68,
                     60,
                     &MDICONTROL_UPDHWAST,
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
                     45,
                     &MDICONTROL_UPDSWAST,
                     BLDSWAST,
                     &PRTSWAST,
                     FORMSWAS,
                     "Software Asset Summary Information"};

}  // namespace

void UPDHWAST() { SummaryList(kHardware).run(); }
void UPDSWAST() { SummaryList(kSoftware).run(); }
void FORMHWAS() { ui::Form(view_form(kHardware)).run(); }
void FORMSWAS() { ui::Form(view_form(kSoftware)).run(); }
