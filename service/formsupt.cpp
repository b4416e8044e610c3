// FORMSUPT, the ticket form, and FORMSCHD, its variant for tickets planned
// for a later day: members of the call-and-ticket form family.
#include <string>

#include "common/dictionary/customers.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "common/services/calendar.h"
#include "common/services/registry.h"
#include "common/services/warnings.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "service/desk_form.h"
#include "service/tickets.h"

namespace service {
namespace {

namespace def = rt::def;
using ui::field_use;

// The two print procedures belong to one button: declaration picks PRTSCHED for the schedule and
// PRTSUPRT for the ticket form.
const services::ByName ARCHSSPT2{"ARCHSSPT2", "Support History"}, FORMCSAS{"FORMCSAS", "Customer Assets Profiles"},
    UPDCSPRF2{"UPDCSPRF2", "Customer System Profiles"}, PRTSUPRT{"PRTSUPRT", "Print Support Ticket"},
    PRTSCHED{"PRTSCHED", "Print Scheduled Support Ticket"};

// Tells whether the latest table operation succeeded, so nothing else may touch a table between
// that operation and this test.
bool ok() { return rt::table_error() == rt::code::none; }

// The values follow the order in which ticket_window adds its controls, prompts counted. The icon
// buttons are drawn at the top but added last, which gives them 40 to 47.
constexpr DeskControls kTicket{.customer = 10,
                               .department = 14,
                               .category = 18,
                               .system = 20,
                               .incident = 22,
                               .solution = 31,
                               .assign = 33,
                               .information = 40,
                               .history = 41,
                               .assets = 42,
                               .profiles = 43,
                               .print = 44,
                               .clear = 45,
                               .save = 46,
                               .exit = 47};
// The entry comes right after the assignee list at 33. Its two prompts are added after it, unlike
// in the other rows; putting one before it would make the entry 35.
enum Control : int { kTaskTime = 34 };

// The same count for schedule_window: the date is the fourth control, the calendar button the
// fifth, and the customer the ninth. The solution stays 0, since this window has none.
constexpr DeskControls kSchedule{.customer = 9,
                                 .department = 13,
                                 .category = 17,
                                 .system = 19,
                                 .incident = 21,
                                 .assign = 30,
                                 .date = 4,
                                 .information = 33,
                                 .history = 34,
                                 .assets = 35,
                                 .profiles = 36,
                                 .print = 37,
                                 .clear = 38,
                                 .save = 39,
                                 .exit = 40};
// In the ticket window 5 is the place of a prompt, so control_event tests schedule_ before it
// compares with this value.
enum ScheduleControl : int { kCalendar = 5 };

// Both forms share the ticket texts and customer rules. The schedule adds a required assignee and
// the customer look-up at each event of a stored record; assignee_checked keeps its default of
// true for both.
DeskOptions options(bool schedule) {
    return {.incomplete = "Support Ticket is Incomplete",
            .icon = rt::Icon::Exclamation,
            .window_icon = "VLMSUPRT.ICO",
            .assignee_required = schedule,
            .always_find_customer = schedule,
            .ticket_customers = true};
}

// A prompt and its control on one row.
struct Rows {
    // A reference, so the rows go straight into the window being built; that window has to outlive
    // this helper.
    rt::WindowDef& d;
    // The field starts 2 units after its prompt: "Support Ticket:" at x = 4 with a prompt width of
    // 50 puts its field at 56. The prompt goes in first, so a field's number is one above its
    // prompt's.
    void pair(const char* prompt, rt::ControlDef field, int x, int y, int w, const char* status = "", int pw = 48) {
        d.add(def::prompt(prompt).place(x, y, pw, 10));
        field.place(x + pw + 2, y, w, 10);
        field.status_text = status;
        d.add(field);
    }
    // The icon buttons along the top.
    void icons(std::initializer_list<std::array<const char*, 3>> list, int default_at) {
        // default_at counts from 0, so the 6 that both windows pass means the seventh button, the
        // save. The buttons step by 26 and the eighth stands at 188.
        int x = 6, n = 0;
        for (const auto& [tip, icon, status] : list) {
            auto b = def::icon_button(icon, tip, status).place(x, 4, 22, 20);
            b.default_button = n++ == default_at;
            d.add(b);
            x += 26;
        }
    }
};

rt::ControlDef combo(const char* picture, rt::Use use) {
    auto c = def::combo(picture, use);
    c.drop = 5;
    return c;
}

// The task time entry is bound to the caller's variable, which must live as long as the window.
rt::WindowDef ticket_window(int& task) {
    rt::WindowDef d;
    d.title = "Update Systems Support Tickets";
    d.at = rt::Rect{0, 0, 345, 214};
    d.icon = "VLMSUPRT.ICO";
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
    Rows r{d};
    r.pair("Support Ticket:", def::string("@n_8", field_use(CSP.SUPNUM)), 4, 32, 36, "", 50);
    r.pair("Open Date:", def::string("@d2", field_use(CSP.OPNDATE)), 94, 32, 40, "", 38);
    r.pair("Open Time:", def::string("@t3", field_use(CSP.OPNTIME)), 176, 32, 34, "", 38);
    r.pair("Status:", def::string("@s10", field_use(CSP.STATUS)), 252, 32, 44, "", 28);
    r.pair("Customer:", combo("@s40", field_use(CSP.CUSTNAME)), 4, 50, 120, "Customer Name");
    r.pair("Cust Phone:", def::entry("@P(###)###-####P", field_use(CSP.CPHONE)), 180, 50, 60, "Customer Phone");
    r.pair("Department:", def::drop_list("", field_use(CSP.DEPTNAME)), 4, 64, 120, "Department Name");
    r.pair("Dept Phone:", def::string("@p(###)###-####p", field_use(CSP.DPHONE)), 180, 64, 60);
    r.pair("Supt Category:", def::drop_list("", field_use(CSP.SUPCAT)), 4, 78, 120, "Support Category");
    r.pair("System:", def::drop_list("", field_use(CSP.SYSNAME)), 180, 78, 110, "System Name");
    r.pair("Incident:", def::entry("@s60", field_use(CSP.SUPABST)), 4, 92, 270, "Problem Abstract");
    r.pair("Priority:", def::spin("@n1", field_use(CSP.PRIORITY), 1, 5), 4, 106, 24, "Problem Priority");
    r.pair("Severity:", def::spin("@N1", field_use(CSP.SEVERITY), 1, 5), 180, 106, 24, "Support Severity");
    r.pair("Comments:", def::text(field_use(CSP.SUPDESC)), 4, 120, 285, "Comments");
    // Raises the comments field just added from 10 to 32, so it ends at 152, above the group at
    // 156.
    d.controls.back().at->h = 32;
    // Deep enough that "Close Ticket" stays clear of its bottom border.
    d.add(def::group("Resolution").place(4, 156, 337, 56));
    r.pair("Solution:", combo("@s40", field_use(CSP.SOLUTYPE)), 10, 166, 110, "Systems Support Solution");
    r.pair("Assign:", def::drop_list("", field_use(CSP.ASNAME)), 180, 166, 100, "Assigned To Name");
    // The entry works on a plain number whose last two digits are minutes: 1:30 is 130. time_of
    // and hours_minutes convert between that and the record.
    auto entry = def::entry("@p##:##p", rt::Use(task)).place(60, 180, 28, 10);
    entry.status_text = "Task Time";
    rt::add(d, kTaskTime, entry);
    d.add(def::prompt("Hrs:Min").place(92, 180, 30, 10));
    d.add(def::prompt("Task Time:").place(10, 180, 48, 10));
    r.pair("Opened:", def::string("@s30", field_use(CSP.ORNAME)), 180, 180, 100);
    // No event handler answers this box. Its STATNUM is read at the save, where a value other than
    // 0 sends the ticket to the archive.
    auto close = def::check("Close Ticket", field_use(CSP.STATNUM)).place(10, 192, 70, 10);
    close.status_text = "Close Support Ticket";
    d.add(close);
    r.icons({{"Systems Support Information", "HELP_1.ICO", ""},
             {"Support History", "VLMHSTRY.ICO", ""},
             {"Assets Profile", "VLMASSET.ICO", "View Assets Profile"},
             {"Systems Profiles", "VLMSYSTM.ICO", "View Systems Profiles"},
             {"Print Ticket", "VLMPRINT.ICO", "Print Support Ticket"},
             {"Clear Screen", "VLMCLEAR.ICO", ""},
             {"Save Ticket", "VLMSAVE.ICO", ""},
             {"Exit", "VLMCLOSE.ICO", ""}},
            6);
    d.add(def::line().place(4, 27, 337, 1));
    d.add(def::line().place(4, 45, 337, 1));
    return d;
}

rt::WindowDef schedule_window() {
    rt::WindowDef d;
    d.title = "Update Systems Support Schedule";
    d.at = rt::Rect{0, 0, 341, 199};
    d.icon = "VLMSCHD.ICO";
    d.font = {"Times New Roman", 8};
    d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
    Rows r{d};
    r.pair("Support Ticket:", def::string("@n_8", field_use(CSP.SUPNUM)), 4, 32, 36, "", 50);
    // The scheduled date is kept in the ticket's open date, so CHECK_DATE, the default of tomorrow
    // and the calendar button work on OPNDATE.
    r.pair("Scheduled Date:", def::entry("@d2", field_use(CSP.OPNDATE)), 94, 32, 44, "Open Date", 54);
    auto calendar = def::button("").place(196, 30, 14, 13);
    calendar.icon = "VLMSCHD.ICO";
    calendar.tip = "Calendar";
    rt::add(d, kCalendar, calendar);
    r.pair("Open Time:", def::string("@t3", field_use(CSP.OPNTIME)), 220, 32, 40, "", 38);
    r.pair("Customer:", combo("@s20", field_use(CSP.CUSTNAME)), 4, 50, 120, "Customer Name");
    r.pair("Cust Phone:", def::entry("@P(###)###-####P", field_use(CSP.CPHONE)), 180, 50, 60, "Customer Phone");
    r.pair("Department:", def::drop_list("", field_use(CSP.DEPTNAME)), 4, 64, 120, "Department Name");
    r.pair("Dept Phone:", def::string("@p(###)###-####p", field_use(CSP.DPHONE)), 180, 64, 60);
    r.pair("Supt Category:", def::drop_list("", field_use(CSP.SUPCAT)), 4, 78, 120, "Support Category");
    r.pair("System:", def::drop_list("", field_use(CSP.SYSNAME)), 180, 78, 110, "System Name");
    r.pair("Incident:", def::entry("@s60", field_use(CSP.SUPABST)), 4, 92, 270, "Problem Abstract");
    r.pair("Priority:", def::spin("@n1", field_use(CSP.PRIORITY), 1, 5), 4, 106, 24, "Problem Priority");
    r.pair("Severity:", def::spin("@N1", field_use(CSP.SEVERITY), 1, 5), 180, 106, 24, "Support Severity");
    r.pair("Comments:", def::text(field_use(CSP.SUPDESC)), 4, 120, 285, "Comments");
    // The field is 36 high here and ends at 156, above the group at 162.
    d.controls.back().at->h = 36;
    d.add(def::group("Resolution").place(4, 162, 333, 32));
    r.pair("Assigned:", def::drop_list("", field_use(CSP.ASNAME)), 10, 174, 100, "Assigned To Name");
    r.pair("Opened By:", def::string("@s30", field_use(CSP.ORNAME)), 180, 174, 100);
    r.icons({{"Support  Information", "HELP_1.ICO", "Systems Support Information"},
             {"Support History", "VLMHSTRY.ICO", ""},
             {"Customer Assets Profile", "VLMASSET.ICO", "View Customer Assets Profile"},
             {"System Profile", "VLMSYSTM.ICO", "View Customer System Profile"},
             {"Print Support Ticket", "VLMPRINT.ICO", ""},
             {"Clear Screen", "VLMCLEAR.ICO", ""},
             {"Save", "VLMSAVE.ICO", ""},
             {"Exit", "VLMCLOSE.ICO", ""}},
            6);
    d.add(def::line().place(4, 27, 333, 1));
    d.add(def::line().place(4, 46, 333, 1));
    return d;
}

// The task time is kept as a time of day; the form takes it as hours and minutes.
std::int32_t time_of(int hours_minutes) {
    if (hours_minutes <= 0) return 0;
    // A time of day counts hundredths of a second from midnight plus 1, which leaves 0 for no
    // time. 130 gives 1 * 3600 + 30 * 60 = 5400 seconds and so 540001. Minutes above 59 carry
    // over: 175 gives 8100 seconds, the same as 215. The largest four-digit entry, 9999, gives
    // 36234001 and fits the 32 bits.
    return (hours_minutes / 100 * 3600 + hours_minutes % 100 * 60) * 100 + 1;
}
// The way back from time_of: 540001 gives 5400 seconds, then 1 hour as 100 plus 30 minutes, so
// 130. Leftover seconds are dropped, and 0 stays 0.
int hours_minutes(std::int32_t time) {
    if (time <= 0) return 0;
    const std::int32_t seconds = (time - 1) / 100;
    return seconds / 3600 * 100 + seconds % 3600 / 60;
}

// One class serves both windows, with schedule_ choosing the differences. The shared CSP record
// holds the ticket, and TASK_HLD holds the task time in the shape the entry needs. A save runs
// before_pass, which checks the entries, looks up the assignee and sets the status; write_insert
// or write_change then goes by STATNUM to the open tickets or the archive.
class TicketForm final : public DeskForm {
public:
    // declaration runs before schedule_ and TASK_HLD are initialized. That is why the flag is
    // passed as an argument and captured by value, and not read through self.
    explicit TicketForm(bool schedule)
        : DeskForm(declaration(this, schedule), ticket_record(), schedule ? kSchedule : kTicket, options(schedule)),
          schedule_(schedule) {}

private:
    static ui::FormDecl declaration(TicketForm* self, bool schedule) {
        // Must be the same choice as the one the constructor passes to DeskForm; otherwise the
        // window's buttons and the shared event handling would go by different numbers.
        const DeskControls& c = schedule ? kSchedule : kTicket;
        ui::FormDecl f;
        f.table = &FILECSPT;
        f.also = {&FILECLPT, &FILECSDB, &FILECTSS, &FILECUST, &FILEDEPT, &FILESTUP, &FILESYSM, &FILETYSS, &FILEUSER};
        // Only the place of TASK_HLD matters at this point. Its initializer sets it to 0 after the
        // base is built, and after_open gives it the ticket's value.
        f.window = schedule ? schedule_window() : ticket_window(self->TASK_HLD);
        f.ok = c.save;
        f.cancel = c.exit;
        f.first = schedule ? c.date : c.customer;
        f.del = schedule;  // the schedule deletes before its window opens
        f.keys = {{CSP_CL_KEY, "Call Number Key"},
                  {CSP_DATE_KEY, "Open Date Key"},
                  {CSP_DP_KEY, "Department Key"},
                  {CSP_CS_KEY, "Customer Key"},
                  {CSP_PR_KEY, "Priority Key"},
                  {CSP_STAT_KEY, "Status Key"},
                  {CSP_CAT_KEY, "Category Key"},
                  {CSP_CM_KEY, "By Company"},
                  // A close writes the archive: its number may be there already.
                  {CLP_CL_KEY, "Call Number Key"}};
        f.primed_differs = true;  // the number, status and people come after the snapshot
        f.steps_unchanged = true;
        f.lists = lists(self, c);
        f.children = {
            information(self, c),
            {.button = c.history, .procedure = ARCHSSPT2, .before = [schedule] {
                 // The schedule opens the history without a customer. The ticket form needs a
                 // customer number other than 0.
                 if (schedule || CSP->CUSTID != 0) return true;
                 rt::beep(150, 16);
                 return false;
             }},
            profile(self, c.assets, FORMCSAS),
            profile(self, c.profiles, UPDCSPRF2),
            {.button = c.print,
             .procedure = schedule ? std::function<void()>(PRTSCHED) : std::function<void()>(PRTSUPRT),
             .new_thread = true,
             .before = [self] {
                 // CHECK_DATE answers true at once on the ticket form, so one test serves both
                 // windows. An incomplete ticket stops at the first check and does not get the
                 // date box on top.
                 if (self->CHK_FIELDS() && self->CHECK_DATE()) return true;
                 rt::beep(150, 16);
                 return false;
             }},
        };
        return f;
    }

