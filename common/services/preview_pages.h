#pragma once
// What the report preview and the report viewer share: a page's natural size
// in the window's units, the thumbnail grid's cell size, the page text of the
// status bar, and the jump and grid dialogs.
#include <cstdint>
#include <string>

#include "runtime/fonts/metrics.h"

namespace preview_pages {

// Height of the toolbar strip at the top of the client area; the thumbnails
// and the zoomed page lie below it.
constexpr int kToolbar = 18;
// Gap between thumbnails.
constexpr int kGap = 3;
constexpr int kMaxGrid = 10;

// Natural size of a page image in dialog units of `font` (the page at 96
// dots per inch). False, and a letter page's size, when the file cannot be
// read as a page image.
bool natural_size(const std::string& file, const rt::fonts::Font& font, std::int32_t& w, std::int32_t& h);

// One thumbnail's size for an across x down grid in a client area of
// win_w x win_h, keeping the page's height / width ratio.
struct Cell {
    std::int32_t w = 0, h = 0;
    std::int32_t total_x = 0, total_y = 0;  // the gaps of a row and of a column
    double aspect = 0;                      // height / width of the cell before fitting
};
Cell thumbnail_cell(int win_w, int win_h, int across, int down, double page_aspect);

// "Page c of n", or "Pages c-l of n" when a grid of more than one thumbnail
// starts before the last page.
std::string page_text(std::int32_t current, std::int32_t count, std::int32_t thumbnails);

// The first page after a step forwards or backwards: a grid of thumbnails
// moves by a whole grid (forwards only when a whole grid's worth is left),
// one page otherwise; never past either end.
std::int32_t next_page(std::int32_t current, std::int32_t count, std::int32_t thumbnails, bool grid);
std::int32_t previous_page(std::int32_t current, std::int32_t thumbnails, bool grid);

}  // namespace preview_pages
