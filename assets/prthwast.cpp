// PRTHWAST and PRTSWAST: the asset summaries in name order, the rows whose
// quantity is not 0, built (or kept) first on the report's own thread. The
// rows are taken when the report starts, so a summary rebuilt meanwhile by
// another window leaves these pages as they began.
#include <string>
#include <vector>

#include "assets/summaries.h"
#include "common/dictionary/work_tables.h"
#include "common/ui/report_list.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

constexpr auto Right = rt::report::Align::Right;

struct Summary {
    rt::Key key;  // and through it the table
    const char* title;
    const char* make_picture;
    void (*build)();
};

class SummaryReport final : public ui::ReportProcedure {
public:
    SummaryReport(ui::ReportDecl d, void (*build)()) : ReportProcedure(std::move(d)), build_(build) {}

protected:
    void before_open() override { build_(); }

private:
    void (*build_)();
};

void run(const Summary& s) {
    const rt::TableDecl* t = s.key.table;
    // The software summary has the hardware summary's fields.
    auto f = [t](const rt::FieldRef& hw) { return rt::FieldRef{t, hw.index}; };
    const std::vector<ui::ReportColumn> columns = {
        {"Asset", 208, f(THI.ITMNAME), "@s40", {}, -1, 3000},
        {"Make", 3300, f(THI.MAKE), s.make_picture, {}, -1, 2300},
        {"Type", 5700, f(THI.ATNAME), "@s15", {}, -1, 1200},
        {"Price", 7300, f(THI.ITMPRICE), "@n$11.2", Right, 6950, 900},
        {"Quantity", 8100, f(THI.ASGNQTY), "@n_6", Right, 8050, 600},
    };
    ui::ListPage page;
    page.page_caption_x = 8542;
    page.page_x = 8854;
    page.page_picture = "@n_3";
    ui::ReportDecl d;
    d.table = t;
    d.key = s.key;
    d.fields = ui::column_fields(columns);
    d.filter = [q = f(THI.ASGNQTY)] { return rt::where::ne(rt::field(q), std::int64_t{0}); };
    d.progress_text = s.title;
    d.title = s.title;
    d.rows_at_start = true;
    d.layout = [page, columns, title = std::string(s.title)](const ui::PageBindings& b) {
        return ui::list_report(page, title, columns, b);
    };
    SummaryReport(std::move(d), s.build).run();
}

}  // namespace

void PRTHWAST() { run({THI_NM_KEY, "Hardware Assets Summary", "@s30", BLDHWAST}); }
void PRTSWAST() { run({TSI_NM_KEY, "Software Assets Summary", "@s40", BLDSWAST}); }
