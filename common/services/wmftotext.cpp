#include "common/services/wmftotext.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <optional>

#include "runtime/report/page_image.h"
#include "runtime/table/table.h"

namespace {
using namespace wmftotext;

constexpr std::uint16_t kExtTextOut = 0x0A32;
constexpr std::size_t kPlaceable = 22;    // the placeable header before the metafile header
constexpr std::size_t kMinRemaining = 23;  // fewer record bytes than this end the walk

// A row of the grid and the texts on it: where each one's characters stand
// on the row and where they reach on the page, when that is known.
struct Row {
    struct Placed {
        std::size_t from, to;  // its characters on the row, blanks before and after left out
        rt::report::Reach reach;
    };
    std::string line = std::string(kColumns, ' ');
    std::vector<Placed> placed;

    // The text at its column, later text over earlier. Two texts that keep
    // a gap on the page keep a blank between them on the row too: a text
    // that would touch one left of it moves right, and one right of it that
    // it would reach moves right with all after it.
    void place(std::size_t column, std::string_view chars, std::optional<rt::report::Reach> reach) {
        if (reach) {
            const std::size_t lead = chars.find_first_not_of(' ');
            std::size_t from = column + lead;  // where its characters begin
            bool wipes = false;                // its leading blanks would wipe another's characters
            for (const Placed& p : placed)
                if (apart(p.reach, *reach) && p.reach.right < reach->left) {
                    wipes = wipes || p.to > column;
                    from = std::max(from, p.to + 1);
                }
            if (wipes || from != column + lead) column = from, chars.remove_prefix(lead);
            if (column >= kColumns) return;  // pushed off the row's end
            const std::size_t to = column + chars.size();
            std::size_t first = kColumns;  // the first text right of it that it would reach
            for (const Placed& p : placed)
                if (apart(p.reach, *reach) && reach->right < p.reach.left && to + 1 > p.from)
                    first = std::min(first, p.from);
            if (first < kColumns) shift(first, to + 1 - first);
        }
        const std::size_t to = column + chars.size();
        std::string next = line.substr(0, column);
        next += chars;
        if (to < line.size()) next += line.substr(to, 150);
        next.resize(kColumns, ' ');
        line = std::move(next);
        // What it wrote over, and what the row lost past its end, no longer stands there.
        const std::size_t kept = std::min(kColumns, to + 150);
        std::erase_if(placed, [&](Placed& p) {
            if (p.from < column) p.to = std::min(p.to, column);
            else if (p.from < to) p.from = std::min(to, p.to);
            p.to = std::min(p.to, kept);
            return p.from >= p.to;
        });
        if (reach && column < kColumns)
            placed.push_back({column + chars.find_first_not_of(' '), std::min(to, kColumns), *reach});
    }

private:
    static constexpr std::size_t kColumns = wmftotext::kColumns;
    // Not touching on the page: more than the writer's rounding apart.
    static bool apart(const rt::report::Reach& a, const rt::report::Reach& b) {
        return a.right < b.left - 1 || b.right < a.left - 1;
    }
    void shift(std::size_t from, std::size_t by) {
        line.insert(from, by, ' ');
        line.resize(kColumns);
        for (Placed& p : placed)
            if (p.from >= from) p.from = std::min(kColumns, p.from + by), p.to = std::min(kColumns, p.to + by);
    }
};

bool read_file(const std::string& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = in.tellg();
    if (size < 0 || static_cast<std::uint64_t>(size) > kMaxFile) return false;
    out.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(in);
}
}  // namespace

std::uint16_t WMFGETSHORT(std::string_view b, std::size_t pos) {
    if (pos < 1 || pos + 1 > b.size()) return 0;
    return static_cast<std::uint16_t>(static_cast<unsigned char>(b[pos - 1]) |
                                      static_cast<unsigned char>(b[pos]) << 8);
}

std::uint32_t WMFGETLONG(std::string_view b, std::size_t pos) {
    return WMFGETSHORT(b, pos) | static_cast<std::uint32_t>(WMFGETSHORT(b, pos + 2)) << 16;
}