    bool initial_values() override {
        // Nothing is filled in when no number could be taken.
        if (!take_number(STP.COUNTGNR)) return false;
        // A scheduled ticket starts at tomorrow's date with time 1, which is midnight, since 0
        // would mean no time.
        CSP->OPNDATE = schedule_ ? rt::today() + 1 : rt::today();
        CSP->OPNTIME = schedule_ ? 1 : rt::clock();
        CSP->CLSTIME = rt::clock();
        CSP->SEVERITY = 3;
        CSP->PRIORITY = 3;
        CSP->ORNAME = user_name();
        CSP->ORID = user_number();
        // The schedule leaves the assignee for the user to choose, and its status is set in
        // before_pass.
        if (!schedule_) {
            CSP->STATUS = "New Ticket";
            CSP->ASNAME = user_name();
            CSP->ASSID = user_number();
        }
        return true;
    }

    // The task time typed goes into the record; a record read again (another
    // station's version) shows its own.
    bool event() override {
        const rt::Window& w = window();
        // The schedule must be ruled out first, because 34 is its history button. Selected is mere
        // arrival at the entry and brings no new value.
        if (!schedule_ && w.field() == kTaskTime && w.event() != rt::Event::Selected)
            CSP->TSKTIME = time_of(TASK_HLD);
        else if (!schedule_ && CSP->TSKTIME != time_of(TASK_HLD)) {
            // The test above compares in the record's unit, so an entry of 175 matches its stored
            // 810001 and is not rewritten as 215 while the user works. A real difference means the
            // record changed underneath, and the entry follows it.
            TASK_HLD = hours_minutes(CSP->TSKTIME);
            window().display(kTaskTime);
        }
        return false;
    }
    // Fills the entry from the record once it is open, before the first event compares the two.
    void after_open() override { TASK_HLD = hours_minutes(CSP->TSKTIME); }

