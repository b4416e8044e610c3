/*
 * Builds, copies and searches table declarations. A declaration made from specs is checked, laid
 * out into a heap-allocated Storage and then bound, so that its public views point into that
 * Storage; a static one has no Storage and its views refer to arrays kept elsewhere. Copying
 * clones the Storage and binds again, while moving hands it over as it is. Lookups by name, the
 * handle makers and the key checks of the constructor all rest on the same two index searches.
 */
#include "runtime/table/decl.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace rt {
namespace {
[[noreturn]] void bad_declaration(std::string_view label, const std::string& what) {
    // The label is a view that need not end in a NUL, so its length is passed as the precision.
    std::fprintf(stderr, "table declaration %.*s: %s\n", static_cast<int>(label.size()), label.data(), what.c_str());
    std::abort();
}

// "WKS:USRID" -> "USRID" when the prefix is the table's; other names as they stand.
std::string_view unprefixed(std::string_view name, std::string_view prefix) {
    // The strict size comparison keeps the colon's index in range. With prefix WKS, "WKS:USRID"
    // becomes "USRID", while "USR:USRID" stays whole and so does not match a field called USRID.
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix && name[prefix.size()] == ':')
        return name.substr(prefix.size() + 1);
    return name;
}
}  // namespace

// These words go into field_signature(), so changing one changes the signature of every table with
// a field of that type.
const char* type_name(FieldType t) {
    switch (t) {
    case FieldType::BYTE: return "BYTE";
    case FieldType::SHORT: return "SHORT";
    case FieldType::LONG: return "LONG";
    case FieldType::REAL: return "REAL";
    case FieldType::DECIMAL: return "DECIMAL";
    case FieldType::STRING: return "STRING";
    case FieldType::RESERVED: return "RESERVED";
    case FieldType::MEMO: return "MEMO";
    }
    return "?";
}

// What a declaration made at run time points into. The names live in
// strings of their own; bind() points the views at them after every copy.
struct TableDecl::Storage {
    std::string label;
    std::string prefix;
    // Entry i here names entry i of `fields`; key_names, components and keys run in parallel the
    // same way.
    std::vector<std::string> field_names;
    std::vector<Field> fields;
    std::vector<std::string> key_names;
    std::vector<std::vector<Component>> components;
    std::vector<Key> keys;
};

