#pragma once
// The layout check every report test runs: each page a report prints is also
// laid out with its fields at their picture's widest (the report engine's
// widest pages), and those page images are checked as they come. Every text
// lies within its box, measured in the font the page gives it; no two texts
// of a line overlap (boxed or not, header items too); no rule or box edge
// runs through a text, its descenders included; no text is cut, except
// the columns of too_narrow(), which even the narrowest font cannot fit.
// A fault fails the running test with the report's title and the text.
//
// Linked into every test that links the golden support; it needs no call,
// and runs unless VLMAN_LAYOUT_CHECK=0. VLMAN_LAYOUT_LOG names a file that
// gets each checked report's title and each fault, one a line, for counting
// what the suite checked.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rt::report {
struct PageImage;
struct WidestCut;
}  // namespace rt::report

namespace testsupport {

// A column that cannot fit at its picture's widest even in the narrowest
// font: the title of the reports it is in (their beginning), its box on
// the page, and the box width it would need, in thousandths of an inch.
struct TooNarrow {
    std::string title;  // in UTF-8
    int left, right;
    int needs;
};
std::span<const TooNarrow> too_narrow();

// The faults of one widest page, described; none when it is sound. `cuts`
// are the engine's word on what each cut text would need.
std::vector<std::string> layout_faults(std::string_view title, const rt::report::PageImage& page,
                                       const std::vector<rt::report::WidestCut>& cuts);

}  // namespace testsupport
