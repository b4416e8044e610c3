#include "common/services/ri.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "common/dictionary/layer.h"
#include "common/services/checkopen.h"
#include "common/services/warnings.h"
#include "runtime/core/runtime.h"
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
    std::uint64_t serial = 0;  // tells a warning from the one it replaced
};

std::map<int, Pending>& pending() {
    static std::map<int, Pending> p;
    return p;
}

std::uint64_t& last_serial() {
    static std::uint64_t s = 0;
    return s;
}

int me() { return rt::current_thread(); }

std::uint64_t pending_serial() {
    auto it = pending().find(me());
    return it == pending().end() ? 0 : it->second.serial;
}

// A procedure's own transaction has ended by the time it answers: the
// warning it kept back while that was open is shown then. Inside the
// caller's transaction the warning stays pending for the caller.
class Told {
public:
    Told() : callers_(rt::in_transaction()), mark_(pending_serial()) {}
    std::int32_t after(std::int32_t result) const {
        if (!callers_ && !rt::in_transaction() && pending_serial() != mark_) show_pending_warning();
        return result;
    }

private:
    bool callers_;
    std::uint64_t mark_;
};

bool ok() { return rt::table_error() == rt::code::none; }

std::string label(const rt::TableDecl& t) { return std::string(t.label()); }

// The key a delete re-reads through: the rule's, else the primary key, else the first.
rt::Key delete_key(const Rule& r) {
    if (r.delete_key.table) return r.delete_key;
    const rt::Table& t = rt::table(*r.table);
    const auto& keys = t.decl().keys();
    for (std::size_t k = 0; k < keys.size(); ++k)
        if (keys[k].primary) return rt::Key{&t.decl(), static_cast<int>(k)};
    return keys.empty() ? t.order() : rt::Key{&t.decl(), 0};
}

std::int32_t undefined(const char* procedure, const rt::TableDecl& t) {
    warn(warn::ProcedureNotDefined, std::string(procedure) + label(t));
    return 1;
}

// Clears the dependent buffer and reads its first row carrying `value` in
// its link field. 1: found; 0: none; -1: the read failed (warning 35 given).
int first_dependent(const Link& link, std::int64_t value) {
    rt::Table& dep = rt::table(*link.dependent.table);
    dep.clear();
    const rt::Field f = rt::field(link.dependent);
    f.set(value);
    dep.set_value(link.dependent_key);
    dep.next();
    if (rt::table_error() == rt::code::end_of_records) return 0;
    if (!ok()) {
        RISAVEERROR();
        warn(warn::RecordRetrievalError, label(*link.dependent.table));
        return -1;
    }
    return f.integer() == value ? 1 : 0;
}

// Deletes every dependent row of the parent in the buffer. 0 done, 1 failed.
std::int32_t cascade_delete(const Rule& r) {
    const Link& link = *r.link;
    const std::int64_t value = rt::field(link.parent).integer();
    for (;;) {
        const int found = first_dependent(link, value);
        if (found < 0) return 1;
        if (found == 0) return 0;
        rt::table(*link.dependent.table).erase();
        if (!ok()) {
            RISAVEERROR();
            warn(warn::DeleteError, label(*link.dependent.table));
            return 1;
        }
    }
}

// The transaction of a framed procedure, over its table and a second one.
void begin(std::optional<rt::Transaction>& tx, rt::Table& t, rt::Table* second) {
    if (second) tx.emplace(std::initializer_list<rt::Table*>{&t, second});
    else tx.emplace(std::initializer_list<rt::Table*>{&t});
}

