#pragma once
// Inside the indexed driver: what its files share. Not for use outside
// runtime/table, and not by a program.
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/table/impl.h"

namespace rt::detail {

using Clock = std::chrono::steady_clock;

// The database files open in this process, by path.
std::map<std::string, std::unique_ptr<Database>>& databases();
// Stops with the layer's report when a transaction is still open at the
// end of `thread`, or (0) at a test's end on any thread.
void check_no_transaction_left(int thread);

// Resets a statement on every way out, so that none stays open.
struct Run {
    db::Statement* s;
    explicit Run(db::Statement* st) : s(st) {}
    ~Run() {
        if (s) s->reset();
    }
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
};


void report(Table::Impl& t, const db::Result& r);
void mark_damaged(Table::Impl& t);
bool require_open(Table::Impl& t);
double write_timeout(const Database& d);
const char* column_type(FieldType t);
bool is_text(FieldType t);
// `in_place`: `buf` outlives the statement's run, so texts are not copied.
void bind_field(db::Statement& s, int index, const TableDecl::Field& f, const char* buf, bool in_place = false);
bool key_uniform(const TableDecl::Key& k);

struct Term {
    std::string col;      // column expression for ORDER BY
    std::string name;     // bare column
    std::string collate;  // " COLLATE VLMNOCASE" or empty, put on the bound value
    bool desc;            // in the reading direction
};

std::vector<Term> order_terms(const Table::Impl& t, int key, bool forward, bool with_rid);
std::string order_by(const std::vector<Term>& terms);
std::string param(const Term& t, std::size_t i);

std::int64_t now_seconds();
bool touch(Table::Impl& t);

// A write outside the caller's transaction runs in one of its own.
class WriteTx {
public:
    explicit WriteTx(Database& d) : d_(d), own_(d.tx_thread != thread_now()) {}
    bool begin() { return !own_ || d_.conn->begin(true); }
    // Begun here, not the caller's.
    bool owns() const { return own_; }
    bool commit() {
        if (!own_) return true;
        if (d_.conn->commit()) return true;
        d_.conn->rollback();
        return false;
    }
    ~WriteTx() {
        if (own_ && d_.conn->in_transaction()) d_.conn->rollback();
    }
    WriteTx(const WriteTx&) = delete;
    WriteTx& operator=(const WriteTx&) = delete;

private:
    Database& d_;
    bool own_;
};

// Makes a row the current record: its fields into the buffer (those the
// plan puts there; every field without a plan).
void take_row(Table::Impl& t, Cursor& c, ThreadState& st, const Cursor::Row& row, const ReadPlan* plan);
// The same for the cursor's row ahead[i], whose key values the cursor takes
// only when it needs them.
void take_ahead(Table::Impl& t, Cursor& c, ThreadState& st, std::size_t i, const ReadPlan* plan);

}  // namespace rt::detail

namespace rt::detail::indexed {

std::string index_sql(const Table::Impl& t, std::size_t ki);
// The CREATE TABLE of the declaration under a (quoted) name.
std::string table_sql(const Table::Impl& t, const std::string& name);
// The key an internal index covers: the first declared key whose fields
// (and their directions) begin the index's; -1 when none does. Such an index
// is in that key's order and holds its other fields and the version.
int covered_key(const TableDecl& d, std::size_t ki);
// Creates the file's triggers that keep row ids the table's own.
bool make_rid_rules(Table::Impl& t, Database& d);
bool fail_with(Table::Impl& t, Database& d);
bool scalar(Table::Impl& t, Database& d, const std::string& sql, const std::vector<Value>& args, std::int64_t& out,
            bool& found);
Value text_value(std::string s);
Value int_value(std::int64_t i);

}  // namespace rt::detail::indexed
