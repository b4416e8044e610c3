// The procedures vlmdespt starts by name: the tables of the subsystems it
// links, and its placeholders for what later work provides.
#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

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
    // resource and purchase requests
    "PRTOPNRQ1", "PRTOPNRQ2", "PRTOPNRQ3", "PRTOPNRQ4", "PRTOPNRQ5", "PRTOPNRQ6", "PRTCLORQ1", "PRTCLORQ2",
    "PRTCLORQ3", "PRTCLORQ4", "PRTCLORQ5", "PRTREQFM", "PRTOPPRQ1", "PRTOPPRQ2", "PRTOPPRQ3", "PRTOPPRQ4",
    "PRTOPPRQ5", "PRTOPPRQ6", "PRTARPRQ1", "PRTARPRQ2", "PRTARPRQ3", "PRTARPRQ4", "PRTARPRQ5", "PRTARPRQ6",
    // inventory
    "PRTHARDW1", "PRTHARDW2", "PRTHARDW3", "PRTSOFTW1", "PRTSOFTW2", "PRTSOFTW3", "PRTINVTY",
    // assets
    "PRTHWAST1", "PRTHWAST2", "PRTHWAST3", "PRTSVRSW1", "PRTSVRSW2", "PRTSVRSW3", "PRTWKSSW1", "PRTWKSSW2",
    "PRTWKSSW3", "PRTWKSSW4", "PRTSWAST1", "PRTSWAST2", "PRTSWAST3",
    // systems
    "PRTSYSTM", "PRTCSSYS1", "PRTCSSYS2", "PRTCSSYS3", "PRTSVRPF1", "PRTSVRPF2", "PRTSVRPF3", "PRTSVRPF4",
    "PRTSVRPF5", "PRTHUBS1", "PRTHUBS2", "PRTHUBS3", "PRTHUBS4", "PRTHUBS5", "PRTWKSPF1", "PRTWKSPF2", "PRTWKSPF3",
    "PRTPRTR1", "PRTPRTR2", "PRTPRTR3", "PRTMODM1", "PRTMODM2", "PRTMODM3", "PRTDEVC1", "PRTDEVC2", "PRTDEVC3",
    "PRTIPADR2", "PRTCONFG",
    // help desk
    "PRTOPNCL1", "PRTOPNCL2", "PRTOPNCL3", "PRTOPNCL4", "PRTOPNCL5", "PRTOPNCL6", "PRTOPNCL7", "BLDOHASN",
    "BLDOHCAT", "BLDOHSUM", "PRTCLOCL1", "PRTCLOCL2", "PRTCLOCL3", "PRTCLOCL4", "PRTCLOCL5", "PRTCLOCL6",
    "PRTCLOCL7", "PRTRGCL1", "PRTRGCL2", "PRTRGCL4", "BLDRGCL3",
    // systems support
    "PRTOPNTK1", "PRTOPNTK2", "PRTOPNTK3", "PRTOPNTK4", "PRTOPNTK5", "PRTOPNTK6", "PRTOPNTK7", "PRTOPNTK8",
    "BLDOPASN", "BLDOPCAT", "BLDOSSUM", "PRTCLOTK1", "PRTCLOTK2", "PRTCLOTK3", "PRTCLOTK4", "PRTCLOTK5",
    "PRTCLOTK6", "PRTCLOTK7", "PRTCLOTK8", "PRTRGTK1", "PRTRGTK2", "PRTRGTK4", "BLDRGTK3",
};
// clang-format on

// The master listings vlmadmin runs (the vendor list among them), but for
// those this program prints as its own reports (the department list).
std::span<const services::Procedure> shared_listings() {
    static const std::vector<services::Procedure> shared = [] {
        const auto own = decision::procedures();
        std::vector<services::Procedure> out;
        for (const services::Procedure& p : admin::listings().procedures())
            if (std::none_of(own.begin(), own.end(), [&](const services::Procedure& o) { return o.name == p.name; }))
                out.push_back(p);
        return out;
    }();
    return shared;
}

}  // namespace

const services::Registry& registry() {
    static const services::Registry r(
        {services::procedures(), decision::procedures(), kBorrowed, shared_listings()}, kNotYetAvailable);
    return r;
}

}  // namespace vlmdespt
