/*
 * Lets the user view and change the company record in FILESTUP. UPDSTUP shows a list over the
 * table, and the list calls FORMSTUP to edit the selected record. The form's controls are bound
 * straight to the record's fields, so CompanyForm can check the values in the record itself before
 * a save goes on. Neither the list nor the form offers insert or delete.
 */
#include "admin/company.h"

#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;
namespace c = admin::company;
constexpr int kBeepFrequency = 150, kBeepLength = 16;

// Describes the form's behaviour and its window. Most controls are added without naming their
// constant, so the order of the add calls must keep agreeing with the c:: numbers used for OK,
// Cancel, the action message and the required fields; a control put in between shifts those after
// it.
ui::FormDecl form_declaration() {
    ui::FormDecl f;
    f.table = &FILESTUP;
    f.ok = c::OK;
    f.cancel = c::CANCEL;
    f.first = c::CMPNAME;
    f.insert = false;
    f.del = false;
    f.stamp = true;  // only a record that differs is stamped and written
    f.action = ui::ActionShown::Control;
    f.action_control = c::ACTION;

    rt::WindowDef& d = f.window;
    d.title = "Update Company Profile";
    d.icon = "VLMADMIN.ICO";
    d.at = rt::Rect{20, 10, 262, 232};
    d.flags = rt::MdiChild | rt::SystemMenu;
    struct Entry {
        const char* prompt;
        rt::FieldRef field;
        const char* picture;
        int width;
        const char* status;
    };
    const Entry entries[] = {
        {"Company Name:", STP.CMPNAME, "@s40", 160, "Company Name"},
        {"Address:", STP.CMPADDR1, "@s40", 100, "Company Address 1"},
        {"Address:", STP.CMPADDR2, "@s40", 100, "Company Address 2"},
        {"City:", STP.CMPCITY, "@s30", 80, "Company City"},
        {"State:", STP.CMPSTATE, "@s2", 14, "Company State"},
        {"Zip Code:", STP.CMPZIP, dict::ZIP_PICTURE, 44, "Company Zip Code"},
        {"Phone:", STP.CMPPHONE, dict::PHONE_PICTURE, 56, "Company Phone"},
    };
    // Each row moves down 13, so the seven entries stand at y 8 to y 86 and end above the group
    // that starts at 100.
    int y = 8;
    for (const Entry& e : entries) {
        d.add(def::prompt(e.prompt).place(8, y, 56, 10));
        auto entry = def::entry(e.picture, ui::field_use(e.field)).place(68, y, e.width, 10);
        entry.status_text = e.status;
        d.add(entry);
        y += 13;
    }
    d.add(def::group("System Options").place(4, 100, 254, 60));
    struct Switch {
        const char* text;
        rt::FieldRef field;
        const char* status;
        int x, y, width;
    };
    // The order on screen is not the order of the field numbers: Auto Search is SWITCH2 and Auto
    // Update is SWITCH1. Match a switch to its field here and not by its position.
    const Switch switches[] = {
        {"Auto Search", STP.SWITCH2, "Auto Search Server Databases", 8, 112, 58},
        {"Auto Update", STP.SWITCH1, "Auto Update Server Databases", 70, 112, 58},
        {"Auto Solutions Purge", STP.SWITCH3, "Auto Solutions Purge", 132, 112, 92},
        {"Auto Customer Purge", STP.SWITCH4, "Auto Customer Purge", 8, 126, 92},
        {"Auto Notify", STP.SWITCH5, "Auto Notification", 132, 126, 60},
    };
    for (const Switch& s : switches) {
        auto box = def::check(s.text, ui::field_use(s.field)).place(s.x, s.y, s.width, 10);
        box.false_value = "";  // a cleared switch is blank: off for every reader
        box.status_text = s.status;
        box.tip = s.status;
        d.add(box);
    }
    // Adds a prompt and its spin box as a pair, the box 2 units right of the prompt: x 8 with
    // width 62 puts it at 72. The box is given the range 1 to 999, and before_pass() separately
    // refuses a 0 in the record.
    auto spin = [&](const char* prompt, rt::FieldRef field, const char* status, int x, int width) {
        d.add(def::prompt(prompt).place(x, 142, width, 10));
        auto s = def::spin("@n3", ui::field_use(field), 1, 999).place(x + width + 2, 142, 30, 10);
        s.status_text = status;
        s.tip = status;
        d.add(s);
    };
    spin("Days in Archive:", STP.COUNTIDS, "Days in Archive Before Purge", 8, 62);
    spin("Active Customer Days:", STP.CUSTDAYS, "Days Customer Record is Active", 114, 92);
    d.add(def::group("Last Modification").place(4, 164, 254, 44));
    struct Shown {
        const char* prompt;
        rt::FieldRef field;
        const char* picture;
        int x, y;
    };
    // These are placed as strings and not as entries, so the user sees them but cannot type in
    // them.
    const Shown shown[] = {
        {"Date:", STP.USRDATE, "@d2", 8, 176},
        {"Time:", STP.USRTIME, "@t3", 130, 176},
        {"Modified By:", STP.USRID, "@s8", 8, 190},
    };
    for (const Shown& s : shown) {
        d.add(def::prompt(s.prompt).place(s.x, s.y, 48, 10));
        d.add(def::string(s.picture, ui::field_use(s.field)).place(s.x + 50, s.y, 60, 10));
    }
    auto ok = def::button("OK").place(112, 212, 45, 14);
    ok.default_button = true;
    d.add(ok);
    d.add(def::string("").place(8, 214, 100, 10));  // the action message
    d.add(def::button("Cancel").place(162, 212, 45, 14));
    return f;
}

class CompanyForm final : public ui::Form {
public:
    CompanyForm() : Form(form_declaration()) {}

protected:
    // The required values in order; the first missing one takes the focus.
    bool before_pass() override {
        struct Required {
            int control;
            bool missing;
            const char* why;
        };
        // The missing flags are worked out from the record as this array is built, on each call,
        // so they reflect the values at this attempt to save. The order of the rows decides which
        // problem is reported when there are several.
        const Required required[] = {
            {c::CMPNAME, STP->CMPNAME.blank(), "the company needs a name"},
            {c::COUNTIDS, STP->COUNTIDS == 0, "archived records are kept 1 day or more"},
            {c::CUSTDAYS, STP->CUSTDAYS == 0, "a customer stays active 1 day or more"},
        };
        for (const Required& r : required) {
            if (!r.missing) continue;
            rt::beep(kBeepFrequency, kBeepLength);
            // Returning here stops at the first missing value: with a blank name and COUNTIDS at
            // 0, only the name is reported, and the days come up at the next attempt.
            return refuse_value(r.control, r.why);
        }
        return true;
    }
};

// One column, sorted and located by company name. insert_and_delete is off to agree with the form,
// which sets insert and del to false; changing one side means changing the other.
ui::BrowseDecl list_declaration() {
    ui::BrowseDecl b;
    b.table = &FILESTUP;
    b.columns = {{STP.CMPNAME, def::column("", "@s40", 160)}};
    b.sorts = {{.key = STP_NM_KEY, .locator = STP.CMPNAME}};
    ui::toolbar_window(b, {.title = "Update Company Profile",
                           .icon = "VLMADMIN.ICO",
                           .message = "Browsing Company Profile",
                           .width = 190,
                           .height = 110,
                           .insert_and_delete = false});
    b.open_counter = "UPDSTUP";
    b.form = FORMSTUP;
    return b;
}

}  // namespace

void UPDSTUP() { ui::Browse(list_declaration()).run(); }

void FORMSTUP() { CompanyForm().run(); }
