/*
 * Runs an analysis: source tables are read and counted in memory, the work table is replaced with
 * the result, and a report is started on it. The general form takes the counting and writing as
 * callbacks and fixes their order, stopping at the first that fails. The form for rows per master
 * record builds those two callbacks and hands them to the general one. They share the rows and the
 * running total, so percentages can be worked out only once counting is over.
 */
#include "common/ui/analysis.h"

#include <map>

#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "common/services/registry.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/threads.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/codepage.h"

namespace ui {
namespace {

// The box of a table that could not be read or written: its name and the code.
void error_with(const rt::TableDecl& table, int code, const char* title) {
    rt::message("Error with " + std::string(table.label()) + std::to_string(code), title);
}

}  // namespace

// The share in units of which the whole is 10000, rounded half up in integers: 1 of 3 gives 20003
// / 6 = 3333, 2 of 3 gives 40003 / 6 = 6667. A total of 0 gives 0 rather than a division by zero.
std::int64_t share_units(std::int64_t count, std::int64_t total) {
    return total == 0 ? 0 : (count * 20000 + total) / (2 * total);
}

void Analysis::step(const char* text) { window_.lower(text); }

// `each` takes no row: it finds the current one in the table's record buffer, so `fields` must
// name every field it uses.
bool Analysis::read(const rt::TableDecl& table, rt::Key order, std::span<const rt::FieldRef> fields,
                    const std::function<void()>& each) {
    rt::Table& t = rt::table(table);
    t.clear();
    rt::View v(t, order, fields);
    v.open();
    v.set();
    int slice = 0;
    for (v.next(); rt::table_error() == 0; v.next()) {
        each();
        if (++slice == kAnalysisSlice) {
            slice = 0;
            // Nothing is held open between two reads: the front end paints
            // and the other threads run, and the view reads on after the row.
            rt::yield_busy();
        }
    }
    // The loop ends on any table error, and only the end of the records means that all rows were
    // seen. After any other error the counts are partial, and the answer is false.
    const int error = rt::table_error();
    if (error == rt::code::end_of_records) return true;
    error_with(table, error, decl_.error_title);
    return false;
}

// Emptying and filling share one transaction, so when `fill` or the commit fails the former rows
// come back with the roll-back.
bool replace_work_table(const rt::TableDecl& table, const std::function<bool(rt::Table&)>& fill,
                        const char* error_title) {
    rt::Table& t = rt::table(table);
    int error = 0;
    {
        rt::Transaction tx({&t});
        bool ok = static_cast<bool>(tx);
        if (ok) {
            t.empty();
            ok = rt::table_error() == 0;
        }
        if (ok) ok = fill(t);
        if (ok) ok = tx.commit();
        // Taken before the block ends, while the table error is still that of the failed step. A
        // `fill` that answers false without a table error gets the driver code, so a failure can't
        // pass for 0 below.
        if (!ok) error = rt::table_error() != 0 ? rt::table_error() : rt::code::driver;
    }
    if (error == 0) return true;
    error_with(table, error, error_title);  // after the roll-back: no box with a transaction open
    return false;
}

void analyse(const AnalysisDecl& d) {
    services::Processing window(d.icon, d.title);
    services::TableUses uses;
    for (const rt::TableDecl* t : d.tables) uses.take(*t);
    Analysis run(window, d);
    // A failed count returns before the work table is touched, so its former contents stay.
    if (!d.count(run)) return;
    window.lower(d.write_step);
    const bool written = replace_work_table(*d.work, d.write, d.error_title);
    // Released whether or not the write succeeded, and before the report starts.
    uses.release();  // FILE_CLOSE
    if (!written) return;
    if (d.before_report) d.before_report();
    services::start(d.report, d.title);
}

// ------------------------------------------------------------ per key

namespace {

struct Counted {
    std::int64_t number = 0, lookup_number = 0;
    std::string name, lookup_name;
    std::int64_t count = 0;
    std::vector<std::int64_t> classes;
};

}  // namespace

// The callbacks below capture this function's locals by reference; that holds because the general
// form calls both before it returns.
void analyse(const AnalysisRow& a) {
    const AnalysisRows& s = *a.rows;
    std::vector<const rt::TableDecl*> tables{&FILESTUP, a.source, s.master};
    if (s.lookup) tables.push_back(s.lookup->table);
    tables.push_back(s.work);

    std::vector<Counted> rows;
    // Both maps hold positions in `rows`, not pointers, so they stay right when the vector grows.
    std::map<std::int64_t, std::size_t> by_number;
    std::map<std::string, std::size_t> by_name;
    std::int64_t total = 0;  // GRP:CLO_ISSUE

    auto count = [&](Analysis& run) {
        run.step("Clear Sort File");
        run.step("Building Sort File");  // BLD_TEMP1
        std::map<std::int64_t, std::string> looked_up;
        if (s.lookup) {
            const rt::FieldRef fields[] = {s.lookup->number, s.lookup->name};
            if (!run.read(*s.lookup->table, s.lookup->order, fields, [&] {
                    // `emplace` keeps the first name when a number occurs twice.
                    looked_up.emplace(rt::field(s.lookup->number).integer(), rt::field(s.lookup->name).text());
                }))
                return false;
        }
        std::vector<rt::FieldRef> master{s.number, s.name};
        if (s.lookup) master.push_back(s.lookup->from);
        const bool built = run.read(*s.master, s.order, master, [&] {
            Counted r;
            r.number = rt::field(s.number).integer();
            r.name = rt::field(s.name).text();
            // The first master row in the reading order wins: a later one that repeats its number,
            // or its name once folded, gets no row of its own.
            if (by_number.contains(r.number) || by_name.contains(rt::fold(r.name))) return;
            if (s.lookup) {
                r.lookup_number = rt::field(s.lookup->from).integer();
                const auto found = looked_up.find(r.lookup_number);
                if (found != looked_up.end()) r.lookup_name = found->second;  // none: blank, not the previous row's
            }
            // One zero per class field, which the bounds check in counting and the loop in writing
            // both rely on.
            r.classes.assign(a.classes.size(), 0);
            by_number.emplace(r.number, rows.size());
            by_name.emplace(rt::fold(r.name), rows.size());
            rows.push_back(std::move(r));
        });
        if (!built) return false;

        run.step("Calculate Totals");  // BLD_TOTAL1
        std::vector<rt::FieldRef> read{a.match};
        read.insert(read.end(), a.classified.begin(), a.classified.end());
        return run.read(*a.source, rt::Key{a.source, -1}, read, [&] {
            const rt::Field f = rt::field(a.match);
            std::size_t at = 0;
            if (a.by_name) {
                // The name is folded just as the map's keys were, or equal names would not meet.
                const auto found = by_name.find(rt::fold(f.text()));
                if (found == by_name.end()) return;  // no such master: in no row and not in the total
                at = found->second;
            } else {
                const auto found = by_number.find(f.integer());
                if (found == by_number.end()) return;
                at = found->second;
            }
            Counted& r = rows[at];
            ++r.count;
            ++total;
            if (a.classify) {
                const int c = a.classify();
                // A class outside the range still counts in the row and the total, but in no
                // class; the classes of a row may therefore add up to less than its count.
                if (c >= 0 && static_cast<std::size_t>(c) < r.classes.size()) ++r.classes[static_cast<std::size_t>(c)];
            }
        });
    };

    auto write = [&](rt::Table& t) {  // BLD_PRCNT1
        for (const Counted& r : rows) {
            // Each share is rounded by itself, so they need not add up to the whole: three rows of
            // 1 give 3333 each, 9999 together.
            if (r.count == 0) continue;  // nothing counted: not in the analysis
            t.clear();
            rt::field(s.to_number).set(r.number);
            rt::field(s.to_name).set(r.name);
            if (s.lookup) {
                rt::field(s.lookup->to_number).set(r.lookup_number);
                rt::field(s.lookup->to_name).set(r.lookup_name);
            }
            rt::field(s.count).set(r.count);
            rt::field(s.percent).set_units(share_units(r.count, total));
            for (std::size_t i = 0; i < a.classes.size(); ++i) rt::field(a.classes[i]).set(r.classes[i]);
            t.add();
            // Answering false here makes `replace_work_table` roll back the rows already added and
            // show the error.
            if (rt::table_error() != 0) return false;
        }
        return true;
    };

    analyse(AnalysisDecl{.icon = a.icon,
                         .title = a.title,
                         .tables = std::move(tables),
                         .work = s.work,
                         .write_step = "Calculate Percentages",
                         .count = count,
                         .write = write,
                         .report = a.report,
                         .error_title = a.error_title});
}

}  // namespace ui
