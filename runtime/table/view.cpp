#include "runtime/table/view.h"

#include "runtime/table/impl.h"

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
    std::vector<int> project;
    int order;
    detail::ReadFilter filter;
    detail::Cursor cursor;
    bool open = false;
    bool have = false;
    std::int64_t rid = 0;
    std::vector<char> image;
};

View::View(Table& table, std::vector<std::string> fields, Key order, Predicate filter)
    : s_(std::make_unique<State>(State{table, {}, order.index, {}, {}, false, false, 0, {}})) {
    detail::check_key(table.decl(), order);
    for (auto& n : fields) {
        table.field(n);  // an unknown name is a programming error
        s_->project.push_back(table.decl().field_index(n));
    }
    Predicate::Compiled c;
    if (filter.op() != Predicate::Op::always) filter.compile(table, c);
    s_->filter.sql = c.sql;
    for (auto& a : c.args) {
        detail::Value v;
        v.kind = a.kind == Predicate::Operand::text ? detail::Value::text
                 : a.kind == Predicate::Operand::real ? detail::Value::real
                                                      : detail::Value::integer;
        v.i = a.i;
        v.r = a.r;
        v.s = a.s;
        s_->filter.args.push_back(std::move(v));
    }
    s_->filter.project = s_->project;
}

View::~View() = default;

void View::open() {
    if (!s_->table.is_open()) {
        detail::set_error(code::driver, "Table is not open", s_->table.impl().error_name());
        return;
    }
    s_->open = true;
    set();
}

void View::close() {
    s_->open = false;
    s_->cursor = detail::Cursor{};
    detail::set_ok(s_->table.impl().error_name());
}

void View::set() {
    s_->cursor = detail::Cursor{};
    s_->cursor.order = s_->order;
    detail::set_ok(s_->table.impl().error_name());
}

void View::set_value() {
    set();
    if (s_->order >= 0) {
        s_->cursor.anchor = detail::Cursor::Anchor::value;
        s_->cursor.keys = detail::indexed::key_values(s_->table.impl(), s_->order, s_->table.record());
    }
}

void View::reset(std::string_view position) {
    int key = -1;
    std::vector<detail::Value> values;
    std::int64_t rid = 0;
    auto& t = s_->table.impl();
    if (!detail::decode_position(t, position, key, values, rid) || key != s_->order) {
        detail::set_error(code::not_found, "Invalid position", t.error_name());
        return;
    }
    s_->cursor = detail::Cursor{};
    s_->cursor.order = key;
    s_->cursor.anchor = detail::Cursor::Anchor::position;
    s_->cursor.keys = std::move(values);
    s_->cursor.rid = rid;
    detail::set_ok(t.error_name());
}

void View::read(bool forward) {
    auto& s = *s_;
    auto& t = s.table.impl();
    if (!s.open) {
        detail::set_error(code::driver, "View is not open", t.error_name());
        return;
    }
    auto& st = t.state();
    if (detail::indexed::read(t, s.cursor, forward, st, &s.filter)) {
        ++t.view_reads;
        s.have = true;
        s.rid = st.cur_rid;
        s.image = st.cur_image;
    }
}

void View::next() { read(true); }
void View::previous() { read(false); }

std::string View::position() const {
    if (!s_->have) return {};
    return detail::encode_position(s_->table.impl(), s_->order, s_->image.data(), s_->rid);
}

namespace detail::testing {
std::int64_t view_reads(Table& table) { return table.impl().view_reads; }
}  // namespace detail::testing

}  // namespace rt
