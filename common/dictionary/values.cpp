#include "common/dictionary/values.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "runtime/values/fixed.h"

namespace dict {

double ip_value(int a, int b, int c, int d) {
    for (int p : {a, b, c, d})
        if (p < 0 || p > 255) return 0;
    return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d;
}

std::optional<std::array<int, 4>> ip_parts(double value) {
    if (!(value > 0) || value != std::floor(value) || value > 255255255255.0) return std::nullopt;
    auto v = static_cast<long long>(value);
    std::array<int, 4> parts{};
    for (int i = 3; i >= 0; --i) {
        parts[static_cast<std::size_t>(i)] = static_cast<int>(v % 1000);
        v /= 1000;
    }
    for (int p : parts)
        if (p > 255) return std::nullopt;
    return parts;
}

std::string ip_text(double value) {
    auto parts = ip_parts(value);
    if (!parts) return {};
    std::string s;
    for (int p : *parts) {
        if (!s.empty()) s += '.';
        s += std::to_string(p);
    }
    return s;
}

std::optional<double> ip_from_text(std::string_view dotted) {
    std::array<int, 4> parts{};
    const char* p = dotted.data();
    const char* end = p + dotted.size();
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) {
            if (p == end || *p != '.') return std::nullopt;
            ++p;
        }
        auto [next, ec] = std::from_chars(p, end, parts[i]);
        // The length test refuses 0001 though its value fits; a stray character, such as the x in
        // 1x, fails at the next dot or end test.
        if (ec != std::errc() || next - p > 3 || parts[i] > 255) return std::nullopt;
        p = next;
    }
    if (p != end) return std::nullopt;
    return ip_value(parts[0], parts[1], parts[2], parts[3]);
}

} // namespace dict
