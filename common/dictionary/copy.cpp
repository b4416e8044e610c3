/*
 * Copies a record from one table's layout to another's, matching fields by name and converting
 * where type or size differ. The CopyByName constructor works out the field pairs once, and each
 * call then runs through them for one record. Numbers of different kinds pass through a double on
 * the way. Destination fields without a pair keep the bytes they had.
 */
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

#include "common/dictionary/decl.h"
#include "runtime/values/fixed.h"

namespace dict {

namespace {

using rt::FieldType;
using Field = rt::TableDecl::Field;

bool numeric(FieldType t) { return t != FieldType::STRING && t != FieldType::RESERVED && t != FieldType::MEMO; }

double pow10(int n) {
    double v = 1;
    while (n-- > 0) v *= 10;
    return v;
}

double read_number(const Field& f, const char* p) {
    switch (f.type) {
    case FieldType::BYTE: return rt::load<std::uint8_t>(p);
    case FieldType::SHORT: return rt::load<std::int16_t>(p);
    case FieldType::LONG: return rt::load<std::int32_t>(p);
    case FieldType::REAL: return rt::load<double>(p);
    // The packed digits carry no decimal point: 12345 with 2 places becomes 123.45.
    case FieldType::DECIMAL: return static_cast<double>(rt::unpack_decimal(p, f.width)) / pow10(f.places);
    default: return 0;
    }
}

// Integers keep their low-order bits as a narrower field does.
void write_number(const Field& f, char* p, double v) {
    // Fractions are cut towards zero, so -3.7 gives -3. A value too large for the field wraps:
    // 70000 stored in a SHORT becomes 4464.
    const auto whole = static_cast<std::int64_t>(std::trunc(v));
    switch (f.type) {
    case FieldType::BYTE: rt::store(p, static_cast<std::uint8_t>(whole)); break;
    case FieldType::SHORT: rt::store(p, static_cast<std::int16_t>(whole)); break;
    case FieldType::LONG: rt::store(p, static_cast<std::int32_t>(whole)); break;
    case FieldType::REAL: rt::store(p, v); break;
    // Works from v, not whole, to keep the fraction: 123.45 with 2 places is packed as 12345.
    // Rounding absorbs the small error of the binary multiplication.
    case FieldType::DECIMAL: rt::pack_decimal(p, f.width, std::llround(v * pow10(f.places))); break;
    default: break;
    }
}

std::string number_text(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

} // namespace

// The pairs point at the fields of both declarations, so these must outlive the object.
CopyByName::CopyByName(const rt::TableDecl& to, const rt::TableDecl& from) {
    for (const Field& t : to.record_fields()) {
        const Field* f = from.field(t.name);
        if (!f || t.type == FieldType::RESERVED || f->type == FieldType::RESERVED || f->type == FieldType::MEMO)
            continue;
        pairs_.emplace_back(&t, f);
    }
}

int CopyByName::operator()(void* dst, const void* src) const {
    auto* out = static_cast<char*>(dst);
    const auto* in = static_cast<const char*>(src);
    int copied = 0;
    for (const auto& [tp, fp] : pairs_) {
        const Field& t = *tp;
        const Field* f = fp;
        char* d = out + t.offset;
        const char* s = in + f->offset;
        // Identical fields are copied byte for byte, with no detour through a double.
        if (t.type == f->type && t.width == f->width && t.places == f->places) {
            std::memcpy(d, s, t.width);
        } else if (t.type == FieldType::STRING && f->type == FieldType::STRING) {
            rt::put_string(d, t.width, std::string_view(s, f->width));
        } else if (t.type == FieldType::STRING) {
            rt::put_string(d, t.width, number_text(read_number(*f, s)));
        } else if (f->type == FieldType::STRING) {
            const std::string_view text = rt::clip(std::string_view(s, f->width));
            double v = 0;
            // from_chars does not skip leading spaces, so they are passed over first. It stops at
            // the first character that does not fit, so "12 A" gives 12, and blank or non-numeric
            // text leaves v at 0.
            const auto first = text.find_first_not_of(' ');
            if (first != std::string_view::npos)
                std::from_chars(text.data() + first, text.data() + text.size(), v);
            write_number(t, d, v);
        } else if (numeric(t.type) && numeric(f->type)) {
            write_number(t, d, read_number(*f, s));
        }
        ++copied;
    }
    return copied;
}

// Works out the pairs anew on each call; for many records, keep one CopyByName and call that.
int copy_by_name(const rt::TableDecl& to, void* dst, const rt::TableDecl& from, const void* src) {
    return CopyByName(to, from)(dst, src);
}

} // namespace dict
