// The one-name category family: a list of the toolbar kind with its buttons
// in a column beside it, and a form that numbers a new category when it
// opens, refuses a blank name and saves through the program's rules. The
// general inventory manufacturers add the button of their models; the
// support categories keep the list and use the help desk's category form.
#include "admin/categories.h"
#include "runtime/core/control_names.h"

#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "desk/categories.h"

namespace {

namespace def = rt::def;

const rt::fonts::Font kLarge{"MS Sans Serif", 12, true};

// ---- the lists -------------------------------------------------------------

struct OneNameList {
    const rt::TableDecl* table;
    rt::FieldRef name;
    rt::Key name_key;
    const char* title;
    const char* icon;
    const char* heading;
    const char* picture;
    int width;
    const char* status;  // the list's status text; empty: none
    const char* counter;
    void (*form)();
    const char* help = "";  // the keyword of a written page; empty: a page of its own
};

// Controls 1 list, 2 Insert, 3 Change, 4 Delete, 5 Select (shown only to
// select), 6 Close, the buttons in a column right of the list.
enum ListControl : int { kList = 1, kInsert = 2, kChange = 3, kDelete = 4, kSelect = 5, kClose = 6 };

ui::BrowseDecl one_name_list(const OneNameList& l) {
    ui::BrowseDecl b;
    b.table = l.table;
    b.columns = {{l.name, {l.heading, l.picture, l.width, rt::Align::Left, 2}}};
    b.sorts = {{.key = l.name_key, .locator = l.name, .stops = ui::Stops::Alpha}};
    rt::WindowDef& d = b.window;
    d.title = l.title;
    d.at = rt::Rect{10, 10, 240, 150};
    d.icon = l.icon;
    d.help_keyword = l.help;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(8, 8, 172, 134);
    list.status_text = l.status;
    rt::add(d, kList, list);
    rt::add(d, kInsert, def::button("&Insert").place(188, 8, 45, 14));
    auto change = def::button("&Change").place(188, 26, 45, 14);
    change.default_button = true;
    rt::add(d, kChange, change);
    rt::add(d, kDelete, def::button("&Delete").place(188, 44, 45, 14));
    rt::add(d, kSelect, def::button("&Select").place(188, 62, 45, 14));
    rt::add(d, kClose, def::button("Close").place(188, 128, 45, 14));
    b.controls = {.list = kList,
                  .insert = kInsert,
                  .change = kChange,
                  .del = kDelete,
                  .select = kSelect,
                  .sheet = 0,
                  .close = kClose,
                  .help = 0};
    b.second_kind = true;
    b.open_counter = l.counter;
    b.form = l.form;
    return b;
}

// ---- the forms -------------------------------------------------------------

struct OneNameForm {
    const rt::TableDecl* table;
    rt::FieldRef number, name;
    rt::Key number_key, name_key;
    const char* title;
    const char* icon;
    const char* prompt;
    const char* entry_status;
    const char* ok;
    const char* cancel;
    bool models = false;  // the manufacturers' "Update Inventory Models"
};

enum Control : int { kName = 2, kModels = 3 };

// Controls 1 prompt, 2 the name, [3 the models button], OK, Cancel, the
// action message.
ui::FormDecl one_name_form(const OneNameForm& o) {
    ui::FormDecl f;
    f.table = o.table;
    const int first_button = o.models ? 4 : 3;
    f.ok = first_button;
    f.cancel = first_button + 1;
    f.first = kName;
    f.keys = {{o.number_key, "Category Key"}, {o.name_key, "Name Key"}};
    f.numbering = ui::Numbering{.key = o.number_key, .field = o.number};
    f.action = ui::ActionShown::Control;
    f.action_control = first_button + 2;
    if (o.models) {
        f.also = {&FILETYIV};
        // The models of a saved manufacturer, by the number on the form:
        // any number, not only those a 16-bit hold could carry.
        f.children = {{.button = kModels,
                       .procedure = [] { UPDTYPIV(CIV->CATNUM); },
                       .refused_on_insert = true,
                       .before =
                           [] {
                               rt::Table& models = rt::table(FILETYIV);
                               models.clear();
                               models.set(TIV_CAT_KEY);
                               TIV->CATNUM = CIV->CATNUM;
                               return true;
                           }}};
    }

    rt::WindowDef& d = f.window;
    d.title = o.title;
    const int width = o.models ? 250 : 200;
    d.at = rt::Rect{20, 20, width, 76};
    d.icon = o.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto prompt = def::prompt(o.prompt).place(8, 6, 184, 14);
    prompt.font = kLarge;
    d.add(prompt);
    auto name = def::entry("@s30", ui::field_use(o.name)).place(8, 24, 130, 10);
    name.status_text = o.entry_status;
    rt::add(d, kName, name);
    if (o.models) {
        auto models = def::button("Update Inventory Models").place(8, 40, 150, 14);
        models.font = kLarge;
        rt::add(d, kModels, models);
    }
    auto ok = def::button(o.ok).place(width - 88, 40, 38, 14);
    ok.default_button = true;
    d.add(ok);
    d.add(def::button(o.cancel).place(width - 46, 40, 38, 14));
    d.add(def::string("").place(8, 60, 120, 10));
    return f;
}

// A new category is saved only with a name.
class NameForm final : public ui::Form {
public:
    explicit NameForm(const OneNameForm& o) : Form(one_name_form(o)), name_(o.name) {}

protected:
    bool before_pass() override {
        if (LOCALREQUEST == request::Insert && rt::field(name_).blank()) {
            rt::beep(150, 16);
            window().select(kName);
            return false;
        }
        return true;
    }

private:
    rt::FieldRef name_;
};

// ---- the models of one manufacturer ------------------------------------------

// The manufacturer's models only, limited on the key's first part; the
// locator and the thumb act on that part, the manufacturer number.
ui::BrowseDecl models(std::int32_t manufacturer) {
    ui::BrowseDecl b;
    b.table = &FILETYIV;
    rt::ListColumn column{"Model Name", "@s40", 160, rt::Align::Left, 2};
    column.resizable = true;
    b.columns = {{TIV.TYNAME, column}};
    b.sorts = {{.key = TIV_TY_KEY,
                .locator = TIV.CATNUM,
                .stops = ui::Stops::Alpha,
                .blank = {TIV.TYNAME},
                .range = {TIV.CATNUM, [manufacturer] { return std::to_string(manufacturer); },
                          [](const std::string&) {}}}};
    b.tables = {&FILECTIV};
    ui::toolbar_window(b, {.title = "General Inventory Models",
                           .icon = "VLMGENRL.ICO",
                           .message = "Browsing General Inventory Models",
                           .width = 244,
                           .height = 150});
    // Below its manufacturer's form, which stays in sight.
    b.window.at->x = 30;
    b.window.at->y = 100;
    b.open_counter = "UPDTYPIV";
    b.form = [manufacturer] { FORMTYIV(manufacturer); };
    return b;
}

enum ModelControl : int { kModelName = 2, kModelOk = 3, kModelCancel = 4, kModelAction = 5 };

ui::FormDecl model_form() {
    ui::FormDecl f;
    f.table = &FILETYIV;
    f.also = {&FILECTIV};
    f.ok = kModelOk;
    f.cancel = kModelCancel;
    f.first = kModelName;
    f.keys = {{TIV_TY_KEY, "Type Key"}};
    f.action = ui::ActionShown::Control;
    f.action_control = kModelAction;

    rt::WindowDef& d = f.window;
    d.title = "Update Inventory Models";
    d.at = rt::Rect{30, 30, 200, 76};
    d.icon = "VLMGENRL.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto prompt = def::prompt("Model Name").place(8, 6, 184, 14);
    prompt.font = kLarge;
    d.add(prompt);
    auto name = def::entry("@s40", ui::field_use(TIV.TYNAME)).place(8, 24, 184, 10);
    name.status_text = "Model Name";
    rt::add(d, kModelName, name);
    auto ok = def::button("OK").place(112, 40, 38, 14);
    ok.default_button = true;
    rt::add(d, kModelOk, ok);
    rt::add(d, kModelCancel, def::button("Cancel").place(154, 40, 38, 14));
    rt::add(d, kModelAction, def::string("").place(8, 60, 120, 10));
    return f;
}

class ModelForm final : public ui::Form {
public:
    explicit ModelForm(std::int32_t manufacturer) : Form(model_form()), manufacturer_(manufacturer) {}

protected:
    bool initial_values() override {
        CIV->CATNUM = manufacturer_;
        TIV->CATNUM = manufacturer_;
        return true;
    }

