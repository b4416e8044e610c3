#pragma once
// The list of archived calls or tickets that every archive list of the
// programs declares itself on: the same window, tabs, keys and view, each
// list with its own counter, column widths and record filter.
#include <cstdint>
#include <functional>
#include <string_view>

#include "desk/history.h"

namespace rt {
class Predicate;
}
namespace ui {
struct BrowseDecl;
}

namespace desk {

struct ArchiveList {
    const char* open_counter = nullptr;  // MDICONTROL:<procedure>
    // The eleven columns as a list format text, in the customer archive's
    // order; empty: the customer archive's own columns.
    std::string_view columns{};
    // Taken when the list opens; none: every record.
    std::function<rt::Predicate()> filter{};
    // View at the left of the row of Close and Help, instead of above Help.
    bool view_in_row = false;
    // A sheet that reports no tab orders by priority (calls) or by number
    // (tickets) with stops over the key; without it, by the last tab.
    bool untabbed_order = false;
    // View shows an archived ticket on the review windows' layout.
    bool review_view = false;
};

ui::BrowseDecl archive_list(Archive kind, const ArchiveList& options);

// The eleven columns of the lists of one user or one category, which the
// decision-support program's customer archive shows as well.
std::string_view slice_columns(Archive kind);

}  // namespace desk
