#pragma once
// The analysis kind: a process that counts its sources in memory under the
// "Processing Request" window, then empties and refills its workstation work
// table in one transaction and starts its report by name, so each program
// runs its own report of that name. A run that cannot read or
// write says so in one box ("Error with " the table and the code), leaves the
// last complete build and starts no report. The totals belong to the run, so
// two analyses on two threads never share them. Counting gives the front end
// a turn every kAnalysisSlice rows read, so a long count never holds the
// screen; no transaction is open then.
//
// A per-key analysis is a row (AnalysisRow over an AnalysisRows shape); any
// other count is an AnalysisDecl with its own count and write hooks.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "runtime/table/decl.h"

namespace rt {
class Table;
}
namespace services {
class Processing;
}

namespace ui {

// Rows read between two turns of the front end.
inline constexpr int kAnalysisSlice = 1000;

// count / (total × 0.01) in hundredths, the third place rounded half up; 0
// for a total of 0.
std::int64_t share_units(std::int64_t count, std::int64_t total);

class Analysis;

struct AnalysisDecl {
    const char* icon;
    const char* title;                         // the window's upper line
    std::vector<const rt::TableDecl*> tables;  // held for the run, in this order
    const rt::TableDecl* work;                 // emptied and refilled in one transaction
    const char* write_step;                    // the step text shown while it is written
    std::function<bool(Analysis&)> count;      // reads through Analysis::read; false: stop
    std::function<bool(rt::Table&)> write;     // adds the rows to the emptied table
    const char* report;                        // started by name on a thread of its own once written
    std::function<void()> before_report = {};  // what the report takes at its start
    const char* error_title = "";              // the failure box's title
};

// A run under way, as its count hook sees it.
class Analysis {
public:
    Analysis(services::Processing& window, const AnalysisDecl& decl) : window_(window), decl_(decl) {}
    void step(const char* text);  // the lower line
    // Every row of `table` in `order`, the fields given (none: all), `each`
    // called with the row in the buffer; false after the box when a read fails.
    bool read(const rt::TableDecl& table, rt::Key order, std::span<const rt::FieldRef> fields,
              const std::function<void()>& each);
    bool read(const rt::TableDecl& table, std::initializer_list<rt::FieldRef> fields,
              const std::function<void()>& each) {
        return read(table, rt::Key{&table, -1}, std::span(fields.begin(), fields.size()), each);
    }

private:
    services::Processing& window_;
    const AnalysisDecl& decl_;
};

void analyse(const AnalysisDecl& decl);

// `table` emptied and refilled by `fill` in one transaction; false, after the
// box titled `error_title`, when any step failed (it then keeps its last build).
bool replace_work_table(const rt::TableDecl& table, const std::function<bool(rt::Table&)>& fill,
                        const char* error_title = "");

// The shape of a per-key work table: one row per row of `master` read in
// `order`, its number and name copied; a master row whose number, or name
// letter case aside, an earlier one has gets none, as the unique keys allow.
struct AnalysisRows {
    const rt::TableDecl* work;
    const rt::TableDecl* master;
    rt::Key order;
    rt::FieldRef number, name;                        // of the master
    rt::FieldRef to_number, to_name, count, percent;  // of the work table
    // A second number of the master and the name it finds in another table
    // (blank when none): a customer's department.
    struct Lookup {
        rt::FieldRef from;
        const rt::TableDecl* table;
        rt::Key order;
        rt::FieldRef number, name;        // of that table
        rt::FieldRef to_number, to_name;  // of the work table
    };
    std::optional<Lookup> lookup = std::nullopt;
};

// One per-key analysis: every row of `source` finds its work-table row by
// `match` (a number, or a name letter case aside) and counts there and in the
// grand total; a row that finds none counts nowhere. Rows without a count
// are left out; the others get their share of the total.
struct AnalysisRow {
    const char* icon;
    const char* title;
    const rt::TableDecl* source;
    rt::FieldRef match;
    bool by_name;
    const AnalysisRows* rows;
    const char* report;  // started by name
    // Counted besides, by class: classify() answers the row's class (an
    // index of `classes`, -1 none) from the fields `classified` reads.
    int (*classify)() = nullptr;
    std::vector<rt::FieldRef> classified = {};
    std::vector<rt::FieldRef> classes = {};  // of the work table
    const char* error_title = "";
};

void analyse(const AnalysisRow& row);

}  // namespace ui
