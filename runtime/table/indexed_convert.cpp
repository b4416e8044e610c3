// The indexed driver's structure conversion for the file-upgrade library
// (upgrade.h): a stored table of an older structure is rebuilt field by
// field, by name or registered former name, in one exclusive transaction.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "runtime/table/indexed.h"

namespace rt::detail {

namespace indexed {
namespace {
// One column of the old table as its catalogue signature describes it. The type selects how assign
// reads the stored value, and places gives the scale of a stored decimal. The position in the
// parsed list matters too: convert selects the columns in this order.
struct StoredField {
    std::string name;
    FieldType type = FieldType::STRING;
    int width = 0;
    int places = 0;
};

// Splits the signature at semicolons and scans each item as name, type, width and optional places.
// An item with fewer than three parts, such as the empty one between two semicolons, is skipped. A
// missing fourth number leaves places at 0, and a type word that matches no type_name stays
// STRING.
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
        // With equal places the integer units carry over exactly, without passing through floating
        // point.
        if (to.type == FieldType::DECIMAL && to.places == from.places) {
            target.set_units(units);
        } else {
            // Otherwise the units are scaled back to a value: 12345 stored with 2 places gives
            // scale 100 and 123.45. With no places the units already are the value, so they are
            // set as an integer.
            double scale = 1;
            for (int i = 0; i < from.places; ++i) scale *= 10;
            if (from.places == 0) target.set(units);
            else target.set(static_cast<double>(units) / scale);
        }
        break;
    }
    case FieldType::RESERVED:
        // Raw bytes go only into another RESERVED field: a longer value is cut at the new width, a
        // shorter one is followed by zeros. A target of any other type keeps the blank that
        // convert gave it.
        if (to.type == FieldType::RESERVED) {
            auto b = s.column_blob(col);
            std::memset(target.data(), 0, static_cast<std::size_t>(to.width));
            if (!b.empty()) std::memcpy(target.data(), b.data(), std::min(b.size(), static_cast<std::size_t>(to.width)));
        }
        break;
    default: target.set(s.column_text(col));
    }
}

// The highest row id a table gave out, as its sequence keeps it (once a
// table of the file counts its ids, the file has the sequence table).
bool highest_given(db::Connection& conn, const std::string& label, std::int64_t& given) {
    auto* s = conn.prepare("SELECT seq FROM sqlite_sequence WHERE name=?1");
    if (!s) return false;
    Run run(s);
    s->bind_text(1, label);
    const auto r = s->step();
    // Having no row is not an error: the caller's value stays as it was and the result is true.
    // Only a failed prepare or step returns false.
    if (r == db::Step::row) given = s->column_int(0);
    return r != db::Step::error;
}

// Raises the table's sequence to at least the given id. If 57 was given out but the highest copied
// row is 40, max(40, 57) keeps 57, so the next id is above 57. Zero or less means there is nothing
// to preserve.
bool keep_given(db::Connection& conn, const std::string& label, std::int64_t given) {
    if (given <= 0) return true;
    auto* s = conn.prepare("UPDATE sqlite_sequence SET seq=max(seq, ?2) WHERE name=?1");
    if (!s) return false;
    {
        Run run(s);
        s->bind_text(1, label);
        s->bind_int(2, given);
        if (s->step() != db::Step::done) return false;
    }
    // No changed row means the table has no sequence entry yet, as when no record was copied, so
    // one is inserted. The count belongs to the latest write and must be read before another one
    // runs.
    if (conn.changes() > 0) return true;
    auto* in = conn.prepare("INSERT INTO sqlite_sequence(name, seq) VALUES (?1, ?2)");
    if (!in) return false;
    Run run(in);
    in->bind_text(1, label);
    in->bind_int(2, given);
    return in->step() == db::Step::done;
}

