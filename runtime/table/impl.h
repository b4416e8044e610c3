#pragma once
// Inside the table layer: per-thread state, database connections, and
// what the drivers share. Not for use outside runtime/table.
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "runtime/table/driver.h"
#include "runtime/table/table.h"

namespace rt::detail {

int thread_now();

// In a debug build, aborts when the key is not one of the declaration's
// (record order always is).
void check_key(const TableDecl& decl, const Key& key);

struct ErrorState {
    int code = 0;
    int driver = 0;
    int key = -1;
    std::string text;
    std::string file;
};
ErrorState current_error();
ErrorState& mine();  // the running thread's
void restore_error(ErrorState e);

void set_error(int code, std::string text = {}, const std::string& file = {}, int driver_code = 0);
void set_ok(const std::string& file);
// After a code 40: the index of the key the write clashed on.
void set_error_key(int key);

// Who a record is, as read: a short digest of all its key fields, then one
// of each unique key's, and the version read when known. A re-read takes a
// record for the one read while every key field still holds; or once
// another station's write has raised the version, which may have changed
// any of them (a row put at the id by a writer that drops the file's rule
// starts at a version of its own, not above the one read).
struct Identity {
    static constexpr int kMax = 8;
    int n = 0;  // 0: not known
    std::uint32_t h[kMax] = {};
    std::int64_t version = 0;  // 0: not known
    // Whether `row`, the record's identity as stored at `row_version`, is
    // still the record this identity was taken of.
    bool admits(const Identity& row, std::int64_t row_version) const {
        if (n == 0 || (row.n > 0 && row.h[0] == h[0])) return true;
        // Another station's write raised the version: the record read, in
        // its new state, even where that write changed every key field.
        return version != 0 && row_version > version;
    }
};

// A value of one key component as the database holds it.
struct Value {
    enum Kind : std::uint8_t { integer, real, text, blob } kind = integer;
    std::int64_t i = 0;
    double r = 0;
    std::string s;
};

Value field_value(const TableDecl::Field& f, const char* buf);

// One database file, shared by every fiber of the process.
struct Database {
    std::string path;
    std::unique_ptr<db::Connection> conn;
    int owner = 0;       // thread inside an operation or transaction
    int tx_thread = 0;   // thread with an open transaction
    bool tx_doomed = false;  // a step that joined it failed: it can only roll back
    int tx_depth = 0;        // scopes open on the transaction: the one that began it and those that joined
    bool tx_sync_later = false;  // begun with the log left unsynced at its commit
    int sync_later_for = 0;      // the thread whose next transaction begins so (Sweep::commit_unsynced)
    int mapped_users = 0;        // read_mapped(true) calls not yet undone: the map stays while any is
    bool snapshot = false;   // an opening's checks read in one read transaction of conn
    // The snapshot outlived a sound opening for the next one together with
    // it (rt::OpeningTogether), with the versions read in it; or a read for
    // the next read together with it (rt::ReadingTogether: `kept_reading`).
    bool kept = false;
    bool kept_reading = false;
    std::int64_t kept_cookie = -1, kept_data_version = -1;
    // The tables whose stored schema an opening found sound: the schema
    // version it read then (any DDL, by any connection, changes it) and the
    // recorded field list the columns matched. Its structure row and its
    // look at the indexes' edges hold while no connection has written
    // since: the data version (others' commits) and this connection's
    // change stamp as they were then.
    struct SchemaChecked {
        std::int64_t cookie;
        std::string fields;
        std::int64_t data_version;
        std::uint64_t stamp;
        std::int64_t version;  // the structure row's, undamaged
        std::string keys;
    };
    std::map<std::string, SchemaChecked, std::less<>> schema_checked;
    bool busy_waiting = false;
    std::chrono::steady_clock::time_point op_start;
    double op_timeout = 2.0;
    db::OpenOptions options;  // those conn was opened with
    // Long read passes (reports) read through connections of their own
    // with a small page cache, so they do not fill conn's, which serves the
    // windows. The first is shared by the passes: it stays open between
    // them (its schema and statements kept, a pass after another starts at
    // once) but gives its cached pages back when the last view reading
    // through it goes. Each other one is a single view's, which holds one
    // read transaction on it from its open to its close, and goes with it.
    struct Pass {
        std::unique_ptr<db::Connection> conn;
        int views = 0;
        std::uint64_t opened = 0;  // counts its openings: statements of an earlier one are gone
        bool wide = false;         // its cache is the larger: a view read rows by their ids, or drives passes
    };
    std::vector<Pass> passes;
    // The pass connection of a slot while views read through it.
    db::Connection* pass(int slot) {
        return slot >= 0 && static_cast<std::size_t>(slot) < passes.size() &&
                       passes[static_cast<std::size_t>(slot)].views > 0
                   ? passes[static_cast<std::size_t>(slot)].conn.get()
                   : nullptr;
    }
};

// What an operation may read in: the snapshot an opening kept
// (rt::OpeningTogether: the openings, and gets and counts after them) or
// one a read kept (rt::ReadingTogether); any other operation gives a kept
// one back.
enum class Sharing : std::uint8_t { none, opening, reading };

// Acquired for one operation: other fibers stay out of the connection until
// it is released.
class Use {
public:
    Use(Database& d, double timeout_seconds, Sharing sharing = Sharing::none);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

private:
    Database& d_;
    bool took_;
};

// Ends the snapshot an opening's checks or reads together hold, if any.
void end_snapshot(Database& d);

// A view's or get's read of `through`, inside rt::ReadingTogether: the
// first on the database begins a read transaction that the next reads share
// once kept; a read that is not kept (it failed) gives it back.
class SharedRead {
public:
    SharedRead(Database& d, const db::Connection& through);
    ~SharedRead();
    SharedRead(const SharedRead&) = delete;
    SharedRead& operator=(const SharedRead&) = delete;
    void keep();

private:
    Database& d_;
    bool kept_ = false;
};

// Opening a connection waits for locks up to timeout_seconds (< 0: the setting).
Database* database_for(Place place, db::Result& result, double timeout_seconds = -1);
// The database a table not yet open is to lie in, or null with the error set.
Database* closed_table_database(Table::Impl& t);

// A reading cursor: where the next read starts, and the rows read ahead.
struct Cursor {
    int order = -1;  // key index, -1 record order
    // start: the start of the order; value: at the key values; position: at
    // the key values and row id; current: strictly after them.
    enum class Anchor : std::uint8_t { start, value, position, current } anchor = Anchor::start;
    std::vector<Value> keys;  // Anchor::value, position and current
    std::int64_t rid = 0;     // Anchor::position and current
    // The keys are those of row ahead[keys_row], taken out only when a
    // query needs them.
    bool keys_pending = false;
    std::size_t keys_row = 0;

