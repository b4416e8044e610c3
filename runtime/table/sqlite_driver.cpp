// The SQLite driver: the only file that includes sqlite3.h.
#include <sqlite3.h>

#include <algorithm>
#include <map>
#include <utility>

#include "runtime/table/crypto_vfs.h"
#include "runtime/table/driver.h"
#include "runtime/values/codepage.h"

namespace rt::db {
namespace {

int nocase_collation(void*, int la, const void* a, int lb, const void* b) {
    return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                              std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
}

// vlm_starts(text, prefix, nocase): byte-wise on the code page, which
// SQLite's own character functions would read as UTF-8.
void starts_function(sqlite3_context* ctx, int, sqlite3_value** argv) {
    auto text = [](sqlite3_value* v) {
        auto p = reinterpret_cast<const char*>(sqlite3_value_text(v));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_value_bytes(v))) : std::string_view();
    };
    std::string_view s = text(argv[0]), prefix = text(argv[1]);
    bool nocase = sqlite3_value_int(argv[2]) != 0;
    bool match = s.size() >= prefix.size();
    for (std::size_t i = 0; match && i < prefix.size(); ++i)
        match = nocase ? rt::fold(s[i]) == rt::fold(prefix[i]) : s[i] == prefix[i];
    sqlite3_result_int(ctx, match ? 1 : 0);
}

class SqliteConnection;

class SqliteStatement final : public Statement {
public:
    SqliteStatement(SqliteConnection& c, sqlite3_stmt* s) : conn_(c), stmt_(s) {}
    ~SqliteStatement() override { sqlite3_finalize(stmt_); }
    void bind_null(int i) override { sqlite3_bind_null(stmt_, i); }
    void bind_int(int i, std::int64_t v) override { sqlite3_bind_int64(stmt_, i, v); }
    void bind_real(int i, double v) override { sqlite3_bind_double(stmt_, i, v); }
    void bind_text(int i, std::string_view v) override {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    void bind_text_in_place(int i, std::string_view v) override {
        sqlite3_bind_text(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_STATIC);
    }
    void bind_blob(int i, std::string_view v) override {
        sqlite3_bind_blob(stmt_, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    }
    Step step() override;
    void reset() override;
    Kind column_kind(int i) const override {
        switch (sqlite3_column_type(stmt_, i)) {
        case SQLITE_INTEGER: return Kind::integer;
        case SQLITE_FLOAT: return Kind::real;
        case SQLITE_TEXT: return Kind::text;
        case SQLITE_BLOB: return Kind::blob;
        default: return Kind::null;
        }
    }
    std::int64_t column_int(int i) const override { return sqlite3_column_int64(stmt_, i); }
    double column_real(int i) const override { return sqlite3_column_double(stmt_, i); }
    std::string_view column_text(int i) const override {
        auto p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, i));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))) : std::string_view();
    }
    std::string_view column_blob(int i) const override {
        auto p = static_cast<const char*>(sqlite3_column_blob(stmt_, i));
        return p ? std::string_view(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, i))) : std::string_view();
    }
    int column_count() const override { return sqlite3_column_count(stmt_); }
    std::string_view column_name(int i) const override {
        const char* p = sqlite3_column_name(stmt_, i);
        return p ? std::string_view(p) : std::string_view();
    }

private:
    void stopped();
    SqliteConnection& conn_;
    sqlite3_stmt* stmt_;
    bool stepping_ = false;
};

