#pragma once
// The cascade-step runner: a list of steps, each over one table, changing,
// deleting or archiving the rows whose field matches a value, shown step by
// step in the "Processing Request" window. Used by the customer-cache purge
// and by the department and customer masters and the administration purges.
//
// Each set or delete step is one transaction over its table, reading the
// matched rows through a query on the matched field. Each archived row is
// copied into its archive, the copy added, and only then the open row
// deleted, in one transaction of its own. A step that fails stops the run:
// what earlier steps and rows did stays done, so running the same steps
// again completes the work. Inside a transaction the caller holds, the
// steps join it and keep any warning pending (ri.h).
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dict {
struct TableDecl;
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
    const char* field;
    Value value;
};

enum class Action : std::uint8_t {
    set,      // assign the fields and put the row
    erase,    // delete the row
    archive,  // copy the row into the archive table, close it there, delete it
};

// How an archived row is closed: calls and tickets get the close date and
// time and their days open; requests the close date, their days open,
// status number 1, and their hardware and software lines removed.
enum class Closing : std::uint8_t { call, request };

struct Step {
    std::string text;  // first line of the progress window
    const dict::TableDecl* table = nullptr;
    const char* match_field = nullptr;  // "CUSTNAME"
    Value match;
    Action action = Action::set;
    std::vector<Assign> assigns;                 // Action::set
    const dict::TableDecl* archive = nullptr;    // Action::archive
    Closing closing = Closing::call;
};

// Runs the steps in order; false when one failed (the rest are not run).
// Each step is named on the upper line of `progress`, when given.
bool run(std::span<const Step> steps, services::Processing* progress = nullptr);
bool run_step(const Step& step);

// Texts each step showed, in order, for tests (the window never waits).
const std::vector<std::string>& shown_steps();

}  // namespace cascade
