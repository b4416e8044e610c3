#include "common/dictionary/decl.h"

#include <cstring>

namespace dict {

void clear_record(const rt::TableDecl& t, void* record) {
    auto* base = static_cast<unsigned char*>(record);
    std::memset(base, 0, static_cast<std::size_t>(t.record_length()));
    for (const rt::TableDecl::Field& f : t.record_fields()) {
        unsigned char* p = base + f.offset;
        switch (f.type) {
        case rt::FieldType::STRING: std::memset(p, ' ', static_cast<std::size_t>(f.width)); break;
        case rt::FieldType::DECIMAL:
            p[f.width - 1] = 0x0C;  // packed zero with its sign nibble
            break;
        default:
            break;  // numbers and reserved bytes stay 0
        }
    }
}

} // namespace dict
