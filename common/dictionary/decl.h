#pragma once
// What the dictionary says about a table: its fields with types, widths and
// offsets, its keys, memos, place, protection and structure version. Each
// table is written once, as field and key lists (see declare.h); the record
// struct, these descriptors and the key handles all come from those lists.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace dict {

enum class FieldType : std::uint8_t { Byte, Short, Long, Real, Decimal, String, Reserved };

struct FieldDecl {
    const char* name;  // without the prefix: "SERIALID"
    FieldType type;
    std::uint16_t width;   // bytes in the record
    std::uint8_t places;   // DECIMAL only
    bool widened;          // a LONG that the shared layout has as a SHORT (see widenings())
    std::uint16_t offset;
};

struct KeyPart {
    std::uint16_t field;  // index into the table's fields
    bool descending;
    // Key lists write a descending component with a leading minus.
    constexpr KeyPart operator-() const { return KeyPart{field, !descending}; }
};

struct KeyDecl {
    const char* name;  // "WKS:NM_KEY"
    std::span<const KeyPart> parts;
    bool unique;
    bool case_sensitive;
    bool primary;
    bool internal;  // an index of our own, not a key of the stored format
};

struct MemoDecl {
    const char* name;  // without the prefix
    std::uint16_t length;
};

enum class Place : std::uint8_t { Shared, Workstation };
enum class Protection : std::uint8_t { None, Password, PasswordEncrypted };
enum class Driver : std::uint8_t { Indexed, FlatFile };

struct TableDecl {
    const char* label;   // "FILEWKST"
    const char* prefix;  // "WKS"
    std::span<const FieldDecl> fields;
    std::span<const KeyDecl> keys;
    std::span<const MemoDecl> memos;
    std::uint16_t record_length;
    Place place;
    Protection protection;
    std::uint16_t version;
    Driver driver;

    // Field by its name, with or without the prefix ("WKS:USRID" or "USRID"); null if none.
    const FieldDecl* field(std::string_view name) const;
    const KeyDecl* key(std::string_view name) const;  // "WKS:NM_KEY" or "NM_KEY"
    const KeyDecl* primary_key() const;
    std::string full_name(const FieldDecl& f) const;  // "WKS:USRID"
    int index_of(const FieldDecl& f) const { return static_cast<int>(&f - fields.data()); }
};

// A key named in code: WKS_NM_KEY.
struct KeyRef {
    const TableDecl* table;
    int index;
    const KeyDecl& decl() const { return table->keys[static_cast<std::size_t>(index)]; }
};

// A field named in code: WKS.SERIALID (WKS->SERIALID is its value in the
// running thread's record buffer).
struct FieldRef {
    const TableDecl* table;
    int index;
    const FieldDecl& decl() const { return table->fields[static_cast<std::size_t>(index)]; }
    friend constexpr bool operator==(const FieldRef& a, const FieldRef& b) {
        return a.table == b.table && a.index == b.index;
    }
};

// A memo named in code: CSR.PROBDESC (its text lives after the record).
struct MemoRef {
    const TableDecl* table;
    int index;  // into the table's memos
    const MemoDecl& decl() const { return table->memos[static_cast<std::size_t>(index)]; }
};

// The record buffer of a declared table, cleared the way every procedure expects:
// strings and reserved text blanks, numbers and decimals 0.
void clear_record(const TableDecl& t, void* record);

} // namespace dict

namespace dict {

// Copies every field of `from` whose name `to` also has, converting by the
// runtime's assignment rules: strings clipped or padded, numbers converted
// to the target's type (DECIMAL kept to its places). Reserved bytes are not
// copied. For tables whose layouts differ (the customer cache and master).
// Answers the number of fields copied.
int copy_by_name(const TableDecl& to, void* dst, const TableDecl& from, const void* src);

} // namespace dict