class SqliteConnection final : public Connection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {
        sqlite3_busy_handler(db_, &SqliteConnection::busy_thunk, this);
    }
    ~SqliteConnection() override {
        cache_.clear();
        sqlite3_close_v2(db_);
    }

    Statement* prepare(const std::string& sql) override {
        auto it = cache_.find(sql);
        if (it != cache_.end()) return it->second.get();
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &s,
                                    nullptr);
        if (rc != SQLITE_OK) {
            record(rc);
            return nullptr;
        }
        auto& slot = cache_[sql];
        slot = std::make_unique<SqliteStatement>(*this, s);
        return slot.get();
    }

    bool exec(const std::string& sql) override {
        // The layer vacuums to reclaim pages it cut loose from a damaged
        // index; they may fail authentication, and are only overwritten.
        const bool vacuum = sql == "VACUUM";
        if (vacuum) crypt::overwrite_damaged_pages(db_, true);
        char* msg = nullptr;
        int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &msg);
        sqlite3_free(msg);
        if (vacuum) crypt::overwrite_damaged_pages(db_, false);
        return record(rc);
    }
    // Prepared once: a transaction's ends are not parsed again each time.
    bool begin(bool immediate) override {
        return immediate ? run(begin_immediate_, "BEGIN IMMEDIATE") : run(begin_, "BEGIN");
    }
    bool commit() override { return run(commit_, "COMMIT"); }
    void rollback() override {
        if (!sqlite3_get_autocommit(db_)) {
            Result keep = last_;
            run(rollback_, "ROLLBACK");
            last_ = keep;
        }
    }
    bool in_transaction() const override { return !sqlite3_get_autocommit(db_); }
    // Asked at every switch between fibers: counted as statements step and
    // reset, not looked for among all the prepared ones.
    bool statement_open() const override { return stepping_ > 0; }
    const Result& last() const override { return last_; }
    std::int64_t changes() const override { return sqlite3_changes64(db_); }
    std::int64_t last_rowid() const override { return sqlite3_last_insert_rowid(db_); }

    std::uint64_t change_stamp() override { return static_cast<std::uint64_t>(sqlite3_total_changes64(db_)); }

    std::int64_t pages_written() override {
        int now = 0, high = 0;
        sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_WRITE, &now, &high, 0);
        return now;
    }

    void shed_cache() override { sqlite3_db_release_memory(db_); }
    std::int64_t cache_bytes() override {
        int now = 0, high = 0;
        sqlite3_db_status(db_, SQLITE_DBSTATUS_CACHE_USED, &now, &high, 0);
        return now;
    }

    void on_busy(std::function<bool(int)> handler) override { busy_ = std::move(handler); }
    Journal journal() const override { return journal_; }

    bool record(int rc) {
        int primary = rc & 0xff;
        if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE) {
            last_ = Result{};
            return true;
        }
        last_.code = rc;
        last_.busy = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        last_.corrupt = primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
        last_.constraint = primary == SQLITE_CONSTRAINT;
        last_.unique = rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY;
        last_.io = primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN ||
                   primary == SQLITE_READONLY || primary == SQLITE_PERM;
        last_.message = sqlite3_errmsg(db_);
        return false;
    }

    sqlite3* handle() { return db_; }
    Journal journal_ = Journal::wal;

private:
    bool run(Statement*& s, const std::string& sql) {
        if (!s) s = prepare(sql);
        if (!s) return false;
        const bool ok = s->step() != Step::error;
        s->reset();
        return ok;
    }

    static int busy_thunk(void* self, int attempt) {
        auto* c = static_cast<SqliteConnection*>(self);
        return c->busy_ && c->busy_(attempt) ? 1 : 0;
    }

    friend class SqliteStatement;
    sqlite3* db_;
    int stepping_ = 0;  // statements that gave a row and are not yet done or reset
    std::map<std::string, std::unique_ptr<SqliteStatement>> cache_;
    std::function<bool(int)> busy_;
    Result last_;
    Statement* begin_ = nullptr;
    Statement* begin_immediate_ = nullptr;
    Statement* commit_ = nullptr;
    Statement* rollback_ = nullptr;
};

Step SqliteStatement::step() {
    int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) {
        if (!stepping_) {
            stepping_ = true;
            ++conn_.stepping_;
        }
        return Step::row;
    }
    stopped();
    if (rc == SQLITE_DONE) {
        conn_.record(SQLITE_OK);
        return Step::done;
    }
    conn_.record(rc);
    sqlite3_reset(stmt_);
    return Step::error;
}

void SqliteStatement::reset() {
    stopped();
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

void SqliteStatement::stopped() {
    if (!stepping_) return;
    stepping_ = false;
    --conn_.stepping_;
}

void setup_connection(sqlite3* db) {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_create_collation_v2(db, "VLMNOCASE", SQLITE_UTF8, nullptr, &nocase_collation, nullptr);
    sqlite3_create_function_v2(db, "vlm_starts", 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, &starts_function,
                               nullptr, nullptr, nullptr);
}

// The page cache holds the whole database, at least 16 MiB, but no more
// than 32 MiB: a page read from an encrypted file costs a decryption, yet a
// cache as large as a big database grows every program by its size as a
// browse touches pages all over it. SQLite takes the memory only as pages
// are read.
std::int64_t cache_kib(std::int64_t database_bytes) {
    constexpr std::int64_t least = 16 << 10, most = 32 << 10;
    return std::clamp(database_bytes / 1024 + database_bytes / 8192, least, most);
}

}  // namespace

