// The indexed driver: tables in SQLite through the narrow driver interface.
// This file: the connections, and each table's schema (its creation,
// opening, emptying and keys). Reads, writes, the structure conversion and
// transactions have files of their own.
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>
#include <vector>

#include "runtime/core/invariant.h"
#include "runtime/core/thread_context.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/indexed.h"
#include "runtime/table/places.h"
#include "runtime/table/testing.h"
#include "runtime/table/together.h"
#include "runtime/values/datetime.h"

namespace rt {
namespace {
TableSettings& settings_ref() {
    static TableSettings s;
    return s;
}
}  // namespace

void configure_tables(const TableSettings& settings) { settings_ref() = settings; }
const TableSettings& table_settings() { return settings_ref(); }

namespace detail {

std::map<std::string, std::unique_ptr<Database>>& databases() {
    static std::map<std::string, std::unique_ptr<Database>> m;
    return m;
}

void end_snapshot(Database& d) {
    // Keeps the last error, which the caller still reports.
    if (d.snapshot) d.conn->rollback();
    d.snapshot = false;
    d.kept = false;
    d.kept_reading = false;
}

namespace {
// The thread whose openings keep their snapshot for the next (0: none).
int together_thread = 0;
int together_depth = 0;
// The databases its openings found, by place [shared, workstation]: the
// next opening together does not look up the directory again.
Database* together_found[2] = {nullptr, nullptr};
void forget_found() { together_found[0] = together_found[1] = nullptr; }
// The same for reads.
int reading_thread = 0;
int reading_depth = 0;
}  // namespace

SharedRead::SharedRead(Database& d, const db::Connection& through) : d_(d) {
    // One a read before kept (its Use gave back any other), or none.
    if (d.kept || reading_thread == 0 || reading_thread != thread_now() || &through != d.conn.get() ||
        d.conn->journal() != db::Journal::wal || d.conn->in_transaction())
        return;
    d.snapshot = d.conn->begin(false);
}

void SharedRead::keep() {
    kept_ = true;
    if (!d_.snapshot) return;
    d_.kept = true;
    d_.kept_reading = true;
}

SharedRead::~SharedRead() {
    if (!kept_) end_snapshot(d_);
}

namespace {

const char* meta_schema =
    "CREATE TABLE IF NOT EXISTS _vlm_tables(label TEXT PRIMARY KEY, version INTEGER NOT NULL, "
    "fields TEXT NOT NULL, keys TEXT NOT NULL, mtime INTEGER NOT NULL DEFAULT 0, damaged INTEGER NOT NULL DEFAULT 0)";

// A fiber must not wait for an event while it holds a statement, a
// transaction or the connection open: another process (or fiber) would be
// locked out.
void switch_check(int thread) {
    forget_found();
    for (auto& [path, d] : databases()) {
        // Openings together never span a wait: another fiber would read,
        // or fail to write, inside their snapshot.
        if (d->kept) end_snapshot(*d);
        if (d->busy_waiting && d->owner == thread) continue;
        bool tx = d->tx_thread == thread;
        // Operations reset every statement before they return, so one left
        // open belongs to the thread inside the connection, or to nobody.
        bool stmt = (d->owner == thread || d->owner == 0) && d->conn->statement_open();
        // An operation gives the connection back on every way out; only a
        // transaction keeps it between operations.
        bool held = d->owner == thread && !tx;
        if (tx || stmt || held) {
            const std::string what = "thread " + std::to_string(thread) + " waits with a " +
                                     (tx     ? "transaction"
                                      : stmt ? "statement"
                                             : "use of the connection") +
                                     " open on " + path;
#ifndef NDEBUG
            broken("table layer", what);
#else
            std::fprintf(stderr, "table layer: %s\n", what.c_str());
#endif
        }
    }
}

void ensure_switch_check() {
    static bool added = false;
    if (!added) {
        add_switch_check(&switch_check);
        added = true;
    }
}

std::string hex_fill(int n, const char* byte) {
    std::string s = "x'";
    for (int i = 0; i < n; ++i) s += byte;
    return s + "'";
}

}  // namespace

void mark_damaged(Table::Impl& t) {
    t.damaged = true;
    if (!t.db) return;
    // Written at once, not with an opening's reads.
    end_snapshot(*t.db);
    if (auto* s = t.db->conn->prepare("UPDATE _vlm_tables SET damaged=1 WHERE label=?1")) {
        Run run(s);
        s->bind_text(1, t.decl.label());
        s->step();
    }
}

void report(Table::Impl& t, const db::Result& failed) {
    const db::Result r = failed;
    // A read that failed in the snapshot openings kept gives it back first.
    if (t.db && t.db->kept) end_snapshot(*t.db);
    if (r.busy) {
        set_error(code::locked, r.message, t.error_name(), r.code);
    } else if (r.corrupt) {
        mark_damaged(t);
        set_error(code::bad_key, table_error_message(code::bad_key) + ": " + r.message, t.error_name(), r.code);
    } else {
        set_error(code::driver, "Database error: " + r.message, t.error_name(), r.code);
    }
}

bool require_open(Table::Impl& t) {
    if (t.open && t.db) return true;
    set_error(code::driver, "Table is not open", t.error_name());
    return false;
}

double write_timeout(const Database& d) {
    return d.tx_thread ? std::max(d.op_timeout, table_settings().busy_timeout_seconds)
                       : table_settings().busy_timeout_seconds;
}

const char* column_type(FieldType t) {
    switch (t) {
    case FieldType::REAL: return "REAL NOT NULL DEFAULT 0";
    case FieldType::STRING:
    case FieldType::MEMO: return "TEXT NOT NULL DEFAULT ''";
    case FieldType::RESERVED: return "BLOB NOT NULL DEFAULT x''";
    default: return "INTEGER NOT NULL DEFAULT 0";
    }
}

bool is_text(FieldType t) { return t == FieldType::STRING || t == FieldType::MEMO; }

bool key_uniform(const TableDecl::Key& k) {
    for (auto& c : k.components)
        if (c.descending != k.components.front().descending) return false;
    return true;
}

// Write times are the runtime's clock, so the program's date logic (a table
// written today or yesterday) sees them as it sees today.
std::int64_t now_seconds() { return static_cast<std::int64_t>(std::chrono::system_clock::to_time_t(rt::now())); }

bool touch(Table::Impl& t) {
    auto* s = t.db->conn->prepare("UPDATE _vlm_tables SET mtime=?1 WHERE label=?2");
    if (!s) return false;
    Run run(s);
    s->bind_int(1, now_seconds());
    s->bind_text(2, t.decl.label());
    return s->step() == db::Step::done;
}

// ---- databases -------------------------------------------------------------

namespace {
std::string owner_password_in_force() {
    return table_settings().owner_password.empty() ? owner_password_setting() : table_settings().owner_password;
}
}  // namespace

Use::Use(Database& d, double timeout_seconds, Sharing sharing) : d_(d) {
    int me = thread_now();
    while (d.owner && d.owner != me) rt::yield_busy();
    took_ = d.owner == 0;
    if (took_) d.owner = me;
    if (d.kept && sharing != (d.kept_reading ? Sharing::reading : Sharing::opening)) end_snapshot(d);
    d.op_start = Clock::now();
    d.op_timeout = timeout_seconds;
}

Use::~Use() {
    if (took_ && d_.tx_thread != thread_now()) d_.owner = 0;
}

namespace {
// The shared database's path, made again only in another working directory.
std::string shared_key() {
    static std::string dir, key;
    char cwd[PATH_MAX];
    if (!::getcwd(cwd, sizeof cwd)) {
        dir.clear();
        return places::shared_database().string();
    }
    if (dir != cwd) {
        key = places::shared_database().string();
        dir = cwd;
    }
    return key;
}
}  // namespace

Database* database_for(Place place, db::Result& result, double timeout_seconds) {
    const int slot = place == Place::workstation ? 1 : 0;
    const bool together = together_thread != 0 && together_thread == thread_now();
    if (together && together_found[slot]) return together_found[slot];
    if (timeout_seconds < 0) timeout_seconds = table_settings().busy_timeout_seconds;
    std::string key = place == Place::workstation ? places::workstation_database().string() : shared_key();
    auto& all = databases();
    if (auto it = all.find(key); it != all.end()) {
        if (together) together_found[slot] = it->second.get();
        return it->second.get();
    }
    const std::filesystem::path path = key;

    db::OpenOptions options;
    options.owner_password = owner_password_in_force();
    if (options.owner_password.empty()) {
        // An owner-password file that cannot be used must not leave the
        // databases to be made plain.
        if (std::string why = owner_password_problem(); !why.empty()) {
            result = db::Result{};
            result.code = 1;
            result.io = true;
            result.message = std::move(why);
            return nullptr;
        }
    } else {
        crypt::prepare(places::shared_database().string(), options.owner_password);
        // The key derives on a thread of its own: until it is there, the
        // other fibers and the front end run (windows open, the user types).
        while (crypt::deriving()) {
            const auto t0 = Clock::now();
            if (!in_transaction()) rt::yield_busy();
            if (Clock::now() - t0 < std::chrono::microseconds(100))
                crypt::await_derivations(std::chrono::microseconds(250));
        }
        // Another fiber may have opened it meanwhile.
        if (auto it = all.find(key); it != all.end()) return it->second.get();
    }
    options.journal =
        (place == Place::shared && table_settings().rollback_journal) ? db::Journal::rollback : db::Journal::wal;
    options.network_filesystem = places::on_network_filesystem(path.parent_path());
    // The shared database hands out numbers other stations see.
    options.durable = place == Place::shared;
    auto d = std::make_unique<Database>();
    d->path = key;
    d->op_start = Clock::now();
    d->op_timeout = timeout_seconds;
    Database* raw = d.get();
    // The busy wait lets the other fibers run instead of sleeping; only
    // when nothing else needs the processor does it pause briefly.
    auto busy = [raw](int) {
        if (Clock::now() - raw->op_start >= std::chrono::duration<double>(raw->op_timeout)) return false;
        raw->busy_waiting = true;
        auto t0 = Clock::now();
        rt::yield_busy();
        raw->busy_waiting = false;
        if (Clock::now() - t0 < std::chrono::microseconds(100))
            std::this_thread::sleep_for(std::chrono::microseconds(250));
        return true;
    };
    // Opening may already meet a lock (another process committing).
    options.busy = busy;
    d->options = options;
    d->conn = db::open_sqlite(key, options, result);
    if (!d->conn) return nullptr;
    {
        Use use(*d, timeout_seconds);
        if (!d->conn->exec(meta_schema)) {
            result = d->conn->last();
            return nullptr;
        }
    }
    ensure_switch_check();
    return (all[key] = std::move(d)).get();
}

void bind_value(db::Statement& s, int index, const Value& v) {
    switch (v.kind) {
    case Value::integer: s.bind_int(index, v.i); break;
    case Value::real: s.bind_real(index, v.r); break;
    case Value::text: s.bind_text(index, v.s); break;
    case Value::blob: s.bind_blob(index, v.s); break;
    }
}

Database* closed_table_database(Table::Impl& t) {
    if (t.open) {
        set_error(code::already_open, {}, t.error_name());
        return nullptr;
    }
    db::Result r;
    Database* d = database_for(t.decl.spec().place, r);
    if (!d) set_error(r.busy ? code::locked : code::driver, r.message, t.error_name(), r.code);
    return d;
}

namespace indexed {

std::string ident(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::vector<Value> key_values(const Table::Impl& t, int key, const char* image) {
    std::vector<Value> out;
    for (auto& c : t.decl.keys()[static_cast<std::size_t>(key)].components)
        out.push_back(field_value(t.decl.fields()[static_cast<std::size_t>(c.field)], image));
    return out;
}

void prepare(Table::Impl& t) {
    t.field_signature = t.decl.field_signature();
    t.key_signature = t.decl.key_signature();
    t.columns = "\"_rid\", \"_ver\"";
    t.rid_sql.assign(t.decl.keys().size() + 1, {});
    std::string names, params, sets;
    int i = 1;
    for (auto& f : t.decl.fields()) {
        t.columns += ", " + ident(f.name);
        names += (i > 1 ? ", " : "") + ident(f.name);
        params += (i > 1 ? ", ?" : "?") + std::to_string(i);
        sets += (i > 1 ? ", " : "") + ident(f.name) + " = ?" + std::to_string(i);
        ++i;
    }
    std::string label = ident(t.decl.label());
    t.insert_sql = "INSERT INTO " + label + " (" + names + ") VALUES (" + params + ")";
    std::string n = std::to_string(i);
    t.update_sql = "UPDATE " + label + " SET " + sets + ", \"_ver\" = \"_ver\" + 1 WHERE \"_rid\" = ?" + n +
                   " AND \"_ver\" = ?" + std::to_string(i + 1);
    for (auto& k : t.decl.keys()) {
        // Records whose key fields are all empty are left out of the key.
        std::string cond;
        for (auto& c : k.components) {
            auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
            std::string col = ident(f.name);
            if (!cond.empty()) cond += " OR ";
            if (is_text(f.type)) cond += col + " <> ''";
            else if (f.type == FieldType::RESERVED)
                cond += "(" + col + " <> " + hex_fill(f.width, "00") + " AND " + col + " <> " +
                        hex_fill(f.width, "20") + " AND " + col + " <> x'')";
            else cond += col + " <> 0";
        }
        t.nonempty.push_back("(" + cond + ")");
    }
    // An index covering a key leaves out the records that key leaves out.
    for (std::size_t ki = 0; ki < t.decl.keys().size(); ++ki)
        if (int k = covered_key(t.decl, ki); k >= 0) t.nonempty[ki] = t.nonempty[static_cast<std::size_t>(k)];
    std::vector<int> in_keys(t.decl.fields().size(), 0);  // 1: in a key, 2: in a case-sensitive one
    for (auto& k : t.decl.keys()) {
        if (k.internal) continue;
        for (auto& c : k.components) {
            auto& mark = in_keys[static_cast<std::size_t>(c.field)];
            mark = std::max(mark, k.nocase && is_text(t.decl.fields()[static_cast<std::size_t>(c.field)].type) ? 1 : 2);
        }
    }
    for (std::size_t fi = 0; fi < in_keys.size(); ++fi)
        if (in_keys[fi]) t.identity.push_back({static_cast<int>(fi), in_keys[fi] == 1});
    for (auto& k : t.decl.keys()) {
        if (k.internal || !k.unique || t.identity_keys.size() + 1 == Identity::kMax) continue;
        auto& fields = t.identity_keys.emplace_back();
        for (auto& c : k.components)
            fields.push_back({c.field, k.nocase && is_text(t.decl.fields()[static_cast<std::size_t>(c.field)].type)});
    }
}

int covered_key(const TableDecl& d, std::size_t ki) {
    auto& x = d.keys()[ki];
    if (!x.internal) return -1;
    for (std::size_t k = 0; k < d.keys().size(); ++k) {
        auto& key = d.keys()[k];
        if (key.internal || key.components.size() >= x.components.size()) continue;
        bool prefix = true;
        for (std::size_t i = 0; i < key.components.size() && prefix; ++i)
            prefix = key.components[i].field == x.components[i].field &&
                     key.components[i].descending == x.components[i].descending;
        if (prefix) return static_cast<int>(k);
    }
    return -1;
}

namespace {
std::string index_name(const Table::Impl& t, const TableDecl::Key& k) {
    return ident(std::string(t.decl.label()) + ":" + std::string(k.name));
}
}  // namespace

std::string index_sql(const Table::Impl& t, std::size_t ki) {
    if (int covered = covered_key(t.decl, ki); covered >= 0) {
        // In the key's order (its fields, then the row id), holding the
        // index's other fields and the version: reading in that order needs
        // no row of the table itself.
        auto& key = t.decl.keys()[static_cast<std::size_t>(covered)];
        auto& x = t.decl.keys()[ki];
        const bool uniform = key_uniform(key);
        std::string cols;
        for (std::size_t i = 0; i < x.components.size(); ++i) {
            auto& c = x.components[i];
            auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
            if (i == key.components.size()) cols += ", \"_rid\"";
            if (!cols.empty()) cols += ", ";
            cols += ident(f.name);
            if (i < key.components.size()) {
                if (key.nocase && is_text(f.type)) cols += " COLLATE VLMNOCASE";
                if (!uniform && c.descending) cols += " DESC";
            }
        }
        return "CREATE INDEX " + index_name(t, x) + " ON " + ident(t.decl.label()) + " (" + cols +
               ", \"_ver\") WHERE " + t.nonempty[ki];
    }
    auto& k = t.decl.keys()[ki];
    bool uniform = key_uniform(k);
    std::string cols;
    for (auto& c : k.components) {
        auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
        if (!cols.empty()) cols += ", ";
        cols += ident(f.name);
        if (k.nocase && is_text(f.type)) cols += " COLLATE VLMNOCASE";
        if (!uniform && c.descending) cols += " DESC";
    }
    // An index of our own that covers no key serves a filter's equality on
    // its fields; SQLite uses a partial index only when the query repeats its
    // clause, so it indexes every record.
    const std::string where = k.internal ? std::string() : " WHERE " + t.nonempty[ki];
    return std::string("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX " + index_name(t, k) + " ON " +
           ident(t.decl.label()) + " (" + cols + ")" + where;
}

bool fail_with(Table::Impl& t, Database& d) {
    report(t, d.conn->last());
    return false;
}

bool scalar(Table::Impl& t, Database& d, const std::string& sql, const std::vector<Value>& args, std::int64_t& out,
            bool& found) {
    auto* s = d.conn->prepare(sql);
    if (!s) return fail_with(t, d);
    Run run(s);
    int i = 1;
    for (auto& v : args) bind_value(*s, i++, v);
    auto r = s->step();
    if (r == db::Step::error) return fail_with(t, d);
    found = r == db::Step::row;
    out = found ? s->column_int(0) : 0;
    return true;
}

Value text_value(std::string s) {
    Value v;
    v.kind = Value::text;
    v.s = std::move(s);
    return v;
}

Value int_value(std::int64_t i) {
    Value v;
    v.i = i;
    return v;
}

std::string table_sql(const Table::Impl& t, const std::string& name) {
    // AUTOINCREMENT: a row id is never given out twice, whoever writes.
    std::string sql =
        "CREATE TABLE " + name + " (\"_rid\" INTEGER PRIMARY KEY AUTOINCREMENT, \"_ver\" INTEGER NOT NULL DEFAULT 1";
    for (auto& f : t.decl.fields()) sql += ", " + ident(f.name) + " " + column_type(f.type);
    return sql + ")";
}

// The file's own rule over row ids, for every writer: an insert may not
// name an id at or below the highest the table ever gave (the sequence is
// written back only after the statement's rows, so a new row's id is above
// it), and no update moves a record to another id, whatever name the
// statement gives the id (`_rid`, rowid, oid, _rowid_): the update trigger
// names no column, so it fires on every update. A writer that drops these
// triggers or edits the sequence is beyond it.
namespace {
struct RidRule {
    std::string name, sql;  // the text as the file stores it
};
std::vector<RidRule> rid_rules(const Table::Impl& t) {
    const std::string label(t.decl.label());
    const std::string on = " ON " + ident(label);
    const std::string& quoted = label;  // labels are plain identifiers
    return {{label + ":_rid_given", "CREATE TRIGGER " + ident(label + ":_rid_given") + " AFTER INSERT" + on +
                                        " WHEN NEW.\"_rid\" <= (SELECT seq FROM sqlite_sequence WHERE name='" +
                                        quoted + "') BEGIN SELECT RAISE(ABORT, '" + quoted +
                                        ": a row id already given may not be given again; leave _rid out of an "
                                        "insert'); END"},
            {label + ":_rid_fixed", "CREATE TRIGGER " + ident(label + ":_rid_fixed") + " BEFORE UPDATE" + on +
                                        " WHEN NEW.\"_rid\" IS NOT OLD.\"_rid\" BEGIN SELECT RAISE(ABORT, '" +
                                        quoted + ": a record keeps its row id; _rid may not be updated'); END"}};
}
}  // namespace

// An older text of a rule (one that fired only when the SET clause named
// `_rid`) is replaced, not left beside the new one.
bool make_rid_rules(Table::Impl& t, Database& d) {
    for (const auto& r : rid_rules(t))
        if (!d.conn->exec("DROP TRIGGER IF EXISTS " + ident(r.name)) || !d.conn->exec(r.sql)) return false;
    return true;
}

namespace {
bool stored_tables_exist(Table::Impl& t, Database& d, bool& exists) {
    std::int64_t n = 0;
    bool row = false;
    if (!scalar(t, d, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name=?1",
                {text_value(std::string(t.decl.label()))}, n, row))
        return false;
    exists = n > 0;
    return true;
}

// A table stored before row ids were kept unique: SQLite would give the id
// of a deleted highest row to the next record, and a position taken from
// the deleted one would reach the new one.
bool reuses_row_ids(Table::Impl& t, Database& d) {
    std::int64_t n = 0;
    bool row = false;
    return scalar(
               t, d,
               "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name=?1 AND sql NOT LIKE '%AUTOINCREMENT%'",
               {text_value(std::string(t.decl.label()))}, n, row) &&
           n > 0;
}

// Whether the file's row id rules are both there, in their present text.
bool has_rid_rules(Table::Impl& t, Database& d) {
    const auto rules = rid_rules(t);
    std::int64_t n = 0;
    bool row = false;
    return !scalar(t, d,
                   "SELECT count(*) FROM sqlite_schema WHERE type='trigger' AND tbl_name=?1 AND "
                   "((name=?2 AND sql=?3) OR (name=?4 AND sql=?5))",
                   {text_value(std::string(t.decl.label())), text_value(rules[0].name), text_value(rules[0].sql),
                    text_value(rules[1].name), text_value(rules[1].sql)},
                   n, row) ||
           n == 2;
}

// Rebuilt with ids that are never given out again, counting on from the
// highest the table holds. Best effort: a station that cannot have the
// write lock now opens the table as it is (a position is still checked
// against its key values) and a later opening converts it.
void keep_row_ids_unique(Table::Impl& t, Database& d) {
    auto& conn = *d.conn;
    if (conn.in_transaction() || !conn.begin(true)) return;
    const std::string label = ident(t.decl.label());
    const std::string work = ident(std::string(t.decl.label()) + "__rowids");
    bool ok = reuses_row_ids(t, d) && conn.exec("DROP TABLE IF EXISTS " + work) && conn.exec(table_sql(t, work)) &&
              conn.exec("INSERT INTO " + work + " SELECT * FROM " + label) && conn.exec("DROP TABLE " + label) &&
              conn.exec("ALTER TABLE " + work + " RENAME TO " + label);
    for (std::size_t i = 0; ok && i < t.decl.keys().size(); ++i) ok = conn.exec(index_sql(t, i));
    ok = ok && make_rid_rules(t, d);
    if (!ok || !conn.commit()) conn.rollback();
}

// A file made before the rules were the file's own, or holding an older
// text of them, gets them at its next opening, in one write transaction;
// best effort as above.
void keep_rid_rules(Table::Impl& t, Database& d) {
    auto& conn = *d.conn;
    if (conn.in_transaction() || !conn.begin(true)) return;
    if (!make_rid_rules(t, d) || !conn.commit()) conn.rollback();
}

// The checks of an opening read one snapshot: a read transaction each
// would take and give back the file's locks a dozen times. Ended before
// anything is written or an error is reported; one an opening together
// with this one kept (`together`) is read again.
class ReadSnapshot {
public:
    ReadSnapshot(Database& d, bool together) : d_(d), reused_(together && d.snapshot) {
        if (!reused_) d.snapshot = !d.conn->in_transaction() && d.conn->begin(false);
    }
    ~ReadSnapshot() {
        if (!d_.kept) end_snapshot(d_);
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;
    bool reused() const { return reused_; }
    void end() { end_snapshot(d_); }
    // A sound opening: kept for the next one together with it (a WAL
    // reader's snapshot keeps no writer out), else ended.
    void done(std::int64_t cookie, std::int64_t data_version) {
        if (d_.snapshot && together_thread != 0 && together_thread == thread_now() &&
            d_.conn->journal() == db::Journal::wal) {
            d_.kept = true;
            d_.kept_reading = false;
            d_.kept_cookie = cookie;
            d_.kept_data_version = data_version;
        } else {
            end_snapshot(d_);
        }
    }

private:
    Database& d_;
    bool reused_;
};

bool make_table(Table::Impl& t, Database& d) {
    auto& conn = *d.conn;
    std::string label = ident(t.decl.label());
    if (!conn.exec("DROP TABLE IF EXISTS " + label) || !conn.exec(table_sql(t, label))) return false;
    for (std::size_t i = 0; i < t.decl.keys().size(); ++i)
        if (!conn.exec(index_sql(t, i))) return false;
    if (!make_rid_rules(t, d)) return false;
    auto* s = conn.prepare(
        "INSERT OR REPLACE INTO _vlm_tables(label, version, fields, keys, mtime, damaged) VALUES (?1, ?2, ?3, ?4, ?5, "
        "0)");
    if (!s) return false;
    Run run(s);
    s->bind_text(1, t.decl.label());
    s->bind_int(2, t.decl.version());
    s->bind_text(3, t.decl.field_signature());
    s->bind_text(4, t.decl.key_signature());
    s->bind_int(5, now_seconds());
    return s->step() == db::Step::done;
}

bool unhook_index(Database& d, const std::string& name) {
    auto& conn = *d.conn;
    std::int64_t cookie = 0;
    if (auto* s = conn.prepare("PRAGMA schema_version")) {
        Run run(s);
        if (s->step() == db::Step::row) cookie = s->column_int(0);
    }
    bool ok = conn.exec("PRAGMA writable_schema=ON");
    if (ok) {
        auto* s = conn.prepare("DELETE FROM sqlite_schema WHERE type='index' AND name=?1");
        ok = s != nullptr;
        if (ok) {
            Run run(s);
            s->bind_text(1, name);
            ok = s->step() == db::Step::done;
        }
    }
    // Other connections must notice that the schema changed.
    ok = ok && conn.exec("PRAGMA schema_version=" + std::to_string(cookie + 1));
    conn.exec("PRAGMA writable_schema=OFF");
    return ok && conn.exec("PRAGMA writable_schema=RESET");
}

void drop_caches(Table::Impl& t) {
    for (auto& [th, st] : t.threads) st->cursor.drop_ahead();
    // Statements belong to the connection, which may go with the table.
    for (auto& p : t.plans) p->forget();
    for (auto& r : t.rid_sql) r.statement = nullptr;
}
}  // namespace

void open(Table::Impl& t, int) {
    if (t.open) {
        set_error(code::already_open, {}, t.error_name());
        return;
    }
    double timeout = t.recover_seconds > 0 ? t.recover_seconds : table_settings().busy_timeout_seconds;
    t.recover_seconds = 0;
    db::Result r;
    Database* d = database_for(t.decl.spec().place, r, timeout);
    if (!d) {
        set_error(r.busy ? code::locked : code::driver, r.busy ? r.message : "Database error: " + r.message,
                  t.error_name(), r.code);
        return;
    }
    Use use(*d, timeout, Sharing::opening);
    // The snapshot an opening together with this one kept (none once a
    // wait for the connection gave it back).
    const bool together = d->kept;
    d->kept = false;
    t.db = d;
    ReadSnapshot snapshot(*d, together);
    // The schema's version (any DDL, by any connection, changes it) and
    // the data's (another connection's commit changes it), read first: the
    // snapshot begins with them.
    std::int64_t cookie = -1, data_version = -1;
    if (snapshot.reused()) {
        cookie = d->kept_cookie;
        data_version = d->kept_data_version;
    } else if (d->snapshot) {
        for (auto [sql, out] :
             {std::pair{"PRAGMA schema_version", &cookie}, std::pair{"PRAGMA data_version", &data_version}})
            if (auto* v = d->conn->prepare(sql)) {
                Run run(v);
                if (v->step() == db::Step::row) *out = v->column_int(0);
            }
    }
    const std::uint64_t stamp = d->conn->change_stamp();
    const auto seen = d->schema_checked.find(t.decl.label());
    // Nobody has written since an opening found the table sound: its
    // structure row and its indexes' edges are as that opening read them.
    const bool unchanged = cookie >= 0 && data_version >= 0 && seen != d->schema_checked.end() &&
                           seen->second.cookie == cookie && seen->second.data_version == data_version &&
                           seen->second.stamp == stamp;
    std::int64_t version = 0, damaged = 0;
    std::string fields, keys;
    bool found = false;
    if (unchanged) {
        found = true;
        version = seen->second.version;
        fields = seen->second.fields;
        keys = seen->second.keys;
    } else {
        auto* s = d->conn->prepare("SELECT version, fields, keys, damaged FROM _vlm_tables WHERE label=?1");
        if (!s) {
            snapshot.end();
            fail_with(t, *d);
            t.db = nullptr;
            return;
        }
        Run run(s);
        s->bind_text(1, t.decl.label());
        auto res = s->step();
        if (res == db::Step::error) {
            snapshot.end();
            fail_with(t, *d);
            t.db = nullptr;
            return;
        }
        if (res == db::Step::row) {
            found = true;
            version = s->column_int(0);
            fields = std::string(s->column_text(1));
            keys = std::string(s->column_text(2));
            damaged = s->column_int(3);
        }
    }
    // The schema checks below read nothing but the schema: passed once at
    // this schema version, they pass again until it changes.
    const bool schema_sound = unchanged || (cookie >= 0 && seen != d->schema_checked.end() &&
                                            seen->second.cookie == cookie && seen->second.fields == fields);
    bool exists = schema_sound;
    if (!schema_sound && !stored_tables_exist(t, *d, exists)) {
        snapshot.end();
        t.db = nullptr;
        return;
    }
    if (!exists) {
        t.db = nullptr;
        set_error(code::missing, {}, t.error_name());
        return;
    }
    if (!found) {
        t.db = nullptr;
        set_error(code::layout, "Stored table has no recorded structure", t.error_name());
        return;
    }
    if (version > t.decl.version()) {
        t.db = nullptr;
        set_error(code::layout,
                  "Stored structure version " + std::to_string(version) + " is newer than the declared " +
                      std::to_string(t.decl.version()),
                  t.error_name());
        return;
    }
    if (fields != t.field_signature || keys != t.key_signature || version != t.decl.version()) {
        t.db = nullptr;
        set_error(code::layout, {}, t.error_name());
        return;
    }
    // The columns themselves must be those the recorded structure names.
    if (!schema_sound) {
        std::string columns;
        // A query's own column names: the table's pragma would prepare a
        // statement of its own at every opening.
        auto* ti = d->conn->prepare("SELECT * FROM " + ident(t.decl.label()) + " LIMIT 0");
        if (!ti) {
            snapshot.end();
            fail_with(t, *d);
            t.db = nullptr;
            return;
        }
        Run run(ti);
        // Stepped first: a statement prepared before the table changed is
        // prepared again, with the columns it has now.
        if (ti->step() == db::Step::error) {
            snapshot.end();
            fail_with(t, *d);
            t.db = nullptr;
            return;
        }
        for (int i = 0; i < ti->column_count(); ++i) {
            columns += ti->column_name(i);
            columns += ',';
        }
        std::string wanted = "_rid,_ver,";
        for (auto& f : t.decl.fields()) {
            wanted += f.name;
            wanted += ',';
        }
        if (columns != wanted) {
            t.db = nullptr;
            set_error(code::invalid_file, {}, t.error_name());
            return;
        }
    }
    if (damaged || t.damaged) {
        t.damaged = true;
        t.db = nullptr;
        set_error(code::bad_key, {}, t.error_name());
        return;
    }
    // A quick look at each index: its first and last entries. A damaged
    // index page shows up here without checking the whole database.
    if (!unchanged && t.edge_sql.empty()) {
        for (std::size_t ki = 0; ki < t.decl.keys().size(); ++ki) {
            // An index covering a key is in that key's order.
            const int covered = covered_key(t.decl, ki);
            // An index of our own that covers no key holds every record: a
            // clause for empty keys would make this look scan it for a record
            // it leaves out.
            const bool every = t.decl.keys()[ki].internal && covered < 0;
            for (bool fwd : {true, false}) {
                auto terms = order_terms(t, covered >= 0 ? covered : static_cast<int>(ki), fwd, false);
                t.edge_sql.push_back("SELECT \"_rid\" FROM " + ident(t.decl.label()) + " INDEXED BY " +
                                     index_name(t, t.decl.keys()[ki]) +
                                     (every ? std::string() : " WHERE " + t.nonempty[ki]) + order_by(terms) +
                                     " LIMIT 1");
            }
        }
    }
    if (!unchanged) {
        for (const std::string& sql : t.edge_sql) {
            std::int64_t rid = 0;
            bool any = false;
            if (!scalar(t, *d, sql, {}, rid, any)) {
                snapshot.end();
                const auto& last = d->conn->last();
                if (!last.busy && !last.corrupt) {
                    // A missing index counts as a damaged key file.
                    mark_damaged(t);
                    set_error(code::bad_key, table_error_message(code::bad_key) + ": " + last.message, t.error_name(),
                              last.code);
                }
                t.db = nullptr;
                return;
            }
        }
    }
    const bool reuses = !schema_sound && reuses_row_ids(t, *d), rules = schema_sound || has_rid_rules(t, *d);
    if (reuses || !rules) snapshot.end();
    else snapshot.done(cookie, data_version);
    if (reuses) keep_row_ids_unique(t, *d);
    if (!rules) keep_rid_rules(t, *d);
    // Only a schema read outside any write transaction is one every
    // connection sees; one still to convert is checked again next time.
    if (cookie >= 0 && !reuses && rules && !unchanged)
        d->schema_checked.insert_or_assign(std::string(t.decl.label()),
                                           Database::SchemaChecked{cookie, std::move(fields), data_version, stamp,
                                                                   version, std::move(keys)});
    t.open = true;
    set_ok(t.error_name());
}

}  // namespace indexed

namespace {
void give_back_kept() {
    forget_found();
    for (auto& [path, d] : databases())
        if (d->kept) end_snapshot(*d);
}
}  // namespace

namespace indexed {

void create(Table::Impl& t) {
    Database* d = closed_table_database(t);
    if (!d) return;
    Use use(*d, write_timeout(*d));
    t.db = d;
    WriteTx tx(*d);
    bool ok = tx.begin() && make_table(t, *d) && tx.commit();
    if (!ok) {
        fail_with(t, *d);
    } else {
        t.damaged = false;
        set_ok(t.error_name());
    }
    t.db = nullptr;
}

void close(Table::Impl& t) {
    if (t.open) drop_caches(t);
    t.open = false;
    t.db = nullptr;
    set_ok(t.error_name());
}

void empty(Table::Impl& t) {
    if (!require_open(t)) return;
    Use use(*t.db, write_timeout(*t.db));
    WriteTx tx(*t.db);
    bool ok = tx.begin() && t.db->conn->exec("DELETE FROM " + ident(t.decl.label())) && touch(t) && tx.commit();
    if (!ok) return (void)fail_with(t, *t.db);
    drop_caches(t);
    set_ok(t.error_name());
}

namespace {
constexpr int kRefillUnspilledKiB = 256 << 10;
constexpr std::size_t kRefillGroup = 16;
}  // namespace

void refill(Table::Impl& t, const std::function<const char*()>& next, bool caller_undoes) {
    if (!require_open(t)) return;
    Use use(*t.db, write_timeout(*t.db));
    auto& conn = *t.db->conn;
    WriteTx tx(*t.db);
    if (!tx.begin()) return (void)fail_with(t, *t.db);
    // A savepoint: a refused row undoes the refill alone, even inside the
    // caller's transaction, and leaves the table's indexes as they were.
    // It keeps a copy of every page the refill frees (each is overwritten
    // as it is freed), which doubled the cost of emptying a large table; so
    // only where rolling the whole transaction back would undo more.
    const bool savepoint = !tx.owns() && !caller_undoes;
    if (savepoint && !conn.exec("SAVEPOINT vlm_refill")) return (void)fail_with(t, *t.db);
    const auto& keys = t.decl.keys();
    // Rows go into the bare table and each index is built once after them:
    // one sort instead of a search in every index for every row. The insert
    // rule's trigger goes with the indexes: its statement journal per row
    // made a large refill ten times slower, and these rows take their ids
    // from the file, so the rule has nothing to refuse.
    // The new pages stay in memory until the commit writes them, up to a
    // bound: a cache that spills them into the log mid-way writes many of
    // them twice and reads them back for every index it builds.
    bool ok = conn.exec("PRAGMA cache_spill=-" + std::to_string(kRefillUnspilledKiB)) &&
              conn.exec("DELETE FROM " + ident(t.decl.label()));
    for (std::size_t i = 0; ok && i < keys.size(); ++i)
        ok = conn.exec("DROP INDEX IF EXISTS " + index_name(t, keys[i]));
    ok = ok && conn.exec("DROP TRIGGER IF EXISTS " + ident(std::string(t.decl.label()) + ":_rid_given"));
    // Rows go in groups, one statement each: the table's count of row ids
    // given is read and written once a statement, not once a row. A group's
    // rows are copied, since `next` keeps each where it is only until the
    // next one.
    const auto& fields = t.decl.fields();
    const auto length = static_cast<std::size_t>(t.decl.buffer_length());
    std::string group_sql = t.insert_sql;
    for (std::size_t r = 1; r < kRefillGroup; ++r) {
        group_sql += ", (";
        for (std::size_t j = 0; j < fields.size(); ++j)
            group_sql += (j ? ", ?" : "?") + std::to_string(r * fields.size() + j + 1);
        group_sql += ")";
    }
    std::vector<char> held(kRefillGroup * length);
    // Found once: each is looked up by its text, a long one for a group.
    db::Statement* group = ok ? conn.prepare(group_sql) : nullptr;
    db::Statement* single = group ? conn.prepare(t.insert_sql) : nullptr;
    ok = single != nullptr;
    auto insert = [&](db::Statement* s, const char* from, std::size_t rows) {
        Run run(s);
        int i = 1;
        for (std::size_t r = 0; r < rows; ++r)
            for (auto& f : fields) bind_field(*s, i++, f, from + r * length, true);
        return s->step() == db::Step::done;
    };
    std::size_t rows = 0;
    while (ok) {
        const char* record = next();
        if (!record) break;
        std::memcpy(held.data() + rows * length, record, length);
        if (++rows == kRefillGroup) {
            ok = insert(group, held.data(), rows);
            rows = 0;
        }
    }
    for (std::size_t r = 0; ok && r < rows; ++r) ok = insert(single, held.data() + r * length, 1);
    for (std::size_t i = 0; ok && i < keys.size(); ++i) ok = conn.exec(index_sql(t, i));
    ok = ok && make_rid_rules(t, *t.db) && touch(t);
    const db::Result failed = conn.last();
    // Back to spilling at the cache's own size.
    conn.exec("PRAGMA cache_spill=1");
    if (!ok) {
        if (savepoint) {
            conn.exec("ROLLBACK TO vlm_refill");
            conn.exec("RELEASE vlm_refill");
        } else if (tx.owns()) {
            conn.rollback();
        }
        drop_caches(t);
        if (failed.constraint) return set_error(code::duplicate, {}, t.error_name());
        return report(t, failed);
    }
    if ((savepoint && !conn.exec("RELEASE vlm_refill")) || !tx.commit()) return (void)fail_with(t, *t.db);
    drop_caches(t);
    set_ok(t.error_name());
}

void build_keys(Table::Impl& t) {
    db::Result r;
    Database* d = t.db ? t.db : database_for(t.decl.spec().place, r);
    if (!d) {
        set_error(r.busy ? code::locked : code::driver, r.message, t.error_name(), r.code);
        return;
    }
    Use use(*d, write_timeout(*d));
    Database* keep = t.db;
    t.db = d;
    bool exists = false;
    if (!stored_tables_exist(t, *d, exists)) {
        t.db = keep;
        return;
    }
    if (!exists) {
        t.db = keep;
        set_error(code::missing, {}, t.error_name());
        return;
    }
    // Dropping and creating rebuilds each index from the table alone. When
    // an index's pages are too damaged even to be freed, every index of the
    // table is unhooked from the schema instead and created anew; a vacuum
    // then reclaims the abandoned pages.
    bool ok = false;
    for (bool unhook : {false, true}) {
        WriteTx tx(*d);
        ok = tx.begin();
        for (std::size_t i = 0; ok && i < t.decl.keys().size(); ++i) {
            std::string name = index_name(t, t.decl.keys()[i]);
            ok = unhook ? unhook_index(*d, std::string(t.decl.label()) + ":" + std::string(t.decl.keys()[i].name))
                        : d->conn->exec("DROP INDEX IF EXISTS " + name);
            ok = ok && d->conn->exec(index_sql(t, i));
        }
        if (ok) {
            auto* s = d->conn->prepare("UPDATE _vlm_tables SET damaged=0, keys=?2 WHERE label=?1");
            ok = s != nullptr;
            if (ok) {
                Run run(s);
                s->bind_text(1, t.decl.label());
                s->bind_text(2, t.decl.key_signature());
                ok = s->step() == db::Step::done;
            }
        }
        ok = ok && tx.commit();
        if (ok && unhook) ok = d->conn->exec("VACUUM");
        if (ok || !d->conn->last().corrupt) break;
    }
    if (!ok) {
        fail_with(t, *d);
    } else {
        t.damaged = false;
        set_ok(t.error_name());
    }
    t.db = keep;
}

}  // namespace indexed

namespace testing {
std::string pragma(Table& table, const std::string& name) {
    auto& t = table.impl();
    if (!t.db) return {};
    auto* s = t.db->conn->prepare("PRAGMA " + name);
    if (!s) return {};
    Run run(s);
    return s->step() == db::Step::row ? std::string(s->column_text(0)) : std::string();
}

void leave_statement_open(Table& table) {
    auto& t = table.impl();
    if (!t.db) return;
    if (auto* s = t.db->conn->prepare("SELECT \"_rid\" FROM " + indexed::ident(t.decl.label()))) s->step();
}
}  // namespace testing

}  // namespace detail

OpeningTogether::OpeningTogether() {
    if (detail::together_depth++ == 0) detail::together_thread = detail::thread_now();
}

OpeningTogether::~OpeningTogether() {
    if (--detail::together_depth > 0) return;
    detail::together_thread = 0;
    detail::give_back_kept();
}

ReadingTogether::ReadingTogether() {
    if (detail::reading_depth++ == 0) detail::reading_thread = detail::thread_now();
}

ReadingTogether::~ReadingTogether() {
    if (--detail::reading_depth > 0) return;
    detail::reading_thread = 0;
    detail::give_back_kept();
}

void prepare_databases() {
    if (const std::string password = detail::owner_password_in_force(); !password.empty())
        crypt::prepare(places::shared_database().string(), password);
}

bool databases_encrypted() { return !detail::owner_password_in_force().empty(); }

void release_databases() {
    detail::forget_found();
    auto& all = detail::databases();
    for (auto it = all.begin(); it != all.end();) {
        bool used = it->second->tx_thread != 0 || it->second->owner != 0;
        for (auto* t : detail::all_tables())
            if (t->db == it->second.get()) used = true;
        if (used) ++it;
        else it = all.erase(it);
    }
}

}  // namespace rt
