// The one-page printouts of a call and of a ticket, from the forms' print
// buttons: PRTHCALL (the call form's call; PRTMCALL the same with
// four-digit years), PRTSUPRT (the ticket form's
// ticket) and PRTSCHED (the schedule form's). Each prints the record buffer
// it started with, saved or not. PRTACALL and PRTASUPT print an archived
// call or ticket on the same page, with its closing facts in the header.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/program_data.h"
#include "common/ui/buffer_print.h"
#include "runtime/core/thread_context.h"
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
        incident, comments, orname, asname, solution, statnum, tsktime, support, sdate, clstime, cdurat;
};
const Fields kCall{CSR.CALLNUM,  CSR.OPNDATE,  CSR.OPNTIME,  CSR.CUSTNAME, CSR.CPHONE,   CSR.DEPTNAME, CSR.DPHONE,
                   CSR.SYSNAME,  CSR.PROBCAT,  CSR.PRIORITY, CSR.SEVERITY, CSR.PROBABST, CSR.PROBDESC, CSR.ASNAME,
                   CSR.ASNAME,   CSR.SOLUTYPE, CSR.STATNUM,  {},           CSR.SUPPORT,  {},           {},
                   {}};
const Fields kTicket{CSP.SUPNUM,  CSP.OPNDATE,  CSP.OPNTIME,  CSP.CUSTNAME, CSP.CPHONE,   CSP.DEPTNAME, CSP.DPHONE,
                     CSP.SYSNAME, CSP.SUPCAT,   CSP.PRIORITY, CSP.SEVERITY, CSP.SUPABST,  CSP.SUPDESC,  CSP.ORNAME,
                     CSP.ASNAME,  CSP.SOLUTYPE, CSP.STATNUM,  CSP.TSKTIME,  {},           {},           {},
                     {}};
const Fields kArchivedCall{CLV.CALLNUM, CLV.OPNDATE,  CLV.OPNTIME,  CLV.CUSTNAME, CLV.CPHONE,   CLV.DEPTNAME,
                           CLV.DPHONE,  CLV.SYSNAME,  CLV.PROBCAT,  CLV.PRIORITY, CLV.SEVERITY, CLV.PROBABST,
                           CLV.PROBDESC, CLV.ASNAME,  CLV.ASNAME,   CLV.SOLUTYPE, CLV.STATNUM,  {},
                           CLV.SUPPORT, CLV.SDATE,    CLV.CLSTIME,  CLV.CDURAT};
const Fields kArchivedTicket{CLP.SUPNUM,  CLP.OPNDATE,  CLP.OPNTIME,  CLP.CUSTNAME, CLP.CPHONE,   CLP.DEPTNAME,
                             CLP.DPHONE,  CLP.SYSNAME,  CLP.SUPCAT,   CLP.PRIORITY, CLP.SEVERITY, CLP.SUPABST,
                             CLP.SUPDESC, CLP.ORNAME,   CLP.ASNAME,   CLP.SOLUTYPE, CLP.STATNUM,  CLP.TSKTIME,
                             {},          CLP.SDATE,    CLP.CLSTIME,  CLP.CDURAT};

enum class Layout { Call, Ticket, Scheduled, ArchivedCall, ArchivedTicket };

const Fields& fields_of(Layout layout) {
    switch (layout) {
    case Layout::Call: return kCall;
    case Layout::ArchivedCall: return kArchivedCall;
    case Layout::ArchivedTicket: return kArchivedTicket;
    default: return kTicket;
    }
}

// One printout's report and the date and time its header shows.
struct Printout {
    rp::Report r;
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;
};

