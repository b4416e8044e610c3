#pragma once
// Views over one table: projected fields, an order, and a filter given as a
// typed predicate (never a text expression). Reading a view puts the
// projected fields into the running thread's record buffer and makes the
// record the table's current one; each record read has a position, which
// re-reads exactly that record.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/table/table.h"

namespace rt {
namespace detail {
struct Database;
}

class Predicate {
public:
    enum class Op : std::uint8_t { always, eq, ne, lt, le, gt, ge, starts_with, all_of, any_of, negate };
    struct Operand {
        enum Kind : std::uint8_t { integer, real, text } kind = integer;
        std::int64_t i = 0;
        double r = 0;
        std::string s;
    };

    Predicate() = default;  // always true
    Op op() const { return op_; }

    static Predicate compare(Op op, const Field& field, Operand value, bool nocase);
    static Predicate combine(Op op, std::vector<Predicate> parts);

    // Compiled against a table: SQL over numbered parameters, and their values.
    struct Compiled {
        std::string sql;
        std::vector<Operand> args;
    };
    void compile(const Table& table, Compiled& out) const;

private:
    Op op_ = Op::always;
    std::string field_name_;
    Operand value_;
    bool nocase_ = false;
    std::vector<Predicate> parts_;
};

// Building predicates: where::eq(FILEWKST.field("DEPTID"), 5),
// where::all_of({...}). String comparisons ignore trailing blanks; pass
// nocase to ignore the case of letters as case-insensitive keys do.
namespace where {
Predicate eq(const Field& f, std::int64_t v);
Predicate eq(const Field& f, double v);
Predicate eq(const Field& f, std::string_view v, bool nocase = false);
Predicate ne(const Field& f, std::int64_t v);
Predicate ne(const Field& f, std::string_view v, bool nocase = false);
Predicate lt(const Field& f, std::int64_t v);
Predicate le(const Field& f, std::int64_t v);
Predicate gt(const Field& f, std::int64_t v);
Predicate ge(const Field& f, std::int64_t v);
Predicate lt(const Field& f, double v);
Predicate le(const Field& f, double v);
Predicate gt(const Field& f, double v);
Predicate ge(const Field& f, double v);
Predicate ge(const Field& f, std::string_view v, bool nocase = false);
Predicate le(const Field& f, std::string_view v, bool nocase = false);
Predicate between(const Field& f, std::int64_t low, std::int64_t high);
Predicate starts_with(const Field& f, std::string_view prefix, bool nocase = false);
Predicate all_of(std::vector<Predicate> parts);
Predicate any_of(std::vector<Predicate> parts);
Predicate negate(Predicate p);
}  // namespace where

class View {
public:
    // Which records a view of a key reads: those the key lists, or every
    // record the filter keeps, those whose key fields are all empty too
    // (where empty values fall in the key's order): the rows of one owner,
    // filtered to it, in the order of a key that leaves some of them out.
    enum class Rows : std::uint8_t { keyed, all };
    // fields: the projected fields by name; empty projects every field.
    View(Table& table, std::vector<std::string> fields, Key order, Predicate filter = {});
    // The same with the fields' handles (a handle of another table is a
    // programming error, as in Table::field).
    View(Table& table, Key order, std::span<const FieldRef> fields, Predicate filter = {}, Rows rows = Rows::keyed);
    ~View();
    View(const View&) = delete;
    View& operator=(const View&) = delete;

