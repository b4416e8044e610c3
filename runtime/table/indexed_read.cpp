// The indexed driver's reads: keyset reads in key or record order with rows
// read ahead, gets by key value and by position, counts and file dates.
#include <algorithm>
#include <cctype>
#include <cstring>

#include "runtime/table/indexed.h"
#include "runtime/table/testing.h"
#include "runtime/values/fixed.h"

namespace rt::detail {

namespace {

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
        if (!b.empty()) std::memcpy(p, b.data(), std::min(b.size(), static_cast<std::size_t>(f.width)));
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

}  // namespace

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

namespace indexed {

namespace {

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


}  // namespace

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
    bool ok = scalar(t, *d, "SELECT mtime FROM _vlm_tables WHERE label=?1", {text_value(std::string(t.decl.label()))},
                     m, found);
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

namespace testing {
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

}  // namespace rt::detail
