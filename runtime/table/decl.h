#pragma once
// Table declarations. One declaration gives the record buffer's layout, the
// stored schema with its indexes, field-by-name access and what the
// file-upgrade library registers.
//
// The dictionary's tables are constant-initialised static data: arrays of
// fields and keys that the declaration points into (common/dictionary/
// declare.h writes them from one list per table). A declaration made at run
// time keeps its own copy of everything, built from specs:
//
//   const rt::TableDecl FILEUSER_DECL{
//       {.label = "FILEUSER", .prefix = "USR", .protection = rt::Protection::encrypted, .version = 1},
//       {rt::SHORT("USRNUM"), rt::STRING("USERID", 8), rt::STRING("PASSWRD", 8), ...},
//       {rt::make_key("UR_KEY", {"UNAME"}, rt::unique | rt::case_sensitive),
//        rt::make_key("CL_KEY", {"-CALLNUM"}, rt::unique)}};   // leading minus: descending
//
// Fields follow each other with no gaps; memos come last, after the record.
//
// Handles name a key or a field of one declaration: rt::Key (WKS_NM_KEY,
// index -1 for record order) and rt::FieldRef (WKS.SERIALID).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class FieldType : std::uint8_t { BYTE, SHORT, LONG, REAL, DECIMAL, STRING, RESERVED, MEMO };
enum class Place : std::uint8_t { shared, workstation, named };  // named: a file set at run time
enum class Protection : std::uint8_t { none, password, encrypted };
enum class Driver : std::uint8_t { indexed, flat, csv, ascii, raw };

// What a table is besides its fields and keys. The names are not copied by
// static declarations: give them string literals there.
struct TableSpec {
    std::string_view label;
    std::string_view prefix;
    Place place = Place::shared;
    Protection protection = Protection::none;
    int version = 0;
    Driver driver = Driver::indexed;
};

// ---- specs of a declaration made at run time ------------------------------

struct FieldSpec {
    FieldType type;
    std::string name;  // without the prefix
    int width = 0;     // bytes in the record (memo: its length)
    int places = 0;    // DECIMAL only
    bool widened = false;  // a LONG that the shared layout has as a SHORT
};

inline FieldSpec BYTE(std::string name) { return {FieldType::BYTE, std::move(name), 1, 0}; }
inline FieldSpec SHORT(std::string name) { return {FieldType::SHORT, std::move(name), 2, 0}; }
inline FieldSpec LONG(std::string name) { return {FieldType::LONG, std::move(name), 4, 0}; }
inline FieldSpec REAL(std::string name) { return {FieldType::REAL, std::move(name), 8, 0}; }
inline FieldSpec DECIMAL(std::string name, int width, int places) {
    return {FieldType::DECIMAL, std::move(name), width, places};
}
inline FieldSpec STRING(std::string name, int n) { return {FieldType::STRING, std::move(name), n, 0}; }
inline FieldSpec MEMO(std::string name, int n) { return {FieldType::MEMO, std::move(name), n, 0}; }
// Reserved bytes keep their width and offset; an empty name is made up from
// the offset (RESERVED_170). Give a name when a key uses them.
inline FieldSpec RESERVED(int n, std::string name = {}) { return {FieldType::RESERVED, std::move(name), n, 0}; }

// internal: an index of our own, not a key of the stored format (never unique).
enum KeyFlag : unsigned { duplicates = 0, unique = 1, case_sensitive = 2, primary = 4, internal = 8 };

struct KeySpec {
    std::string name;                     // without the prefix
    std::vector<std::string> components;  // field names, "-NAME" for descending
    unsigned flags = 0;
};
inline KeySpec make_key(std::string name, std::vector<std::string> components, unsigned flags = 0) {
    return {std::move(name), std::move(components), flags};
}

// ---- the declaration --------------------------------------------------------

class TableDecl {
public:
    struct Field {
        std::string_view name;  // without the prefix
        FieldType type = FieldType::RESERVED;
        int width = 0;
        int places = 0;        // DECIMAL only
        int offset = 0;        // in the buffer; memos start at record_length()
        bool widened = false;  // a LONG that the shared layout has as a SHORT
    };
    struct Component {
        int field = 0;
        bool descending = false;
        // Key lists write a descending component with a leading minus.
        constexpr Component operator-() const { return Component{field, !descending}; }
    };
    struct Key {
        std::string_view name;  // without the prefix: "NM_KEY"
        std::span<const Component> components;
        bool unique = false;
        bool nocase = true;
        bool primary = false;
        bool internal = false;  // an index of our own, not a key of the stored format
    };

