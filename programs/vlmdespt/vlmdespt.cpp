// vlmdespt's start-up and its frame.
#include "programs/vlmdespt/vlmdespt.h"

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
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

namespace vlmdespt {
namespace {

// The order of the rows is the order in which tables() hands them on, to init() and to _main()
// alike. Unlike vlmasset's list it is not sorted by name, so add a table with care for its place.
// Every table named in ri_rules() is listed here as well, and a table added to those rules needs a
// row here too, or the rules would speak of a table that this program does not pass to
// start_program().
const rt::TableDecl* const kTables[] = {
    &FILEUSER, &FILETMUR, &FILESYSM, &FILESRVR, &FILESTUP, &FILEDISC, &FILEDPAS, &FILECSAS, &FILEVNDR, &FILEPRDT,
    &FILEPRSM, &FILEDEPT, &FILECUST, &FILECSDB, &FILEHUBS, &FILEWKST, &FILEMNTR, &FILEPRTR, &FILEIPAD, &FILEMODM,
    &FILEINAS, &FILEDEVC, &FILESWWK, &FILESWNT, &FILEIVHW, &FILETMHW, &FILEIVSW, &FILEHBAS, &FILEIVTY, &FILECSRV,
    &FILECSPT, &FILERQST, &FILEPSVR, &FILEPHUB, &FILECLPT, &FILECLRV, &FILECLRQ, &FILERRHW, &FILECSPF, &FILERRSW,
    &FILECTSS, &FILETMSW, &FILETMDP, &FILETMCS, &FILETMUS, &FILETMCT, &FILETMSM, &FILEERHW, &FILEERSW,
};
// Four full rows of ten and a last row of nine make 49. Adding or removing a table stops the build
// until this number is changed too, which guards against a row lost in an edit. It does not notice
// a table listed twice in place of another, because only the number of entries is compared.
static_assert(std::size(kTables) == 49);

using A = rt::StdAction;
// Marks a dividing line in kMenu. The rows that use it have no procedure and no standard action.
// actions() must recognise them by this text, because frame_actions() gives them no place in its
// list, while headings, which also lack a procedure and an action, do have one.
constexpr const char* kSeparator = services::kMenuSeparator;

// The whole report catalogue; a report's status text names it and its order.
const services::MenuEntry kMenu[] = {
    {0, "&File", "", nullptr, A::None},
    {1, "P&rint Setup...", "Setup Printer", nullptr, A::PrintSetup},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Change Password", "Change Your Password", "SYSPASSW", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "E&xit", "Exit this application", nullptr, A::Close},
    {0, "&Database", "Update Databases", nullptr, A::None},
    {1, "&Department Database", "Review Department Database", "UPDDEPTS", A::None},
    {1, "&Customer Database", "Review Customer Database", "UPDCUSDB", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&IP Address Database", "Review IP Address Database", "UPDIPADR", A::None},
    {1, "Internal &Assets Database", "Review Internal Asset Numbers", "UPDINAST", A::None},
    {0, "&Resources", "Resources Management Reports", nullptr, A::None},
    {1, "&Resources Requests Reports", "Resources Requests Reports", nullptr, A::None},
    {2, "&Open Requests List Reports", "Open Resource Request List Reports", nullptr, A::None},
    {3, "By &Priority", "Print Open Resource Request List Report - By Priority", "PRTOPNRQ1", A::None},
    {3, "By &Request Number", "Print Open Resource Request List Report - By Request Number", "PRTOPNRQ2", A::None},
    {3, "By &Open Date", "Print Open Resource Request List Report - By Open Date", "PRTOPNRQ3", A::None},
    {3, "By &Status", "Print Open Resource Request List Report - By Status", "PRTOPNRQ4", A::None},
    {3, "By &Customer", "Print Open Resource Request List Report - By Customer", "PRTOPNRQ5", A::None},
    {3, "By &Department", "Print Open Resource Request List Report - By Department", "PRTOPNRQ6", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Archived Requests List Reports", "Archived Resources Requests List Reports", nullptr, A::None},
    {3, "By &Priority", "Print Archived Resources Requests List Report - By Priority", "PRTCLORQ1", A::None},
    {3, "By &Request Number", "Print Archived Resources Requests List Report - By Request Number", "PRTCLORQ2",
     A::None},
    {3, "By &Open Date", "Print Archived Resources Requests List Report - By Open Date", "PRTCLORQ3", A::None},
    {3, "By &Customer", "Print Archived Resources Requests List Report - By Customer", "PRTCLORQ4", A::None},
    {3, "By &Department", "Print Archived Resources Requests List Report - By Department", "PRTCLORQ5", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Department Analysis", "Resources Request Department Analysis Report", "BLDTMDPT", A::None},
    {2, "&Customer Analysis", "Resources Request Customer Analysis Report", "BLDTMCUS", A::None},
    {2, "&Summary Analysis", "Resources Request Summary Analysis", "BLDRQSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Resource Request &Forms", "Print Resource Request Forms", "PRTREQFM", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Purchase Requests Reports", "Purchase Requests Reports", nullptr, A::None},
    {2, "&Open Requests List Reports", "Open Purchase Requests List Reports", nullptr, A::None},
    {3, "By &Vendor", "Print Open Purchase Requests List Report - By Vendor", "PRTOPPRQ1", A::None},
    {3, "By &Purchase Req. Number", "Print Open Purchase Requests List Report - By Purchase Req. Number", "PRTOPPRQ2",
     A::None},
    {3, "By &Resources Req. Number", "Print Open Purchase Requests List Report - By Resources Req. Number", "PRTOPPRQ3",
     A::None},
    {3, "By &Open Date", "Print Open Purchase Requests List Report - By Open Date", "PRTOPPRQ4", A::None},
    {3, "By &Customer", "Print Open Purchase Requests List Report - By Customer", "PRTOPPRQ5", A::None},
    {3, "By &Department", "Print Open Purchase Requests List Report - By Department", "PRTOPPRQ6", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Archived Requests List Reports", "Archived Requests List Reports", nullptr, A::None},
    {3, "By &Vendor", "Print Archived Requests List Report - By Vendor", "PRTARPRQ1", A::None},
    {3, "By &Purchase Req. Number", "Print Archived Requests List Report - By Purchase Req. Number", "PRTARPRQ2",
     A::None},
    {3, "By &Resources Req. Number", "Print Archived Requests List Report - By Resources Req. Number", "PRTARPRQ3",
     A::None},
    {3, "By &Open Date", "Print Archived Requests List Report - By Open Date", "PRTARPRQ4", A::None},
    {3, "By &Customer", "Print Archived Requests List Report - By Customer", "PRTARPRQ5", A::None},
    {3, "By &Department", "Print Archived Requests List Report - By Department", "PRTARPRQ6", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Inventory Reports", "Inventory Reports", nullptr, A::None},
    {2, "&Hardware Reports", "Hardware Reports", nullptr, A::None},
    {3, "By &Model", "Print Hardware Inventory Report - By Model", "PRTHARDW1", A::None},
    {3, "By &Asset Type", "Print Hardware Inventory Report - By Asset Type", "PRTHARDW2", A::None},
    {3, "By &Vendor", "Print Hardware Inventory Report - By Vendor", "PRTHARDW3", A::None},
    {2, "&Software Reports", "Software Reports", nullptr, A::None},
    {3, "By &Title", "Print Software Inventory Report - By Title", "PRTSOFTW1", A::None},
    {3, "By &Asset Type", "Print Software Inventory Report - By Asset Type", "PRTSOFTW2", A::None},
    {3, "By &Vendor", "Print Software Inventory Report - By Vendor", "PRTSOFTW3", A::None},
    {2, "&General Report", "Print General Inventory Report", "PRTINVTY", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Vendor Report", "Print Vendor Master List", "PRTVENDR", A::None},
    {0, "&Assets", "Assets Management Reports", nullptr, A::None},
    {1, "&Hardware Reports", "Print Asset Reports", nullptr, A::None},
    {2, "&Server Reports", "Server Assets Reports", nullptr, A::None},
    {3, "By &Name", "Print Server Assets Report - By Name", "PRTSERVR1", A::None},
    {3, "By &Asset Number", "Print Server Assets Report - By Asset Number", "PRTSERVR2", A::None},
    {3, "By &IP Address", "Print Server Assets Report - By IP Address", "PRTSERVR3", A::None},
    {3, "By &Serial ID", "Print Server Assets Report - By Serial ID", "PRTSERVR4", A::None},
    {3, "By &Model", "Print Server Assets Report - By Model", "PRTSERVR5", A::None},
    {2, "&Hub Reports", "Hub Assets Reports", nullptr, A::None},
    {3, "By &Name", "Print Hub Assets Report - By Name", "PRTNHUBS1", A::None},
    {3, "By &Asset Number", "Print Hub Assets Report - By Asset Number", "PRTNHUBS2", A::None},
    {3, "By &IP Address", "Print Hub Assets Report - By IP Address", "PRTNHUBS3", A::None},
    {3, "By &Serial ID", "Print Hub Assets Report - By Serial ID", "PRTNHUBS4", A::None},
    {3, "By &Model", "Print Hub Assets Report - By Model", "PRTNHUBS5", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Workstation Reports", "Workstation Assets Reports", nullptr, A::None},
    {3, "By &Name", "Print Workstation Assets Report - By Name", "PRTWKSTAT1", A::None},
    {3, "By &Asset Number", "Print Workstation Assets Report - By Asset Number", "PRTWKSTAT2", A::None},
    {3, "By &IP Address", "Print Workstation Assets Report - By IP Address", "PRTWKSTAT3", A::None},
    {3, "By &Serial ID", "Print Workstation Assets Report - By Serial ID", "PRTWKSTAT4", A::None},
    {3, "By &Model", "Print Workstation Assets Report - By Model", "PRTWKSTAT5", A::None},
    {2, "&Monitor Reports", "Monitor Assets Reports", nullptr, A::None},
    {3, "By &Name", "Print Monitor Assets Report - By Name", "PRTMONTR1", A::None},
    {3, "By &Asset Number", "Print Monitor Assets Report - By Asset Number", "PRTMONTR2", A::None},
    {3, "By &Serial ID", "Print Monitor Assets Report - By Serial ID", "PRTMONTR3", A::None},
    {3, "By &Model", "Print Monitor Assets Report - By Model", "PRTMONTR4", A::None},
    {2, "&Printer Reports", "Printer Assets Reports", nullptr, A::None},
    {3, "By &Name", "Print Printer Assets Report - By Name", "PRTPRNTR1", A::None},
    {3, "By &Asset Number", "Print Printer Assets Report - By Asset Number", "PRTPRNTR2", A::None},
    {3, "By &IP Address", "Print Printer Assets Report - By IP Address", "PRTPRNTR3", A::None},
    {3, "By &Serial ID", "Print Printer Assets Report - By Serial ID", "PRTPRNTR4", A::None},
    {3, "By &Model", "Print Printer Assets Report - By Model", "PRTPRNTR5", A::None},
    {2, "M&odem Reports", "Modem Assets Reports", nullptr, A::None},
    {3, "By &Name", "Print Modem Assets Report - By Name", "PRTMODEM1", A::None},
    {3, "By &Asset Number", "Print Modem Assets Report - By Asset Number", "PRTMODEM2", A::None},
    {3, "By &IP Address", "Print Modem Assets Report - By IP Address", "PRTMODEM3", A::None},
    {3, "By &Serial ID", "Print Modem Assets Report - By Serial ID", "PRTMODEM4", A::None},
    {3, "By &Model", "Print Modem Assets Report - By Model", "PRTMODEM5", A::None},
    {2, "&Device Reports", "Device Assets Reports", nullptr, A::None},
    {3, "By &Name", "Print Device Assets Report - By Name", "PRTDEVIC1", A::None},
    {3, "By &Asset Number", "Print Device Assets Report - By Asset Number", "PRTDEVIC2", A::None},
    {3, "By &IP Address", "Print Device Assets Report - By IP Address", "PRTDEVIC3", A::None},
    {3, "By &Serial ID", "Print Device Assets Report - By Serial ID", "PRTDEVIC4", A::None},
    {3, "By &Model", "Print Device Assets Report - By Model", "PRTDEVIC5", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Hardware &Assets Summary Reports", "Hardware Assets Summary Reports", nullptr, A::None},
    {3, "By &Model", "Print Hardware Assets Summary Report - By Model", "PRTHWAST1", A::None},
    {3, "By M&ake", "Print Hardware Assets Summary Report - By Make", "PRTHWAST2", A::None},
    {3, "By Asset &Type", "Print Hardware Assets Summary Report - By Asset Type", "PRTHWAST3", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Software Reports", "Software Assets Reports", nullptr, A::None},
    {2, "&Server Software Reports", "Server Software Assets Reports", nullptr, A::None},
    {3, "By &Title", "Print Server Software Assets Report - By Title", "PRTSVRSW1", A::None},
    {3, "By &Asset Number", "Print Server Software Assets Report - By Asset Number", "PRTSVRSW2", A::None},
    {3, "By &License ID", "Print Server Software Assets Report - By License ID", "PRTSVRSW3", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Workstation Software Reports", "Workstation Software Assets Reports", nullptr, A::None},
    {3, "By &Title", "Print Workstation Software Assets Report - By Title", "PRTWKSSW1", A::None},
    {3, "By &Asset Number", "Print Workstation Software Assets Report - By Asset Number", "PRTWKSSW2", A::None},
    {3, "By &License ID", "Print Workstation Software Assets Report - By License ID", "PRTWKSSW3", A::None},
    {3, "By &Workstation", "Print Workstation Software Assets Report - By Workstation", "PRTWKSSW4", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Software &Assets Summary Reports", "Software &Assets Summary Reports", nullptr, A::None},
    {3, "By &Title", "Print Software Assets Summary Report - By Title", "PRTSWAST1", A::None},
    {3, "By &Publisher", "Print Software Assets Summary Report - By Publisher", "PRTSWAST2", A::None},
    {3, "By Asset T&ype", "Print Software Assets Summary Report - By Asset Type", "PRTSWAST3", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Internal Number Reports", "Internal Number Reports", nullptr, A::None},
    {2, "By &Internal Number", "Print Internal Number Report - By Internal Number", "PRTINAST1", A::None},
    {2, "By &Name", "Print Internal Number Report - By Name", "PRTINAST2", A::None},
    {2, "By &Asset Number", "Print Internal Number Report - By Asset Number", "PRTINAST4", A::None},
    {2, "By Asset &Type", "Print Internal Number Report - By Asset Type", "PRTINAST3", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "Assets &Worksheets", "Print Assets Management Worksheets", "PRTASSWK", A::None},
    {0, "&Systems", "Systems Configuration Management Reports", nullptr, A::None},
    {1, "S&ystem Profiles Report", "Print System Profile Report", "PRTSYSTM", A::None},
    {1, "&Customer System Profiles Reports", "Customer System Profiles Reports", nullptr, A::None},
    {2, "By &System", "Print Customer System Profiles Report - By System", "PRTCSSYS1", A::None},
    {2, "By &Customer", "Print Customer System Profiles Report - By Customer", "PRTCSSYS2", A::None},
    {2, "By &Department", "Print Customer System Profiles Report - By Department", "PRTCSSYS3", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Server System Profiles Reports", "Server System Profile Reports", nullptr, A::None},
    {2, "By &Name", "Print Server System Profiles Report - By Name", "PRTSVRPF1", A::None},
    {2, "By &Asset Number", "Print Server System Profiles Report - By Asset #", "PRTSVRPF2", A::None},
    {2, "By &Serial ID", "Print Server System Profiles Report - Serial ID", "PRTSVRPF3", A::None},
    {2, "By &IP Address", "Print Server System Profiles Report - By IP Address", "PRTSVRPF4", A::None},
    {2, "By S&ystem", "Print Server System Profiles Report - By System", "PRTSVRPF5", A::None},
    {1, "&Hub System Profiles Reports", "Hub System Profiles Reports", nullptr, A::None},
    {2, "By &Name", "Print Hub System Profiles Report - By Name", "PRTHUBS1", A::None},
    {2, "By &Asset Number", "Print Hub System Profiles Report - By Asset #", "PRTHUBS2", A::None},
    {2, "By &Serial ID", "Print Hub System Profiles Report - By Serial ID", "PRTHUBS3", A::None},
    {2, "By &IP Address", "Print Hub System Profiles Report - By IP Address", "PRTHUBS4", A::None},
    {2, "By S&ystem", "Print Hub System Profiles Report - By Systems", "PRTHUBS5", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Workstation System Profiles Reports", "Workstation System Profiles Reports", nullptr, A::None},
    {2, "By &Name", "Print Workstation System Profiles Report - By Name", "PRTWKSPF1", A::None},
    {2, "By &Hub", "Print Workstation System Profiles Report - By Hub", "PRTWKSPF2", A::None},
    {2, "By &Systems", "Print Workstation System Profiles Report - By Systems", "PRTWKSPF3", A::None},
    {1, "&Printer System Profiles Reports", "Printer System Profiles Reports", nullptr, A::None},
    {2, "By &Name", "Print Printer System Profiles Report - By Name", "PRTPRTR1", A::None},
    {2, "By &Hub", "Print Printer System Profiles Report - By Hub", "PRTPRTR2", A::None},
    {2, "By &System", "Print Printer System Profiles Report - By System", "PRTPRTR3", A::None},
    {1, "&Modem System Profiles Reports", "Modem System Profiles Reports", nullptr, A::None},
    {2, "By &Name", "Print Modem System Profiles Report - By Name", "PRTMODM1", A::None},
    {2, "By &Hubs", "Print Modem System Profiles Report - By Hubs", "PRTMODM2", A::None},
    {2, "By &Systems", "Print Modem System Profiles Report - By Systems", "PRTMODM3", A::None},
    {1, "&Device System Profiles Reports", "Device System Profiles Reports", nullptr, A::None},
    {2, "By &Name", "Print Device System Profiles Report - By Name", "PRTDEVC1", A::None},
    {2, "By &Hub", "Print Device System Profiles Report - By Hub", "PRTDEVC2", A::None},
    {2, "By &Systems", "Print Device System Profiles Report - By Systems", "PRTDEVC3", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&IP Address Reports", "IP Address Reports", nullptr, A::None},
    {2, "By &IP Address", "Print IP Address Report - By IP Address", "PRTIPADR1", A::None},
    {2, "By &Name", "Print IP Address Report - By Name", "PRTIPADR2", A::None},
    {1, "Systems Co&nfiguration Report", "Print Systems Configuration Report", "PRTCONFG", A::None},
    {0, "&Customer Service", "Customer Service Management Reports", nullptr, A::None},
    {1, "&Department Master Report", "Print Department Master List", "PRTDEPTS", A::None},
    {1, "&Customer Master Reports", "Customer Master Reports", nullptr, A::None},
    {2, "By &Customer", "Print Customer Master Report - By Customer", "PRTCUSTM1", A::None},
    {2, "By &Department", "Print Customer Master Report - By Department", "PRTCUSTM2", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Help Desk Reports", "Help Desk Reports", nullptr, A::None},
    {2, "&Open Calls List Reports", "Open Calls List Reports", nullptr, A::None},
    {3, "By &Priority", "Print Open Calls List Report - By Priority", "PRTOPNCL1", A::None},
    {3, "By Call &Number", "Print Open Calls List Report - By Call Number", "PRTOPNCL2", A::None},
    {3, "By &Open Date", "Print Open Calls List Report - By Open Date", "PRTOPNCL3", A::None},
    {3, "By &Status", "Print Open Calls List Report - By Status", "PRTOPNCL4", A::None},
    {3, "By &Category", "Print Open Calls List Report - By Category", "PRTOPNCL5", A::None},
    {3, "By C&ustomer", "Print Open Calls List Report - By Customer", "PRTOPNCL6", A::None},
    {3, "By &Department", "Print Open Calls List Report - By Department", "PRTOPNCL7", A::None},
    {2, "Open &Calls Summary Analyses", "Open Calls Summary Analyses", nullptr, A::None},
    {3, "Analysis - By &HD Representative", "Print Open Call Analysis - By Help Desk Rep.", "BLDOHASN", A::None},
    {3, "Analysis - By &Category", "Print Open Call Analysis - By Category", "BLDOHCAT", A::None},
    {3, kSeparator, "", nullptr, A::None},
    {3, "&Summary", "Print Open Call Summary Report", "BLDOHSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Archived Calls List Reports", "Archived Calls List Reports", nullptr, A::None},
    {3, "By &Priority", "Print Archived Calls List Report - By Priority", "PRTCLOCL1", A::None},
    {3, "By Call &Number", "Print Archived Calls List Report - By Call Number", "PRTCLOCL2", A::None},
    {3, "By &Open Date", "Print Archived Calls List Report - By Open Date", "PRTCLOCL3", A::None},
    {3, "By C&lose Date", "Print Archived Calls List Report - By Close Date", "PRTCLOCL4", A::None},
    {3, "By &Category", "Print Archived Calls List Report - By Category", "PRTCLOCL5", A::None},
    {3, "By C&ustomer", "Print Archived Calls List Report - By Customer", "PRTCLOCL6", A::None},
    {3, "By &Department", "Print Archived Calls List Report - By Department", "PRTCLOCL7", A::None},
    {2, "Archived Calls &Summary Analyses", "Archived Calls Summary Analyses", nullptr, A::None},
    {3, "Analysis - By &HD Representative", "Print Archived Calls Analysis - By HD Representative", "BLDHPUSR",
     A::None},
    {3, "Analysis - By &Category", "Print Archived Calls Analysis - By Category", "BLDHPCAT", A::None},
    {3, "Analysis - By C&ustomer", "Print Archived Calls Analysis - By Customer", "BLDHPCUS", A::None},
    {3, "Analysis - By &Department", "Print Archived Calls Analysis - By Department", "BLDHPDPT", A::None},
    {3, kSeparator, "", nullptr, A::None},
    {3, "&Summary", "Print Archived Calls Summary", "BLDHPSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Archived Calls &Range of Dates Reports", "Archived Calls Range of Dates Reports", nullptr, A::None},
    {3, "&List - By Priority", "Print Archived Calls Range of Dates Report - List - By Priority", "PRTRGCL1", A::None},
    {3, "Detail - By &Priority", "Print Archived Calls Range of Dates Report - Detail - By Priority", "PRTRGCL2",
     A::None},
    {3, "Detail - By &HD Representative", "Print Archived Calls Range of Dates Report - Detail - By HD Representative",
     "PRTRGCL4", A::None},
    {3, kSeparator, "", nullptr, A::None},
    {3, "&Summary", "Print Archived Calls Range of Dates Summary", "BLDRGCL3", A::None},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&Systems Support Reports", "Systems Support Reports", nullptr, A::None},
    {2, "&Open Tickets List Reports", "Open Tickets List Reports", nullptr, A::None},
    {3, "By &Priority", "Print Open Tickets List Report - By Priority", "PRTOPNTK1", A::None},
    {3, "By Ticket &Number", "Print Open Tickets List Report - By Ticket Number", "PRTOPNTK2", A::None},
    {3, "By &Open Date", "Print Open Tickets List Report - By Open Date", "PRTOPNTK3", A::None},
    {3, "By &Status", "Print Open Tickets List Report - By Status", "PRTOPNTK4", A::None},
    {3, "By &Category", "Print Open Tickets List Report - By Category", "PRTOPNTK5", A::None},
    {3, "By C&ustomer", "Print Open Tickets List Report - By Customer", "PRTOPNTK6", A::None},
    {3, "By &Department", "Print Open Tickets List Report - By Department ", "PRTOPNTK7", A::None},
    {3, "By &Technician", "Print Open Tickets List Report - By Technician", "PRTOPNTK8", A::None},
    {2, "Open &Tickets Summary Analyses", "Open Tickets Summary Analyses", nullptr, A::None},
    {3, "Analysis - By &Technician", "Print Open Tickets Analysis - By Technician", "BLDOPASN", A::None},
    {3, "Analysis - By &Category", "Print Open Tickets Analysis - By Category", "BLDOPCAT", A::None},
    {3, kSeparator, "", nullptr, A::None},
    {3, "&Summary", "Print Open Tickets Summary", "BLDOSSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "&Archived Tickets List Reports", "Archived Tickets List Reports", nullptr, A::None},
    {3, "By &Priority", "Print Archived Tickets List Report - By Priority", "PRTCLOTK1", A::None},
    {3, "By &Ticket Number", "Print Archived Tickets List Report - By Ticket Number", "PRTCLOTK2", A::None},
    {3, "By &Open Date", "Print Archived Tickets List Report - By Open Date", "PRTCLOTK3", A::None},
    {3, "By C&lose Date", "Print Archived Tickets List Report - By Close Date", "PRTCLOTK4", A::None},
    {3, "By &Category", "Print Archived Tickets List Report - By Category", "PRTCLOTK5", A::None},
    {3, "By T&echnician", "Print Archived Tickets List Report - By Technician", "PRTCLOTK6", A::None},
    {3, "By C&ustomer", "Print Archived Tickets List Report - By Customer", "PRTCLOTK7", A::None},
    {3, "By &Department", "Print Archived Tickets List Report - By Department", "PRTCLOTK8", A::None},
    {2, "Archived Tickets &Summary Analyses", "Archived Tickets Summary Analyses", nullptr, A::None},
    {3, "Analysis - By &Technician", "Print Archived Tickets Analysis - By Technician", "BLDARASN", A::None},
    {3, "Analysis - By &Category", "Print Archived Tickets Analysis - By Category", "BLDARCAT", A::None},
    {3, "Analysis - By C&ustomer", "Print Archived Tickets Analysis - By Customer", "BLDTMCUS2", A::None},
    {3, "Analysis - By &Department", "Print Archived Tickets Analysis - By Department", "BLDTMDPT2", A::None},
    {3, kSeparator, "", nullptr, A::None},
    {3, "&Summary", "Print Archived Tickets Summary", "BLDASSUM", A::None},
    {2, kSeparator, "", nullptr, A::None},
    {2, "Archived Tickets &Range of Dates Reports", "Archived Tickets Range of Dates Reports", nullptr, A::None},
    {3, "&List - By Priority", "Print Archived Tickets Range of Dates Report - List - By Priority", "PRTRGTK1",
     A::None},
    {3, "Detail - By &Priority", "Print Archived Tickets Range of Dates Report - Detail - By Priority", "PRTRGTK2",
     A::None},
    {3, "Detail - By &Technician", "Print Archived Tickets Range of Dates Report - Detail - By Technician", "PRTRGTK4",
     A::None},
    {3, kSeparator, "", nullptr, A::None},
    {3, "&Summary", "Print Archived Tickets Range of Dates Summary", "BLDRGTK3", A::None},
    {0, "&Windows", "", nullptr, A::None},
    {1, "&Cascade", "Cascade Open Windows", nullptr, A::Cascade},
    {1, "&Arrange Icons", "Arrange Icons", nullptr, A::ArrangeIcons},
    {1, "Close All &Windows", "Close All Windows", services::kCloseAll, A::None},
    {0, "&Help", "Help", nullptr, A::None},
    {1, "&Contents", "Help Table of Contents", nullptr, A::HelpContents},
    {1, "&Search for Help On...", "Search for Help On...", nullptr, A::HelpSearch},
    {1, "&How to Use Help", "How to use Help", nullptr, A::HelpOnHelp},
    {1, kSeparator, "", nullptr, A::None},
    {1, "&About Marlo/Velmora", "About Marlo/Velmora", "SPLASHWIN", A::None},
};

// Left to right. The window numbers the menu's entries, separators among
// them, -1 to -272 and these buttons in an order of their own after them.
const services::ToolEntry kToolbar[] = {
    {2, "Master Departments Database Report", "VLMDPRPT.ICO", "PRTDEPTS", false, -282},
    {30, "Master Customer Database Report", "VLMCSRPT.ICO", "PRTCUSTM1", false, -281},
    {58, "Open Help Desk Calls Report", "VLMHDRPT.ICO", "PRTOPNCL1", false, -278},
    {86, "Open Support Tickets Report", "VLMSSRPT.ICO", "PRTOPNTK1", false, -279},
    {114, "Open Resources Requests", "VLMRRRPT.ICO", "PRTOPNRQ1", false, -274},
    {142, "Purchase Request Report", "VLMPRRPT.ICO", "PRTOPPRQ1", false, -275},
    {170, "Workstation Assets Report", "VLMWSRPT.ICO", "PRTWKSTAT1", false, -273},
    {198, "Software Inventory Report", "VLMSWRPT.ICO", "PRTSOFTW1", false, -280},
    {226, "Hardware Inventory Report", "VLMHWRPT.ICO", "PRTHARDW1", false, -276},
    {254, "Systems Configuration Report", "VLMSYRPT.ICO", "PRTCONFG", false, -277},
};

// Builds the window from the same kMenu and kToolbar that actions() uses, so an item's number and
// its action stay in step. Levels in kMenu run from 0 to 3 here: "&Resources" is 0, its requests
// reports 1, the open list 2 and "By &Priority" 3. The digit at the end of a procedure name is
// part of the name and not the row's position: under the internal number reports, PRTINAST4 stands
// above PRTINAST3. Reordering rows is therefore no reason to renumber the procedures.
rt::WindowDef frame_window() { return services::frame_window(kFrameTitle, "VLMDESPT.ICO", kMenu, kToolbar); }

}  // namespace

// The span views kTables, which has static storage, so callers may keep it for the life of the
// process. Nothing is copied, and the const types keep callers from changing the list.
std::span<const rt::TableDecl* const> tables() { return kTables; }

// Exposes the array that the frame itself is built from, not a copy. The last number of each
// button is fixed by hand and does not follow the order on the bar: the leftmost button, PRTDEPTS,
// has -282, while -273 belongs to PRTWKSTAT1, the seventh. The ten numbers fill -273 to -282
// without a gap, directly after the menu's -1 to -272. One more menu entry would take the menu to
// -273 and meet the workstation button, so all ten must then move down by one.
std::span<const services::ToolEntry> toolbar() { return kToolbar; }

// Takes the shared frame's list and replaces the titles of menu items that start a procedure.
// Without this, the placeholder for PRTOPNRQ1, PRTCLORQ1 and PRTOPNCL1 would carry the same menu
// text, "By &Priority". With it, the first is titled "Print Open Resource Request List Report - By
// Priority", and the others likewise by their own status texts. vlmasset returns the shared list
// unchanged.
std::vector<services::FrameAction> actions() {
    // The list holds the menu's items in menu order, leaving out separators, and then the
    // toolbar's buttons. The loop below relies on that layout to match rows with list entries by
    // counting, so the two must be built from the same kMenu.
    std::vector<services::FrameAction> list = services::frame_actions(kMenu, kToolbar);
    // Many items share a text ("By Priority"); a placeholder's box names the
    // report by its status text instead.
    std::size_t n = 0;
    // Walks the menu only. The toolbar's entries lie beyond the last value n reaches and keep the
    // titles frame_actions() gave them, which need no change because each button already has a
    // text of its own.
    for (const services::MenuEntry& e : kMenu) {
        // Compares the characters, not the pointers, so it holds even if equal literals have
        // different addresses. The skip must come before ++n: a separator has no entry in the
        // list, and counting it would shift every later title to the wrong report. For example,
        // "&Department Database" is kMenu[7], but with two separators above it its entry is
        // list[5].
        if (std::string_view(e.text) == kSeparator) continue;
        // The procedure is tested first, so headings and standard actions such as Exit keep their
        // menu text. The second test reads the first character of the status text, which means
        // that status may be empty but must never be null; rows without a text use "" for this
        // reason. An item with an empty status would keep its menu text as title.
        if (e.procedure && *e.status) list[n].title = e.status;
        // Advances for every row that is not a separator, whether or not its title changed.
        // "&File" takes 0, "P&rint Setup..." 1, "&Change Password" 2, "E&xit" 3 and "&Database" 4,
        // though only the password item among them is renamed.
        ++n;
    }
    // Returned by value, so the caller owns the list and later calls start again from the shared
    // titles.
    return list;
}

// Passes the same table list that _main() later gives to start_program(), together with the
// program's title. It opens no window and starts no procedure.
void init() { services::init_program(tables(), "Decision Support Reporting"); }

// Brings the program up in a fixed order: tables, rules and procedures first, then the settings
// for lists and help, and the frame last. The settings are made once, before any window exists, so
// no list can open with the look it would have without them.
void _main() {
    // A false result ends the program here, before any list, help or window setting is made. The
    // rules and the registry are function-local statics: this call builds them on first use, the
    // registry from the constants in Choices, and later calls return the same objects. The
    // references passed on therefore stay valid after this function returns.
    if (!services::start_program(tables(), ri_rules(), registry())) return;
    // One window of each list: a second start brings it forward.
    ui::choose_lists({.review = true, .face = "Arial"});
    // Set before the frame opens, because the Help menu's entries are standard actions that carry
    // no document name of their own in kMenu.
    rt::set_help_contents("VLMDESPT");
    // Returns only when the frame has ended or the file checks have failed, so _main() has nothing
    // left to do after it.
    VLMMAIN();
}

// Opens the frame, checks the files, starts the sign-on and then serves the menu until the frame
// closes. The order differs from vlmasset's: the window is always open before the checks, and the
// sign-on never starts until they have passed. That is why there is no second path for encrypted
// data and no report of the checks' result to a waiting sign-on.
void VLMMAIN() {
    // Names the same six tables as vlmasset, all of them in kTables. It is made before the window
    // and before the checks, so the uses cover everything the frame does until release() near the
    // end.
    services::TableUses uses{&FILECUST, &FILEDISC, &FILEIVHW, &FILEIVSW, &FILESTUP, &FILEUSER};
    // Declared after uses, so on any way out of this function the window object is destroyed first
    // and the table uses last.
    rt::Window w(frame_window());
    // Opens the frame before the files are checked. An access error is thus shown with the frame
    // already up, whereas vlmasset closes its window, or has not opened one, before showing the
    // message.
    w.open();
    // An empty string means success. The variable lives only within this if statement, which is as
    // long as the message is needed.
    if (const std::string error = services::CHECK_FILES(); !error.empty()) {
        // The icon is named here because this program shows the failure as information; vlmasset
        // passes no icon and gets the default. Keep it the same as error_icon below, so that
        // failures before and during sign-on look alike.
        services::show_access_error(error, rt::Icon::Information);
        // Leaves before the sign-on thread exists, so no thread has to be told or stopped.
        // GLOBALRESPONSE keeps its earlier value, which sets this way out apart from a normal end.
        return;
    }
    // Must be complete before rt::start() below, because the thread receives a copy; a field
    // changed after that line would have no effect on the sign-on. Fields not set here keep their
    // defaults. Among them are after_checks, since the checks are already done, and before_splash,
    // since no customer cache is built in this program.
    services::SignOn settings;
    // vlmasset leaves this field at its default, so this choice belongs to vlmdespt alone. The
    // name is a plain string that the compiler cannot check.
    settings.flag = "USRGRP3";
    // The same icon file as the frame's in frame_window(). The name is written out in both places,
    // so change the two together.
    settings.icon = "VLMDESPT.ICO";
    // Matches the icon given to show_access_error() above.
    settings.error_icon = rt::Icon::Information;
    // Another departure from the default that vlmasset keeps. It is part of the copy handed to the
    // thread, so it too has to be set before the start.
    settings.refusal_counts = false;
    // Must be read here, on the thread that goes on to run the frame. The same call inside the
    // lambda below would return the sign-on's own thread.
    settings.frame_thread = rt::current_thread();
    // Gives the sign-on window this program's look: Arial 10 for its text and a smaller Arial 8
    // for the buttons. Designated initialisers have to follow the order in which the members are
    // declared, so a field added here must go in its proper place, and members not named keep
    // their defaults. The ampersands mark the access keys, O for OK and C for Cancel.
    settings.look = {.font = {"Arial", 10},
                     .button_font = rt::fonts::Font{"Arial", 8},
                     .ok = "&OK",
                     .cancel = "&Cancel",
                     .buttons_first = true};
    // Starts the sign-on and goes straight on to the frame loop, so both run side by side. The
    // capture is by value: the thread works on its own settings and does not depend on this
    // function's local variable, which is gone once VLMMAIN returns.
    rt::start([settings] { SYSLOGON(settings); });

    // Every item starts its procedure on a thread of its own; none is guarded.
    services::run_frame(w, actions(), [](const services::FrameAction& a) {
        // The close-all item carries a name in the procedure field but is the frame's own command,
        // so it has to be caught before services::start(). The comparison is by content. All other
        // names go on with the title that actions() prepared: choosing PRTOPNRQ2, for instance,
        // passes "Print Open Resource Request List Report - By Request Number" and not the bare
        // "By &Request Number".
        if (std::string_view(a.procedure) == services::kCloseAll) services::close_all_windows();
        else services::start(a.procedure, a.title);
    });
    // No customer cache was built, so none is written back.
    uses.release();
    // Reached only after run_frame() has returned, so no further menu choice can arrive from this
    // window. As in vlmasset, the table uses are given up first and the window is closed after
    // them.
    w.close();
    // The last step of a normal end, with the same value vlmasset sets. The return after failed
    // checks does not pass here, so code that reads the value must not expect it on that path.
    GLOBALRESPONSE = 2;
}

}  // namespace vlmdespt
