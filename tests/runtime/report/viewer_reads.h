#pragma once
// The report viewer's own readings of a page image, done the way it does them
// (fixed byte positions, a 200-byte window on each record, the 23-byte stop,
// the 256-byte windows every 245 bytes), so tests check the files against the
// reader that will actually meet them rather than against our own.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace viewer {

inline unsigned get16(std::string_view b, std::size_t pos1) {  // 1-based, as the viewer counts
    return static_cast<unsigned char>(b[pos1 - 1]) | static_cast<unsigned char>(b[pos1]) << 8;
}
inline std::uint32_t get32(std::string_view b, std::size_t pos1) {
    return get16(b, pos1) | static_cast<std::uint32_t>(get16(b, pos1 + 2)) << 16;
}

struct Text {
    int x, y;
    std::string chars;
};

// Walks the records as the text extraction does and gives every ExtTextOut
// it sees, its characters limited to what the 200-byte window holds.
inline std::vector<Text> texts(std::string_view b) {
    std::vector<Text> out;
    const std::size_t header_words = get16(b, 25);
    const std::size_t total = 2 * std::size_t{get32(b, 29)} - 2 * header_words;
    std::size_t pos = 2 * header_words + 23;  // 1-based
    std::size_t walked = 0;
    for (int guard = 0; guard < 1000000; ++guard) {
        std::string_view rec = b.substr(pos - 1, 200);
        const std::uint32_t words = get32(rec, 1);
        if (get16(rec, 5) == 0x0A32) {
            const int y = static_cast<std::int16_t>(get16(rec, 7));
            const int x = static_cast<std::int16_t>(get16(rec, 9));
            const std::size_t count = get16(rec, 11);
            const std::size_t start = (rec[12] == 0) ? 15 : 23;
            std::string chars(rec.substr(start - 1, count));
            out.push_back({x, y, chars});
        }
        walked += 2 * std::size_t{words};
        pos += 2 * std::size_t{words};
        if (words == 0 || walked + 23 > total) break;
    }
    return out;
}

// The page-counter search: the file offset of the first placeholder found in
// a 256-byte window, windows starting every 245 bytes; npos when none.
inline std::size_t find_placeholder(std::string_view b) {
    constexpr std::string_view placeholder = "Page xxxxx of xxxxx";
    for (std::size_t start = 0; start < b.size(); start += 245) {
        std::string_view window = b.substr(start, 256);
        std::size_t at = window.find(placeholder);
        if (at != std::string_view::npos) return start + at;
    }
    return std::string_view::npos;
}

}  // namespace viewer
