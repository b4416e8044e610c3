// The indexed driver's writes: add, put and erase in a transaction of their
// own or the caller's, and the checks of unique keys.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/table/indexed.h"
#include "runtime/values/fixed.h"

namespace rt::detail {

// The value field_value() makes, bound without making it: every write binds
// every field.
void bind_field(db::Statement& s, int index, const TableDecl::Field& f, const char* buf, bool in_place) {
    const char* p = buf + f.offset;
    switch (f.type) {
    case FieldType::BYTE: s.bind_int(index, load<std::uint8_t>(p)); break;
    case FieldType::SHORT: s.bind_int(index, load<std::int16_t>(p)); break;
    case FieldType::LONG: s.bind_int(index, load<std::int32_t>(p)); break;
    case FieldType::DECIMAL: s.bind_int(index, unpack_decimal(p, f.width)); break;
    case FieldType::REAL: s.bind_real(index, load<double>(p)); break;
    case FieldType::STRING:
    case FieldType::MEMO:
        if (in_place) s.bind_text_in_place(index, clip(p, static_cast<std::size_t>(f.width)));
        else s.bind_text(index, clip(p, static_cast<std::size_t>(f.width)));
        break;
    case FieldType::RESERVED: s.bind_blob(index, std::string_view(p, static_cast<std::size_t>(f.width))); break;
    }
}

namespace indexed {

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
// " AND" terms over parameters from `first` on: each key field of the
// record as read still holds what was read, so a put or an erase never
// reaches another record given its row id (by a writer that drops the
// file's rule). A field a read left out is not checked.
std::vector<const TableDecl::Field*> identity_terms(const Table::Impl& t, const ThreadState& st, int first,
                                                    std::string& sql) {
    std::vector<const TableDecl::Field*> bound;
    for (auto& id : t.identity) {
        if (st.cur_plan &&
            std::find(st.cur_plan->fetch.begin(), st.cur_plan->fetch.end(), id.field) == st.cur_plan->fetch.end())
            continue;
        auto& f = t.decl.fields()[static_cast<std::size_t>(id.field)];
        const std::string n = "?" + std::to_string(first + static_cast<int>(bound.size()));
        // Stored text has no trailing blanks, unless an outside writer left them.
        if (is_text(f.type))
            sql += " AND rtrim(" + ident(f.name) + ", ' ') = " + n + (id.nocase ? " COLLATE VLMNOCASE" : "");
        else sql += " AND " + ident(f.name) + " = " + n;
        bound.push_back(&f);
    }
    return bound;
}

void bind_identity(db::Statement& s, int first, const std::vector<const TableDecl::Field*>& fields,
                   const ThreadState& st) {
    for (const TableDecl::Field* f : fields) bind_field(s, first++, *f, st.cur_image.data());
}

// A clash on a unique index that is none of the declared keys (a site's
// own) is no duplicate of a key: the write failed with the database's text.
void report_duplicate(Table::Impl& t, std::int64_t exclude) {
    const db::Result failed = t.db->conn->last();
    int k = duplicate_key_excluding(t, -1, exclude);
    if (k == -2) return;
    if (k < 0) return report(t, failed);
    std::string name = k >= 0 ? t.decl.qualified(t.decl.keys()[static_cast<std::size_t>(k)]) : "";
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
    // Only a unique key's clash is a duplicate; any other refusal (a
    // trigger, a check) is a failed write with the database's own text.
    if (res == db::Step::error) {
        if (conn.last().unique) return report_duplicate(t, 0);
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
    // Only the fields that differ from the record as read are written: a
    // key none of whose fields changed is not rewritten. A record read in
    // part is written whole.
    const auto& fields = t.decl.fields();
    std::vector<const TableDecl::Field*> written;
    const bool whole = st.cur_plan || st.cur_image.size() != st.buf.size();
    std::string sql;
    if (whole) {
        for (auto& f : fields) written.push_back(&f);
        sql = t.update_sql;
    } else {
        sql = "UPDATE " + ident(t.decl.label()) + " SET ";
        for (auto& f : fields) {
            const auto at = static_cast<std::size_t>(f.offset);
            if (std::memcmp(st.buf.data() + at, st.cur_image.data() + at, static_cast<std::size_t>(f.width)) == 0)
                continue;
            written.push_back(&f);
            sql += ident(f.name) + " = ?" + std::to_string(written.size()) + ", ";
        }
        sql += "\"_ver\" = \"_ver\" + 1 WHERE \"_rid\" = ?" + std::to_string(written.size() + 1) +
               " AND \"_ver\" = ?" + std::to_string(written.size() + 2);
    }
    const int first_identity = static_cast<int>(written.size()) + 3;
    const auto identity = identity_terms(t, st, first_identity, sql);
    auto* s = conn.prepare(sql);
    if (!s) return (void)fail_with(t, *t.db);
    db::Step res;
    {
        Run run(s);
        int i = 1;
        for (const TableDecl::Field* f : written) bind_field(*s, i++, *f, st.buf.data());
        s->bind_int(i, st.cur_rid);
        s->bind_int(i + 1, st.cur_ver);
        bind_identity(*s, first_identity, identity, st);
        res = s->step();
    }
    if (res == db::Step::error) {
        if (conn.last().unique) return report_duplicate(t, st.cur_rid);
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
    // Only the version read: a record another station changed since is
    // not deleted unseen.
    std::string sql = "DELETE FROM " + ident(t.decl.label()) + " WHERE \"_rid\" = ?1 AND \"_ver\" = ?2";
    const auto identity = identity_terms(t, st, 3, sql);
    auto* s = conn.prepare(sql);
    if (!s) return (void)fail_with(t, *t.db);
    db::Step res;
    {
        Run run(s);
        s->bind_int(1, st.cur_rid);
        s->bind_int(2, st.cur_ver);
        bind_identity(*s, 3, identity, st);
        res = s->step();
    }
    if (res == db::Step::error) return (void)fail_with(t, *t.db);
    if (conn.changes() == 0) {
        std::int64_t n = 0;
        bool found = false;
        if (!scalar(t, *t.db, "SELECT count(*) FROM " + ident(t.decl.label()) + " WHERE \"_rid\" = ?1",
                    {int_value(st.cur_rid)}, n, found))
            return;
        if (n > 0) return set_error(code::changed, {}, t.error_name());
        st.have_current = false;
        return set_error(code::end_of_records, "The record was already deleted", t.error_name());
    }
    if (!touch(t) || !tx.commit()) return (void)fail_with(t, *t.db);
    st.have_current = false;
    set_ok(t.error_name());
}

std::int64_t erase_where(Table::Impl& t, const std::string& filter, std::vector<Value> args, std::int64_t& after,
                         std::int64_t& upto, std::int64_t limit, bool by_index) {
    if (!require_open(t)) return -1;
    if (limit <= 0) {
        set_ok(t.error_name());
        return 0;
    }
    Use use(*t.db, write_timeout(*t.db));
    auto& conn = *t.db->conn;
    WriteTx tx(*t.db);
    if (!tx.begin()) return fail_with(t, *t.db), -1;
    const std::string label = ident(t.decl.label());
    const std::string kept = "(" + (filter.empty() ? std::string("1") : filter) + ")";
    if (upto < 0) {
        bool any = false;
        if (!scalar(t, *t.db, "SELECT max(\"_rid\") FROM " + label, {}, upto, any)) return -1;
        if (!any) upto = 0;
    }
    auto param = [&args](Value v) {
        args.push_back(std::move(v));
        return "?" + std::to_string(args.size());
    };
    std::string sql;
    std::int64_t last = after;
    if (by_index) {
        // Those deleted leave the index, so each batch starts at the front
        // of the filter's range again. The row-id bound must not steer the
        // plan (a unary plus keeps it off the table's own order).
        const std::string bound = param(int_value(upto));
        sql = "DELETE FROM " + label + " WHERE \"_rid\" IN (SELECT \"_rid\" FROM " + label +
              " WHERE +\"_rid\" <= " + bound + " AND " + kept + " LIMIT " + param(int_value(limit)) + ")";
    } else {
        // The batch ends at the limit-th row the filter keeps: found first,
        // so the delete itself reads only that stretch of the table. Both
        // read the table in row-id order, never an index on the filter's
        // field, which would walk every matching row again for each batch.
        const std::string rows = "\"_rid\" > " + param(int_value(after)) + " AND " + kept;
        const std::string offset = param(int_value(limit - 1));
        bool found = false;
        if (!scalar(t, *t.db,
                    "SELECT \"_rid\" FROM " + label + " NOT INDEXED WHERE " + rows +
                        " ORDER BY \"_rid\" LIMIT 1 OFFSET " + offset,
                    args, last, found))
            return -1;
        if (!found || last > upto) last = upto;
        args.back() = int_value(last);
        sql = "DELETE FROM " + label + " NOT INDEXED WHERE " + rows + " AND \"_rid\" <= " + offset;
    }
    auto* s = conn.prepare(sql);
    if (!s) return fail_with(t, *t.db), -1;
    {
        Run run(s);
        int i = 1;
        for (auto& v : args) bind_value(*s, i++, v);
        if (s->step() == db::Step::error) return fail_with(t, *t.db), -1;
    }
    const std::int64_t gone = conn.changes();
    if (gone > 0 && !touch(t)) return fail_with(t, *t.db), -1;
    if (!tx.commit()) return fail_with(t, *t.db), -1;
    after = last;
    set_ok(t.error_name());
    return gone;
}

}  // namespace indexed

}  // namespace rt::detail
