/*
 * Lists the users and runs the form that adds, changes and deletes them. `UPDUSERS` opens a browse
 * over FILEUSER that names `FORMUSER` as its form, and `FORMUSER` runs a `UserForm`, which adds
 * its own rules to `ui::Form` by overriding its hooks. The typed password is held in a buffer
 * outside the user record and goes to `dict::password` under the user's number, so the number ties
 * the two together. That buffer is blank when the form opens and is blanked again after a commit;
 * a blank one on an existing user means the password stays as it is.
 */
#include "admin/users.h"
#include "runtime/core/control_names.h"

#include <algorithm>
#include <cstring>

#include "common/dictionary/password.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;
constexpr int kBeepFrequency = 150, kBeepLength = 16;

// FORMUSER's controls.
enum : int {
    // These numbers follow the order in which `form_declaration` adds the controls, prompts and
    // groups included: prompt 1, user ID 2, prompt 3, password 4, and so on to Cancel 17, action
    // text 18 and OK 19. Keep them in step when a control is added or moved.
    USERID = 2,
    PASSWORD = 4,
    UNAME = 6,
    OK = 19,
    CANCEL = 17,
    ACTION = 18,
};

// The highest user number ever given: a deleted user keeps his credentials
// row, so his number is never handed to a newcomer.
std::int64_t highest_user_number() {
    // Setting the key and stepping back reads the last row in number order. With 7 as the highest
    // user row and 9 as the highest credentials row the result is 9; -1 means that one of the two
    // could not be read.
    rt::Table& t = rt::table(FILEUSER);
    t.set(USR_NR_KEY);
    t.previous();
    std::int64_t users = 0;
    // End of records means there are no users yet and leaves 0; any other error must not pass for
    // an empty table, or a number already in use could be given out.
    if (rt::table_error() == rt::code::none) users = USR->USRNUM;
    else if (rt::table_error() != rt::code::end_of_records) return -1;
    const std::int32_t credentials = dict::password::highest_user();
    if (credentials < 0) return -1;
    return std::max<std::int64_t>(users, credentials);
}

void refuse_user_number() {
    // The limit is spelled out in the text, so it must change together with `kHighestUserNumber`.
    rt::message("The user cannot be added: user numbers go no higher than 32767.", "User Number Error",
                rt::Icon::Exclamation);
}

void access_error(const char* text) {
    rt::beep(kBeepFrequency, kBeepLength);
    rt::message(text, "Access Error", rt::Icon::Information);
}

bool is_built_in(const dict::String<8>& id) { return id == admin::kBuiltInUser; }

