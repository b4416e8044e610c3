// PRTREQFM: the person asks for a number of copies; each copy of the blank
// form (the request, four items, the signatures) fills a page of its own,
// and the copies go to the current printer as one job.
#include "decision/prtreqfm.h"
#include "runtime/core/control_names.h"

#include <cstdint>
#include <string>

#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/warnings.h"
#include "common/ui/blank_form.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace decision {

namespace {

namespace def = rt::def;
using rt::report::Band;

// The full-width rules stop at 6979, just inside the 7000 of the bands; kBoxHigh is the height of
// a box for one line of writing.
constexpr int kRule = 6979, kBoxHigh = 208;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A label and the empty box written in beside it.
void entry(Band& b, const char* label, int x, int y, int box_x, int width, int height = kBoxHigh, bool bold = true) {
    b.string(label, x, y).bold(bold);
    b.box(box_x, y, width, height).filled(kWhite);
}

// The tall Justification box runs from 1563 to 2188, which leaves 104 before the last row at 2292.
// That row ends at 2500, within the band's 2625.
Band request_band() {
    Band b;
    b.width = 7000;
    b.height = 2625;
    entry(b, "Customer:", 313, 208, 1354, 2292);
    entry(b, "Customer Phone:", 3958, 208, 5521, 1250);
    entry(b, "Department:", 313, 625, 1354, 2292);
    entry(b, "Department Phone:", 3958, 625, 5521, 1250);
    b.line(0, 938, kRule, 938);
    entry(b, "Request:", 313, 1146, 1354, 3750);
    entry(b, "Justification:", 313, 1563, 1354, 4792, 625, false);
    entry(b, "Est. Cost:", 313, 2292, 1354, 1250, kBoxHigh, false);
    entry(b, "Comments:", 2813, 2292, 3646, 2500, kBoxHigh, false);
    return b;
}

Band item_band() {
    Band b;
    b.width = 7000;
    b.height = 896;
    b.line(0, 208, kRule, 208);
    entry(b, "Item:", 313, 313, 1354, 1979);
    entry(b, "Make:", 4375, 313, 4896, 1875);
    entry(b, "Vendor:", 313, 625, 1354, 1979);
    entry(b, "Qty:", 3542, 625, 3854, 417);
    entry(b, "Price:", 4375, 625, 4896, 625);
    entry(b, "Total:", 5729, 625, 6146, 625);
    return b;
}

// A signature line and a date line per row.
Band signature_band() {
    Band b;
    b.width = 7000;
    b.height = 1260;
    b.line(0, 104, kRule, 104);
    struct Row {
        const char* label;
        int label_y, lines_y, date_y;
    };
    // Both lines of a row share lines_y, while the label and the date text have heights of their
    // own. The lines end at 4583 and 6459, short of the band's edge.
    for (const Row& r : {Row{"Department Rep:", 385, 521, 417}, Row{"Info. Srvc. Rep.:", 729, 833, 729},
                         Row{"Executive Mgt.:", 1042, 1146, 1042}}) {
        b.string(r.label, 313, r.label_y).bold();
        b.line(1458, r.lines_y, 1458 + 3125, r.lines_y);
        b.string("Date:", 4896, r.date_y).bold();
        b.line(5417, r.lines_y, 5417 + 1042, r.lines_y);
    }
    return b;
}

// Indexes into the report's details, so the order must match the list that form_report() assigns.
enum Detail : std::size_t { Request, Item, Signatures };

// One request from question to print: run() resets the values, SHOW_OPTIONS asks for the count,
// SHOW_PROCESS puts up the message window and PRINT_FORMS prints behind it. The steps pass their
// data through the members, and the report and windows are bound to those members, so the object
// must stay in place until run() returns.
class RequestForms {
public:
    // form_report() binds the date, time, company and title members. They are declared before
    // report_ and so already exist here; moving report_ above them would bind members not yet
    // constructed.
    RequestForms() : report_(form_report()) {}

    void run() {
        MESSAGE1_HLD.clear();
        REPORT_TITLE1.clear();
        TITLE1 = "Resources Request Form";
        COUNT1 = COUNT2 = 0;
        REPORT_DATE = REPORT_TIME = 0;
        SHOW_OPTIONS();
    }

    // COUNT1 is the number of copies asked for, COUNT2 the number already printed.
    std::int16_t COUNT1 = 0, COUNT2 = 0;
    std::string TITLE1, REPORT_TITLE1, MESSAGE1_HLD, COMPANY;
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;

private:
    enum Control : int { kCount = 2, kOk = 4, kCancel = 5 };

