// The archived calls and tickets closed within a range of dates the person
// enters: a list, a page each, or a page each of one user's. The range (and
// the user) filter the view, so only the rows printed are read into pages.
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analyses/range_dates.h"
#include "analyses/tables.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/warnings.h"
#include "common/ui/report.h"
#include "common/ui/report_list.h"
#include "desk/desk_pages.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"

namespace analyses {
namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Right = rr::Align::Right;

enum class Kind { List, Pages, OneUser };

struct Archive;
struct Member;

// How a look lays a range report out: the list's page, and the look of the
// pages of one row each.
struct RangeLayout {
    rr::Report (*list)(const Member& m, const Archive& a, const DateRange& range, const ui::PageBindings& b);
    desk::PageLook (*pages)(bool calls);
};

// One range report: its name, the archive it reads, its kind and texts, and
// its look's layout.
struct Member {
    std::string_view procedure;
    const RangeLayout* layout;
    bool calls;
    Kind kind;
    const char* options;  // the options window's title
    const char* prompt;
    const char* title;
    const char* progress;
    const char* buttons = "Times New Roman";  // the options window's OK and Cancel
};

struct Archive {
    rt::Key order;
    rt::FieldRef closed, assignee;
    const char* icon;
    desk::DeskPage page;
    std::vector<ReportColumn> columns;  // of the list
};

const Archive& archive(bool calls) {
    static const Archive tickets{CLP_PR_KEY,
                                 CLP.SDATE,
                                 CLP.ASNAME,
                                 "VLMSUPRT.ICO",
                                 desk::DeskPage::ArchivedTicket,
                                 {{"Priority", 208, CLP.PRIORITY, "@n3", Right},
                                  {"Ticket #", 833, CLP.SUPNUM, "@n_6", Right, 625, 521},
                                  {"Opn Date", 1354, CLP.OPNDATE, "@d1"},
                                  {"Close Date", 2083, CLP.SDATE, "@d1"},
                                  {"Days Opn", 2917, CLP.CDURAT, "@n3", Right, 2917, 313},
                                  {"Incident", 3646, CLP.SUPABST, "@s30", {}, -1, 1875},
                                  {"Customer", 5625, CLP.CUSTNAME, "@s25", {}, -1, 1563},
                                  {"Department", 7604, CLP.DEPTNAME, "@s25", {}, -1, 1563}}};
    static const Archive calls_{CLV_PR_KEY,
                                CLV.SDATE,
                                CLV.ASNAME,
                                "VLMDESK1.ICO",
                                desk::DeskPage::ArchivedCall,
                                {{"Priority", 208, CLV.PRIORITY, "@n3", Right},
                                 {"Call #", 833, CLV.CALLNUM, "@n_6", Right, 625, 521},
                                 {"Opn Date", 1354, CLV.OPNDATE, "@d1"},
                                 {"Close Date", 2083, CLV.SDATE, "@d1"},
                                 {"Days Opn", 2917, CLV.CDURAT, "@n3", Right, 2917, 313},
                                 {"Incident", 3646, CLV.PROBABST, "@s30", {}, -1, 1875},
                                 {"Customer", 5625, CLV.CUSTNAME, "@s30", {}, -1, 1875},
                                 {"Department", 7604, CLV.DEPTNAME, "@s25", {}, -1, 1563}}};
    return calls ? calls_ : tickets;
}

// The names the one-user reports offer: support or service staff for
// tickets, help-desk or service staff for calls; false after the warning
// when the users cannot be read.
bool staff(bool calls, std::vector<std::string>& names) {
    rt::Table& u = rt::table(FILEUSER);
    u.clear();
    u.set(USR_UR_KEY);
    for (u.next(); rt::table_error() == 0; u.next()) {
        const bool flagged = !USR->SVCGRP.clipped().empty() || !(calls ? USR->HLPGRP : USR->SUPGRP).clipped().empty();
        if (flagged) names.emplace_back(USR->UNAME.clipped());
    }
    if (rt::table_error() == rt::code::end_of_records) return true;
    STANDARDWARNING(warn::RecordRetrievalError, FILEUSER.label());
    return false;
}

rr::Report list_layout(const Member& m, const Archive& a, const DateRange& range, const ui::PageBindings& b) {
    ui::ListPage p;
    p.face = "Arial";
    p.date_picture = "@d2";
    p.page_picture = "@n3";
    p.company_x = p.title_x = 2292;
    p.company_width = p.title_width = 5400;
    p.title_points = 12;
    p.headings_y = 1000;
    p.rule_y = 1203;  // its pen ends where the first detail line begins
    rr::Report r = ui::list_report(p, m.title, a.columns, b);
    const double from = static_cast<double>(range.from), to = static_cast<double>(range.to);
    r.header.string("From:", 2292, 760).bold();
    r.header.field([from] { return from; }, "@d2", 2750, 760).bold();
    r.header.string("To:", 4167, 760).bold();
    r.header.field([to] { return to; }, "@d2", 4479, 760).bold();
    return r;
}

// Tickets date their header as the list does; calls as the rest of the page.
desk::PageLook preview_pages(bool calls) {
    return {.font = "Arial",
            .dates = "@d2",
            .title_points = 12,
            .report_date = calls ? nullptr : "@d1",
            .company_font = calls ? nullptr : "Times New Roman"};
}

const RangeLayout kPreview{list_layout, preview_pages};

// The viewer's program names the list's dates and days open in full, the
// incident the issue, and prints its dates with the century.
std::vector<ReportColumn> viewer_columns(bool calls) {
    std::vector<ReportColumn> c = archive(calls).columns;
    for (ReportColumn& col : c) {
        const std::string_view heading = col.heading;
        if (heading == "Opn Date") col.heading = "Open Date";
        if (heading == "Days Opn") col.heading = "Days Open";
        if (heading == "Incident") col.heading = "Issue";
        if (heading == "Customer") col.picture = "@s25";
        if (std::string_view(col.picture) == "@d1") col.picture = "@d2";
    }
    return c;
}

rr::Report viewer_list(const Member& m, const Archive& a, const DateRange& range, const ui::PageBindings& b,
                       bool bold) {
    Archive mine{a.order, a.closed, a.assignee, a.icon, a.page, viewer_columns(m.calls)};
    rr::Report r = list_layout(m, mine, range, b);
    if (bold) {
        // Its column captions bold: the header's first band of strings after the range.
        for (rr::Element& e : r.header.elements)
            for (const ReportColumn& c : mine.columns)
                if (e.kind == rr::Element::Kind::String && e.text == c.heading) e.bold();
    }
    return r;
}
rr::Report viewer_tickets_list(const Member& m, const Archive& a, const DateRange& range, const ui::PageBindings& b) {
    return viewer_list(m, a, range, b, true);
}
rr::Report viewer_calls_list(const Member& m, const Archive& a, const DateRange& range, const ui::PageBindings& b) {
    return viewer_list(m, a, range, b, false);
}

// The viewer's program's pages: the incident is the issue and the category
// written out; a ticket's page dated and named in its own font.
desk::PageLook viewer_pages(bool calls) {
    desk::PageLook look = preview_pages(calls);
    look.incident = "Issue:";
    look.category = "Supt. Category:";
    if (!calls) {
        look.report_date = nullptr;
        look.company_font = nullptr;
        look.days_open = "Days Open:";
    }
    return look;
}
// The one technician's tickets without the dot.
desk::PageLook viewer_tech_pages(bool calls) {
    desk::PageLook look = viewer_pages(calls);
    look.category = "Supt Category:";
    return look;
}

const RangeLayout kViewerTickets{viewer_tickets_list, viewer_pages};
const RangeLayout kViewerCalls{viewer_calls_list, viewer_pages};
const RangeLayout kViewerTech{viewer_tickets_list, viewer_tech_pages};

void run(const void* row) {
    const Member& m = *static_cast<const Member*>(row);
    const Archive& a = archive(m.calls);
    services::TableUses uses{a.order.table, &FILEUSER, &FILESTUP};
    std::vector<std::string> names;
    if (m.kind == Kind::OneUser && !staff(m.calls, names)) return;
    const std::optional<DateRange> range =
        ask_range({m.options, a.icon, m.prompt, m.kind == Kind::OneUser ? &names : nullptr, m.buttons});
    if (!range) return;

    ui::ReportDecl d;
    d.table = a.order.table;
    d.key = a.order;
    d.progress_text = m.progress;
    d.title = m.title;
    d.company = ui::Company::SignOn;
    d.count_admitted = true;  // the view reads only the range, so progress counts it
    d.filter = [&a, r = *range, one = m.kind == Kind::OneUser] {
        std::vector<rt::Predicate> parts{rt::where::between(rt::field(a.closed), r.from, r.to)};
        // The name exactly, letter case included.
        if (one) parts.push_back(rt::where::eq(rt::field(a.assignee), r.user, false));
        return rt::where::all_of(std::move(parts));
    };
    if (m.kind == Kind::List) {
        d.fields = ui::column_fields(a.columns);
        d.layout = [&m, &a, r = *range](const ui::PageBindings& b) { return m.layout->list(m, a, r, b); };
    } else {
        const desk::PageLook look = m.layout->pages(m.calls);
        const auto fields = desk::archived_pages(a.page, look, {}, {});
        d.fields = fields.fields;
        d.memo = fields.memo;
        d.layout = [&a, look](const ui::PageBindings& b) {
            const double time = rt::clock();
            return desk::archived_pages(a.page, look, b.date, [time] { return time; }).report;
        };
    }
    ui::ReportProcedure(std::move(d)).run();
}

// clang-format off
const Member kPreviewRows[] = {
    {"PRTRGTK1", &kPreview, false, Kind::List, "Archive Tickets by Range of Dates",
     "Please Enter Range of Closing Dates", "Archived Systems Support  Tickets by Range of Dates",
     "Archived Support Tickets"},
    {"PRTRGTK2", &kPreview, false, Kind::Pages, "Archive Tickets by Range of Dates",
     "Please Enter Range of Closing Dates", "Archive Systems Support Ticket", "Archived Support Tickets"},
    {"PRTRGTK4", &kPreview, false, Kind::OneUser, "Archive Support Tickets by Dates and Tech",
     "Please Enter Dates and Support Tech", "Archive Systems Support Ticket", "Archived Support Tickets"},
    {"PRTRGCL1", &kPreview, true, Kind::List, "Archive Help Desk Calls by Range of Dates",
     "Please Enter Range of Closing Dates", "Archived Help Desk Calls by Range of Dates", "Archived Help Desk Calls"},
    {"PRTRGCL2", &kPreview, true, Kind::Pages, "Archive Help Desk Calls by Range of Dates",
     "Please Enter Range of Closing Dates", "Archived Help Desk Call", "Archived Help Desk Calls"},
    {"PRTRGCL4", &kPreview, true, Kind::OneUser, "Archive Help Desk Calls by Dates and Rep",
     "Please Enter Dates and Help Desk Rep", "Archived Help Desk Call", "Archived Help Desk Calls"},
};
// The same reports in the viewer's program, each as it differs.
const Member kViewerRows[] = {
    {"PRTRGTK1", &kViewerTickets, false, Kind::List, "Archive Tickets by Range of Dates",
     "Please Enter Range of Closing Dates", "Archived Systems Support  Tickets - by Range of Dates",
     "Archived Support Tickets"},
    {"PRTRGTK2", &kViewerTickets, false, Kind::Pages, "Archive Tickets by Range of Dates",
     "Please Enter Range of Closing Dates", "Archive Systems Support Ticket", "Archived Support Tickets"},
    {"PRTRGTK4", &kViewerTech, false, Kind::OneUser, "Archive Support Tickets by Dates and Tech",
     "Please Enter Dates and Support Technician", "Archive Systems Support Ticket", "Archived Support Tickets",
     "Arial"},
    {"PRTRGCL1", &kViewerCalls, true, Kind::List, "Archive Help Desk Calls by Range of Dates",
     "Please Enter Range of Closing Dates", "Archived Help Desk Calls by Range of Dates", "Archived Help Desk Calls",
     "Arial"},
    {"PRTRGCL2", &kViewerCalls, true, Kind::Pages, "Archive Help Desk Calls by Range of Dates",
     "Please Enter Range of Closing Dates", "Archived Help Desk Call", "Archived Help Desk Calls"},
    {"PRTRGCL4", &kViewerCalls, true, Kind::OneUser, "Archive Help Desk Calls by Dates and Rep",
     "Please Enter Dates and Help Desk Rep", "Archived Help Desk Call", "Archived Help Desk Calls"},
};
// clang-format on

// A look's rows as the registry's entries.
std::vector<services::Procedure> entries(std::span<const Member> rows) {
    std::vector<services::Procedure> out;
    for (const Member& m : rows) out.push_back({m.procedure, nullptr, run, &m});
    return out;
}

}  // namespace

std::span<const services::Procedure> range_reports(Look look) {
    static const std::vector<services::Procedure> preview = entries(kPreviewRows);
    static const std::vector<services::Procedure> viewer = entries(kViewerRows);
    return look == Look::Viewer ? viewer : preview;
}

}  // namespace analyses
