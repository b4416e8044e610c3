#include "desk/procedures.h"

#include "desk/archives.h"
#include "desk/history.h"

namespace desk {
namespace {

using assets::Archive;
using services::Build;

// The decision-support program draws the customer's archive and the ticket
// view its own way.
template <Build B>
constexpr services::Procedure kProcedures[] = {
    {"ARCHHPDK", ARCHHPDK},
    {"ARCHSSPT", ARCHSSPT},  // every one
    {"ARCHHPDK2", ARCHHPDK2},
    {"ARCHSSPT2", ARCHSSPT2},  // of a customer, a user, a category
    {"ARCHHPDK3", [] { assets::run_customer_archive(Archive::Calls, B); }},
    {"ARCHSSPT3", [] { assets::run_customer_archive(Archive::Tickets, B); }},
    {"ARCHHPDK4", ARCHHPDK4},
    {"ARCHSSPT4", ARCHSSPT4},
    {"ARCHHPDK5", ARCHHPDK5},
    {"ARCHSSPT5", ARCHSSPT5},
    {"DISPDESK", [] { assets::run_archive_view(Archive::Calls, B); }},  // one archived record
    {"DISPSUPT", [] { assets::run_archive_view(Archive::Tickets, B); }},
};

}  // namespace

std::span<const services::Procedure> procedures(Build build) {
    if (build == Build::DecisionSupport) return kProcedures<Build::DecisionSupport>;
    return kProcedures<Build::Assets>;
}

}  // namespace desk
