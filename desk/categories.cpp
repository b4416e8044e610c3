// The support category list; the category form, which numbers, changes and
// deletes one and reaches its solutions, calls and tickets; FORMPROB2, which
// shows one without letting it be edited.
#include "desk/categories.h"

#include <cstring>
#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "desk/solutions.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;

// These objects reach the archive lists by name, and the form's buttons call them like functions,
// so the header declaring the procedures is not needed here.
const services::ByName ARCHHPDK5{"ARCHHPDK5", "Archived Help Desk Calls"},
    ARCHSSPT5{"ARCHSSPT5", "Archived Systems Support Tickets"};

// The windows of the category form.
enum class Variant {
    Update,  // the help desk's FORMPROB: every button, the texts editable
    View,    // FORMPROB2: nothing editable, the archives only
    Admin,   // the administration program's FORMPROB: no calls, tickets or archives
};

namespace control {
enum Control : int {
    Name = 2,
    Solutions = 7,
    AdminOk = 9,
    AdminCancel = 10,
    AdminAction = 11,
    Ok = 13,
    Cancel = 14,
    ViewSave = 11,
    ViewExit = 12
};
}

// Adding, removing or moving a control here shifts the numbers of those after it, and with them
// the Control values and the plain 9 to 12 that declaration gives its children.
rt::WindowDef category_window(Variant v) {
    rt::WindowDef d;
    d.title = "Update Systems Support Categories and Solutions";
    d.at = rt::Rect{0, 0, 374, 216};
    d.icon = "HELP_1.ICO";
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
    const bool view = v == Variant::View;
    d.add(def::prompt("Support Category").place(8, 8, 70, 10));
    auto name = def::entry("@s40", ui::field_use(CSS.CATNAME)).place(80, 8, 170, 10);
    name.status_text = "Category Name";
    if (view) {
        name.readonly = true;
        name.font = rt::fonts::Font{"Times New Roman", 8, true};
    }
    rt::add(d, control::Name, name);
    d.add(def::string("Support Category Information").place(8, 24, 170, 10));
    auto sup = def::text(ui::field_use(CSS.SUPINFO)).place(8, 36, 176, 140);
    sup.status_text = "Support Information";
    sup.readonly = view;
    d.add(sup);
    d.add(def::string("Support Solution Information").place(190, 24, 170, 10));
    auto sol = def::text(ui::field_use(CSS.SOLINFO)).place(190, 36, 176, 140);
    sol.status_text = "Support Solution Information";
    sol.tip = "Support Solution Information";
    sol.readonly = view;
    d.add(sol);
    rt::add(d, control::Solutions, def::button("Update Support Solutions").place(8, 182, 100, 14));
    d.add(def::line().place(4, 178, 366, 1));
    // In the view the button shows its icon and drops its text; otherwise it shows the text and
    // ignores the icon. Callers leave the unused one empty.
    auto button = [&](const char* text, const char* icon, const char* tip, int x, int w) {
        auto b = def::button(view ? "" : text).place(x, 182, w, 14);
        if (view) b.icon = icon;
        b.tip = tip;
        return d.add(b);
    };
    if (v == Variant::Admin) {
        auto ok = def::button("&OK").place(306, 182, 30, 14);
        ok.default_button = true;
        rt::add(d, control::AdminOk, ok);
        rt::add(d, control::AdminCancel, def::button("&Cancel").place(338, 182, 32, 14));
        rt::add(d, control::AdminAction, def::string("").place(190, 184, 110, 10));
    } else if (!view) {
        button("Open Calls", "", "Open Help Desk Calls", 112, 45);
        button("Opn Tickets", "", "Open Systems Support Tickets", 160, 45);
        button("Closed Calls", "", "Archived Help Desk Calls", 208, 45);
        button("Clsd Tickets", "", "Archived Systems Support Tickets", 256, 45);
        auto ok = def::button("&OK").place(306, 182, 30, 14);
        ok.default_button = true;
        rt::add(d, control::Ok, ok);
        rt::add(d, control::Cancel, def::button("&Cancel").place(338, 182, 32, 14));
    } else {
        button("", "VLMDESK1.ICO", "Archived Help Desk Calls", 112, 20);
        button("", "VLMSUPRT.ICO", "Archived Systems Support Tickets", 134, 20);
        auto save = def::button("").place(326, 182, 20, 14);
        save.icon = "VLMSAVE.ICO";
        save.tip = "Save";
        // Save still serves as the form's ok control, but it is disabled because this variant
        // edits nothing.
        save.disabled = true;
        save.default_button = true;
        rt::add(d, control::ViewSave, save);
        auto exit = def::button("").place(350, 182, 20, 14);
        exit.icon = "VLMCLOSE.ICO";
        exit.tip = "Exit";
        rt::add(d, control::ViewExit, exit);
    }
    return d;
}