    struct Row {
        std::int64_t rid;
        std::int64_t ver;
        std::vector<char> image;
    };
    // Rows of the last query; the storage is kept for the next one.
    std::vector<Row> ahead;
    std::size_t ahead_count = 0;
    std::size_t ahead_next = 0;
    bool ahead_forward = true;
    bool fetched = false;  // a query ran since the cursor was placed: the next one fetches more
    int want = 0;          // rows the next query fetches; 0: the layer's batch
    // The next query, from the start, is expected to find no more than
    // `want` rows: it is made without a bound (see read()).
    bool few = false;
    std::uint64_t ahead_stamp = 0;
    std::chrono::steady_clock::time_point ahead_time;
    bool ahead_end = false;  // the query gave fewer rows than asked: none follow them
    // Rows found by their ids: pages read a row [0: in the key's order,
    // 1: in id order] when last tried (-1: not yet), the batches since the
    // order not chosen was tried, and whether the last in id order went
    // from the highest id down.
    double ids_cost[2] = {-1, -1};
    int ids_since_tried = 0;
    bool ids_down = false;
    // The pass connection's data version when a batch found by ids was
    // read; -1: none.
    std::int64_t ahead_version = -1;
    void drop_ahead() {
        ahead_count = ahead_next = 0;
        ahead_end = false;
        ahead_version = -1;
    }
    // A new starting point; the rows' storage stays.
    void place(int key, Anchor a) {
        order = key;
        anchor = a;
        keys.clear();
        keys_pending = false;
        rid = 0;
        fetched = false;
        want = 0;
        few = false;
        drop_ahead();
    }
};

// How reads of one shape run: the fields fetched and decoded, the filter,
// and the statements, made once per direction and anchor on the table's
// connection. A table's own reads have one per order; views share one per
// order, projection and filter text.
struct ReadPlan {
    int order = -1;
    std::vector<int> fetch;    // the fields fetched, in column order after row id and version
    bool whole = true;         // fetch is every field
    std::vector<int> project;  // the fields a read puts into the buffer; empty: every field
    // The projection as stretches of the record (neighbouring fields joined),
    // as the buffer takes it: [offset, width].
    std::vector<std::pair<int, int>> copies;
    std::string filter;        // SQL over ?1..?n; empty: none
    std::size_t filter_args = 0;
    bool every = false;            // also the records the order's key leaves out
    int pass = -1;                 // the database's pass connection it reads through; -1: conn
    std::uint64_t made_pass = 0;   // the opening of that connection the statements were made on
    bool identity = false;         // fetch holds every identity field
    // Its rows are found by their ids from its order's index: neither one
    // index holding what it fetches nor the table is read in order.
    bool looks_up = true;
    std::string columns;           // "_rid", "_ver" and the fetched fields
    struct Made {
        db::Statement* statement = nullptr;
        std::string sql;
    };
    Made made[2][4];  // [forward][anchor]
    // A seek within a run of equal key values, in two queries (see read()):
    // [forward][0: the run past the row id, 1: from it, 2: past the run].
    Made split[2][3];
    // The same reads answering row ids alone, and the row of one id: a pass
    // that finds rows by their ids reads a batch's rows in id order.
    Made ids[2][4];
    Made ids_split[2][3];
    Made by_id;
    Made unbounded[2];  // [forward]: from the start, with no LIMIT
    // Rows' storage of views gone, for the next view of this plan.
    std::vector<std::vector<Cursor::Row>> spare;
    void forget() {
        for (auto& dir : made)
            for (auto& m : dir) m.statement = nullptr;
        for (auto& dir : split)
            for (auto& m : dir) m.statement = nullptr;
        for (auto& dir : ids)
            for (auto& m : dir) m.statement = nullptr;
        for (auto& dir : ids_split)
            for (auto& m : dir) m.statement = nullptr;
        by_id.statement = nullptr;
        for (auto& m : unbounded) m.statement = nullptr;
    }
};

struct ThreadState {
    std::vector<char> buf;
    Cursor cursor;
    bool have_current = false;
    std::int64_t cur_rid = 0;
    std::int64_t cur_ver = 0;
    std::vector<char> cur_image;  // the record last read: the fields of cur_plan (all when null)
    const ReadPlan* cur_plan = nullptr;
    int last_len = 0;
    Cursor::Row got;  // a get by position's row, its storage kept for the next
};

void bind_value(db::Statement& s, int index, const Value& v);

// An open comma-separated, text or raw file.
// Records added are buffered; the buffer goes to the file before the file is
// read, measured or closed. A failure to write it that no operation could
// report (a set) is kept and reported by the next add or the close.
struct FileDriver {
    std::FILE* f = nullptr;
    bool writing = false;  // records added since the last flush or seek
    int lost = 0;          // errno of an unreported failed flush
    std::unique_ptr<char[]> buffer;
    ~FileDriver() {
        if (f) std::fclose(f);
    }
};

}  // namespace rt::detail

