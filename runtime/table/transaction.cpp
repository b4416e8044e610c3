// Transactions of the indexed driver: the layer's primitives and the one
// scoped transaction that begins or joins the caller's.
#include "runtime/core/invariant.h"
#include "runtime/table/indexed.h"

namespace rt {

namespace detail {
namespace {
Database* transaction_db() {
    int me = thread_now();
    for (auto& [p, d] : databases())
        if (d->tx_thread == me) return d.get();
    return nullptr;
}

// The one database all the tables lie in (`within`, when one is open), or
// null with the error set; `name` is the table the error names.
Database* database_of(std::initializer_list<Table*> tables, Database* within, std::string& name) {
    Database* d = within;
    for (Table* t : tables) {
        auto& im = t->impl();
        name = im.error_name();
        if (!im.open || !im.db) {
            set_error(code::driver, "Table is not open", name);
            return nullptr;
        }
        if (d && d != im.db) {
            set_error(code::driver, "A transaction cannot span two databases", name);
            return nullptr;
        }
        d = im.db;
    }
    if (!d) set_error(code::driver, "No table given", name);
    return d;
}

// A scope on the running thread's transaction ends. The one that began it
// ends last: every scope that joined it has ended before.
void leave(bool began) {
    Database* d = transaction_db();
    if (!d) return;
    if (!began) {
        --d->tx_depth;
        return;
    }
    if (d->tx_depth != 1)
        broken("table layer", "a transaction on " + d->path + " ends with " + std::to_string(d->tx_depth - 1) +
                                  " joined scope(s) still open");
    d->tx_depth = 0;
}
}  // namespace

// A transaction left open when its thread ends, or when a test's workspace
// goes, keeps every other thread waiting for the connection for ever.
void check_no_transaction_left(int thread) {
    for (auto& [p, d] : databases()) {
        if (d->tx_thread == 0 || (thread != 0 && d->tx_thread != thread)) continue;
        if (thread != 0)
            broken("table layer", "thread " + std::to_string(thread) + " ended with a transaction open on " + d->path);
        broken("table layer", "a test ended with a transaction open on " + d->path + " (thread " +
                                  std::to_string(d->tx_thread) + ")");
    }
}

}  // namespace detail

void begin_transaction(std::initializer_list<Table*> tables, double timeout_seconds) {
    using namespace detail;
    std::string name;
    Database* d = database_of(tables, nullptr, name);
    if (!d) return;
    if (transaction_db()) {
        set_error(code::driver, "A transaction is already open", name);
        return;
    }
    Use use(*d, timeout_seconds);
    // The setting cannot change inside a transaction: it is taken before
    // the begin and given back after the end. Only a durable WAL database
    // changes: a loss takes a tail of the log, so the next synced commit
    // keeps this one too.
    const bool later = d->sync_later_for == thread_now() && d->options.durable &&
                       d->conn->journal() == db::Journal::wal && d->conn->exec("PRAGMA synchronous=NORMAL");
    d->sync_later_for = 0;
    if (!d->conn->begin(true)) {
        const db::Result r = d->conn->last();
        if (later) d->conn->exec("PRAGMA synchronous=FULL");
        set_error(r.busy ? code::locked : code::driver, r.message, name, r.code);
        return;
    }
    d->tx_sync_later = later;
    d->tx_thread = thread_now();
    d->owner = d->tx_thread;
    d->tx_doomed = false;
    set_ok(name);
}

namespace {
// A transaction begun with the log left unsynced has ended: later ones sync.
void synced_again(detail::Database& d) {
    if (!d.tx_sync_later) return;
    d.tx_sync_later = false;
    d.conn->exec("PRAGMA synchronous=FULL");
}
}  // namespace

void commit() {
    using namespace detail;
    Database* d = transaction_db();
    if (!d) {
        set_error(code::driver, "No transaction is open");
        return;
    }
    bool ok;
    db::Result failed;
    {
        Use use(*d, d->op_timeout);
        ok = d->conn->commit();
        if (!ok) d->conn->rollback();
        failed = d->conn->last();
        synced_again(*d);
    }
    d->tx_thread = 0;
    d->owner = 0;
    if (!ok) {
        set_error(failed.busy ? code::locked : code::driver, failed.message, {}, failed.code);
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
    synced_again(*d);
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
        if (table_error() == 0) {
            state_ = State::own;
            transaction_db()->tx_depth = 1;
        }
        return;
    }
    std::string name;
    if (!database_of(tables, open, name)) return;
    state_ = State::joined;
    ++open->tx_depth;
    set_ok(name);
}

Transaction::~Transaction() {
    if (*this) rollback();
}

bool Transaction::commit() {
    using namespace detail;
    const State was = state_;
    state_ = State::done;
    if (was == State::own || was == State::joined) leave(was == State::own);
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
    if (was == State::own || was == State::joined) leave(was == State::own);
    if (was == State::own) {
        // What went wrong before the roll-back is what the caller reports.
        ErrorState e = current_error();
        rt::rollback();
        restore_error(std::move(e));
    } else if (was == State::joined) {
        if (Database* d = transaction_db()) d->tx_doomed = true;
    }
}

}  // namespace rt
