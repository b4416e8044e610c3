// The indexed driver: tables in SQLite through the narrow driver interface.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

#include "runtime/core/thread_context.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/impl.h"
#include "runtime/table/places.h"
#include "runtime/table/testing.h"
#include "runtime/values/fixed.h"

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
namespace {

using Clock = std::chrono::steady_clock;

std::map<std::string, std::unique_ptr<Database>>& databases() {
    static std::map<std::string, std::unique_ptr<Database>> m;
    return m;
}

const char* meta_schema =
    "CREATE TABLE IF NOT EXISTS _vlm_tables(label TEXT PRIMARY KEY, version INTEGER NOT NULL, "
    "fields TEXT NOT NULL, keys TEXT NOT NULL, mtime INTEGER NOT NULL DEFAULT 0, damaged INTEGER NOT NULL DEFAULT 0)";

// A fiber must not wait for an event while it holds a statement or a
// transaction open: another process (or fiber) would be locked out.
void switch_check(int thread) {
    for (auto& [path, d] : databases()) {
        if (d->busy_waiting && d->owner == thread) continue;
        bool tx = d->tx_thread == thread;
        // Operations reset every statement before they return, so one left
        // open belongs to the thread inside the connection, or to nobody.
        bool stmt = (d->owner == thread || d->owner == 0) && d->conn->statement_open();
        if (tx || stmt) {
            std::fprintf(stderr, "thread %d waits with a %s open on %s\n", thread, tx ? "transaction" : "statement",
                         path.c_str());
#ifndef NDEBUG
            std::abort();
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

void mark_damaged(Table::Impl& t) {
    t.damaged = true;
    if (!t.db) return;
    if (auto* s = t.db->conn->prepare("UPDATE _vlm_tables SET damaged=1 WHERE label=?1")) {
        Run run(s);
        s->bind_text(1, t.decl.label());
        s->step();
    }
}

void report(Table::Impl& t, const db::Result& r) {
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

std::string hex_fill(int n, const char* byte) {
    std::string s = "x'";
    for (int i = 0; i < n; ++i) s += byte;
    return s + "'";
}

void bind_field(db::Statement& s, int index, const TableDecl::Field& f, const char* buf) {
    Value v = field_value(f, buf);
    bind_value(s, index, v);
}

void decode_field(const db::Statement& s, int col, const TableDecl::Field& f, char* image) {
    char* p = image + f.offset;
    switch (f.type) {
    case FieldType::BYTE: store(p, static_cast<std::uint8_t>(s.column_int(col))); break;
    case FieldType::SHORT: store(p, static_cast<std::int16_t>(s.column_int(col))); break;
    case FieldType::LONG: store(p, static_cast<std::int32_t>(s.column_int(col))); break;
    case FieldType::DECIMAL: pack_decimal(p, f.width, s.column_int(col)); break;
    case FieldType::REAL: store(p, s.column_real(col)); break;
    case FieldType::STRING:
    case FieldType::MEMO: put_string(p, static_cast<std::size_t>(f.width), s.column_text(col)); break;
    case FieldType::RESERVED: {
        auto b = s.column_blob(col);
        std::memset(p, 0, static_cast<std::size_t>(f.width));
        std::memcpy(p, b.data(), std::min(b.size(), static_cast<std::size_t>(f.width)));
        break;
    }
    }
}

// Reads the columns of `Impl::columns` from the current row.
void decode_row(const Table::Impl& t, const db::Statement& s, Cursor::Row& row) {
    row.rid = s.column_int(0);
    row.ver = s.column_int(1);
    row.image.resize(static_cast<std::size_t>(t.decl.buffer_length()));
    t.blank(row.image.data());
    int col = 2;
    for (auto& f : t.decl.fields()) decode_field(s, col++, f, row.image.data());
}

bool key_uniform(const TableDecl::Key& k) {
    for (auto& c : k.components)
        if (c.descending != k.components.front().descending) return false;
    return true;
}

struct Term {
    std::string col;      // column expression for ORDER BY
    std::string name;     // bare column
    std::string collate;  // " COLLATE VLMNOCASE" or empty, put on the bound value
    bool desc;            // in the reading direction
};

std::vector<Term> order_terms(const Table::Impl& t, int key, bool forward, bool with_rid) {
    std::vector<Term> terms;
    bool tie_desc = false;
    if (key >= 0) {
        auto& k = t.decl.keys()[static_cast<std::size_t>(key)];
        for (auto& c : k.components) {
            auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
            std::string coll = (k.nocase && is_text(f.type)) ? " COLLATE VLMNOCASE" : "";
            terms.push_back({indexed::ident(f.name) + coll, indexed::ident(f.name), coll, c.descending});
        }
        tie_desc = key_uniform(k) && k.components.front().descending;
    }
    if (with_rid) terms.push_back({"\"_rid\"", "\"_rid\"", "", tie_desc});
    if (!forward)
        for (auto& tm : terms) tm.desc = !tm.desc;
    return terms;
}

std::string order_by(const std::vector<Term>& terms) {
    std::string s = " ORDER BY ";
    for (std::size_t i = 0; i < terms.size(); ++i) {
        if (i) s += ", ";
        s += terms[i].col + (terms[i].desc ? " DESC" : "");
    }
    return s;
}

std::string param(const Term& t, std::size_t i) { return "?" + std::to_string(i + 1) + t.collate; }

// Rows at or after (strict: after) the bound values, in reading order.
std::string seek(const std::vector<Term>& terms, std::size_t count, bool strict) {
    bool uniform = true;
    for (std::size_t i = 0; i < count; ++i)
        if (terms[i].desc != terms[0].desc) uniform = false;
    if (uniform) {
        std::string lhs, rhs;
        for (std::size_t i = 0; i < count; ++i) {
            lhs += (i ? ", " : "") + terms[i].name;
            rhs += (i ? ", " : "") + param(terms[i], i);
        }
        std::string op = terms[0].desc ? (strict ? "<" : "<=") : (strict ? ">" : ">=");
        return "(" + lhs + ") " + op + " (" + rhs + ")";
    }
    // Mixed directions: seek on the first component, then compare in order.
    std::string e;
    for (std::size_t i = count; i-- > 0;) {
        const Term& tm = terms[i];
        std::string after = tm.desc ? " < " : " > ";
        if (i + 1 == count) {
            e = tm.name + (strict ? after : (tm.desc ? " <= " : " >= ")) + param(tm, i);
        } else {
            e = "(" + tm.name + after + param(tm, i) + " OR (" + tm.name + " = " + param(tm, i) + " AND " + e + "))";
        }
    }
    return terms[0].name + (terms[0].desc ? " <= " : " >= ") + param(terms[0], 0) + " AND " + e;
}

std::int64_t now_seconds() { return static_cast<std::int64_t>(std::time(nullptr)); }

bool touch(Table::Impl& t) {
    auto* s = t.db->conn->prepare("UPDATE _vlm_tables SET mtime=?1 WHERE label=?2");
    if (!s) return false;
    Run run(s);
    s->bind_int(1, now_seconds());
    s->bind_text(2, t.decl.label());
    return s->step() == db::Step::done;
}

// A write outside the caller's transaction runs in one of its own.
class WriteTx {
public:
    explicit WriteTx(Database& d) : d_(d), own_(d.tx_thread != thread_now()) {}
    bool begin() { return !own_ || d_.conn->begin(true); }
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

void take_row(Table::Impl& t, Cursor& c, ThreadState& st, const Cursor::Row& row, const ReadFilter* filter) {
    if (filter && !filter->project.empty()) {
        for (int fi : filter->project) {
            auto& f = t.decl.fields()[static_cast<std::size_t>(fi)];
            std::memcpy(st.buf.data() + f.offset, row.image.data() + f.offset, static_cast<std::size_t>(f.width));
        }
    } else {
        std::memcpy(st.buf.data(), row.image.data(), row.image.size());
    }
    st.have_current = true;
    st.cur_rid = row.rid;
    st.cur_ver = row.ver;
    st.cur_image = row.image;
    st.last_len = t.decl.record_length();
    c.anchor = Cursor::Anchor::current;
    c.rid = row.rid;
    if (c.order >= 0) c.keys = indexed::key_values(t, c.order, row.image.data());
}

}  // namespace

// ---- databases -------------------------------------------------------------

Use::Use(Database& d, double timeout_seconds) : d_(d) {
    int me = thread_now();
    while (d.owner && d.owner != me) rt::yield_busy();
    took_ = d.owner == 0;
    if (took_) d.owner = me;
    d.op_start = Clock::now();
    d.op_timeout = timeout_seconds;
}

Use::~Use() {
    if (took_ && d_.tx_thread != thread_now()) d_.owner = 0;
}

Database* database_for(Place place, db::Result& result, double timeout_seconds) {
    if (timeout_seconds < 0) timeout_seconds = table_settings().busy_timeout_seconds;
    auto path = place == Place::workstation ? places::workstation_database() : places::shared_database();
    std::string key = path.string();
    auto& all = databases();
    if (auto it = all.find(key); it != all.end()) return it->second.get();

    db::OpenOptions options;
    options.owner_password =
        table_settings().owner_password.empty() ? owner_password_setting() : table_settings().owner_password;
    options.journal = (place == Place::shared && table_settings().rollback_journal) ? db::Journal::rollback
                                                                                     : db::Journal::wal;
    options.network_filesystem = places::on_network_filesystem(path.parent_path());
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

namespace indexed {

std::string ident(std::string_view name) { return "\"" + std::string(name) + "\""; }

std::vector<Value> key_values(const Table::Impl& t, int key, const char* image) {
    std::vector<Value> out;
    for (auto& c : t.decl.keys()[static_cast<std::size_t>(key)].components)
        out.push_back(field_value(t.decl.fields()[static_cast<std::size_t>(c.field)], image));
    return out;
}

void prepare(Table::Impl& t) {
    t.columns = "\"_rid\", \"_ver\"";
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
                cond += "(" + col + " <> " + hex_fill(f.width, "00") + " AND " + col + " <> " + hex_fill(f.width, "20") +
                        " AND " + col + " <> x'')";
            else cond += col + " <> 0";
        }
        t.nonempty.push_back("(" + cond + ")");
    }
}

namespace {
std::string index_name(const Table::Impl& t, const TableDecl::Key& k) { return ident(std::string(t.decl.label()) + ":" + std::string(k.name)); }

std::string index_sql(const Table::Impl& t, std::size_t ki) {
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
    return std::string("CREATE ") + (k.unique ? "UNIQUE " : "") + "INDEX " + index_name(t, k) + " ON " +
           ident(t.decl.label()) + " (" + cols + ") WHERE " + t.nonempty[ki];
}

bool fail_with(Table::Impl& t, Database& d) {
    report(t, d.conn->last());
    return false;
}

// Runs a query that reads rows into `out`; false on an error (reported).
bool fetch(Table::Impl& t, const std::string& sql, const std::vector<Value>& args, std::vector<Cursor::Row>& out) {
    auto* s = t.db->conn->prepare(sql);
    if (!s) return fail_with(t, *t.db);
    Run run(s);
    int i = 1;
    for (auto& v : args) bind_value(*s, i++, v);
    for (;;) {
        auto r = s->step();
        if (r == db::Step::done) return true;
        if (r == db::Step::error) return fail_with(t, *t.db);
        out.emplace_back();
        decode_row(t, *s, out.back());
    }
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

bool stored_tables_exist(Table::Impl& t, Database& d, bool& exists) {
    std::int64_t n = 0;
    bool row = false;
    if (!scalar(t, d, "SELECT count(*) FROM sqlite_schema WHERE type='table' AND name=?1",
                {text_value(std::string(t.decl.label()))}, n, row))
        return false;
    exists = n > 0;
    return true;
}

bool make_table(Table::Impl& t, Database& d) {
    auto& conn = *d.conn;
    std::string label = ident(t.decl.label());
    std::string sql = "CREATE TABLE " + label + " (\"_rid\" INTEGER PRIMARY KEY, \"_ver\" INTEGER NOT NULL DEFAULT 1";
    for (auto& f : t.decl.fields()) sql += ", " + ident(f.name) + " " + column_type(f.type);
    sql += ")";
    if (!conn.exec("DROP TABLE IF EXISTS " + label) || !conn.exec(sql)) return false;
    for (std::size_t i = 0; i < t.decl.keys().size(); ++i)
        if (!conn.exec(index_sql(t, i))) return false;
    auto* s = conn.prepare(
        "INSERT OR REPLACE INTO _vlm_tables(label, version, fields, keys, mtime, damaged) VALUES (?1, ?2, ?3, ?4, ?5, 0)");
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
    Use use(*d, timeout);
    t.db = d;
    auto* s = d->conn->prepare("SELECT version, fields, keys, damaged FROM _vlm_tables WHERE label=?1");
    if (!s) {
        fail_with(t, *d);
        t.db = nullptr;
        return;
    }
    std::int64_t version = 0, damaged = 0;
    std::string fields, keys;
    bool found = false;
    {
        Run run(s);
        s->bind_text(1, t.decl.label());
        auto res = s->step();
        if (res == db::Step::error) {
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
    bool exists = false;
    if (!stored_tables_exist(t, *d, exists)) {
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
    if (fields != t.decl.field_signature() || keys != t.decl.key_signature() || version != t.decl.version()) {
        t.db = nullptr;
        set_error(code::layout, {}, t.error_name());
        return;
    }
    // The columns themselves must be those the recorded structure names.
    {
        std::string columns;
        auto* ti = d->conn->prepare("SELECT name FROM pragma_table_info(?1)");
        if (!ti) {
            fail_with(t, *d);
            t.db = nullptr;
            return;
        }
        Run run(ti);
        ti->bind_text(1, t.decl.label());
        while (ti->step() == db::Step::row) columns += std::string(ti->column_text(0)) + ",";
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
    for (std::size_t ki = 0; ki < t.decl.keys().size(); ++ki) {
        for (bool fwd : {true, false}) {
            auto terms = order_terms(t, static_cast<int>(ki), fwd, false);
            std::string sql = "SELECT \"_rid\" FROM " + ident(t.decl.label()) + " INDEXED BY " +
                              index_name(t, t.decl.keys()[ki]) + " WHERE " + t.nonempty[ki] + order_by(terms) +
                              " LIMIT 1";
            std::int64_t rid = 0;
            bool any = false;
            if (!scalar(t, *d, sql, {}, rid, any)) {
                const auto& last = d->conn->last();
                if (!last.busy && !last.corrupt) {
                    // A missing index counts as a damaged key file.
                    mark_damaged(t);
                    set_error(code::bad_key, table_error_message(code::bad_key) + ": " + last.message,
                              t.error_name(), last.code);
                }
                t.db = nullptr;
                return;
            }
        }
    }
    t.open = true;
    set_ok(t.error_name());
}

void create(Table::Impl& t) {
    if (t.open) {
        set_error(code::already_open, {}, t.error_name());
        return;
    }
    db::Result r;
    Database* d = database_for(t.decl.spec().place, r);
    if (!d) {
        set_error(r.busy ? code::locked : code::driver, r.message, t.error_name(), r.code);
        return;
    }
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

bool read(Table::Impl& t, Cursor& c, bool forward, ThreadState& st, const ReadFilter* filter) {
    if (!require_open(t)) return false;
    Use use(*t.db, table_settings().busy_timeout_seconds);
    // Rows read ahead serve the reads that follow at once (a page fill, a
    // report's loop) as long as this process wrote nothing; other stations'
    // changes are seen at the next query, at most a moment later. After a
    // wait for the user the cursor always seeks afresh.
    if (c.anchor == Cursor::Anchor::current && c.ahead_next < c.ahead.size() && c.ahead_forward == forward) {
        auto trust = t.quickscan ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(50);
        if (t.db->conn->change_stamp() == c.ahead_stamp && Clock::now() - c.ahead_time < trust) {
            take_row(t, c, st, c.ahead[c.ahead_next++], filter);
            set_ok(t.error_name());
            return true;
        }
    }
    bool with_rid = c.anchor == Cursor::Anchor::position || c.anchor == Cursor::Anchor::current;
    auto terms = order_terms(t, c.order, forward, true);
    std::vector<Value> args;
    std::string where;
    if (c.order >= 0) where = t.nonempty[static_cast<std::size_t>(c.order)];
    std::size_t nkeys = c.order >= 0 ? t.decl.keys()[static_cast<std::size_t>(c.order)].components.size() : 0;
    // Record order has no value to start at: it reads from its start.
    std::size_t count = c.anchor == Cursor::Anchor::start ? 0 : nkeys + (with_rid ? 1 : 0);
    if (count) {
        if (!where.empty()) where += " AND ";
        where += seek(terms, count, c.anchor == Cursor::Anchor::current);
        args = c.keys;
        if (with_rid) args.push_back(int_value(c.rid));
    }
    if (filter && !filter->sql.empty()) {
        if (!where.empty()) where += " AND ";
        // Filter parameters follow the seek's.
        std::string f = filter->sql;
        std::string shifted;
        for (std::size_t i = 0; i < f.size(); ++i) {
            if (f[i] == '?' && i + 1 < f.size() && std::isdigit(static_cast<unsigned char>(f[i + 1]))) {
                std::size_t j = i + 1;
                int n = 0;
                while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j]))) n = n * 10 + (f[j++] - '0');
                shifted += "?" + std::to_string(n + static_cast<int>(args.size()));
                i = j - 1;
            } else {
                shifted += f[i];
            }
        }
        where += "(" + shifted + ")";
        for (auto& v : filter->args) args.push_back(v);
    }
    // A first read fetches a page's worth (a browse page and its edge row);
    // reading on fetches more.
    int batch = t.quickscan ? 128 : (c.ahead.empty() && c.ahead_next == 0 ? 24 : 64);
    std::string sql = "SELECT " + t.columns + " FROM " + ident(t.decl.label()) +
                      (where.empty() ? "" : " WHERE " + where) + order_by(terms) + " LIMIT " + std::to_string(batch);
    c.drop_ahead();
    if (!fetch(t, sql, args, c.ahead)) return false;
    t.last_read_sql = sql;
    t.last_read_args = args;
    c.ahead_next = 1;
    if (c.ahead.empty()) {
        c.ahead_next = 0;
        set_error(code::end_of_records, {}, t.error_name());
        return false;
    }
    c.ahead_forward = forward;
    c.ahead_stamp = t.db->conn->change_stamp();
    c.ahead_time = Clock::now();
    take_row(t, c, st, c.ahead[0], filter);
    // The next read asks for a larger batch: ahead_next > 0 marks it.
    set_ok(t.error_name());
    return true;
}

void get(Table::Impl& t, int key) {
    if (!require_open(t)) return;
    auto& st = t.state();
    if (key < 0) {
        set_error(code::not_found, {}, t.error_name());
        return;
    }
    auto values = key_values(t, key, st.buf.data());
    bool all_empty = true;
    auto& k = t.decl.keys()[static_cast<std::size_t>(key)];
    for (std::size_t i = 0; i < values.size(); ++i) {
        auto& v = values[i];
        bool empty = v.kind == Value::integer ? v.i == 0 : v.kind == Value::real ? v.r == 0 : Field(t.self, k.components[i].field).blank();
        if (!empty) all_empty = false;
    }
    if (all_empty) {
        set_error(code::not_found, {}, t.error_name());
        return;
    }
    Use use(*t.db, table_settings().busy_timeout_seconds);
    auto terms = order_terms(t, key, true, true);
    std::string where = t.nonempty[static_cast<std::size_t>(key)];
    for (std::size_t i = 0; i < values.size(); ++i) where += " AND " + terms[i].name + " = " + param(terms[i], i);
    std::vector<Cursor::Row> rows;
    if (!fetch(t, "SELECT " + t.columns + " FROM " + ident(t.decl.label()) + " WHERE " + where + order_by(terms) + " LIMIT 1",
               values, rows))
        return;
    if (rows.empty()) {
        set_error(code::not_found, {}, t.error_name());
        return;
    }
    st.cursor = Cursor{};
    st.cursor.order = key;
    take_row(t, st.cursor, st, rows[0], nullptr);
    set_ok(t.error_name());
}

void get_rid(Table::Impl& t, std::int64_t rid) {
    if (!require_open(t)) return;
    Use use(*t.db, table_settings().busy_timeout_seconds);
    std::vector<Cursor::Row> rows;
    if (!fetch(t, "SELECT " + t.columns + " FROM " + ident(t.decl.label()) + " WHERE \"_rid\" = ?1", {int_value(rid)},
               rows))
        return;
    auto& st = t.state();
    if (rows.empty()) {
        set_error(code::not_found, {}, t.error_name());
        return;
    }
    int order = st.cursor.order;
    st.cursor = Cursor{};
    st.cursor.order = order;
    take_row(t, st.cursor, st, rows[0], nullptr);
    set_ok(t.error_name());
}

int duplicate_key_excluding(Table::Impl& t, int only, std::int64_t exclude) {
    auto& st = t.state();
    for (std::size_t ki = 0; ki < t.decl.keys().size(); ++ki) {
        auto& k = t.decl.keys()[ki];
        if (only >= 0 ? static_cast<int>(ki) != only : !k.unique) continue;
        bool all_empty = true;
        for (auto& c : k.components)
            if (!Field(t.self, c.field).blank()) all_empty = false;
        if (all_empty) continue;
        auto values = key_values(t, static_cast<int>(ki), st.buf.data());
        auto terms = order_terms(t, static_cast<int>(ki), true, false);
        std::string where = t.nonempty[ki];
        for (std::size_t i = 0; i < values.size(); ++i) where += " AND " + terms[i].name + " = " + param(terms[i], i);
        where += " AND \"_rid\" <> ?" + std::to_string(values.size() + 1);
        values.push_back(int_value(exclude));
        std::int64_t rid = 0;
        bool found = false;
        if (!scalar(t, *t.db, "SELECT \"_rid\" FROM " + ident(t.decl.label()) + " WHERE " + where + " LIMIT 1", values,
                    rid, found))
            return -2;
        if (found) return static_cast<int>(ki);
    }
    return -1;
}

int duplicate_key(Table::Impl& t, int only) {
    if (!require_open(t)) return -1;
    Use use(*t.db, table_settings().busy_timeout_seconds);
    auto& st = t.state();
    int k = duplicate_key_excluding(t, only, st.have_current ? st.cur_rid : 0);
    if (k == -2) return -1;
    set_ok(t.error_name());
    return k;
}

namespace {
void report_duplicate(Table::Impl& t, std::int64_t exclude) {
    int k = duplicate_key_excluding(t, -1, exclude);
    std::string name = k >= 0 ? std::string(t.decl.prefix()) + ":" + std::string(t.decl.keys()[static_cast<std::size_t>(k)].name) : "";
    set_error(code::duplicate, table_error_message(code::duplicate) + (name.empty() ? "" : ": " + name),
              t.error_name());
    set_error_key(k);
}
}  // namespace

void add(Table::Impl& t) {
    if (!require_open(t)) return;
    Use use(*t.db, write_timeout(*t.db));
    auto& st = t.state();
    auto& conn = *t.db->conn;
    WriteTx tx(*t.db);
    if (!tx.begin()) return (void)fail_with(t, *t.db);
    auto* s = conn.prepare(t.insert_sql);
    if (!s) return (void)fail_with(t, *t.db);
    db::Step res;
    {
        Run run(s);
        int i = 1;
        for (auto& f : t.decl.fields()) bind_field(*s, i++, f, st.buf.data());
        res = s->step();
    }
    if (res == db::Step::error) {
        if (conn.last().constraint) return report_duplicate(t, 0);
        return (void)fail_with(t, *t.db);
    }
    std::int64_t rid = conn.last_rowid();
    if (!touch(t) || !tx.commit()) return (void)fail_with(t, *t.db);
    Cursor::Row row{rid, 1, st.buf};
    int order = st.cursor.order;
    st.cursor = Cursor{};
    st.cursor.order = order;
    take_row(t, st.cursor, st, row, nullptr);
    set_ok(t.error_name());
}

void put(Table::Impl& t) {
    if (!require_open(t)) return;
    auto& st = t.state();
    if (!st.have_current) {
        set_error(code::end_of_records, "No current record to write", t.error_name());
        return;
    }
    Use use(*t.db, write_timeout(*t.db));
    auto& conn = *t.db->conn;
    WriteTx tx(*t.db);
    if (!tx.begin()) return (void)fail_with(t, *t.db);
    auto* s = conn.prepare(t.update_sql);
    if (!s) return (void)fail_with(t, *t.db);
    db::Step res;
    {
        Run run(s);
        int i = 1;
        for (auto& f : t.decl.fields()) bind_field(*s, i++, f, st.buf.data());
        s->bind_int(i, st.cur_rid);
        s->bind_int(i + 1, st.cur_ver);
        res = s->step();
    }
    if (res == db::Step::error) {
        if (conn.last().constraint) return report_duplicate(t, st.cur_rid);
        return (void)fail_with(t, *t.db);
    }
    if (conn.changes() == 0) {
        // Changed (or deleted) by another station since this thread read it.
        set_error(code::changed, {}, t.error_name());
        return;
    }
    if (!touch(t) || !tx.commit()) return (void)fail_with(t, *t.db);
    st.cur_ver += 1;
    st.cur_image = st.buf;
    set_ok(t.error_name());
}

void erase(Table::Impl& t) {
    if (!require_open(t)) return;
    auto& st = t.state();
    if (!st.have_current) {
        set_error(code::end_of_records, "No current record to delete", t.error_name());
        return;
    }
    Use use(*t.db, write_timeout(*t.db));
    auto& conn = *t.db->conn;
    WriteTx tx(*t.db);
    if (!tx.begin()) return (void)fail_with(t, *t.db);
    auto* s = conn.prepare("DELETE FROM " + ident(t.decl.label()) + " WHERE \"_rid\" = ?1");
    if (!s) return (void)fail_with(t, *t.db);
    db::Step res;
    {
        Run run(s);
        s->bind_int(1, st.cur_rid);
        res = s->step();
    }
    if (res == db::Step::error) return (void)fail_with(t, *t.db);
    bool gone = conn.changes() == 0;
    if (!touch(t) || !tx.commit()) return (void)fail_with(t, *t.db);
    st.have_current = false;
    if (gone) {
        set_error(code::end_of_records, "The record was already deleted", t.error_name());
        return;
    }
    set_ok(t.error_name());
}

std::int64_t records(Table::Impl& t) {
    if (!require_open(t)) return 0;
    Use use(*t.db, table_settings().busy_timeout_seconds);
    std::int64_t n = 0;
    bool found = false;
    if (!scalar(t, *t.db, "SELECT count(*) FROM " + ident(t.decl.label()), {}, n, found)) return 0;
    set_ok(t.error_name());
    return n;
}

std::int64_t file_date(Table::Impl& t) {
    db::Result r;
    Database* d = t.db ? t.db : database_for(t.decl.spec().place, r);
    if (!d) {
        set_error(code::driver, r.message, t.error_name(), r.code);
        return 0;
    }
    Use use(*d, table_settings().busy_timeout_seconds);
    Database* keep = t.db;
    t.db = d;
    std::int64_t m = 0;
    bool found = false;
    bool ok = scalar(t, *d, "SELECT mtime FROM _vlm_tables WHERE label=?1", {text_value(std::string(t.decl.label()))}, m, found);
    t.db = keep;
    if (!ok) return 0;
    if (!found) {
        set_error(code::missing, {}, t.error_name());
        return 0;
    }
    set_ok(t.error_name());
    return m;
}

}  // namespace indexed

namespace indexed {
namespace {
struct StoredField {
    std::string name;
    FieldType type = FieldType::STRING;
    int width = 0;
    int places = 0;
};

std::vector<StoredField> parse_signature(const std::string& sig) {
    std::vector<StoredField> out;
    std::size_t start = 0;
    while (start < sig.size()) {
        std::size_t end = sig.find(';', start);
        if (end == std::string::npos) end = sig.size();
        std::string item = sig.substr(start, end - start);
        start = end + 1;
        char name[128] = {}, type[32] = {};
        int width = 0, places = 0;
        if (std::sscanf(item.c_str(), "%127s %31s %d %d", name, type, &width, &places) < 3) continue;
        StoredField f{name, FieldType::STRING, width, places};
        for (auto ft : {FieldType::BYTE, FieldType::SHORT, FieldType::LONG, FieldType::REAL, FieldType::DECIMAL,
                        FieldType::STRING, FieldType::RESERVED, FieldType::MEMO})
            if (std::string(type_name(ft)) == type) f.type = ft;
        out.push_back(f);
    }
    return out;
}

// Puts one stored value into a field of the buffer by the runtime's
// assignment rules.
void assign(Table::Impl& t, int field, const StoredField& from, const db::Statement& s, int col) {
    Field target(t.self, field);
    auto& to = t.decl.fields()[static_cast<std::size_t>(field)];
    switch (from.type) {
    case FieldType::BYTE:
    case FieldType::SHORT:
    case FieldType::LONG: target.set(static_cast<std::int64_t>(s.column_int(col))); break;
    case FieldType::REAL: target.set(s.column_real(col)); break;
    case FieldType::DECIMAL: {
        std::int64_t units = s.column_int(col);
        if (to.type == FieldType::DECIMAL && to.places == from.places) {
            target.set_units(units);
        } else {
            double scale = 1;
            for (int i = 0; i < from.places; ++i) scale *= 10;
            if (from.places == 0) target.set(units);
            else target.set(static_cast<double>(units) / scale);
        }
        break;
    }
    case FieldType::RESERVED:
        if (to.type == FieldType::RESERVED) {
            auto b = s.column_blob(col);
            std::memset(target.data(), 0, static_cast<std::size_t>(to.width));
            std::memcpy(target.data(), b.data(), std::min(b.size(), static_cast<std::size_t>(to.width)));
        }
        break;
    default: target.set(s.column_text(col));
    }
}

bool rebuild_indexes(Table::Impl& t, Database& d) {
    std::vector<std::string> names;
    {
        auto* s = d.conn->prepare("SELECT name FROM sqlite_schema WHERE type='index' AND tbl_name=?1 AND sql IS NOT NULL");
        if (!s) return false;
        Run run(s);
        s->bind_text(1, t.decl.label());
        while (s->step() == db::Step::row) names.emplace_back(s->column_text(0));
    }
    for (auto& n : names)
        if (!d.conn->exec("DROP INDEX " + ident(n))) return false;
    for (std::size_t i = 0; i < t.decl.keys().size(); ++i)
        if (!d.conn->exec(index_sql(t, i))) return false;
    return true;
}
}  // namespace

void convert(Table::Impl& t, int registered, const std::vector<std::pair<std::string, std::string>>& former_names) {
    if (t.open) {
        set_error(code::already_open, {}, t.error_name());
        return;
    }
    db::Result r;
    Database* d = database_for(t.decl.spec().place, r);
    if (!d) {
        set_error(r.busy ? code::locked : code::driver, r.message, t.error_name(), r.code);
        return;
    }
    // A conversion may wait for another station's: give it longer.
    Use use(*d, std::max(30.0, table_settings().busy_timeout_seconds));
    t.db = d;
    struct Detach {
        Table::Impl& t;
        ~Detach() { t.db = nullptr; }
    } detach{t};
    auto& conn = *d->conn;
    if (!conn.exec("BEGIN EXCLUSIVE")) return (void)fail_with(t, *d);
    auto abandon = [&](int code_, std::string text) {
        conn.rollback();
        set_error(code_, std::move(text), t.error_name());
    };
    // The stored structure is read again inside the transaction: a station
    // that converted first leaves nothing to do.
    std::int64_t version = 0;
    std::string fields, keys;
    bool found = false;
    {
        auto* s = conn.prepare("SELECT version, fields, keys FROM _vlm_tables WHERE label=?1");
        if (!s) return abandon(code::driver, conn.last().message);
        Run run(s);
        s->bind_text(1, t.decl.label());
        auto res = s->step();
        if (res == db::Step::error) return abandon(code::driver, conn.last().message);
        if (res == db::Step::row) {
            found = true;
            version = s->column_int(0);
            fields = std::string(s->column_text(1));
            keys = std::string(s->column_text(2));
        }
    }
    if (!found) return abandon(code::missing, {});
    if (version > registered || version > t.decl.version())
        return abandon(code::layout, "Stored structure version " + std::to_string(version) +
                                         " is newer than the registered " + std::to_string(registered));
    bool same_fields = fields == t.decl.field_signature();
    if (same_fields && keys == t.decl.key_signature() && version == t.decl.version()) {
        conn.commit();
        set_ok(t.error_name());
        return;
    }
    bool ok = true;
    if (!same_fields) {
        auto stored = parse_signature(fields);
        // Each declared field takes the stored field of its name, else of a
        // registered former name; others start blank or 0.
        std::vector<int> source(t.decl.fields().size(), -1);
        for (std::size_t i = 0; i < t.decl.fields().size(); ++i) {
            auto& name = t.decl.fields()[i].name;
            for (std::size_t j = 0; j < stored.size() && source[i] < 0; ++j)
                if (stored[j].name == name) source[i] = static_cast<int>(j);
            for (auto& [cur, old] : former_names) {
                if (cur != name || source[i] >= 0) continue;
                for (std::size_t j = 0; j < stored.size(); ++j)
                    if (stored[j].name == old) source[i] = static_cast<int>(j);
            }
        }
        std::string label = ident(t.decl.label());
        std::string work = ident(std::string(t.decl.label()) + "__upgrade");
        std::string create = "CREATE TABLE " + work + " (\"_rid\" INTEGER PRIMARY KEY, \"_ver\" INTEGER NOT NULL DEFAULT 1";
        for (auto& f : t.decl.fields()) create += ", " + ident(f.name) + " " + column_type(f.type);
        create += ")";
        std::string select = "SELECT \"_rid\", \"_ver\"";
        for (auto& f : stored) select += ", " + ident(f.name);
        select += " FROM " + label;
        std::string insert = "INSERT INTO " + work + " (\"_rid\", \"_ver\"";
        std::string params = "?1, ?2";
        int n = 3;
        for (auto& f : t.decl.fields()) {
            insert += ", " + ident(f.name);
            params += ", ?" + std::to_string(n++);
        }
        insert += ") VALUES (" + params + ")";
        ok = conn.exec("DROP TABLE IF EXISTS " + work) && conn.exec(create);
        auto* in = ok ? conn.prepare(insert) : nullptr;
        auto* out = ok ? conn.prepare(select) : nullptr;
        ok = in && out;
        if (ok) {
            auto& st = t.state();
            std::vector<char> keep = st.buf;
            Run rout(out);
            for (;;) {
                auto res = out->step();
                if (res == db::Step::done) break;
                if (res == db::Step::error) {
                    ok = false;
                    break;
                }
                t.blank(st.buf.data());
                for (std::size_t i = 0; i < source.size(); ++i)
                    if (source[i] >= 0)
                        assign(t, static_cast<int>(i), stored[static_cast<std::size_t>(source[i])], *out, source[i] + 2);
                Run rin(in);
                in->bind_int(1, out->column_int(0));
                in->bind_int(2, out->column_int(1));
                int c = 3;
                for (auto& f : t.decl.fields()) bind_field(*in, c++, f, st.buf.data());
                if (in->step() != db::Step::done) {
                    ok = false;
                    break;
                }
            }
            st.buf = keep;
        }
        ok = ok && conn.exec("DROP TABLE " + label) &&
             conn.exec("ALTER TABLE " + work + " RENAME TO " + label);
    }
    ok = ok && rebuild_indexes(t, *d);
    if (ok) {
        auto* s = conn.prepare("UPDATE _vlm_tables SET version=?2, fields=?3, keys=?4, mtime=?5, damaged=0 WHERE label=?1");
        ok = s != nullptr;
        if (ok) {
            Run run(s);
            s->bind_text(1, t.decl.label());
            s->bind_int(2, t.decl.version());
            s->bind_text(3, t.decl.field_signature());
            s->bind_text(4, t.decl.key_signature());
            s->bind_int(5, now_seconds());
            ok = s->step() == db::Step::done;
        }
    }
    if (!ok) {
        db::Result failed = conn.last();
        conn.rollback();
        if (failed.constraint)
            set_error(code::layout, "The converted records repeat a unique key: " + failed.message, t.error_name());
        else
            report(t, failed);
        return;
    }
    if (!conn.commit()) {
        db::Result failed = conn.last();
        conn.rollback();
        report(t, failed);
        return;
    }
    t.damaged = false;
    set_ok(t.error_name());
}
}  // namespace indexed

namespace testing {
void leave_statement_open(Table& table) {
    auto& t = table.impl();
    if (!t.db) return;
    if (auto* s = t.db->conn->prepare("SELECT \"_rid\" FROM " + indexed::ident(t.decl.label()))) s->step();
}

std::vector<std::string> last_read_plan(Table& table) {
    auto& t = table.impl();
    std::vector<std::string> plan;
    if (!t.db || t.last_read_sql.empty()) return plan;
    auto* s = t.db->conn->prepare("EXPLAIN QUERY PLAN " + t.last_read_sql);
    if (!s) return plan;
    Run run(s);
    int i = 1;
    for (auto& v : t.last_read_args) bind_value(*s, i++, v);
    while (s->step() == db::Step::row) plan.emplace_back(s->column_text(3));
    return plan;
}
}  // namespace testing

// ---- transactions ----------------------------------------------------------

namespace {
Database* transaction_db() {
    int me = thread_now();
    for (auto& [p, d] : databases())
        if (d->tx_thread == me) return d.get();
    return nullptr;
}
}  // namespace

}  // namespace detail

void begin_transaction(std::initializer_list<Table*> tables, double timeout_seconds) {
    using namespace detail;
    Database* d = nullptr;
    std::string name;
    for (Table* t : tables) {
        auto& im = t->impl();
        name = im.error_name();
        if (!im.open || !im.db) {
            set_error(code::driver, "Table is not open", name);
            return;
        }
        if (d && d != im.db) {
            set_error(code::driver, "A transaction cannot span two databases", name);
            return;
        }
        d = im.db;
    }
    if (!d) {
        set_error(code::driver, "No table given", name);
        return;
    }
    if (transaction_db()) {
        set_error(code::driver, "A transaction is already open", name);
        return;
    }
    Use use(*d, timeout_seconds);
    if (!d->conn->begin(true)) {
        auto& r = d->conn->last();
        set_error(r.busy ? code::locked : code::driver, r.message, name, r.code);
        return;
    }
    d->tx_thread = thread_now();
    d->owner = d->tx_thread;
    d->tx_doomed = false;
    set_ok(name);
}

void commit() {
    using namespace detail;
    Database* d = transaction_db();
    if (!d) {
        set_error(code::driver, "No transaction is open");
        return;
    }
    bool ok;
    {
        Use use(*d, d->op_timeout);
        ok = d->conn->commit();
        if (!ok) d->conn->rollback();
    }
    d->tx_thread = 0;
    d->owner = 0;
    if (!ok) {
        auto& r = d->conn->last();
        set_error(r.busy ? code::locked : code::driver, r.message, {}, r.code);
        return;
    }
    set_ok({});
}

void rollback() {
    using namespace detail;
    Database* d = transaction_db();
    if (!d) {
        set_ok({});
        return;
    }
    d->conn->rollback();
    d->tx_thread = 0;
    d->owner = 0;
    set_ok({});
}

bool in_transaction() { return detail::transaction_db() != nullptr; }

Transaction::Transaction(std::initializer_list<Table*> tables, double timeout_seconds) {
    using namespace detail;
    Database* open = transaction_db();
    if (!open) {
        begin_transaction(tables, timeout_seconds);
        if (table_error() == 0) state_ = State::own;
        return;
    }
    std::string name;
    for (Table* t : tables) {
        auto& im = t->impl();
        name = im.error_name();
        if (!im.open || !im.db) {
            set_error(code::driver, "Table is not open", name);
            return;
        }
        if (im.db != open) {
            set_error(code::driver, "A transaction cannot span two databases", name);
            return;
        }
    }
    state_ = State::joined;
    set_ok(name);
}

Transaction::~Transaction() {
    if (*this) rollback();
}

bool Transaction::commit() {
    using namespace detail;
    const State was = state_;
    state_ = State::done;
    Database* d = transaction_db();
    if (was == State::joined) return d && !d->tx_doomed;
    if (was != State::own) return false;
    if (d && d->tx_doomed) {
        ErrorState e = current_error();
        rt::rollback();
        if (e.code != 0) restore_error(std::move(e));
        else set_error(code::driver, "A step of the transaction failed; nothing was written");
        return false;
    }
    rt::commit();
    return table_error() == 0;
}

void Transaction::rollback() {
    using namespace detail;
    const State was = state_;
    state_ = State::done;
    if (was == State::own) {
        // What went wrong before the roll-back is what the caller reports.
        ErrorState e = current_error();
        rt::rollback();
        restore_error(std::move(e));
    } else if (was == State::joined) {
        if (Database* d = transaction_db()) d->tx_doomed = true;
    }
}

void release_databases() {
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
