// vlmadmin's start-up and its frame.
#include "programs/vlmadmin/vlmadmin.h"

#include <string>
#include <string_view>

#include "admin/bldupgrd.h"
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
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/services/splash.h"
#include "common/services/warnings.h"
#include "programs/vlmadmin/ri_rules.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/secrets.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"

namespace vlmadmin {
namespace {

// The order here is the registration order. init() and _main() both pass this same array on
// through tables(), so the two steps cannot disagree about which tables the program has.
const rt::TableDecl* const kTables[] = {
    &FILECCPU, &FILECDEV, &FILECLPT, &FILECLRQ, &FILECLRV, &FILECSAS, &FILECSDB, &FILECSPF, &FILECSPT, &FILECSRV,
    &FILECTHW, &FILECTIV, &FILECTSS, &FILECTSW, &FILECUST, &FILEDEPT, &FILEDEVC, &FILEDISC, &FILEDPAS, &FILEERHW,
    &FILEERSW, &FILEHBAS, &FILEHUBS, &FILEINAS, &FILEIPAD, &FILEIVSW, &FILEMNTR, &FILEMODM, &FILEPHUB, &FILEPRDT,
    &FILEPRSM, &FILEPRTR, &FILEPSVR, &FILERQST, &FILERRHW, &FILERRSW, &FILESRVR, &FILESSDB, &FILESTUP, &FILESWNT,
    &FILESWWK, &FILESYSM, &FILETMCM, &FILETMUR, &FILETYHW, &FILETYIV, &FILETYSW, &FILEUSER, &FILEVNDR, &FILEWKST,
    &ILNDDEVC, &ILNDMNTR, &ILNDMODM, &ILNDPRTR, &ILNDUPSW, &ILNDWKST, &ILNDWKSW,
};
static_assert(std::size(kTables) == 57);

using Entry = services::MenuEntry;
using A = rt::StdAction;
constexpr const char* kSeparator = services::kMenuSeparator;
// Gives a name to the last value of a menu or toolbar entry. VLMMAIN's handler refuses an action
// marked this way unless is_supervisor() holds.
constexpr bool kSupervisor = true;
// Compared with case, so a program named in kMenu must be written in capitals, as "VLMSERVC.EXE"
// is; "vlmservc.exe" would be looked up as a procedure instead.
constexpr std::string_view kProgramSuffix = ".EXE";

// The first number is the depth, and an entry belongs to the nearest one above it with a smaller
// depth: "&Hardware Make/Models" (2) lies under "S&ystem Categories" (1), which lies under
// "&Configuration" (0). Moving a line can therefore move it to another menu. The fourth value is a
// procedure for registry() to know or, with the .EXE ending, another program; entries without one
// rely on their standard action, if they have any.
const Entry kMenu[] = {
    {0, "&File", "", nullptr, A::None},
    {1, "P&rint Setup...", "Setup Printer", nullptr, A::PrintSetup},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Change Password", "Change Your Password", "SYSPASSW", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "E&xit", "Exit this application", nullptr, A::Close},
    {0, "&Configuration", "Master Database Management", nullptr, A::None},
    {1, "&Company Profile", "Update Company Profile", "UPDSTUP", A::None, kSupervisor},
    {1, "&User Security", "Update User Security Profiles", "UPDUSERS", A::None, kSupervisor},
    {1, kSeparator, "", nullptr, A::None},
    {1, "S&ystem Categories", "Update Systems Categories", nullptr, A::None},
    {2, "&Support Categories/Solutions", "Update Systems Support Database", "UPDSSCAT", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Hardware Make/Models", "Update Hardware Make/Models ", "UPDHARDW1", A::None},
    {2, "S&oftware Make/Titles", "Update Software Make/Titles", "UPDSOFTW1", A::None},
    {2, "&Gen Inventory Make/Models", "Update General Inventory Make/Models", "UPDCTIV", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&CPU Categories", "Update CPU Categories", "UPDCCPU", A::None},
    {2, "&Device Categories", "Update Device Categories", "UPDCDEV", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Reactivate Databases", "", nullptr, A::None},
    {2, "Reactivate Inactive &Customers", "Reactivate Inactive Customers", "BLDRACUST", A::None},
    {2, "Reactivate &Support Solutions", "Reactivate Systems Support Solutions", "BLDRASOLU", A::None},
    {1, "&Purge Databases", "Purge Databases", nullptr, A::None},
    {2, "&Customer Database Purge", "", "BLDPGCUST", A::None, kSupervisor},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Customer &Svc/Resources Purge", "Purge Archive Databases", "BLDPGARCH", A::None, kSupervisor},
    {2, "&Inactive Support Solutions Purge", "Purge Inactive Support Solutions", "BLDPGSOLU", A::None, kSupervisor},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Purchase Request Purge", "", "BLDPGPRQ", A::None, kSupervisor},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Discovery Messages Purge", "", "BLDPGMSG", A::None, kSupervisor},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Export Databases", "Export Systems Databases", "BLDEXPORT", A::None, kSupervisor},
    {0, "&Database", "", nullptr, A::None},
    {1, "Cust&omer Database", "Update Master Customer Database", "UPDCUSDB", A::None},
    {1, "&Departments Database", "Update System Departments", "UPDDEPTS", A::None},
    {1, "&Vendor Database", "Update System Vendors", "UPDVENDR", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&IP Address Database", "View IP Address Database", "UPDIPADR", A::None},
    {0, "&Modules", "", nullptr, A::None},
    {1, "&Customer Service Management", "Customer Service", "VLMSERVC.EXE", A::None},
    {1, "&Resources  and Assets Management", "Assets Managment", "VLMASSET.EXE", A::None},
    {1, "&Systems Configuration Management", "Systems Configuration Management", "VLMSYSTM.EXE", A::None},
    {1, "&Decision Support Reporting", "Help Desk", "VLMDESPT.EXE", A::None},
    {0, "&Reports", "System Administration Reports", nullptr, A::None},
    {1, "System &Users Master ", "System Users Master Report", "PRTUSERS", A::None},
    {1, "&Department Master ", "Department Master Report", "PRTDEPTS", A::None},
    {1, "&Customer Master ", "Customer Master Report", "PRTCUSTM", A::None},
    {1, "&Vendor Master ", "Vendor Master Report", "PRTVENDR", A::None},
    {0, "&Windows", "", nullptr, A::None},
    {1, "&Cascade", "Cascade Open Windows", nullptr, A::Cascade},
    {1, "&Arrange Icons", "Arrange Icons", nullptr, A::ArrangeIcons},
    {1, "Close All &Windows", "", nullptr, A::None},  // no action in this program
    {0, "&Help", "Help", nullptr, A::None},
    {1, "&Contents", "Help Table of Contents", nullptr, A::HelpContents},
    {1, "&Search for Help On...", "Search for Help On...", nullptr, A::HelpSearch},
    {1, "&How to Use Help", "How to Use Help", nullptr, A::HelpOnHelp},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&About Marlo/Velmora", "About Marlo/Velmora", "SPLASHWIN", A::None},
};

// Each button starts a procedure that kMenu offers as well, and UPDUSERS is marked for supervisors
// in both. Change such a mark in both tables, or one way in stays open while the other is refused.
// The first number grows by 28 from button to button.
const services::ToolEntry kToolbar[] = {
    {2, "Update System Users", "VLMUSER3.ICO", "UPDUSERS", kSupervisor},
    {30, "Update System Departments", "VLMDEPT.ICO", "UPDDEPTS"},
    {58, "Customer Master Database", "VLMCUSTM.ICO", "UPDCUSDB"},
    {86, "Update System Vendors", "VLMVENDR.ICO", "UPDVENDR"},
    {114, "Update Support Categories/Solutions", "HELP_1.ICO", "UPDSSCAT"},
    {142, "Update Hardware Make/Models", "VLMHARDW.ICO", "UPDHARDW1"},
    {170, "Update Software Make/Models", "VLMWKSSW.ICO", "UPDSOFTW1"},
};

rt::WindowDef frame_window() { return services::frame_window(kFrameTitle, "VLMADMIN.ICO", kMenu, kToolbar); }

// SET_AUTO_LOGON, then the other program; one that cannot be started is said.
void run_module(const services::FrameAction& a) {
    // Every outcome but NotStarted ends here without a message; the box below is for a program
    // that could not be started at all.
    if (services::handover::hand_over(a.procedure) != services::handover::Outcome::NotStarted) return;
    rt::message(services::missing_program(a.title, a.procedure, "vlmadmin"), "Access Error", rt::Icon::Information);
}

}  // namespace

std::span<const rt::TableDecl* const> tables() { return kTables; }

// Joins both tables into the one list that run_frame() works from, so a click in the menu and one
// on the toolbar reach the same handler in VLMMAIN.
std::vector<services::FrameAction> actions() { return services::frame_actions(kMenu, kToolbar); }

bool runs_program(const services::FrameAction& a) {
    // The null test must come first, because building a string_view from a null pointer is
    // undefined and many menu entries have no procedure. "VLMASSET.EXE" gives true, "UPDUSERS"
    // false.
    return a.procedure && std::string_view(a.procedure).ends_with(kProgramSuffix);
}

// main() calls this before it prepares the databases and before the front end starts _main().
void init() {
    services::init_program(tables(), "System Administration");
}

void _main() {
    // On false the program ends without a frame. The tables, rules and procedures go in together
    // here, ahead of VLMMAIN(), which opens tables and starts procedures by name.
    if (!services::start_program(tables(), ri_rules(), registry())) return;
    rt::set_help_contents("VLMADMIN");
    VLMMAIN();
}

// Has three outcomes: no record to read, so one is added; the marker matches, so nothing is done;
// or it differs, so it is overwritten. The first and the last both go on to BLDUPGRD(), so a new
// database gets the upgrade pass too.
void CHECK_VERSION() {
    rt::Table& t = rt::table(FILEDISC);
    t.clear();
    t.set();
    // Stepping back from a fresh set() reads the last record, the one that carries the marker.
    t.previous();
    if (rt::table_error() != 0) {
        // Clears the record again so that the added one holds the marker and no leftover values.
        t.clear();
        DIS->STRING5 = kVersionMarker;
        t.add();
    } else if (DIS->STRING5 == kVersionMarker) {
        return;
    } else {
        // The record just read is still in the buffer, so put() changes its marker and keeps its
        // other fields.
        DIS->STRING5 = kVersionMarker;
        t.put();
    }
    // Stored first: a pass cut short is not run again at the next start.
    BLDUPGRD();
}

// Runs the frame from opening to close: version check, file check, sign-on, then the event loop.
// The version check comes before sign-on, so an upgrade pass runs before anyone has signed on.
void VLMMAIN() {
    services::TableUses uses{&FILECUST, &FILEDISC, &FILESTUP, &FILEUSER};
    const std::vector<services::FrameAction> actions = vlmadmin::actions();
    rt::Window w(frame_window());
    // The menus start disabled and nothing in this function enables them again; the sign-on
    // started below is given the frame's thread.
    services::enable_menus(w, false);
    w.open();
    CHECK_VERSION();
    // A non-empty text means the files cannot be used: it is shown, and the frame closes before
    // sign-on is started or any action can run.
    if (const std::string error = services::CHECK_FILES(); !error.empty()) {
        services::show_access_error(error, rt::Icon::Information);
        uses.release();
        w.close();
        return;
    }
    services::SignOn settings;
    settings.flag = "ADMGRP";
    settings.icon = "VLMADMIN.ICO";
    settings.error_icon = rt::Icon::Information;
    settings.automatic = false;
    // Taken here, on the frame's own thread; the same call inside the lambda below would name the
    // thread that runs SYSLOGON.
    settings.frame_thread = rt::current_thread();
    // The settings are captured by copy, so the sign-on does not depend on this function's local
    // variable while it runs alongside the frame.
    rt::start([settings] { SYSLOGON(settings); });

    services::run_frame(w, actions, [&](const services::FrameAction& a) {
        // The right is tested before the kind of action, so a marked entry is refused whatever it
        // would start. For example, "&Export Databases" without the right shows the refusal and
        // BLDEXPORT is never started.
        if (a.supervisor && !services::is_supervisor()) {
            services::refuse_right("SPRGRP", rt::Icon::Information);
        } else if (runs_program(a)) {
            // Another program, such as "VLMSERVC.EXE", is not in the registry and has to go
            // through the hand-over; the frame is then displayed again.
            run_module(a);
            w.display();
        } else {
            // Looks the procedure up by name, so a name in kMenu or kToolbar must match a
            // registered one exactly.
            services::start(a.procedure, a.title);
        }
    });
    // Nothing is written back at exit.
    uses.release();
    w.close();
    // Set on the normal way out alone; the return after a failed file check leaves it as it was.
    GLOBALRESPONSE = 2;
}

}  // namespace vlmadmin