    void SHOW_OPTIONS() {
        // The window opens offering one copy; the spin box writes straight into COUNT1, within 1
        // to 999.
        COUNT1 = 1;
        COUNT2 = 0;
        rt::WindowDef d;
        d.title = "Resource Request Forms";
        d.at = rt::Rect{0, 0, 200, 79};
        d.font = {"MS Sans Serif", 8};
        d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
        auto prompt = def::prompt("How Many Copies Would You Like?").place(33, 21);
        prompt.font = rt::fonts::Font{"Times New Roman", 10};
        d.add(prompt);
        auto count = def::spin("@N_3", rt::Use::short_(&COUNT1), 1, 999);
        count.align = rt::Align::Right;
        rt::add(d, kCount, count.place(139, 20, 28, 12));
        d.add(def::line().place(6, 50, 188, 1));
        auto ok = def::button("&OK").place(41, 61, 33, 13);
        ok.default_button = true;
        rt::add(d, kOk, ok);
        rt::add(d, kCancel, def::button("&Cancel").place(126, 61, 33, 13));
        rt::Window w(std::move(d));
        w.open();
        while (w.accept()) {
            if (w.event() != rt::Event::Accepted) continue;
            if (w.field() == kOk) {
                // Printing runs to its end inside this call, and only then is the options window
                // told to close. A print that fails closes it too, since no result comes back.
                SHOW_PROCESS();
                w.post(rt::Event::CloseWindow);
            } else if (w.field() == kCancel) {
                w.post(rt::Event::CloseWindow);
            }
        }
        w.close();
    }

    void SHOW_PROCESS() {
        rt::WindowDef d;
        d.title = "Processing Request";
        d.at = rt::Rect{0, 0, 180, 28};
        d.icon = "VLMRESRC.ICO";
        d.flags = rt::Centered;
        d.add(def::image("VLMRESRC.ICO").place(6, 4, 20, 20));
        // Bound to MESSAGE1_HLD, which is still empty here; PRINT_FORMS fills it and displays the
        // window again to show it.
        auto line = def::string("@s30", MESSAGE1_HLD).place(30, 9, 128, 10);
        line.align = rt::Align::Center;
        d.add(line);
        rt::Window w(std::move(d));
        processing_ = &w;
        w.open();
        // This window has no accept loop, so it is painted by explicit display calls.
        w.display();
        PRINT_FORMS();
        // The pointer is to a local window and must be cleared before that window goes out of
        // scope.
        processing_ = nullptr;
        w.close();
    }

    void PRINT_FORMS() {
        MESSAGE1_HLD = "Print Resource Request Forms";
        if (processing_) processing_->display();
        REPORT_TITLE1 = TITLE1;
        COUNT2 = 0;
        REPORT_DATE = rt::today();
        REPORT_TIME = rt::clock();
        // company() has already shown its warning when it returns false, so the print ends here
        // without a page.
        if (!company()) return;
        ui::print_blank(report_, [this](rt::report::ReportRun& run) {
            // No page break is asked for. A copy takes 2625 + 4 × 896 + 1260 = 7469 of the 8000
            // area, and the 531 left cannot hold the next request band, which starts a new page.
            // Bands that grow by more than 531 in all would spill a copy onto a second page.
            for (; COUNT2 < COUNT1; ++COUNT2) {
                run.print(Request);
                for (int i = 0; i < 4; ++i) run.print(Item);
                run.print(Signatures);
            }
        });
    }

    // The company record as it stands when the print starts, so a rename
    // since the program started prints the new name.
    bool company() {
        services::TableUses uses;
        uses.take(FILESTUP);
        rt::Table& stp = rt::table(FILESTUP);
        // Clearing, setting and reading once fetches the first record of the table. An empty table
        // ends in an error as well, and so gives the warning and false.
        stp.clear();
        stp.set();
        stp.next();
        if (rt::table_error() != 0) {
            STANDARDWARNING(warn::RecordRetrievalError, stp.label());
            return false;
        }
        COMPANY = STP->CMPNAME.str();
        return true;
    }

    rt::report::Report form_report() {
        rt::report::Report r;
        r.title = "PRTREQST";
        r.orientation = rt::report::Orientation::Portrait;
        r.area_x = 500;
        r.area_y = 1500;
        r.area_width = 7000;
        r.area_height = 8000;
        r.font = {"Arial", 10, false, false};
        // The header ends at 1365, above the detail area that begins at 1500.
        Band& h = r.header;
        h.x = 500;
        h.y = 500;
        h.width = 7000;
        h.height = 865;
        h.field(rt::report::bind_number(REPORT_DATE), "@d1", 188, 104);
        h.field(rt::report::bind_text(COMPANY), "@s40", 1156, 104).at(4688).center().points(14).bold();
        h.field(rt::report::bind_number(REPORT_TIME), "@t3", 6229, 104);
        h.field(rt::report::bind_text(REPORT_TITLE1), "@s40", 1573, 417).at(3854).center().points(12).bold().italic();
        h.line(0, 729, kRule, 729);
        r.details = {request_band(), item_band(), signature_band()};
        return r;
    }

    rt::report::Report report_;
    // Set only while SHOW_PROCESS has its window open; borrowed, never owned.
    rt::Window* processing_ = nullptr;
};

}  // namespace

// Each call works on a fresh object, so no count or text carries over from an earlier request.
void PRTREQFM() { RequestForms().run(); }

}  // namespace decision