std::int32_t delete_by_rule(const Rule& r) {
    rt::Table& t = rt::table(*r.table);
    const std::string position = t.position(delete_key(r));

    services::TableUses uses;
    const Link* link = r.del == Delete::restricted || r.del == Delete::cascade ? r.link : nullptr;
    rt::Table* dep = nullptr;
    if (link) {
        uses.take(*link->dependent.table);
        dep = &rt::table(*link->dependent.table);
    }
    // The restricted and cascading deletes check (or delete) the dependent
    // rows and delete the parent in one transaction, so a row another
    // station adds meanwhile either is seen or waits.
    std::optional<rt::Transaction> tx;
    if (r.del != Delete::plain) {
        begin(tx, t, dep);
        if (!*tx) {
            RISAVEERROR();
            warn(warn::TransactionFraming, "Delete", label(*r.table));
            return 1;
        }
    }
    // A record that cannot be read again (another station deleted it) is
    // never taken for another: the delete stops there. The delete is
    // checked against the version the user's list or form read, so a change
    // made elsewhere since is refused, not deleted unseen.
    const std::int64_t seen = t.version();
    bool read = t.get_position(position);
    if (read && link) {
        const std::int32_t step = r.del == Delete::restricted ? RIDELETE_CHECK(*r.table) : cascade_delete(r);
        if (step != 0) return 1;
        read = t.get_position(position);
    }
    const std::int64_t stored = t.version();
    if (read && seen != 0) t.set_version(seen);
    if (read) t.erase();
    // Refused for another station's change: the buffer shows theirs, and a
    // retry deletes what the user now sees.
    if (read && rt::table_error() == rt::code::changed) t.set_version(stored);
    if (!read || !ok() || (tx && !tx->commit())) {
        RISAVEERROR();
        warn(warn::DeleteError, label(*r.table));
        return 1;
    }
    return 0;
}

std::int32_t update_by_rule(const Rule& r, std::uint8_t FROMFORM, const Snapshot& snap) {
    rt::Table& t = rt::table(*r.table);

    services::TableUses uses;
    rt::Table* second = nullptr;
    const bool cascading = r.key_cascade && r.link;
    if (cascading) {
        uses.take(*r.link->dependent.table);
        second = &rt::table(*r.link->dependent.table);
    }
    if (r.also) {
        uses.take(*r.also);
        second = &rt::table(*r.also);
    }
    // A key cascade runs in the parent's transaction: the parent and all its
    // dependent rows change together or not at all.
    std::optional<rt::Transaction> tx;
    if (r.upd == Update::transaction || cascading) {
        begin(tx, t, second);
        if (!*tx) {
            RISAVEERROR();
            warn(warn::TransactionFraming, "Update", label(*r.table));
            return 1;
        }
    }
    // Another station may have changed the record's key values, so its
    // version is read again by row id (never given out twice); the layer
    // takes it while one unique key still holds after another's write.
    const std::string hold = t.position(t.order());
    t.put();
    if (!ok()) {
        RISAVEERROR();
        if (SAVEERRORCODE == rt::code::changed) {
            // The other station's version, watched again, before anyone is told.
            t.watch();
            if (!t.get_position(hold)) {
                // Deleted there: no version to show, and nothing to write to.
                warn(warn::UpdateError, "Record Changed by Another Station");
                return 1;
            }
            if (FROMFORM == 1) warn(warn::ChangedByAnother);
            else warn(warn::UpdateError, "Record Changed by Another Station");
            return 2;
        }
        warn(warn::UpdateError, label(*r.table));
        return 1;
    }
    if (cascading && snap.taken && snap.table == r.table) {
        if (RIUPDATE_CASCADE(*r.table, snap.value) != 0) return 1;
    }
    if (tx && !tx->commit()) {
        RISAVEERROR();
        warn(warn::UpdateError, label(*r.table));
        return 1;
    }
    return 0;
}

bool whole_number(const rt::FieldRef& f) {
    const rt::FieldType type = f.decl().type;
    return type == rt::FieldType::BYTE || type == rt::FieldType::SHORT || type == rt::FieldType::LONG;
}

