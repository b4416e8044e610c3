// The procedures vlmdespt starts by name: the tables of the subsystems it
// links, and its placeholders for what later work provides.
#include <string_view>

#include "admin/listings.h"
#include "asset_forms/procedures.h"
#include "assets/requests/request_analyses.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "decision/procedures.h"
#include "desk/desk_pages.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "service/analyses.h"

namespace vlmdespt {
namespace {

// An archived call or ticket printed from its view, in this program's look.
constexpr services::Procedure kBorrowed[] = {
    {"PRTACALL", [] { assets::print_desk_page(assets::DeskPage::ArchivedCall, assets::kDecisionSupportLook); }},
    {"PRTASUPT", [] { assets::print_desk_page(assets::DeskPage::ArchivedTicket, assets::kDecisionSupportLook); }},
};

// Each stands in as a box saying the function is not available yet; what is
// left to build is what the list holds.
// clang-format off
constexpr services::Placeholder kNotYetAvailable[] = {
    // The profile print's software list: see vlmservc's.
    "PRTCLNTSW",
    // inventory
    "PRTHARDW1", "PRTHARDW2", "PRTHARDW3", "PRTSOFTW1", "PRTSOFTW2", "PRTSOFTW3", "PRTINVTY",
    // assets
    "PRTMONTR1",
    "PRTMONTR2", "PRTMONTR3", "PRTMONTR4", "PRTPRNTR1", "PRTPRNTR2", "PRTPRNTR3", "PRTPRNTR4", "PRTPRNTR5",
    "PRTMODEM1", "PRTMODEM2", "PRTMODEM3", "PRTMODEM4", "PRTMODEM5", "PRTDEVIC1", "PRTDEVIC2", "PRTDEVIC3",
    "PRTDEVIC4", "PRTDEVIC5", "PRTHWAST1", "PRTHWAST2", "PRTHWAST3", "PRTSVRSW1", "PRTSVRSW2", "PRTSVRSW3",
    "PRTWKSSW1", "PRTWKSSW2", "PRTWKSSW3", "PRTWKSSW4", "PRTSWAST1", "PRTSWAST2", "PRTSWAST3", "PRTINAST1",
    "PRTINAST2", "PRTINAST3", "PRTINAST4",
    // systems
    "PRTSYSTM", "PRTCSSYS1", "PRTCSSYS2", "PRTCSSYS3", "PRTWKSPF1", "PRTWKSPF2", "PRTWKSPF3",
    "PRTPRTR1", "PRTPRTR2", "PRTPRTR3", "PRTMODM1", "PRTMODM2", "PRTMODM3", "PRTDEVC1", "PRTDEVC2", "PRTDEVC3",
    "PRTIPADR1", "PRTIPADR2", "PRTCONFG",
    // customer service: masters
    "PRTCUSTM1", "PRTCUSTM2",
};
// clang-format on

}  // namespace

const services::Registry& registry() {
    // The master listings come as their table (the department and vendor
    // lists among them); the analyses' builders are the help desk's and the
    // asset program's, as this program names them, and start its reports.
    static const services::Registry r(
        {services::procedures(), decision::procedures(), service::analyses(services::Build::DecisionSupport),
         assets::request_analyses(), admin::listings().procedures(), kBorrowed, desk::procedures(),
         masters::procedures(services::Build::DecisionSupport),
         asset_forms::procedures(services::Build::DecisionSupport)},
        kNotYetAvailable);
    return r;
}

}  // namespace vlmdespt