    bool before_pass() override {
        if (LOCALREQUEST == request::Insert && TIV->TYNAME.blank()) {
            rt::beep(150, 16);
            window().select(kModelName);
            return false;
        }
        return true;
    }

    // A new model counts as changed whatever is typed: the list's range
    // already gave the snapshot its manufacturer.
    bool changed_besides() const override { return ORIGINALREQUEST == request::Insert; }

    // A saved model belongs to the manufacturer its list was opened for.
    void control_event(int control) override {
        if (control == kModelOk) TIV->CATNUM = manufacturer_;
    }

private:
    std::int32_t manufacturer_;
};

}  // namespace

void UPDCTIV() {
    static const OneNameList l{&FILECTIV,
                               CIV.CATNAME,
                               CIV_NM_KEY,
                               "General Inventory Manufacturers",
                               "VLMGENRL.ICO",
                               "Manufacturer Name",
                               "@s30",
                               120,
                               "Browsing General Inventory Master",
                               "UPDCTIV",
                               FORMCTIV};
    ui::Browse(one_name_list(l)).run();
}

void UPDCCPU() {
    static const OneNameList l{&FILECCPU, CPU.CATNAME, CPU_NM_KEY, "Update CPU Categories",   "VLMWKST.ICO",
                               "Name",    "@s30",      40,         "Browsing CPU Categories", "UPDCCPU",
                               FORMCCPU};
    ui::Browse(one_name_list(l)).run();
}

