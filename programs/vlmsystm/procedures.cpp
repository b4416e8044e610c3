// The procedures vlmsystm starts by name: the asset program's lists it
// carries unchanged, and its placeholders for what later work provides.
#include <string_view>

#include "assets/customers.h"
#include "assets/departments.h"
#include "assets/history.h"
#include "assets/ipaddress.h"
#include "assets/profiles.h"
#include "assets/reports.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "programs/vlmsystm/vlmsystm.h"

namespace vlmsystm {
namespace {

// The asset program's procedures this program carries as they are.
constexpr services::Procedure kBorrowed[] = {
    {"UPDIPADR", UPDIPADR},
    {"UPDDEPTS", UPDDEPTS},
    {"UPDCUSDB", UPDCUSDB},
    // the department and customer forms' buttons
    {"UPDCUSTM", UPDCUSTM},
    {"UPDCSPRF", UPDCSPRF},
    {"ARCHHPDK3", ARCHHPDK3},
    {"ARCHSSPT3", ARCHSSPT3},
    {"DISPDESK", DISPDESK},
    {"DISPSUPT", DISPSUPT},
    {"PRTACALL", PRTACALL},
    {"PRTASUPT", PRTASUPT},
};

// Each stands in as a box saying the function is not available yet; what is
// left to build is what the list holds.
constexpr std::string_view kNotYetAvailable[] = {
    // the menus and toolbar
    "UPDSYSTM", "UPDSERVR", "UPDNHUBS", "UPDWKSTAT", "UPDPRINTR", "UPDMODEM", "UPDDEVIC",  // systems
    "UPDCONFG", "UPDCSSYS1",                                                              // databases
    "UPDHWMSG", "UPDSWMSG", "UPDHWSTAT", "UPDSWSTAT", "BLDPGMSG",                         // discovery
    "PRTSYSTM", "PRTCSSYS1", "PRTPSVR", "PRTPHUB", "PRTWKSPF1", "PRTPRTR1", "PRTMODM1",   // reports
    "PRTDEVC1", "PRTCONFG",
    // the department and customer forms' asset profiles
    "FORMDPAS", "FORMCSAS",
};

}  // namespace

const services::Registry& registry() {
    // The asset lists come as their table (the IP address report among them).
    static const services::Registry r({services::procedures(), kBorrowed, assets::asset_lists().procedures()},
                                      kNotYetAvailable);
    return r;
}

}  // namespace vlmsystm
