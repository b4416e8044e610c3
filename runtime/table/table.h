#pragma once
// The table layer: one API for every driver. Record buffers have the fixed
// layout of the declaration and, like reading positions, are kept per thread
// (a thread starts with a copy of its starter's). After every operation the
// running thread's error code and text say how it went (errors.h); nothing
// is thrown. A result that reports how a call went cannot be dropped.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "runtime/table/decl.h"
#include "runtime/table/errors.h"

namespace rt {

class Table;
class Decimal;

// A field of a table's record buffer, on the running thread.
class Field {
public:
    Field(Table& table, int index) : table_(&table), index_(index) {}
    const TableDecl::Field& decl() const;
    char* data() const;

    std::string_view str() const;  // STRING, memo, reserved: all the bytes
    std::string text() const;      // without trailing blanks
    std::int64_t integer() const;  // integers; DECIMAL: its units; REAL: truncated
    double real() const;           // any numeric; DECIMAL scaled by its places
    bool blank() const;            // 0 or all blanks

    // Assignment after the runtime's rules: strings clipped or padded,
    // numbers converted and kept to the field's width.
    void set(std::string_view v) const;
    void set(const char* v) const { set(std::string_view(v)); }
    void set(std::int64_t v) const;
    void set(int v) const { set(static_cast<std::int64_t>(v)); }
    void set(double v) const;
    void set_units(std::int64_t units) const;  // DECIMAL

private:
    Table* table_;
    int index_;
};

class Table {
public:
    explicit Table(const TableDecl& decl);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    const TableDecl& decl() const { return *decl_; }
    std::string_view label() const { return decl_->label(); }
    // The file of a table whose name is set at run time (text and raw
    // drivers, Place::named); the name the warnings show otherwise.
    void set_name(std::string name);
    std::string file_name() const;

    // Record buffer of the running thread.
    char* record();
    int record_length() const { return decl_->record_length(); }
    void clear();  // strings to blanks, numbers to 0, memos blank
    // A handle or a name of another table is a programming error: field()
    // and key() abort on an unknown name, and in a debug build on a handle
    // of another declaration (so do the operations taking a key).
    Field field(const FieldRef& ref);
    Field field(std::string_view name);
    Field field(int index) { return Field(*this, index); }
    Key key(std::string_view name) const;
    Key order() const { return Key{decl_, -1}; }

    // Opening. Modes that deny other writers are accepted, not enforced
    // across processes.
    void open(int mode = 0x42);
    void create();
    void close();
    void remove();  // emptied, its stored structure reset to the declaration
    void empty();
    // Empties the table and adds `count` records laid one after another, each
    // as the record buffer holds it (record_length() bytes without memos), as
    // add() would, the keys built once after them: all or nothing, within the
    // thread's transaction when it holds one. Indexed tables only.
    void refill(const char* records, std::size_t count);
    // The same with the records `next` gives, one at a time, until it gives
    // nullptr; each must stay where it is until `next` is called again.
    // `caller_undoes`: the caller rolls its transaction back when the refill
    // fails, so the refill need not undo itself alone within it (which
    // copies every page it frees).
    void refill(const std::function<const char*()>& next, bool caller_undoes = false);
    void build_keys();
    [[nodiscard]] bool is_open() const;
    // "Recover=10", "QUICKSCAN=on", "QUICKSCAN=off"; others are accepted and ignored.
    void send(std::string_view option);

