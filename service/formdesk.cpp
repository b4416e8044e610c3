/*
 * Runs the call form for the whole call list and for the user's own calls, and turns a save into a
 * stored call, an archive row, or a ticket with an archive row. The constructor hands DeskForm a
 * window, its control numbers and the differences of the variant; events then fill the shared CSR
 * record and ASSIGN_HLD. On a save, before_pass checks the fields and derives the status, and
 * write_insert or write_change picks the tables from SUPPORT and STATNUM. Those steps test SUPPORT
 * before STATNUM, so a call with both ticked is transferred.
 */
#include "service/formdesk.h"
#include "runtime/core/control_names.h"

#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/services/cascade.h"
#include "common/services/confirmation.h"
#include "common/services/customer_numbers.h"
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "common/services/warnings.h"
#include "common/steps/counters.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "service/calls.h"
#include "desk/categories.h"
#include "service/solutions_cache.h"

namespace service {
namespace {

namespace def = rt::def;

const services::ByName ARCHHPDK2{"ARCHHPDK2", "Help Desk History"}, FORMCSAS{"FORMCSAS", "Customer Assets Profiles"},
    UPDCSPRF2{"UPDCSPRF2", "Customer System Profiles"}, PRTHCALL{"PRTHCALL", "Print Call"},
    PRTMCALL{"PRTMCALL", "Print Call"};

namespace control {
// Each value equals the place of its control in the order call_window adds them, prompts counted.
// Four prompt-and-field pairs take 1 to 8, the customer's prompt is 9 and its combo is 10. A
// control put in between shifts the place of those after it, and their values here have to move
// along.
enum Control : int {
    Customer = 10,
    CustPhone = 12,
    Department = 14,
    Category = 18,
    System = 20,
    Incident = 22,
    Solution = 31,
    Assign = 33,
    Support = 36,
    Close = 37,
    Information = 38,
    History = 39,
    Assets = 40,
    Profiles = 41,
    Print = 42,
    Clear = 43,
    Save = 44,
    Exit = 45
};
}

// Reads the outcome of the latest table operation, so ask it before another one runs.
bool ok() { return rt::table_error() == rt::code::none; }

// The date stays 0, as this window has no date entry. Support and Close have no slot in the shared
// set; control_event and the save deal with them here.
constexpr DeskControls kControls{.customer = control::Customer,
                                 .department = control::Department,
                                 .category = control::Category,
                                 .system = control::System,
                                 .incident = control::Incident,
                                 .solution = control::Solution,
                                 .assign = control::Assign,
                                 .information = control::Information,
                                 .history = control::History,
                                 .assets = control::Assets,
                                 .profiles = control::Profiles,
                                 .print = control::Print,
                                 .clear = control::Clear,
                                 .save = control::Save,
                                 .exit = control::Exit};

// Both variants have the same controls in the same order, which lets one set of control numbers
// serve them. They differ in texts and in the picture and width of "Opened By".
rt::WindowDef call_window(CallVariant variant) {
    const bool mine = variant == CallVariant::Mine;
    rt::WindowDef d;
    d.title = mine ? "Update My Help Desk Calls" : "Update Help Desk Calls";
    d.at = rt::Rect{0, 0, 380, 250};
    d.icon = "VLMDESK1.ICO";
    d.font = {"MS Sans Serif", 8};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
    // Adds two controls, the prompt first and its field last, so the field is at the back of the
    // list for a change afterwards. With x = 6 the prompt covers 6 to 56 and the field starts at
    // 58.
    auto pair = [&](const char* prompt, rt::ControlDef field, int x, int y, int w, const char* status = "") {
        d.add(def::prompt(prompt).place(x, y, 50, 10));
        field.place(x + 52, y, w, 10);
        field.status_text = status;
        d.add(field);
    };
    using ui::field_use;
    pair("Call Number:", def::string("@n_8", field_use(CSR.CALLNUM)), 6, 6, 40);
    pair("Open Date:", def::string("@d2", field_use(CSR.OPNDATE)), 100, 6, 44);
    pair("Open Time:", def::string("@t3", field_use(CSR.OPNTIME)), 200, 6, 40);
    pair("Status:", def::string("@s10", field_use(CSR.STATUS)), 290, 6, 40);
    auto customer = def::combo("@s40", field_use(CSR.CUSTNAME));
    customer.drop = 5;
    pair("Customer:", customer, 6, 22, 130, "Customer Name");
    rt::added(d, control::Customer);
    pair("Cust Phone:", def::entry("@P(###)###-####P", field_use(CSR.CPHONE)), 200, 22, 60, "Customer Phone");
    rt::added(d, control::CustPhone);
    pair("Department:", def::drop_list("", field_use(CSR.DEPTNAME)), 6, 36, 130, "Department Name");
    rt::added(d, control::Department);
    pair("Dept Phone:", def::string("@P(###)###-####P", field_use(CSR.DPHONE)), 200, 36, 60);
    pair("Supt Category:", def::drop_list("", field_use(CSR.PROBCAT)), 6, 50, 130, "System Support Category");
    rt::added(d, control::Category);
    pair("System:", def::drop_list("", field_use(CSR.SYSNAME)), 200, 50, 120, "System Name");
    rt::added(d, control::System);
    pair("Incident:", def::entry("@s60", field_use(CSR.PROBABST)), 6, 64, 260, "Problem Abstract");
    rt::added(d, control::Incident);
    pair("Priority:", def::spin("@n1", field_use(CSR.PRIORITY), 1, 5), 6, 78, 24, "Problem Priority");
    pair("Severity:", def::spin("@n1", field_use(CSR.SEVERITY), 1, 5), 100, 78, 24, "Problem Severity");
    pair("Comments:", def::text(field_use(CSR.PROBDESC)), 6, 92, 310, "Call Comments");
    // Reaches the comments field just added and raises its height from 10 to 60. From y = 92 it
    // then ends at 152, above the group at 156.
    d.controls.back().at->h = 60;
    d.add(def::group("Resolution").place(4, 156, 372, 60));
    pair("Solution:", def::combo("@s40", field_use(CSR.SOLUTYPE)), 10, 168, 130, "Systems Support Solution");
    rt::added(d, control::Solution);
    // Bound to ASSIGN_HLD and not to a field of the call: the name counts for a transfer, where
    // SYS_SUPPORT writes it into the ticket.
    pair("Assign:", def::drop_list("", rt::Use::string(ASSIGN_HLD.data(), 40)), 200, 168, 110);
    rt::added(d, control::Assign);
    pair("Opened By:", def::string(mine ? "@s40" : "@s25", field_use(CSR.ASNAME)), 10, 182, mine ? 130 : 100);
    auto support = def::check("Systems Support", field_use(CSR.SUPPORT)).place(200, 182, 80, 10);
    support.status_text = "Transfer to Systems Support";
    rt::add(d, control::Support, support);
    auto close = def::check("Close Call", field_use(CSR.STATNUM)).place(290, 182, 60, 10);
    close.status_text = "Close Help Desk Call";
    rt::add(d, control::Close, close);
    struct Icon {
        const char* tip;
        const char* icon;
        const char* status;
    };
    // The order has to be that of the control numbers from Information to Exit, because the loop
    // below gives the buttons no numbers of their own.
    const Icon icons[] = {
        {"Systems Support Information", "HELP_1.ICO", ""},
        {mine ? "History" : "Help Desk History", "VLMHSTRY.ICO", ""},
        {mine ? "Assets Profile" : "Assets Profiles", "VLMASSET.ICO", "Customer Assets Profiles"},
        {"Systems Profile", "VLMSYSTM.ICO", "View Customer Systems Profile"},
        {mine ? "Print" : "Print Call", "VLMPRINT.ICO", ""},  // never nameless to a screen reader
        {"Clear Screen", "VLMCLEAR.ICO", ""},
        {mine ? "Save" : "Save Call", "VLMSAVE.ICO", mine ? "Save" : "Save Help Desk Call"},
        {"Exit", "VLMCLOSE.ICO", ""},
    };
    int x = 6;
    for (const Icon& i : icons) {
        auto b = def::button("").place(x, 224, 22, 20);
        b.icon = i.icon;
        b.tip = i.tip;
        b.status_text = i.status;
        // The string_view makes this a comparison of text; two const char pointers would compare
        // by address.
        b.default_button = std::string_view(i.icon) == "VLMSAVE.ICO";
        d.add(b);
        x += 26;
    }
    // The eight buttons start at 38, so the last one is 45, the value of Exit.
    rt::added(d, control::Exit);
    return d;
}

}  // namespace

// declaration runs before the DeskForm base is built, so it may keep the pointer for later
// callbacks but must not use the form through it. On the user's own calls the assignee check is
// off, and a transfer may go without a name.
CallForm::CallForm(CallVariant variant)
    : DeskForm(declaration(this, variant), call_record(), kControls,
               DeskOptions{.assignee_checked = variant == CallVariant::Desk}) {}

// Builds the form's description for one variant. The callbacks in it run on a button press, when
// the form is complete, which is why they can call methods through self.
ui::FormDecl CallForm::declaration(CallForm* self, CallVariant variant) {
    const bool mine = variant == CallVariant::Mine;
    ui::FormDecl f;
    f.table = &FILECSRV;
    f.also = {&FILECLRV, &FILECSDB, &FILECSPT, &FILECTSS, &FILECUST, &FILEDEPT,
              &FILESTUP, &FILESYSM, &FILETYSS, &FILEUSER,  &FILECLPT};
    f.window = call_window(variant);
    f.ok = control::Save;
    f.cancel = control::Exit;
    f.first = control::Customer;
    f.del = false;
    // The user's own calls are only worked here: new calls come from the call list.
    f.insert = !mine;
    f.refuse_unopened = mine;
    // A close writes the archive, a hand-over a ticket of the same number.
    f.keys = {{CSR_CL_KEY, "Call Number Key"}, {CLV_CL_KEY, "Call Number Key"}, {CSP_CL_KEY, "Call Number Key"}};
    f.primed_differs = true;  // a new call's number, status and user come after the snapshot
    f.steps_unchanged = true; // the status of a saved new call changes
    f.lists = lists(self, kControls);
    f.children = {
        information(self, kControls),
        {.button = control::History, .procedure = ARCHHPDK2, .before = [] {
             // A customer number of 0 means that no customer of the list stands behind the name,
             // and the history has nothing to go by. The beep comes with a stated reason, so the
             // refusal is not left to sound alone.
             if (CSR->CUSTID != 0) return true;
             rt::beep(150, 16);
             ui::say_why("choose a customer of the customer list first");
             return false;
         }},
        profile(self, control::Assets, FORMCSAS),
        profile(self, control::Profiles, UPDCSPRF2),
        {.button = control::Print,
         .procedure = mine ? std::function<void()>(PRTMCALL) : std::function<void()>(PRTHCALL),
         .new_thread = true,
         .before = [self] {
             // Printing goes through the same completeness check as a save, so an incomplete call
             // is refused here as well.
             if (self->CHK_FIELDS()) return true;
             rt::beep(150, 16);
             return false;
         }},
    };
    return f;
}

std::string CallForm::assignee() const { return std::string(ASSIGN_HLD.clipped()); }
// Blanking the name also takes back the transfer tick, which control_event sets when an accepted
// name is chosen.
void CallForm::set_assignee(std::string_view name) {
    ASSIGN_HLD = name;
    if (name.empty()) CSR->SUPPORT = 0;
}

void CallForm::before_snapshot() {
    DeskForm::before_snapshot();
    // ASSIGN_HLD is not a member of the form and outlives it; without this the name picked for one
    // call would still stand there on the next.
    ASSIGN_HLD = "";
}

// PRIMEFIELDS, UPD_CALLS, SHOW_CALL and SHOW_USER.
bool CallForm::initial_values() {
    // The number comes first: when it cannot be taken, no field has been filled yet. Severity and
    // priority then start at 3, the middle of the 1 to 5 their spin boxes allow.
    if (!take_number(STP.COUNTCSR)) return false;
    CSR->OPNDATE = rt::today();
    CSR->OPNTIME = rt::clock();
    CSR->CLSTIME = rt::clock();
    CSR->SEVERITY = 3;
    CSR->PRIORITY = 3;
    CSR->STATUS = "New Call";
    CSR->ASNAME = user_name();
    CSR->ASSID = user_number();
    return true;
}

// Empties what was entered on a new call but keeps its number, open date and open time, so
// clearing does not use up another number. FILL_ALL comes last and works on the emptied fields.
void CallForm::CLEAR_WIN() {
    for (auto* s : {&CSR->CUSTNAME, &CSR->DEPTNAME, &CSR->PROBCAT, &CSR->SOLUTYPE}) *s = "";
    CSR->SYSNAME = "";
    CSR->PROBABST = "";
    rt::field(CSR.PROBDESC).set(std::string_view());
    CSR->CPHONE.set_units(0);
    CSR->DPHONE.set_units(0);
    // With the customer number back at 0, the history button refuses again until a customer is
    // chosen.
    CSR->CUSTID = CSR->DEPTID = CSR->PROBID = 0;
    CSR->SUPPORT = CSR->STATNUM = 0;
    ASSIGN_HLD = "";
    CSR->ASNAME = user_name();
    CSR->ASSID = user_number();
    CSR->PRIORITY = CSR->SEVERITY = 3;
    FILL_ALL();
}

void CallForm::control_event(int c) {
    if (shared_event(c)) return;
    rt::Window& w = window();
    switch (c) {
    case control::Assign:
        // Choosing a name that passes CHECK_ASSIGN is taken as the wish to transfer, so the box is
        // ticked for the user and the window redrawn to show it.
        if (!ASSIGN_HLD.blank() && CHECK_ASSIGN()) {
            CSR->SUPPORT = 1;
            w.display();
        }
        return;
    case control::Support:
        // The person's tick alone: focus and the save's pass raise events on
        // the box too, and each would say it again.
        if (w.event() != rt::Event::Accepted || w.in_accept_all()) return;
        // On the user's own calls assignee_checked is false, so the tick stands without a name.
        // Otherwise it is taken back and the focus goes to the assignee list.
        if (CSR->SUPPORT != 0 && ASSIGN_HLD.blank() && o_.assignee_checked) {
            refuse_box("Must Assign Ticket Before Transfer");
            CSR->SUPPORT = 0;
            w.display();
            w.select(control::Assign);
        }
        return;
    case control::Clear:
        if (w.event() != rt::Event::Accepted) return;
        // confirm_clear answers true for a new record alone, so for a stored call its answer is
        // not needed and the fields stay.
        if (LOCALREQUEST != request::Insert) {
            confirm_clear();
            return;
        }
        if (confirm_clear()) CLEAR_WIN();
        w.select(control::Customer);
        return;
    default: return;
    }
}

// ---- the save ----------------------------------------------------------------

bool CallForm::before_pass() {
    // The check stands before the solution cache is touched, so a refused save has written nothing
    // from here.
    if (!CHK_FIELDS()) {
        rt::beep(150, 16);
        return false;
    }
    // A new call without a customer phone takes the department's. A stored call is left alone, so
    // a phone blanked later stays blank.
    if (LOCALREQUEST == request::Insert && CSR->CPHONE.units() == 0) CSR->CPHONE.set_units(CSR->DPHONE.units());
    FIND_PROB();
    // The solution cache first, on its own; the call is saved whatever it met.
    UPD_SOLUT();
    // Keep this order in step with write_insert and write_change. With both boxes ticked the call
    // is transferred, and "Closed" would then contradict the tables written.
    if (CSR->SUPPORT != 0) CSR->STATUS = "Support";
    else if (CSR->STATNUM != 0) CSR->STATUS = "Closed";
    else CSR->STATUS = LOCALREQUEST == request::Insert ? "New Call" : "Open Call";
    return true;
}

// Fills the ticket from the call, writes the call's archive row through CLOSE, and adds the ticket
// last. It does not remove the stored call; write_change does that after a 0.
int CallForm::SYS_SUPPORT() {
    rt::Table& csp = rt::table(FILECSPT);
    const steps::CounterRule rules{0, {CSP_CL_KEY, CLP_CL_KEY}};
    // The ticket form draws on the same counter, so tickets opened there and transferred from here
    // share one series.
    const std::optional<std::int32_t> number = steps::next_number(STP.COUNTGNR, rules);
    // A number can be missing while the table error is 0. Returning that 0 would read as success
    // and let write_change erase the call, so the driver code stands in.
    if (!number) return rt::table_error() ? rt::table_error() : rt::code::driver;
    // Fields not set below must start blank and not carry over from a ticket handled earlier.
    csp.clear();
    CSP->SUPNUM = *number;
    CSP->CALLNUM = CSR->CALLNUM;
    CSP->OPNDATE = rt::today();
    CSP->OPNTIME = rt::clock();
    CSP->DEPTID = CSR->DEPTID;
    CSP->DEPTNAME = CSR->DEPTNAME;
    CSP->DPHONE.set_units(CSR->DPHONE.units());
    CSP->CUSTNAME = CSR->CUSTNAME;
    CSP->CPHONE.set_units(CSR->CPHONE.units());
    CSP->SUPID = CSR->PROBID;
    CSP->SUPCAT = CSR->PROBCAT;
    rt::field(CSP.SUPDESC).set(rt::field(CSR.PROBDESC).str());
    CSP->PRIORITY = CSR->PRIORITY;
    CSP->SEVERITY = CSR->SEVERITY;
    CSP->SUPABST = CSR->PROBABST;
    CSP->SOLUID = CSR->SOLUID;
    CSP->SOLUTYPE = CSR->SOLUTYPE;
    // A call keeps the person who opened it in ASSID and ASNAME. In the ticket that person becomes
    // the originator, and the assignee is set separately below.
    CSP->ORID = CSR->ASSID;
    CSP->ORNAME = CSR->ASNAME;
    CSP->STATUS = "New Ticket";
    CSP->STATNUM = 0;
    if (ASSIGN_HLD.blank()) {
        CSP->ASNAME = "Help Desk Transfer";
    } else {
        rt::Table& usr = rt::table(FILEUSER);
        usr.clear();
        USR->UNAME = ASSIGN_HLD;
        usr.get(USR_UR_KEY);
        if (ok()) {
            CSP->ASNAME = ASSIGN_HLD;
            CSP->ASSID = USR->USRNUM;
        }
    }
    // On an archive error the ticket is not added, and the caller gets that first error.
    if (const int e = CLOSE("Support")) return e;
    csp.add();
    return rt::table_error();
}

// A new call that is transferred or closed at once does not enter the open calls.
int CallForm::write_insert() {
    if (CSR->SUPPORT != 0) return SYS_SUPPORT();
    if (CSR->STATNUM != 0) return CLOSE("Closed");
    table().add();
    return rt::table_error();
}

std::int32_t CallForm::write_change() {
    if (CSR->SUPPORT == 0 && CSR->STATNUM == 0) return ui::Form::write_change();
    // The stored call, as read by the list under its watch, leaves the open calls.
    const int e = CSR->SUPPORT != 0 ? SYS_SUPPORT() : CLOSE("Closed");
    // The open call is erased after its archive row, and for a transfer its ticket, went in
    // without error. The next test needs e as well as ok(), because ok() sees the latest operation
    // alone. The result is 0 or 1, unlike the table error that write_insert returns.
    if (e == 0) table().erase();
    if (e == 0 && ok()) return 0;
    later_write_error();
    return 1;
}

}  // namespace service

void FORMDESK() {
    service::CallForm().run();
    GLOBALRESPONSE = response::Cancelled;  // the list refills its page after every save
}

void FORMMYCL() {
    service::CallForm(service::CallVariant::Mine).run();
    // Set after run(), so it replaces whatever response the form left, as FORMDESK does.
    GLOBALRESPONSE = response::Cancelled;
}
