// The indexed driver's reads: keyset reads in key or record order with rows
// read ahead, gets by key value and by position, counts and file dates.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <utility>

#include "runtime/core/invariant.h"
#include "runtime/table/indexed.h"
#include "runtime/table/page_cache.h"
#include "runtime/table/testing.h"
#include "runtime/values/codepage.h"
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

// Reads row id, version and the plan's fields from the current row. A row's
// image is blanked when its storage is new; fields the plan leaves out stay
// blank, since a cursor's rows are always decoded by one plan.
void decode_row(const Table::Impl& t, const ReadPlan& p, const db::Statement& s, Cursor::Row& row) {
    row.rid = s.column_int(0);
    row.ver = s.column_int(1);
    if (row.image.size() != static_cast<std::size_t>(t.decl.buffer_length())) {
        row.image.resize(static_cast<std::size_t>(t.decl.buffer_length()));
        t.blank(row.image.data());
    }
    int col = 2;
    for (int fi : p.fetch) decode_field(s, col++, t.decl.fields()[static_cast<std::size_t>(fi)], row.image.data());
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

// The values a read of the anchor binds before the filter's: the key values
// (none in record order), then the row id for a position or the current row.
std::size_t seek_values(const Table::Impl& t, int order, Cursor::Anchor a) {
    if (a == Cursor::Anchor::start) return 0;
    std::size_t n = order >= 0 ? t.decl.keys()[static_cast<std::size_t>(order)].components.size() : 0;
    return n + (a == Cursor::Anchor::position || a == Cursor::Anchor::current ? 1 : 0);
}

// The filter's parameters numbered after the seek's.
std::string shift_params(const std::string& f, std::size_t by) {
    std::string shifted;
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (f[i] == '?' && i + 1 < f.size() && std::isdigit(static_cast<unsigned char>(f[i + 1]))) {
            std::size_t j = i + 1;
            std::size_t n = 0;
            while (j < f.size() && std::isdigit(static_cast<unsigned char>(f[j])))
                n = n * 10 + static_cast<std::size_t>(f[j++] - '0');
            shifted += "?" + std::to_string(n + by);
            i = j - 1;
        } else {
            shifted += f[i];
        }
    }
    return shifted;
}

// SQLite seeks a row value only as far as the index's own columns go, never
// into the row id after them: a seek to a row within a run of equal key
// values walks the run from its start. So where a key has such runs, a seek
// to a row is two queries: the run's rows beyond the row id (an equality
// and a range on the row id, one seek), then the rows beyond the run.
enum class Part : std::uint8_t { whole, run, past_run };

bool split(const Table::Impl& t, const ReadPlan& p, Cursor::Anchor a) {
    if (p.order < 0 || (a != Cursor::Anchor::position && a != Cursor::Anchor::current)) return false;
    return p.every || !t.decl.keys()[static_cast<std::size_t>(p.order)].unique;
}

// The query of a plan for one direction and anchor (`ids`: answering the
// row ids alone); its last parameter is the number of rows, unless it is
// made without that bound.
std::string read_sql(const Table::Impl& t, const ReadPlan& p, bool forward, Cursor::Anchor a, Part part, bool ids,
                     bool bounded = true) {
    auto terms = order_terms(t, p.order, forward, true);
    std::string where;
    auto add = [&where](const std::string& e) { where += (where.empty() ? "" : " AND ") + e; };
    if (p.order >= 0 && !p.every) where = t.nonempty[static_cast<std::size_t>(p.order)];
    std::size_t count = seek_values(t, p.order, a);
    std::vector<Term> order = terms;
    const bool strict = a == Cursor::Anchor::current;
    if (part == Part::run) {
        const std::size_t n = terms.size() - 1;
        std::string e;
        for (std::size_t i = 0; i < n; ++i) e += terms[i].name + " = " + param(terms[i], i) + " AND ";
        const Term& rid = terms.back();
        e += rid.name + (rid.desc ? (strict ? " < " : " <= ") : (strict ? " > " : " >= ")) + param(rid, n);
        add(e);
        order = {rid};
    } else if (part == Part::past_run) {
        count = terms.size() - 1;
        add(seek(std::vector<Term>(terms.begin(), terms.end() - 1), count, true));
    } else if (count) {
        // A key's values and the row id; record order seeks on the row id alone.
        std::vector<Term> seek_terms;
        if (p.order >= 0) seek_terms = terms;
        else seek_terms = {terms.back()};
        add(seek(seek_terms, count, strict));
    }
    if (!p.filter.empty()) add("(" + shift_params(p.filter, count) + ")");
    return "SELECT " + (ids ? std::string("\"_rid\"") : p.columns) + " FROM " + indexed::ident(t.decl.label()) +
           (where.empty() ? "" : " WHERE " + where) + order_by(order) +
           (bounded ? " LIMIT ?" + std::to_string(count + p.filter_args + 1) : std::string());
}

