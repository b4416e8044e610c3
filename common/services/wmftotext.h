#pragma once
// A page image's text as lines: the text extraction of the report viewer.
// The page is laid on a grid of 150 rows of 200 characters and every text
// record is placed on it by its position; two texts apart on the page keep
// a blank between them on the grid.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class Table;
}

namespace wmftotext {
constexpr int kRows = 150;
constexpr int kColumns = 200;
constexpr std::size_t kRecordWindow = 200;      // the bytes of a record that are looked at
constexpr std::size_t kMaxFile = 64u << 20;     // a page image larger than this is not read
}  // namespace wmftotext

// Unsigned little-endian values at byte position `pos`, counted from 1;
// 0 for bytes beyond the end.
std::uint16_t WMFGETSHORT(std::string_view bytes, std::size_t pos);
std::uint32_t WMFGETLONG(std::string_view bytes, std::size_t pos);

// The non-blank rows of a page image's text grid, top to bottom, without
// trailing blanks. The walk ends on the first record that breaks the format;
// what was placed before it is kept.
std::vector<std::string> WMFTOTEXT_ROWS(std::string_view bytes);

// Appends the text rows of the page image `file` to the open text file
// (its one field is the line); a file that cannot be read appends nothing. False when
// a line cannot be written.
bool WMFTOTEXT(const std::string& file, rt::Table& text_file);