// One class serves the three variants: declaration picks the controls and children, and variant_
// is kept just for the choice purge makes later.
class CategoryForm : public ui::Form {
public:
    // declaration runs before the base class and variant_ are initialized, so it is static and
    // gets v as an argument. A null `open` is fine except for Update, whose branch dereferences
    // it.
    explicit CategoryForm(Variant v, const desk::OpenWork* open = nullptr)
        : ui::Form(declaration(this, v, open)), variant_(v) {}

private:
    // The buttons' hooks run once the form is built; they only keep `self`.
    static ui::FormDecl declaration(CategoryForm* self, Variant v, const desk::OpenWork* open) {
        ui::FormDecl f;
        f.table = &FILECTSS;
        f.also = {&FILESSDB};
        f.window = category_window(v);
        const bool view = v == Variant::View;
        const bool admin = v == Variant::Admin;
        f.view = view;
        f.ok = admin ? control::AdminOk : view ? control::ViewSave : control::Ok;
        f.cancel = admin ? control::AdminCancel : view ? control::ViewExit : control::Cancel;
        if (admin) {
            f.action = ui::ActionShown::Control;
            f.action_control = control::AdminAction;
        }
        f.first = control::Name;
        f.keys = {{CSS_CAT_KEY, "Category Number Key"}, {CSS_NM_KEY, "Name Key"}};
        f.numbering = ui::Numbering{CSS_CAT_KEY, CSS.CATNUM};
        // Brackets a called procedure with keep_own and restore_own, so the form gets its record
        // back whatever the procedure left in the buffer.
        auto child = [self](int button, std::function<void()> procedure) {
            return ui::Child{.button = button,
                             .procedure = std::move(procedure),
                             .before = [self] { return self->keep_own(); },
                             .after = [self] { self->restore_own(); }};
        };
        // own_category reads the kept copy, so keep_own must have run before this procedure does.
        ui::Child solutions = child(control::Solutions, [self] { UPDSOLUT(self->own_category()); });
        // Solutions carry the category's number, so the button is refused while the category
        // itself is still being inserted.
        solutions.refused_on_insert = true;
        // This replaces the hook that child set, so it has to call keep_own itself; restore_own
        // stays in place as the hook afterwards.
        solutions.before = [self] {
            self->keep_own();
            CATHOLD1 = static_cast<std::int16_t>(CSS->CATNUM);
            // The clear comes before the assignment, which it would otherwise wipe out; the
            // solutions then start from a buffer that holds this category's number.
            rt::table(FILESSDB).clear();
            SDB->CATNUM = CSS->CATNUM;
            return true;
        };
        f.children.push_back(solutions);
        if (admin) {
            // No buttons of calls, tickets or archives.
        } else if (view) {
            f.children.push_back(child(9, ARCHHPDK5));
            f.children.push_back(child(10, ARCHSSPT5));
        } else {
            f.children.push_back(child(9, *open->calls));
            f.children.push_back(child(10, *open->tickets));
            f.children.push_back(child(11, ARCHHPDK5));
            f.children.push_back(child(12, ARCHSSPT5));
        }
        return f;
    }