// The form binds `password` by address, so the caller's buffer must outlive the form.
ui::FormDecl form_declaration(dict::String<8>& password) {
    ui::FormDecl f;
    f.table = &FILEUSER;
    f.ok = OK;
    f.cancel = CANCEL;
    f.first = USERID;
    f.keys = {{USR_UR_KEY, "User Name Key"}, {USR_UN_KEY, "User ID Key"}, {USR_NR_KEY, "User Number Key"}};
    f.numbering = ui::Numbering{.key = USR_NR_KEY,
                                .field = USR.USRNUM,
                                .most = admin::kHighestUserNumber,
                                .highest = highest_user_number,
                                .refused = refuse_user_number};
    f.stamp = true;
    f.steps_unchanged = true;  // a typed password is saved though the record may not differ
    f.action = ui::ActionShown::Control;
    f.action_control = ACTION;

    rt::WindowDef& d = f.window;
    d.title = "Update System User Profile";
    d.icon = "VLMUSER3.ICO";
    d.at = rt::Rect{20, 10, 232, 170};
    d.flags = rt::MdiChild | rt::SystemMenu;
    // Adds the prompt at once but returns the entry without adding it, so that the caller can
    // still alter it, as the password entry does, and the prompt comes first in the control order.
    auto entry = [&](const char* prompt, int y, rt::Use use, const char* picture, int width, const char* status) {
        d.add(def::prompt(prompt).place(10, y, 44, 10));
        auto e = def::entry(picture, use).place(58, y, width, 10);
        e.status_text = status;
        return e;
    };
    d.add(entry("User ID:", 8, ui::field_use(USR.USERID), "@s8", 40, "System User Logon ID"));
    // Bound to the caller's buffer and not to a field of USR, so typing here leaves the user
    // record untouched. The length 8 must match the size of the buffer.
    auto p = entry("Password:", 22, rt::Use::string(password.data(), 8), "@s8", 40, "System User Password");
    p.password = true;
    d.add(p);
    d.add(entry("Name:", 36, ui::field_use(USR.UNAME), "@s25", 110, "System User Name"));
    struct Box {
        const char* text;
        rt::FieldRef flag;
        const char* status;
        const char* tip;
    };
    auto check = [&](const Box& b, int x, int y) {
        auto c = def::check(b.text, ui::field_use(b.flag)).place(x, y, 96, 10);
        c.false_value = "";  // a cleared box leaves the flag blank: off for every reader
        c.status_text = b.status;
        c.tip = b.tip;
        d.add(c);
    };
    d.add(def::group("Module Access").place(6, 52, 110, 92));
    const Box modules[] = {
        {"Sys Administration", USR.ADMGRP, "System Administration Access", "System Administration Access"},
        {"Resources and Assets", USR.ASSTGRP, "Assets Management Group", "Assets Management Group"},
        {"Sys Config Mnmgt", USR.SYSGRP, "Systems Management Group ", "Systems Management Group"},
        {"Customer Service", USR.SVCGRP, "Customer Service Management", "Customer Service Management"},
        {"Asset Discovery", USR.USRGRP1, "Human Resources Management", "Human Resources Management"},
        {"Decision Support", USR.USRGRP3, "Future Use Field", ""},
    };
    // Six boxes 13 apart stand at 64 to 129, so the last ends at 139, inside the group's lower
    // edge at 144. A seventh would not fit without a taller group.
    int y = 64;
    for (const Box& b : modules) {
        check(b, 12, y);
        y += 13;
    }
    d.add(def::group("Master Access").place(120, 52, 106, 40));
    check({"Supervisor", USR.SPRGRP, "System Supervisor", "System Supervisor "}, 126, 64);
    check({"Resource Approval", USR.APRGRP, "Approval Authority", "Approval Authority"}, 126, 77);
    rt::add(d, CANCEL, def::button("Cancel").place(180, 150, 45, 14));
    rt::add(d, ACTION, def::string("").place(6, 152, 120, 10));
    auto ok = def::button("OK").place(130, 150, 45, 14);
    ok.default_button = true;
    rt::add(d, OK, ok);
    return f;
}

// The password entry, made before the form that binds it.
struct PasswordEntry {
    dict::String<8> PASS_HLD;
    PasswordEntry() { PASS_HLD = ""; }
    ~PasswordEntry() { std::memset(PASS_HLD.data(), ' ', PASS_HLD.size()); }
};

// Bases are built in the order listed and destroyed in reverse, so `PASS_HLD` exists before
// `form_declaration` binds it and outlasts the form. As a member of this class it would be built
// too late.
class UserForm final : private PasswordEntry, public ui::Form {
public:
    UserForm() : Form(form_declaration(PASS_HLD)) {}

protected:
    void after_open() override {
        // Noted before any editing, because the ID entry writes straight into the record and
        // `before_pass` needs the old value.
        ID_AT_OPEN = USR->USERID;
        PASS_HLD = "";  // a stored password is never shown
    }

    bool before_pass() override {
        rt::Window& w = window();
        // Tests the ID held at opening, since the record may already carry the new one.
        if (ORIGINALREQUEST == request::Change && is_built_in(ID_AT_OPEN) && USR->USERID.raw() != ID_AT_OPEN.raw()) {
            access_error("Cannot Change VLMAN User ID");
            // Nothing is saved, and nothing is left to ask about.
            std::memcpy(table().record(), SAV_RECORD.data(), SAV_RECORD.size());
            // Emptied as well, because `changed_besides` would otherwise still report a change.
            PASS_HLD = "";
            LOCALRESPONSE = response::Cancelled;
            w.post(rt::Event::CloseWindow);
            return false;
        }
        if (ORIGINALREQUEST == request::Insert) {
            // Checked in screen order, stopping at the first blank: with the ID filled and both
            // others empty, the cursor goes to the password. Only an insert needs all three, as a
            // blank password on a change keeps the stored one.
            for (auto [control, blank] : {std::pair{USERID, USR->USERID.blank()}, {PASSWORD, PASS_HLD.blank()},
                                          {UNAME, USR->UNAME.blank()}}) {
                if (!blank) continue;
                rt::beep(kBeepFrequency, kBeepLength);
                w.select(control);
                return false;
            }
        }
        return true;
    }

