// The procedures vlmadmin starts by name: the tables of the subsystems it
// links, and its placeholders for what later work provides.
#include <string_view>

#include "admin/procedures.h"
#include "catalogues/catalogues.h"
#include "masters/customers.h"
#include "desk/history.h"
#include "masters/ipaddress.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "desk/archives.h"

namespace vlmadmin {
namespace {

// The lists of other subsystems this program runs.
constexpr services::Procedure kBorrowed[] = {
    {"UPDIPADR", UPDIPADR},
    {"UPDHARDW1", UPDHARDW1},
    {"UPDSOFTW1", UPDSOFTW1},
    {"UPDCUSTM", UPDCUSTM},
    // the customer database form's history buttons
    {"ARCHHPDK3", ARCHHPDK3},
    {"ARCHSSPT3", ARCHSSPT3},
    {"DISPDESK", DISPDESK},
    {"DISPSUPT", DISPSUPT},
    {"PRTACALL", PRTACALL},
    {"PRTASUPT", PRTASUPT},
    // the archives the help desk's category form names
    {"ARCHHPDK5", ARCHHPDK5},
    {"ARCHSSPT5", ARCHSSPT5},
};

// Each stands in as a box saying the function is not available yet; what is
// left to build is what the list holds.
constexpr std::string_view kNotYetAvailable[] = {
    "UPDCUSDB", "UPDVENDR",                                 // databases
    "FORMDPAS", "UPDCSPRF", "FORMCSAS",                     // buttons of the masters' forms
    // Buttons of the help desk's category form, which this program's
    // version of it does not show.
    "UPDHDESK3", "UPDSSPRT3",
};

}  // namespace

const services::Registry& registry() {
    static const services::Registry r({services::procedures(), admin::procedures(), kBorrowed}, kNotYetAvailable);
    return r;
}

}  // namespace vlmadmin
