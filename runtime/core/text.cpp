/*
 * Splits choice lists at '|' and strips access-key marks, each in one pass.
 */
#include "runtime/core/text.h"

namespace rt {

std::vector<std::string> split_choices(std::string_view s) {
    std::vector<std::string> out;
    if (s.empty()) return out;
    size_t start = 0;
    for (;;) {
        size_t bar = s.find('|', start);
        // Empty choices are kept: "A||B" gives three, and "A|" gives "A" and an empty one.
        out.emplace_back(s.substr(start, bar == std::string_view::npos ? s.npos : bar - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

std::string without_amp(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // The character after '&' is copied unexamined; an '&' that ends the text stays.
        if (s[i] == '&' && i + 1 < s.size()) {
            out += s[++i];
            continue;
        }
        out += s[i];
    }
    return out;
}

}  // namespace rt
