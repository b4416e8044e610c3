#include "runtime/table/view.h"

#include <cstring>
#include <string>

#include "runtime/table/impl.h"
#include "runtime/values/codepage.h"

namespace rt {

Predicate Predicate::compare(Op op, const Field& field, Operand value, bool nocase) {
    Predicate p;
    p.op_ = op;
    p.field_name_ = field.decl().name;
    p.value_ = std::move(value);
    p.nocase_ = nocase;
    return p;
}

Predicate Predicate::combine(Op op, std::vector<Predicate> parts) {
    Predicate p;
    p.op_ = op;
    p.parts_ = std::move(parts);
    return p;
}

void Predicate::compile(const Table& table, Compiled& out) const {
    auto& decl = table.decl();
    switch (op_) {
    case Op::always: out.sql += "1"; return;
    case Op::all_of:
    case Op::any_of: {
        if (parts_.empty()) {
            out.sql += op_ == Op::all_of ? "1" : "0";
            return;
        }
        out.sql += "(";
        for (std::size_t i = 0; i < parts_.size(); ++i) {
            if (i) out.sql += op_ == Op::all_of ? " AND " : " OR ";
            parts_[i].compile(table, out);
        }
        out.sql += ")";
        return;
    }
    case Op::negate:
        out.sql += "NOT (";
        if (parts_.empty()) out.sql += "1";
        else parts_[0].compile(table, out);
        out.sql += ")";
        return;
    default: break;
    }
    int fi = decl.field_index(field_name_);
    auto& f = decl.fields()[static_cast<std::size_t>(fi)];
    bool text = f.type == FieldType::STRING || f.type == FieldType::MEMO;
    Operand v = value_;
    // The value takes the stored form of the field.
    if (text && v.kind != Operand::text) {
        v.s = v.kind == Operand::integer ? std::to_string(v.i) : std::to_string(v.r);
        v.kind = Operand::text;
    }
    if (text) {
        while (!v.s.empty() && v.s.back() == ' ') v.s.pop_back();
    }
    if (!text && v.kind == Operand::text) {
        v.r = std::strtod(v.s.c_str(), nullptr);
        v.kind = Operand::real;
    }
    if (f.type == FieldType::DECIMAL) {
        double scale = 1;
        for (int i = 0; i < f.places; ++i) scale *= 10;
        double units = (v.kind == Operand::integer ? static_cast<double>(v.i) : v.r) * scale;
        v.kind = Operand::real;
        v.r = units;
    }
    out.args.push_back(v);
    std::string param = "?";
    param += std::to_string(out.args.size());
    std::string col = detail::indexed::ident(f.name);
    const char* ops[] = {"", " = ", " <> ", " < ", " <= ", " > ", " >= "};
    if (op_ == Op::starts_with) {
        out.sql += "vlm_starts(" + col + ", " + param + (nocase_ ? ", 1)" : ", 0)");
    } else {
        if (text && nocase_) param += " COLLATE VLMNOCASE";
        out.sql += col + ops[static_cast<int>(op_)] + param;
    }
}

namespace where {
namespace {
Predicate::Operand num(std::int64_t v) {
    Predicate::Operand o;
    o.i = v;
    return o;
}
Predicate::Operand real(double v) {
    Predicate::Operand o;
    o.kind = Predicate::Operand::real;
    o.r = v;
    return o;
}
Predicate::Operand str(std::string_view v) {
    Predicate::Operand o;
    o.kind = Predicate::Operand::text;
    o.s = std::string(v);
    return o;
}
using Op = Predicate::Op;
}  // namespace

Predicate eq(const Field& f, std::int64_t v) { return Predicate::compare(Op::eq, f, num(v), false); }
Predicate eq(const Field& f, double v) { return Predicate::compare(Op::eq, f, real(v), false); }
Predicate eq(const Field& f, std::string_view v, bool nocase) { return Predicate::compare(Op::eq, f, str(v), nocase); }
Predicate ne(const Field& f, std::int64_t v) { return Predicate::compare(Op::ne, f, num(v), false); }
Predicate ne(const Field& f, std::string_view v, bool nocase) { return Predicate::compare(Op::ne, f, str(v), nocase); }
Predicate lt(const Field& f, std::int64_t v) { return Predicate::compare(Op::lt, f, num(v), false); }
Predicate le(const Field& f, std::int64_t v) { return Predicate::compare(Op::le, f, num(v), false); }
Predicate gt(const Field& f, std::int64_t v) { return Predicate::compare(Op::gt, f, num(v), false); }
Predicate ge(const Field& f, std::int64_t v) { return Predicate::compare(Op::ge, f, num(v), false); }
Predicate lt(const Field& f, double v) { return Predicate::compare(Op::lt, f, real(v), false); }
Predicate le(const Field& f, double v) { return Predicate::compare(Op::le, f, real(v), false); }
Predicate gt(const Field& f, double v) { return Predicate::compare(Op::gt, f, real(v), false); }
Predicate ge(const Field& f, double v) { return Predicate::compare(Op::ge, f, real(v), false); }
Predicate ge(const Field& f, std::string_view v, bool nocase) { return Predicate::compare(Op::ge, f, str(v), nocase); }
Predicate le(const Field& f, std::string_view v, bool nocase) { return Predicate::compare(Op::le, f, str(v), nocase); }
Predicate between(const Field& f, std::int64_t low, std::int64_t high) { return all_of({ge(f, low), le(f, high)}); }
Predicate starts_with(const Field& f, std::string_view prefix, bool nocase) {
    return Predicate::compare(Op::starts_with, f, str(prefix), nocase);
}
Predicate all_of(std::vector<Predicate> parts) { return Predicate::combine(Op::all_of, std::move(parts)); }
Predicate any_of(std::vector<Predicate> parts) { return Predicate::combine(Op::any_of, std::move(parts)); }
Predicate negate(Predicate p) { return Predicate::combine(Op::negate, {std::move(p)}); }
}  // namespace where

struct View::State {
    Table& table;
    int order;
    std::vector<int> project;
    std::vector<detail::Value> filter_args;
    detail::ReadPlan* plan = nullptr;
    detail::Cursor cursor;
    bool open = false;
    bool have = false;
    std::int64_t rid = 0;
    // The mark of the record last read, taken as it is read: a list's rows
    // copy it whole.
    std::string current;
    // The position of the record last read, made when first asked for.
    std::string position;
    bool position_made = false;
    std::vector<char> scratch;          // a record image that position_of() fills
    // Where the identity's fields lie in the record, as runs (offset, width).
    std::vector<std::pair<int, int>> spans;
    bool spans_made = false;
    // What a mark copies of a record: the order's key fields, then (after
    // the row id) the identity's runs when the rows hold it; for the plan
    // they were worked out for.
    std::vector<std::pair<int, int>> key_runs, id_runs;
    std::size_t mark_size = 0;
    const detail::ReadPlan* marks_of = nullptr;
    detail::Database* apart = nullptr;  // the database whose pass connection it reads through
    int pass = -1;                      // and which of them
    bool held = false;                  // that connection is the view's own, holding its snapshot
    std::vector<detail::Value> noted{};  // note_value()'s

