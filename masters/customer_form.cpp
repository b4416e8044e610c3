/*
 * Gives the forms that edit a FILECSDB row their common behaviour: completed() fills in the
 * declaration, and the overridden steps act at fixed points of a save. An insert is checked in
 * before_pass(), numbered through number_customer(), and given its cache row in after_commit(). A
 * change runs its shared steps in consistency() and its local ones in after_commit(), both through
 * cascade_, so the two must stay in that order.
 */
#include "masters/customer_form.h"

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/values.h"
#include "common/services/customer_numbers.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace customers {

namespace {

// Whatever is neither added nor refused ends as failed.
ui::Numbered number_customer() {
    switch (services::add_numbered_customer()) {
    case services::Numbered::added: return ui::Numbered::added;
    case services::Numbered::refused: return ui::Numbered::refused;
    case services::Numbered::failed: break;
    }
    return ui::Numbered::failed;
}

// Runs on the derived form's declaration, so the members set here replace what that form put in
// them.
ui::FormDecl completed(ui::FormDecl f) {
    f.table = &FILECSDB;
    f.also = {&FILEDEPT};
    f.keys = {{CDB_ID_KEY, "ID Number Key"}, {CDB_NM_KEY, "Name Key"}};
    // One numbering routine for every writer of new customers; a read error
    // is reported, never taken as number 1.
    f.numbering = ui::Numbering{.key = CDB_ID_KEY,
                                .field = CDB.CNUM,
                                .older = true,
                                .refused = services::refuse_customer_number,
                                .add = number_customer};
    f.closing = ui::Closing::CancelPrompt;
    f.compare = false;
    f.retry_after_changed = true;
    return f;
}

}  // namespace

// CUSTNAME must hold the customer's stored name by now, as the cascade looks for rows under
// CNAMEHOLD. The icon is kept as a pointer, so its text must outlive the form.
CustomerForm::CustomerForm(ui::FormDecl decl, int name_control, const char* icon)
    : ui::Form(completed(std::move(decl))),
      CNAMEHOLD(CUSTNAME.str()),
      name_(name_control),
      icon_(icon),
      cascade_(icon) {}

// The name is checked before the derived form's own check, and ER_FLAG1 is cleared only once both
// pass.
bool CustomerForm::before_pass() {
    if (LOCALREQUEST != request::Insert) return true;
    if (CDB->CNAME.blank()) {
        rt::beep(150, 16);
        window().select(name_);
        return false;
    }
    if (!insert_checked()) return false;
    dict::stamp_audit(FILECSDB, table().record());  // POST_MODIFY
    ER_FLAG1 = 0;
    return true;
}

// ADD_RECORD refused the new customer (warning 24 or 14 shown).
int CustomerForm::insert_refused(int, int) {
    // With the name blank again, before_pass() stops the next attempt until one is entered.
    ER_FLAG1 = 1;
    CDB->CNAME = "";
    CUSTNAME = "";
    window().display();
    return 1;
}

// CHANGE_FILES, inside the save's transaction, for a changed record only.
bool CustomerForm::consistency() {
    // Must precede the early return: after_commit() calls local() for an unchanged record too, and
    // steps from an earlier attempt must not be left for it.
    cascade_.forget();
    if (LOCALREQUEST != request::Change || !changed()) return true;
    dict::stamp_audit(FILECSDB, table().record());  // POST_MODIFY
    std::function<void()> tell;
    if (cascade_.shared(CASCADE_CHANGE(CNAMEHOLD, *CDB, retain()), tell)) return true;
    // The message is handed to later() instead of being shown here, inside the transaction.
    if (tell) later(tell);
    return false;
}

// The workstation's cache row, once the master row is written.
void CustomerForm::after_commit() {
    if (LOCALREQUEST == request::Insert) ADD_ACTCUST();
    else cascade_.local();
}

void CustomerForm::delete_record() {
    // The steps take the name from the buffer, so they are built before the row is deleted.
    LOCALRESPONSE = masters::purge_and_delete(FILECSDB, CASCADE_DELETE(CDB->CNAME.str()), icon_);
}

void modification_footer(rt::WindowDef& d, int y, int buttons_y, std::initializer_list<IconButton> left) {
    namespace def = rt::def;
    const auto use = &ui::field_use;
    // The values below the group's caption, clear of its border.
    const int group = d.add(def::group("Last Modification").place(8, y, 246, 23));
    const int row = y + 10;
    d.add(def::string("@T3", use(CDB.USRTIME)).place(112, row, 40, 10).inside(group));
    d.add(def::string("@s10", use(CDB.USRID)).place(206, row, 40, 10).inside(group));
    d.add(def::prompt("Date:").place(14, row).inside(group));
    d.add(def::string("@D1", use(CDB.USRDATE)).place(40, row, 44, 10).inside(group));
    d.add(def::prompt("Time:").place(90, row).inside(group));
    d.add(def::prompt("Modified By:").place(160, row).inside(group));
    auto button = [&](const IconButton& b, int x) {
        return def::icon_button(b.icon, b.tip).place(x, buttons_y, 22, 16);
    };
    // Buttons are 22 wide and start 24 apart: 8, 32, 56, 80. Eight fit, the last ending at 198; a
    // ninth would run from 200 into Save at 208.
    int x = 8;
    for (const IconButton& b : left) {
        d.add(button(b, x));
        x += 24;
    }
    auto save = button({"VLMSAVE.ICO", "Save"}, 208);
    save.default_button = true;
    d.add(save);
    d.add(button({"VLMCLOSE.ICO", "Exit"}, 232));
}

}  // namespace customers
