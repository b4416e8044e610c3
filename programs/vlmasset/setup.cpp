/*
 * Prepares a data directory for first use: creates the missing tables, then writes the company
 * profile, the built-in user's password and the user row. The first-run program calls needs_user()
 * to learn whether to ask for a company and password, then prepare(), which tests again for
 * itself. The user row is written last, since its presence is what marks a directory as done.
 * Results travel through the table layer's last error, so each step reads it before making another
 * table call.
 */
#include "programs/vlmasset/setup.h"

#include "common/dictionary/catalog.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/password.h"
#include "common/dictionary/users.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace vlmasset::setup {
namespace {

// A table that is already open counts as success.
bool ok() { return rt::table_error() == rt::code::none || rt::table_error() == rt::code::already_open; }

// Opened, or created and opened when missing.
bool open_or_create(rt::Table& t) {
    // Creating does not open, so a new table is opened a second time; the result is that of the
    // last call made.
    t.open();
    if (rt::table_error() == rt::code::missing) {
        t.create();
        if (!ok()) return false;
        t.open();
    }
    return ok();
}

// Takes its text from the last table error, so it must be called before close() or any other table
// call can replace it.
std::string why(const char* what, rt::Table& t) {
    std::string s = what;
    s += ' ';
    s += t.label();
    s += ": ";
    s += rt::table_error_text();
    return s;
}

}  // namespace

// True only when the user table opens and its first read meets the end. A table that cannot be
// opened gives false, the same as one with users.
bool needs_user() {
    rt::Table& usr = rt::table(FILEUSER);
    if (!open_or_create(usr)) return false;
    usr.clear();
    usr.set();
    usr.next();
    const bool none = rt::table_error() == rt::code::end_of_records;
    usr.close();
    return none;
}

Outcome prepare(std::string_view company, std::string_view password, std::string& error) {
    // Nothing is created for a user that could not be made.
    const bool user_wanted = needs_user();
    // With a user present both texts are ignored, which is why the first-run program may pass
    // empty ones.
    if (user_wanted) {
        if (error = dict::password::problem(password); !error.empty()) return Outcome::Failed;
        if (company.find_first_not_of(' ') == std::string_view::npos) {
            error = "The company name may not be blank.";
            return Outcome::Failed;
        }
    }
    for (const rt::TableDecl* decl : dict::all_tables()) {
        rt::Table& t = rt::table(*decl);
        if (!open_or_create(t)) {
            // A table that is there but needs converting is the programs' to open.
            if (rt::table_error() == rt::code::missing || rt::table_error() == rt::code::driver) {
                error = why("Cannot create", t);
                return Outcome::Failed;
            }
        }
        t.close();
    }
    if (!user_wanted) return Outcome::AlreadyHadUsers;

    const rt::Date today = rt::today();
    const rt::Time now = rt::clock();
    rt::Table& stp = rt::table(FILESTUP);
    if (!open_or_create(stp)) return error = why("Cannot open", stp), Outcome::Failed;
    stp.clear();
    stp.set();
    stp.next();
    // An existing profile is read into the buffer and updated with put(), keeping fields not set
    // below; otherwise a cleared record is added.
    const bool has_profile = rt::table_error() == rt::code::none;
    if (!has_profile) stp.clear();
    STP->CMPNUM = 1;
    STP->CMPNAME = company;
    STP->USRDATE = today;
    STP->USRTIME = now;
    STP->USRID = kBuiltInUser;
    has_profile ? stp.put() : stp.add();
    // Saved before close(), which could change the last error.
    const bool profile_ok = ok();
    if (!profile_ok) error = why("Cannot write", stp);
    stp.close();
    if (!profile_ok) return Outcome::Failed;

    // The password first: a user row without one could never sign on, and
    // the next first run would find a user and leave the directory so.
    if (!dict::password::set(1, password)) {
        error = "Cannot store the password: ";
        error += rt::table_error_text();
        return Outcome::Failed;
    }
    rt::Table& usr = rt::table(FILEUSER);
    if (!open_or_create(usr)) {
        error = why("Cannot open", usr);
        // Takes back the password stored above, so a failed run leaves none behind without its
        // user.
        dict::password::remove(1);
        return Outcome::Failed;
    }
    usr.clear();
    USR->USRNUM = 1;
    USR->USERID = kBuiltInUser;
    USR->UNAME = "System Manager";
    for (auto* flag : {&USR->ADMGRP, &USR->APRGRP, &USR->SYSGRP, &USR->OPRGRP, &USR->PROGRP, &USR->INFOGRP,
                       &USR->ASSTGRP, &USR->RESGRP, &USR->MNTGRP, &USR->SVCGRP, &USR->HLPGRP, &USR->SUPGRP,
                       &USR->HUMGRP, &USR->SPRGRP, &USR->USRGRP1, &USR->USRGRP3, &USR->USRGRP4, &USR->USRGRP5})
        *flag = "1";
    USR->CMPNUM = 1;
    USR->CMPNAME = company;
    USR->USRDATE = today;
    USR->USRTIME = now;
    USR->USRID = kBuiltInUser;
    usr.add();
    const bool user_ok = ok();
    if (!user_ok) error = why("Cannot write", usr);
    usr.close();
    if (!user_ok) {
        dict::password::remove(1);
        return Outcome::Failed;
    }
    return Outcome::Prepared;
}

}  // namespace vlmasset::setup