// The header and the detail as the ticket printout places them; the call
// and the scheduled ticket differ where `layout` says. `dates` pictures the
// report date and the open date of the live layouts.
void lay_out(Printout& p, Layout layout, const char* dates = "@d1") {
    const Fields& f = fields_of(layout);
    const bool scheduled = layout == Layout::Scheduled;
    const bool archived = layout == Layout::ArchivedCall || layout == Layout::ArchivedTicket;
    const bool call = layout == Layout::Call || layout == Layout::ArchivedCall;
    rp::Report& r = p.r;
    r.title = layout == Layout::Call           ? "Help Desk Call"
              : layout == Layout::ArchivedCall ? "Archived Help Desk Call"
              : archived                       ? "Archive Systems Support Ticket"
              : scheduled                      ? "Scheduled Systems Support Ticket"
                                               : "Systems Support Ticket";
    r.font = {"Times New Roman", 10, false, false};
    r.area_x = 1000, r.area_y = 2000, r.area_width = 6000, r.area_height = 7000;
    rp::Band& h = r.header;
    h.x = 1000, h.y = archived ? 500 : 1000, h.width = 6010, h.height = archived ? 1500 : 1583;
    h.field(rp::bind_number(p.REPORT_DATE), dates, 208, 104);
    h.field(rp::bind_text(COMPNAME.data(), 60), "@s40", scheduled ? 938 : 865, archived ? 208 : 104)
        .at(4271, 208).center().points(14).bold();
    // The times end at the header's right edge, which would cut them.
    h.field(rp::bind_number(p.REPORT_TIME), "@t3", 5313, 104).at(697, 208).right();
    if (archived) h.string(r.title, 1646, 521).at(2708, 208).center().points(14).bold().italic();
    else if (scheduled) h.string(r.title, 1042, 417).at(4063, 208).center().points(14).bold().italic();
    else h.string(r.title, 1958, 417).at(2083, 208).center().points(14).bold().italic();
    if (archived) {
        h.string(call ? "Call #:" : "Ticket #:", 208, 854);
        h.field(number(f.number), "@n_6b", 729, 854);
        h.string("Open Date:", 1552, 854);
        h.field(number(f.opndate), "@d1", 2281, 854);
        h.string("Open Time:", 3219, 854);
        h.field(number(f.opntime), "@t3", 3948, 854).at(697, 208).right();
        h.string("Close Date:", 1563, 1146);
        h.field(number(f.sdate), "@d1", 2292, 1146);
        h.string("Close Time:", 3229, 1146);
        h.field(number(f.clstime), "@t3", 3958, 1146).at(697, 208).right();
        if (call) {
            h.string("Days Open:", 4865, 854);
            h.field(number(f.cdurat), "@n_3", 5542, 854);
        } else {
            h.string("Task Time:", 4865, 854);
            h.field(number(f.tsktime), "@t1", 5542, 854);
            h.string("Days Opn:", 4896, 1146);
            h.field(number(f.cdurat), "@n_3", 5625, 1146);
        }
        h.line(0, 1354, 6042, 1354);
    } else {
        h.string(call ? "Call #:" : "Ticket #:", 208, 938);
        h.field(number(f.number), "@n_6b", 833, 938);
        h.string(scheduled ? "Scheduled Date:" : "Open Date:", scheduled ? 2188 : 2396, 938);
        h.field(number(f.opndate), dates, 3125, 938);
        h.string("Open Time:", 4583, 938);
        h.field(number(f.opntime), "@t3", 5313, 938).at(697, 208).right();
        h.line(0, 1146, 6042, 1146);
    }

    rp::Band d;
    d.height = archived ? 6000 : 5969;
    d.width = 6000;
    // The archive page starts its customer lines higher and a little right.
    const int cx = archived ? 229 : 208, vx = archived ? 1063 : 1042, px = archived ? 3563 : 3542,
              pv = archived ? 4813 : 4792, y1 = archived ? 208 : 313, y2 = archived ? 521 : 625;
    d.string("Customer:", cx, y1);
    d.field(text(f.custname), "@s40", vx, y1).at(2292, 208);
    d.string("Customer Phone:", px, y1);
    d.field(number(f.cphone), "@p(###)###-####p", pv, y1).at(938, 208);
    d.string("Department:", cx, y2);
    d.field(text(f.deptname), "@s40", vx, y2);
    d.string("Department Phone:", px, y2);
    d.field(number(f.dphone), "@p(###)###-####p", pv, y2);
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
    d.field(text(f.incident), call ? "@s55" : "@s60", 1052, 1698).at(3750, 208);
    d.string("Comments:", 198, 2073);
    d.memo(text(f.comments), 1031, 2073, 4583, 1667);
    d.box(208, 3854, 5625, scheduled ? 1146 : 1458);
    d.string("Resolution", 313, 3760);
    d.string("Opened By:", 417, 4167);
    d.field(text(f.orname), "@s40", 1250, 4167).at(2500, 208);
    if (call) {
        d.check(number(f.support), "Systems Support", 4271, 4583);
    } else {
        d.string("Assigned To:", 417, 4583);
        d.field(text(f.asname), "@s40", 1250, 4583);
    }
    if (!scheduled) {
        d.check(number(f.statnum), call ? "Close Call" : "Close Ticket", 4271, 4167);
        d.string("Solution:", 417, 5000);
        d.field(text(f.solution), "@s40", 1250, 5000);
    }
    if (layout == Layout::Ticket) {
        d.string("Task Time:", 4271, 4583);
        d.field(number(f.tsktime), "@T1", 5000, 4583);
    }
    const int end = scheduled || archived ? 5521 : 5729;
    d.line(0, end, 5938, end);
    r.details.push_back(std::move(d));
}