// Replaces the table's indexes with those of the declared keys. Creating a unique index fails when
// records repeat its key, which convert reports separately.
bool rebuild_indexes(Table::Impl& t, Database& d) {
    std::vector<std::string> names;
    {
        // The names are collected first and the query is reset at the end of this block, because
        // SQLite refuses to drop an index while a statement is still reading. Indexes without SQL
        // text are SQLite's own for table constraints and cannot be dropped.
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

// Brings one closed table to its declared structure inside a single transaction. It compares the
// catalogue row with the declaration, copies the records through the thread's record buffer into a
// work table if the fields differ, swaps that table in, then rebuilds indexes and triggers and
// updates the catalogue. A failure along the way rolls everything back, leaving the old structure
// in place.
void convert(Table::Impl& t, int registered, const std::vector<std::pair<std::string, std::string>>& former_names) {
    Database* d = closed_table_database(t);
    if (!d) return;
    // A conversion may wait for another station's: give it longer.
    Use use(*d, std::max(30.0, table_settings().busy_timeout_seconds));
    // The closed table has its database only for the length of this call; detach takes it away
    // again on every return, before use ends.
    t.db = d;
    struct Detach {
        Table::Impl& t;
        ~Detach() { t.db = nullptr; }
    } detach{t};
    auto& conn = *d->conn;
    if (!conn.exec("BEGIN EXCLUSIVE")) return (void)fail_with(t, *d);
    // The message is taken by value, so text from conn.last() is copied before the rollback can
    // replace it.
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
    // Guards against going backwards: stored version 5 with 4 registered is refused, and so is a
    // stored version above the declaration's own.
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
    // When only the keys or the version differ, the records stay where they are and the work below
    // is limited to indexes, triggers and the catalogue row.
    if (!same_fields) {
        auto stored = parse_signature(fields);
        // Each declared field takes the stored field of its name, else of a
        // registered former name; others start blank or 0.
        std::vector<int> source(t.decl.fields().size(), -1);
        for (std::size_t i = 0; i < t.decl.fields().size(); ++i) {
            auto& name = t.decl.fields()[i].name;
            for (std::size_t j = 0; j < stored.size() && source[i] < 0; ++j)
                if (stored[j].name == name) source[i] = static_cast<int>(j);
            // A former name counts only while the field has no source, so a stored field of the
            // current name wins, and after that the first pair that matches.
            for (auto& [cur, old] : former_names) {
                if (cur != name || source[i] >= 0) continue;
                for (std::size_t j = 0; j < stored.size(); ++j)
                    if (stored[j].name == old) source[i] = static_cast<int>(j);
            }
        }
        std::string label = ident(t.decl.label());
        std::string work = ident(std::string(t.decl.label()) + "__upgrade");
        const std::string create = table_sql(t, work);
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
        // A leftover work table is removed first. Both statements are prepared only after the
        // create, since the insert names the new table.
        ok = conn.exec("DROP TABLE IF EXISTS " + work) && conn.exec(create);
        auto* in = ok ? conn.prepare(insert) : nullptr;
        auto* out = ok ? conn.prepare(select) : nullptr;
        ok = in && out;
        if (ok) {
            auto& st = t.state();
            // The thread's own record buffer serves as scratch space for the copy, so its contents
            // are saved here and put back after the loop, also when the loop fails.
            std::vector<char> keep = st.buf;
            Run rout(out);
            for (;;) {
                auto res = out->step();
                if (res == db::Step::done) break;
                if (res == db::Step::error) {
                    ok = false;
                    break;
                }
                // Without blanking, a field that has no source would keep the value of the
                // preceding record.
                t.blank(st.buf.data());
                for (std::size_t i = 0; i < source.size(); ++i)
                    if (source[i] >= 0)
                        assign(t, static_cast<int>(i), stored[static_cast<std::size_t>(source[i])], *out, source[i] + 2);
                Run rin(in);
                // Row id and version are copied unchanged, so each record keeps its identity.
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
        // The ids given out before go on counting: none is given out again.
        std::int64_t given = 0;
        // The order matters. SQLite deletes a table's sequence entry when the table is dropped, so
        // the highest id is read before that, and it is written back only once the work table
        // bears the final name. The select has been reset by now; an open one would block the
        // drop.
        ok = ok && highest_given(conn, std::string(t.decl.label()), given) && conn.exec("DROP TABLE " + label) &&
             conn.exec("ALTER TABLE " + work + " RENAME TO " + label) &&
             keep_given(conn, std::string(t.decl.label()), given);
    }
    // Dropping the old table also removed its indexes and triggers, so both are made again, after
    // the records are in and the table has its name.
    ok = ok && rebuild_indexes(t, *d) && make_rid_rules(t, *d);
    if (ok) {
        // Written in the same transaction as the records, so the catalogue never describes a
        // structure the table does not have.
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
        // Copied before the rollback, which may replace the connection's last result.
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
    // The flag in memory follows the stored one only after the commit has succeeded.
    t.damaged = false;
    set_ok(t.error_name());
}
}  // namespace indexed

}  // namespace rt::detail
