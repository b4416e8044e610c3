/*
 * Turns a program's choices into one list of builders and reports, which make puts together for
 * services::entries_for.
 */
#include "analyses/procedures.h"

#include <vector>

#include "analyses/tables.h"
#include "common/services/choices.h"

namespace analyses {
namespace {

std::vector<services::Procedure> make(const Choices& c) {
    // The viewer look dereferences c.page, so a caller that chooses it must set the page.
    const Reports reports = c.look == Look::Viewer ? viewer_reports(*c.page) : preview_reports();
    std::vector<services::Procedure> all;
    if (c.desk) all = services::joined({desk_builders(c.requests), reports.desk, reports.ranges});
    if (c.requests) {
        const std::vector<services::Procedure> requests = services::joined({request_builders(), reports.requests});
        all.insert(all.end(), requests.begin(), requests.end());
    }
    return all;
}

}  // namespace

std::span<const services::Procedure> procedures(const Choices& choices) { return services::entries_for(choices, make); }

}  // namespace analyses