TableDecl::TableDecl(TableSpec spec, std::vector<FieldSpec> fields, std::vector<KeySpec> keys)
    : spec_(spec), storage_(new Storage) {
    Storage& s = *storage_;
    s.label = spec.label;
    s.prefix = spec.prefix;
    auto add = [&](const FieldSpec& f, int offset) {
        // The name view in the Field stays empty for now: field_names may still grow and move its
        // strings, so bind() fills the views in afterwards.
        s.field_names.push_back(f.name.empty() ? "RESERVED_" + std::to_string(offset) : f.name);
        s.fields.push_back({{}, f.type, f.width, f.type == FieldType::DECIMAL ? f.places : 0, offset, f.widened});
    };
    int offset = 0;
    // Two passes put memos behind the record wherever they were declared. SHORT, MEMO of 100,
    // STRING of 8 gives offsets 0 and 2 for the record fields and 10 for the memo, with a record
    // length of 10 and a buffer length of 110.
    for (const auto& f : fields) {
        // Stands before the memo test so that memos are checked too. A field without width would
        // share its offset with the next one.
        if (f.width <= 0) bad_declaration(spec.label, "field " + f.name + " has no width");
        if (f.type == FieldType::MEMO) continue;
        add(f, offset);
        offset += f.width;
    }
    record_length_ = offset;
    for (const auto& f : fields) {
        if (f.type != FieldType::MEMO) continue;
        add(f, offset);
        offset += f.width;
        ++memo_count_;
    }
    buffer_length_ = offset;
    // Runs after names are made up from offsets, so those are compared as well. A lookup stops at
    // the first match, which would leave a second field of the same name out of reach.
    for (std::size_t i = 0; i < s.field_names.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (s.field_names[i] == s.field_names[j])
                bad_declaration(spec.label, "field " + s.field_names[i] + " twice");
    // field_index() below reads fields_ and the prefix through the views, so they must be bound
    // before the keys are resolved.
    bind();

    for (const auto& k : keys) {
        if (k.components.empty()) bad_declaration(spec.label, "key " + k.name + " has no component");
        std::vector<Component> parts;
        for (const auto& c : k.components) {
            // "-CALLNUM" is looked up as "CALLNUM" and marked descending. Memos are refused as
            // components, though the lookup finds them.
            const bool desc = !c.empty() && c[0] == '-';
            const int fi = field_index(desc ? std::string_view(c).substr(1) : std::string_view(c));
            if (fi < 0 || fields_[static_cast<std::size_t>(fi)].type == FieldType::MEMO)
                bad_declaration(spec.label, "key " + k.name + ": no field " + c);
            parts.push_back({fi, desc});
        }
        s.key_names.push_back(k.name);
        s.components.push_back(std::move(parts));
        // Case sensitivity is stored inverted: flags of 0 give a key that ignores case and allows
        // duplicates.
        s.keys.push_back(Key{{},
                             {},
                             (k.flags & unique) != 0,
                             (k.flags & case_sensitive) == 0,
                             (k.flags & primary) != 0,
                             (k.flags & internal) != 0});
    }
    // Binds again because the keys were added after the first call and their names and components
    // are still unset.
    bind();
}

TableDecl::TableDecl(const TableDecl& other)
    : spec_(other.spec_),
      fields_(other.fields_),
      keys_(other.keys_),
      record_length_(other.record_length_),
      buffer_length_(other.buffer_length_),
      memo_count_(other.memo_count_) {
    // The views copied above still point into the other declaration's Storage, as do those inside
    // the cloned one, until bind() redirects them. A static declaration has none, and its copies
    // share the same arrays.
    if (other.storage_) {
        storage_ = new Storage(*other.storage_);
        bind();
    }
}

// The storage stays where it is, so the views into it stay valid.
TableDecl::TableDecl(TableDecl&& other) noexcept
    : spec_(other.spec_),
      fields_(other.fields_),
      keys_(other.keys_),
      record_length_(other.record_length_),
      buffer_length_(other.buffer_length_),
      memo_count_(other.memo_count_),
      storage_(std::exchange(other.storage_, nullptr)) {}

TableDecl& TableDecl::operator=(const TableDecl& other) {
    // The copy is completed in a temporary and then moved in, so the old Storage is released only
    // once the new one exists.
    if (this != &other) *this = TableDecl(other);
    return *this;
}

TableDecl& TableDecl::operator=(TableDecl&& other) noexcept {
    // Without this test, assigning to itself would delete the Storage its own views refer to.
    if (this != &other) {
        delete storage_;
        spec_ = other.spec_;
        fields_ = other.fields_;
        keys_ = other.keys_;
        record_length_ = other.record_length_;
        buffer_length_ = other.buffer_length_;
        memo_count_ = other.memo_count_;
        storage_ = std::exchange(other.storage_, nullptr);
    }
    return *this;
}

TableDecl::~TableDecl() { delete storage_; }

// Needs a Storage. The views hold only while its vectors and strings stay unchanged, so any later
// change to them calls for another bind().
void TableDecl::bind() {
    Storage& s = *storage_;
    spec_.label = s.label;
    spec_.prefix = s.prefix;
    for (std::size_t i = 0; i < s.fields.size(); ++i) s.fields[i].name = s.field_names[i];
    for (std::size_t i = 0; i < s.keys.size(); ++i) {
        s.keys[i].name = s.key_names[i];
        s.keys[i].components = s.components[i];
    }
    fields_ = s.fields;
    keys_ = s.keys;
}

// Goes back through specs, so the result owns all its names even when this declaration is static,
// and the constructor works out the offsets anew. Made-up reserved names are passed on as explicit
// ones.
TableDecl TableDecl::like(TableSpec spec) const {
    std::vector<FieldSpec> fields;
    for (const Field& f : fields_) fields.push_back({f.type, std::string(f.name), f.width, f.places, f.widened});
    std::vector<KeySpec> keys;
    for (const Key& k : keys_) {
        KeySpec ks{std::string(k.name),
                   {},
                   (k.unique ? unique : 0u) | (k.nocase ? 0u : case_sensitive) | (k.primary ? primary : 0u) |
                       (k.internal ? internal : 0u)};
        for (const Component& c : k.components)
            ks.components.push_back((c.descending ? "-" : "") +
                                    std::string(fields_[static_cast<std::size_t>(c.field)].name));
        keys.push_back(std::move(ks));
    }
    return TableDecl(spec, std::move(fields), std::move(keys));
}

int TableDecl::field_index(std::string_view name) const {
    name = unprefixed(name, spec_.prefix);
    // Names are compared exactly, case included, and the index counts record fields first, then
    // memos.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
}

int TableDecl::key_index(std::string_view name) const {
    name = unprefixed(name, spec_.prefix);
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].name == name) return static_cast<int>(i);
    return -1;
}