    // The form's own category, record and texts: the procedures it calls
    // read other categories into the same buffer and the table's current
    // record. After the call the stored category is read again (a save then
    // writes it and no other); when another station changed it meanwhile
    // that is said now, and its record shown, as a save would find it.
    bool keep_own() {
        // Copies the buffer byte for byte, with whatever has been typed but not yet saved.
        own_.assign(table().record(), static_cast<std::size_t>(FILECTSS.buffer_length()));
        return true;
    }
    void restore_own() {
        // Nothing has been kept yet, so there is nothing to put back, and own_category would read
        // past the end of an empty string.
        if (own_.empty()) return;
        table().clear();
        CSS->CATNUM = own_category();
        // Besides fetching the stored row for the comparison, this makes it the table's current
        // record again, which copying the bytes back could not do.
        table().get(CSS_CAT_KEY);
        const bool read = rt::table_error() == rt::code::none;
        // SAV_RECORD is the image the stored row is expected to match. If the read failed, as for
        // a category not stored yet, there is nothing to compare and the kept texts simply come
        // back.
        if (read && std::memcmp(table().record(), SAV_RECORD.data(), SAV_RECORD.size()) != 0) {
            // The newly read row becomes the image to compare with and stays in the buffer, so the
            // texts in own_ are dropped and the next comparison starts from what is now stored.
            SAV_RECORD.assign(table().record(), SAV_RECORD.size());
            STANDARDWARNING(warn::UpdateError);
            return;
        }
        // The stored row is unchanged, so the user's texts go over it while the table's position
        // stays on that row.
        std::memcpy(table().record(), own_.data(), own_.size());
    }
    // Takes the number from the kept bytes because the buffer may hold another category by now.
    // They are copied into a record of their own, since a string's storage need not be aligned for
    // one.
    std::int32_t own_category() const {
        FILECTSS_Record r;
        std::memcpy(&r, own_.data(), sizeof r);
        return r.CATNUM;
    }

    bool before_pass() override {
        // Just an insert is held back for a blank name; a change or a delete passes this test.
        if (LOCALREQUEST == request::Insert && CSS->CATNAME.blank()) {
            rt::beep(150, 16);
            window().select(control::Name);
            return false;
        }
        return true;
    }

    // The category's solutions go with it, once the delete is confirmed,
    // in the delete's transaction; the administration program leaves them.
    bool purge() override {
        // For Admin the test ends at the first operand, so the solutions are not touched and the
        // result is true.
        return variant_ == Variant::Admin || delete_solutions(rt::table(FILESSDB), CSS->CATNUM);
    }

    // Inside the delete's transaction; the category's record stays in its buffer.
    static bool delete_solutions(rt::Table& sdb, std::int32_t category) {
        // Positions on the category through SDB_CAT_KEY; the clear keeps values of an earlier row
        // out of the starting point.
        sdb.clear();
        SDB->CATNUM = category;
        sdb.set_value(SDB_CAT_KEY);
        // Rows of one category lie together on this key, so the first row of another one ends the
        // walk. For category 5 and rows 5, 5, 6, two rows are erased and reading the 6 stops the
        // loop with no error.
        for (sdb.next(); rt::table_error() == rt::code::none && SDB->CATNUM == category; sdb.next()) {
            sdb.erase();
            // Leaves before next() can replace the error of the failed erase with its own result.
            if (rt::table_error() != rt::code::none) break;
        }
        const int e = rt::table_error();
        // Running out of rows is a normal end, met when the category's solutions are the last on
        // the key or when there are none.
        if (e == rt::code::none || e == rt::code::end_of_records) return true;
        // Called first, while the error of the failed read or erase is still the current one.
        RISAVEERROR();
        ri::warn(warn::DeleteError, std::string(FILESSDB.label()));
        return false;
    }

    Variant variant_;
    // The record's bytes as keep_own last took them; empty until a child button is first pressed.
    std::string own_;
};

}  // namespace

void FORMPROB2() { CategoryForm(Variant::View).run(); }

void desk::admin::FORMPROB() { CategoryForm(Variant::Admin).run(); }

void desk::run_category_form(const OpenWork& open) { CategoryForm(Variant::Update, &open).run(); }

void desk::run_category_list(void (*form)()) {
    ui::BrowseDecl b;
    b.table = &FILECTSS;
    b.columns = {{CSS.CATNAME, {"", "@s40", 80}}};
    // The list runs in name order, and its locator searches on that same name.
    b.sorts = {{.key = CSS_NM_KEY, .locator = CSS.CATNAME}};
    ui::register_window(b, {.title = "Update System Support Categories",
                            .icon = "HELP_1.ICO",
                            .help_keyword = "System Configuration",
                            .tabs = {"Support Category"},
                            .help_button = true});
    b.window.status_text = "Update Systems Support Categories";
    b.open_counter = "UPDPROBS";
    // A plain function pointer cannot carry an OpenWork, so a program that wants the form with
    // open calls and tickets passes a procedure of its own that calls run_category_form.
    b.form = form;
    ui::Browse(b).run();
}

