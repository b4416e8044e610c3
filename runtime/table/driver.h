#pragma once
// The narrow interface below the table layer: a connection to one database
// file and its prepared statements. Everything particular to SQLite stays
// behind it (collation, journal mode, busy handling, change detection).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt::db {

enum class Step { row, done, error };

struct Result {
    int code = 0;  // 0 ok; else the driver's own code
    bool busy = false;
    bool corrupt = false;
    bool constraint = false;
    bool unique = false;  // the refused constraint was a unique index's
    bool io = false;
    std::string message;
};

class Statement {
public:
    virtual ~Statement() = default;
    virtual void bind_null(int i) = 0;  // 1-based
    virtual void bind_int(int i, std::int64_t v) = 0;
    virtual void bind_real(int i, double v) = 0;
    virtual void bind_text(int i, std::string_view v) = 0;
    // The text stays where it is until the statement is reset: no copy.
    virtual void bind_text_in_place(int i, std::string_view v) = 0;
    virtual void bind_blob(int i, std::string_view v) = 0;
    virtual Step step() = 0;
    virtual void reset() = 0;  // also clears bindings; a statement is never left open
    enum class Kind { null, integer, real, text, blob };
    virtual Kind column_kind(int i) const = 0;  // 0-based
    virtual std::int64_t column_int(int i) const = 0;
    virtual double column_real(int i) const = 0;
    virtual std::string_view column_text(int i) const = 0;
    virtual std::string_view column_blob(int i) const = 0;
    virtual int column_count() const = 0;
    virtual std::string_view column_name(int i) const = 0;  // 0-based
};

enum class Journal { wal, rollback };

struct OpenOptions {
    std::string owner_password;  // empty: a plain database; else it is stored encrypted under it
    Journal journal = Journal::wal;  // for a new database; an existing one keeps its own
    bool network_filesystem = false;  // WAL is refused there
    bool durable = false;  // every commit synced before it returns, WAL or not (else WAL syncs at checkpoints)
    std::function<bool(int attempt)> busy;  // from the first statement on
};

class Connection {
public:
    virtual ~Connection() = default;
    // Statements are prepared once and cached; the pointer stays valid for
    // the life of the connection.
    virtual Statement* prepare(const std::string& sql) = 0;
    virtual bool exec(const std::string& sql) = 0;
    virtual bool begin(bool immediate) = 0;
    virtual bool commit() = 0;
    virtual void rollback() = 0;
    virtual bool in_transaction() const = 0;
    virtual bool statement_open() const = 0;  // any statement stepped and not reset
    virtual const Result& last() const = 0;
    virtual std::int64_t changes() const = 0;
    virtual std::int64_t last_rowid() const = 0;
    // A number that changes whenever this connection changed the database.
    // Costs no system call; other processes' changes are not counted.
    virtual std::uint64_t change_stamp() = 0;
    // Pages this connection has written out of its cache since it opened
    // (a commit writes each page its transaction changed).
    virtual std::int64_t pages_written() = 0;
    // Gives back the memory of the cached pages no statement holds; the
    // bytes the page cache holds now.
    virtual void shed_cache() = 0;
    virtual std::int64_t cache_bytes() = 0;
    // Called while the database is busy; answers false to give up.
    virtual void on_busy(std::function<bool(int attempt)> handler) = 0;
    virtual Journal journal() const = 0;
};

// Opens (creating when absent) the database file; nullptr and a filled
// result on failure.
std::unique_ptr<Connection> open_sqlite(const std::string& path, const OpenOptions& options, Result& result);

}  // namespace rt::db