void UPDCDEV() {
    static const OneNameList l{
        &FILECDEV, CDV.CATNAME, CDV_NM_KEY, "Update Device Categories", "VLMHARDW.ICO", "Name", "@s30", 120,
        "",        "UPDCDEV",   FORMCDEV};
    ui::Browse(one_name_list(l)).run();
}

void UPDSSCAT() {
    static const OneNameList l{&FILECTSS,
                               CSS.CATNAME,
                               CSS_NM_KEY,
                               "System Support Categories",
                               "HELP_1.ICO",
                               "Category Name",
                               "@s40",
                               160,
                               "Browsing System Problems Master",
                               "UPDSSCAT",
                               desk::admin::FORMPROB,
                               "System Configuration"};
    ui::Browse(one_name_list(l)).run();
}

void FORMCTIV() {
    static const OneNameForm o{&FILECTIV,    CIV.CATNUM,   CIV.CATNAME, CIV_CAT_KEY, CIV_NM_KEY,
                               "General Inventory Manufacturers", "VLMGENRL.ICO", "Manufacturer Name",
                               "Maker Name", "OK",        "Cancel",    true};
    NameForm(o).run();
}

void FORMCCPU() {
    static const OneNameForm o{&FILECCPU, CPU.CATNUM, CPU.CATNAME, CPU_CAT_KEY, CPU_NM_KEY, "Update CPU Categories",
                               "VLMWKST.ICO", "CPU Name", "CPU Name", "&OK", "&Cancel"};
    NameForm(o).run();
}

void FORMCDEV() {
    static const OneNameForm o{&FILECDEV,     CDV.CATNUM,    CDV.CATNAME,   CDV_CAT_KEY, CDV_NM_KEY,
                               "Update Device Categories", "VLMHARDW.ICO", "Device Name", "Device Name", "&OK",
                               "&Cancel"};
    NameForm(o).run();
}

void UPDTYPIV(std::int32_t manufacturer) {
    CIV->CATNUM = manufacturer;
    ui::Browse(models(manufacturer)).run();
}

void FORMTYIV(std::int32_t manufacturer) { ModelForm(manufacturer).run(); }
