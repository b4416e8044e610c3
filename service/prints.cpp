// The one-page printouts of a call and of a ticket, from the forms' print
// buttons: PRTHCALL (the call form's call), PRTSUPRT (the ticket form's
// ticket) and PRTSCHED (the schedule form's). Each prints the record buffer
// it started with, saved or not.
#include <cstdint>
#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/ui/buffer_print.h"
#include "runtime/report/report.h"
#include "runtime/table/table.h"
#include "service/prints.h"

namespace {

namespace rp = rt::report;

std::function<std::string()> text(rt::FieldRef f) {
    return [f] { return rt::field(f).text(); };
}
std::function<double()> number(rt::FieldRef f) {
    return [f] { return rt::field(f).real(); };
}

// The fields a layout prints, of a call or a ticket.
struct Fields {
    rt::FieldRef number, opndate, opntime, custname, cphone, deptname, dphone, system, category, priority, severity,
        incident, comments, orname, asname, solution, statnum, tsktime, support;
};
const Fields kCall{CSR.CALLNUM,  CSR.OPNDATE,  CSR.OPNTIME,  CSR.CUSTNAME, CSR.CPHONE,   CSR.DEPTNAME, CSR.DPHONE,
                   CSR.SYSNAME,  CSR.PROBCAT,  CSR.PRIORITY, CSR.SEVERITY, CSR.PROBABST, CSR.PROBDESC, CSR.ASNAME,
                   CSR.ASNAME,   CSR.SOLUTYPE, CSR.STATNUM,  {},           CSR.SUPPORT};
const Fields kTicket{CSP.SUPNUM,  CSP.OPNDATE,  CSP.OPNTIME,  CSP.CUSTNAME, CSP.CPHONE,   CSP.DEPTNAME, CSP.DPHONE,
                     CSP.SYSNAME, CSP.SUPCAT,   CSP.PRIORITY, CSP.SEVERITY, CSP.SUPABST,  CSP.SUPDESC,  CSP.ORNAME,
                     CSP.ASNAME,  CSP.SOLUTYPE, CSP.STATNUM,  CSP.TSKTIME,  {}};

enum class Layout { Call, Ticket, Scheduled };

// One printout's report and the date and time its header shows.
struct Printout {
    rp::Report r;
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;
};

// The header and the detail as the ticket printout places them; the call
// and the scheduled ticket differ where `layout` says.
void lay_out(Printout& p, Layout layout) {
    const Fields& f = layout == Layout::Call ? kCall : kTicket;
    const bool scheduled = layout == Layout::Scheduled;
    rp::Report& r = p.r;
    r.title = layout == Layout::Call ? "Help Desk Call" : scheduled ? "Scheduled Systems Support Ticket"
                                                                    : "Systems Support Ticket";
    r.font = {"Times New Roman", 10, false, false};
    r.area_x = 1000, r.area_y = 2000, r.area_width = 6000, r.area_height = 7000;
    rp::Band& h = r.header;
    h.x = 1000, h.y = 1000, h.width = 6010, h.height = 1583;
    h.field(rp::bind_number(p.REPORT_DATE), "@d1", 208, 104);
    h.field(rp::bind_text(COMPNAME.data(), 60), "@s40", scheduled ? 938 : 865, 104).at(4271, 208).center().points(14).bold();
    // The times end at the header's right edge, which would cut them.
    h.field(rp::bind_number(p.REPORT_TIME), "@t3", 5313, 104).at(697, 208).right();
    if (scheduled) h.string(r.title, 1042, 417).at(4063, 208).center().points(14).bold().italic();
    else h.string(r.title, 1958, 417).at(2083, 208).center().points(14).bold().italic();
    h.string(layout == Layout::Call ? "Call #:" : "Ticket #:", 208, 938);
    h.field(number(f.number), "@n_6b", 833, 938);
    h.string(scheduled ? "Scheduled Date:" : "Open Date:", scheduled ? 2188 : 2396, 938);
    h.field(number(f.opndate), "@d1", 3125, 938);
    h.string("Open Time:", 4583, 938);
    h.field(number(f.opntime), "@t3", 5313, 938).at(697, 208).right();
    h.line(0, 1146, 6042, 1146);

    rp::Band d;
    d.height = 5969;
    d.width = 6000;
    d.string("Customer:", 208, 313);
    d.field(text(f.custname), "@s40", 1042, 313).at(2292, 208);
    d.string("Customer Phone:", 3542, 313);
    d.field(number(f.cphone), "@p(###)###-####p", 4792, 313).at(938, 208);
    d.string("Department:", 208, 625);
    d.field(text(f.deptname), "@s40", 1042, 625);
    d.string("Department Phone:", 3542, 625);
    d.field(number(f.dphone), "@p(###)###-####p", 4792, 625);
    d.line(0, 938, 6042, 938);
    d.string("System:", 198, 1042);
    d.field(text(f.system), "@s30", 1052, 1042);
    d.string("Supt Catgy:", 198, 1344);
    d.field(text(f.category), "@s40", 1052, 1344).at(2500, 208);
    d.string("Priority:", 4052, 1344);
    d.field(number(f.priority), "@n1", 4573, 1344);
    d.string("Severity:", 4885, 1344);
    d.field(number(f.severity), "@n1", 5510, 1344);
    d.string("Incident:", 198, 1698);
    d.field(text(f.incident), layout == Layout::Call ? "@s55" : "@s60", 1052, 1698).at(3750, 208);
    d.string("Comments:", 198, 2073);
    d.memo(text(f.comments), 1031, 2073, 4583, 1667);
    d.box(208, 3854, 5625, scheduled ? 1146 : 1458);
    d.string("Resolution", 313, 3760);
    d.string("Opened By:", 417, 4167);
    d.field(text(f.orname), "@s40", 1250, 4167).at(2500, 208);
    if (layout == Layout::Call) {
        d.check(number(f.support), "Systems Support", 4271, 4583);
    } else {
        d.string("Assigned To:", 417, 4583);
        d.field(text(f.asname), "@s40", 1250, 4583);
    }
    if (!scheduled) {
        d.check(number(f.statnum), layout == Layout::Call ? "Close Call" : "Close Ticket", 4271, 4167);
        d.string("Solution:", 417, 5000);
        d.field(text(f.solution), "@s40", 1250, 5000);
    }
    if (layout == Layout::Ticket) {
        d.string("Task Time:", 4271, 4583);
        d.field(number(f.tsktime), "@T1", 5000, 4583);
    }
    d.line(0, scheduled ? 5521 : 5729, 5938, scheduled ? 5521 : 5729);
    r.details.push_back(std::move(d));
}

void print(Layout layout, const rt::TableDecl& table, const char* icon, const char* message) {
    Printout p;
    lay_out(p, layout);
    ui::print_buffer({.report = &p.r,
                      .icon = icon,
                      .message = message,
                      .tables = {&table},
                      .read = {},
                      .report_date = &p.REPORT_DATE,
                      .report_time = &p.REPORT_TIME});
}

}  // namespace

void PRTHCALL() { print(Layout::Call, FILECSRV, "VLMDESK1.ICO", "Printing Help Desk Call"); }
void PRTSUPRT() { print(Layout::Ticket, FILECSPT, "VLMSUPRT.ICO", "Print Systems Support Ticket"); }
void PRTSCHED() { print(Layout::Scheduled, FILECSPT, "VLMSCHD.ICO", "Print Systems Support Ticket"); }
