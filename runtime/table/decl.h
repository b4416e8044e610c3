#pragma once
// Table declarations. One declaration gives the record buffer's layout, the
// stored schema with its indexes, field-by-name access and what the
// file-upgrade library registers:
//
//   const rt::TableDecl FILEUSER_DECL{
//       {.label = "FILEUSER", .prefix = "USR", .protection = rt::Protection::encrypted, .version = 1},
//       {rt::SHORT("USRNUM"), rt::STRING("USERID", 8), rt::STRING("PASSWRD", 8), ...},
//       {rt::make_key("UR_KEY", {"UNAME"}, rt::unique | rt::case_sensitive),
//        rt::make_key("CL_KEY", {"-CALLNUM"}, rt::unique)}};   // leading minus: descending
//
// Fields follow each other with no gaps; memos live after the record.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class FieldType : std::uint8_t { BYTE, SHORT, LONG, REAL, DECIMAL, STRING, RESERVED, MEMO };

struct FieldSpec {
    FieldType type;
    std::string name;  // without the prefix
    int width = 0;     // bytes in the record (memo: its length)
    int places = 0;    // DECIMAL only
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

enum KeyFlag : unsigned { duplicates = 0, unique = 1, case_sensitive = 2, primary = 4 };

struct KeySpec {
    std::string name;                     // without the prefix
    std::vector<std::string> components;  // field names, "-NAME" for descending
    unsigned flags = 0;
};
inline KeySpec make_key(std::string name, std::vector<std::string> components, unsigned flags = 0) {
    return {std::move(name), std::move(components), flags};
}

enum class Place : std::uint8_t { shared, workstation, named };  // named: a file set at run time
enum class Protection : std::uint8_t { none, password, encrypted };
enum class Driver : std::uint8_t { indexed, flat, csv, ascii, raw };

struct TableSpec {
    std::string label;
    std::string prefix;
    Place place = Place::shared;
    Protection protection = Protection::none;
    int version = 0;
    Driver driver = Driver::indexed;
};

class TableDecl {
public:
    struct Field {
        std::string name;
        FieldType type;
        int width;
        int places;
        int offset;  // in the buffer; memos start at record_length()
    };
    struct Component {
        int field;
        bool descending;
    };
    struct Key {
        std::string name;
        std::vector<Component> components;
        bool unique;
        bool nocase;
        bool primary;
    };

    TableDecl(TableSpec spec, std::vector<FieldSpec> fields, std::vector<KeySpec> keys = {});
    // The same fields and keys under another label and prefix ("same fields
    // as FILERQST with the prefix CLQ").
    TableDecl like(TableSpec spec) const;

    const TableSpec& spec() const { return spec_; }
    const std::string& label() const { return spec_.label; }
    const std::string& prefix() const { return spec_.prefix; }
    int version() const { return spec_.version; }

    const std::vector<Field>& fields() const { return fields_; }
    const std::vector<Key>& keys() const { return keys_; }
    int record_length() const { return record_length_; }
    int buffer_length() const { return buffer_length_; }  // record and memos

    // "PRE:NAME" or "NAME"; -1 when unknown.
    int field_index(std::string_view name) const;
    int key_index(std::string_view name) const;
    std::string qualified(const Field& f) const { return spec_.prefix + ":" + f.name; }

    // The stored form of the field list and of the keys, compared with what
    // a database holds to tell whether a stored table fits.
    std::string field_signature() const;
    std::string key_signature() const;

private:
    TableSpec spec_;
    std::vector<FieldSpec> specs_;
    std::vector<KeySpec> key_specs_;
    std::vector<Field> fields_;
    std::vector<Key> keys_;
    int record_length_ = 0;
    int buffer_length_ = 0;
};

const char* type_name(FieldType t);

}  // namespace rt
