/*
 * Works out the sizes and page numbers behind a thumbnail display. A page file gives a size in
 * dialog units, the page's proportions cut a grid cell to fit, and the current page with the
 * grid's size gives the status text and the page to step to. Nothing is remembered between calls,
 * so the caller holds the current page, counted from 1, and passes it in.
 */
#include "common/services/preview_pages.h"

#include <algorithm>
#include <cmath>

#include "runtime/report/page_image.h"

namespace preview_pages {

bool natural_size(const std::string& file, const rt::fonts::Font& font, std::int32_t& w, std::int32_t& h) {
    double wi = 8.5, hi = 11.0;  // inches
    bool ok = false;
    if (auto page = rt::report::read_page_file(file); page && page->width() > 0 && page->height() > 0) {
        const double inch = page->inch > 0 ? page->inch : rt::report::kUnitsPerInch;
        wi = page->width() / inch;
        hi = page->height() / inch;
        ok = true;
    }
    const auto base = rt::fonts::dialog_base(font);
    // A dialog unit is a quarter of the font's base width and an eighth of its base height: with a
    // base width of 6, 8.5 inches is 816 dots and 816 * 4 / 6 = 544 units.
    w = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(wi * 96 * 4 / base.cx)));
    h = std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(hi * 96 * 8 / base.cy)));
    return ok;
}

Cell thumbnail_cell(int win_w, int win_h, int across, int down, double page_aspect) {
    Cell c;
    across = std::clamp(across, 1, kMaxGrid);
    down = std::clamp(down, 1, kMaxGrid);
    c.total_x = kGap * across - 1;
    c.total_y = kGap * down - 1;
    // A 400 x 300 window at 2 x 2 has gaps of 5 each way, so the cell is 197 x 138; a letter page
    // (ratio 1.294) is taller than that, and the width drops to 106.
    c.w = std::max(1, static_cast<int>((static_cast<double>(win_w) - c.total_x) / across));
    c.h = std::max(1, static_cast<int>((static_cast<double>(win_h) - kToolbar - c.total_y) / down));
    c.aspect = static_cast<double>(c.h) / c.w;
    // Every thumbnail takes the page's proportions: the side that is too long is cut.
    if (page_aspect > c.aspect) c.w = std::max(1, static_cast<int>(c.h / page_aspect));
    else c.h = std::max(1, static_cast<int>(c.w * page_aspect));
    return c;
}

std::string page_text(std::int32_t current, std::int32_t count, std::int32_t thumbnails) {
    std::string s;
    if (thumbnails < 2 || current >= count) {
        s = "Page ";
        s += std::to_string(current);
    } else {
        s = "Pages ";
        s += std::to_string(current);
        s += '-';
        // The last grid may be part filled: 4 thumbnails from page 9 of 10 read "Pages 9-10 of
        // 10".
        s += std::to_string(std::min(current + thumbnails - 1, count));
    }
    s += " of ";
    s += std::to_string(count);
    return s;
}

std::int32_t next_page(std::int32_t current, std::int32_t count, std::int32_t thumbnails, bool grid) {
    // The step is taken whenever its target page exists: with 10 pages in fours, 5 goes to 9 and 9
    // stays.
    if (grid) return current + thumbnails <= count ? current + thumbnails : current;
    return current < count ? current + 1 : current;
}

std::int32_t previous_page(std::int32_t current, std::int32_t thumbnails, bool grid) {
    if (grid) return std::max<std::int32_t>(1, current - thumbnails);
    return current > 1 ? current - 1 : current;
}

}  // namespace preview_pages
