#pragma once
// The macros that turn one table's lists into its record struct, its
// declaration (rt::TableDecl) and its key and field handles. A table header
// writes, next to each other:
//
//   #define FILEUSER_FIELDS(F)  F(USRNUM, SHORT) F(USERID, STRING(8)) ...
//   #define FILEUSER_KEYS(K)    K(USR, UR_KEY, UNIQUE, CASE, NOPRIM, UNAME) ...
//   #define FILEUSER_MEMOS(M)   (VLM_NO_MEMOS, or M(NOTES, 250) ...)
//   #define FILEUSER_TABLE(T)   T(FILEUSER, USR, FILEUSER_Record, FILEUSER_FIELDS,
//                                 FILEUSER_KEYS, FILEUSER_MEMOS, SHARED, ENCRYPTED, 1)
//   VLM_RECORD(FILEUSER_Record, FILEUSER_FIELDS)
//   FILEUSER_TABLE(VLM_DECLARE_TABLE)
//
// and the domain's source file says FILEUSER_TABLE(VLM_DEFINE_TABLE).
// Field types: BYTE SHORT LONG REAL STRING(n) DECIMAL(w,p) RESERVED(n), and
// WIDENED_LONG for a field the shared layout has as a SHORT (see widenings()).
// Key components are field names, with a leading minus when descending.
// After the keys a table may list internal indexes of our own, written as
// keys with INDEX in place of UNIQUE or DUPS: never unique, never a key of
// the stored format.
//
// Procedures reach the running thread's record buffer through the handle
// named by the prefix: WKS->SERIALID, *CLV = *CSR; and name a field by the
// same handle: WKS.SERIALID.
#include <array>
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <span>
#include <string_view>
#include <type_traits>

#include "common/dictionary/decl.h"
#include "common/dictionary/field_types.h"

// Many tables have a field ETIME (the entry time); the C library's error
// number of that name would turn every use of it into a number.
#undef ETIME

namespace dict {

void* current_record(const rt::TableDecl& table);  // layer.h

// The running thread's record buffer of one table, as its record struct.
template <class Record>
struct Buffer {
    const rt::TableDecl* table;
    Record* operator->() const { return static_cast<Record*>(current_record(*table)); }
    Record& operator*() const { return *operator->(); }
};

namespace detail {

struct Memo {
    std::string_view name;
    int length = 0;
};

// The record's fields followed by the memos (the last memo of the list is
// an empty end mark), laid out after the record.
template <std::size_t N, std::size_t M>
constexpr std::array<rt::TableDecl::Field, N + M - 1> with_memos(const rt::TableDecl::Field (&fields)[N],
                                                                 const Memo (&memos)[M], int record_length) {
    std::array<rt::TableDecl::Field, N + M - 1> all{};
    for (std::size_t i = 0; i < N; ++i) all[i] = fields[i];
    int offset = record_length;
    for (std::size_t i = 0; i + 1 < M; ++i) {
        all[N + i] = rt::TableDecl::Field{memos[i].name, rt::FieldType::MEMO, memos[i].length, 0, offset, false};
        offset += memos[i].length;
    }
    return all;
}

} // namespace detail

} // namespace dict

// Member types.
#define VLM_T_BYTE ::dict::Byte
#define VLM_T_SHORT ::dict::Short
#define VLM_T_LONG ::dict::Long
#define VLM_T_WIDENED_LONG ::dict::Long
#define VLM_T_REAL ::dict::Real
#define VLM_T_STRING(n) ::dict::String<n>
#define VLM_T_DECIMAL(w, p) ::dict::Decimal<w, p>
#define VLM_T_RESERVED(n) ::dict::Reserved<n>

// Declaration parts: type, width, places; and whether the field is widened.
#define VLM_D_BYTE ::rt::FieldType::BYTE, 1, 0
#define VLM_D_SHORT ::rt::FieldType::SHORT, 2, 0
#define VLM_D_LONG ::rt::FieldType::LONG, 4, 0
#define VLM_D_WIDENED_LONG ::rt::FieldType::LONG, 4, 0
#define VLM_D_REAL ::rt::FieldType::REAL, 8, 0
#define VLM_D_STRING(n) ::rt::FieldType::STRING, n, 0
#define VLM_D_DECIMAL(w, p) ::rt::FieldType::DECIMAL, w, p
#define VLM_D_RESERVED(n) ::rt::FieldType::RESERVED, n, 0
#define VLM_W_BYTE false
#define VLM_W_SHORT false
#define VLM_W_LONG false
#define VLM_W_WIDENED_LONG true
#define VLM_W_REAL false
#define VLM_W_STRING(n) false
#define VLM_W_DECIMAL(w, p) false
#define VLM_W_RESERVED(n) false

#define VLM_MEMBER_(name, type) VLM_T_##type name;
#define VLM_RECORD(Record, FIELDS)                                                   \
    struct Record {                                                                  \
        FIELDS(VLM_MEMBER_)                                                          \
    };                                                                               \
    static_assert(alignof(Record) == 1 && std::is_trivially_copyable_v<Record>);

#define VLM_NO_MEMOS(M)

// Key handles in headers: USR_UR_KEY names key 0 of FILEUSER.
#define VLM_KEYNO_(pfx, name, ...) pfx##_##name,
#define VLM_KEYREF_(pfx, name, ...) \
    inline constexpr ::rt::Key pfx##_##name{vlm_table_##pfx, vlm_keyno_##pfx::pfx##_##name};

