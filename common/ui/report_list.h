#pragma once
// The page of a list report: a page header with the date, the company name,
// the page number, the title, the column headings and a rule, and one detail
// line of fields under their headings. A list report is a row of its room's
// table (ListReports): procedure name, key, texts, columns and page, and the
// options where it differs from the kind; the table registers its rows.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/services/registry.h"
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
    const char* face = nullptr;  // a font of the field's own
};

// The page's measures (the asset lists' by default).
struct ListPage {
    const char* face = "Times New Roman";
    double points = 10;
    bool landscape = true;
    int area_x = 1000, area_y = 1500, area_width = 9990, area_height = 6500;
    int header_x = 1000, header_y = 500, header_width = 9990, header_height = 1417;
    int top_y = 104;                         // the date and page lines
    int page_y = -1;                         // the page line's where it differs from the date's
    int date_y = -1;                         // the date's where it differs from its caption's
    double top_points = 0;                   // their size; 0: the report's
    int date_caption_x = 208, date_x = 521;
    const char* date_picture = "@d1";
    const char* date_face = nullptr;         // fonts of their own for the date
    const char* page_face = nullptr;         // and the page number
    int page_caption_x = 8438, page_x = 8750;
    int page_width = 0;                      // the page number's box; 0: its picture's width
    rt::report::Align page_align = rt::report::Align::Right;  // in its box
    const char* page_picture = "@N_3";
    int company_x = 2396, company_y = 208, company_width = 4167;
    int title_x = 2396, title_y = 521, title_width = 4167;
    double title_points = 14;
    bool captions_bold = false;              // "Date:", "Page:" and the headings
    int headings_y = 938;
    int rule_y = 1146, rule_x1 = 0, rule_x2 = 9063;
    int detail_height = 302, detail_y = 208;
    int detail_x = 0;                        // the detail line's band from the area's left
    int detail_width = 0;                    // 0: the area's
    // A heading set beyond the page's right edge, on the headings' line: it
    // is in the page file but never on paper or in the text grid.
    const char* off_page = nullptr;
};

// A column printed from another table's record, got by its key after each
// read with a field of the record read: a customer's department name by the
// customer's department number. Blank when it is not found.
struct FoundColumn {
    const char* heading;
    int x;
    rt::FieldRef by;     // of the report's table: CUS.DNUM
    rt::Key key;         // of the other table: DEP_DP_KEY
    rt::FieldRef into;   // the key's field that takes `by`: DEP.DNUM
    rt::FieldRef shows;  // DEP.DNAME
    const char* picture;
    int box = 0;
    int y = -1;          // -1: the detail line's
    int heading_x = -1;  // -1: x
};

// A list report: one line per record of the key's table, in the key's order.
struct ListReport {
    std::string_view procedure = {};  // the name it is started by: "PRTSERVR"
    rt::Key key = {};                 // and through it the table; record order (-1): progress by bytes
    const char* progress_text = "";   // the progress window's report-name line
    const char* title = "";           // the page header's, and the report's own
    std::vector<ReportColumn> columns = {};
    ListPage page = {};
    Output output = Output::Preview;
    Company company = Company::Profile;
    std::optional<rt::FieldRef> memo = {};  // read with the record, printed by no column
    // The record filter, on the record read: false skips it, and the
    // percentage still counts it.
    std::function<bool()> accept = {};
    // The view's filter, built on the table's fields when the view opens.
    std::function<rt::Predicate()> filter = {};
    bool count_admitted = false;            // the percentage counts what the filter admits
    bool every_row = false;                 // rows whose key fields are all blank too, first
    std::vector<rt::FieldRef> also_reads = {};  // fields the view reads besides the columns'
    std::optional<FoundColumn> found = {};
    // The report declares no title of its own: it is known by its pages' title.
    bool untitled = false;
    // The rows are taken when the report starts, so a rebuild meanwhile
    // leaves the pages as they began.
    bool rows_at_start = false;
    // A page that is not the list page; the columns then only name the
    // fields the view reads.
    std::function<rt::report::Report(const PageBindings&)> own_page = {};
    // Run before any table or the progress window opens: the builder of the
    // work table the report lists.
    void (*build)() = nullptr;
};

// The numbered sort orders of one report: one base, and per order its
// name, key and texts.
struct ListOrder {
    std::string_view procedure;  // "PRTSERVR1"
    rt::Key key;
    const char* progress_text;
    const char* title;
    // The header title's box where the member's title needs its own; -1: the family page's.
    int title_x = -1;
    int title_width = 0;
    // Where else the member's layout differs from its family's: values set on its row.
    std::function<void(ListReport&)> differs = {};
};

struct ListFamily {
    ListReport base;  // its procedure, key and texts are the orders'
    std::vector<ListOrder> orders;
};

// A room's table of list reports: each row, and each family's members as
// rows, and their entries for the program's registry.
class ListReports {
public:
    explicit ListReports(std::vector<ListReport> rows, std::vector<ListFamily> families = {});
    ListReports(const ListReports&) = delete;
    ListReports& operator=(const ListReports&) = delete;

    std::span<const ListReport> rows() const { return rows_; }
    std::span<const services::Procedure> procedures() const { return entries_; }

private:
    std::vector<ListReport> rows_;
    std::vector<services::Procedure> entries_;
};

// Runs a list report on the running thread.
void run(const ListReport& report);
// Its declaration for the report procedure.
ReportDecl declaration(const ListReport& report);

// The report of a list: `title` in the header and as the report's own title.
rt::report::Report list_report(const ListPage& page, const std::string& title, std::span<const ReportColumn> columns,
                               const PageBindings& bindings);

// The fields the columns print, for the view.
std::vector<rt::FieldRef> column_fields(std::span<const ReportColumn> columns);

}  // namespace ui