namespace rt {

struct Table::Impl {
    Table& self;
    const TableDecl& decl;
    std::string name;
    bool open = false;
    bool quickscan = false;
    double recover_seconds = 0;  // "Recover=n": the next open waits this long
    bool damaged = false;
    detail::Database* db = nullptr;
    std::unique_ptr<detail::FileDriver> file;

    std::unordered_map<int, std::unique_ptr<detail::ThreadState>> threads;
    int cached_thread = -1;
    detail::ThreadState* cached_state = nullptr;

    // SQL texts made once per table.
    std::string columns;       // "_rid","_ver","F1",...
    std::string field_signature, key_signature;  // the declaration's
    std::string insert_sql;
    std::string update_sql;
    std::vector<std::string> nonempty;  // per key
    std::vector<std::string> edge_sql;  // an opening's look at each index's first and last entries
    // A get by row id's query, per key (first: none) and the number of the
    // key's values it was made for; made on first use. Its statement is
    // kept beside it (found by its text, a long one, each time otherwise)
    // until the table's statements are dropped.
    struct RidSql {
        std::size_t values = 0;
        std::string sql;
        db::Statement* statement = nullptr;
    };
    std::vector<RidSql> rid_sql;
    // The fields of the record's keys (declared keys, not our own indexes):
    // a put or an erase reaches the record only while they hold what was
    // read. nocase: every key holding the field ignores case.
    struct IdentityField {
        int field;
        bool nocase;
    };
    std::vector<IdentityField> identity;
    // The fields of each unique key's digest of an Identity.
    std::vector<std::vector<IdentityField>> identity_keys;
    std::vector<std::unique_ptr<detail::ReadPlan>> plans;  // made on first use, kept with the table
    const std::string* last_read_sql = nullptr;            // kept for the query plan check of the tests
    std::vector<detail::Value> last_read_args;
    std::int64_t view_reads = 0;  // rows queries of views fetched, counted for the tests

    Impl(Table& t, const TableDecl& d);
    ~Impl();
    detail::ThreadState& state();
    void blank(char* buf) const;
    const std::string& error_name() const;  // the name, else the label
    const std::string label_text;
};

}  // namespace rt