    // A scheduled date before today is refused.
    bool CHECK_DATE() {
        // Today itself passes and yesterday is refused. The date entry, the print button and the
        // save use this test.
        if (!schedule_ || CSP->OPNDATE >= rt::today()) return true;
        refuse_box("Cannot Past Date Support Tickets");
        window().select(c_.date);
        return false;
    }

    // The assignee's number; a name that is no user's is said and blanked
    // (the schedule keeps it as typed).
    void FIND_ASSID() {
        if (CSP->ASNAME.blank()) return;
        rt::Table& usr = rt::table(FILEUSER);
        usr.clear();
        USR->UNAME = CSP->ASNAME;
        usr.get(USR_UR_KEY);
        // A read without error is not enough: the name found must also equal the one on the
        // ticket, trailing blanks aside, before its number is taken.
        if (ok() && USR->UNAME.clipped() == CSP->ASNAME.clipped()) {
            CSP->ASSID = static_cast<std::int16_t>(USR->USRNUM);
            return;
        }
        if (schedule_) return;
        refuse_box("Cannot Assign Ticket To This Person");
        CSP->ASNAME = "";
    }

    // Empties the entries of a new ticket but keeps its number and open time. The signed-on user
    // becomes the opener again, and on the ticket form the assignee too; the schedule goes back to
    // no assignee and tomorrow's date.
    void CLEAR_WIN() {
        for (auto* s : {&CSP->CUSTNAME, &CSP->DEPTNAME, &CSP->SUPCAT, &CSP->SYSNAME, &CSP->SOLUTYPE}) *s = "";
        CSP->SUPABST = "";
        rt::field(CSP.SUPDESC).set(std::string_view());
        CSP->CPHONE.set_units(0);
        CSP->DPHONE.set_units(0);
        CSP->TSKTIME = 0;
        CSP->STATNUM = 0;
        CSP->ORNAME = user_name();
        CSP->ORID = user_number();
        CSP->ASNAME = schedule_ ? "" : user_name();
        if (!schedule_) CSP->ASSID = user_number();
        if (schedule_) CSP->OPNDATE = rt::today() + 1;
        CSP->PRIORITY = CSP->SEVERITY = 3;
        // Goes to 0 together with TSKTIME, so event() finds the two in agreement.
        TASK_HLD = 0;
        FILL_ALL();
    }

