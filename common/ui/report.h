#pragma once
// The report procedure engine. A report is a declaration (table, key or
// record order, the fields its view reads, a view filter, the progress
// text, the page layout, where the pages go) plus the hooks that are its
// own; the engine opens the tables, reads on the progress window's timer,
// prints one detail per accepted record, and shows or prints the pages.
// Fields, memo and key are handles of the report's table; a handle of
// another table stops the program when the report is made (a programming
// error).
//
//   void PRTCLNTSW() { ui::ReportProcedure(client_software()).run(); }
//
// A list report is a row of its room's table instead (report_list.h).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"
#include "runtime/report/report.h"

class TINREPORTVIEWER;

namespace rt {
class Predicate;
class Table;
class View;
class Window;
}  // namespace rt

namespace ui {

// Where the company name at the top of every page comes from.
enum class Company : std::uint8_t {
    Profile,  // STP:CMPNAME of the first FILESTUP record, read at the start
    SignOn,   // COMPNAME, kept from the sign-on; FILESTUP is opened but not read
};

// Where the finished pages go.
enum class Output : std::uint8_t {
    Preview,          // REPORTPREVIEW, then printed when it answers Print
    Viewer,           // TINREPORTVIEWER, which prints by itself
    ViewerMaximised,  // the same, its window maximised
    Printer,          // straight to the current printer, without being shown; the progress
                      // window reads "Printing Report", and Cancel prints the lines printed so far
};

// Pacing: a timer event prints RECORDSPERCYCLE records at least, then goes
// on a cycle at a time while the event has lasted less than the budget on
// the runtime's clock, and never beyond the most cycles. The runtime's clock
// reads in milliseconds and a virtual clock stands still within a step, so
// the count of cycles is what bounds an event there.
constexpr int kEventBudgetMs = 30;
constexpr int kMostCyclesPerEvent = 40;

// What the page layout binds besides the record: the run's date and the
// company name.
struct PageBindings {
    std::function<double()> date;            // REPORT_DATE
    std::function<std::string()> company;    // the company name
};

struct ReportDecl {
    const rt::TableDecl* table = nullptr;
    std::optional<rt::Key> key;         // none: record order, progress by bytes
    std::vector<rt::FieldRef> fields;      // the view reads these (the detail's fields)
    std::optional<rt::FieldRef> memo;       // a memo the view reads besides
    // The view's filter, built on the table's fields:
    //   [] { return rt::where::eq(rt::field(IPA.DEVTYPE), "Printer"); }
    std::function<rt::Predicate()> filter;   // none: every record
    std::string progress_text;               // the report-name line of the progress window
    std::string title;                       // the report's own title text (viewer caption, print job)
    // None: a run that only reads (a pass over the table); it makes no pages,
    // ends with "Process Completed" and shows nothing.
    std::function<rt::report::Report(const PageBindings&)> layout;
    Company company = Company::Profile;
    Output output = Output::Preview;
    int records_per_cycle = 0;               // the least per timer event; 0: 25 by key, 1,000 in record order
    // RECORDSTOPROCESS counts the records the filter admits, not the whole
    // table, so the percentage reaches 100 at the last line.
    bool count_admitted = false;
    // The key's order reads every record, those whose key fields are all
    // blank too (first, where blanks sort): a report of every row.
    bool every_row = false;
    // In record order: a cycle reads records until it has read this many
    // bytes, instead of counting records; 0 counts records.
    int bytes_per_cycle = 0;
    // The progress window's title; empty: "Printing Report" when printing
    // straight, else "Generating Report".
    std::string window_title = {};
    // Every row of the view is read into the run before the first page, so
    // the pages show the table as it stood at the start even when it is
    // rebuilt meanwhile (a work table another window refreshes).
    bool rows_at_start = false;
};

class ReportProcedure {
public:
    explicit ReportProcedure(ReportDecl decl);
    virtual ~ReportProcedure();
    ReportProcedure(const ReportProcedure&) = delete;
    ReportProcedure& operator=(const ReportProcedure&) = delete;

    // The procedure: start, progress window, finishing, return.
    void run();

    // The run's state, under the names the report procedures' hooks read and set.
    std::int32_t LOCALREQUEST = 0;
    std::int32_t LOCALRESPONSE = 0;
    std::int32_t FILESOPENED = 0;
    std::int64_t RECORDSTOPROCESS = 0;   // records, or bytes in record order
    std::int64_t RECORDSPROCESSED = 0;
    std::int32_t RECORDSPERCYCLE = 25;   // the least a timer event prints (kEventBudgetMs)
    std::uint8_t PERCENTPROGRESS = 0;
    std::uint8_t PROGRESS_THERMOMETER = 0;
    std::uint8_t RECORDSTATUS = 0;       // 0 print, 1 no more, 2 skip
    std::int32_t REPORT_DATE = 0;
    std::vector<std::string> PRINTPREVIEWQUEUE;
    std::unique_ptr<TINREPORTVIEWER> TINTRPTVIEWER;  // the viewer variant's viewer
    // A read failed after pages were made: what is shown is only the start.
    bool INCOMPLETE = false;

    std::string PROGRESS_USERSTRING;
    std::string PROGRESS_PCTTEXT;

    void GETNEXTRECORD();
    void VALIDATERECORD();

    rt::Table& table();
    const std::string& company_name() const { return company_; }
    rt::report::ReportRun& report() { return *run_; }

protected:
    // Hooks.
    // Before the tables are opened (a process that fills the report's table).
    virtual void before_open() {}
    // After every successful read (a look-up that fills what the detail prints).
    virtual void after_read() {}
    // Record filter: false skips the record (RECORDSTATUS 2).
    virtual bool accept() { return true; }
    // Prints the detail for the record in the buffer.
    virtual void print_detail() {
        if (run_) run_->print(0);
    }

    const ReportDecl& decl() const { return decl_; }

private:
    void start();
    void opening();
    void generating();
    void finishing();
    std::string report_title() const;
    void PROCEDURERETURN();
    void read_accepted();
    bool take_rows();  // rows_at_start without a held snapshot: false after a read error (warned)
    void show_percent();
    bool cycle_done(std::int32_t records, std::int64_t bytes) const;

    ReportDecl decl_;
    rt::report::Report layout_;
    std::unique_ptr<rt::report::ReportRun> run_;
    std::unique_ptr<rt::Window> w_;
    std::unique_ptr<rt::View> view_;
    std::unique_ptr<rt::View> apart_;  // holds the pass's own connection from the first count on
    std::vector<std::string> rows_;    // take_rows(): the records, read on from next_row_
    std::size_t next_row_ = 0;
    bool rows_taken_ = false;
    std::string company_;
    bool by_bytes_ = false;
    bool profile_taken_ = false, table_taken_ = false;
    bool report_open_ = false;  // the first record was accepted and the pages begun
    bool closing_ = false;      // the close is posted; later timer events print nothing
    bool print_made_ = false;   // cancelled while printing straight: the lines so far make the job
    std::int64_t lines_ = 0;    // details printed
};

// Control numbers of the progress window.
namespace progresswindow {
constexpr int THERMOMETER = 1;
constexpr int USERSTRING = 2;
constexpr int PCTTEXT = 3;
constexpr int CANCEL = 4;
}  // namespace progresswindow

}  // namespace ui
