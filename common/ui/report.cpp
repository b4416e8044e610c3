#include "common/ui/report.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/preview.h"
#include "common/services/viewer.h"
#include "common/services/checkopen.h"
#include "common/services/warnings.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"

namespace ui {

namespace def = rt::def;
namespace pw = progresswindow;

namespace {

constexpr const char* kIncomplete = " (incomplete)";

rt::WindowDef progress_window(std::uint8_t& thermometer, std::string& user, std::string& pct) {
    rt::WindowDef d;
    d.title = "Progress...";
    d.at = rt::Rect{0, 0, 142, 59};
    d.flags = rt::Centered;
    d.timer = 1;
    d.add(def::progress(rt::Use::byte(&thermometer)).place(15, 15, 111, 12));
    auto line = [](std::string& s, int y) {
        auto c = def::string("@s60", s);
        c.align = rt::Align::Center;
        return c.place(0, y, 141, 10);
    };
    d.add(line(user, 3));
    d.add(line(pct, 30));
    d.add(def::button("Cancel").place(45, 42, 50, 15));
    return d;
}

}  // namespace

namespace {

void check(const ReportDecl& d) {
    const char* fault = nullptr;
    if (!d.table) fault = "no table";
    else if (d.key && d.key->table != d.table) fault = "a key of another table";
    else if (d.memo && d.memo->table != d.table) fault = "a memo of another table";
    for (const rt::FieldRef& f : d.fields)
        if (d.table && f.table != d.table) fault = "a field of another table";
    if (!fault) return;
    std::fprintf(stderr, "report \"%s\": %s\n", d.progress_text.c_str(), fault);
    std::abort();
}

}  // namespace

ReportProcedure::ReportProcedure(ReportDecl decl) : decl_(std::move(decl)) {
    check(decl_);
    by_bytes_ = !decl_.key.has_value();
    PageBindings b;
    b.date = [this] { return static_cast<double>(REPORT_DATE); };
    b.company = [this] { return company_; };
    if (decl_.layout) layout_ = decl_.layout(b);
}

ReportProcedure::~ReportProcedure() = default;

rt::Table& ReportProcedure::table() { return rt::table(*decl_.table); }

void ReportProcedure::run() {
    start();
    while (w_->accept()) {
        const rt::Event e = w_->event();
        if (e == rt::Event::OpenWindow && w_->field() == 0) {
            opening();
        } else if (e == rt::Event::Timer) {
            generating();
        } else if (e == rt::Event::Accepted && w_->field() == pw::CANCEL) {
            // Printing straight, the lines already printed make the job, closed as at the end.
            print_made_ = decl_.output == Output::Printer && lines_ > 0 && !closing_;
            LOCALRESPONSE = response::Cancelled;
            closing_ = true;
            w_->post(rt::Event::CloseWindow);
        }
    }
    table().send("QUICKSCAN=off");
    // The pass is over: its connection goes before the pages are shown.
    view_.reset();
    apart_.reset();
    finishing();
    PROCEDURERETURN();
    w_.reset();
    rows_.clear();
    rows_taken_ = false;
    run_.reset();
    TINTRPTVIEWER.reset();
}

void ReportProcedure::start() {
    if (decl_.output != Output::Preview) {
        TINTRPTVIEWER = std::make_unique<TINREPORTVIEWER>();
        TINREPORTVIEWER& v = *TINTRPTVIEWER;
        // Any other preview option prints without showing the pages.
        v.PREVIEWOPTION = decl_.output == Output::Printer ? 0 : 1;
        v.PRINTINGOPTION = 1;
        v.PRINTCOPIES = 1;
        v.PAGEMARKED = 0;
        v.PAGEFROM = 1;
        v.PAGETO = 1;
    }
    if (decl_.layout) run_ = std::make_unique<rt::report::ReportRun>(layout_);
    PRINTPREVIEWQUEUE.clear();

    LOCALREQUEST = GLOBALREQUEST;
    LOCALRESPONSE = response::Cancelled;
    GLOBALREQUEST = 0;
    GLOBALRESPONSE = 0;

    before_open();
    services::take_use(*decl_.table);
    table_taken_ = true;
    services::take_use(FILESTUP);
    profile_taken_ = true;
    FILESOPENED = 1;

    if (decl_.company == Company::Profile) {
        rt::Table& stp = rt::table(FILESTUP);
        stp.clear();
        stp.set();
        stp.next();
        company_ = STP->CMPNAME.str();
    } else {
        company_ = COMPNAME.str();
    }

    REPORT_DATE = rt::today();
    rt::Table& t = table();
    // The counts read whole indexes: through the pass's own connection too.
    // Rows as at the start are counted when the pass opens, through its
    // snapshot's connection: a second connection's cache would double the pages held.
    const bool admitted_only = decl_.count_admitted && decl_.filter && !by_bytes_ && !decl_.rows_at_start;
    if (!decl_.rows_at_start) {
        apart_ = std::make_unique<rt::View>(t, std::vector<std::string>{}, t.order());
        apart_->read_apart();
        // The whole table is counted only when its count is the one shown.
        if (!admitted_only) RECORDSTOPROCESS = by_bytes_ ? t.bytes() : t.records();
    }
    if (admitted_only) {
        rt::View admitted(t, *decl_.key, decl_.fields, decl_.filter(),
                          decl_.every_row ? rt::View::Rows::all : rt::View::Rows::keyed);
        admitted.read_apart();
        RECORDSTOPROCESS = admitted.count();
    }
    RECORDSPERCYCLE = decl_.records_per_cycle > 0 ? decl_.records_per_cycle : by_bytes_ ? 1000 : 25;
    RECORDSPROCESSED = 0;
    PERCENTPROGRESS = 0;

    PROGRESS_THERMOMETER = 0;
    PROGRESS_PCTTEXT = "0% Completed";
    PROGRESS_USERSTRING = decl_.progress_text;
    w_ = std::make_unique<rt::Window>(progress_window(PROGRESS_THERMOMETER, PROGRESS_USERSTRING, PROGRESS_PCTTEXT));
    w_->open();
    w_->props().title = !decl_.window_title.empty()                ? decl_.window_title
                        : decl_.output == Output::Printer ? "Printing Report"
                                                          : "Generating Report";
    t.send("QUICKSCAN=on");
}

void ReportProcedure::opening() {
    rt::Table& t = table();
    const rt::Key key = decl_.key ? *decl_.key : t.order();
    if (decl_.key) t.set(key);
    else t.set();
    if (rt::table_error() != 0) STANDARDWARNING(warn::ViewOpenError);
    rt::Predicate filter = decl_.filter ? decl_.filter() : rt::Predicate{};
    if (decl_.every_row) {
        view_ = std::make_unique<rt::View>(t, key, decl_.fields, std::move(filter), rt::View::Rows::all);
    } else {
        std::vector<std::string> fields;
        for (const rt::FieldRef& f : decl_.fields) fields.emplace_back(rt::field(f).decl().name);
        if (decl_.memo) fields.emplace_back(rt::field(*decl_.memo).decl().name);
        view_ = std::make_unique<rt::View>(t, std::move(fields), key, std::move(filter));
    }
    // The pass reads the table once through: its pages stay out of the
    // cache the program's windows read through. Rows as at the start are
    // the snapshot the pass's connection holds; only a database that cannot
    // hold one without keeping writers out has them copied instead.
    const bool held = decl_.rows_at_start && view_->read_as_opened();
    if (!held) view_->read_apart();
    view_->open();
    if (rt::table_error() != 0) STANDARDWARNING(warn::ViewOpenError);
    if (held) RECORDSTOPROCESS = view_->count();
    if (decl_.rows_at_start && !held && !take_rows()) {
        LOCALRESPONSE = response::Cancelled;
        closing_ = true;
        w_->post(rt::Event::CloseWindow);
        return;
    }
    read_accepted();
    if (RECORDSTATUS == 1) {
        LOCALRESPONSE = response::Cancelled;
        closing_ = true;
        w_->post(rt::Event::CloseWindow);
        return;
    }
    if (run_) run_->open(&PRINTPREVIEWQUEUE);
    report_open_ = true;
    // Closed before the first timer event, the run is cancelled as it is later on.
    LOCALRESPONSE = response::Cancelled;
}

void ReportProcedure::generating() {
    // Timer events that come before the first record or after the end do nothing.
    if (!report_open_ || closing_) return;
    rt::Runtime& clock = *rt::Runtime::current();
    const std::int64_t began = clock.now();
    for (int cycle = 1;; ++cycle) {
        const std::int64_t before = RECORDSPROCESSED;
        for (std::int32_t i = 0; !cycle_done(i, RECORDSPROCESSED - before); ++i) {
            print_detail();
            ++lines_;
            read_accepted();
            if (RECORDSTATUS == 1) {
                LOCALRESPONSE = response::Completed;
                closing_ = true;
                if (!run_) {
                    PROGRESS_PCTTEXT = "Process Completed";
                    w_->display();
                }
                w_->post(rt::Event::CloseWindow);
                return;
            }
            LOCALRESPONSE = response::Cancelled;  // a close by any other road counts as cancelled
        }
        // What is left waits for the next event, so the window and Cancel get their turn.
        if (cycle >= kMostCyclesPerEvent || clock.now() - began >= kEventBudgetMs) return;
    }
}

bool ReportProcedure::cycle_done(std::int32_t records, std::int64_t bytes) const {
    if (by_bytes_ && decl_.bytes_per_cycle > 0) return bytes >= decl_.bytes_per_cycle;
    return records >= RECORDSPERCYCLE;
}

void ReportProcedure::read_accepted() {
    do {
        GETNEXTRECORD();
        VALIDATERECORD();
    } while (RECORDSTATUS == 2);
}

bool ReportProcedure::take_rows() {
    rt::Table& t = table();
    const auto length = static_cast<std::size_t>(t.decl().buffer_length());
    rows_.clear();
    next_row_ = 0;
    for (view_->next(); rt::table_error() == 0; view_->next()) rows_.emplace_back(t.record(), length);
    if (rt::table_error() != rt::code::end_of_records) {
        STANDARDWARNING(warn::RecordRetrievalError, t.label());
        return false;
    }
    view_.reset();
    rows_taken_ = true;
    RECORDSTOPROCESS = static_cast<std::int64_t>(rows_.size());
    return true;
}

void ReportProcedure::GETNEXTRECORD() {
    rt::Table& t = table();
    if (rows_taken_) {
        if (next_row_ >= rows_.size()) {
            LOCALRESPONSE = response::Cancelled;
            return;
        }
        const std::string& row = rows_[next_row_++];
        std::copy(row.begin(), row.end(), t.record());
        LOCALRESPONSE = response::Completed;
        ++RECORDSPROCESSED;
        after_read();
        show_percent();
        return;
    }
    view_->next();
    if (const int error = rt::table_error(); error != 0) {
        if (error != rt::code::end_of_records) {
            STANDARDWARNING(warn::RecordRetrievalError, t.label());
            // What follows shows only the pages made before the failure.
            if (report_open_) INCOMPLETE = true;
        }
        LOCALRESPONSE = response::Cancelled;
        return;
    }
    LOCALRESPONSE = response::Completed;
    // Rows as at the start were counted, not measured.
    RECORDSPROCESSED += by_bytes_ && !decl_.rows_at_start ? t.last_read_length() : 1;
    after_read();
    show_percent();
}

void ReportProcedure::show_percent() {
    if (PERCENTPROGRESS >= 100) return;
    // A table counted empty and filled meanwhile: every record read is past the count.
    const std::int64_t pct = RECORDSTOPROCESS > 0 ? RECORDSPROCESSED * 100 / RECORDSTOPROCESS : 100;
    PERCENTPROGRESS = static_cast<std::uint8_t>(std::clamp<std::int64_t>(pct, 0, 100));
    if (PERCENTPROGRESS == PROGRESS_THERMOMETER) return;
    PROGRESS_THERMOMETER = PERCENTPROGRESS;
    static const rt::Picture n3 = *rt::Picture::compile("@N3");
    PROGRESS_PCTTEXT = rt::format(n3, static_cast<double>(PERCENTPROGRESS)) + "% Completed";
    w_->display();
}

void ReportProcedure::VALIDATERECORD() {
    if (LOCALRESPONSE == response::Cancelled) RECORDSTATUS = 1;
    else RECORDSTATUS = accept() ? 0 : 2;
}

// What a person knows the report by: its own title, else its pages'; a
// procedure's name ("PRTVENDR") only when nothing else names it.
std::string ReportProcedure::report_title() const {
    auto code = [](const std::string& t) {
        return std::all_of(t.begin(), t.end(), [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
    };
    for (const std::string* t : {&decl_.title, &layout_.title})
        if (!t->empty() && !code(*t)) return *t;
    return decl_.title.empty() ? layout_.title : decl_.title;
}

void ReportProcedure::finishing() {
    if (!run_) {
        PRINTPREVIEWQUEUE.clear();
        return;
    }
    if (LOCALRESPONSE == response::Completed || print_made_) {
        run_->end_page();
        // The viewer is captioned with the report's title, never a bare "Report Preview".
        std::string title = report_title();
        if (INCOMPLETE) {
            title = (title.empty() ? std::string("Report Preview") : title) + kIncomplete;
            layout_.title = (layout_.title.empty() ? decl_.title : layout_.title) + kIncomplete;
        }
        if (!TINTRPTVIEWER) {
            REPORTPREVIEW(PRINTPREVIEWQUEUE, INCOMPLETE ? std::string(kIncomplete) : std::string());
            if (GLOBALRESPONSE == response::Completed) run_->set_print_on_close(true);
        } else {
            w_->close();
            TINREPORTVIEWER& v = *TINTRPTVIEWER;
            if (v.PREVIEWOPTION == 1) {
                v.DISPLAY(*run_, PRINTPREVIEWQUEUE, title, "No Zoom", decl_.output == Output::ViewerMaximised,
                          report_title());
            } else {
                v.CHECKFORPAGENUM(PRINTPREVIEWQUEUE, run_.get());
                v.SETUPCOPIESCOLLATE(PRINTPREVIEWQUEUE);
                run_->set_print_on_close(true);
            }
        }
    }
    const bool printing = run_->print_on_close();
    run_->close();
    if (printing && !rt::report::print_error().empty()) tell_not_printed(report_title(), rt::report::print_error());
    else if (printing) tell_printed(report_title());
    PRINTPREVIEWQUEUE.clear();
}

void ReportProcedure::PROCEDURERETURN() {
    if (FILESOPENED) {
        if (table_taken_) services::release_use(*decl_.table);
        if (profile_taken_) services::release_use(FILESTUP);
        table_taken_ = profile_taken_ = false;
        FILESOPENED = 0;
    }
    GLOBALRESPONSE = LOCALRESPONSE ? LOCALRESPONSE : response::Cancelled;
}

}  // namespace ui
