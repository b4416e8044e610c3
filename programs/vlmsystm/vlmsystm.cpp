// vlmsystm's start-up and its frame.
#include "programs/vlmsystm/vlmsystm.h"

#include <string>
#include <string_view>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/signon.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

namespace vlmsystm {
namespace {

// tables() hands this array out as it stands, so its order is the registration order. A new table
// needs an entry here and a new total in the assertion below, which stops the build when the two
// disagree: four rows of nine and one of five make 41.
const rt::TableDecl* const kTables[] = {
    &FILECLPT, &FILECLRQ, &FILECLRV, &FILECSAS, &FILECSDB, &FILECSPF, &FILECSPT, &FILECSRV, &FILECUST,
    &FILEDEPT, &FILEDEVC, &FILEDISC, &FILEDPAS, &FILEERHW, &FILEERSW, &FILEHBAS, &FILEHUBS, &FILEINAS,
    &FILEIPAD, &FILEIVSW, &FILEMNTR, &FILEMODM, &FILEPHUB, &FILEPRDT, &FILEPRSM, &FILEPRTR, &FILEPSVR,
    &FILERQST, &FILERRHW, &FILERRSW, &FILESRVR, &FILESTUP, &FILESWNT, &FILESWWK, &FILESYSM, &FILETMUR,
    &FILEUSER, &FILEVNDR, &FILEVRHW, &FILEWKST, &IMPTVRSW,
};
static_assert(std::size(kTables) == 41);

using A = rt::StdAction;
constexpr const char* kSeparator = services::kMenuSeparator;

// The leading number is the depth: 0 for a menu on the bar, 1 for a line in it, 2 for a line of a
// submenu under the nearest line of depth 1 above. A line works through a procedure name or a
// standard action; one with neither is a heading, a separator or "Close All &Windows". Order
// matters, because items are numbered by their place, so a line inserted here shifts the number of
// each item after it.
const services::MenuEntry kMenu[] = {
    {0, "&File", "", nullptr, A::None},
    {1, "P&rint Setup...", "Setup Printer", nullptr, A::PrintSetup},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Change Password", "Change Your Password", "SYSPASSW", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "E&xit", "Exit this application", nullptr, A::Close},
    {0, "&Systems", "Systems Management", nullptr, A::None},
    {1, "&System Profiles", "Update System Profiles", "UPDSYSTM", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "S&erver Profiles", "Update Server Profiles", "UPDSERVR", A::None},
    {1, "&Hubs Profiles", "Update System Hubs", "UPDNHUBS", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Workstation Profiles", "Update Workstation Profiles", "UPDWKSTAT", A::None},
    {1, "&Printer Profiles", "Update Printer Profiles", "UPDPRINTR", A::None},
    {1, "&Modem Profiles", "Update Modem Profiles", "UPDMODEM", A::None},
    {1, "&Device Profiles", "Update Device Profiles", "UPDDEVIC", A::None},
    {0, "&Database", "", nullptr, A::None},
    {1, "&System Configuration Database", "View System Configuration", "UPDCONFG", A::None},
    {1, "IP &Address Database", "View IP Address Database", "UPDIPADR", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "Customer Systems &Profiles", "Customer Systems Profiles", "UPDCSSYS1", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Customer Database", "Customer Database", "UPDCUSDB", A::None},
    {1, "&Department Database", "Update System Departments", "UPDDEPTS", A::None},
    {0, "Dis&cover", "Client Asset Discovery & Management", nullptr, A::None},
    {1, "Discovery Upload &Messages", "", nullptr, A::None},
    {2, "&Hardware Upload Messages", "", "UPDHWMSG", A::None},
    {2, "&Software Upload Messages", "", "UPDSWMSG", A::None},
    {1, "Discovery Upload &Statistics", "", nullptr, A::None},
    {2, "&Hardware Upload Statistics", "", "UPDHWSTAT", A::None},
    {2, "&Software Upload Statistics", "", "UPDSWSTAT", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "Discovery Messages Purge", "", "BLDPGMSG", A::None},
    {0, "&Reports", "Systems Management Reports", nullptr, A::None},
    {1, "S&ystem Profile Report", "Print System Profiles Report", "PRTSYSTM", A::None},
    {1, "&Customer Systems Report", "", "PRTCSSYS1", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "S&erver Profile Report", "Print Server Profiles Report", "PRTPSVR", A::None},
    {1, "&Hub Profile Report", "Hub Profile Report", "PRTPHUB", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Workstation Profile Report", "Print Workstation Profiles Report", "PRTWKSPF1", A::None},
    {1, "&Printer Profile Report", "Printer Profiles Report", "PRTPRTR1", A::None},
    {1, "&Modem Profile Report", "Modem Profile Report", "PRTMODM1", A::None},
    {1, "&Device Profile Report", "Device Profile Report", "PRTDEVC1", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "IP &Address Report", "IP Address Report", "PRTIPADR", A::None},
    {1, "System Co&nfiguration Report", "System Configuration Report", "PRTCONFG", A::None},
    {0, "&Window", "Create and Arrange windows", nullptr, A::None},
    {1, "&Cascade", "Stack all open windows", nullptr, A::Cascade},
    {1, "&Arrange Icons", "Align all window icons", nullptr, A::ArrangeIcons},
    {1, "Close All &Windows", "Close All Windows", nullptr, A::None},
    {0, "&Help", "Help", nullptr, A::None},
    {1, "&Contents", "View the contents of the help file", nullptr, A::HelpContents},
    {1, "&Search for Help On...", "Search for help on a subject", nullptr, A::HelpSearch},
    {1, "&How to Use Help", "How to use Help", nullptr, A::HelpOnHelp},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&About Marlo/Velmora", "About Marlo/Velmora", "SPLASHWIN", A::None},
};

// The first value is the button's left edge, in steps of 28: 2, 30, 58 and so on to 142. Each
// button starts a procedure that a menu line starts too, so a procedure renamed in the menu has to
// be renamed here as well.
const services::ToolEntry kToolbar[] = {
    {2, "Update Systems Profiles", "VLMSYSTM.ICO", "UPDSYSTM"},
    {30, "Update Server Profiles", "VLMSERV1.ICO", "UPDSERVR"},
    {58, "Update Hub Profiles", "VLMHUBS1.ICO", "UPDNHUBS"},
    {86, "Update Workstation Profiles", "Vlmwkst.ico", "UPDWKSTAT"},
    {114, "Update Printer Profiles", "Vlmprint.ico", "UPDPRINTR"},
    {142, "Update Customers", "VLMCUSTM.ICO", "UPDCUSDB"},
};

// Declared disabled and never enabled: the upload statistics submenu with
// its two entries (bound to their lists all the same) and "Close All Windows".
constexpr std::string_view kKeptOff[] = {
    "Discovery Upload &Statistics",
    "&Hardware Upload Statistics",
    "&Software Upload Statistics",
    "Close All &Windows",
};

// The match is on the whole text, ampersand included. Rewording one of these menu lines without
// changing kKeptOff would leave it enabled, and a second line with the same text would be kept off
// too.
bool kept_off(std::string_view text) {
    for (std::string_view t : kKeptOff)
        if (t == text) return true;
    return false;
}

// Their numbers in the frame, counted as the menus are.
std::vector<int> kept_off_numbers() {
    std::vector<int> numbers;
    // Menu items count downwards from -1. With this menu, "&File" is -1, "P&rint Setup..." is -2
    // and "&Change Password" is -3; the result is -23, -24 and -25 for the statistics submenu and
    // its two entries, and -41 for "Close All &Windows".
    int n = 0;
    for (const services::MenuEntry& e : kMenu) {
        // Separators take no number, so they must be skipped before the count moves on; counting
        // them would disable the wrong items. The comparison is by content, not by pointer.
        if (std::string_view(e.text) == kSeparator) continue;
        --n;
        if (kept_off(e.text)) numbers.push_back(n);
    }
    return numbers;
}

rt::WindowDef frame_window() {
    // The shared builder must have set a position, since f.at is dereferenced without a test. Only
    // the width and height are replaced; the corner stays where the builder put it.
    rt::WindowDef f = services::frame_window(kFrameTitle, "VLMSYSTM.ICO", kMenu, kToolbar);
    f.at->w = 313;
    f.at->h = 216;
    return f;
}

}  // namespace

std::span<const rt::TableDecl* const> tables() { return kTables; }

// Built from the same two arrays as the frame window, so the numbers of the actions and those of
// the controls on screen stay in step.
std::vector<services::FrameAction> actions() { return services::frame_actions(kMenu, kToolbar); }

void init() { services::init_program(tables(), "Systems Configuration Management"); }

void _main() {
    // When the start fails, the program ends here without a frame. The registry goes in before
    // VLMMAIN because the menu starts its windows by procedure name.
    if (!services::start_program(tables(), ri_rules(), registry())) return;
    rt::set_help_contents("VLMSYSTM");
    VLMMAIN();
}

void VLMMAIN() {
    services::TableUses uses{&FILECUST, &FILESTUP, &FILEUSER};
    rt::Window w(frame_window());
    w.open();
    // An empty string means the files could be opened. Otherwise the message is shown over the
    // open frame and the procedure returns, so neither the sign-on nor the frame's loop is
    // started.
    if (const std::string error = services::CHECK_FILES(); !error.empty()) {
        services::show_access_error(error, rt::Icon::Information);
        return;
    }
    services::SignOn settings;
    settings.flag = "SYSGRP";
    settings.icon = "VLMSYSTM.ICO";
    settings.error_icon = rt::Icon::Information;
    settings.refusal_counts = false;  // only wrong user ids and passwords count
    // Taken here, on the frame's own thread; inside the lambda below it would name the sign-on
    // thread instead. The lambda then holds a copy of the settings, so it does not depend on this
    // function's local.
    settings.frame_thread = rt::current_thread();
    // No customer cache: none is built at sign-on, so none is merged at exit.
    rt::start([settings] { SYSLOGON(settings); });

    const std::vector<int> off = kept_off_numbers();
    // The list is captured by reference, which holds because run_frame is called while it is still
    // in scope.
    auto enable = [&off](rt::Window& frame, bool on) {
        // The general switch comes first and the kept-off items are disabled after it, whichever
        // way it was thrown. In the other order, switching the menus on could enable them again.
        services::enable_menus(frame, on);
        for (int n : off)
            if (rt::MenuItemDef* m = frame.menu_item(n)) m->disabled = true;
    };
    services::run_frame(
        w, actions(), [](const services::FrameAction& a) { services::start(a.procedure, a.title); }, enable);
    uses.release();
    w.close();
    // Reached only after the frame's loop has ended; the failed file check above returns without
    // touching this value.
    GLOBALRESPONSE = 2;
}

}  // namespace vlmsystm
