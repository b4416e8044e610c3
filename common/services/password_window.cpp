/*
 * Runs the "Change Password" window and hands an accepted password to the password module. The two
 * entries write straight into local buffers, which the OK branch checks for blanks and compares
 * before CHANGE_PASS looks up the user and stores the new value. The buffers are blanked after use
 * and again when the loop ends.
 */
#include "common/services/password_window.h"

#include <cstring>

#include "common/dictionary/password.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "common/services/warnings.h"
#include "runtime/core/placement.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

// Control numbers follow the order of the d.add calls in SYSPASSW, with prompts and the line
// counted: the line is 5, so OK is 6. Adding or moving a control means changing these.
enum { NewPass = 2, Confirm = 4, OkButton = 6, CancelButton = 7 };

// Sets the new password of the user that USER_GROUP names; false when it
// could not be written.
bool CHANGE_PASS(std::string_view password) {
    // True here means "no write failed", not "password changed": with no user named, the window
    // closes without a warning.
    if (UGP.USERID.blank()) return true;
    services::records::clear(FILEUSER);
    USR->USERID = UGP.USERID;
    if (!services::records::get(USR_UN_KEY)) return true;  // the user is gone: nothing to change
    return dict::password::set(USR->USRNUM, password);
}

void SHOW_ERROR(const char* text) {
    rt::message(text, "Processing Error", rt::Icon::Exclamation);
}

}  // namespace

void SYSPASSW() {
    services::TableUses uses{&FILEUSER, &FILETMUR};
    dict::String<8> NEWPASS, CONFIRM;
    NEWPASS = "";
    CONFIRM = "";
    // Overwrites the text in place with blanks, which also makes blank() true, so the next OK asks
    // for a new entry.
    auto wipe = [&] {
        std::memset(NEWPASS.data(), ' ', NEWPASS.size());
        std::memset(CONFIRM.data(), ' ', CONFIRM.size());
    };

    namespace def = rt::def;
    rt::WindowDef d;
    d.title = "Change Password";
    d.icon = "VLMADMIN.ICO";
    d.status_text = "System Logon";
    d.font = {"Times New Roman", 10};
    d.at = rt::Rect{17, 4, 144, 76};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::placement::kPlaced;
    d.add(def::prompt("New Password:").place(8, 8, 60, 10));
    auto p1 = def::entry("@s8", rt::Use::string(NEWPASS.data(), 8));
    p1.password = true;
    d.add(p1.place(72, 8, 60, 10));
    d.add(def::prompt("Confirm Password:").place(8, 24, 62, 10));
    auto p2 = def::entry("@s8", rt::Use::string(CONFIRM.data(), 8));
    p2.password = true;
    d.add(p2.place(72, 24, 60, 10));
    d.add(def::line().place(4, 42, 136, 1));
    auto ok = def::button("OK");
    ok.default_button = true;
    d.add(ok.place(40, 52, 45, 14));
    d.add(def::button("Cancel").place(90, 52, 45, 14));

    rt::Window w(d);
    w.open();
    w.select(NewPass);
    while (w.accept()) {
        if (w.event() != rt::Event::Accepted) continue;
        if (w.field() == CancelButton) {
            w.post(rt::Event::CloseWindow);
        } else if (w.field() == OkButton) {
            if (NEWPASS.blank()) {
                SHOW_ERROR("Invalid Entry - Please Reenter");
                w.select(NewPass);
            } else if (CONFIRM.blank()) {
                SHOW_ERROR("Please Confirm New Password");
                w.select(Confirm);
            } else if (NEWPASS.raw() == CONFIRM.raw()) {
                const bool written = CHANGE_PASS(NEWPASS.clipped());
                // Done before the warning, so the typed text does not stay in memory while that
                // box waits for an answer.
                wipe();
                if (!written) STANDARDWARNING(31, "Put", "FILECRED");
                w.post(rt::Event::CloseWindow);
            } else {
                SHOW_ERROR("Invalid Confirmation - Reenter");
                wipe();
                // The entries show the buffers, so they must be redrawn once wiped.
                w.display();
                w.select(NewPass);
            }
        }
    }
    // Covers the ways out that skip the OK branch, such as Cancel after something was typed.
    wipe();
    w.close();
    uses.release();
}
