// PRTACALL, PRTASUPT: one archived call or ticket on one page, straight to
// the current printer. The print takes its own use of the archive and reads
// into its own thread's buffer, so the view that started it keeps showing
// its record and a print outlives a view closed before it ran.
#include <cstdint>
#include <string>

#include "assets/archive_fields.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "runtime/core/dialogs.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace assets {
namespace {

namespace rp = rt::report;

// A value sits 1100 right of its caption unless the call says otherwise, and rows are 220 apart.
// The comments box takes the remaining width, 6500 - 1100 = 5400.
constexpr int kWidth = 6500, kLine = 220, kValue = 1100;

struct Texts {
    const char* icon;
    const char* MESSAGE1_HLD;
    const char* title;
    const char* number;
};
constexpr Texts kCalls{"VLMDESK1.ICO", "Printing Help Desk Call", "Archived Help Desk Call", "Call #:"};
constexpr Texts kTickets{"VLMSUPRT.ICO", "Print Systems Support Ticket", "Archive Systems Support Ticket",
                         "Ticket #:"};

// The field is looked up when the report asks for the value, not here, because the page is laid
// out before the record is read. The reference is captured by copy, so the returned function does
// not depend on the caller's variable.
std::function<std::string()> text(rt::FieldRef f) {
    return [f] { return rt::field(f).text(); };
}
std::function<double()> number(rt::FieldRef f) {
    return [f] { return rt::field(f).real(); };
}

// The constructor binds the header to the two members below while they are still 0; print_archived
// fills them afterwards. The object therefore has to stay in place until the run is closed.
struct ArchivePage {
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;
    rp::Report r;

    ArchivePage(Archive kind, PrintLook look) {
        const ArchiveFields& a = archive_fields(kind);
        const Texts& t = kind == Archive::Calls ? kCalls : kTickets;
        const bool despt = look == PrintLook::DecisionSupport;
        const char* face = despt ? "Arial" : "Times New Roman";
        const char* date = despt ? "@d2" : "@d1";
        r.title = t.title;
        r.font = {face, 10, false, false};
        r.area_y = 2200;
        r.area_height = 8300;
        auto caption = [&](rp::Band& b, const char* s, int x, int y) { b.string(s, x, y).bold(despt); };

        // The header spans 500 to 2150 and so ends 50 short of the detail area, which starts at
        // 2200. A taller header means moving area_y as well.
        rp::Band& h = r.header;
        h.x = 1000;
        h.y = 500;
        h.width = kWidth;
        h.height = 1650;
        h.field(rp::bind_number(REPORT_DATE), date, 0, 0);
        h.field(rp::bind_number(REPORT_TIME), "@t3", 0, 0).at(kWidth).right();
        h.field(rp::bind_text(COMPNAME.data(), 60), "@s40", 0, 250).at(kWidth).center().points(14).bold();
        h.string(t.title, 0, 550).at(kWidth).center().points(despt ? 12 : 14).bold().italic(!despt);
        int y = 1000;
        caption(h, t.number, 0, y);
        h.field(number(a.number), "@n_6b", 700, y);
        caption(h, "Open Date:", 1650, y);
        h.field(number(a.opndate), date, 2450, y);
        caption(h, "Open Time:", 3400, y);
        h.field(number(a.opntime), "@t3", 4200, y).at(700);  // "09:00AM" whole
        // Both kinds show the days open, but a ticket's task time takes this place in the first
        // row, so its days move to the second row.
        if (kind == Archive::Calls) {
            caption(h, "Days Open:", 5200, y);
            h.field(number(a.cdurat), "@n_3", 6000, y);
        } else {
            caption(h, "Task Time:", 5200, y);
            h.field(number(a.tsktime), "@t1", 6000, y);
        }
        y += kLine;
        caption(h, "Close Date:", 1650, y);
        h.field(number(a.sdate), date, 2450, y);
        caption(h, "Close Time:", 3400, y);
        h.field(number(a.clstime), "@t3", 4200, y).at(700);
        if (kind == Archive::Tickets) {
            caption(h, "Days Opn:", 5200, y);
            h.field(number(a.cdurat), "@n_3", 6000, y);
        }
        h.line(0, 1500, kWidth, 1500);

        rp::Band d;
        d.width = kWidth;
        y = 50;
        // The picture's second character picks the reader: "@s40" reads text, while "@n1" and the
        // "@p" phone pictures read a number. y is captured by reference, so a call prints on the
        // row reached so far.
        auto pair = [&](const char* label, rt::FieldRef f, const char* picture, int x = 0, int value = kValue) {
            caption(d, label, x, y);
            if (picture[1] == 's') d.field(text(f), picture, x + value, y);
            else d.field(number(f), picture, x + value, y);
        };
        pair("Customer:", a.custname, "@s40");
        pair("Customer Phone:", a.cphone, "@p(###)###-####p", 4000, 1400);
        y += kLine;
        pair("Department:", a.deptname, "@s40");
        pair("Department Phone:", a.dphone, "@p(###)###-####p", 4000, 1400);
        y += kLine + 30;
        d.line(0, y, kWidth, y);
        y += 70;
        pair("System:", a.sysname, "@s30");
        y += kLine;
        pair("Supt Catgy:", a.category, "@s40");
        pair("Priority:", a.priority, "@n1", 4400, 700);
        pair("Severity:", a.severity, "@n1", 5400, 700);
        y += kLine;
        pair(despt ? "Issue:" : "Incident:", a.abstract, kind == Archive::Calls ? "@s55" : "@s60");
        y += kLine;
        caption(d, "Comments:", 0, y);
        d.memo(text(a.comments), kValue, y, kWidth - kValue, 1500);
        y += 1550;
        if (kind == Archive::Calls) {
            pair("Solution:", a.solution, "@s40");
            y += kLine;
            pair("Assigned:", a.asname, "@s40");
            y += kLine;
        }
        d.line(0, y, kWidth, y);
        // The height follows the rows: the closing rule falls at 2800 for a ticket and, with
        // solution and assignee adding two rows of 220, at 3240 for a call. That gives heights of
        // 2880 and 3320, inside the area's 8300.
        d.height = y + 80;
        r.details.push_back(std::move(d));
    }
};

}  // namespace

void print_archived(Archive kind, PrintLook look) {
    const ArchiveFields& a = archive_fields(kind);
    const Texts& t = kind == Archive::Calls ? kCalls : kTickets;
    ArchivePage page(kind, look);
    services::Processing window(t.icon, t.MESSAGE1_HLD);
    page.REPORT_DATE = rt::today();
    page.REPORT_TIME = rt::clock();
    // Taken before the first table call and held until the function returns, early returns
    // included.
    services::TableUses use{a.table};
    rt::Table& table = rt::table(*a.table);
    // Cleared so that nothing from an earlier record enters the lookup. The starter must already
    // have put the wanted number in the variable that a.hold points to.
    table.clear();
    rt::field(a.number).set(static_cast<std::int64_t>(*a.hold));
    table.get(a.by_number);
    // Without the record, three beeps are the whole answer and no page is begun.
    if (rt::table_error() != 0) {
        for (int i = 0; i < 3; ++i) rt::beep();
        return;
    }
    rp::ReportRun run(page.r);
    if (!run.open()) return;
    run.print(0);
    run.close();
}

}  // namespace assets

void PRTACALL() { assets::print_archived(assets::Archive::Calls, assets::PrintLook::Assets); }
void PRTASUPT() { assets::print_archived(assets::Archive::Tickets, assets::PrintLook::Assets); }
