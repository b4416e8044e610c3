/*
 * Reads the record into its table's buffer before the layout is built, so a failed read leaves
 * without a page; the print callback then adds the optional record band and the rows. Each read
 * reports through one shared error state, which is tested before another table call can replace
 * it.
 */
#include "common/ui/record_print.h"

#include "common/dictionary/layer.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/processing.h"
#include "common/ui/blank_form.h"
#include "runtime/core/dialogs.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace ui {

bool print_record(const RecordPrintDecl& decl, std::int64_t number) {
    const rt::TableDecl& own = *decl.key.table;
    // Held for the run: whoever opened them may close them meanwhile.
    services::TableUses uses{&FILESTUP, &own};
    if (decl.lines) uses.take(*decl.lines->key.table);

    services::Processing window(decl.icon, decl.message);
    RecordPage page;
    page.REPORT_DATE = rt::today();
    page.REPORT_TIME = rt::clock();
    page.REPORT_TITLE1 = decl.title;

    rt::Table& profile = rt::table(FILESTUP);
    profile.clear();
    profile.set();
    profile.next();
    // Without a profile record the company name stays empty and the print goes on.
    if (rt::table_error() == 0) page.company = STP->CMPNAME.str();

    rt::Table& t = rt::table(own);
    // The get takes its key value from the buffer, so the number is set between the clear and the
    // get.
    t.clear();
    rt::field(decl.number).set(static_cast<double>(number));
    t.get(decl.key);
    if (rt::table_error() != 0) {
        for (int i = 0; i < 3; ++i) rt::beep();
        return false;
    }

    const rt::report::Report report = decl.layout(page);
    return print_blank(report, [&](rt::report::ReportRun& run) {
        if (decl.record_band) run.print(*decl.record_band);
        if (!decl.lines) return;
        const RecordLines& l = *decl.lines;
        rt::Table& rows = rt::table(*l.key.table);
        const rt::Field n = rt::field(l.number);
        // Clearing first keeps a later key part left from an earlier read from starting the loop
        // partway through the rows.
        rows.clear();
        n.set(static_cast<double>(number));
        rows.set_value(l.key);
        // For record 7, rows numbered 7, 7, 8 print two lines: reading 8 ends the loop, as does a
        // read error or the table's end.
        for (rows.next(); rt::table_error() == 0 && n.real() == static_cast<double>(number); rows.next())
            run.print(l.band);
    });
}

}  // namespace ui
