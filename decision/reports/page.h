#pragma once
// The page of this program's list reports, and the start of every member:
// Arial 10, report dates in "@d2", bold captions, a 12-point title, the
// landscape area at (500, 1500) under a header band at (500, 500). A family
// takes kPage and changes only what its layout places otherwise.
#include <vector>

#include "common/ui/report_list.h"

namespace decision::reports {

inline constexpr ui::ListPage kPage = [] {
    ui::ListPage p;
    p.face = "Arial";
    p.points = 10;
    p.landscape = true;
    p.area_x = 500;
    p.area_y = 1500;
    p.area_width = 9990;
    p.area_height = 6500;
    p.header_x = 500;
    p.header_y = 500;
    p.header_width = 9990;
    p.header_height = 1417;
    p.top_y = 104;
    p.date_picture = "@d2";
    p.page_picture = "@n_3";
    p.page_width = 313;
    p.company_y = 208;
    p.title_y = 521;
    p.title_points = 12;
    p.captions_bold = true;
    p.headings_y = 938;
    p.rule_y = 1146;
    p.detail_y = 208;
    return p;
}();

// The masters' portrait page: the company and title a line lower.
inline ui::ListPage portrait(int width, int header_width) {
    ui::ListPage p = kPage;
    p.landscape = false;
    p.area_width = width;
    p.area_height = 7000;
    p.header_width = header_width;
    p.page_picture = "@n3";
    p.company_y = 313;
    p.title_y = 625;
    return p;
}

// A family's base: its page and columns on the kind's choices here (the
// viewer maximised, no title of its own, the places and boxes as given).
ui::ListReport member(const ui::ListPage& page, std::vector<ui::ReportColumn> columns);
// A shared room's report (its key, texts and options) on this program's page
// and columns, with the same choices.
ui::ListReport on_page(ui::ListReport shared, const ui::ListPage& page, std::vector<ui::ReportColumn> columns);

}  // namespace decision::reports
