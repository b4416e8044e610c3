// vlmasset's start-up and its frame.
#include "programs/vlmasset/vlmasset.h"

#include <string>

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
#include "common/services/ri.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "common/services/splash.h"
#include "common/services/warnings.h"
#include "common/steps/asset_tables.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/secrets.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "common/services/records.h"
#include "programs/vlmasset/ri_rules.h"

namespace vlmasset {
namespace {

// The rows are in name order, and the header promises callers that this is also the registration
// order. The same array feeds vlmasset_init() and _main(), so a table added here reaches both. The
// entries are addresses of declarations defined elsewhere; the array owns nothing.
const rt::TableDecl* const kTables[] = {
    &FILECCPU, &FILECDEV, &FILECLPT, &FILECLRQ, &FILECLRV, &FILECSAS, &FILECSDB, &FILECSPF, &FILECSPT, &FILECSRV,
    &FILECTHW, &FILECTIV, &FILECTSW, &FILECUST, &FILEDEPT, &FILEDEVC, &FILEDISC, &FILEDPAS, &FILEERHW, &FILEERSW,
    &FILEHBAS, &FILEHUBS, &FILEINAS, &FILEIPAD, &FILEIVHW, &FILEIVSW, &FILEIVTY, &FILEMNTR, &FILEMODM, &FILEPHUB,
    &FILEPRDT, &FILEPRSM, &FILEPRTR, &FILEPSVR, &FILERQST, &FILERRHW, &FILERRSW, &FILESRVR, &FILESTUP, &FILESWNT,
    &FILESWWK, &FILESYSM, &FILETMAS, &FILETMCS, &FILETMDP, &FILETMHW, &FILETMSM, &FILETMSW, &FILETMUR, &FILETYHW,
    &FILETYIV, &FILETYSW, &FILEUSER, &FILEVNDR, &FILEWKST,
};
// Ties the array to the count of 55 given in the header: adding or dropping a row stops the build
// until both are brought in line. It counts rows only, so a table listed twice in place of another
// would pass.
static_assert(std::size(kTables) == 55);

using Entry = services::MenuEntry;
using A = rt::StdAction;
constexpr const char* kSeparator = services::kMenuSeparator;

// The first number is the nesting level: 0 opens a menu on the bar, 1 is an entry in it, and 2 is
// an entry of the level 1 submenu above it, so a row's place decides its parent. A row carries a
// procedure name or a standard action but not both, and a row with neither is a heading or a
// separator. Procedure names are plain strings, so a misspelt one still compiles.
const Entry kMenu[] = {
    {0, "&File", "", nullptr, A::None},
    {1, "P&rint Setup...", "Setup Printer", nullptr, A::PrintSetup},
    {1, "&Change Password", "Change Your Password", "SYSPASSW", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "E&xit", "Exit this application", nullptr, A::Close},
    {0, "&Resources", "", nullptr, A::None},
    {1, "Update &Resources Requests", "", "UPDRESRQ", A::None},
    {1, "Resources Request &Archive", "", "ARCHRSRQ", A::None},
    {1, "Update &Purchase Requests", "", "UPDPRRQT", A::None},
    {1, "Purchase Request Archive", "", "ARCHPRRQ", A::None},
    {0, "H&ardware", "Hardware Assets", nullptr, A::None},
    {1, "Hardware Ma&ke/Models", "", "UPDHARDW1", A::None},
    {1, "Hardware &Inventory", "", "UPDHRWARE", A::None},
    {1, "&Servers", "Update File Servers", "UPDSERVR", A::None},
    {1, "&Hubs", "Update Network Hubs", "UPDNHUBS", A::None},
    {1, "&Workstations", "Update Workstations", "UPDWKSTAT", A::None},
    {1, "M&onitors", "Update Monitors", "UPDMONTR", A::None},
    {1, "&Printers", "Update Printers", "UPDPRINTR", A::None},
    {1, "&Modems", "Update Modems", "UPDMODEM", A::None},
    {1, "&Devices", "Update Network Devices", "UPDDEVIC", A::None},
    {1, "&Company Hardware Profile", "", "FORMHWAP", A::None},
    {1, "Hardware &Assets Summary", "", "UPDHWAST", A::None},
    {0, "&Software", "Software Assets Reports", nullptr, A::None},
    {1, "Software &Make/Titles", "", "UPDSOFTW1", A::None},
    {1, "Software &Inventory", "", "UPDSFWARE", A::None},
    {1, "&Server", "", "UPDNETSW", A::None},
    {1, "&Workstation", "Update Workstation Software", "UPDWKSSW", A::None},
    {1, "&Company Software Profile", "", "FORMSWAP", A::None},
    {1, "Software &Assets Summary", "", "UPDSWAST", A::None},
    {0, "&Databases", "", nullptr, A::None},
    {1, "&Department Database", "", "UPDDEPTS", A::None},
    {1, "&Customer Database", "", "UPDCUSDB", A::None},
    {1, "&Vendor Database", "", "UPDVENDR", A::None},
    {1, "&IP Address Database", "", "UPDIPADR", A::None},
    {1, "Internal &Assets Database", "", "UPDINAST", A::None},
    {0, "Re&ports", "Materiels Management Reports", nullptr, A::None},
    {1, "&Resources Reports", "", nullptr, A::None},
    {2, "&Open Resources Requests", "", "PRTOPNRQ", A::None},
    {2, "Archived Resources Requests", "", "PRTCLORQ", A::None},
    {2, "Summary Analysis by &Department", "", "BLDTMDPT", A::None},
    {2, "Summary Analysis by &Customer", "", "BLDTMCUS", A::None},
    {2, "Resources Summary &Analysis", "", "BLDRQSUM", A::None},
    {1, "Purchasing Reports", "", nullptr, A::None},
    {2, "&Open Purchase Requests", "", "PRTOPPRQ", A::None},
    {2, "&Archive Purchase Requests", "", "PRTARPRQ", A::None},
    {1, "&Hardware Reports", "Print Asset Reports", nullptr, A::None},
    {2, "Hardware Inventory", "", "PRTHARDW", A::None},
    {2, "&Server Report", "Print Server Asset Report", "PRTSERVR", A::None},
    {2, "&Hub Report", "Print Hub Asset Report", "PRTNHUBS", A::None},
    {2, "&Workstation By Name", "Print Workstation Asset Report", "PRTWKSTAT", A::None},
    {2, "Workstations by &Department", "", "BLDDPWKST", A::None},
    {2, "Workstations by &Customer", "", "BLDCSWKST", A::None},
    {2, "M&onitors Report", "Print Monitor Assets Report", "PRTMONTR", A::None},
    {2, "&Printer Report", "Print Printer Asset Report", "PRTPRNTR", A::None},
    {2, "&Modem Report", "Print Modem Assets Report", "PRTMODEM", A::None},
    {2, "D&evice Report", "Print Device Assets Report", "PRTDEVIC", A::None},
    {2, "Hardware &Assets Summary", "", "PRTHWAST", A::None},
    {1, "&Software Reports", "Print Software Asset Reports", nullptr, A::None},
    {2, "Software &Inventory", "", "PRTSOFTW", A::None},
    {2, "&Server Report", "Print Server Software Assets Report", "PRTSVRSW", A::None},
    {2, "&Workstation Report", "Print Workstation Software Assets Report", "PRTWKSSW", A::None},
    {2, "Software &Assets Summary", "", "PRTSWAST", A::None},
    {1, "&IP Address Report", "IP Address Report", "PRTIPADR", A::None},
    {1, "Internal &Assets Number Report", "Internal Assets Number Report", "PRTINAST", A::None},
    {1, "Assets &Worksheets", "Assets Management Worksheets", "PRTASSWK", A::None},
    {0, "&Windows", "", nullptr, A::None},
    {1, "&Cascade", "Cascade Open Windows", nullptr, A::Cascade},
    {1, "&Arrange Icons", "Arrange Icons", nullptr, A::ArrangeIcons},
    {1, "Close All &Windows", "Close All Windows", kCloseAll, A::None},
    {0, "&Help", "Help", nullptr, A::None},
    {1, "&Contents", "View the contents of the help file", nullptr, A::HelpContents},
    {1, "&Search for Help On...", "Search for help on a subject", nullptr, A::HelpSearch},
    {1, "&How to Use Help", "How to use Help", nullptr, A::HelpOnHelp},
    {1, "&About Marlo/Velmora", "About Marlo/Velmora", "SPLASHWIN", A::None},
};

// The first number rises by 28 per button, from 2 to 2 + 9 * 28 = 254, so an eleventh button would
// stand at 282. Each button starts a procedure that a menu row starts too, and a renamed procedure
// must therefore be changed in both tables.
const services::ToolEntry kToolbar[] = {
    {2, "Update Resources Requests", "Vlmreqst.ico", "UPDRESRQ"},
    {30, "Update Purchase Requests", "Vlmpurch.ico", "UPDPRRQT"},
    {58, "Update Server Assets", "VLMSERV1.ICO", "UPDSERVR"},
    {86, "Update Hub Assets", "VLMHUBS1.ICO", "UPDNHUBS"},
    {114, "Update Workstation Assets", "VLMWKST.ICO", "UPDWKSTAT"},
    {142, "Update Monitors", "Vlmmontr.ico", "UPDMONTR"},
    {170, "Update Modems", "Vlmmodem.ico", "UPDMODEM"},
    {198, "Update Printer Assets", "VLMPRINT.ICO", "UPDPRINTR"},
    {226, "Update Workstation Software", "VLMWKSSW.ICO", "UPDWKSSW"},
    {254, "Update Customers", "VLMCUSTM.ICO", "UPDCUSDB"},
};

// Takes the same kMenu and kToolbar that actions() takes. The numbers the window gives its items
// and the list that resolves them agree only while both are built from this one pair.
rt::WindowDef frame_window() { return services::frame_window(kFrameTitle, "VLMASSET.ICO", kMenu, kToolbar); }

}  // namespace

std::span<const rt::TableDecl* const> tables() { return kTables; }

// Builds a new list on each call, menu items first and then the toolbar's buttons. VLMMAIN calls
// it once and keeps the result for as long as the frame runs.
std::vector<Action> actions() { return services::frame_actions(kMenu, kToolbar); }

}  // namespace vlmasset

