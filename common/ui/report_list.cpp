/*
 * Turns a table row describing a list report into a running report. ListReports expands families
 * into plain rows and pairs each row with run_row, which leads through run() to a ListRun. Its
 * base takes the declaration, whose layout callback builds the page through list_report() once
 * bindings are given. The found column's text travels in one shared string: after_read() writes it
 * for each record and the detail band's callback reads it. Rows are held by reference, so a row
 * must outlive its declaration and its run.
 */
#include "common/ui/report_list.h"

#include <memory>

#include "common/dictionary/layer.h"
#include "common/services/checkopen.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace ui {

namespace rr = rt::report;

namespace {

// How far past the page's right edge an off-page heading starts.
constexpr int kBeyondEdge = 500;

// Decides whether a column prints through text() or real(); a type not named here is read as a
// number.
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
    // A negative place falls back to the shared top line: with page_y -1 and top_y 104 the page
    // line sits at 104.
    const int page_y = page.page_y < 0 ? page.top_y : page.page_y;
    h.string("Date:", page.date_caption_x, page.top_y).bold(page.captions_bold).points(page.top_points);
    const int date_y = page.date_y < 0 ? page.top_y : page.date_y;
    rr::Element& date = h.field(bindings.date, page.date_picture, page.date_x, date_y).points(page.top_points);
    if (page.date_face) date.face(page.date_face);
    h.field(bindings.company, "@s40", page.company_x, page.company_y).at(page.company_width).center().points(14).bold();
    h.string("Page:", page.page_caption_x, page_y).bold(page.captions_bold).points(page.top_points);
    rr::Element& number = h.page_number(page.page_picture, page.page_x, page_y).at(page.page_width);
    number.align = page.page_align;
    number.points(page.top_points);
    if (page.page_face) number.face(page.page_face);
    h.string(title, page.title_x, page.title_y).at(page.title_width).center().points(page.title_points).bold().italic();
    for (const ReportColumn& c : columns) h.string(c.heading, c.heading_x, page.headings_y).bold(page.captions_bold);
    h.line(page.rule_x1, page.rule_y, page.rule_x2, page.rule_y);
    // Elements are placed from the band's left, so the band's own x comes off: with a page width
    // of 11000 and header_x 1000, x is 10500, which is 11500 on the page, 500 past its edge.
    if (page.off_page) h.string(page.off_page, r.page_width() - h.x + kBeyondEdge, page.headings_y);

    rr::Band detail{page.detail_x, 0, page.detail_width > 0 ? page.detail_width : page.area_width, page.detail_height, {}, {}};
    for (const ReportColumn& c : columns) {
        // Captured by value below, since the callbacks run after this loop has ended.
        const rt::Field f = rt::field(c.field);
        const int x = c.x < 0 ? c.heading_x : c.x;
        // Each print reads the running thread's buffer.
        rr::Element& e = is_text(f.decl().type) ? detail.field([f] { return f.text(); }, c.picture, x, page.detail_y)
                                                : detail.field([f] { return f.real(); }, c.picture, x, page.detail_y);
        e.at(c.box);
        e.align = c.align;
        if (c.face) e.face(c.face);
    }
    r.details.push_back(std::move(detail));
    return r;
}

std::vector<rt::FieldRef> column_fields(std::span<const ReportColumn> columns) {
    std::vector<rt::FieldRef> out;
    for (const ReportColumn& c : columns) out.push_back(c.field);
    return out;
}

