#include "analyses/procedures.h"

#include <map>
#include <vector>

#include "analyses/tables.h"

namespace analyses {

std::span<const services::Procedure> procedures(const Choices& c) {
    // The choices are constants, one per program: their entries are made once.
    static std::map<const Choices*, std::vector<services::Procedure>> made;
    auto at = made.find(&c);
    if (at != made.end()) return at->second;
    const Reports reports = c.look == Look::Viewer ? viewer_reports(*c.page) : preview_reports();
    std::vector<services::Procedure> all;
    if (c.desk) all = services::joined({desk_builders(c.requests), reports.desk, reports.ranges});
    if (c.requests) {
        const std::vector<services::Procedure> requests = services::joined({request_builders(), reports.requests});
        all.insert(all.end(), requests.begin(), requests.end());
    }
    return made.emplace(&c, std::move(all)).first->second;
}

}  // namespace analyses