void vlmasset_init() {
    services::init_program(vlmasset::tables(), "Resources & Assets Management");
}

// The order matters: the tables, rules and procedures are set up first, the asset tables are
// checked next, and the frame comes last. When start_program() returns false, nothing after it
// runs and no window opens.
void _main() {
    if (!services::start_program(vlmasset::tables(), vlmasset::ri_rules(), vlmasset::registry())) return;
    rt::set_help_contents("VLMASSET");
    steps::check_asset_tables();
    VLMMAIN();
}

// Runs the frame from sign-on to exit. The windows open at one of two points, before the file
// checks or after them, and open_windows is called exactly once on either path that reaches
// run_frame().
void VLMMAIN() {
    services::SignOn settings;
    // Read here, on the frame's own thread. Inside the lambda passed to rt::start() the same call
    // would name the thread that runs the sign-on.
    settings.frame_thread = rt::current_thread();
    // Hands over the function itself, to be called later by the sign-on. Its counterpart
    // BLDSCUST() runs below once the frame has ended.
    settings.before_splash = BLDACUST;
    const std::vector<vlmasset::Action> actions = vlmasset::actions();
    rt::Window w(vlmasset::frame_window());
    auto open_windows = [&] {
        rt::start([settings] { SYSLOGON(settings); });
        services::enable_menus(w, false);
        w.open();
    };
    // On encrypted data the windows come first: the checks wait for the key.
    const bool early = services::sign_on_before_checks();
    // Both calls in this branch come before open_windows(), which copies settings into the sign-on
    // thread. A flag set after that copy would not reach it, and the thread could be running
    // before the checks were marked as pending.
    if (early) {
        settings.after_checks = true;
        services::data_checks_pending();
        open_windows();
    }
    // Covers these six tables from before the file checks until release() at the end, so the
    // checks and the whole frame loop lie inside its span.
    services::TableUses uses{&FILECUST, &FILEDISC, &FILEIVHW, &FILEIVSW, &FILESTUP, &FILEUSER};
    // An empty string means the checks passed; any other text is the message to show.
    if (const std::string error = services::CHECK_FILES(); !error.empty()) {
        // Only the early path has a window open and a sign-on waiting here. On the other path
        // neither exists yet, so there is nobody to tell and nothing to close.
        if (early) {
            services::data_checks_failed();
            w.close();
        }
        // Comes after the close, so the message does not appear over a frame that is about to go.
        // The return below skips the frame loop, BLDSCUST() and the setting of GLOBALRESPONSE.
        services::show_access_error(error);
        return;
    }
    // On the early path the sign-on is already running and only needs the result. Otherwise this
    // is where the windows open and the sign-on starts.
    if (early) services::data_checks_passed();
    else open_windows();
    // Holds this thread until the frame ends. The close-all name is compared by content and
    // handled here, since it is the frame's own command; every other name goes to
    // services::start() with the title for a placeholder.
    services::run_frame(w, actions, [](const vlmasset::Action& a) {
        if (std::string_view(a.procedure) == vlmasset::kCloseAll)
            services::close_all_windows();
        else
            services::start(a.procedure, a.title);
    });
    // Runs after the last menu action and before release(), while the table uses are still held.
    BLDSCUST();
    uses.release();
    w.close();
    // Set only on a normal end of the frame; the return after failed checks leaves the old value.
    GLOBALRESPONSE = 2;
}