ReadPlan& plan_for(Table::Impl& t, int order, const std::vector<int>& project, const std::string& filter,
                   std::size_t filter_args, bool every = false, int pass = -1) {
    for (auto& p : t.plans)
        if (p->order == order && p->project == project && p->filter == filter && p->every == every && p->pass == pass)
            return *p;
    auto p = std::make_unique<ReadPlan>();
    p->order = order;
    p->every = every;
    p->pass = pass;
    p->project = project;
    p->filter = filter;
    p->filter_args = filter_args;
    const std::size_t n = t.decl.fields().size();
    if (project.empty()) {
        for (std::size_t i = 0; i < n; ++i) p->fetch.push_back(static_cast<int>(i));
    } else {
        // The projection and the order's key fields, which the next seek needs.
        std::vector<bool> wanted(n, false);
        for (int fi : project) wanted[static_cast<std::size_t>(fi)] = true;
        if (order >= 0)
            for (auto& c : t.decl.keys()[static_cast<std::size_t>(order)].components)
                wanted[static_cast<std::size_t>(c.field)] = true;
        // And every key's fields, for the identity a position carries;
        // unless an index of our own would then no longer cover the read.
        std::vector<bool> with_identity = wanted;
        for (auto& id : t.identity) with_identity[static_cast<std::size_t>(id.field)] = true;
        bool covering_lost = false;
        for (std::size_t ki = 0; order >= 0 && ki < t.decl.keys().size(); ++ki) {
            if (indexed::covered_key(t.decl, ki) != order) continue;
            std::vector<bool> held(n, false);
            for (auto& c : t.decl.keys()[ki].components) held[static_cast<std::size_t>(c.field)] = true;
            bool before = true, after = true;
            for (std::size_t i = 0; i < n; ++i) {
                if (wanted[i] && !held[i]) before = false;
                if (with_identity[i] && !held[i]) after = false;
            }
            if (before && !after) covering_lost = true;
        }
        if (!covering_lost) wanted = with_identity;
        for (std::size_t i = 0; i < n; ++i)
            if (wanted[i]) p->fetch.push_back(static_cast<int>(i));
    }
    p->whole = p->fetch.size() == n;
    p->looks_up = order >= 0;
    for (std::size_t ki = 0; p->looks_up && ki < t.decl.keys().size(); ++ki) {
        if (indexed::covered_key(t.decl, ki) != order) continue;
        std::vector<bool> held(n, false);
        for (auto& c : t.decl.keys()[ki].components) held[static_cast<std::size_t>(c.field)] = true;
        p->looks_up = !std::all_of(p->fetch.begin(), p->fetch.end(),
                                   [&held](int fi) { return held[static_cast<std::size_t>(fi)]; });
    }
    p->identity = true;
    for (auto& id : t.identity)
        if (std::find(p->fetch.begin(), p->fetch.end(), id.field) == p->fetch.end()) p->identity = false;
    std::vector<std::pair<int, int>> spans;
    for (int fi : project) {
        auto& f = t.decl.fields()[static_cast<std::size_t>(fi)];
        spans.emplace_back(f.offset, f.width);
    }
    std::sort(spans.begin(), spans.end());
    for (auto [offset, width] : spans) {
        if (!p->copies.empty() && offset <= p->copies.back().first + p->copies.back().second) {
            auto& last = p->copies.back();
            last.second = std::max(last.second, offset + width - last.first);
        } else {
            p->copies.emplace_back(offset, width);
        }
    }
    p->columns = "\"_rid\", \"_ver\"";
    for (int fi : p->fetch) p->columns += ", " + indexed::ident(t.decl.fields()[static_cast<std::size_t>(fi)].name);
    t.plans.push_back(std::move(p));
    return *t.plans.back();
}

// The connection a plan reads through: its pass's while there.
db::Connection& reading(const Table::Impl& t, const ReadPlan& p) {
    db::Connection* pass = t.db->pass(p.pass);
    return pass ? *pass : *t.db->conn;
}

ReadPlan::Made& made(ReadPlan& p, bool forward, Cursor::Anchor a, Part part, bool ids) {
    const int dir = forward ? 1 : 0;
    auto& whole = ids ? p.ids : p.made;
    auto& split = ids ? p.ids_split : p.split;
    switch (part) {
    case Part::whole: return whole[dir][static_cast<int>(a)];
    case Part::run: return split[dir][a == Cursor::Anchor::current ? 0 : 1];
    case Part::past_run: break;
    }
    return split[dir][2];
}

