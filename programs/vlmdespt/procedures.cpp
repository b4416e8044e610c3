// The procedures vlmdespt starts by name: the tables of the subsystems it
// links, and its placeholders for what later work provides.
#include <algorithm>
#include <span>
#include <string_view>
#include <vector>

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
    // inventory
    "PRTHARDW1", "PRTHARDW2", "PRTHARDW3", "PRTSOFTW1", "PRTSOFTW2", "PRTSOFTW3", "PRTINVTY",
    // systems
    "PRTSYSTM", "PRTIPADR2",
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
    // The master listings come as their table (the vendor list among them);
    // the analyses' builders are the help desk's and the
    // asset program's, as this program names them, and start its reports.
    static const services::Registry r(
        {services::procedures(), decision::procedures(), service::analyses(services::Build::DecisionSupport),
         assets::request_analyses(), shared_listings(), kBorrowed, desk::procedures(services::Build::DecisionSupport),
         masters::procedures(services::Build::DecisionSupport),
         asset_forms::procedures(services::Build::DecisionSupport)},
        kNotYetAvailable);
    return r;
}

}  // namespace vlmdespt