std::unique_ptr<Connection> open_sqlite(const std::string& path, const OpenOptions& options, Result& result) {
    auto fail = [&](int code, std::string message) {
        result = Result{};
        result.code = code;
        result.busy = (code & 0xff) == SQLITE_BUSY;
        result.io = !result.busy;
        result.message = std::move(message);
        return nullptr;
    };
    // With an owner password every database of the layer is stored
    // encrypted. A plain file in its place is never taken on: anyone who
    // may write the folder could have put it there. Converting one is an
    // act of its own (vlmdbopen --encrypt).
    const bool encrypted = !options.owner_password.empty();
    const auto state = crypt::file_state(path);
    switch (state) {
    case crypt::FileState::encrypted:
        if (!encrypted) return fail(SQLITE_NOTADB, "the database is encrypted and no owner password is set");
        break;
    case crypt::FileState::plain:
        if (encrypted)
            return fail(SQLITE_NOTADB, "the database " + path +
                                           " is not encrypted although an owner password is set, so it is not "
                                           "opened; if it is this site's own, encrypt it with: vlmdbopen --encrypt " +
                                           path);
        break;
    case crypt::FileState::absent:
    case crypt::FileState::other: break;
    }
    crypt::set_password(path, options.owner_password);
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                             crypt::vfs_name());
    if (rc != SQLITE_OK) {
        std::string message = raw ? sqlite3_errmsg(raw) : "cannot open database";
        if (encrypted && (rc & 0xff) == SQLITE_NOTADB && state == crypt::FileState::encrypted)
            message = "the owner password does not open the database, or the file is damaged";
        sqlite3_close_v2(raw);
        return fail(rc, message);
    }
    setup_connection(raw);
    auto conn = std::make_unique<SqliteConnection>(raw);
    if (options.busy) conn->on_busy(options.busy);
    // Sorts and statement journals stay in memory, out of the unencrypted temporary files.
    conn->exec("PRAGMA temp_store=MEMORY");

    // The journal mode is a property of the file: WAL persists in its header.
    // A new file takes the one asked for.
    std::string mode;
    if (auto* s = conn->prepare("PRAGMA journal_mode")) {
        if (s->step() == Step::row) mode = std::string(s->column_text(0));
        s->reset();
    }
    if (!conn->last().code) {
        sqlite3_int64 pages = 0, page_size = 4096;
        for (auto [pragma, out] : {std::pair{"PRAGMA page_count", &pages}, std::pair{"PRAGMA page_size", &page_size}}) {
            if (auto* s = conn->prepare(pragma)) {
                if (s->step() == Step::row) *out = s->column_int(0);
                s->reset();
            }
        }
        conn->exec("PRAGMA cache_size=-" + std::to_string(cache_kib(pages * page_size)));
        if (pages == 0) {
            if (encrypted) {
                int reserve = crypt::reserve_bytes;
                sqlite3_file_control(raw, "main", SQLITE_FCNTL_RESERVE_BYTES, &reserve);
            }
            bool wal = options.journal == Journal::wal && !options.network_filesystem;
            conn->exec(wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE");
            mode = wal ? "wal" : "delete";
        }
    }
    if (conn->last().code) {
        result = conn->last();
        return nullptr;
    }
    if (mode == "wal" && options.network_filesystem) {
        result.code = SQLITE_CANTOPEN;
        result.io = true;
        result.message = "the database uses WAL journaling but lies on a network filesystem; WAL refused";
        return nullptr;
    }
    conn->journal_ = mode == "wal" ? Journal::wal : Journal::rollback;
    // A commit that returned is on the disk: in WAL mode only FULL syncs
    // the log at every commit (NORMAL may lose the last ones to a power
    // loss, and a number handed out could be handed out again).
    conn->exec(conn->journal_ == Journal::wal && !options.durable ? "PRAGMA synchronous=NORMAL"
                                                                   : "PRAGMA synchronous=FULL");
    result = Result{};
    return conn;
}

}  // namespace rt::db
