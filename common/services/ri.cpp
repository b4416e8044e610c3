#include "common/services/ri.h"

#include <map>
#include <vector>

#include "common/dictionary/decl.h"
#include "common/dictionary/layer.h"
#include "common/services/checkopen.h"
#include "common/services/warnings.h"
#include "runtime/core/thread_context.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"

namespace ri {
namespace {

std::vector<Rule>& rules() {
    static std::vector<Rule> r;
    return r;
}

struct Pending {
    std::int32_t number = 0;
    std::string text1, text2;
    std::int32_t code = 0, file_code = 0;
    std::string error, file_error;
};

std::map<int, Pending>& pending() {
    static std::map<int, Pending> p;
    return p;
}

// How many procedures of this thread run inside a transaction their caller
// began: RISAVEERROR leaves that transaction to the caller.
std::map<int, int>& joined() {
    static std::map<int, int> j;
    return j;
}

int me() { return rt::current_thread(); }

class Joined {
public:
    Joined() : on_(rt::in_transaction()) {
        if (on_) ++joined()[me()];
    }
    ~Joined() {
        if (on_ && --joined()[me()] == 0) joined().erase(me());
    }
    Joined(const Joined&) = delete;
    Joined& operator=(const Joined&) = delete;
    bool on() const { return on_; }

private:
    bool on_;
};

bool ok() { return rt::table_error() == rt::code::none; }

rt::Key key_named(const dict::TableDecl& t, const char* name) {
    const dict::KeyDecl* k = name ? t.key(name) : nullptr;
    if (!k) return dict::table(t).order();
    return rt::Key{&dict::table(t), static_cast<int>(k - t.keys.data())};
}

// The key a delete re-reads through: the rule's, else the primary key, else the first.
rt::Key delete_key(const Rule& r) {
    const dict::TableDecl& t = *r.table;
    if (r.delete_key) return key_named(t, r.delete_key);
    const dict::KeyDecl* k = t.primary_key();
    if (!k && !t.keys.empty()) k = &t.keys[0];
    if (!k) return dict::table(t).order();
    return rt::Key{&dict::table(t), static_cast<int>(k - t.keys.data())};
}

std::string label(const dict::TableDecl& t) { return t.label; }

// Begins the procedure's own transaction over `tables`, or joins the
// caller's. False (after warning 34) when it cannot begin.
bool begin(std::initializer_list<rt::Table*> tables, bool join, const char* operation, const dict::TableDecl& t) {
    if (join) return true;
    rt::begin_transaction(tables, 2.0);
    if (ok()) return true;
    RISAVEERROR();
    warn(34, operation, label(t));
    return false;
}

// Commits the procedure's own transaction; a failed commit is a failed write.
bool finish(bool join, std::int32_t warning, const dict::TableDecl& t) {
    if (join) return true;
    rt::commit();
    if (ok()) return true;
    RISAVEERROR();
    warn(warning, label(t));
    return false;
}

std::int32_t undefined(const char* procedure, const dict::TableDecl& t) {
    warn(6, std::string(procedure) + label(t));
    return 1;
}

// Clears the dependent buffer and reads its first row carrying `value` in
// its link field. 1: found; 0: none; -1: the read failed (warning 35 given).
int first_dependent(const Link& link, std::int64_t value) {
    rt::Table& dep = dict::table(*link.dependent);
    dep.clear();
    rt::Field f = dep.field(link.dependent_field);
    f.set(value);
    dep.set_value(key_named(*link.dependent, link.dependent_key));
    dep.next();
    if (rt::table_error() == rt::code::end_of_records) return 0;
    if (!ok()) {
        RISAVEERROR();
        warn(35, label(*link.dependent));
        return -1;
    }
    return f.integer() == value ? 1 : 0;
}

// Deletes every dependent row of the parent in the buffer. 0 done, 1 failed.
std::int32_t cascade_delete(const Rule& r) {
    const Link& link = *r.link;
    const std::int64_t value = dict::table(*r.table).field(link.parent_field).integer();
    for (;;) {
        const int found = first_dependent(link, value);
        if (found < 0) return 1;
        if (found == 0) return 0;
        dict::table(*link.dependent).erase();
        if (!ok()) {
            RISAVEERROR();
            warn(17, label(*link.dependent));
            return 1;
        }
    }
}

}  // namespace

void install_rules(std::span<const Rule> r) { rules().assign(r.begin(), r.end()); }

const Rule* rule_for(const dict::TableDecl& table) {
    for (const Rule& r : rules())
        if (r.table == &table) return &r;
    return nullptr;
}

Snapshot RISNAP(const dict::TableDecl& table) {
    Snapshot s;
    const Rule* r = rule_for(table);
    if (!r || !r->key_cascade || !r->link) return s;
    s.table = &table;
    s.value = dict::table(table).field(r->link->parent_field).integer();
    s.taken = true;
    return s;
}

std::int32_t RIDELETE_CHECK(const dict::TableDecl& parent) {
    const Rule* r = rule_for(parent);
    if (!r || !r->link) return 0;
    const int found = first_dependent(*r->link, dict::table(parent).field(r->link->parent_field).integer());
    if (found < 0) return 1;
    if (found == 0) return 0;
    RISAVEERROR();
    warn(13, label(*r->link->dependent));
    return 1;
}

std::int32_t RIUPDATE_CASCADE(const dict::TableDecl& parent, std::int64_t old_value) {
    const Rule* r = rule_for(parent);
    if (!r || !r->link) return 0;
    const Link& link = *r->link;
    const std::int64_t value = dict::table(parent).field(link.parent_field).integer();
    if (value == old_value) return 0;
    // Each row moves out of the old value when written, so the first row
    // still carrying it is always the next one to carry over.
    for (;;) {
        const int found = first_dependent(link, old_value);
        if (found < 0) return 1;
        if (found == 0) return 0;
        rt::Table& dep = dict::table(*link.dependent);
        dep.field(link.dependent_field).set(value);
        dep.put();
        if (!ok()) {
            RISAVEERROR();
            warn(15, label(*link.dependent));
            return 1;
        }
    }
}

std::int32_t RIDELETE(const dict::TableDecl& table) {
    const Rule* r = rule_for(table);
    if (!r || r->del == Delete::none) return undefined("RIDELETE:", table);
    Joined join;
    rt::Table& t = dict::table(table);
    const rt::Key key = delete_key(*r);
    const std::string position = t.position(key);

    services::TableUses uses;
    rt::Table* dep = nullptr;
    const bool linked = (r->del == Delete::restricted || r->del == Delete::cascade) && r->link;
    if (linked) {
        uses.take(*r->link->dependent);
        dep = &dict::table(*r->link->dependent);
    }
    // The restricted and cascading deletes check (or delete) the dependent
    // rows and delete the parent in one transaction, so a row another
    // station adds meanwhile either is seen or waits.
    const bool framed = r->del != Delete::plain;
    if (framed) {
        const bool began = dep ? begin({&t, dep}, join.on(), "Delete", table) : begin({&t}, join.on(), "Delete", table);
        if (!began) return 1;
    }
    t.get_position(position);
    if (ok() && linked) {
        const std::int32_t step = r->del == Delete::restricted ? RIDELETE_CHECK(table) : cascade_delete(*r);
        if (step != 0) return 1;
        t.get_position(position);
    }
    if (ok()) t.erase();
    if (!ok()) {
        RISAVEERROR();
        warn(17, label(table));
        return 1;
    }
    if (framed && !finish(join.on(), 17, table)) return 1;
    return 0;
}

std::int32_t RIUPDATE(const dict::TableDecl& table, std::uint8_t FROMFORM, const Snapshot& snap) {
    const Rule* r = rule_for(table);
    if (!r || r->upd == Update::none) return undefined("RIUPDATE:", table);
    Joined join;
    rt::Table& t = dict::table(table);

    services::TableUses uses;
    rt::Table* second = nullptr;
    const bool cascading = r->key_cascade && r->link;
    if (cascading) {
        uses.take(*r->link->dependent);
        second = &dict::table(*r->link->dependent);
    }
    if (r->also) {
        uses.take(*r->also);
        second = &dict::table(*r->also);
    }
    // A key cascade runs in the parent's transaction: the parent and all its
    // dependent rows change together or not at all.
    const bool framed = r->upd == Update::transaction || cascading;
    if (framed) {
        const bool began =
            second ? begin({&t, second}, join.on(), "Update", table) : begin({&t}, join.on(), "Update", table);
        if (!began) return 1;
    }
    const std::string hold = t.position(key_named(table, r->update_key));
    t.put();
    if (!ok()) {
        RISAVEERROR();
        if (SAVEERRORCODE == rt::code::changed) {
            // The other station's version, watched again, before anyone is told.
            t.watch();
            t.get_position(hold);
            if (FROMFORM == 1) warn(38);
            else warn(15, "Record Changed by Another Station");
            return 2;
        }
        warn(15, label(table));
        return 1;
    }
    if (cascading && snap.taken && snap.table == &table) {
        if (RIUPDATE_CASCADE(table, snap.value) != 0) return 1;
    }
    if (framed && !finish(join.on(), 15, table)) return 1;
    return 0;
}

bool in_callers_transaction() { return joined().count(me()) != 0; }

bool warning_pending() { return pending().count(me()) != 0; }

std::int32_t pending_warning_number() {
    auto it = pending().find(me());
    return it == pending().end() ? 0 : it->second.number;
}

std::int32_t show_pending_warning() {
    auto it = pending().find(me());
    if (it == pending().end()) return 0;
    Pending p = std::move(it->second);
    pending().erase(it);
    SAVEERRORCODE = p.code;
    SAVEERROR = p.error;
    SAVEFILEERRORCODE = p.file_code;
    SAVEFILEERROR = p.file_error;
    return STANDARDWARNING(p.number, p.text1, p.text2);
}

void discard_pending_warning() { pending().erase(me()); }

void warn(std::int32_t number, const std::string& text1, const std::string& text2) {
    if (!rt::in_transaction()) {
        STANDARDWARNING(number, text1, text2);
        return;
    }
    // A box waits for the person: never while a transaction is open.
    Pending p;
    p.number = number;
    p.text1 = text1;
    p.text2 = text2;
    p.code = SAVEERRORCODE;
    p.error = SAVEERROR;
    p.file_code = SAVEFILEERRORCODE;
    p.file_error = SAVEFILEERROR;
    SAVEERRORCODE = 0;
    SAVEFILEERRORCODE = 0;
    SAVEERROR.clear();
    SAVEFILEERROR.clear();
    pending()[me()] = std::move(p);
}

}  // namespace ri

void RISAVEERROR() {
    SAVEERRORCODE = rt::table_error();
    SAVEERROR = rt::table_error_text();
    SAVEFILEERRORCODE = rt::table_driver_error();
    SAVEFILEERROR = SAVEERRORCODE == rt::code::driver ? rt::table_error_text() : std::string();
    if (!ri::in_callers_transaction()) rt::rollback();
}