    // The control numbers come from c_, which differs per window, so this is a chain of
    // comparisons and not a switch. What shared_event has handled is not looked at again.
    void control_event(int c) override {
        if (shared_event(c)) return;
        rt::Window& w = window();
        if (c == c_.assign) {
            // The schedule saves a name that is no user's as it stands.
            if (schedule_ && w.in_accept_all()) return;
            if (!CSP->ASNAME.blank() && CHECK_ASSIGN()) w.display();
            return;
        }
        // On the ticket form c_.date is 0 and CHECK_DATE passes at once, so the branch has no
        // effect there.
        if (c == c_.date) {
            // Arriving at the date is no entry made in it.
            if (w.event() != rt::Event::Selected) CHECK_DATE();
            return;
        }
        if (schedule_ && c == kCalendar) {
            if (w.event() != rt::Event::Accepted) return;
            // The chosen date is not tested here; a past one is refused by CHECK_DATE at the print
            // or the save.
            CSP->OPNDATE = TINCALENDARSTYLE1(CSP->OPNDATE);
            w.display();
            return;
        }
        if (c == c_.clear) {
            if (w.event() != rt::Event::Accepted) return;
            // For a stored ticket confirm_clear does not answer true, so its result is left unused
            // and the fields stay.
            if (LOCALREQUEST != request::Insert) {
                confirm_clear();
                return;
            }
            if (confirm_clear()) CLEAR_WIN();
            w.select(schedule_ ? c_.date : c_.customer);
        }
    }

