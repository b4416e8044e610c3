/*
 * Builds the table that maps archive procedure names to code for one program. Procedures that take
 * no choice go in as plain functions; those that vary go in as template instances with the address
 * of the program's Choices, from which each takes its layout or look when called.
 */
#include "desk/procedures.h"

#include <vector>

#include "common/services/choices.h"
#include "desk/archives.h"
#include "desk/desk_pages.h"
#include "desk/history.h"

namespace desk {
namespace {

using desk::Archive;
using services::chosen;

template <Archive K>
void customer_archive(const void* c) {
    desk::run_customer_archive(K, chosen<Choices>(c).review_layout);
}
template <Archive K>
void archive_view(const void* c) {
    desk::run_archive_view(K, chosen<Choices>(c).review_layout);
}
// The look is dereferenced unchecked, so this may be entered only where archived_pages is set, as
// make() does.
template <desk::DeskPage P>
void archived_page(const void* c) {
    desk::print_desk_page(P, *chosen<Choices>(c).archived_pages);
}

// An entry holds the address of c and not a copy, so c must stay in place as long as its entries
// are used.
std::vector<services::Procedure> make(const Choices& c) {
    std::vector<services::Procedure> entries = {
        {"ARCHHPDK", ARCHHPDK},
        {"ARCHSSPT", ARCHSSPT},  // every one
        {"ARCHHPDK2", ARCHHPDK2},
        {"ARCHSSPT2", ARCHSSPT2},  // of a customer, a user, a category
        {"ARCHHPDK3", nullptr, customer_archive<Archive::Calls>, &c},
        {"ARCHSSPT3", nullptr, customer_archive<Archive::Tickets>, &c},
        {"ARCHHPDK4", ARCHHPDK4},
        {"ARCHSSPT4", ARCHSSPT4},
        {"ARCHHPDK5", ARCHHPDK5},
        {"ARCHSSPT5", ARCHSSPT5},
        {"DISPDESK", nullptr, archive_view<Archive::Calls>, &c},  // one archived record
        {"DISPSUPT", nullptr, archive_view<Archive::Tickets>, &c},
    };
    if (c.archived_pages) {
        entries.push_back({"PRTACALL", nullptr, archived_page<desk::DeskPage::ArchivedCall>, &c});
        entries.push_back({"PRTASUPT", nullptr, archived_page<desk::DeskPage::ArchivedTicket>, &c});
    }
    return entries;
}

}  // namespace

std::span<const services::Procedure> procedures(const Choices& choices) { return services::entries_for(choices, make); }

}  // namespace desk