std::vector<std::string> WMFTOTEXT_ROWS(std::string_view b) {
    std::vector<std::string> out;
    if (b.size() < kPlaceable + 18) return out;
    const int left = WMFGETSHORT(b, 7), top = WMFGETSHORT(b, 9);
    const int right = WMFGETSHORT(b, 11), bottom = WMFGETSHORT(b, 13);
    const int width = right - left, height = bottom - top;
    if (width <= 0 || height <= 0) return out;
    const std::size_t header = 2u * WMFGETSHORT(b, 25);
    const std::size_t total = 2u * std::size_t{WMFGETLONG(b, 29)};
    if (header == 0 || total < header) return out;
    const double column_scale = static_cast<double>(kColumns) / width;
    const double row_scale = static_cast<double>(kRows) / height;

    // The page's own reading gives each text its fonts and so its reach
    // across the page; a page it refuses is laid out by position alone.
    std::vector<const rt::report::PageItem*> items;
    const auto page = rt::report::read_page(b);
    if (page)
        for (const auto& it : page->items)
            if (it.kind == rt::report::PageItem::Kind::Text) items.push_back(&it);
    std::size_t text_no = 0;

    std::vector<Row> grid(kRows);
    const std::size_t records = total - header;  // bytes of records by the header's count
    std::size_t at = kPlaceable + header;        // offset of the record
    std::size_t walked = 0;
    for (;;) {
        if (at + 6 > b.size()) break;
        const std::size_t size = 2u * std::size_t{WMFGETLONG(b, at + 1)};
        if (size < 6 || at + size > b.size()) break;  // a record must hold its own head and fit the file
        if (WMFGETSHORT(b, at + 5) == kExtTextOut) {
            if (size < 14) break;
            const rt::report::PageItem* item = text_no < items.size() ? items[text_no] : nullptr;
            ++text_no;
            const std::string_view rec = b.substr(at, std::min(size, kRecordWindow));
            const unsigned y = WMFGETSHORT(rec, 7), x = WMFGETSHORT(rec, 9);
            const std::size_t count = WMFGETSHORT(rec, 11);
            const std::size_t start = static_cast<unsigned char>(rec[12]) == 0 ? 14 : 22;  // 0-based
            if (start + count > size) break;  // characters beyond the record
            std::string chars(start < rec.size() ? rec.substr(start, count) : std::string_view());
            for (char& c : chars)
                if (static_cast<unsigned char>(c) < 0x20) c = ' ';  // a line stays one line
            while (!chars.empty() && chars.back() == ' ') chars.pop_back();
            const long row = std::max(1L, static_cast<long>(y * row_scale + 0.5));
            const long col = std::max(1L, static_cast<long>(x * column_scale + 0.5));
            // Text below or right of the page's box has no place on the grid.
            if (row <= kRows && col <= kColumns && !chars.empty()) {
                std::optional<rt::report::Reach> reach;
                const std::size_t lead = chars.find_first_not_of(' ');
                if (item && item->x == static_cast<int>(x)) reach = rt::report::text_reach(*item, lead, chars.size());
                grid[static_cast<std::size_t>(row - 1)].place(static_cast<std::size_t>(col - 1), chars, reach);
            }
        }
        walked += size;
        at += size;
        if (walked > records || records - walked < kMinRemaining) break;
    }
    for (auto& row : grid) {
        std::string& line = row.line;
        const auto end = line.find_last_not_of(' ');
        if (end == std::string::npos) continue;
        line.resize(end + 1);
        out.push_back(std::move(line));
    }
    return out;
}

bool WMFTOTEXT(const std::string& file, rt::Table& text_file) {
    std::string bytes;
    if (!read_file(file, bytes)) return true;
    for (const auto& line : WMFTOTEXT_ROWS(bytes)) {
        text_file.field(0).set(std::string_view(line));  // its one field, the line
        text_file.add();
        if (rt::table_error() != rt::code::none) return false;
    }
    return true;
}
