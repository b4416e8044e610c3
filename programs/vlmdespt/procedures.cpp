// The procedures vlmdespt starts by name: the tables of the subsystems it
// links.
#include <span>

#include "analyses/procedures.h"
#include "asset_forms/procedures.h"
#include "common/services/procedures.h"
#include "common/services/registry.h"
#include "decision/procedures.h"
#include "desk/desk_pages.h"
#include "desk/procedures.h"
#include "masters/procedures.h"
#include "programs/vlmdespt/choices.h"
#include "programs/vlmdespt/vlmdespt.h"

namespace vlmdespt {
namespace {

// An archived call or ticket printed from its view, in this program's look.
constexpr services::Procedure kBorrowed[] = {
    {"PRTACALL", [] { assets::print_desk_page(assets::DeskPage::ArchivedCall, assets::kDecisionSupportLook); }},
    {"PRTASUPT", [] { assets::print_desk_page(assets::DeskPage::ArchivedTicket, assets::kDecisionSupportLook); }},
};


}  // namespace

const services::Registry& registry() {
    static const services::Registry r(
        {services::procedures(), decision::procedures(), analyses::procedures(Choices::kAnalyses), kBorrowed,
         desk::procedures(services::Build::DecisionSupport), masters::procedures(services::Build::DecisionSupport),
         asset_forms::procedures(services::Build::DecisionSupport)},
        {});
    return r;
}

}  // namespace vlmdespt