    // Reading. set() places the reading position; next() and previous() read
    // from it. At the start, previous() reads the last record.
    void set();                            // start of record order
    void set(const Key& key);              // start of the key
    void set_value(const Key& key);        // at the key value held in the buffer
    void reset(std::string_view position); // at a record read before; next() reads it again if it still exists
    void next();
    void previous();
    // A whole table copied out in one go (an export): while on, the reads
    // take the database file's pages through a memory map where the file
    // allows it (plain, on a local disk), so a table far larger than the
    // page cache is not read from the file a call a page, again for every
    // stretch of the order. The pages read count in the process's resident
    // memory meanwhile, as the system's file cache they are. Each on is
    // undone by an off; the map stays while any on is not.
    void read_mapped(bool on);
    void get(const Key& key);                   // the first record with the buffer's key value
    // Exactly the record of the position; false when it is gone or cannot be
    // read: the table then has no current record, so nothing that acts on
    // "the record last read" can act on another one.
    [[nodiscard]] bool get_position(std::string_view position);
    // Position of the record last read: its key values and row id, at most
    // 512 characters. Without a key: in the current reading order.
    [[nodiscard]] std::string position() const;
    [[nodiscard]] std::string position(const Key& key) const;
    void watch();  // accepted: every read remembers the version a put is checked against
    // The version of the record last read, which a put is checked against;
    // 0 without one. A holder that re-read the record to write a part of it
    // sets back the version its own edit stands on: the one it read when
    // nobody else wrote meanwhile, so its next put is refused only for
    // another's change. Nothing without a current record.
    [[nodiscard]] std::int64_t version() const;
    void set_version(std::int64_t version);

    // Writing.
    void add();
    void add(int length);  // raw files: only the first `length` bytes of the record
    void put();
    void erase();  // deletes the record last read
    // The first unique key (declaration order) the buffer's values would
    // repeat against another record, or -1.
    [[nodiscard]] int duplicate_key();
    [[nodiscard]] bool duplicate(const Key& key);

    // Sizes and dates.
    [[nodiscard]] std::int64_t records();
    [[nodiscard]] std::int64_t bytes();          // records times record length; raw files: the file size
    [[nodiscard]] int last_read_length() const;  // bytes of the last read
    [[nodiscard]] std::int64_t file_date();      // seconds since 1970 of the last write, 0 when unknown
                                                 // (indexed tables: on the runtime's clock, rt::now())

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    void check(const Key& key) const;
    const TableDecl* decl_;
    std::unique_ptr<Impl> impl_;
};

// The process's table object of a declaration, made on first use and kept
// for the life of the process; its record buffer is the one the typed
// buffers (WKS->SERIALID) reach.
Table& table(const TableDecl& decl);
// The running thread's value of a field of that table object: field(WKS.CPU).text().
Field field(const FieldRef& ref);

// The one way code writes in a transaction: a scope over tables of one
// database, with a time-out in seconds. It begins a transaction, or joins
// the one the running thread already has open on that database; it ends
// before the thread waits for an event.
//
//   rt::Transaction tx({&a, &b});
//   if (!tx) ... could not begin (table_error() says why)
//   ... writes ...
//   if (!tx.commit()) ... nothing was kept
//
// Left uncommitted it rolls back; a joined scope left uncommitted makes the
// outer one roll back at its commit, which then answers false.
class Transaction {
public:
    explicit Transaction(std::initializer_list<Table*> tables, double timeout_seconds = 2.0);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    explicit operator bool() const { return state_ == State::own || state_ == State::joined; }
    [[nodiscard]] bool joined() const { return state_ == State::joined; }
    // Own: commits and answers whether it held. Joined: answers whether the
    // outer transaction can still commit; the outer one commits.
    [[nodiscard]] bool commit();
    void rollback();

private:
    enum class State { failed, own, joined, done };
    State state_ = State::failed;
};

[[nodiscard]] bool in_transaction();  // the running thread has one open

// The layer's primitives under Transaction, for the layer's own tests.
void begin_transaction(std::initializer_list<Table*> tables, double timeout_seconds = 2.0);
void commit();
void rollback();

// Settings of the open path.
struct TableSettings {
    std::string owner_password;     // the databases are encrypted under it; empty: the setting (crypto_vfs.h)
    double busy_timeout_seconds = 2.0;  // plain writes and opens wait this long
    bool rollback_journal = false;  // a new shared database takes the rollback journal (not WAL)
};
void configure_tables(const TableSettings& settings);
const TableSettings& table_settings();

// Starts deriving the owner password's key on a thread of its own, so that
// the first open finds it ready: programs call it before their front end
// starts. Opening without it derives the key then.
void prepare_databases();
// The owner password is in force: every database opens with its key, so
// the first open waits for the derivation (other fibers run meanwhile).
bool databases_encrypted();

// Closes every database connection whose tables are all closed (tests).
void release_databases();

}  // namespace rt
