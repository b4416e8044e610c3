#include "common/ui/report_list.h"

#include "common/dictionary/layer.h"
#include "runtime/table/table.h"

namespace ui {

namespace rr = rt::report;

namespace {

bool is_text(rt::FieldType type) {
    return type == rt::FieldType::STRING || type == rt::FieldType::RESERVED || type == rt::FieldType::MEMO;
}

}  // namespace

rr::Report list_report(const ListPage& page, const std::string& title, std::span<const ReportColumn> columns,
                       const PageBindings& bindings) {
    rr::Report r;
    r.title = title;
    r.orientation = page.landscape ? rr::Orientation::Landscape : rr::Orientation::Portrait;
    r.area_x = page.area_x;
    r.area_y = page.area_y;
    r.area_width = page.area_width;
    r.area_height = page.area_height;
    r.font = rt::fonts::Font{page.face, page.points, false, false};

    rr::Band& h = r.header;
    h.x = page.header_x;
    h.y = page.header_y;
    h.width = page.header_width;
    h.height = page.header_height;
    h.string("Date:", page.date_caption_x, page.top_y).bold(page.captions_bold);
    h.field(bindings.date, page.date_picture, page.date_x, page.top_y);
    h.field(bindings.company, "@s40", page.company_x, page.company_y).at(page.company_width).center().points(14).bold();
    h.string("Page:", page.page_caption_x, page.top_y).bold(page.captions_bold);
    h.page_number(page.page_picture, page.page_x, page.top_y).at(page.page_width).right();
    h.string(title, page.title_x, page.title_y).at(page.title_width).center().points(page.title_points).bold().italic();
    for (const ReportColumn& c : columns) h.string(c.heading, c.heading_x, page.headings_y).bold(page.captions_bold);
    h.line(page.rule_x1, page.rule_y, page.rule_x2, page.rule_y);

    rr::Band detail{0, 0, page.area_width, page.detail_height, {}, {}};
    for (const ReportColumn& c : columns) {
        const rt::Field f = rt::field(c.field);
        const int x = c.x < 0 ? c.heading_x : c.x;
        // Each print reads the running thread's buffer.
        rr::Element& e = is_text(f.decl().type) ? detail.field([f] { return f.text(); }, c.picture, x, page.detail_y)
                                                : detail.field([f] { return f.real(); }, c.picture, x, page.detail_y);
        e.at(c.box);
        e.align = c.align;
    }
    r.details.push_back(std::move(detail));
    return r;
}

std::vector<rt::FieldRef> column_fields(std::span<const ReportColumn> columns) {
    std::vector<rt::FieldRef> out;
    for (const ReportColumn& c : columns) out.push_back(c.field);
    return out;
}

}  // namespace ui
