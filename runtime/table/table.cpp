/*
 * Holds the table layer's working state and the calls programs make on it. Each table keeps, per
 * thread, a record buffer, a cursor and the record last read, and each thread has one error state
 * that operations set instead of throwing. Table's methods check their key, find the running
 * thread's state and hand the work to the indexed driver or the plain file functions. Positions
 * turn a record's key values, id and digests into text and back, so that a record can be found
 * again later. Field reads and writes typed values straight in the running thread's buffer.
 */
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>

#include "runtime/core/invariant.h"
#include "runtime/core/thread_context.h"
#include "runtime/table/impl.h"
#include "runtime/table/indexed.h"
#include "runtime/table/places.h"
#include "runtime/table/testing.h"
#include "runtime/values/codepage.h"
#include "runtime/values/convert.h"
#include "runtime/values/fixed.h"

namespace rt {
namespace detail {
namespace {

// A std::map because its nodes do not move: the pointer cached in error_state outlives insertions
// for other threads, and only erasing the entry ends it.
std::map<int, ErrorState>& errors() {
    static std::map<int, ErrorState> m;
    return m;
}

// Zero means no override, so set_thread(0) goes back to the thread really running.
int thread_override = 0;

// The running thread's error state, looked up again only when another
// thread runs (every operation sets it; a page fill asks for it per row).
int error_thread = -1;
// Belongs to error_thread and points into errors(); drop_thread_state must clear it when it erases
// an entry.
ErrorState* error_state = nullptr;

// Gives a new thread a copy of its parent's table state and discards an ending thread's. The
// transaction check comes first, while the thread's buffers and error state still exist.
class BufferObserver final : public ThreadObserver {
public:
    void thread_started(int parent, int child) override { testing::copy_thread_state(parent, child); }
    void thread_ended(int thread) override {
        check_no_transaction_left(thread);
        testing::drop_thread_state(thread);
    }
};

// Runs from each Impl constructor, so the observer is in place as soon as there is a table whose
// state could be copied; the flag keeps it from being added twice.
void ensure_observer() {
    static BufferObserver observer;
    static bool added = false;
    if (!added) {
        add_thread_observer(&observer);
        added = true;
    }
}

// Does not return, and callers count on that: the lookups by name go on to use an index that would
// be negative.
[[noreturn]] void misuse(const std::string& what) { broken("table layer", what); }

// Powers for the decimal places: 2 gives 100, and 0 or less gives 1. 18 is the largest n whose
// result fits 64 bits.
std::int64_t pow10(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

}  // namespace

// Pointers to the live tables, not owned here: Impl's constructor enters them and its destructor
// takes them out.
std::vector<Table::Impl*>& all_tables() {
    static std::vector<Table::Impl*> v;
    return v;
}

int thread_now() { return thread_override ? thread_override : rt::current_thread(); }

// Makes the entry on a thread's first use. The cached pointer is taken only when both the thread
// number matches and the pointer is set, because drop_thread_state clears the pointer but leaves
// the number.
ErrorState& mine() {
    const int th = thread_now();
    if (th != error_thread || !error_state) {
        error_state = &errors()[th];
        error_thread = th;
    }
    return *error_state;
}

// An empty text is replaced by the standard message for the code. The key goes back to -1, so
// set_error_key has to be called after this, not before.
void set_error(int code, std::string text, const std::string& file, int driver_code) {
    auto& e = mine();
    e.code = code;
    e.driver = driver_code;
    e.key = -1;
    e.text = text.empty() ? table_error_message(code) : std::move(text);
    e.file = file;
}

// Returns a copy, so a caller can run further operations, which overwrite the state, and then put
// the first error back with restore_error on the same thread.
ErrorState current_error() { return mine(); }
void restore_error(ErrorState e) { mine() = std::move(e); }

void set_error_key(int key) { mine().key = key; }

// The file name is kept on success too, so table_error_file() names the table last worked on and
// not just the last one that failed.
void set_ok(const std::string& file) {
    auto& e = mine();
    e.code = 0;
    e.driver = 0;
    e.key = -1;
    e.text.clear();
    if (e.file != file) e.file = file;  // a loop's reads name the same file
}

// Reads one field out of a record image. A DECIMAL comes back in its smallest units, so 12.50 with
// two places is 1250; the text types are clipped, while RESERVED keeps its full width, zero bytes
// included.
Value field_value(const TableDecl::Field& f, const char* buf) {
    const char* p = buf + f.offset;
    Value v;
    switch (f.type) {
    case FieldType::BYTE: v.i = load<std::uint8_t>(p); break;
    case FieldType::SHORT: v.i = load<std::int16_t>(p); break;
    case FieldType::LONG: v.i = load<std::int32_t>(p); break;
    case FieldType::DECIMAL: v.i = unpack_decimal(p, f.width); break;
    case FieldType::REAL:
        v.kind = Value::real;
        v.r = load<double>(p);
        break;
    case FieldType::STRING:
    case FieldType::MEMO:
        v.kind = Value::text;
        v.s = std::string(clip(p, static_cast<std::size_t>(f.width)));
        break;
    case FieldType::RESERVED:
        v.kind = Value::blob;
        v.s.assign(p, static_cast<std::size_t>(f.width));
        break;
    }
    return v;
}

namespace {
// Digests the listed fields of one image with 64-bit FNV-1a. Digests are written into positions
// and compared later, so a change to the byte order, the folding or the separator makes positions
// already given out stop matching.
std::uint32_t digest_of(const Table::Impl& t, const char* image,
                        const std::vector<Table::Impl::IdentityField>& fields) {
    // Folded through a table: every get by position and every position
    // given out digests the record's key fields.
    static const std::array<unsigned char, 256> folded = [] {
        std::array<unsigned char, 256> f{};
        for (int c = 0; c < 256; ++c)
            f[static_cast<std::size_t>(c)] = static_cast<unsigned char>(fold(static_cast<char>(c)));
        return f;
    }();
    std::uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    for (const auto& id : fields) {
        auto& f = t.decl.fields()[static_cast<std::size_t>(id.field)];
        const char* at = image + f.offset;
        switch (f.type) {
        case FieldType::STRING:
        case FieldType::MEMO: {
            const std::string_view s = clip(at, static_cast<std::size_t>(f.width));
            // A field compared without case is digested folded, so that spellings the database
            // holds equal give the same digest.
            if (id.nocase) {
                for (char c : s) h = (h ^ folded[static_cast<unsigned char>(c)]) * 1099511628211ull;
            } else {
                mix(s.data(), s.size());
            }
            break;
        }
        case FieldType::RESERVED: mix(at, static_cast<std::size_t>(f.width)); break;
        case FieldType::REAL: {
            double v = load<double>(at);
            if (v == 0) v = 0;  // -0 and 0 are one value to the database
            mix(&v, sizeof v);
            break;
        }
        // The integer types and DECIMAL are widened to 64 bits first, so the digest depends on the
        // value and not on the field's stored width: 7 in a SHORT and 7 in a LONG mix the same
        // eight bytes.
        default: {
            const std::int64_t v = field_value(f, image).i;
            mix(&v, sizeof v);
        }
        }
        const char end = '\x1f';  // "AB","C" differs from "A","BC"
        mix(&end, 1);
    }
    // Both halves are combined, so the 32 bits kept still depend on the upper half of the hash.
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}
}  // namespace

// The first digest covers the identity fields, and one more follows for each entry of
// identity_keys, in that order. A table without identity fields gets none, and its positions then
// carry neither digest nor version.
Identity identity_of(const Table::Impl& t, const char* image) {
    Identity id;
    if (t.identity.empty()) return id;
    id.h[id.n++] = digest_of(t, image, t.identity);
    for (auto& fields : t.identity_keys) id.h[id.n++] = digest_of(t, image, fields);
    return id;
}

// A null plan stands for a record held in full; otherwise the plan itself says whether the
// identity fields were read.
bool holds_identity(const ReadPlan* plan) { return !plan || plan->identity; }

std::string encode_position(const Table::Impl& t, int key, const char* image, std::int64_t rid,
                            const Identity& identity) {
    std::string out;
    encode_position(t, key, image, rid, out, identity);
    return out;
}

// Writes key number, key components and record id between bars, then the identity. Key 2 with
// components AB and 17 for record 45 gives 2|AB|17|45, and a digest 1a2b3c4d with version 7 adds
// |#1a2b3c4d@7. Key -1, or a key whose values do not fit, gives the short form -|45 with the same
// ending. decode_position must be kept in step with any change here.
void encode_position(const Table::Impl& t, int key, const char* image, std::int64_t rid, std::string& out,
                     const Identity& identity) {
    // Written into a buffer a little longer than a position may be, then
    // copied once.
    char buf[600];
    char* p = buf;
    // The identity ("|#", 8 digits a digest, dot-separated, "@" and the
    // version) stays within the 512.
    const int digests = identity.n;
    // With two digests and a version the reserve is 1 + 18 + 17 = 36 bytes, which leaves 476 for
    // the key values and the record id.
    char* const end = buf + 512 - (digests ? 1 + 9 * digests + (identity.version ? 17 : 0) : 0);
    bool fits = true;
    // A number that does not fit leaves p where it was and only clears fits, so nothing is written
    // past end.
    auto number = [&](auto v) {
        auto r = std::to_chars(p, end, v);
        if (r.ec != std::errc()) fits = false;
        else p = r.ptr;
    };
    // Each character asks for two free bytes, as it may need an escape. A bar becomes \| and a
    // backslash \\, so a bare bar is sure to be a separator; a zero byte becomes \0, so the
    // position holds no zero byte and survives as a C string.
    auto text = [&](std::string_view s) {
        for (char c : s) {
            if (end - p < 2) {
                fits = false;
                return;
            }
            if (c == '\\' || c == '|') {
                *p++ = '\\';
                *p++ = c;
            } else if (c == '\0') {
                *p++ = '\\';
                *p++ = '0';
            } else {
                *p++ = c;
            }
        }
    };
    auto bar = [&] {
        if (p == end) fits = false;
        else *p++ = '|';
    };
    // `end` leaves the digests their room; the check only shows the
    // optimiser that they stay within the buffer.
    auto with_digest = [&] {
        // Digits are hexadecimal without leading zeros, so a digest takes one to eight of them and
        // the dots are needed to tell where each ends.
        for (int i = 0; i < digests && buf + sizeof buf - p > 24; ++i) {
            *p++ = i ? '.' : '|';
            if (i == 0) *p++ = '#';
            p = std::to_chars(p, buf + sizeof buf, identity.h[i], 16).ptr;
        }
        // A version of zero or less is left out, as is one without digests, since the decoder
        // looks for it only behind the # part.
        if (digests && identity.version > 0 && buf + sizeof buf - p > 24) {
            *p++ = '@';
            p = std::to_chars(p, buf + sizeof buf, identity.version, 16).ptr;
        }
    };
    if (key >= 0) {
        number(key);
        for (auto& c : t.decl.keys()[static_cast<std::size_t>(key)].components) {
            auto& f = t.decl.fields()[static_cast<std::size_t>(c.field)];
            const char* at = image + f.offset;
            bar();
            switch (f.type) {
            case FieldType::BYTE: number(load<std::uint8_t>(at)); break;
            case FieldType::SHORT: number(load<std::int16_t>(at)); break;
            case FieldType::LONG: number(load<std::int32_t>(at)); break;
            case FieldType::DECIMAL: number(unpack_decimal(at, f.width)); break;
            case FieldType::REAL: {
                // Text that reads back exactly; whole numbers (addresses, ids) as integers.
                const double v = load<double>(at);
                // Below 9.0e15 a whole double converts to a 64-bit integer exactly, so 3.0 is
                // written as 3. Other values take the shortest text that reads back to the same
                // double, such as 2.5.
                if (v == std::trunc(v) && std::fabs(v) < 9.0e15) number(static_cast<std::int64_t>(v));
                else number(v);
                break;
            }
            case FieldType::STRING:
            case FieldType::MEMO: text(clip(at, static_cast<std::size_t>(f.width))); break;
            // Not clipped: a RESERVED field is raw bytes, in which blanks at the end may count.
            case FieldType::RESERVED: text(std::string_view(at, static_cast<std::size_t>(f.width))); break;
            }
            if (!fits) break;
        }
        bar();
        number(rid);
        // Once cleared, fits stays cleared through the later parts, so a short record id that
        // still found room cannot hide a component that was cut.
        if (fits) {
            with_digest();
            out.assign(buf, p);
            return;
        }
    }
    // Starts again from the front of the buffer, overwriting the partial text. The key values are
    // lost, but the record id still leads to the record, and the identity goes along as before.
    p = buf;
    fits = true;
    *p++ = '-';
    *p++ = '|';
    number(rid);
    with_digest();
    out.assign(buf, p);
}

// The reverse of encode_position: 2|AB|17|45|#1a@7 gives key 2, values AB and 17, record id 45,
// and an identity of one digest and version 7. Returns false when the text does not have that
// shape or does not fit the table's keys. By then rid, key or identity may already be written, so
// callers must not use them after a false.
bool decode_position(const Table::Impl& t, std::string_view pos, int& key, std::vector<Value>& values,
                     std::int64_t& rid, Identity* identity) {
    pos = clip(pos);
    // Begins with one empty part, so back() is valid even for an empty position, which the count
    // of parts then refuses.
    std::vector<std::string> parts(1);
    // Copied a run at a time between the bars and escapes: a list decodes
    // its selected row's position at every refresh.
    std::size_t run = 0;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        const char c = pos[i];
        if (c != '\\' && c != '|') continue;
        parts.back().append(pos.substr(run, i - run));
        run = i + 1;
        if (c == '|') {
            parts.emplace_back();
        } else if (i + 1 < pos.size()) {
            const char n = pos[++i];
            // Undoes the escapes: \0 becomes a zero byte, and any other escaped character stands
            // for itself.
            parts.back() += n == '0' ? '\0' : n;
            run = i + 1;
        } else {
            run = i;  // a backslash at the end stands for itself
        }
    }
    parts.back().append(pos.substr(run));
    Identity id;
    // The last part is otherwise the record id, which cannot begin with #, so the mark is
    // unambiguous even when a key value begins with one: a key value always has the record id
    // after it.
    if (parts.size() > 2 && parts.back().size() > 1 && parts.back()[0] == '#') {
        const std::string& d = parts.back();
        const char* at = d.data() + 1;
        const char* stop = d.data() + d.size();
        // The version is read first and cut off by moving stop back, which leaves just the
        // dot-separated digests for the loop.
        if (const auto v = d.find('@'); v != std::string::npos) {
            auto r = std::from_chars(d.data() + v + 1, stop, id.version, 16);
            if (r.ec != std::errc() || r.ptr != stop) return false;
            stop = d.data() + v;
        }
        // Stops at kMax so that a longer text cannot write past the array. A digest of more than
        // 32 bits, or one followed by anything but a dot, refuses the position.
        while (at < stop && id.n < Identity::kMax) {
            auto r = std::from_chars(at, stop, id.h[id.n++], 16);
            if (r.ec != std::errc() || (r.ptr != stop && *r.ptr != '.')) return false;
            at = r.ptr == stop ? stop : r.ptr + 1;
        }
        parts.pop_back();
    }
    // A position without an identity part hands back an empty Identity rather than leaving the
    // caller's old one.
    if (identity) *identity = id;
    if (parts.size() < 2) return false;
    char* end = nullptr;
    rid = std::strtoll(parts.back().c_str(), &end, 10);
    // The whole part must be a number; an empty one or one with text behind the digits is refused.
    if (parts.back().empty() || *end) return false;
    values.clear();
    // The short form carries no key values, so exactly the dash and the record id must be left.
    if (parts[0] == "-") {
        key = -1;
        return parts.size() == 2;
    }
    // At most three digits are let through, which keeps atoi within range and shuts out signs and
    // blanks.
    if (parts[0].empty() || parts[0].size() > 3 || parts[0].find_first_not_of("0123456789") != std::string::npos)
        return false;
    key = std::atoi(parts[0].c_str());
    if (key < 0 || key >= static_cast<int>(t.decl.keys().size())) return false;
    auto& k = t.decl.keys()[static_cast<std::size_t>(key)];
    // Key number, one part per component, record id: a key of two components needs four parts.
    if (parts.size() != k.components.size() + 2) return false;
    for (std::size_t i = 0; i < k.components.size(); ++i) {
        auto& f = t.decl.fields()[static_cast<std::size_t>(k.components[i].field)];
        const std::string& s = parts[i + 1];
        Value v;
        switch (f.type) {
        case FieldType::REAL:
            v.kind = Value::real;
            v.r = std::strtod(s.c_str(), nullptr);
            break;
        case FieldType::STRING:
        case FieldType::MEMO:
            v.kind = Value::text;
            v.s = s;
            break;
        case FieldType::RESERVED:
            v.kind = Value::blob;
            v.s = s;
            break;
        // Whole numbers, and DECIMAL in its smallest units, just as encode_position and
        // field_value give them; nothing is scaled here.
        default: v.i = std::strtoll(s.c_str(), nullptr, 10);
        }
        values.push_back(std::move(v));
    }
    return true;
}

}  // namespace detail

// ---- errors -------------------------------------------------------------

int table_error() { return detail::mine().code; }
// The reference is to the thread's live state, so the next operation on that thread changes the
// text under it; copy it to keep it.
const std::string& table_error_text() { return detail::mine().text; }
int table_driver_error() { return detail::mine().driver; }
int table_error_key() { return detail::mine().key; }
const std::string& table_error_file() { return detail::mine().file; }

std::string table_error_message(int c) {
    switch (c) {
    case code::none: return "No error";
    case code::missing: return "Table not found";
    case code::locked: return "Table is locked by another process";
    case code::end_of_records: return "No more records";
    case code::invalid_file: return "Stored table does not fit its declaration";
    case code::duplicate: return "Duplicate key";
    case code::bad_key: return "Key index is damaged";
    case code::layout: return "Stored record layout differs from the declaration";
    case code::already_open: return "Table is already open";
    case code::bad_record: return "Stored table cannot be read as declared";
    case code::changed: return "Record was changed by another station";
    case code::driver: return "File system or database error";
    case code::not_found: return "Record not found";
    default: return "Error " + std::to_string(c);
    }
}

// ---- per-table state -----------------------------------------------------

Table::Impl::Impl(Table& t, const TableDecl& d) : self(t), decl(d), label_text(d.label()) {
    // Being in the registry is what lets thread starts and ends, set_thread and close_every_table
    // reach this table.
    detail::all_tables().push_back(this);
    detail::ensure_observer();
    if (d.spec().driver == Driver::indexed) detail::indexed::prepare(*this);
}

// The registry holds a bare pointer; left in, it would be followed after the table is gone at the
// next walk over the tables.
Table::Impl::~Impl() {
    auto& v = detail::all_tables();
    for (auto it = v.begin(); it != v.end(); ++it)
        if (*it == this) {
            v.erase(it);
            break;
        }
}

// Finds or makes the running thread's state; a new one has a blank record. The state is held by
// unique_ptr, so its address stays good as threads are added, and the cached pointer ends only
// when an entry is replaced or erased. Code that does so must reset cached_thread and
// cached_state, as the functions in detail::testing do.
detail::ThreadState& Table::Impl::state() {
    int th = detail::thread_now();
    if (th == cached_thread && cached_state) return *cached_state;
    auto& slot = threads[th];
    if (!slot) {
        slot = std::make_unique<detail::ThreadState>();
        slot->buf.resize(static_cast<std::size_t>(decl.buffer_length()));
        blank(slot->buf.data());
    }
    cached_thread = th;
    cached_state = slot.get();
    return *slot;
}

// Zero bytes suit the numeric types and RESERVED, while STRING and MEMO are blank-padded text and
// are filled with spaces afterwards.
void Table::Impl::blank(char* buf) const {
    std::memset(buf, 0, static_cast<std::size_t>(decl.buffer_length()));
    for (auto& f : decl.fields())
        if (f.type == FieldType::STRING || f.type == FieldType::MEMO)
            std::memset(buf + f.offset, ' ', static_cast<std::size_t>(f.width));
}

// The name for error reports: the one given by set_name, else the label, without the directory
// that file_name() adds for a workstation table.
const std::string& Table::Impl::error_name() const { return name.empty() ? label_text : name; }

namespace detail::testing {
void set_thread(int thread) {
    thread_override = thread;
    for (auto* t : all_tables()) {
        t->cached_thread = -1;
        t->cached_state = nullptr;
    }
}

// The child starts with the parent's record, cursor and current record as they stand now, and the
// two go separate ways from then on. A table the parent never touched is skipped; the child gets a
// blank record there on first use. The cache is reset because storing the copy may free a state it
// points to.
void copy_thread_state(int parent, int child) {
    for (auto* t : all_tables()) {
        t->cached_thread = -1;
        t->cached_state = nullptr;
        auto it = t->threads.find(parent);
        if (it == t->threads.end()) continue;
        auto copy = std::make_unique<ThreadState>(*it->second);
        // Done on the copy alone, so the parent's own cursor keeps its place and what it holds
        // ahead.
        copy->cursor.drop_ahead();
        t->threads[child] = std::move(copy);
    }
}

// Each cached pointer may lead into what is erased here, so both caches are cleared along with it.
// A later thread under the same number then starts afresh.
void drop_thread_state(int thread) {
    for (auto* t : all_tables()) {
        t->cached_thread = -1;
        t->cached_state = nullptr;
        t->threads.erase(thread);
    }
    errors().erase(thread);
    error_state = nullptr;
}

// The order matters: first the transaction check, then the tables that are open, and the databases
// under them last.
void close_every_table() {
    check_no_transaction_left(0);
    for (auto* t : all_tables())
        if (t->open) t->self.close();
    release_databases();
}
}  // namespace detail::testing

// ---- Table ---------------------------------------------------------------

Table::Table(const TableDecl& decl) : decl_(&decl), impl_(std::make_unique<Impl>(*this, decl)) {}
// Defaulted here, where Impl is a complete type, as the unique_ptr needs in order to delete it.
Table::~Table() = default;

void Table::set_name(std::string name) { impl_->name = std::move(name); }

// A name given by set_name is used as it stands, even for a workstation table. Without one, a
// workstation table takes the label inside the workstation directory, and any other table the bare
// label.
std::string Table::file_name() const {
    if (!impl_->name.empty()) return impl_->name;
    if (decl_->spec().place == Place::workstation) return (places::workstation_dir() / label()).string();
    return std::string(label());
}

// The address differs from thread to thread, so a pointer taken on one thread must not be used as
// the record of another.
char* Table::record() { return impl_->state().buf.data(); }
void Table::clear() { impl_->blank(record()); }

// The reference is checked in debug builds only; with NDEBUG an index from another table's
// declaration is taken as it is.
Field Table::field(const FieldRef& ref) {
#ifndef NDEBUG
    if (ref.table != decl_ || ref.index < 0 || ref.index >= static_cast<int>(decl_->fields().size()))
        detail::misuse(std::string(label()) + " has no field " +
                       (ref.table && ref.index >= 0 ? ref.table->qualified(ref.decl()) : std::string("(none)")));
#endif
    return Field(*this, ref.index);
}

// The name is looked up at each call and checked in release builds too, unlike the FieldRef form.
Field Table::field(std::string_view name) {
    int i = decl_->field_index(name);
    if (i < 0) detail::misuse(std::string(label()) + " has no field " + std::string(name));
    return Field(*this, i);
}

Key Table::key(std::string_view name) const {
    int i = decl_->key_index(name);
    if (i < 0) detail::misuse(std::string(label()) + " has no key " + std::string(name));
    return Key{decl_, i};
}

void Table::check(const Key& key) const { detail::check_key(*decl_, key); }

// A negative index means record order and passes for any table. For a key of another table the
// message names it by that table's prefix; an index that fits no key is given as a number.
void detail::check_key([[maybe_unused]] const TableDecl& decl, [[maybe_unused]] const Key& key) {
#ifndef NDEBUG
    if (key.index < 0) return;  // record order
    if (key.table != &decl || key.index >= static_cast<int>(decl.keys().size())) {
        std::string what = std::string(decl.label()) + " has no key ";
        if (key.table && key.index < static_cast<int>(key.table->keys().size())) {
            what += key.table->prefix();
            what += ':';
            what += key.decl().name;
        } else {
            what += std::to_string(key.index);
        }
        detail::misuse(what);
    }
#endif
}

bool Table::is_open() const { return impl_->open; }

// Blanks are dropped and letters raised before comparing, so "recover = 30" sets 30 seconds.
// RECOVER without a value, or with one that is not a positive number, sets 10. An option not known
// here is ignored and still reports success.
void Table::send(std::string_view option) {
    std::string o;
    for (char c : option)
        if (c != ' ') o += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (o.rfind("RECOVER", 0) == 0) {
        auto eq = o.find('=');
        impl_->recover_seconds = eq == std::string::npos ? 10 : std::atof(o.c_str() + eq + 1);
        if (impl_->recover_seconds <= 0) impl_->recover_seconds = 10;
    } else if (o == "QUICKSCAN=ON") {
        impl_->quickscan = true;
    } else if (o == "QUICKSCAN=OFF") {
        impl_->quickscan = false;
    }
    detail::set_ok(impl_->error_name());
}

// Operations dispatch on the driver.
#define VLM_DISPATCH(indexed_call, file_call)                        \
    do {                                                             \
        if (decl_->spec().driver == Driver::indexed) indexed_call;   \
        else file_call;                                              \
    } while (0)

void Table::open(int mode) { VLM_DISPATCH(detail::indexed::open(*impl_, mode), detail::file_open(*impl_, mode)); }
void Table::create() { VLM_DISPATCH(detail::indexed::create(*impl_), detail::file_create(*impl_)); }
void Table::close() { VLM_DISPATCH(detail::indexed::close(*impl_), detail::file_close(*impl_)); }
void Table::remove() { VLM_DISPATCH(detail::indexed::create(*impl_), detail::file_remove(*impl_)); }
void Table::empty() { VLM_DISPATCH(detail::indexed::empty(*impl_), detail::file_empty(*impl_)); }

// The file driver has no keys to build, so the call simply succeeds there.
void Table::build_keys() {
    if (decl_->spec().driver == Driver::indexed) detail::indexed::build_keys(*impl_);
    else detail::set_ok(impl_->error_name());
}

// The cursor is replaced whole, so that no anchor, key values or record id from an earlier
// set_value or reset carry over into the next read.
void Table::set() {
    auto& c = impl_->state().cursor;
    c = detail::Cursor{};
    if (decl_->spec().driver != Driver::indexed) detail::file_set(*impl_);
    detail::set_ok(impl_->error_name());
}

void Table::set(const Key& key) {
    check(key);
    auto& c = impl_->state().cursor;
    c = detail::Cursor{};
    c.order = key.index;
    detail::set_ok(impl_->error_name());
}

// The key values are copied out of the buffer now, so the program may change the record afterwards
// without moving the starting point. In record order there are no values, and it acts like
// set(key).
void Table::set_value(const Key& key) {
    check(key);
    auto& st = impl_->state();
    st.cursor = detail::Cursor{};
    st.cursor.order = key.index;
    if (key.index >= 0) {
        st.cursor.anchor = detail::Cursor::Anchor::value;
        st.cursor.keys = detail::indexed::key_values(*impl_, key.index, st.buf.data());
    }
    detail::set_ok(impl_->error_name());
}

// The cursor is touched only once the position has been decoded, so a bad one leaves it where it
// was. The record id is kept beside the key values to tell apart records with equal keys. The
// identity is not asked for here; get_position does that.
void Table::reset(std::string_view position) {
    auto& st = impl_->state();
    int key = -1;
    std::vector<detail::Value> values;
    std::int64_t rid = 0;
    if (!detail::decode_position(*impl_, position, key, values, rid)) {
        detail::set_error(code::not_found, "Invalid position", impl_->error_name());
        return;
    }
    st.cursor = detail::Cursor{};
    st.cursor.order = key;
    st.cursor.anchor = detail::Cursor::Anchor::position;
    st.cursor.keys = std::move(values);
    st.cursor.rid = rid;
    detail::set_ok(impl_->error_name());
}

void Table::next() {
    if (decl_->spec().driver != Driver::indexed) return detail::file_next(*impl_);
    auto& st = impl_->state();
    detail::indexed::read(*impl_, st.cursor, true, st, nullptr);
}

void Table::read_mapped(bool on) {
    if (decl_->spec().driver == Driver::indexed) detail::indexed::read_mapped(*impl_, on);
}

// The file driver reads forward only: the call sets an error and leaves the record buffer alone.
void Table::previous() {
    if (decl_->spec().driver != Driver::indexed) {
        detail::set_error(code::driver, "Reading backwards is not supported by this driver", impl_->error_name());
        return;
    }
    auto& st = impl_->state();
    detail::indexed::read(*impl_, st.cursor, false, st, nullptr);
}

// Goes straight to the indexed driver without dispatching, as do put, erase, refill and the
// duplicate checks, so these are for tables declared with that driver.
void Table::get(const Key& key) {
    check(key);
    detail::indexed::get(*impl_, key.index);
}

// Success is read back from the thread's error state, where both branches report. On failure the
// current record is given up, so position() then returns an empty string and version() returns 0.
bool Table::get_position(std::string_view position) {
    int key = -1;
    std::vector<detail::Value> values;
    std::int64_t rid = 0;
    detail::Identity identity;
    if (detail::decode_position(*impl_, position, key, values, rid, &identity))
        detail::indexed::get_rid(*impl_, rid, key, std::move(values), identity);
    else detail::set_error(code::not_found, "Invalid position", impl_->error_name());
    if (table_error() == code::none) return true;
    impl_->state().have_current = false;
    return false;
}

std::string Table::position() const { return position(Key{decl_, impl_->state().cursor.order}); }

// Built from the image of the record as it was read, not from the buffer, so edits not yet stored
// do not alter the position. Empty when there is no current record.
std::string Table::position(const Key& key) const {
    check(key);
    auto& st = impl_->state();
    if (!st.have_current) return {};
    // A plan means that perhaps not all fields were read, so the key's fields are fetched first.
    // The plan is then looked at again, since completing may have changed it, before asking for
    // the identity. If that is still not held, the position goes out without digests.
    if (st.cur_plan) detail::indexed::complete_current(*impl_, st, key.index);
    if (!detail::holds_identity(st.cur_plan)) detail::indexed::complete_current(*impl_, st, -1);
    detail::Identity identity =
        detail::holds_identity(st.cur_plan) ? detail::identity_of(*impl_, st.cur_image.data()) : detail::Identity{};
    identity.version = st.cur_ver;
    return detail::encode_position(*impl_, key.index, st.cur_image.data(), st.cur_rid, identity);
}

void Table::watch() { detail::set_ok(impl_->error_name()); }

std::int64_t Table::version() const {
    const auto& st = impl_->state();
    return st.have_current ? st.cur_ver : 0;
}

// Changes just the version remembered for the current record, which later positions carry; without
// a current record it does nothing.
void Table::set_version(std::int64_t version) {
    auto& st = impl_->state();
    if (st.have_current) st.cur_ver = version;
}

void Table::add() { VLM_DISPATCH(detail::indexed::add(*impl_), detail::file_add(*impl_, record_length())); }
// The length matters to the file driver alone; an indexed table ignores it and stores the record
// as add() does.
void Table::add(int length) { VLM_DISPATCH(detail::indexed::add(*impl_), detail::file_add(*impl_, length)); }
// The records lie end to end, each buffer_length() bytes long. With a length of 100 and a count of
// 3 the callback gives offsets 0, 100 and 200, then null for the end.
void Table::refill(const char* records, std::size_t count) {
    const auto length = static_cast<std::size_t>(decl().buffer_length());
    std::size_t r = 0;
    detail::indexed::refill(
        *impl_, [&]() -> const char* { return r < count ? records + length * r++ : nullptr; }, false);
}
void Table::refill(const std::function<const char*()>& next, bool caller_undoes) {
    detail::indexed::refill(*impl_, next, caller_undoes);
}
void Table::put() { detail::indexed::put(*impl_); }
void Table::erase() { detail::indexed::erase(*impl_); }
int Table::duplicate_key() { return detail::indexed::duplicate_key(*impl_, -1); }
bool Table::duplicate(const Key& key) {
    check(key);
    return detail::indexed::duplicate_key(*impl_, key.index) >= 0;
}

std::int64_t Table::records() {
    if (decl_->spec().driver != Driver::indexed) return detail::file_records(*impl_);
    return detail::indexed::records(*impl_);
}

// For an indexed table this is a computed size, not the space on disk: 200 records of 50 bytes
// give 10000.
std::int64_t Table::bytes() {
    if (decl_->spec().driver != Driver::indexed) return detail::file_bytes(*impl_);
    return records() * record_length();
}

int Table::last_read_length() const { return impl_->state().last_len; }

std::int64_t Table::file_date() {
    if (decl_->spec().driver != Driver::indexed) return detail::file_date(*impl_);
    return detail::indexed::file_date(*impl_);
}

Table& table(const TableDecl& decl) {
    // Never destroyed: the tables live as long as the process, and the
    // layer's own state may be gone by the time static destructors run.
    static auto& tables = *new std::unordered_map<const TableDecl*, std::unique_ptr<Table>>;
    // Keyed by the declaration's address, so callers naming the same declaration share one Table,
    // and a copy of a declaration would get a table of its own.
    auto& slot = tables[&decl];
    if (!slot) slot = std::make_unique<Table>(decl);
    return *slot;
}

Field field(const FieldRef& ref) { return table(*ref.table).field(ref); }

// ---- Field ---------------------------------------------------------------

const TableDecl::Field& Field::decl() const { return table_->decl().fields()[static_cast<std::size_t>(index_)]; }
// Worked out anew at each call because record() depends on the running thread; a Field can thus be
// kept and used from several threads, each seeing its own record.
char* Field::data() const { return table_->record() + decl().offset; }

// The full width with its padding, as a view into the buffer that changes when the field is set;
// text() gives a clipped copy.
std::string_view Field::str() const { return std::string_view(data(), static_cast<std::size_t>(decl().width)); }
std::string Field::text() const {
    auto& f = decl();
    switch (f.type) {
    case FieldType::STRING:
    case FieldType::MEMO:
    case FieldType::RESERVED: return std::string(clip(str()));
    case FieldType::REAL: {
        char tmp[40];
        std::snprintf(tmp, sizeof tmp, "%.15g", real());
        return tmp;
    }
    case FieldType::DECIMAL: {
        std::int64_t u = integer();
        if (f.places == 0) return std::to_string(u);
        // With two places, -1205 units split into 12 and 5; the fraction is padded to 05, giving
        // -12.05. The sign is added separately because the whole part of -5 units is 0, which
        // would lose it in -0.05.
        std::int64_t p = detail::pow10(f.places);
        std::string s = std::to_string(std::llabs(u) / p);
        std::string frac = std::to_string(std::llabs(u) % p);
        frac.insert(0, static_cast<std::size_t>(f.places) - frac.size(), '0');
        return (u < 0 ? "-" : "") + s + "." + frac;
    }
    default: return std::to_string(integer());
    }
}

// A DECIMAL is given in its smallest units, so 12.50 with two places is 1250; set_units is the
// counterpart, while set(std::int64_t) takes whole numbers and scales them. REAL is cut towards
// zero, and text without a leading number gives 0.
std::int64_t Field::integer() const {
    auto& f = decl();
    const char* p = data();
    switch (f.type) {
    case FieldType::BYTE: return load<std::uint8_t>(p);
    case FieldType::SHORT: return load<std::int16_t>(p);
    case FieldType::LONG: return load<std::int32_t>(p);
    case FieldType::DECIMAL: return unpack_decimal(p, f.width);
    case FieldType::REAL: return static_cast<std::int64_t>(load<double>(p));
    default: return std::strtoll(text().c_str(), nullptr, 10);
    }
}

double Field::real() const {
    auto& f = decl();
    switch (f.type) {
    case FieldType::REAL: return load<double>(data());
    case FieldType::DECIMAL:
        return static_cast<double>(unpack_decimal(data(), f.width)) / static_cast<double>(detail::pow10(f.places));
    case FieldType::STRING:
    case FieldType::MEMO:
    case FieldType::RESERVED: return std::strtod(text().c_str(), nullptr);
    default: return static_cast<double>(integer());
    }
}

// RESERVED counts as blank with any mix of zero bytes and spaces, so it does not matter whether it
// was cleared or set to an empty text. Numbers are blank when zero.
bool Field::blank() const {
    auto& f = decl();
    switch (f.type) {
    case FieldType::STRING:
    case FieldType::MEMO: return is_blank(str());
    case FieldType::RESERVED:
        for (char c : str())
            if (c != 0 && c != ' ') return false;
        return true;
    case FieldType::REAL: return real() == 0;
    default: return integer() == 0;
    }
}

// For numeric fields the text is read as a double and goes through set(double), which rounds or
// scales by type; text that is not a number stores 0. The copy into a std::string gives strtod the
// closing zero byte a view may lack.
void Field::set(std::string_view v) const {
    auto& f = decl();
    switch (f.type) {
    case FieldType::STRING:
    case FieldType::MEMO:
    case FieldType::RESERVED: put_string(data(), static_cast<std::size_t>(f.width), v); return;
    default: set(std::strtod(std::string(v).c_str(), nullptr));
    }
}

// The value is taken as a whole number, so 12 in a DECIMAL with two places is stored as 1200
// units. The narrower integer types keep the low bits: 300 in a BYTE becomes 44.
void Field::set(std::int64_t v) const {
    auto& f = decl();
    char* p = data();
    switch (f.type) {
    case FieldType::BYTE: store(p, static_cast<std::uint8_t>(v)); return;
    case FieldType::SHORT: store(p, static_cast<std::int16_t>(v)); return;
    case FieldType::LONG: store(p, static_cast<std::int32_t>(v)); return;
    case FieldType::REAL: store(p, static_cast<double>(v)); return;
    case FieldType::DECIMAL: pack_decimal(p, f.width, v * detail::pow10(f.places)); return;
    default: set(std::string_view(std::to_string(v)));
    }
}

void Field::set(double v) const {
    auto& f = decl();
    switch (f.type) {
    case FieldType::REAL: store(data(), v); return;
    case FieldType::DECIMAL:
        // Rounds to the nearest unit with halves going away from zero: 0.125 with two places is
        // 12.5 units and is stored as 0.13.
        pack_decimal(data(), f.width, std::llround(v * static_cast<double>(detail::pow10(f.places))));
        return;
    case FieldType::STRING:
    case FieldType::MEMO:
    case FieldType::RESERVED: {
        char tmp[40];
        std::snprintf(tmp, sizeof tmp, "%.15g", v);
        set(std::string_view(tmp));
        return;
    }
    default: set(whole(v));  // beyond 64 bits (a number read from a file) is 0, never undefined
    }
}

// Stores a DECIMAL's smallest units unscaled, so a value from integer() goes back unchanged: 1250
// with two places is 12.50. Other types take it as a plain number.
void Field::set_units(std::int64_t units) const {
    auto& f = decl();
    if (f.type == FieldType::DECIMAL) pack_decimal(data(), f.width, units);
    else set(units);
}

}  // namespace rt