bool reading_apart(const Table::Impl& t, const ReadPlan& p) { return t.db->pass(p.pass) != nullptr; }

db::Statement* statement(Table::Impl& t, ReadPlan& p, bool forward, Cursor::Anchor a, Part part, bool ids,
                         bool bounded = true) {
    if (p.pass >= 0 && t.db->pass(p.pass) && p.made_pass != t.db->passes[static_cast<std::size_t>(p.pass)].opened) {
        p.forget();
        p.made_pass = t.db->passes[static_cast<std::size_t>(p.pass)].opened;
    }
    auto& m = bounded ? made(p, forward, a, part, ids) : p.unbounded[forward ? 1 : 0];
    if (m.statement) return m.statement;
    if (m.sql.empty()) m.sql = read_sql(t, p, forward, a, part, ids, bounded);
    m.statement = reading(t, p).prepare(m.sql);
    return m.statement;
}

// A batch of a pass that finds rows by their ids: its rows, held until
// taken, come to at most 4 MiB, as its page cache does.
int ids_batch(const Table::Impl& t) {
    constexpr int kBytes = 4 << 20;
    return std::clamp(kBytes / std::max(t.decl.buffer_length(), 1), 512, 4096);
}

// The rows of `ids` (in reading order) into the cursor's rows ahead. Read
// in id order, most rows of a batch share a page with the one before, and
// each batch goes the other way from the last, so that it starts among the
// pages the last one left in the cache. But where the key's order comes
// back to its pages soon, its own order reads fewer: the order that read
// fewer pages a row is kept, the other tried again now and then. One query
// reads them all (a query a row would set up and tear down its cursor each
// time). False on an error.
bool rows_by_id(Table::Impl& t, ReadPlan& p, Cursor& c, const std::vector<std::int64_t>& ids) {
    if (!p.by_id.statement) {
        if (p.by_id.sql.empty()) {
            // Qualified: a field may share a name with a column of json_each.
            std::string columns = "t.\"_rid\", t.\"_ver\"";
            for (int fi : p.fetch) columns += ", t." + indexed::ident(t.decl.fields()[static_cast<std::size_t>(fi)].name);
            p.by_id.sql = "SELECT " + columns + ", j.key FROM json_each(?1) AS j CROSS JOIN " +
                          indexed::ident(t.decl.label()) + " AS t ON t.\"_rid\" = j.value";
        }
        p.by_id.statement = reading(t, p).prepare(p.by_id.sql);
        if (!p.by_id.statement) return false;
    }
    db::Statement* s = p.by_id.statement;
    constexpr int kTryAfter = 8;
    bool in_id_order = true;
    if (c.ids_cost[0] < 0) {
        in_id_order = false;
    } else if (c.ids_cost[1] >= 0) {
        in_id_order = c.ids_cost[1] <= c.ids_cost[0];
        if (++c.ids_since_tried >= kTryAfter) {
            in_id_order = !in_id_order;
            c.ids_since_tried = 0;
        }
    }
    std::vector<std::uint32_t> order(ids.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    if (in_id_order) {
        c.ids_down = !c.ids_down;
        if (c.ids_down) std::sort(order.begin(), order.end(), [&ids](auto a, auto b) { return ids[a] > ids[b]; });
        else std::sort(order.begin(), order.end(), [&ids](auto a, auto b) { return ids[a] < ids[b]; });
    }
    const std::uint64_t pages_before = db::pass_pages_read();
    std::string list = "[";
    for (std::uint32_t i : order) {
        if (list.size() > 1) list += ',';
        list += std::to_string(ids[i]);
    }
    list += ']';
    if (c.ahead.size() < ids.size()) c.ahead.resize(ids.size());
    std::vector<bool> found(ids.size(), false);
    const int at = 2 + static_cast<int>(p.fetch.size());
    Run run(s);
    s->bind_text_in_place(1, list);
    for (;;) {
        const auto r = s->step();
        if (r == db::Step::done) break;
        if (r == db::Step::error) return false;
        const auto k = s->column_int(at);
        if (k < 0 || static_cast<std::size_t>(k) >= order.size()) continue;
        const std::uint32_t i = order[static_cast<std::size_t>(k)];
        decode_row(t, p, *s, c.ahead[i]);
        found[i] = true;
    }
    // The ids and rows are read in one snapshot, so none goes missing; were
    // one to, the others keep their order.
    std::size_t n = 0;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (!found[i]) continue;
        if (n != i) std::swap(c.ahead[n], c.ahead[i]);
        ++n;
    }
    c.ahead_count = n;
    c.ids_cost[in_id_order ? 1 : 0] =
        static_cast<double>(db::pass_pages_read() - pages_before) / static_cast<double>(std::max<std::size_t>(n, 1));
    return true;
}

