// UPDSOLUT lists one category's solutions in text order; FORMSOLU adds,
// changes and deletes one of them.
#include "desk/solutions.h"
#include "runtime/core/control_names.h"

#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

namespace control {
enum Control : int { Text = 2, Ok = 3, Cancel = 4, Action = 5 };
}

// The form for one solution. The base class runs the window and calls the overrides below: the
// first fills a new record, the next checks its text, the last acts on a control. The category
// comes from the caller and has no control in the window, so the code must store it in the record
// itself.
class SolutionForm : public ui::Form {
public:
    explicit SolutionForm(std::int32_t category) : ui::Form(declaration()), category_(category) {}

private:
    // Static because its result is handed to the base constructor, before category_ is set;
    // nothing in here may depend on the category.
    static ui::FormDecl declaration() {
        ui::FormDecl f;
        f.table = &FILESSDB;
        f.also = {&FILECTSS};
        f.ok = control::Ok;
        f.cancel = control::Cancel;
        f.first = control::Text;
        f.keys = {{SDB_TY_KEY, "Type Key"}};
        f.action = ui::ActionShown::Control;
        f.action_control = control::Action;
        f.primed_differs = true;  // a new solution always asks before it is left unsaved
        rt::WindowDef& d = f.window;
        d.title = "Update Support Solutions";
        d.at = rt::Rect{0, 0, 156, 92};
        d.icon = "HELP_1.ICO";
        d.font = {"Times New Roman", 8};
        d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
        auto heading = def::prompt("Solution").place(8, 8, 80, 14);
        heading.font = rt::fonts::Font{"Times New Roman", 12, true};
        d.add(heading);
        auto text = def::entry("@s40", ui::field_use(SDB.TYNAME)).place(8, 26, 140, 10);
        text.status_text = "Type Name";
        rt::add(d, control::Text, text);
        auto ok = def::button("&OK").place(54, 70, 45, 14);
        ok.default_button = true;
        rt::add(d, control::Ok, ok);
        rt::add(d, control::Cancel, def::button("&Cancel").place(103, 70, 45, 14));
        // Starts empty; action_control above names it as the place for the form's action.
        rt::add(d, control::Action, def::string("").place(8, 44, 140, 10));
        return f;
    }

    // A new solution counts as used today by whoever typed it: the next
    // rebuild of a cache keeps it.
    bool initial_values() override {
        SDB->CATNUM = category_;
        SDB->EDATE = rt::today();
        SDB->ETIME = rt::clock();
        SDB->USERID = UGP.USERID;
        return true;
    }

    // Catches a new solution with blank text: it beeps, selects the text again and answers false.
    // A change or delete skips the check, as LOCALREQUEST is then not Insert.
    bool before_pass() override {
        if (LOCALREQUEST == request::Insert && SDB->TYNAME.blank()) {
            rt::beep(150, 16);
            window().select(control::Text);
            return false;
        }
        return true;
    }

    void control_event(int control) override {
        // Set again on OK, so a changed record too carries the category the form was opened for,
        // whatever the buffer held.
        if (control == control::Ok) SDB->CATNUM = category_;
    }

    std::int32_t category_;
};

enum ListControl : int { kList = 1, kInsert = 2, kChange = 3, kDelete = 4, kSelect = 5, kClose = 6 };

// Declares the list of one category. The two lambdas that need the category capture it by value,
// because they are called after this function has returned and its parameter is gone.
ui::BrowseDecl solutions(std::int32_t category) {
    ui::BrowseDecl b;
    b.table = &FILESSDB;
    b.columns = {
        {SDB.TYNAME, {"Solution", "@s40", 150}},
        {SDB.EDATE, {"Last Use", "@d1b", 32}},
    };
    // The range holds the list to records whose CATNUM is the category, given as text (12 becomes
    // "12"). The empty function ignores the value handed to it, so the list's category stays
    // fixed.
    b.sorts = {{.key = SDB_CAT_LIST,
                .locator = SDB.TYNAME,
                .stops = ui::Stops::Alpha,
                .range = {SDB.CATNUM, [category] { return std::to_string(category); }, [](const std::string&) {}}}};
    b.tables = {&FILECTSS};
    b.quickscan = true;
    b.second_kind = true;
    b.open_counter = "UPDSOLUT";
    b.form = [category] { FORMSOLU(category); };
    rt::WindowDef& d = b.window;
    d.title = "Systems Support Solutions";
    d.at = rt::Rect{0, 0, 247, 131};
    d.icon = "HELP_1.ICO";
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
    auto list = def::list(nullptr, {}).place(4, 4, 239, 104);
    list.status_text = "Browsing Solution Records";
    rt::add(d, kList, list);
    rt::add(d, kInsert, def::button("&Insert").place(4, 113, 45, 14));
    auto change = def::button("&Change").place(52, 113, 45, 14);
    change.default_button = true;
    rt::add(d, kChange, change);
    rt::add(d, kDelete, def::button("&Delete").place(100, 113, 45, 14));
    rt::add(d, kSelect, def::button("&Select").place(148, 113, 45, 14));
    rt::add(d, kClose, def::button("Close").place(198, 113, 45, 14));
    // Ties each button to its job by id, so these ids must match those the controls were added
    // under.
    b.controls = {
        .list = kList, .insert = kInsert, .change = kChange, .del = kDelete, .select = kSelect, .close = kClose};
    return b;
}

}  // namespace

void UPDSOLUT(std::int32_t category) { ui::Browse(solutions(category)).run(); }

void FORMSOLU(std::int32_t category) { SolutionForm(category).run(); }
