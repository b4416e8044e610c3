/*
 * Keeps one table record in step with the session. LOG_WORKSTATION replaces the table's contents
 * in a transaction, and LOG_OFF later rewrites the first record in place. Both fill the ILC buffer
 * from UGP, which must already hold the signed-on user.
 */
#include "service/logon.h"

#include <string>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace records = services::records;

// Call directly after the failing operation, because the code shown is the current table error.
void table_error_box(const char* what) {
    std::string text = what;
    text += records::file_name(ILNDLGCL);
    text += ' ';
    text += std::to_string(rt::table_error());
    rt::message(text);
}

}  // namespace

void LOG_WORKSTATION() {
    // The sign-on's own access: opened beside the frame's, or created.
    if (!records::open(ILNDLGCL, 0x22)) {
        if (!records::create(ILNDLGCL)) table_error_box("Error creating   ");
        if (!records::open(ILNDLGCL, 0x22)) table_error_box("Error opening  ");
    }
    // Held until release_use below, which is reached whether or not the transaction starts.
    ++dict::USED(ILNDLGCL);
    rt::Table& ilc = rt::table(ILNDLGCL);
    {
        // Emptied and written at once: notify never finds the table empty
        // or holding two records.
        rt::Transaction tx({&ilc});
        if (tx) {
            ilc.empty();
            // Saved now because a later add sets the error anew and would hide a failed emptying.
            const bool emptied = rt::table_error() == rt::code::none;
            ilc.clear();
            ILC->USRNUM = UGP.USRNUM;
            ILC->USERID = UGP.USERID;
            ILC->USRNAME = UGP.UNAME;
            ILC->WKSNAME = service::kModuleName;
            ILC->LOGDATE = rt::today();
            ILC->LOGTIME = rt::clock();
            ILC->COMMENTS = "LOGGED ON";
            if (emptied) ilc.add();
            // A log-on record that cannot be written stops nobody's sign-on.
            if (emptied && rt::table_error() == rt::code::none) static_cast<void>(tx.commit());
        }
    }
    services::release_use(ILNDLGCL);
}

void LOG_OFF() {
    rt::Table& ilc = rt::table(ILNDLGCL);
    // The read fills ILC, so fields not assigned below, such as USRNUM and LOGDATE, return
    // unchanged with the put.
    if (!records::read_first(ILNDLGCL)) return;
    ILC->USRNAME = UGP.UNAME;
    ILC->WKSNAME = "";
    ILC->OFFDATE = rt::today();
    ILC->OFFTIME = rt::clock();
    ILC->COMMENTS = "LOGGED OFF";
    ilc.put();
}
