// vlmservc's start-up, its frame and its exit.
#include "programs/vlmservc/vlmservc.h"

#include <string>
#include <string_view>

#include "common/dictionary/catalog.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/services/customer_cache.h"
#include "common/services/frame.h"
#include "common/services/records.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/signon.h"
#include "common/services/splash.h"
#include "common/services/warnings.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/secrets.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "service/logon.h"
#include "service/solutions_cache.h"

namespace vlmservc {
namespace {

// Registration follows this order. Each table named in ri_rules() and each one VLMMAIN holds open
// must be in this list.
const rt::TableDecl* const kTables[] = {
    &FILECLPT, &FILECLRQ, &FILECLRV, &FILECSAS, &FILECSDB, &FILECSPF, &FILECSPT, &FILECSRV, &FILECTSS, &FILECUST,
    &FILEDEPT, &FILEDEVC, &FILEDPAS, &FILEERHW, &FILEERSW, &FILEHBAS, &FILEHUBS, &FILEINAS, &FILEIPAD, &FILEIVSW,
    &FILEMNTR, &FILEMODM, &FILEPHUB, &FILEPRDT, &FILEPRSM, &FILEPRTR, &FILEPSVR, &FILERQST, &FILERRHW, &FILERRSW,
    &FILESSDB, &FILESTUP, &FILESWNT, &FILESWWK, &FILESYSM, &FILETMCS, &FILETMCT, &FILETMDP, &FILETMSM, &FILETMUR,
    &FILETMUS, &FILETYSS, &FILEUSER, &FILEVNDR, &FILEWKST, &ILNDLGCL,
};
// Ties the list to the count the header states: a table added or dropped stops the build until
// both are brought into line.
static_assert(std::size(kTables) == 46);

using A = rt::StdAction;
constexpr const char* kSeparator = services::kMenuSeparator;
// One constant serves the menu entry, the toolbar button and the rights check in VLMMAIN, so the
// three can't drift apart.
constexpr const char* kSchedule = "UPDSSCHD";

// The first field is the depth: 0 heads a menu, 1 is an item under it, 2 an item of the submenu
// opened by the last 1. An entry names a procedure or a standard action, never both; headings,
// separators and the disabled item have neither. Order matters, since items are numbered by
// position: inserting one shifts the number of every later item.
const services::MenuEntry kMenu[] = {
    {0, "&File", "", nullptr, A::None},
    {1, "P&rint Setup...", "Setup Printer", nullptr, A::PrintSetup},
    {1, kSeparator, "", nullptr, A::None},
    {1, "S&ystem User Information", "", "UPDUINFO", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "Build &Active Customers", "Refresh Workstation Customer Database", "BLDACUST", A::None},
    {1, "&Update Customer Master", "Update Server Customer Database", "BLDSCUST", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "Build &Support Solutions", "Refresh Workstation Support Solutions", "BLDASOLU", A::None},
    {1, "Up&date Solutions Master", "Update Server Support Solutions", "BLDSSOLU", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "Change &Password", "", "SYSPASSW", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "E&xit", "Exit this application", nullptr, A::Close},
    {0, "H&elp Desk", "System Management Services", nullptr, A::None},
    {1, "&Update Help Desk", "Update Customer Service Calls", "UPDHDESK", A::None},
    {1, "&My Help Desk Calls", "Update My Help Desk Calls", "UPDMYCAL", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Help Desk History", "View Help Desk History", "ARCHHPDK", A::None},
    {0, "&Systems Support", "", nullptr, A::None},
    {1, "&Update Systems Support", "Update Systems Support Tickets", "UPDSSPRT", A::None},
    {1, "Update Support &Schedule", "Update Systems Support Schedule", kSchedule, A::None},
    {1, "&My Support Tickets", "System Support Tickets", "UPDSASSN", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "S&ystems Support History", "View Systems Support History", "ARCHSSPT", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "Support &Categories", "", "UPDPROBS", A::None},
    {0, "&Database", "", nullptr, A::None},
    {1, "&Department Database", "Update System Departments", "UPDDEPTS", A::None},
    {1, "&Customer Database", "Update Master Customer Database", "UPDCUSDB", A::None},
    {1, "&IP Address Database", "View IP Address Database", "UPDIPADR", A::None},
    {0, "&Reports", "Systems Management Reports", nullptr, A::None},
    {1, "&Help Desk", "Help Desk Calls Reports", nullptr, A::None},
    {2, "&Open Calls", "Print Open Customer Service Calls", "PRTOPNCL", A::None},
    {2, "Open Calls by &HD Rep", "Open Help Desk by Rep ", "BLDOHASN", A::None},
    {2, "Open Calls by Ca&tegory", "Open Help Desk by Category", "BLDOHCAT", A::None},
    {2, "Open Calls Su&mmary", "Open Help Desk Summary", "BLDOHSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Archived Calls", "Print Archived Service Calls", "PRTCLOCL", A::None},
    {2, "Archive Calls by &Department", "Print Calls Analysis by Department", "BLDHPDPT", A::None},
    {2, "Archive Calls by C&ustomer", "Print Calls Analysis by Customer", "BLDHPCUS", A::None},
    {2, "Archive Calls by HD &Rep", "Print Calls Analysis by Representative", "BLDHPUSR", A::None},
    {2, "Archive Calls by &Category", "Print Calls Analysis by Category", "BLDHPCAT", A::None},
    {2, "Archive Calls &Summary", "Print Call Analysis Summary", "BLDHPSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Arch Calls by Range of Dates - List", "Archived Calls by Range of Dates ", "PRTRGCL1", A::None},
    {2, "Arch Calls by Range of Dates - Detail", "Archived Calls by Range of Dates", "PRTRGCL2", A::None},
    {2, "Arch Calls by Range of Dates - By HD Rep", "Arch Calls by Range of Dates - By HD Rep", "PRTRGCL4",
     A::None},
    {2, "Arch Calls by Range of Dates - Summary", "", "BLDRGCL3", A::None},
    {1, "&System Support", "", nullptr, A::None},
    {2, "&Open Tickets", "Print Open Support Tickets", "PRTOPNTK", A::None},
    {2, "Open Tickets by Ass&ignment", "Print Open Analysis by Assignment", "BLDOPASN", A::None},
    {2, "Open Tickets by Cat&egory", "Print Open Analysis by Category", "BLDOPCAT", A::None},
    {2, "O&pen Support Summary", "Print Open Support Summary", "BLDOSSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Archived &Tickets", "Print Archived Support Tickets", "PRTCLOTK", A::None},
    {2, "Arch Tickets by &Department", "Print Support Analysis by Department", "BLDTMDPT", A::None},
    {2, "Arch Tickets by C&ustomer", "Print Support Analysis by Customer", "BLDTMCUS", A::None},
    {2, "Arch Tickets by &Assignment", "Print Support Analysis by Assignment", "BLDARASN", A::None},
    {2, "Arch Tickets by &Category", "Print Support Analysis by Category", "BLDARCAT", A::None},
    {2, "Archive Support Su&mmary", "Print Achive Support Summary", "BLDASSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Arch Tickets by Range of Dates - List", "Archive Tickets by Range of Tickets", "PRTRGTK1", A::None},
    {2, "Arch Tickets by Range of Dates - Detail", "Archive Tickets by Range of Dates - Detail", "PRTRGTK2",
     A::None},
    {2, "Arch Tickets by Range of Dates - By Tech", "Arch Tickets by Range of Dates - By Tech", "PRTRGTK4",
     A::None},
    {2, "Arch Tickets by Range of Dates - Summary", "Arch Tickets by Range of Dates - Summary", "BLDRGTK3",
     A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "My Support &Tickets", "Systems Support Assignments", "PRTWKSHT", A::None},
    {1, "Active &Customers Report", "Active Customers Report", "PRTACUST", A::None},
    {0, "&Window", "Create and Arrange windows", nullptr, A::None},
    {1, "&Cascade", "Stack all open windows", nullptr, A::Cascade},
    {1, "&Arrange Icons", "Align all window icons", nullptr, A::ArrangeIcons},
    {1, "Close All &Windows", "Close All Windows", nullptr, A::None},  // disabled
    {0, "&Help", "Help", nullptr, A::None},
    {1, "&Contents", "View the contents of the help file", nullptr, A::HelpContents},
    {1, "&Search for Help On...", "Search for help on a subject", nullptr, A::HelpSearch},
    {1, "&How to Use Help", "How to use Help", nullptr, A::HelpOnHelp},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&About Marlo/Velmora", "", "SPLASHWIN", A::None},
};

// Each button starts a procedure that a menu entry also starts, so both ways in meet the same
// checks in VLMMAIN.
const services::ToolEntry kToolbar[] = {
    {2, "Update Help Desk", "VLMDESK1.ICO", "UPDHDESK"},
    {30, "My Help Desk Calls", "VLMMYCAL.ICO", "UPDMYCAL"},
    {58, "Update Systems Support", "VLMSUPRT.ICO", "UPDSSPRT"},
    {86, "My Support Assignments", "VLMMYSUP.ICO", "UPDSASSN"},
    {114, "Systems Support Schedule", "VLMSCHD.ICO", kSchedule},
    {142, "Update Customers", "VLMCUSTM.ICO", "UPDCUSDB"},
    {170, "Update Support Categories", "HELP_1.ICO", "UPDPROBS"},
};

// Reports that run on the frame's own thread: the frame waits for them.
constexpr std::string_view kCalledOnTheFrame[] = {"BLDOPASN", "BLDOPCAT", "BLDOSSUM"};

// The number of "Close All Windows", which stays disabled.
int close_all_number() {
    // Counts down through the menu as the frame numbers it: "&File" is -1, "P&rint Setup..." is
    // -2, the separator is passed over and "S&ystem User Information" is -3. With the present menu
    // the search ends at -60.
    int n = 0;
    for (const services::MenuEntry& e : kMenu) {
        // Separators take no number, but headings do, so only separators are skipped.
        if (std::string_view(e.text) == kSeparator) continue;
        --n;
        // The match is on the exact text, ampersand included; rewording the entry in kMenu means
        // changing it here too.
        if (std::string_view(e.text) == "Close All &Windows") return n;
    }
    // Items are numbered from -1 down, so 0 stands for no such entry.
    return 0;
}

// Built from the same two arrays as actions(), which keeps the numbers of the window's controls in
// step with the list run_frame gets.
rt::WindowDef frame_window() { return services::frame_window(kFrameTitle, "VLMCSERV.ICO", kMenu, kToolbar); }

// The schedule right: the signed-on user's supervisor flag, read afresh.
bool CHECK_USERS() {
    // A refusal is shown here, so the caller has only to drop the action.
    if (services::is_supervisor()) return true;
    services::refuse_right("SPRGRP", rt::Icon::Information);
    return false;
}

// Whether a missing notify has been said: once a run, not every idle minute.
bool notify_missing_said = false;

// The program is tried first on every call, even after the message has been shown, so a notify
// that becomes available later is still started. The flag silences only the message.
void SYSNOTIFY() {
    if (rt::run_program(kNotifyProgram) || notify_missing_said) return;
    notify_missing_said = true;
    // Idle work runs off every thread: the box waits on a thread of its own.
    rt::start([] {
        rt::message(services::missing_program("Auto Notify", kNotifyProgram, "vlmservc"), "Auto Notify",
                    rt::Icon::Information);
    });
}

// With no FILESTUP record the buffer is cleared, so SWITCH5 reads as blank and no idle work is
// set. The switch is read once at start-up; changing it later has no effect on this hook until the
// next run.
void CHECK_NOTIFY() {
    if (!services::records::read_first(FILESTUP)) services::records::clear(FILESTUP);
    // The interval is in hundredths of a second: 6000 makes the one minute the header speaks of.
    if (!STP->SWITCH5.blank()) rt::set_idle(SYSNOTIFY, 6000);
}

// The start-up check of the shared tables: the first failing test's text.
std::string CHECK_FILES() {
    // The common checks come first, and their text is passed on unchanged; the two tests below are
    // this program's own.
    if (std::string error = services::CHECK_FILES(); !error.empty()) return error;
    services::records::read_first(FILEDEPT);
    // The test looks at the name field rather than the result of the read, so a first department
    // with a blank name counts as missing too.
    if (DEP->DNAME.blank()) return "Create Department Database";
    services::records::read_first(FILECTSS);
    if (CSS->CATNAME.blank()) return "Create Systems Support Database";
    // An empty string means that every test passed; VLMMAIN relies on that to go on.
    return {};
}

// Passed to SYSLOGON as before_splash, so it belongs to the sign-on and not to the opening of the
// frame.
void signed_on_caches() {
    LOG_WORKSTATION();
    BLDACUST();
    BLDASOLU();
}

}  // namespace

// The span points at a static array and stays valid for the whole run.
std::span<const rt::TableDecl* const> tables() { return kTables; }

// The result follows the menu's order and then the toolbar's, which is the numbering
// close_all_number() counts along.
std::vector<services::FrameAction> actions() { return services::frame_actions(kMenu, kToolbar); }

void init() {
    // Resetting the flag lets a further initialisation in the same process report a missing notify
    // again.
    notify_missing_said = false;
    services::init_program(tables(), "Customer Service Management");
}

void _main() {
    // When start-up fails, neither the help document is set nor the frame opened. The registry
    // goes in here because the frame's actions look their procedures up by name.
    if (!services::start_program(tables(), ri_rules(), registry())) return;
    rt::set_help_contents("VLMSERVC");
    VLMMAIN();
}

// Runs the frame from opening to exit. The window opens first, then the tables are checked; a
// failure shows its text and ends the program before any sign-on, idle hook or exit work.
// Otherwise the sign-on starts on a thread of its own, while this thread goes on to run_frame and
// stays there until the frame closes. The sign-off and the two server updates follow, and only
// then are the tables released and the window closed.
void VLMMAIN() {
    services::TableUses uses{&FILECTSS, &FILEDEPT, &FILESTUP, &FILEUSER, &ILNDLGCL};
    rt::Window w(frame_window());
    w.open();
    if (const std::string error = CHECK_FILES(); !error.empty()) {
        services::show_access_error(error, rt::Icon::Information);
        return;
    }
    services::SignOn settings;
    settings.flag = "SVCGRP";
    settings.icon = "VLMCSERV.ICO";
    settings.error_icon = rt::Icon::Information;
    // Taken here, on the frame's own thread; inside the lambda below, current_thread() would name
    // the sign-on's thread instead.
    settings.frame_thread = rt::current_thread();
    settings.before_splash = signed_on_caches;
    // The settings are captured by value, so the new thread has its own copy and doesn't depend on
    // this function's locals.
    rt::start([settings] { SYSLOGON(settings); });
    CHECK_NOTIFY();

    const std::vector<services::FrameAction> list = actions();
    const int close_all = close_all_number();
    // Enabling the menus as a whole could also turn on "Close All Windows", so it is disabled
    // again after every call, whichever way the menus were switched. The number is captured by
    // value, and a frame without that item is left alone.
    auto enable = [close_all](rt::Window& frame, bool on) {
        services::enable_menus(frame, on);
        if (rt::MenuItemDef* m = frame.menu_item(close_all)) m->disabled = true;
    };
    services::run_frame(
        w, list,
        [](const services::FrameAction& a) {
            // Handles an action by its procedure name, whether it came from the menu or from a
            // button.
            const std::string_view name = a.procedure;
            // The right is checked at each request for the schedule, before anything is started;
            // other procedures pass without this check.
            if (name == kSchedule && !CHECK_USERS()) return;
            bool on_frame = false;
            for (std::string_view c : kCalledOnTheFrame) on_frame = on_frame || c == name;
            // A name in kCalledOnTheFrame is looked up and called directly, so the frame waits
            // until it returns; the rest go through services::start. BLDOPCAT, for example, runs
            // here, while BLDOHCAT is started.
            if (on_frame)
                services::running().find(name, a.title)();
            else
                services::start(name, a.title);
        },
        enable);
    // The frame closed while the sign-on still waited has no user to sign off.
    if (signed_on()) LOG_OFF();
    // Both updates run whenever the frame has been through run_frame, even if nobody signed on.
    // They are the same procedures the File menu offers as updates of the server's customers and
    // solutions.
    BLDSCUST();
    BLDSSOLU();
    // The five tables stay held through the sign-off and both updates, and are let go only once
    // that work is done.
    uses.release();
    w.close();
    GLOBALRESPONSE = 2;
}

}  // namespace vlmservc
