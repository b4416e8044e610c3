#pragma once
// The macros that turn one table's lists into its record struct, descriptor
// and key handles. A table header writes, next to each other:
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
#include <cerrno>
#include <cstddef>
#include <iterator>
#include <span>
#include <type_traits>

#include "common/dictionary/decl.h"
#include "common/dictionary/field_types.h"

// Many tables have a field ETIME (the entry time); the C library's error
// number of that name would turn every use of it into a number.
#undef ETIME

namespace dict {

void* current_record(const TableDecl& table);  // layer.h

// The running thread's record buffer of one table, as its record struct.
template <class Record>
struct Buffer {
    const TableDecl* table;
    Record* operator->() const { return static_cast<Record*>(current_record(*table)); }
    Record& operator*() const { return *operator->(); }
};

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

// Descriptor parts: type, width, places, widened.
#define VLM_D_BYTE ::dict::FieldType::Byte, 1, 0, false
#define VLM_D_SHORT ::dict::FieldType::Short, 2, 0, false
#define VLM_D_LONG ::dict::FieldType::Long, 4, 0, false
#define VLM_D_WIDENED_LONG ::dict::FieldType::Long, 4, 0, true
#define VLM_D_REAL ::dict::FieldType::Real, 8, 0, false
#define VLM_D_STRING(n) ::dict::FieldType::String, n, 0, false
#define VLM_D_DECIMAL(w, p) ::dict::FieldType::Decimal, w, p, false
#define VLM_D_RESERVED(n) ::dict::FieldType::Reserved, n, 0, false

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
    inline constexpr ::dict::KeyRef pfx##_##name{vlm_table_##pfx, vlm_keyno_##pfx::pfx##_##name};

// Field handles are members of the buffer's handle: WKS.SERIALID; so are
// memo handles: CSR.PROBDESC.
#define VLM_FIELDREF_(name, type) static constexpr ::dict::FieldRef name{vlm_decl, vlm_idx::name};
#define VLM_MEMONO_(name, length) name,
#define VLM_MEMOREF_(name, length) static constexpr ::dict::MemoRef name{vlm_decl, vlm_memo_idx::name};

#define VLM_DECLARE_TABLE(Label, Pfx, Record, FIELDS, KEYS, MEMOS, PLACE, PROTECTION, VERSION) \
    extern const ::dict::TableDecl Label;                                                      \
    struct Label##_Buffer : ::dict::Buffer<Record> {                                           \
        static constexpr const ::dict::TableDecl* vlm_decl = &Label;                           \
        struct vlm_idx {                                                                       \
            enum : int { FIELDS(VLM_FIELDNO_) };                                               \
        };                                                                                     \
        FIELDS(VLM_FIELDREF_)                                                                  \
        struct vlm_memo_idx {                                                                  \
            enum : int { MEMOS(VLM_MEMONO_) memo_count };                                      \
        };                                                                                     \
        MEMOS(VLM_MEMOREF_)                                                                    \
    };                                                                                         \
    inline constexpr Label##_Buffer Pfx{{&Label}};                                             \
    inline constexpr const ::dict::TableDecl* vlm_table_##Pfx = &Label;                        \
    namespace vlm_keyno_##Pfx {                                                                \
    enum : int { KEYS(VLM_KEYNO_) key_count };                                                         \
    }                                                                                          \
    KEYS(VLM_KEYREF_)

// Definitions, in the domain's source file only.
#define VLM_P_PRIMARY true
#define VLM_P_NOPRIM false
#define VLM_U_UNIQUE true
#define VLM_U_DUPS false
#define VLM_U_INDEX false
#define VLM_I_UNIQUE false
#define VLM_I_DUPS false
#define VLM_I_INDEX true
#define VLM_C_CASE true
#define VLM_C_NOCASE false

#define VLM_FIELDNO_(name, type) name,
#define VLM_PART_(name, type) constexpr ::dict::KeyPart name{idx::name, false};
#define VLM_FIELDDECL_(name, type) ::dict::FieldDecl{#name, VLM_D_##type, offsetof(R, name)},
#define VLM_KEYPARTS_(pfx, name, unique, cs, primary, ...) \
    constexpr ::dict::KeyPart parts_##name[] = {__VA_ARGS__};
#define VLM_KEYDECL_(pfx, name, unique, cs, primary, ...) \
    ::dict::KeyDecl{#pfx ":" #name, parts_##name, VLM_U_##unique, VLM_C_##cs, VLM_P_##primary, VLM_I_##unique},
#define VLM_MEMODECL_(name, length) ::dict::MemoDecl{#name, length},
#define VLM_PLACE_SHARED ::dict::Place::Shared
#define VLM_PLACE_WORKSTATION ::dict::Place::Workstation
#define VLM_PROT_NONE ::dict::Protection::None
#define VLM_PROT_PASSWORD ::dict::Protection::Password
#define VLM_PROT_ENCRYPTED ::dict::Protection::PasswordEncrypted

#define VLM_DEFINE_TABLE(Label, Pfx, Record, FIELDS, KEYS, MEMOS, PLACE, PROTECTION, VERSION)  \
    namespace vlm_def_##Label {                                                                \
    using R = Record;                                                                          \
    namespace idx {                                                                            \
    enum : std::uint16_t { FIELDS(VLM_FIELDNO_) };                                             \
    }                                                                                          \
    namespace part {                                                                           \
    FIELDS(VLM_PART_)                                                                          \
    KEYS(VLM_KEYPARTS_)                                                                        \
    constexpr ::dict::KeyDecl keys[] = {KEYS(VLM_KEYDECL_) ::dict::KeyDecl{}};                 \
    }                                                                                          \
    constexpr ::dict::FieldDecl fields[] = {FIELDS(VLM_FIELDDECL_)};                           \
    constexpr ::dict::MemoDecl memos[] = {MEMOS(VLM_MEMODECL_) ::dict::MemoDecl{}};            \
    }                                                                                          \
    const ::dict::TableDecl Label{#Label,                                                      \
                                 #Pfx,                                                         \
                                 vlm_def_##Label::fields,                                      \
                                 std::span(vlm_def_##Label::part::keys).first(                 \
                                     std::size(vlm_def_##Label::part::keys) - 1),              \
                                 std::span(vlm_def_##Label::memos).first(                      \
                                     std::size(vlm_def_##Label::memos) - 1),                   \
                                 sizeof(Record),                                               \
                                 VLM_PLACE_##PLACE,                                            \
                                 VLM_PROT_##PROTECTION,                                        \
                                 VERSION,                                                      \
                                 ::dict::Driver::Indexed};
