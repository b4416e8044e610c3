#pragma once
// The layout check every report test runs: each page a report prints is also
// laid out with its fields at their picture's widest (the report engine's
// widest pages), and those page images are checked as they come. Every text
// lies within its box, measured in the font the page gives it; no two texts
// of a line overlap (boxed or not, header items too); no text is cut, except
// the columns of too_narrow(), which even the narrowest font cannot fit.
// A fault fails the running test with the report's title and the text.
//
// Linked into every test that links the golden support; it needs no call.
// VLMAN_LAYOUT_LOG names a file that gets each checked report's title, one a
// line, for counting what the suite checked.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt::report {
struct PageImage;
}

namespace testsupport {

// A column that cannot fit at its picture's widest even in the narrowest
// font: the report's title, the box's left edge on the page, where its
// width is given, and the width it would need in thousandths of an inch.
struct TooNarrow {
    std::string_view title;
    int box_left;
    std::string_view given_by;
    int needs;
};
std::span<const TooNarrow> too_narrow();

// The faults of one page image, described; none when it is sound.
std::vector<std::string> layout_faults(std::string_view title, const rt::report::PageImage& page);

}  // namespace testsupport
