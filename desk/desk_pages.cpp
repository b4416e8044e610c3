/*
 * Lays out and prints the page of a help desk call or support ticket, open, scheduled or archived.
 * The page picks a Kind, whose Fields say which column fills each place, and lay_out turns them
 * into a header and one detail band. The bands hold functions that read the table buffers at print
 * time, so the layout can be built before the row is read. print_desk_page prints a single page,
 * fetching an archived row by the number its thread started with; archived_pages hands the same
 * layout to a caller that supplies date and time and runs the report itself.
 */
#include "desk/desk_pages.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/ui/buffer_print.h"
#include "runtime/core/threads.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"

namespace desk {
namespace {

namespace rp = rt::report;

// The returned function captures the reference and not the value: it reads the buffer each time it
// is called, so one layout can serve row after row.
std::function<std::string()> text(rt::FieldRef f) {
    return [f] { return rt::field(f).text(); };
}
std::function<double()> number(rt::FieldRef f) {
    return [f] { return rt::field(f).real(); };
}

// The fields a page prints, of a call or a ticket, open or archived.
struct Fields {
    // The tables below fill these by position. An entry left as {} has no table and must not be
    // printed, so each branch in lay_out that uses tsktime, support, sdate, clstime or cdurat has
    // to match the pages that have them.
    rt::FieldRef number, opndate, opntime, custname, cphone, deptname, dphone, system, category, priority, severity,
        incident, comments, orname, asname, solution, statnum, tsktime, support, sdate, clstime, cdurat;
};
// A call supplies ASNAME for both orname and asname, so "Opened By:" prints ASNAME here, while a
// ticket has a separate ORNAME.
const Fields kCall{CSR.CALLNUM, CSR.OPNDATE,  CSR.OPNTIME,  CSR.CUSTNAME, CSR.CPHONE,   CSR.DEPTNAME, CSR.DPHONE,
                   CSR.SYSNAME, CSR.PROBCAT,  CSR.PRIORITY, CSR.SEVERITY, CSR.PROBABST, CSR.PROBDESC, CSR.ASNAME,
                   CSR.ASNAME,  CSR.SOLUTYPE, CSR.STATNUM,  {},           CSR.SUPPORT,  {},           {},
                   {}};
const Fields kTicket{CSP.SUPNUM,  CSP.OPNDATE,  CSP.OPNTIME,  CSP.CUSTNAME, CSP.CPHONE,  CSP.DEPTNAME, CSP.DPHONE,
                     CSP.SYSNAME, CSP.SUPCAT,   CSP.PRIORITY, CSP.SEVERITY, CSP.SUPABST, CSP.SUPDESC,  CSP.ORNAME,
                     CSP.ASNAME,  CSP.SOLUTYPE, CSP.STATNUM,  CSP.TSKTIME,  {},          {},           {},
                     {}};
const Fields kArchivedCall{CLV.CALLNUM,  CLV.OPNDATE, CLV.OPNTIME, CLV.CUSTNAME, CLV.CPHONE,   CLV.DEPTNAME,
                           CLV.DPHONE,   CLV.SYSNAME, CLV.PROBCAT, CLV.PRIORITY, CLV.SEVERITY, CLV.PROBABST,
                           CLV.PROBDESC, CLV.ASNAME,  CLV.ASNAME,  CLV.SOLUTYPE, CLV.STATNUM,  {},
                           CLV.SUPPORT,  CLV.SDATE,   CLV.CLSTIME, CLV.CDURAT};
const Fields kArchivedTicket{CLP.SUPNUM,  CLP.OPNDATE, CLP.OPNTIME, CLP.CUSTNAME, CLP.CPHONE,   CLP.DEPTNAME,
                             CLP.DPHONE,  CLP.SYSNAME, CLP.SUPCAT,  CLP.PRIORITY, CLP.SEVERITY, CLP.SUPABST,
                             CLP.SUPDESC, CLP.ORNAME,  CLP.ASNAME,  CLP.SOLUTYPE, CLP.STATNUM,  CLP.TSKTIME,
                             {},          CLP.SDATE,   CLP.CLSTIME, CLP.CDURAT};

// What each page reads and shows while it prints.
struct Kind {
    const Fields* fields;
    const rt::TableDecl* table;
    const char* title;
    const char* icon;
    const char* message;
};
const Kind& kind_of(DeskPage page) {
    static const Kind call{&kCall, &FILECSRV, "Help Desk Call", "VLMDESK1.ICO", "Printing Help Desk Call"};
    static const Kind ticket{&kTicket, &FILECSPT, "Systems Support Ticket", "VLMSUPRT.ICO",
                             "Print Systems Support Ticket"};
    // Reads the same table and fields as an open ticket; the title, the icon and the branches on
    // `scheduled` in lay_out make the difference.
    static const Kind scheduled{&kTicket, &FILECSPT, "Scheduled Systems Support Ticket", "VLMSCHD.ICO",
                                "Print Systems Support Ticket"};
    static const Kind archived_call{&kArchivedCall, &FILECLRV, "Archived Help Desk Call", "VLMDESK1.ICO",
                                    "Printing Help Desk Call"};
    static const Kind archived_ticket{&kArchivedTicket, &FILECLPT, "Archive Systems Support Ticket", "VLMSUPRT.ICO",
                                      "Print Systems Support Ticket"};
    switch (page) {
    case DeskPage::Call: return call;
    case DeskPage::Ticket: return ticket;
    case DeskPage::ScheduledTicket: return scheduled;
    case DeskPage::ArchivedCall: return archived_call;
    // The default covers the archived ticket and gives every path a return value; a page added to
    // the enum without a case would print as an archived ticket.
    default: return archived_ticket;
    }
}

// One printout's report and the date and time its header shows.
struct Printout {
    // The report's header is bound to these two numbers, and print_buffer gets pointers to the
    // same ones, so the object must stay in place until printing ends.
    rp::Report r;
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;
};

// The header and the detail as the ticket page places them; the call, the
// scheduled ticket and the archived pages differ where `page` says, and each
// program's look where `look` says.
void lay_out(rp::Report& r, DeskPage page, const PageLook& look, std::function<double()> date,
             std::function<double()> time) {
    const Kind& k = kind_of(page);
    const Fields& f = *k.fields;
    const bool scheduled = page == DeskPage::ScheduledTicket;
    const bool archived = page == DeskPage::ArchivedCall || page == DeskPage::ArchivedTicket;
    const bool call = page == DeskPage::Call || page == DeskPage::ArchivedCall;
    // Where a field after a caption starts: at its place, or moved right by
    // the least that clears a longer caption of a look.
    auto clear_of = [&look](const char* s, int x, int field_x) {
        // With the caption at 198 and the field at 1052, a caption 800 wide ends at 998 and the
        // field stays; one 900 wide ends at 1098 and the field moves there. The size 10 must match
        // the report's font, or the measured width would not be the printed one.
        return std::max(field_x, x + rt::fonts::text_width_mils({look.font, 10, look.bold_captions, false}, s));
    };
    auto caption = [&look](rp::Band& b, const char* s, int x, int y) -> rp::Element& {
        rp::Element& e = b.string(s, x, y);
        if (look.bold_captions) e.bold();
        return e;
    };
    r.title = k.title;
    r.font = {look.font, 10, false, false};
    r.area_x = 1000, r.area_y = 2000, r.area_width = 6000, r.area_height = 7000;
    rp::Band& h = r.header;
    // The archived header starts higher to make room for its second row of dates, and ends at 500
    // + 1500 = 2000, where the detail area begins.
    h.x = 1000, h.y = archived ? 500 : 1000, h.width = 6010, h.height = archived ? 1500 : 1583;
    // A look without a report_date picture of its own uses the one for the other dates.
    h.field(std::move(date), look.report_date ? look.report_date : look.dates, 208, 104);
    rp::Element& company =
        h.field(rp::bind_text(COMPNAME.data(), 60), "@s40", scheduled ? 938 : 865, archived ? 208 : 104)
            .at(4271, 208)
            .center()
            .points(14)
            .bold();
    if (look.company_font) company.face(look.company_font);
    // The times end at the header's right edge, which would cut them.
    h.field(std::move(time), "@t3", 5313, 104).at(697, 208).right();
    // Place and width change together to keep the centred title near the middle of the header:
    // 1646 + 2708 / 2 = 3000 on the archived pages, and 1958 + 2083 / 2 is about the same on the
    // open ones.
    const int tx = archived ? 1646 : scheduled ? 1042 : 1958, tw = archived ? 2708 : scheduled ? 4063 : 2083;
    h.string(k.title, tx, archived ? 521 : 417).at(tw, 208).center().points(look.title_points).bold().italic();
    if (archived) {
        caption(h, call ? "Call #:" : "Ticket #:", 208, 854);
        h.field(number(f.number), "@n_6b", 729, 854);
        caption(h, "Open Date:", 1552, 854);
        h.field(number(f.opndate), look.dates, 2281, 854);
        caption(h, "Open Time:", 3219, 854);
        h.field(number(f.opntime), "@t3", 3948, 854).at(697, 208).right();
        caption(h, "Close Date:", 1563, 1146);
        h.field(number(f.sdate), look.dates, 2292, 1146);
        caption(h, "Close Time:", 3229, 1146);
        h.field(number(f.clstime), "@t3", 3958, 1146).at(697, 208).right();
        if (call) {
            // Calls have no task time, so the days open take this place; on a ticket they move
            // down to the second row.
            caption(h, "Days Open:", 4865, 854);
            h.field(number(f.cdurat), "@n_3", 5542, 854);
        } else {
            caption(h, "Task Time:", 4865, 854);
            h.field(number(f.tsktime), "@t1", 5542, 854);
            caption(h, look.days_open, 4896, 1146);
            // The caption's wording belongs to the look, so its width is unknown here and the
            // field goes through clear_of. The same holds for the category and incident captions
            // in the detail.
            h.field(number(f.cdurat), "@n_3", clear_of(look.days_open, 4896, 5625), 1146);
        }
        h.line(0, 1354, 6042, 1354);
    } else {
        caption(h, call ? "Call #:" : "Ticket #:", 208, 938);
        h.field(number(f.number), "@n_6b", 833, 938);
        // Both captions share one date field at 3125; the longer one starts further left to leave
        // room for its text.
        caption(h, scheduled ? "Scheduled Date:" : "Open Date:", scheduled ? 2188 : 2396, 938);
        h.field(number(f.opndate), look.dates, 3125, 938);
        caption(h, "Open Time:", 4583, 938);
        h.field(number(f.opntime), "@t3", 5313, 938).at(697, 208).right();
        h.line(0, 1146, 6042, 1146);
    }

    rp::Band d;
    // The area is 7000 high, so a second detail of 6000 or 5969 does not fit below the first and
    // each row gets a page to itself.
    d.height = archived ? 6000 : 5969;
    d.width = 6000;
    // The archive page starts its customer lines higher and a little right.
    const int cx = archived ? 229 : 208, vx = archived ? 1063 : 1042, px = archived ? 3563 : 3542,
              pv = archived ? 4813 : 4792, y1 = archived ? 208 : 313, y2 = archived ? 521 : 625;
    caption(d, "Customer:", cx, y1);
    d.field(text(f.custname), "@s40", vx, y1).at(2292, 208);
    caption(d, "Customer Phone:", px, y1);
    d.field(number(f.cphone), "@p(###)###-####p", pv, y1).at(938, 208);
    caption(d, "Department:", cx, y2);
    d.field(text(f.deptname), "@s40", vx, y2);
    caption(d, "Department Phone:", px, y2);
    d.field(number(f.dphone), "@p(###)###-####p", pv, y2);
    d.line(0, 938, 6042, 938);
    caption(d, "System:", 198, 1042);
    d.field(text(f.system), "@s30", 1052, 1042);
    caption(d, look.category, 198, 1344);
    d.field(text(f.category), "@s40", clear_of(look.category, 198, 1052), 1344).at(2500, 208);
    caption(d, "Priority:", 4052, 1344);
    d.field(number(f.priority), "@n1", 4573, 1344);
    caption(d, "Severity:", 4885, 1344);
    d.field(number(f.severity), "@n1", 5510, 1344);
    caption(d, look.incident, 198, 1698);
    // A call shows at most 55 characters of its incident, a ticket 60.
    d.field(text(f.incident), call ? "@s55" : "@s60", clear_of(look.incident, 198, 1052), 1698).at(3750, 208);
    caption(d, "Comments:", 198, 2073);
    d.memo(text(f.comments), 1031, 2073, 4583, 1667);
    // Open pages always get the resolution box, archived ones just when the look asks for it.
    // Without the box an archived call still prints its solution and assignee, and an archived
    // ticket prints neither.
    if (!archived || look.resolution_group) {
        // A scheduled ticket leaves out the close mark and the solution, so its box ends at 3854 +
        // 1146 = 5000 instead of 5312, above where the solution line would stand.
        d.box(208, 3854, 5625, scheduled ? 1146 : 1458);
        caption(d, "Resolution", 313, 3690);  // above the box's top line, not struck by it
        caption(d, "Opened By:", 417, 4167);
        d.field(text(f.orname), "@s40", 1250, 4167).at(2500, 208);
        if (call) {
            d.check(number(f.support), "Systems Support", 4271, 4583);
        } else {
            caption(d, "Assigned To:", 417, 4583);
            d.field(text(f.asname), "@s40", 1250, 4583);
        }
        if (!scheduled) {
            d.check(number(f.statnum), call ? "Close Call" : "Close Ticket", 4271, 4167);
            caption(d, "Solution:", 417, 5000);
            d.field(text(f.solution), "@s40", 1250, 5000);
        }
        // Of the boxed pages just the open ticket shows its task time here; an archived ticket has
        // it in the header.
        if (page == DeskPage::Ticket) {
            caption(d, "Task Time:", 4271, 4583);
            d.field(number(f.tsktime), "@T1", 5000, 4583);
        }
    } else if (call) {
        caption(d, "Solution:", 198, 3854);
        d.field(text(f.solution), "@s40", 1052, 3854);
        caption(d, "Assigned:", 198, 4167);
        d.field(text(f.asname), "@s40", 1052, 4167);
    }
    const int end = scheduled || archived ? 5521 : 5729;
    d.line(0, end, 5938, end);
    r.details.push_back(std::move(d));
}

// The archive holds as they stood when each thread started: a view sets
// one and starts its print, and a second press, made before that print
// runs, must not change what it prints.
const rt::HoldsAtStart holds_at_start{&CALNHOLD, &SUPTHOLD};

// Reads the archived row numbered `hold` by its key; false when it is gone.
std::function<bool()> read_archived(rt::FieldRef number, rt::Key key, std::int32_t hold) {
    // The number is captured by value, so the row is settled when this function is made and later
    // changes to the hold variable do not reach it.
    return [number, key, hold] {
        rt::Table& t = rt::table(*number.table);
        // Clearing first leaves the number as the one value set in the buffer when the key is
        // looked up.
        t.clear();
        rt::field(number).set(static_cast<std::int64_t>(hold));
        t.get(key);
        return rt::table_error() == 0;
    };
}

}  // namespace

void print_desk_page(DeskPage page, const PageLook& look) {
    const Kind& k = kind_of(page);
    // Stays empty for the open and scheduled pages, so no row is looked up for them here.
    std::function<bool()> read;
    // Takes the value from the start of this thread and not the current CALNHOLD, so the number
    // must be set before the thread is started.
    if (page == DeskPage::ArchivedCall) read = read_archived(CLV.CALLNUM, CLV_CL_KEY, holds_at_start.value(CALNHOLD));
    else if (page == DeskPage::ArchivedTicket)
        read = read_archived(CLP.SUPNUM, CLP_CL_KEY, holds_at_start.value(SUPTHOLD));
    Printout p;
    // Nothing is read yet: the fields and the two header numbers are bound now and fetched when
    // the bands print.
    lay_out(p.r, page, look, rp::bind_number(p.REPORT_DATE), rp::bind_number(p.REPORT_TIME));
    ui::print_buffer({.report = &p.r,
                      .icon = k.icon,
                      .message = k.message,
                      .tables = {k.table},
                      .read = std::move(read),
                      .report_date = &p.REPORT_DATE,
                      .report_time = &p.REPORT_TIME});
}

ArchivedPages archived_pages(DeskPage page, const PageLook& look, std::function<double()> date,
                             std::function<double()> time) {
    ArchivedPages pages;
    lay_out(pages.report, page, look, std::move(date), std::move(time));
    const Fields& f = *kind_of(page).fields;
    // Gathers the fields the report needs, each once and in this order, skipping those without a
    // table. For an archived call the 21 entries become 19: tsktime is empty and asname repeats
    // orname.
    for (const rt::FieldRef& field : {f.number,   f.opndate,  f.opntime,  f.custname, f.cphone,   f.deptname, f.dphone,
                                      f.system,   f.category, f.priority, f.severity, f.incident, f.orname,   f.asname,
                                      f.solution, f.statnum,  f.tsktime,  f.support,  f.sdate,    f.clstime,  f.cdurat})
        if (field.table != nullptr && std::find(pages.fields.begin(), pages.fields.end(), field) == pages.fields.end())
            pages.fields.push_back(field);
    // The comments are handed over apart from the other fields, so a caller that walks `fields`
    // alone would miss them.
    pages.memo = f.comments;
    return pages;
}

}  // namespace desk
