#pragma once
// The one-page printouts of a help-desk call and a support ticket, open or
// archived. Several programs print these pages; each program's differences
// are a look, never a page of its own.
#include <cstdint>
#include <functional>
#include <vector>

#include "runtime/report/report.h"
#include "runtime/table/decl.h"

namespace desk {

enum class DeskPage : std::uint8_t {
    Call,             // the call in FILECSRV's buffer
    Ticket,           // the ticket in FILECSPT's buffer
    ScheduledTicket,  // the same ticket as the schedule shows it
    ArchivedCall,     // the FILECLRV row numbered CALNHOLD
    ArchivedTicket,   // the FILECLPT row numbered SUPTHOLD
};

// What a program changes of the pages.
struct PageLook {
    const char* font = "Times New Roman";
    const char* dates = "@d1";  // every date on the page
    bool bold_captions = false;
    int title_points = 14;
    const char* incident = "Incident:";
    const char* category = "Supt Catgy:";
    const char* days_open = "Days Opn:";  // an archived ticket's
    // The archived pages close with the help desk's "Resolution" group
    // (opened by, the tick boxes, the solution); without it an archived
    // call ends with its solution and assignee lines, a ticket with its
    // comments.
    bool resolution_group = true;
    const char* report_date = nullptr;   // the header's date; none: `dates`
    const char* company_font = nullptr;  // none: `font`
};

// The archived pages without the "Resolution" group.
inline constexpr PageLook kWithoutResolution{.resolution_group = false};

// Prints the page straight to the current printer, on the running thread
// (each printout is started on a thread of its own). An archived page reads
// the number its hold had when the running thread was started, so a second
// start cannot change what the first prints; a number no longer in the
// archive gives three beeps and no page.
void print_desk_page(DeskPage page, const PageLook& look = {});

// An archived page as the layout of a report over the archive, one row a
// page: the header shows `date` and `time`; the view reads `fields` and `memo`.
struct ArchivedPages {
    rt::report::Report report;
    std::vector<rt::FieldRef> fields;
    rt::FieldRef memo;
};
ArchivedPages archived_pages(DeskPage page, const PageLook& look, std::function<double()> date,
                             std::function<double()> time);

}  // namespace desk