// A pragma's value on a connection; `otherwise` when it cannot be read.
std::int64_t pragma_of(db::Connection* c, const char* pragma, std::int64_t otherwise) {
    auto* s = c ? c->prepare(pragma) : nullptr;
    if (!s) return otherwise;
    Run run(s);
    return s->step() == db::Step::row ? s->column_int(0) : otherwise;
}

// Changes any other connection committed move it (this one writes nothing).
std::int64_t data_version(db::Connection& conn) { return pragma_of(&conn, "PRAGMA data_version", -1); }

// A connection's page cache setting.
std::int64_t cache_of(db::Connection* c) { return pragma_of(c, "PRAGMA cache_size", 0); }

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

namespace {
// The rows-ahead trust window needs no finer clock than a few milliseconds,
// and this one costs less than a read of the precise one per row.
Clock::time_point coarse_now() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
    return Clock::time_point(std::chrono::duration_cast<Clock::duration>(std::chrono::seconds(ts.tv_sec) +
                                                                         std::chrono::nanoseconds(ts.tv_nsec)));
}

void current(Table::Impl& t, ThreadState& st, const Cursor::Row& row, const ReadPlan* plan) {
    if (plan && !plan->project.empty()) {
        for (auto [offset, width] : plan->copies)
            std::memcpy(st.buf.data() + offset, row.image.data() + offset, static_cast<std::size_t>(width));
    } else {
        std::memcpy(st.buf.data(), row.image.data(), row.image.size());
    }
    st.have_current = true;
    st.cur_rid = row.rid;
    st.cur_ver = row.ver;
    st.cur_image.assign(row.image.begin(), row.image.end());
    st.cur_plan = plan && !plan->whole ? plan : nullptr;
    st.last_len = t.decl.record_length();
}

// The pending key values into the cursor, before its rows are overwritten.
void settle_keys(const Table::Impl& t, Cursor& c) {
    if (!c.keys_pending) return;
    indexed::key_values(t, c.order, c.ahead[c.keys_row].image.data(), c.keys);
    c.keys_pending = false;
}
}  // namespace

void take_row(Table::Impl& t, Cursor& c, ThreadState& st, const Cursor::Row& row, const ReadPlan* plan) {
    current(t, st, row, plan);
    c.anchor = Cursor::Anchor::current;
    c.rid = row.rid;
    c.keys_pending = false;
    if (c.order >= 0) indexed::key_values(t, c.order, row.image.data(), c.keys);
}

void take_ahead(Table::Impl& t, Cursor& c, ThreadState& st, std::size_t i, const ReadPlan* plan) {
    const Cursor::Row& row = c.ahead[i];
    current(t, st, row, plan);
    c.anchor = Cursor::Anchor::current;
    c.rid = row.rid;
    c.keys_pending = c.order >= 0;
    c.keys_row = i;
}