namespace rt::detail {

// The indexed driver.
namespace indexed {
void prepare(Table::Impl& t);
void open(Table::Impl& t, int mode);
void create(Table::Impl& t);
void close(Table::Impl& t);
void empty(Table::Impl& t);
void refill(Table::Impl& t, const std::function<const char*()>& next, bool caller_undoes);
void build_keys(Table::Impl& t);
// Reads the next row in the direction; a view passes its plan and its
// filter's values, the table's own reads neither.
bool read(Table::Impl& t, Cursor& c, bool forward, ThreadState& st, ReadPlan* plan = nullptr,
          const std::vector<Value>* filter_args = nullptr);
// The plan of a view: its order, the fields it puts into the buffer (every
// field when empty) and its filter's SQL over filter_args parameters.
ReadPlan& view_plan(Table::Impl& t, int order, const std::vector<int>& project, const std::string& filter,
                    std::size_t filter_args, bool every = false, int pass = -1);
// A view of the table's database starts reading through a connection for
// passes: the shared one (opened for the first view, closed after the
// last), or with `held` one of its own, on a database whose journal lets a
// reader hold a snapshot without keeping writers out. Answers the pass's
// slot, -1 when none could be had (the view reads as the others do).
// `driving`: the shared one's cache is the database's own until its last
// view goes, for a view that runs passes while it is open.
int enter_pass(Table::Impl& t, bool held, bool driving = false);
// The held pass's read transaction, begun again (the table as it stands
// now) or ended.
bool hold_pass(Table::Impl& t, int slot);
void end_hold(Database* d, int slot);
// How many records a view of the plan reads, counted by the database.
std::int64_t count(Table::Impl& t, const ReadPlan& p, const std::vector<Value>& filter_args);
void leave_pass(Database* d, int slot);
// Table::read_mapped: the memory map of the database's file for the
// connection's reads, on or off; counted, so that one user's off leaves
// another's map.
void read_mapped(Table::Impl& t, bool on);
// Completes the current record's image when a view read left out fields
// the key (-1: every field) needs.
void complete_current(Table::Impl& t, ThreadState& st, int key);

void get(Table::Impl& t, int key);
// The record of a position: its row id, still carrying the key's values
// (key -1: the row id alone) and, when known, the identity it was read with.
void get_rid(Table::Impl& t, std::int64_t rid, int key = -1, std::vector<Value> values = {},
             const Identity& identity = {});
void add(Table::Impl& t);
void put(Table::Impl& t);
void erase(Table::Impl& t);
// Deletes at most `limit` records with row ids beyond `after` and up to
// `upto` that the filter's SQL over `args` keeps, in row-id order, and moves
// `after` past them; `upto` -1 becomes the table's last row id. Answers how
// many went, -1 on a failure. `by_index` finds them through whatever index
// serves the filter instead, in its order, and leaves `after` alone.
std::int64_t erase_where(Table::Impl& t, const std::string& filter, std::vector<Value> args, std::int64_t& after,
                         std::int64_t& upto, std::int64_t limit, bool by_index);
int duplicate_key(Table::Impl& t, int only);
std::int64_t records(Table::Impl& t);
std::int64_t file_date(Table::Impl& t);
std::vector<Value> key_values(const Table::Impl& t, int key, const char* image);
void key_values(const Table::Impl& t, int key, const char* image, std::vector<Value>& out);  // reusing out
std::string ident(std::string_view name);  // a quoted SQL identifier
// The file-upgrade conversion (upgrade.h).
void convert(Table::Impl& t, int registered_version,
             const std::vector<std::pair<std::string, std::string>>& former_names);
}  // namespace indexed

std::vector<Table::Impl*>& all_tables();

// Comma-separated, text and raw files.
void file_open(Table::Impl& t, int mode);
void file_create(Table::Impl& t);
void file_close(Table::Impl& t);
void file_remove(Table::Impl& t);
void file_empty(Table::Impl& t);
void file_set(Table::Impl& t);
void file_next(Table::Impl& t);
void file_add(Table::Impl& t, int length);
std::int64_t file_records(Table::Impl& t);
std::int64_t file_bytes(Table::Impl& t);
std::int64_t file_date(Table::Impl& t);

// A position also carries the identity of the record as read, when known,
// which a re-read checks.
std::string encode_position(const Table::Impl& t, int key, const char* image, std::int64_t rid,
                            const Identity& identity = {});
void encode_position(const Table::Impl& t, int key, const char* image, std::int64_t rid, std::string& out,
                     const Identity& identity = {});
bool decode_position(const Table::Impl& t, std::string_view pos, int& key, std::vector<Value>& values,
                     std::int64_t& rid, Identity* identity = nullptr);
Identity identity_of(const Table::Impl& t, const char* image);
// Whether a plan's rows hold every identity field (no plan: whole rows).
bool holds_identity(const ReadPlan* plan);

}  // namespace rt::detail
