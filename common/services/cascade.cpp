#include "common/services/cascade.h"

#include "common/dictionary/decl.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/requests.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "common/services/sysrrcln.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"

namespace cascade {
namespace {

bool ok() { return rt::table_error() == rt::code::none; }

std::vector<std::string>& shown() {
    static std::vector<std::string> s;
    return s;
}

void assign(rt::Field f, const Value& v) {
    if (v.is_text) f.set(std::string_view(v.text));
    else f.set(v.number);
}

rt::Predicate matching(rt::Table& t, const Step& s) {
    rt::Field f = t.field(s.match_field);
    return s.match.is_text ? rt::where::eq(f, std::string_view(s.match.text)) : rt::where::eq(f, s.match.number);
}

std::string clipped(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

bool matches(rt::Table& t, const Step& s) {
    rt::Field f = t.field(s.match_field);
    return s.match.is_text ? f.text() == clipped(s.match.text) : f.integer() == s.match.number;
}

// The positions of the rows that match, read through a query on the field.
// A key led by the matched field, so the query reads its index; keys leave
// out rows whose key fields are all empty, so an empty value reads the table.
rt::Key order_for(rt::Table& t, const Step& s) {
    const bool empty = s.match.is_text ? clipped(s.match.text).empty() : s.match.number == 0;
    const dict::FieldDecl* f = s.table->field(s.match_field);
    if (empty || !f) return t.order();
    const int field = s.table->index_of(*f);
    for (std::size_t k = 0; k < s.table->keys.size(); ++k) {
        const dict::KeyDecl& key = s.table->keys[k];
        if (!key.parts.empty() && key.parts[0].field == field) return rt::Key{&t, static_cast<int>(k)};
    }
    return t.order();
}

bool matched(rt::Table& t, const Step& s, std::vector<std::string>& out) {
    rt::View v(t, {}, order_for(t, s), matching(t, s));
    v.open();
    if (!ok()) return false;
    v.set();
    for (;;) {
        v.next();
        if (rt::table_error() == rt::code::end_of_records) break;
        if (!ok()) {
            v.close();
            return false;
        }
        out.push_back(v.position());
    }
    v.close();
    return true;
}

// Our own transaction, or the caller's when one is open.
class Frame {
public:
    explicit Frame(std::initializer_list<rt::Table*> tables) : own_(!rt::in_transaction()) {
        if (own_) {
            rt::begin_transaction(tables, 2.0);
            began_ = ok();
        }
    }
    ~Frame() {
        if (own_ && began_) rt::rollback();
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
    bool began() const { return !own_ || began_; }
    bool commit() {
        if (!own_) return true;
        began_ = false;
        rt::commit();
        return ok();
    }

private:
    bool own_;
    bool began_ = false;
};

bool change_or_delete(const Step& s) {
    rt::Table& t = dict::table(*s.table);
    Frame frame({&t});
    if (!frame.began()) return false;
    std::vector<std::string> rows;
    if (!matched(t, s, rows)) return false;
    for (const std::string& p : rows) {
        t.get_position(p);
        if (!ok()) return false;
        if (s.action == Action::erase) {
            t.erase();
        } else {
            for (const Assign& a : s.assigns) assign(t.field(a.field), a.value);
            t.put();
        }
        if (!ok()) return false;
    }
    return frame.commit();
}

void close_archived(rt::Table& a, Closing closing) {
    const rt::Date today = rt::today();
    a.field("SDATE").set(std::int64_t{today});
    if (closing == Closing::call) {
        a.field("CLSTIME").set(std::int64_t{rt::clock()});
    } else {
        a.field("STATNUM").set(1);
    }
    a.field("CDURAT").set(static_cast<std::int64_t>(static_cast<std::int16_t>(today - a.field("OPNDATE").integer())));
}

bool archive(const Step& s) {
    rt::Table& t = dict::table(*s.table);
    rt::Table& a = dict::table(*s.archive);
    std::vector<std::string> rows;
    if (!matched(t, s, rows)) return false;
    for (const std::string& p : rows) {
        Frame frame({&t, &a});
        if (!frame.began()) return false;
        t.get_position(p);
        if (rt::table_error() == rt::code::not_found) continue;  // gone meanwhile
        if (!ok()) return false;
        if (!matches(t, s)) continue;  // changed meanwhile
        a.clear();
        dict::copy_whole(*s.archive, *s.table);
        close_archived(a, s.closing);
        a.add();
        if (!ok()) return false;
        if (s.closing == Closing::request && !SYSRRCLN(t.field("REQNUM").integer())) return false;
        t.get_position(p);
        if (ok()) t.erase();
        if (!ok() || !frame.commit()) return false;
    }
    return true;
}

}  // namespace

bool run_step(const Step& s) {
    shown().push_back(s.text);
    services::TableUses uses;
    uses.take(*s.table);
    if (s.action == Action::archive) {
        uses.take(*s.archive);
        if (s.closing == Closing::request) {
            uses.take(FILERRHW);
            uses.take(FILERRSW);
        }
        return archive(s);
    }
    return change_or_delete(s);
}

bool run(std::span<const Step> steps, services::Processing* progress) {
    for (const Step& s : steps) {
        if (progress) progress->upper(s.text);
        if (!run_step(s)) return false;
    }
    return true;
}

const std::vector<std::string>& shown_steps() { return shown(); }

}  // namespace cascade