    void open();   // the table must be open; again after close(), as a new view
    void close();
    void set();                             // start of the order
    void set_value();                       // at the order key's value held in the buffer
    void reset(std::string_view position);  // at a record read before: the next read reads it again
    void again();                           // as reset(position()): the record last read is read again
    // After a record read before: the next read, in either direction, reads
    // the record beyond it (also when that record itself is gone).
    void reset_after(std::string_view position);
    // As reset_after() the position a mark of mark() stands for, made only
    // when the view no longer stands after that record (a list paging on).
    void resume_after(std::string_view mark);
    // The records the caller means to read next (a page to fill): the query
    // fetches no more than those; reading beyond them fetches in batches.
    // `all`: from the view's start, the caller expects those to be every
    // record there is (its last look found them so); the query then sorts
    // without a bound, cheaper for a few rows and dearer for many.
    void expect(int records, bool all = false);
    // Reads through a connection of the database's own for long passes
    // (a report over a whole table), with a small page cache that goes when
    // the last such view does: the windows' cache keeps what they read.
    // Before open(); a view of a table that is not open stays as it was.
    // `driving`: a view that runs a pass for each row it reads (a report a
    // department at a time) gives that connection the database's own cache
    // until the last view goes, so that the pages the passes share are read
    // once for the run, not once a pass.
    enum class Apart : std::uint8_t { pass, driving };
    void read_apart(Apart how = Apart::pass);
    // As read_apart(), through a connection of the view's own that holds
    // one read transaction from open() to close(): the view reads the table
    // as it stood when opened, whatever this process or another station
    // writes meanwhile. False where the database cannot hold a reader's
    // snapshot without keeping writers out (a rollback journal), and where
    // read_apart() would do nothing: the view then reads as before.
    bool read_as_opened();
    // How many records the view reads from its start, counted by the
    // database without reading them.
    [[nodiscard]] std::int64_t count();
    void next();
    void previous();
    // Of the record last read through the view, made when first asked for;
    // the reference holds until the next read.
    [[nodiscard]] const std::string& position() const;
    // What that position is made of (the order and its key fields' bytes,
    // the row id, the bytes of the fields its identity is taken of), copied
    // without formatting: a list keeps one per row and makes a position with
    // position_of() only for the few it needs. Equal marks make one
    // position; same() tells whether two marks do.
    void mark(std::string& out) const;
    // The position a mark of this view's order stands for; empty for
    // another order's mark.
    [[nodiscard]] std::string position_of(std::string_view mark) const;
    [[nodiscard]] bool same(std::string_view a, std::string_view b) const;
    // The order key's values the buffer holds now, kept: a list that reads
    // a short order from its start finds there the row a read from those
    // values (set_value()) would have read first.
    void note_value();
    // Whether the record of a mark lies at or after the noted values, as a
    // read from them compares; true for record order.
    [[nodiscard]] bool at_or_after_noted(std::string_view mark) const;

private:
    void prepare(Predicate filter, Rows rows);
    bool pass_through(bool held, bool driving = false);
    void read(bool forward);
    struct State;
    std::unique_ptr<State> s_;
};

// Deletes the records a filter keeps, in record order, a batch at a time,
// without reading them into the buffer: a purge of many records pays the
// database's own delete and little else. Only records there at the first
// batch go: one added meanwhile (by another station) stays. Each batch is
// a write of its own or joins the running thread's transaction. Indexed
// tables only.
class Sweep {
public:
    // Where the records are found: walking the table in record order (the
    // cheapest when many of its records go), or through the index that
    // serves the filter, when few go or each batch must be short.
    enum class Through { records, index };
    Sweep(Table& table, const Predicate& filter, Through through = Through::records);
    ~Sweep();
    Sweep(const Sweep&) = delete;
    Sweep& operator=(const Sweep&) = delete;
    // Deletes at most `limit` more records the filter keeps, after those of
    // the batches before; answers how many went, 0 once none is left, -1
    // when the write failed (table_error() says why).
    std::int64_t erase(std::int64_t limit);
    // The next transaction the running thread begins on the table's
    // database (ask before it begins) is for this sweep's batches alone: in
    // WAL mode its commit leaves the log unsynced. For deletes whose return
    // after a power loss harms nothing (a purge's; the next takes them
    // again). The next synced commit of any station, or a checkpoint, makes
    // it durable with all before it, so a loss can only undo a tail of such
    // commits. False, and nothing changes, when the thread has a
    // transaction open.
    bool commit_unsynced();
    // Pages the table's database has written since it opened: the growth
    // over a commit is what that commit wrote.
    [[nodiscard]] std::int64_t pages_written() const;

private:
    Table& table_;
    Predicate::Compiled filter_;
    Through through_;
    std::int64_t after_ = 0;  // the row id the next batch starts beyond
    std::int64_t upto_ = -1;  // the last row id the sweep may take; -1 until the first batch
    detail::Database* spread_ = nullptr;  // whose checkpoints are spaced out, and file mapped, while it runs
};

}  // namespace rt
