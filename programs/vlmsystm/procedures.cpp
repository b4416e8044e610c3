// The procedures vlmsystm starts by name: the tables of its own subsystem and
// of the shared rooms it runs, and its placeholders for what later work
// provides.
#include "asset_forms/procedures.h"
#include "assets/reports.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "config/procedures.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmsystm/vlmsystm.h"

namespace vlmsystm {
namespace {


// Each stands in as a box saying the function is not available yet; what is
// left to build is what the list holds. A number marks this program's own
// version of a shared room's procedure, built by that issue.
constexpr services::Placeholder kNotYetAvailable[] = {
    // the menus and toolbar
    {"UPDWKSTAT", 80}, {"UPDPRINTR", 80}, {"UPDMODEM", 80}, {"UPDDEVIC", 80},  // systems
    "UPDCONFG", "UPDCSSYS1",                                                  // databases
    "UPDHWMSG", "UPDSWMSG", "UPDHWSTAT", "UPDSWSTAT", "BLDPGMSG",             // discovery
    "UPDCSSYS2",  // a system profile's customer systems
};

}  // namespace

const services::Registry& registry() {
    // The asset list reports come as their table, for the IP address report.
    static const services::Registry r({services::procedures(), config::procedures(), desk::procedures(),
                                       masters::procedures(services::Build::Configuration),
                                       asset_forms::procedures(services::Build::Configuration),
                                       assets::asset_lists().procedures()},
                                      kNotYetAvailable);
    return r;
}

}  // namespace vlmsystm