namespace indexed {

void key_values(const Table::Impl& t, int key, const char* image, std::vector<Value>& out) {
    auto& comps = t.decl.keys()[static_cast<std::size_t>(key)].components;
    out.resize(comps.size());
    for (std::size_t i = 0; i < comps.size(); ++i) {
        auto& f = t.decl.fields()[static_cast<std::size_t>(comps[i].field)];
        const char* p = image + f.offset;
        Value& v = out[i];
        switch (f.type) {
        case FieldType::STRING:
        case FieldType::MEMO:
            v.kind = Value::text;
            v.s.assign(clip(p, static_cast<std::size_t>(f.width)));
            break;
        case FieldType::RESERVED:
            v.kind = Value::blob;
            v.s.assign(p, static_cast<std::size_t>(f.width));
            break;
        default: v = field_value(f, image);
        }
    }
}

ReadPlan& view_plan(Table::Impl& t, int order, const std::vector<int>& project, const std::string& filter,
                    std::size_t filter_args, bool every, int pass) {
    return plan_for(t, order, project, filter, filter_args, every, pass);
}

std::int64_t count(Table::Impl& t, const ReadPlan& p, const std::vector<Value>& filter_args) {
    if (!require_open(t)) return 0;
    // A count right after openings together reads in their snapshot.
    Use use(*t.db, table_settings().busy_timeout_seconds, Sharing::opening);
    std::string where;
    if (p.order >= 0 && !p.every) where = t.nonempty[static_cast<std::size_t>(p.order)];
    if (!p.filter.empty()) where += (where.empty() ? "(" : " AND (") + p.filter + ")";
    db::Connection& conn = reading(t, p);
    auto* s = conn.prepare("SELECT count(*) FROM " + ident(t.decl.label()) + (where.empty() ? "" : " WHERE " + where));
    if (!s) return report(t, conn.last()), 0;
    Run run(s);
    int i = 1;
    for (auto& v : filter_args) bind_value(*s, i++, v);
    if (s->step() != db::Step::row) return report(t, conn.last()), 0;
    set_ok(t.error_name());
    return s->column_int(0);
}

int enter_pass(Table::Impl& t, bool held, bool driving) {
    if (!require_open(t)) return -1;
    Database& d = *t.db;
    // A reader holding its snapshot keeps writers out under a rollback journal.
    if (held && d.conn->journal() != db::Journal::wal) return -1;
    if (d.passes.empty()) d.passes.emplace_back();
    std::size_t slot = 0;
    if (held) {
        for (slot = 1; slot < d.passes.size() && d.passes[slot].conn; ++slot) {
        }
        if (slot == d.passes.size()) d.passes.emplace_back();
    }
    Database::Pass& p = d.passes[slot];
    // The shared one back from a pass that widened it starts small again.
    if (p.conn && p.views == 0 && p.wide) {
        if (p.conn->exec("PRAGMA cache_size=-512")) p.wide = false;
        else p.conn.reset();
    }
    if (!p.conn) {
        db::Result r;
        {
            db::PassCacheScope pass;
            p.conn = db::open_sqlite(d.path, d.options, r);
        }
        // A pass that reads one index or the table in order reads each page
        // once: a few pages do. One that finds rows by their ids widens it.
        if (!p.conn || !p.conn->exec("PRAGMA cache_size=-512")) {
            p.conn.reset();
            return -1;
        }
        p.wide = false;
        ++p.opened;
    }
    if (driving && !held) {
        const std::int64_t own = [&d] {
            Use use(d, 0);
            return cache_of(d.conn.get());
        }();
        if (own != 0 && p.conn->exec("PRAGMA cache_size=" + std::to_string(own))) p.wide = true;
    }
    ++p.views;
    return static_cast<int>(slot);
}

bool hold_pass(Table::Impl& t, int slot) {
    db::Connection* c = t.db ? t.db->pass(slot) : nullptr;
    if (!c) return false;
    Use use(*t.db, table_settings().busy_timeout_seconds);
    c->rollback();
    // The snapshot is taken at the first read, not at BEGIN.
    if (c->exec("BEGIN; SELECT count(*) FROM sqlite_master")) return true;
    report(t, c->last());
    c->rollback();
    return false;
}

namespace {
// The database, when it is still one of the process's (they may have been
// released meanwhile).
Database* known(Database* d) {
    for (auto& [path, db] : databases())
        if (db.get() == d) return d;
    return nullptr;
}
}  // namespace

void end_hold(Database* d, int slot) {
    if (db::Connection* c = known(d) ? d->pass(slot) : nullptr) c->rollback();
}

void leave_pass(Database* d, int slot) {
    if (!known(d) || !d->pass(slot)) return;
    Database::Pass& p = d->passes[static_cast<std::size_t>(slot)];
    if (--p.views > 0) return;
    p.views = 0;
    // The shared one stays for the next pass (opening it again read the
    // whole schema each time), its pages given back to the process.
    if (slot == 0 && !p.conn->in_transaction()) p.conn->shed_cache();
    else p.conn.reset();
}

void read_mapped(Table::Impl& t, bool on) {
    if (!t.db) return;
    Database& d = *t.db;
    // A mapped file on a network share answers a failed read with a signal
    // that ends the program, not with an error the read reports.
    if (on && d.options.network_filesystem) return;
    if (on) {
        if (d.mapped_users++ > 0) return;  // already mapped for another user
    } else if (d.mapped_users == 0 || --d.mapped_users > 0) {
        return;  // never mapped, or another user still reads through it
    }
    Use use(d, 0);
    // SQLite caps the size at its build's largest; beyond it, pages are read.
    d.conn->exec(on ? "PRAGMA mmap_size=1099511627776" : "PRAGMA mmap_size=0");
}

namespace {

// The record-order plan, which fetches every field: gets use its columns.
const ReadPlan& whole_plan(Table::Impl& t) { return plan_for(t, -1, {}, {}, 0); }

// Runs a query that reads whole rows into `out`; false on an error (reported).
bool fetch(Table::Impl& t, const std::string& sql, const std::vector<Value>& args, std::vector<Cursor::Row>& out) {
    auto* s = t.db->conn->prepare(sql);
    if (!s) return fail_with(t, *t.db);
    Run run(s);
    int i = 1;
    for (auto& v : args) bind_value(*s, i++, v);
    const ReadPlan& whole = whole_plan(t);
    for (;;) {
        auto r = s->step();
        if (r == db::Step::done) return true;
        if (r == db::Step::error) return fail_with(t, *t.db);
        out.emplace_back();
        decode_row(t, whole, *s, out.back());
    }
}

}  // namespace

bool read(Table::Impl& t, Cursor& c, bool forward, ThreadState& st, ReadPlan* plan,
          const std::vector<Value>* filter_args) {
    if (!require_open(t)) return false;
    if (!plan) plan = &plan_for(t, c.order, {}, {}, 0);
    // Rows read ahead serve the reads that follow at once (a page fill, a
    // report's loop) as long as this process wrote nothing; other stations'
    // changes are seen at the next query, at most a moment later. After a
    // wait for the user the cursor always seeks afresh. (Placing a cursor
    // drops its rows ahead, so those left follow its anchor.) Serving them
    // needs the connection for nothing but its change count.
    if (c.ahead_count > 0 && (c.ahead_next < c.ahead_count || c.ahead_end) && c.ahead_forward == forward) {
        auto trust = t.quickscan ? std::chrono::milliseconds(1000) : std::chrono::milliseconds(50);
        // A batch found by ids takes longer to print than that; while no
        // connection has committed since it was read, its rows still hold.
        auto unchanged = [&] {
            if (c.ahead_version < 0 || !reading_apart(t, *plan)) return false;
            Use use(*t.db, table_settings().busy_timeout_seconds);
            if (data_version(reading(t, *plan)) != c.ahead_version) return false;
            c.ahead_time = coarse_now();
            return true;
        };
        if (t.db->conn->change_stamp() == c.ahead_stamp && (coarse_now() - c.ahead_time < trust || unchanged())) {
            if (c.ahead_next == c.ahead_count) {
                // The query that read them found the end after them: a page
                // short of full needs no second query to learn it.
                c.want = 0;
                settle_keys(t, c);
                c.drop_ahead();
                set_error(code::end_of_records, {}, t.error_name());
                return false;
            }
            if (c.want > 0) --c.want;
            take_ahead(t, c, st, c.ahead_next++, plan);
            set_ok(t.error_name());
            return true;
        }
    }
    Use use(*t.db, table_settings().busy_timeout_seconds, Sharing::reading);
    SharedRead shared(*t.db, reading(t, *plan));
    // Record order has no value to start at: it reads from its start.
    const Cursor::Anchor anchor = c.order < 0 && c.anchor == Cursor::Anchor::value ? Cursor::Anchor::start : c.anchor;
    bool began = false;  // a read transaction of this read's own
    auto failed = [&] {
        report(t, reading(t, *plan).last());
        if (began) reading(t, *plan).rollback();
        return false;
    };
    // 4 MiB for a pass that finds rows by their ids: more of them are found
    // without a read of the file.
    if (plan->looks_up && reading_apart(t, *plan)) {
        Database::Pass& pass = t.db->passes[static_cast<std::size_t>(plan->pass)];
        if (!pass.wide && !pass.conn->exec("PRAGMA cache_size=-4096")) return failed();
        pass.wide = true;
    }
    // The rows the caller said it needs; else a first read fetches a page's
    // worth (a browse page and its edge row) and reading on fetches more; a
    // pass, which reads on to its end, the most, as each query begins a read
    // of its own.
    // A pass that finds rows by their ids reads a batch's ids from the index
    // alone, then the rows (see rows_by_id): a table larger than the cache
    // is then read about once a batch rather than once a row. (A filter may
    // be one an index of its own serves: those read as they always did.)
    const bool by_ids = plan->looks_up && reading_apart(t, *plan) && plan->filter.empty();
    const int batch = c.want > 0                 ? c.want
                      : by_ids                   ? ids_batch(t)
                      : reading_apart(t, *plan)  ? 512
                      : t.quickscan              ? 128
                      : c.fetched                ? 64
                                                 : 24;
    // A caller sure of few rows from the start (a short list read again)
    // has them read with no LIMIT: SQLite sorts a bounded query's rows in a
    // temporary b-tree it builds and zeroes at every run, which costs more
    // than the few rows themselves; unbounded, it sorts them in memory. The
    // rows taken stop at the batch all the same (were there many more after
    // all, that one read sorts every one).
    const bool unbounded = std::exchange(c.few, false) && c.want > 0 && anchor == Cursor::Anchor::start && !by_ids;
    c.want = 0;
    settle_keys(t, c);
    c.drop_ahead();
    std::vector<std::int64_t> ids;
    auto listed = [&] { return by_ids ? ids.size() : c.ahead_count; };
    // The ids and their rows in one snapshot.
    if (by_ids && !reading(t, *plan).in_transaction()) {
        if (!reading(t, *plan).begin(false)) return failed();
        began = true;
    }
    // Runs one query of the read, its rows after those of the one before.
    auto query = [&](Part part) {
        auto* s = statement(t, *plan, forward, anchor, part, by_ids, !unbounded);
        if (!s) return false;
        auto& args = t.last_read_args;
        args.clear();
        if (seek_values(t, plan->order, anchor)) {
            args.insert(args.end(), c.keys.begin(), c.keys.end());
            if (part != Part::past_run && (anchor == Cursor::Anchor::position || anchor == Cursor::Anchor::current))
                args.push_back(int_value(c.rid));
        }
        if (filter_args) args.insert(args.end(), filter_args->begin(), filter_args->end());
        if (!unbounded) args.push_back(int_value(batch - static_cast<int>(listed())));
        Run run(s);
        int i = 1;
        for (auto& v : args) bind_value(*s, i++, v);
        for (;;) {
            if (unbounded && listed() >= static_cast<std::size_t>(batch)) break;
            auto r = s->step();
            if (r == db::Step::done) break;
            if (r == db::Step::error) return false;
            if (by_ids) {
                ids.push_back(s->column_int(0));
                continue;
            }
            if (c.ahead.size() <= c.ahead_count) c.ahead.emplace_back();
            decode_row(t, *plan, *s, c.ahead[c.ahead_count++]);
        }
        t.last_read_sql =
            unbounded ? &plan->unbounded[forward ? 1 : 0].sql : &made(*plan, forward, anchor, part, by_ids).sql;
        return true;
    };
    if (!split(t, *plan, anchor)) {
        if (!query(Part::whole)) return failed();
    } else if (!query(Part::run) || (listed() < static_cast<std::size_t>(batch) && !query(Part::past_run))) {
        return failed();
    }
    if (by_ids && !rows_by_id(t, *plan, c, ids)) return failed();
    const std::int64_t version = by_ids ? data_version(reading(t, *plan)) : -1;
    if (began && !reading(t, *plan).commit()) return failed();
    began = false;
    c.fetched = true;
    shared.keep();
    if (filter_args) t.view_reads += static_cast<std::int64_t>(c.ahead_count);
    if (c.ahead_count == 0) {
        set_error(code::end_of_records, {}, t.error_name());
        return false;
    }
    c.ahead_next = 1;
    c.ahead_end = listed() < static_cast<std::size_t>(batch);
    c.ahead_forward = forward;
    c.ahead_stamp = t.db->conn->change_stamp();
    c.ahead_version = version;
    c.ahead_time = coarse_now();
    take_ahead(t, c, st, 0, plan);
    set_ok(t.error_name());
    return true;
}

void complete_current(Table::Impl& t, ThreadState& st, int key) {
    const ReadPlan* p = st.cur_plan;
    if (!p || !st.have_current || !t.open || !t.db) return;
    if (key >= 0) {
        bool covered = true;
        for (auto& c : t.decl.keys()[static_cast<std::size_t>(key)].components)
            if (std::find(p->fetch.begin(), p->fetch.end(), c.field) == p->fetch.end()) covered = false;
        if (covered) return;
    }
    // Another key's position: the fields the view left out, read by row id;
    // the buffer and the error state stay as they are.
    ErrorState keep = current_error();
    {
        Use use(*t.db, table_settings().busy_timeout_seconds);
        std::vector<Cursor::Row> rows;
        if (fetch(t, "SELECT " + t.columns + " FROM " + ident(t.decl.label()) + " WHERE \"_rid\" = ?1",
                  {int_value(st.cur_rid)}, rows) &&
            !rows.empty()) {
            st.cur_image = std::move(rows[0].image);
            st.cur_plan = nullptr;
        }
    }
    restore_error(std::move(keep));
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
    // As a count: in the snapshot of openings together, when they kept one.
    Use use(*t.db, table_settings().busy_timeout_seconds, Sharing::opening);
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

namespace {

// Whether the row's key values are those sought, as the key compares them.
bool same_key_values(const Table::Impl& t, int key, const Value* sought, const char* image) {
    const TableDecl::Key& k = t.decl.keys()[static_cast<std::size_t>(key)];
    const std::vector<Value> row = key_values(t, key, image);
    for (std::size_t i = 0; i < row.size(); ++i) {
        const Value& a = sought[i];
        const Value& b = row[i];
        const double wanted = a.kind == Value::real ? a.r : static_cast<double>(a.i);
        switch (b.kind) {
        case Value::integer:
            if (a.kind == Value::real ? a.r != static_cast<double>(b.i) : a.i != b.i) return false;
            break;
        case Value::real:
            if (wanted != b.r) return false;
            break;
        case Value::text:
        case Value::blob:
            if (k.nocase ? fold(a.s) != fold(b.s) : a.s != b.s) return false;
            break;
        }
    }
    return true;
}

}  // namespace

void get_rid(Table::Impl& t, std::int64_t rid, int key, std::vector<Value> values, const Identity& identity) {
    if (!require_open(t)) return;
    Use use(*t.db, table_settings().busy_timeout_seconds, Sharing::reading);
    SharedRead shared(*t.db, *t.db->conn);
    // The record must still carry the key values the position holds: a
    // row id alone may have been given to another record (by a writer that
    // does not keep ids unique), and that one is not the record sought.
    // The query's text is made once per key: a list's refresh gets its
    // selected record this way every time.
    const auto slot = static_cast<std::size_t>(key + 1);
    if (t.rid_sql.size() <= slot) t.rid_sql.resize(slot + 1);
    Table::Impl::RidSql& made = t.rid_sql[slot];
    if (made.sql.empty() || made.values != values.size()) {
        std::string where = "\"_rid\" = ?1";
        if (key >= 0) {
            const auto terms = order_terms(t, key, true, false);
            for (std::size_t i = 0; i < terms.size() && i < values.size(); ++i)
                where += " AND " + terms[i].name + " = " + param(terms[i], i + 1);
        }
        made = {values.size(), "SELECT " + t.columns + " FROM " + ident(t.decl.label()) + " WHERE " + where};
    }
    if (!made.statement) made.statement = t.db->conn->prepare(made.sql);
    db::Statement* s = made.statement;
    if (!s) return (void)fail_with(t, *t.db);
    auto& st = t.state();
    // Read into the thread's own row, whose storage the next get reuses.
    Cursor::Row& row = st.got;
    bool found = false;
    {
        Run run(s);
        s->bind_int(1, rid);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const auto at = static_cast<int>(i) + 2;
            if (values[i].kind == Value::text) s->bind_text_in_place(at, values[i].s);
            else bind_value(*s, at, values[i]);
        }
        for (;;) {
            const auto r = s->step();
            if (r == db::Step::done) break;
            if (r == db::Step::error) return (void)fail_with(t, *t.db);
            if (!found) decode_row(t, whole_plan(t), *s, row);
            found = true;
        }
    }
    shared.keep();
    // Whatever the identity then says, the query answers only a row holding
    // the position's key values; checked first, so that a query that lost
    // its key terms is not taken for another station's change.
    if (found && key >= 0 && !same_key_values(t, key, values.data(), row.image.data()))
        broken("table layer", "a position of " + std::string(t.decl.label()) + " reached row " + std::to_string(rid) +
                                  ", which holds other values of its key");
    // Nor a record that shares those values but not the identity read: a
    // duplicate of a key that allows them is another record.
    if (!found || !identity.admits(identity_of(t, row.image.data()), row.ver)) {
        set_error(code::not_found, {}, t.error_name());
        return;
    }
    int order = st.cursor.order;
    st.cursor = Cursor{};
    st.cursor.order = order;
    take_row(t, st.cursor, st, row, nullptr);
    set_ok(t.error_name());
}

std::int64_t records(Table::Impl& t) {
    if (!require_open(t)) return 0;
    Use use(*t.db, table_settings().busy_timeout_seconds);
    // A count reads a whole index: while the passes have their connection,
    // outside a transaction (whose rows only this one sees), through that.
    db::Connection& conn = t.db->pass(0) && t.db->tx_thread == 0 ? *t.db->pass(0) : *t.db->conn;
    auto* s = conn.prepare("SELECT count(*) FROM " + ident(t.decl.label()));
    if (!s) return report(t, conn.last()), 0;
    Run run(s);
    if (s->step() != db::Step::row) return report(t, conn.last()), 0;
    set_ok(t.error_name());
    return s->column_int(0);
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
    if (!t.db || !t.last_read_sql) return plan;
    auto* s = t.db->conn->prepare("EXPLAIN QUERY PLAN " + *t.last_read_sql);
    if (!s) return plan;
    Run run(s);
    int i = 1;
    for (auto& v : t.last_read_args) bind_value(*s, i++, v);
    while (s->step() == db::Step::row) plan.emplace_back(s->column_text(3));
    return plan;
}

std::int64_t cache_size(Table& table) {
    auto& t = table.impl();
    return t.db ? cache_of(t.db->conn.get()) : 0;
}

std::int64_t pass_cache_size(Table& table) {
    auto& t = table.impl();
    return t.db ? cache_of(t.db->pass(0)) : 0;
}

std::int64_t pass_cache_bytes(Table& table) {
    auto& t = table.impl();
    if (!t.db || t.db->passes.empty() || !t.db->passes[0].conn) return 0;
    return t.db->passes[0].conn->cache_bytes();
}
}  // namespace testing

}  // namespace rt::detail
