#pragma once
// The analyses: processes that count a source into a workstation work table
// and start the report that prints it by name, and the reports of the
// archived calls and tickets closed within a range of dates.
#include <span>

#include "common/services/registry.h"

namespace ui {
struct ListPage;
}

namespace analyses {

// The pages the reports print on: portrait pages previewed before they are
// printed, or the maximised viewer's pages on a program's own list page.
enum class Look { Preview, Viewer };

struct Choices {
    // The analyses of the calls, tickets and open work, and the archive's
    // rows closed within a range of dates.
    bool desk = false;
    // The analyses of the request archive. They hold the names BLDTMDPT and
    // BLDTMCUS, so beside them the ticket analyses by department and
    // customer go by BLDTMDPT2 and BLDTMCUS2 and start PRTDPANL2 and
    // PRTCSANL2.
    bool requests = false;
    Look look = Look::Preview;
    // The viewer's list page, which its reports start from.
    const ui::ListPage* page = nullptr;
};

// The builders and the reports chosen, by name.
std::span<const services::Procedure> procedures(const Choices& choices);

}  // namespace analyses
