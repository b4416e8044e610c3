#include "common/dictionary/layer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "runtime/table/decl.h"
#include "runtime/table/table.h"

namespace dict {

namespace {

rt::FieldSpec field_spec(const FieldDecl& f) {
    switch (f.type) {
    case FieldType::Byte: return rt::BYTE(f.name);
    case FieldType::Short: return rt::SHORT(f.name);
    case FieldType::Long: return rt::LONG(f.name);
    case FieldType::Real: return rt::REAL(f.name);
    case FieldType::Decimal: return rt::DECIMAL(f.name, f.width, f.places);
    case FieldType::String: return rt::STRING(f.name, f.width);
    case FieldType::Reserved: return rt::RESERVED(f.width, f.name);
    }
    return rt::RESERVED(f.width, f.name);
}

rt::TableDecl build(const TableDecl& t) {
    rt::TableSpec spec;
    spec.label = t.label;
    spec.prefix = t.prefix;
    spec.place = t.place == Place::Workstation ? rt::Place::workstation : rt::Place::shared;
    spec.protection = t.protection == Protection::PasswordEncrypted ? rt::Protection::encrypted
                      : t.protection == Protection::Password        ? rt::Protection::password
                                                                    : rt::Protection::none;
    spec.version = t.version;
    spec.driver = t.driver == Driver::FlatFile ? rt::Driver::flat : rt::Driver::indexed;

    std::vector<rt::FieldSpec> fields;
    for (const FieldDecl& f : t.fields) fields.push_back(field_spec(f));
    for (const MemoDecl& m : t.memos) fields.push_back(rt::MEMO(m.name, m.length));

    // Internal indexes go to the layer as keys with duplicates; they come last,
    // so the keys keep their numbers.
    std::vector<rt::KeySpec> keys;
    for (const KeyDecl& k : t.keys) {
        std::vector<std::string> parts;
        for (const KeyPart& p : k.parts)
            parts.push_back((p.descending ? "-" : "") + std::string(t.fields[p.field].name));
        const std::string_view full = k.name;
        const std::string name(full.substr(full.find(':') + 1));
        unsigned flags = (k.unique ? rt::unique : 0u) | (k.case_sensitive ? rt::case_sensitive : 0u) |
                         (k.primary ? rt::primary : 0u);
        keys.push_back(rt::make_key(name, std::move(parts), flags));
    }
    return rt::TableDecl(std::move(spec), std::move(fields), std::move(keys));
}

struct Entry {
    std::unique_ptr<rt::TableDecl> decl;
    std::unique_ptr<rt::Table> table;
};

Entry& entry(const TableDecl& t) {
    // Never destroyed: the tables live as long as the process, and the
    // layer's own state may be gone by the time static destructors run.
    static auto& entries = *new std::map<const TableDecl*, Entry>;
    Entry& e = entries[&t];
    if (!e.decl) e.decl = std::make_unique<rt::TableDecl>(build(t));
    return e;
}

} // namespace

const rt::TableDecl& layer_decl(const TableDecl& t) { return *entry(t).decl; }

rt::Table& table(const TableDecl& t) {
    Entry& e = entry(t);
    if (!e.table) e.table = std::make_unique<rt::Table>(*e.decl);
    return *e.table;
}

rt::Field field(const FieldRef& f) { return table(*f.table).field(f.index); }

// The layer lists the memos after the fields.
rt::Field field(const MemoRef& m) {
    return table(*m.table).field(static_cast<int>(m.table->fields.size()) + m.index);
}

rt::Key layer_key(const KeyRef& key) { return rt::Key{&table(*key.table), key.index}; }

void* current_record(const TableDecl& t) { return table(t).record(); }

void copy_whole(const TableDecl& to, const TableDecl& from) {
    const rt::TableDecl& a = layer_decl(to);
    const rt::TableDecl& b = layer_decl(from);
    if (a.field_signature() != b.field_signature()) {
        std::fprintf(stderr, "copy_whole: %s and %s differ in layout\n", to.label, from.label);
        std::abort();
    }
    std::memcpy(table(to).record(), table(from).record(), static_cast<std::size_t>(a.buffer_length()));
}

} // namespace dict
