#include "common/dictionary/decl.h"

#include <cstring>

namespace dict {

namespace {

// "WKS:USRID" -> "USRID" when the prefix is this table's; other names as they stand.
std::string_view strip_prefix(std::string_view name, std::string_view prefix) {
    if (name.size() > prefix.size() && name.substr(0, prefix.size()) == prefix && name[prefix.size()] == ':')
        return name.substr(prefix.size() + 1);
    return name;
}

} // namespace

const FieldDecl* TableDecl::field(std::string_view name) const {
    const std::string_view bare = strip_prefix(name, prefix);
    for (const FieldDecl& f : fields)
        if (bare == f.name) return &f;
    return nullptr;
}

const KeyDecl* TableDecl::key(std::string_view name) const {
    for (const KeyDecl& k : keys) {
        const std::string_view full = k.name;
        if (name == full || strip_prefix(full, prefix) == name) return &k;
    }
    return nullptr;
}

const KeyDecl* TableDecl::primary_key() const {
    for (const KeyDecl& k : keys)
        if (k.primary) return &k;
    return nullptr;
}

std::string TableDecl::full_name(const FieldDecl& f) const {
    return std::string(prefix) + ":" + f.name;
}

void clear_record(const TableDecl& t, void* record) {
    auto* base = static_cast<unsigned char*>(record);
    std::memset(base, 0, t.record_length);
    for (const FieldDecl& f : t.fields) {
        unsigned char* p = base + f.offset;
        switch (f.type) {
        case FieldType::String:
            std::memset(p, ' ', f.width);
            break;
        case FieldType::Decimal:
            p[f.width - 1] = 0x0C;  // packed zero with its sign nibble
            break;
        default:
            break;  // numbers and reserved bytes stay 0
        }
    }
}

} // namespace dict
