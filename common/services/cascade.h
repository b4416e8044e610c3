#pragma once
// The cascade-step runner: a list of steps, each over one table, changing,
// deleting or archiving the rows whose field matches a value, shown step by
// step in the "Processing Request" window. Used by the customer-cache purge
// and by the department and customer masters and the administration purges.
//
// Each set or delete step is one transaction over its table, reading the
// matched rows through a query on the matched field. Each archived row is
// copied into its archive, the copy added, and only then the open row
// deleted, in one transaction with the copy (rows go in batches, each batch
// one short transaction). A step that fails stops the run:
// what earlier steps and rows did stays done, so running the same steps
// again completes the work. Inside a transaction the caller holds, the
// steps join it; one that fails there makes the caller's commit fail. A step
// naming a field of another table than its matched field's is a programming
// error: the run stops the program before it writes.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "common/dictionary/decl.h"

namespace rt {
class Predicate;
}
namespace services {
class Processing;
}

namespace cascade {

// A number or a text, as a step matches or assigns it.
struct Value {
    bool is_text = false;
    std::int64_t number = 0;
    std::string text;
    static Value num(std::int64_t n) { return Value{false, n, {}}; }
    static Value txt(std::string s) { return Value{true, 0, std::move(s)}; }
};

struct Assign {
    rt::FieldRef field;  // of the step's table
    Value value;
};

enum class Action : std::uint8_t {
    set,      // assign the fields and put the row
    erase,    // delete the row
    archive,  // copy the row into the archive table, close it there, delete it
};

// An open table and its archive of closed rows (the same layout): the
// fields the close sets. Calls and tickets get the close date and time and
// their days open; requests the close date, their days open, status number
// 1, and their hardware and software lines removed. A field a kind of row
// does not have is left {}.
struct Archive {
    const rt::TableDecl* open;
    const rt::TableDecl* closed;
    rt::FieldRef close_date;  // of `closed`
    rt::FieldRef close_time;
    rt::FieldRef open_date;
    rt::FieldRef days_open;
    rt::FieldRef status;   // set to 1
    rt::FieldRef request;  // of `open`: the request whose lines go
};
extern const Archive kCalls;     // FILECSRV into FILECLRV
extern const Archive kTickets;   // FILECSPT into FILECLPT
extern const Archive kRequests;  // FILERQST into FILECLRQ

// A field of the step's row compared with a value (whole numbers widened
// with their sign, texts exactly).
struct Condition {
    rt::FieldRef field;
    Value value;
};

// Where a run stopped, or where a step could not read: the step's text and
// the table layer's error there (code 0 when the layer gave none).
struct Failure {
    std::string step;
    int code = 0;
    std::string error;
    int driver = 0;  // the database's own code, for code 90
};
// Keeps a failure as RISAVEERROR keeps the layer's error, for the warning
// that tells it: a database error with the database's words and code.
void save_error(const Failure& failure);

struct Step {
    std::string text;      // first line of the progress window
    rt::FieldRef match;  // the field matched, of the step's table: WKS.CUSTNAME
    Value value;
    Action action = Action::set;
    std::vector<Assign> assigns = {};  // Action::set
    const Archive* archive = nullptr;  // Action::archive; its open table is the step's
    // A matched row for which `when` does not hold gets `otherwise` (set or
    // erase, not archive) instead: the row's department decides.
    std::optional<Condition> when = {};
    Action otherwise = Action::set;
    std::vector<Assign> otherwise_assigns = {};
    // Shown, and no row touched: a blank value would name rows it must not.
    bool idle = false;
    // The rows chosen by a predicate on the step's table (a date before a
    // cut-off, a blank name) instead of `match` equal to `value`; `match`
    // still names the table and the field whose index the query reads.
    std::function<rt::Predicate()> where = {};
    // Rows go in batches of at most `batch`, each batch one short
    // transaction that ends once it has held the write lock for half the
    // busy timeout (every page a batch touches is written once per batch,
    // so fewer, fuller batches write less); the rows of a batch that fails
    // are done again a row at a time, so a row that cannot
    // be changed is left as it was, counted (left_behind()) and the others
    // are done. Between batches, with no transaction open, the front end
    // runs. Inside a caller's transaction each row joins it. Otherwise the
    // step is one transaction and stops at the first failure. A step that
    // only deletes what `where` chooses, with no shorter hold, deletes
    // without reading its rows.
    bool row_by_row = false;
    std::size_t batch = 50000;
    // The longest a batch holds the write lock, in seconds, where it must
    // be shorter than half the busy timeout (0: that half).
    double hold_seconds = 0;
    // Inside the row's transaction, before the row's own write: writes that
    // go with it (a purchase's lines). False leaves the row.
    std::function<bool()> with_row = {};
    // Row by row: called for each row left, once its transaction has ended
    // (a box may wait for the user), with the table layer's error.
    std::function<void(int code)> on_left = {};
    // Row by row: a read error of the query that chooses the rows ends the
    // step with none of them changed and, when given, is handed to this
    // once the query is closed, and the run goes on with the next step.
    // Without it the run stops there.
    std::function<void(const Failure&)> on_unread = {};
};

// Whether the step's table lives in this workstation's own database: such a
// step never joins a transaction on the shared one.
bool on_workstation(const Step& step);

// The rows each row-by-row step of the last run() left, by step text; steps
// that left none are not listed.
struct LeftBehind {
    std::string step;
    std::int64_t rows = 0;
};
const std::vector<LeftBehind>& left_behind();

// Sets the closing fields of the archive record in its buffer: the close
// date (and time), the days open, at most 32,767, and the status number.
void close_archived(const Archive& a);

// Runs the steps in order; false when one failed (the rest are not run),
// and then `failed`, when given, says which step and why. Each step is named
// on the upper line of `progress`, when given.
bool run(std::span<const Step> steps, services::Processing* progress = nullptr, Failure* failed = nullptr);
bool run_step(const Step& step);

// Texts each step showed, in order, for tests (the window never waits).
const std::vector<std::string>& shown_steps();

}  // namespace cascade
