// UPDUINFO lists the users; FORMUINF shows one and opens the lists of its
// calls and tickets. Nothing here adds, changes or deletes a user.
#include "service/uinfo.h"
#include "runtime/core/control_names.h"

#include <cstring>
#include <string>

#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;

// These objects live as long as the program because the child buttons of UserForm keep references
// to them, not copies. A local object here would leave those references dangling.
const services::ByName UPDHDESK2{"UPDHDESK2", "Open Help Desk Calls"},
    UPDSSPRT2{"UPDSSPRT2", "Open Systems Support Tickets"}, ARCHHPDK4{"ARCHHPDK4", "Archived Help Desk Calls"},
    ARCHSSPT4{"ARCHSSPT4", "Archived Systems Support Tickets"};

namespace control {
// The numbers are places in the order user_window adds its controls: the sheet is 1, its tab 2,
// the "User ID:" prompt 3, and so on to Cancel at 15. A control put in before the buttons shifts
// them, and these values must shift with it.
enum Control : int { UserId = 3, OpenCalls = 11, OpenTickets = 12, ClosedCalls = 13, ClosedTickets = 14, Cancel = 15 };
}

// The tab names its sheet by number, so the sheet has to stay the first control added.
rt::WindowDef user_window() {
    rt::WindowDef d;
    d.title = "System User Information";
    d.at = rt::Rect{0, 0, 260, 118};
    d.font = {"Times New Roman", 8};
    d.icon = "VLMUSER3.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Resizable | rt::Centered;
    d.status_text = "User Information";
    d.help_keyword = "User Information";
    d.add(def::sheet().place(4, 4, 252, 88));
    d.add(def::tab("Information", 1));
    rt::add(d, control::UserId, def::prompt("User ID:").place(12, 26, 40, 10));
    auto id = def::entry("@s8", ui::field_use(USR.USERID)).place(56, 26, 50, 10);
    id.readonly = true;
    d.add(id);
    auto box = [&d](const char* text, const rt::FieldRef& flag, int x, int y, bool disabled) {
        auto c = def::check(text, ui::field_use(flag)).place(x, y, 70, 10);
        c.disabled = disabled;
        return d.add(c);
    };
    box("Support Group", USR.SYSGRP, 120, 26, true);
    box("Help Desk", USR.HLPGRP, 120, 40, true);
    d.add(def::prompt("User Name:").place(12, 56, 40, 10));
    auto name = def::entry("@s30", ui::field_use(USR.UNAME)).place(56, 56, 120, 10);
    name.readonly = true;
    d.add(name);
    // Changes the buffer only: the view has no way to save.
    box("Support Group", USR.SYSGRP, 184, 40, false);
    box("Customer Service", USR.SVCGRP, 184, 26, true);
    // The four list buttons get no explicit number here. They become 11 to 14 by being added in
    // this order, right after the ten controls above and before Cancel.
    auto button = [&d](const char* text, const char* tip, int x, int w) {
        auto b = def::button(text).place(x, 98, w, 14);
        b.tip = b.status_text = tip;
        return d.add(b);
    };
    button("Open Calls", "Open Help Desk Calls", 4, 45);
    button("Opn Tickets", "Open Systems Support Tickets", 52, 45);
    button("Closed Calls", "Archived Help Desk Calls", 100, 45);
    button("Clsd Tickets", "Archived Systems Support Tickets", 148, 45);
    rt::add(d, control::Cancel, def::button("Cancel").place(211, 98, 45, 14));
    return d;
}

class UserForm : public ui::Form {
public:
    UserForm() : ui::Form(declaration(this)) {}

private:
    // Static because it runs while the base class is still being constructed. At that point self
    // may only be stored in the lambdas; table() and own_ can be used once the form exists.
    static ui::FormDecl declaration(UserForm* self) {
        ui::FormDecl f;
        f.table = &FILEUSER;
        f.window = user_window();
        f.cancel = control::Cancel;
        f.first = control::UserId;
        f.closing = ui::Closing::None;
        f.view = true;
        // Every child button gets the same bracket around its procedure: keep_own saves the user's
        // record, the list runs, restore_own puts the record back. The button number and the
        // procedure are all that differ.
        auto child = [self](int button, const services::ByName& procedure) {
            return ui::Child{.button = button,
                             .procedure = [&procedure] { procedure(); },
                             .before = [self] { return self->keep_own(); },
                             .after = [self] { self->restore_own(); }};
        };
        f.children = {child(control::OpenCalls, UPDHDESK2), child(control::OpenTickets, UPDSSPRT2),
                      child(control::ClosedCalls, ARCHHPDK4), child(control::ClosedTickets, ARCHSSPT4)};
        return f;
    }

    // The lists and the forms they open read other users into the same
    // buffer; the view shows its own again when they return.
    bool keep_own() {
        // The length is given explicitly, so the string holds the whole record byte for byte, zero
        // bytes included.
        own_.assign(table().record(), static_cast<std::size_t>(FILEUSER.buffer_length()));
        return true;
    }
    // Copies back as many bytes as keep_own saved. Before the first save own_ is empty and nothing
    // is copied.
    void restore_own() { std::memcpy(table().record(), own_.data(), own_.size()); }

    std::string own_;
};

ui::BrowseDecl users() {
    ui::BrowseDecl b;
    b.table = &FILEUSER;
    b.columns = {{USR.UNAME, {"Name", "@s25", 100}}, {USR.USERID, {"User ID:", "@s8", 32}}};
    b.sorts = {{.key = USR_UR_KEY, .locator = USR.UNAME}};
    ui::register_window(b, {.title = "Review System User Information",
                            .icon = "VLMUSER3.ICO",
                            .help_keyword = "System Users",
                            .change_text = "&View",
                            .tabs = {"System Users"},
                            .view_only = true});
    b.window.status_text = "Browse System User Information";
    // Insert and Delete are out of sight; their keys still reach the view.
    b.window.controls.at(static_cast<std::size_t>(b.controls.insert - 1)).hidden = true;
    // Control numbers count from 1 and the vector from 0, hence the minus one. A number of 0 would
    // wrap to a huge index, and at() would throw instead of touching another control.
    b.window.controls.at(static_cast<std::size_t>(b.controls.del - 1)).hidden = true;
    b.open_counter = "UPDUINFO";
    b.form = FORMUINF;
    return b;
}

}  // namespace

void UPDUINFO() { ui::Browse(users()).run(); }

// Reached through the list's form pointer, with the chosen user already in the FILEUSER buffer;
// the window's fields are bound straight to that buffer.
void FORMUINF() {
    // The request is not looked at: an insert or a delete shows the same view.
    GLOBALREQUEST = request::Change;
    UserForm().run();
}