    // The record last read is the one the cursor stands after.
    bool at_last_read() const { return have && cursor.anchor == detail::Cursor::Anchor::current && cursor.rid == rid; }
    bool is_last_read(std::string_view p) {
        if (!at_last_read()) return false;
        return p == made_position();
    }
    // Whether the view's rows hold the identity of their records.
    bool holds_identity() const { return order >= 0 && plan && plan->identity; }
    const std::vector<std::pair<int, int>>& identity_spans();
    // A mark's bytes before the identity's fields: order, key fields, row id.
    std::size_t mark_head() const;
    void take_mark(const char* image);
    void back_onto_last_read();
    std::string position_of(std::string_view mark);
    const std::string& made_position() {
        if (!position_made) {
            position = position_of(current);
            position_made = true;
        }
        return position;
    }
};

View::View(Table& table, std::vector<std::string> fields, Key order, Predicate filter)
    : s_(std::make_unique<State>(State{table, order.index, {}, {}, nullptr, {}, false, false, 0, {}, {}, false, {}, {}, false, {}, {}, 0, nullptr})) {
    detail::check_key(table.decl(), order);
    for (auto& n : fields) {
        const int fi = table.decl().field_index(n);
        if (fi < 0) table.field(n);  // an unknown name is a programming error
        s_->project.push_back(fi);
    }
    prepare(std::move(filter), Rows::keyed);
}

View::View(Table& table, Key order, std::span<const FieldRef> fields, Predicate filter, Rows rows)
    : s_(std::make_unique<State>(State{table, order.index, {}, {}, nullptr, {}, false, false, 0, {}, {}, false, {}, {}, false, {}, {}, 0, nullptr})) {
    detail::check_key(table.decl(), order);
    s_->project.reserve(fields.size());
    for (const FieldRef& f : fields) {
        table.field(f);  // a handle of another table is a programming error
        s_->project.push_back(f.index);
    }
    prepare(std::move(filter), rows);
}

namespace {
void add_values(const Predicate::Compiled& c, std::vector<detail::Value>& out) {
    for (auto& a : c.args) {
        detail::Value v;
        v.kind = a.kind == Predicate::Operand::text ? detail::Value::text
                 : a.kind == Predicate::Operand::real ? detail::Value::real
                                                      : detail::Value::integer;
        v.i = a.i;
        v.r = a.r;
        v.s = a.s;
        out.push_back(std::move(v));
    }
}
}  // namespace

void View::prepare(Predicate filter, Rows rows) {
    Table& table = s_->table;
    Predicate::Compiled c;
    if (filter.op() != Predicate::Op::always) filter.compile(table, c);
    add_values(c, s_->filter_args);
    if (table.decl().spec().driver == Driver::indexed) {
        auto& plan =
            detail::indexed::view_plan(table.impl(), s_->order, s_->project, c.sql, c.args.size(), rows == Rows::all);
        s_->plan = &plan;
        if (!plan.spare.empty()) {
            s_->cursor.ahead = std::move(plan.spare.back());
            plan.spare.pop_back();
        }
    }
}

View::~View() {
    // A list opens a view of the same shape again and again. A pass's
    // batches of rows found by their ids are too large to keep.
    if (s_->plan && s_->plan->spare.size() < 4 && !s_->cursor.ahead.empty() && s_->cursor.ahead.size() <= 512)
        s_->plan->spare.push_back(std::move(s_->cursor.ahead));
    if (s_->apart) detail::indexed::leave_pass(s_->apart, s_->pass);
}

void View::open() {
    if (!s_->table.is_open() || !s_->plan) {
        detail::set_error(code::driver, "Table is not open", s_->table.impl().error_name());
        return;
    }
    if (s_->held && !detail::indexed::hold_pass(s_->table.impl(), s_->pass)) return;
    s_->open = true;
    // Opened again: no record read yet, as when new.
    s_->have = false;
    s_->position_made = false;
    set();
}

void View::close() {
    if (s_->held) detail::indexed::end_hold(s_->apart, s_->pass);
    s_->open = false;
    s_->cursor.place(s_->order, detail::Cursor::Anchor::start);
    detail::set_ok(s_->table.impl().error_name());
}

void View::set() {
    s_->cursor.place(s_->order, detail::Cursor::Anchor::start);
    detail::set_ok(s_->table.impl().error_name());
}

void View::set_value() {
    set();
    if (s_->order >= 0) {
        s_->cursor.anchor = detail::Cursor::Anchor::value;
        detail::indexed::key_values(s_->table.impl(), s_->order, s_->table.record(), s_->cursor.keys);
    }
}

namespace {
// A position of the view's order into a placed cursor.
bool place_at(Table& table, int order, std::string_view position, detail::Cursor& c, detail::Cursor::Anchor a) {
    int key = -1;
    std::vector<detail::Value> values;
    std::int64_t rid = 0;
    auto& t = table.impl();
    if (!detail::decode_position(t, position, key, values, rid) || key != order) {
        detail::set_error(code::not_found, "Invalid position", t.error_name());
        return false;
    }
    c.place(key, a);
    c.keys = std::move(values);
    c.rid = rid;
    detail::set_ok(t.error_name());
    return true;
}
}  // namespace

void View::reset(std::string_view position) {
    auto& s = *s_;
    if (s.is_last_read(position)) return s.back_onto_last_read();
    place_at(s.table, s.order, position, s.cursor, detail::Cursor::Anchor::position);
}

void View::again() {
    auto& s = *s_;
    // Where the view still stands after it, no position need be made.
    if (s.at_last_read()) return s.back_onto_last_read();
    reset(position());
}

// Back onto the record last read: the rows read after it stay ahead.
void View::State::back_onto_last_read() {
    auto& c = cursor;
    c.anchor = detail::Cursor::Anchor::position;
    c.fetched = false;
    c.want = 0;
    if (c.ahead_next > 0 && c.ahead_next <= c.ahead_count && c.ahead[c.ahead_next - 1].rid == rid) --c.ahead_next;
    else c.drop_ahead();
    detail::set_ok(table.impl().error_name());
}

void View::reset_after(std::string_view position) {
    auto& s = *s_;
    if (s.is_last_read(position)) {
        s.cursor.want = 0;
        detail::set_ok(s.table.impl().error_name());
        return;
    }
    place_at(s.table, s.order, position, s.cursor, detail::Cursor::Anchor::current);
}

void View::resume_after(std::string_view mark_of) {
    auto& s = *s_;
    if (s.at_last_read()) {
        if (s.current == mark_of) {
            s.cursor.want = 0;
            detail::set_ok(s.table.impl().error_name());
            return;
        }
    }
    place_at(s.table, s.order, position_of(mark_of), s.cursor, detail::Cursor::Anchor::current);
}

void View::expect(int records, bool all) {
    s_->cursor.want = records > 0 ? records : 0;
    s_->cursor.few = all && records > 0;
}

std::int64_t View::count() {
    auto& s = *s_;
    if (s.plan) return detail::indexed::count(s.table.impl(), *s.plan, s.filter_args);
    // Other drivers: read through.
    open();
    std::int64_t n = 0;
    for (next(); table_error() == code::none; next()) ++n;
    if (table_error() == code::end_of_records) detail::set_ok(s.table.impl().error_name());
    return n;
}

void View::read_apart(Apart how) { (void)pass_through(false, how == Apart::driving); }

bool View::read_as_opened() { return pass_through(true); }

bool View::pass_through(bool held, bool driving) {
    auto& s = *s_;
    if (!s.plan || s.plan->pass >= 0 || in_transaction()) return false;
    const int slot = detail::indexed::enter_pass(s.table.impl(), held, driving);
    if (slot < 0) return false;
    s.apart = s.table.impl().db;
    s.pass = slot;
    s.held = held;
    const detail::ReadPlan& p = *s.plan;
    s.plan = &detail::indexed::view_plan(s.table.impl(), p.order, p.project, p.filter, p.filter_args, p.every, slot);
    s.cursor.drop_ahead();
    return true;
}

void View::read(bool forward) {
    auto& s = *s_;
    auto& t = s.table.impl();
    if (!s.open) {
        detail::set_error(code::driver, "View is not open", t.error_name());
        return;
    }
    auto& st = t.state();
    if (detail::indexed::read(t, s.cursor, forward, st, s.plan, &s.filter_args)) {
        s.have = true;
        s.rid = st.cur_rid;
        s.take_mark(st.cur_image.data());
        s.position_made = false;
    }
}

void View::next() { read(true); }
void View::previous() { read(false); }

const std::string& View::position() const {
    static const std::string none;
    auto& s = *s_;
    if (!s.have) return none;
    return s.made_position();
}

const std::vector<std::pair<int, int>>& View::State::identity_spans() {
    if (!spans_made) {
        // The identity's fields lie mostly side by side: copied as runs.
        auto& t = table.impl();
        for (auto& id : t.identity) {
            auto& f = t.decl.fields()[static_cast<std::size_t>(id.field)];
            if (!spans.empty() && spans.back().first + spans.back().second == f.offset) spans.back().second += f.width;
            else spans.emplace_back(f.offset, f.width);
        }
        spans_made = true;
    }
    return spans;
}

std::size_t View::State::mark_head() const {
    std::size_t size = sizeof order + sizeof rid;
    auto& t = table.impl();
    if (order >= 0)
        for (auto& c : t.decl.keys()[static_cast<std::size_t>(order)].components)
            size += static_cast<std::size_t>(t.decl.fields()[static_cast<std::size_t>(c.field)].width);
    return size;
}

// The order, its key fields, the row id and the identity's fields as read,
// not its digests: hashing every key's fields of every row a list shows
// cost more than reading the row.
void View::State::take_mark(const char* image) {
    if (marks_of != plan || mark_size == 0) {
        auto& t = table.impl();
        key_runs.clear();
        if (order >= 0)
            for (auto& c : t.decl.keys()[static_cast<std::size_t>(order)].components) {
                auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
                key_runs.emplace_back(f.offset, f.width);
            }
        id_runs.clear();
        if (holds_identity()) id_runs = identity_spans();
        mark_size = mark_head();
        for (auto [offset, width] : id_runs) mark_size += static_cast<std::size_t>(width);
        marks_of = plan;
    }
    current.resize(mark_size);  // every byte written below
    char* p = current.data();
    std::memcpy(p, &order, sizeof order);
    p += sizeof order;
    for (auto [offset, width] : key_runs) {
        std::memcpy(p, image + offset, static_cast<std::size_t>(width));
        p += width;
    }
    std::memcpy(p, &rid, sizeof rid);
    p += sizeof rid;
    for (auto [offset, width] : id_runs) {
        std::memcpy(p, image + offset, static_cast<std::size_t>(width));
        p += width;
    }
}

void View::mark(std::string& out) const {
    if (s_->have) out = s_->current;
    else out.clear();
}

std::string View::position_of(std::string_view mark) const { return s_->position_of(mark); }

std::string View::State::position_of(std::string_view mark) {
    auto& t = table.impl();
    int of = 0;
    std::int64_t id_rid = 0;
    if (mark.size() < sizeof of + sizeof id_rid) return {};
    std::memcpy(&of, mark.data(), sizeof of);
    if (of != order) return {};
    std::size_t at = sizeof of;
    scratch.resize(static_cast<std::size_t>(t.decl.buffer_length()));
    if (of >= 0)
        for (auto& c : t.decl.keys()[static_cast<std::size_t>(of)].components) {
            auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
            const auto width = static_cast<std::size_t>(f.width);
            if (mark.size() < at + width + sizeof id_rid) return {};
            std::memcpy(scratch.data() + f.offset, mark.data() + at, width);
            at += width;
        }
    std::memcpy(&id_rid, mark.data() + at, sizeof id_rid);
    at += sizeof id_rid;
    // After the row id, the identity's fields when the view's rows hold them.
    detail::Identity id;
    if (at < mark.size()) {
        std::size_t size = 0;
        for (auto [offset, width] : identity_spans()) size += static_cast<std::size_t>(width);
        if (of < 0 || mark.size() - at != size) return {};
        for (auto [offset, width] : identity_spans()) {
            std::memcpy(scratch.data() + offset, mark.data() + at, static_cast<std::size_t>(width));
            at += static_cast<std::size_t>(width);
        }
        id = detail::identity_of(t, scratch.data());
    }
    std::string out;
    detail::encode_position(t, of, scratch.data(), id_rid, out, id);
    return out;
}

bool View::same(std::string_view a, std::string_view b) const {
    if (a == b) return true;
    // Apart from the identity's fields, byte for byte; those as their
    // digests take them (a key that ignores case, blanks at the end).
    const std::size_t head = s_->mark_head();
    if (a.size() < head || b.size() < head || a.substr(0, head) != b.substr(0, head)) return false;
    const std::string at = position_of(a);
    return !at.empty() && at == position_of(b);
}

void View::note_value() {
    auto& s = *s_;
    if (s.order >= 0) detail::indexed::key_values(s.table.impl(), s.order, s.table.record(), s.noted);
}

namespace {
// One key component as the read's query compares it.
int compare_part(const detail::Value& a, const detail::Value& b, bool nocase) {
    using V = detail::Value;
    if (a.kind == V::text || a.kind == V::blob) {
        if (nocase && a.kind == V::text) return compare_nocase(a.s, b.s);
        const int c = a.s.compare(b.s);
        return (c > 0) - (c < 0);
    }
    if (a.kind == V::integer && b.kind == V::integer) return (a.i > b.i) - (a.i < b.i);
    const double x = a.kind == V::real ? a.r : static_cast<double>(a.i);
    const double y = b.kind == V::real ? b.r : static_cast<double>(b.i);
    return (x > y) - (x < y);
}
}  // namespace

bool View::at_or_after_noted(std::string_view mark) const {
    auto& s = *s_;
    if (s.order < 0) return true;
    auto& t = s.table.impl();
    const TableDecl::Key& k = t.decl.keys()[static_cast<std::size_t>(s.order)];
    // The key's fields from the mark (after its order), in a record image.
    int of = 0;
    std::size_t at = sizeof of;
    if (mark.size() < at) return false;
    std::memcpy(&of, mark.data(), sizeof of);
    if (of != s.order) return false;
    s.scratch.resize(static_cast<std::size_t>(t.decl.buffer_length()));
    for (auto& c : k.components) {
        auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
        const auto width = static_cast<std::size_t>(f.width);
        if (mark.size() < at + width) return false;
        std::memcpy(s.scratch.data() + f.offset, mark.data() + at, width);
        at += width;
    }
    const std::vector<detail::Value> row = detail::indexed::key_values(t, s.order, s.scratch.data());
    for (std::size_t i = 0; i < row.size() && i < s.noted.size(); ++i) {
        int c = compare_part(row[i], s.noted[i], k.nocase);
        if (k.components[i].descending) c = -c;
        if (c != 0) return c > 0;
    }
    return true;
}

// Short batches one after another change the same index pages again and
// again: while a sweep through the index runs, its database copies the log
// back only every kSpread pages, so such a page is copied once, not once a
// batch. The copy never holds the write lock; the sweep's end copies the rest.
// Its rows lie scattered, nearly each on pages the cache no longer holds:
// those are read through the file's memory map where it has one (a plain
// local file), not a system call and a copy each.
namespace {
constexpr int kSpread = 30000;  // about 120 MiB of log, several transactions'
constexpr int kDefaultSpread = 1000;
}  // namespace

Sweep::Sweep(Table& table, const Predicate& filter, Through through) : table_(table), through_(through) {
    filter.compile(table, filter_);
    auto& t = table_.impl();
    if (through_ != Through::index || !t.db || t.db->conn->journal() != db::Journal::wal) return;
    {
        detail::Use use(*t.db, 0);
        if (!t.db->conn->exec("PRAGMA wal_autocheckpoint=" + std::to_string(kSpread))) return;
    }
    spread_ = t.db;  // the end undoes both
    detail::indexed::read_mapped(t, true);
}

Sweep::~Sweep() {
    auto& t = table_.impl();
    if (t.db && t.db->sync_later_for == detail::thread_now()) t.db->sync_later_for = 0;
    if (!spread_ || t.db != spread_) return;
    detail::indexed::read_mapped(t, false);
    detail::Use use(*t.db, 0);
    auto& conn = *t.db->conn;
    conn.exec("PRAGMA wal_autocheckpoint=" + std::to_string(kDefaultSpread));
    if (!conn.in_transaction()) conn.exec("PRAGMA wal_checkpoint(PASSIVE)");
}

std::int64_t Sweep::pages_written() const {
    auto& t = table_.impl();
    return t.db ? t.db->conn->pages_written() : 0;
}

bool Sweep::commit_unsynced() {
    auto* d = table_.impl().db;
    if (!d || in_transaction()) return false;
    d->sync_later_for = detail::thread_now();
    return true;
}

std::int64_t Sweep::erase(std::int64_t limit) {
    auto& t = table_.impl();
    if (table_.decl().spec().driver != Driver::indexed) {
        detail::set_error(code::driver, "Not an indexed table", t.error_name());
        return -1;
    }
    std::vector<detail::Value> args;
    add_values(filter_, args);
    return detail::indexed::erase_where(t, filter_.sql, std::move(args), after_, upto_, limit,
                                        through_ == Through::index);
}

namespace detail::testing {
std::int64_t view_reads(Table& table) { return table.impl().view_reads; }
bool reads_apart(Table& table) { return table.impl().db && table.impl().db->pass(0); }
}  // namespace detail::testing

}  // namespace rt