void print(Layout layout, const rt::TableDecl& table, const char* icon, const char* message,
           std::function<bool()> read = {}, const char* dates = "@d1") {
    Printout p;
    lay_out(p, layout, dates);
    ui::print_buffer({.report = &p.r,
                      .icon = icon,
                      .message = message,
                      .tables = {&table},
                      .read = std::move(read),
                      .report_date = &p.REPORT_DATE,
                      .report_time = &p.REPORT_TIME});
}

// The archive holds as they stood when each thread started: a view sets
// one and starts its print, and a second press, made before that print
// runs, must not change what it prints.
class HoldsAtStart final : public rt::ThreadObserver {
public:
    struct Holds {
        std::int32_t call = 0, ticket = 0;
    };
    HoldsAtStart() { rt::add_thread_observer(this); }
    ~HoldsAtStart() override { rt::remove_thread_observer(this); }
    HoldsAtStart(const HoldsAtStart&) = delete;
    HoldsAtStart& operator=(const HoldsAtStart&) = delete;
    void thread_started(int, int child) override { held_[child] = {CALNHOLD, SUPTHOLD}; }
    void thread_ended(int thread) override { held_.erase(thread); }
    // The running thread's; the globals as they are for a thread started
    // before this observer.
    Holds running() const {
        const auto it = held_.find(rt::current_thread());
        return it != held_.end() ? it->second : Holds{CALNHOLD, SUPTHOLD};
    }

private:
    std::map<int, Holds> held_;
};
HoldsAtStart holds_at_start;

// Reads the archived row numbered `hold` by its key; false when it is gone.
std::function<bool()> read_archived(rt::FieldRef number, rt::Key key, std::int32_t hold) {
    return [number, key, hold] {
        rt::Table& t = rt::table(*number.table);
        t.clear();
        rt::field(number).set(static_cast<std::int64_t>(hold));
        t.get(key);
        return rt::table_error() == 0;
    };
}

}  // namespace

void PRTHCALL() { print(Layout::Call, FILECSRV, "VLMDESK1.ICO", "Printing Help Desk Call"); }
// The same page with four-digit years, from the form on the user's own calls.
void PRTMCALL() { print(Layout::Call, FILECSRV, "VLMDESK1.ICO", "Printing Help Desk Call", {}, "@d2"); }
void PRTSUPRT() { print(Layout::Ticket, FILECSPT, "VLMSUPRT.ICO", "Print Systems Support Ticket"); }
void PRTSCHED() { print(Layout::Scheduled, FILECSPT, "VLMSCHD.ICO", "Print Systems Support Ticket"); }

namespace service {

// Each prints the number its hold had when its thread was started.
void PRTACALL() {
    print(Layout::ArchivedCall, FILECLRV, "VLMDESK1.ICO", "Printing Help Desk Call",
          read_archived(CLV.CALLNUM, CLV_CL_KEY, holds_at_start.running().call));
}
void PRTASUPT() {
    print(Layout::ArchivedTicket, FILECLPT, "VLMSUPRT.ICO", "Print Systems Support Ticket",
          read_archived(CLP.SUPNUM, CLP_CL_KEY, holds_at_start.running().ticket));
}

}  // namespace service