    // The user row and his password are kept together or not at all.
    bool consistency() override {
        if (ORIGINALREQUEST != request::Insert && PASS_HLD.blank()) return true;  // an empty entry keeps it
        if (dict::password::set(USR->USRNUM, PASS_HLD.clipped())) return true;
        RISAVEERROR();
        if (ORIGINALREQUEST == request::Insert) later([] { STANDARDWARNING(warn::InsertError); });
        return false;
    }

    void after_commit() override { PASS_HLD = ""; }

    // A new password alone leaves the record equal to its saved copy, so it has to be reported
    // here to count as a change.
    bool changed_besides() const override { return !PASS_HLD.blank(); }

    // The built-in user is never deleted; another user's row goes with his
    // password, in one transaction. His credentials row stays, cleared, so
    // his number is never given again.
    void delete_record() override {
        if (is_built_in(USR->USERID)) {
            access_error("Cannot Delete VLMAN User ID");
            LOCALRESPONSE = response::Cancelled;
            return;
        }
        if (STANDARDWARNING(warn::ConfirmDelete) != rt::button::Ok) {
            LOCALRESPONSE = response::Cancelled;
            return;
        }
        // Copied before the row is deleted, because clearing the password needs it and so does
        // every retry.
        const std::int16_t number = USR->USRNUM;
        for (;;) {
            // Reset in each round, so every way out except a successful commit reports a cancelled
            // request.
            LOCALRESPONSE = response::Cancelled;
            bool deleted = false;
            rt::busy(true);
            {
                // The inner block ends the transaction object before the warning and the retry
                // question appear, so it is not held while a box waits for an answer.
                rt::Transaction tx({&table()});
                if (!tx) {
                    RISAVEERROR();
                    ri::warn(warn::TransactionFraming, "Delete", "FILEUSER");
                } else if (ri::RIDELETE(FILEUSER) == 0) {
                    // A failure here skips the commit, and `deleted` stays false.
                    if (!dict::password::clear(number)) {
                        RISAVEERROR();
                        ri::warn(warn::DeleteError, "FILECRED");
                    } else {
                        deleted = tx.commit();
                        if (!deleted) {
                            RISAVEERROR();
                            ri::warn(warn::DeleteError, "FILEUSER");
                        }
                    }
                }
            }
            rt::busy(false);
            ri::show_pending_warning();
            if (deleted) {
                LOCALRESPONSE = response::Completed;
                return;
            }
            // Only Yes starts another round; any other answer leaves with the response still
            // cancelled.
            if (STANDARDWARNING(warn::DeleteRetry) != rt::button::Yes) return;
        }
    }

private:
    dict::String<8> ID_AT_OPEN;
};

ui::BrowseDecl list_declaration() {
    ui::BrowseDecl b;
    b.table = &FILEUSER;
    b.columns = {{USR.UNAME, def::column("User Name", "@s25", 105)}, {USR.USERID, def::column("User ID:", "@s8", 40)}};
    b.sorts = {{.key = USR_UR_KEY, .locator = USR.UNAME}};
    ui::toolbar_window(b, {.title = "System User  Master", .icon = "VLMUSER3.ICO",
                           .message = "Browsing System User Master",
                           .width = 250,
                           .height = 150});
    b.open_counter = "UPDUSERS";
    b.form = FORMUSER;
    return b;
}

}  // namespace

void UPDUSERS() { ui::Browse(list_declaration()).run(); }

void FORMUSER() { UserForm().run(); }