    bool before_pass() override {
        // Both checks come before the solution cache is touched, so a refused save leaves it as it
        // was.
        if (!CHK_FIELDS() || !CHECK_DATE()) return false;
        const bool inserting = LOCALREQUEST == request::Insert;
        // A new ticket without a customer phone takes the department's; on a stored one an empty
        // phone is kept.
        if (inserting && CSP->CPHONE.units() == 0) CSP->CPHONE.set_units(CSP->DPHONE.units());
        FIND_PROB();
        // The solution cache first, on its own; the ticket is saved whatever it met.
        UPD_SOLUT();
        // The assignee's number has to be in the record before the row is written.
        FIND_ASSID();
        // The schedule has no close box, so its tickets are saved as open whatever the record
        // held, and both write methods then take their open path.
        if (schedule_) CSP->STATNUM = 0;
        // Runs after the line above, so a schedule save gives "New Ticket" even for a stored
        // ticket, while the ticket form gives a stored one "Opn Ticket". That text just fills the
        // ten characters of the status picture @s10.
        if (CSP->STATNUM != 0) CSP->STATUS = "Closed";
        else CSP->STATUS = inserting || schedule_ ? "New Ticket" : "Opn Ticket";
        return true;
    }

    // A new ticket closed at once goes to the archive only.
    int write_insert() override {
        if (CSP->STATNUM != 0) return CLOSE("Closed");
        table().add();
        return rt::table_error();
    }

    std::int32_t write_change() override {
        if (CSP->STATNUM == 0) return ui::Form::write_change();
        // The stored ticket, as read by the list under its watch, leaves the open tickets.
        const int e = CLOSE("Closed");
        // Erased after the archive row went in, so a failed archive write leaves the open ticket
        // in place. The next line needs both tests, since ok() knows the latest operation alone.
        if (e == 0) table().erase();
        if (e == 0 && ok()) return 0;
        later_write_error();
        return 1;
    }

    // Fixed for the life of the form, because the window and control numbers were chosen from the
    // same flag.
    const bool schedule_;
    int TASK_HLD = 0;  // the task time as hours and minutes
};

}  // namespace
}  // namespace service

void FORMSUPT() {
    service::TicketForm(false).run();
    GLOBALRESPONSE = response::Cancelled;  // the list refills its page after every save
}

void FORMSCHD() {
    // A delete answers whether it removed the ticket; every other way out answers 2.
    const bool deleting = GLOBALREQUEST == request::Delete;
    service::TicketForm(true).run();
    // After a delete the form's own response is left standing for the caller to read.
    if (!deleting) GLOBALRESPONSE = response::Cancelled;
}