// Field handles are members of the buffer's handle: WKS.SERIALID; so are
// memo handles, fields that follow the record: CSR.PROBDESC.
#define VLM_FIELDREF_(name, type) static constexpr ::rt::FieldRef name{vlm_decl, vlm_idx::name};
#define VLM_MEMONO_(name, length) name,
#define VLM_MEMOREF_(name, length) \
    static constexpr ::rt::FieldRef name{vlm_decl, static_cast<int>(vlm_idx::vlm_end) + vlm_memo_idx::name};

#define VLM_DECLARE_TABLE(Label, Pfx, Record, FIELDS, KEYS, MEMOS, PLACE, PROTECTION, VERSION) \
    extern const ::rt::TableDecl Label;                                                        \
    struct Label##_Buffer : ::dict::Buffer<Record> {                                           \
        static constexpr const ::rt::TableDecl* vlm_decl = &Label;                             \
        struct vlm_idx {                                                                       \
            enum : int { FIELDS(VLM_FIELDNO_) vlm_end };                                       \
        };                                                                                     \
        FIELDS(VLM_FIELDREF_)                                                                  \
        struct vlm_memo_idx {                                                                  \
            enum : int { MEMOS(VLM_MEMONO_) vlm_end };                                         \
        };                                                                                     \
        MEMOS(VLM_MEMOREF_)                                                                    \
    };                                                                                         \
    inline constexpr Label##_Buffer Pfx{{&Label}};                                             \
    inline constexpr const ::rt::TableDecl* vlm_table_##Pfx = &Label;                          \
    namespace vlm_keyno_##Pfx {                                                                \
    enum : int { KEYS(VLM_KEYNO_) key_count };                                                 \
    }                                                                                          \
    KEYS(VLM_KEYREF_)

// Definitions, in the domain's source file only. Each table is
// constant-initialised: no code runs to build it.
#define VLM_P_PRIMARY true
#define VLM_P_NOPRIM false
#define VLM_U_UNIQUE true
#define VLM_U_DUPS false
#define VLM_U_INDEX false
#define VLM_I_UNIQUE false
#define VLM_I_DUPS false
#define VLM_I_INDEX true
#define VLM_NC_CASE false
#define VLM_NC_NOCASE true

#define VLM_FIELDNO_(name, type) name,
#define VLM_PART_(name, type) constexpr ::rt::TableDecl::Component name{idx::name, false};
#define VLM_FIELDDECL_(name, type) \
    ::rt::TableDecl::Field{#name, VLM_D_##type, static_cast<int>(offsetof(R, name)), VLM_W_##type},
#define VLM_KEYPARTS_(pfx, name, unique, cs, primary, ...) \
    constexpr ::rt::TableDecl::Component parts_##name[] = {__VA_ARGS__};
#define VLM_KEYDECL_(pfx, name, unique, cs, primary, ...)                                           \
    ::rt::TableDecl::Key{#name, parts_##name, VLM_U_##unique, VLM_NC_##cs, VLM_P_##primary, VLM_I_##unique},
#define VLM_MEMODECL_(name, length) ::dict::detail::Memo{#name, length},
#define VLM_PLACE_SHARED ::rt::Place::shared
#define VLM_PLACE_WORKSTATION ::rt::Place::workstation
#define VLM_PLACE_EXPORT ::rt::Place::named  // a comma-separated file named when written
#define VLM_DRIVER_SHARED ::rt::Driver::indexed
#define VLM_DRIVER_WORKSTATION ::rt::Driver::indexed
#define VLM_DRIVER_EXPORT ::rt::Driver::csv
#define VLM_PROT_NONE ::rt::Protection::none
#define VLM_PROT_PASSWORD ::rt::Protection::password
#define VLM_PROT_ENCRYPTED ::rt::Protection::encrypted

#define VLM_DEFINE_TABLE(Label, Pfx, Record, FIELDS, KEYS, MEMOS, PLACE, PROTECTION, VERSION)      \
    namespace vlm_def_##Label {                                                                    \
    using R = Record;                                                                              \
    namespace idx {                                                                                \
    enum : int { FIELDS(VLM_FIELDNO_) };                                                           \
    }                                                                                              \
    namespace part {                                                                               \
    FIELDS(VLM_PART_)                                                                              \
    KEYS(VLM_KEYPARTS_)                                                                            \
    constexpr ::rt::TableDecl::Key keys[] = {KEYS(VLM_KEYDECL_) ::rt::TableDecl::Key{}};           \
    }                                                                                              \
    constexpr ::rt::TableDecl::Field record_fields[] = {FIELDS(VLM_FIELDDECL_)};                   \
    constexpr ::dict::detail::Memo memos[] = {MEMOS(VLM_MEMODECL_) ::dict::detail::Memo{}};        \
    constexpr auto fields = ::dict::detail::with_memos(record_fields, memos, sizeof(R));           \
    }                                                                                              \
    constinit const ::rt::TableDecl Label{                                                         \
        ::rt::TableSpec{.label = #Label,                                                           \
                        .prefix = #Pfx,                                                            \
                        .place = VLM_PLACE_##PLACE,                                                \
                        .protection = VLM_PROT_##PROTECTION,                                       \
                        .version = VERSION,                                                        \
                        .driver = VLM_DRIVER_##PLACE},                                             \
        vlm_def_##Label::fields,                                                                   \
        std::span(vlm_def_##Label::part::keys).first(std::size(vlm_def_##Label::part::keys) - 1), \
        static_cast<int>(sizeof(Record))};
