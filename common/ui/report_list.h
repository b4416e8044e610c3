#pragma once
// The page of a list report: a page header with the date, the company name,
// the page number, the title, the column headings and a rule, and one detail
// line of fields under their headings. A list report declares its columns
// and where its page differs; the layout binds the columns' fields.
#include <span>
#include <string>
#include <vector>

#include "common/ui/report.h"

namespace ui {

// One column: its heading in the page header and the field under it in the
// detail line. x and widths in thousandths of an inch from the band's left.
struct ReportColumn {
    const char* heading;
    int heading_x;
    rt::FieldRef field;  // of the report's table: SVR.SVRNAME
    const char* picture;
    rt::report::Align align = rt::report::Align::Left;
    int x = -1;           // the field's x; -1: the heading's
    int box = 0;          // the width that clips the field; 0: as wide as its picture
};

// The page's measures (the asset lists' by default).
struct ListPage {
    const char* face = "Times New Roman";
    double points = 10;
    bool landscape = true;
    int area_x = 1000, area_y = 1500, area_width = 9990, area_height = 6500;
    int header_x = 1000, header_y = 500, header_width = 9990, header_height = 1417;
    int top_y = 104;                         // the date and page lines
    int date_caption_x = 208, date_x = 521;
    const char* date_picture = "@d1";
    int page_caption_x = 8438, page_x = 8750;
    int page_width = 0;                      // the page number's box, right-aligned in it; 0: its picture's width
    const char* page_picture = "@N_3";
    int company_x = 2396, company_y = 208, company_width = 4167;
    int title_x = 2396, title_y = 521, title_width = 4167;
    double title_points = 14;
    bool captions_bold = false;              // "Date:", "Page:" and the headings
    int headings_y = 938;
    int rule_y = 1146, rule_x1 = 0, rule_x2 = 9063;
    int detail_height = 302, detail_y = 208;
};

// The report of a list: `title` in the header and as the report's own title.
rt::report::Report list_report(const ListPage& page, const std::string& title, std::span<const ReportColumn> columns,
                               const PageBindings& bindings);

// The fields the columns print, for the view.
std::vector<rt::FieldRef> column_fields(std::span<const ReportColumn> columns);

}  // namespace ui
