// The procedures vlmdespt starts by name: the tables of the subsystems it
// links, and its placeholders for what later work provides.
#include <string_view>

#include "admin/listings.h"
#include "assets/requests/request_analyses.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "decision/procedures.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "service/analyses.h"

namespace vlmdespt {
namespace {

// What other programs run and this one shares; the ticket analyses by
// customer and department are vlmservc's under names of their own here.
constexpr services::Procedure kBorrowed[] = {
    {"BLDTMDPT", BLDTMDPT},  // request analyses
    {"BLDTMCUS", BLDTMCUS},
    {"BLDRQSUM", BLDRQSUM},
    {"BLDHPUSR", service::BLDHPUSR},  // archived calls analyses
    {"BLDHPCAT", service::BLDHPCAT},
    {"BLDHPCUS", service::BLDHPCUS},
    {"BLDHPDPT", service::BLDHPDPT},
    {"BLDHPSUM", service::BLDHPSUM},
    {"BLDARASN", service::BLDARASN},  // archived tickets analyses
    {"BLDARCAT", service::BLDARCAT},
    {"BLDTMCUS2", service::BLDTMCUS},
    {"BLDTMDPT2", service::BLDTMDPT},
    {"BLDASSUM", service::BLDASSUM},
};

// Each stands in as a box saying the function is not available yet; what is
// left to build is what the list holds.
// clang-format off
constexpr services::Placeholder kNotYetAvailable[] = {
    // review windows
    "UPDDEPTS", "UPDCUSDB", "UPDIPADR", "UPDINAST",
    // inventory
    "PRTHARDW1", "PRTHARDW2", "PRTHARDW3", "PRTSOFTW1", "PRTSOFTW2", "PRTSOFTW3", "PRTINVTY",
    // assets
    "PRTMONTR1",
    "PRTMONTR2", "PRTMONTR3", "PRTMONTR4", "PRTPRNTR1", "PRTPRNTR2", "PRTPRNTR3", "PRTPRNTR4", "PRTPRNTR5",
    "PRTMODEM1", "PRTMODEM2", "PRTMODEM3", "PRTMODEM4", "PRTMODEM5", "PRTDEVIC1", "PRTDEVIC2", "PRTDEVIC3",
    "PRTDEVIC4", "PRTDEVIC5", "PRTINAST1", "PRTINAST2", "PRTINAST3", "PRTINAST4",
    // systems
    "PRTSYSTM", "PRTCSSYS1", "PRTCSSYS2", "PRTCSSYS3", "PRTSVRPF1", "PRTSVRPF2", "PRTSVRPF3", "PRTSVRPF4",
    "PRTSVRPF5", "PRTHUBS1", "PRTHUBS2", "PRTHUBS3", "PRTHUBS4", "PRTHUBS5", "PRTWKSPF1", "PRTWKSPF2", "PRTWKSPF3",
    "PRTPRTR1", "PRTPRTR2", "PRTPRTR3", "PRTMODM1", "PRTMODM2", "PRTMODM3", "PRTDEVC1", "PRTDEVC2", "PRTDEVC3",
    "PRTIPADR1", "PRTIPADR2", "PRTCONFG",
    // customer service: masters
    "PRTCUSTM1", "PRTCUSTM2",
    // help desk
    "BLDOHASN", "BLDOHCAT", "BLDOHSUM", "PRTRGCL1", "PRTRGCL2", "PRTRGCL4", "BLDRGCL3",
    // systems support
    "BLDOPASN", "BLDOPCAT", "BLDOSSUM", "PRTRGTK1", "PRTRGTK2", "PRTRGTK4", "BLDRGTK3",
};
// clang-format on

}  // namespace

const services::Registry& registry() {
    // The master listings come as their table (the department and vendor lists among them).
    static const services::Registry r(
        {services::procedures(), decision::procedures(), kBorrowed, admin::listings().procedures()}, kNotYetAvailable);
    return r;
}

}  // namespace vlmdespt
