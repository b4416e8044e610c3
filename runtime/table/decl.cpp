#include "runtime/table/decl.h"

#include <cstdio>
#include <cstdlib>

namespace rt {
namespace {
[[noreturn]] void bad_declaration(const std::string& label, const std::string& what) {
    std::fprintf(stderr, "table declaration %s: %s\n", label.c_str(), what.c_str());
    std::abort();
}

std::string_view unprefixed(std::string_view name) {
    auto colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}
}  // namespace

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

TableDecl::TableDecl(TableSpec spec, std::vector<FieldSpec> fields, std::vector<KeySpec> keys)
    : spec_(std::move(spec)), specs_(std::move(fields)), key_specs_(std::move(keys)) {
    int offset = 0;
    for (auto& f : specs_) {
        if (f.width <= 0) bad_declaration(spec_.label, "field " + f.name + " has no width");
        if (f.type == FieldType::MEMO) continue;
        if (f.name.empty()) f.name = "RESERVED_" + std::to_string(offset);
        fields_.push_back({f.name, f.type, f.width, f.places, offset});
        offset += f.width;
    }
    record_length_ = offset;
    for (auto& f : specs_) {
        if (f.type != FieldType::MEMO) continue;
        fields_.push_back({f.name, f.type, f.width, 0, offset});
        offset += f.width;
    }
    buffer_length_ = offset;
    for (std::size_t i = 0; i < fields_.size(); ++i)
        for (std::size_t j = 0; j < i; ++j)
            if (fields_[i].name == fields_[j].name) bad_declaration(spec_.label, "field " + fields_[i].name + " twice");

    for (auto& k : key_specs_) {
        Key key{k.name, {}, (k.flags & unique) != 0, (k.flags & case_sensitive) == 0, (k.flags & primary) != 0};
        if (k.components.empty()) bad_declaration(spec_.label, "key " + k.name + " has no component");
        for (auto& c : k.components) {
            bool desc = !c.empty() && c[0] == '-';
            int fi = field_index(desc ? std::string_view(c).substr(1) : std::string_view(c));
            if (fi < 0 || fields_[fi].type == FieldType::MEMO)
                bad_declaration(spec_.label, "key " + k.name + ": no field " + c);
            key.components.push_back({fi, desc});
        }
        keys_.push_back(std::move(key));
    }
}

TableDecl TableDecl::like(TableSpec spec) const {
    std::vector<FieldSpec> fields = specs_;
    return TableDecl(std::move(spec), std::move(fields), key_specs_);
}

int TableDecl::field_index(std::string_view name) const {
    name = unprefixed(name);
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i].name == name) return static_cast<int>(i);
    return -1;
}

int TableDecl::key_index(std::string_view name) const {
    name = unprefixed(name);
    for (std::size_t i = 0; i < keys_.size(); ++i)
        if (keys_[i].name == name) return static_cast<int>(i);
    return -1;
}

std::string TableDecl::field_signature() const {
    std::string s;
    for (auto& f : fields_) {
        if (!s.empty()) s += ';';
        s += f.name + ' ' + type_name(f.type) + ' ' + std::to_string(f.width);
        if (f.type == FieldType::DECIMAL) s += ' ' + std::to_string(f.places);
    }
    return s;
}

std::string TableDecl::key_signature() const {
    std::string s;
    for (auto& k : keys_) {
        if (!s.empty()) s += ';';
        s += k.name;
        for (auto& c : k.components) s += std::string(c.descending ? " -" : " ") + fields_[c.field].name;
        s += k.unique ? " U" : " D";
        s += k.nocase ? "I" : "S";
    }
    return s;
}

}  // namespace rt