const TableDecl::Field* TableDecl::field(std::string_view name) const {
    const int i = field_index(name);
    return i < 0 ? nullptr : &fields_[static_cast<std::size_t>(i)];
}

const TableDecl::Key* TableDecl::key(std::string_view name) const {
    const int i = key_index(name);
    return i < 0 ? nullptr : &keys_[static_cast<std::size_t>(i)];
}

const TableDecl::Key* TableDecl::primary_key() const {
    for (const Key& k : keys_)
        if (k.primary) return &k;
    return nullptr;
}

std::string TableDecl::qualified(const Field& f) const {
    std::string s(spec_.prefix);
    s += ':';
    s += f.name;
    return s;
}

std::string TableDecl::qualified(const Key& k) const {
    std::string s(spec_.prefix);
    s += ':';
    s += k.name;
    return s;
}

// Gives, for example, "USRNUM SHORT 2;USERID STRING 8", with the places added for a DECIMAL. Memos
// are included; `widened` is left out, so it alone does not make two signatures differ.
std::string TableDecl::field_signature() const {
    std::string s;
    for (const Field& f : fields_) {
        if (!s.empty()) s += ';';
        s += f.name;
        s += ' ';
        s += type_name(f.type);
        s += ' ' + std::to_string(f.width);
        if (f.type == FieldType::DECIMAL) s += ' ' + std::to_string(f.places);
    }
    return s;
}

// A unique, case-sensitive key UR_KEY on UNAME gives "UR_KEY UNAME US"; a unique one on descending
// CALLNUM that ignores case gives "CL_KEY -CALLNUM UI". The primary and internal flags do not
// appear.
std::string TableDecl::key_signature() const {
    std::string s;
    for (const Key& k : keys_) {
        if (!s.empty()) s += ';';
        s += k.name;
        for (const Component& c : k.components) {
            s += c.descending ? " -" : " ";
            s += fields_[static_cast<std::size_t>(c.field)].name;
        }
        s += k.unique ? " U" : " D";
        s += k.nocase ? "I" : "S";
    }
    return s;
}

FieldRef field_ref(const TableDecl& table, std::string_view name) {
    const int i = table.field_index(name);
    if (i < 0) bad_declaration(table.label(), "no field " + std::string(name));
    // The handle keeps the table's address, so the declaration must outlive it and stay where it
    // is.
    return FieldRef{&table, i};
}

Key key_ref(const TableDecl& table, std::string_view name) {
    const int i = table.key_index(name);
    // Index -1 in a handle means record order, so an unknown name must not get through as one.
    if (i < 0) bad_declaration(table.label(), "no key " + std::string(name));
    return Key{&table, i};
}

}  // namespace rt