// The faults of one rule; `earlier` are the rules before it.
std::vector<std::string> faults_of(const Rule& r, std::span<const Rule> earlier) {
    std::vector<std::string> out;
    if (!r.table) {
        out.push_back("a rule without a table");
        return out;
    }
    const std::string name(r.table->label());
    auto fault = [&](const std::string& what) { out.push_back(name + ": " + what); };
    for (const Rule& e : earlier)
        if (e.table == r.table) fault("a second rule for the table");
    if (r.delete_key.table && r.delete_key.table != r.table)
        fault("delete key " + r.delete_key.table->qualified(r.delete_key.decl()) + " of another table");
    if (r.update_key.table && r.update_key.table != r.table)
        fault("update key " + r.update_key.table->qualified(r.update_key.decl()) + " of another table");
    if (r.also == r.table) fault("its second table is itself");
    const bool needs_link = r.del == Delete::restricted || r.del == Delete::cascade || r.key_cascade;
    if (!r.link) {
        if (needs_link) fault("a restricted, cascading or key-cascading rule without a link");
        return out;
    }
    const Link& l = *r.link;
    if (l.parent.table != r.table)
        fault("link field " + std::string(l.parent.decl().name) + " of another table");
    const std::string link_key = l.dependent_key.table->qualified(l.dependent_key.decl());
    if (l.dependent.table != l.dependent_key.table) {
        fault("link key " + link_key + " of another table than its field " + std::string(l.dependent.decl().name));
    } else if (l.dependent_key.decl().components.empty() ||
               l.dependent_key.decl().components[0].field != l.dependent.index) {
        fault("link key " + link_key + " is not led by " + std::string(l.dependent.decl().name));
    }
    if (l.dependent.table == r.table) fault("a link to its own table");
    if (!whole_number(l.parent) || !whole_number(l.dependent)) fault("link fields that are not whole numbers");
    return out;
}

}  // namespace

std::vector<std::string> check_rules(std::span<const Rule> r) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < r.size(); ++i)
        for (std::string& f : faults_of(r[i], r.first(i))) out.push_back(std::move(f));
    return out;
}

void install_rules(std::span<const Rule> r) {
    rules().clear();
    [[maybe_unused]] bool faulty = false;
    for (std::size_t i = 0; i < r.size(); ++i) {
        const std::vector<std::string> faults = faults_of(r[i], r.first(i));
        for (const std::string& f : faults) std::fprintf(stderr, "referential-integrity rule: %s\n", f.c_str());
        if (faults.empty()) rules().push_back(r[i]);
        faulty = faulty || !faults.empty();
    }
#ifndef NDEBUG
    if (faulty) std::abort();
#endif
}

const Rule* rule_for(const rt::TableDecl& table) {
    for (const Rule& r : rules())
        if (r.table == &table) return &r;
    return nullptr;
}

Snapshot RISNAP(const rt::TableDecl& table) {
    Snapshot s;
    const Rule* r = rule_for(table);
    if (!r || !r->key_cascade || !r->link) return s;
    s.table = &table;
    s.value = rt::field(r->link->parent).integer();
    s.taken = true;
    return s;
}

std::int32_t RIDELETE_CHECK(const rt::TableDecl& parent) {
    const Rule* r = rule_for(parent);
    if (!r || !r->link) return 0;
    const int found = first_dependent(*r->link, rt::field(r->link->parent).integer());
    if (found < 0) return 1;
    if (found == 0) return 0;
    RISAVEERROR();
    warn(warn::RiDeleteRestricted, label(*r->link->dependent.table));
    return 1;
}

std::int32_t RIUPDATE_CASCADE(const rt::TableDecl& parent, std::int64_t old_value) {
    const Rule* r = rule_for(parent);
    if (!r || !r->link) return 0;
    const Link& link = *r->link;
    const std::int64_t value = rt::field(link.parent).integer();
    if (value == old_value) return 0;
    // Each row moves out of the old value when written, so the first row
    // still carrying it is always the next one to carry over.
    for (;;) {
        const int found = first_dependent(link, old_value);
        if (found < 0) return 1;
        if (found == 0) return 0;
        rt::field(link.dependent).set(value);
        rt::table(*link.dependent.table).put();
        if (!ok()) {
            RISAVEERROR();
            warn(warn::UpdateError, label(*link.dependent.table));
            return 1;
        }
    }
}

std::int32_t RIDELETE(const rt::TableDecl& table) {
    const Rule* r = rule_for(table);
    if (!r || r->del == Delete::none) return undefined("RIDELETE:", table);
    const Told told;
    return told.after(delete_by_rule(*r));
}

std::int32_t RIUPDATE(const rt::TableDecl& table, std::uint8_t FROMFORM, const Snapshot& snap) {
    const Rule* r = rule_for(table);
    if (!r || r->upd == Update::none) return undefined("RIUPDATE:", table);
    const Told told;
    return told.after(update_by_rule(*r, FROMFORM, snap));
}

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
    p.serial = ++last_serial();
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
}