namespace {

ReportDecl declaration(const ListReport& l, std::shared_ptr<std::string> found) {
    ReportDecl d;
    d.table = l.key.table;
    // A negative index means record order, so the key stays unset and only the table is named.
    if (l.key.index >= 0) d.key = l.key;
    d.fields = column_fields(l.columns);
    // The view must read the linking field even if no column prints it, because after_read() takes
    // the look-up value from it.
    if (l.found) d.fields.push_back(l.found->by);
    d.fields.insert(d.fields.end(), l.also_reads.begin(), l.also_reads.end());
    d.memo = l.memo;
    d.filter = l.filter;
    d.count_admitted = l.count_admitted;
    d.every_row = l.every_row;
    d.progress_text = l.progress_text;
    if (!l.untitled) d.title = l.title;
    d.company = l.company;
    d.output = l.output;
    d.rows_at_start = l.rows_at_start;
    // A page of its own replaces the whole layout, so the found column is not added to it here.
    if (l.own_page) {
        d.layout = l.own_page;
        return d;
    }
    d.layout = [&l, found = std::move(found)](const PageBindings& b) {
        rr::Report r = list_report(l.page, l.title, l.columns, b);
        if (const auto& f = l.found) {
            r.header.string(f->heading, f->heading_x < 0 ? f->x : f->heading_x, l.page.headings_y)
                .bold(l.page.captions_bold);
            // Relies on list_report() having pushed its single detail band; a null string prints
            // blank.
            r.details.at(0)
                .field([found] { return found ? *found : std::string(); }, f->picture, f->x,
                       f->y < 0 ? l.page.detail_y : f->y)
                .at(f->box);
        }
        return r;
    };
    return d;
}

// A row's run: the kind's, with the found column looked up after each read.
class ListRun final : public ReportProcedure {
public:
    // The base is built first and its layout keeps a copy of the pointer, so moving it into the
    // member afterwards leaves both on the same string.
    ListRun(const ListReport& row, std::shared_ptr<std::string> found)
        : ReportProcedure(declaration(row, found)), row_(row), found_(std::move(found)) {}

protected:
    bool accept() override { return !row_.accept || row_.accept(); }
    void before_open() override {
        // Runs ahead of the early return, so a report without a found column still gets its work
        // table built.
        if (row_.build) row_.build();
        if (!row_.found) return;
        *found_ = "";
        uses_.take(*row_.found->key.table);
    }
    // A record whose look-up fails prints a blank, not the record before's.
    void after_read() override {
        const auto& f = row_.found;
        if (!f) return;
        rt::Table& other = rt::table(*f->key.table);
        // Clearing first leaves no key field from the previous look-up; the link is then passed as
        // a number.
        other.clear();
        rt::field(f->into).set(rt::field(f->by).real());
        other.get(f->key);
        *found_ = rt::table_error() == 0 ? rt::field(f->shows).text() : std::string();
    }

private:
    const ListReport& row_;
    std::shared_ptr<std::string> found_;
    services::TableUses uses_;
};

// The registry hands back the untyped pointer stored in entries_, so it must point to a
// ListReport.
void run_row(const void* row) { run(*static_cast<const ListReport*>(row)); }

}  // namespace

void run(const ListReport& report) { ListRun(report, std::make_shared<std::string>()).run(); }

ReportDecl declaration(const ListReport& report) { return declaration(report, nullptr); }

ListReports::ListReports(std::vector<ListReport> rows, std::vector<ListFamily> families) : rows_(std::move(rows)) {
    for (const ListFamily& f : families) {
        for (const ListOrder& o : f.orders) {
            ListReport r = f.base;
            r.procedure = o.procedure;
            r.key = o.key;
            r.progress_text = o.progress_text;
            r.title = o.title;
            // The width counts only together with an x; at -1 the base page keeps both.
            if (o.title_x >= 0) {
                r.page.title_x = o.title_x;
                r.page.title_width = o.title_width;
            }
            // Comes last so it can override anything set above.
            if (o.differs) o.differs(r);
            rows_.push_back(std::move(r));
        }
    }
    // Addresses are taken only once rows_ is complete, as a later push_back could move the rows
    // and leave the entries dangling.
    for (const ListReport& r : rows_) entries_.push_back(services::Procedure{r.procedure, nullptr, run_row, &r});
}

}  // namespace ui