    // Static data: the fields (record fields in order, then memos), keys and
    // the record's length. Nothing is copied; the arrays must outlive the
    // declaration.
    constexpr TableDecl(TableSpec spec, std::span<const Field> fields, std::span<const Key> keys, int record_length)
        : spec_(spec), fields_(fields), keys_(keys), record_length_(record_length), buffer_length_(record_length) {
        for (const Field& f : fields_)
            if (f.type == FieldType::MEMO) {
                buffer_length_ += f.width;
                ++memo_count_;
            }
    }
    // Made at run time: owns its copy. Aborts on a malformed declaration.
    TableDecl(TableSpec spec, std::vector<FieldSpec> fields, std::vector<KeySpec> keys = {});
    TableDecl(const TableDecl& other);
    TableDecl& operator=(const TableDecl& other);
    TableDecl(TableDecl&& other) noexcept;
    TableDecl& operator=(TableDecl&& other) noexcept;
    ~TableDecl();

    // The same fields and keys under another label and prefix ("same fields
    // as FILERQST with the prefix CLQ").
    TableDecl like(TableSpec spec) const;

    const TableSpec& spec() const { return spec_; }
    std::string_view label() const { return spec_.label; }
    std::string_view prefix() const { return spec_.prefix; }
    int version() const { return spec_.version; }

    std::span<const Field> fields() const { return fields_; }  // record fields, then memos
    std::span<const Field> record_fields() const { return fields_.first(fields_.size() - memo_count_); }
    std::span<const Field> memos() const { return fields_.last(memo_count_); }
    std::span<const Key> keys() const { return keys_; }
    int record_length() const { return record_length_; }
    int buffer_length() const { return buffer_length_; }  // record and memos

    // "PRE:NAME" (this table's prefix) or "NAME"; -1 when unknown.
    int field_index(std::string_view name) const;
    int key_index(std::string_view name) const;
    // The same lookups; null when unknown.
    const Field* field(std::string_view name) const;
    const Key* key(std::string_view name) const;
    const Key* primary_key() const;  // null when the table has none
    int index_of(const Field& f) const { return static_cast<int>(&f - fields_.data()); }
    int index_of(const Key& k) const { return static_cast<int>(&k - keys_.data()); }
    std::string qualified(const Field& f) const;  // "WKS:USRID"
    std::string qualified(const Key& k) const;    // "WKS:NM_KEY"

    // The stored form of the field list and of the keys, compared with what
    // a database holds to tell whether a stored table fits.
    std::string field_signature() const;
    std::string key_signature() const;

private:
    struct Storage;
    void bind();  // points the spans at the storage

    TableSpec spec_;
    std::span<const Field> fields_;
    std::span<const Key> keys_;
    int record_length_ = 0;
    int buffer_length_ = 0;
    std::size_t memo_count_ = 0;
    Storage* storage_ = nullptr;  // owned; declarations made at run time
};

const char* type_name(FieldType t);

// ---- handles ------------------------------------------------------------

// A key of one declaration: WKS_NM_KEY. Index -1 is record order.
struct Key {
    const TableDecl* table = nullptr;
    int index = -1;
    const TableDecl::Key& decl() const { return table->keys()[static_cast<std::size_t>(index)]; }
    friend constexpr bool operator==(const Key& a, const Key& b) { return a.table == b.table && a.index == b.index; }
};

// A field of one declaration: WKS.SERIALID. Table::field(ref) gives the
// running thread's value of it.
struct FieldRef {
    const TableDecl* table = nullptr;
    int index = -1;
    const TableDecl::Field& decl() const { return table->fields()[static_cast<std::size_t>(index)]; }
    friend constexpr bool operator==(const FieldRef& a, const FieldRef& b) {
        return a.table == b.table && a.index == b.index;
    }
};

// Handles looked up by name, for steps shared by several tables of one shape
// that build their per-table maps at start-up. An unknown name is a
// programming error: they abort naming the table and the field or key.
FieldRef field_ref(const TableDecl& table, std::string_view name);
Key key_ref(const TableDecl& table, std::string_view name);

}  // namespace rt
