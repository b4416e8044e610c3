// ARCHRSRQ and ARCHRSRQ2: the archived resource requests, every one or those
// of the customer of the request form's request; DISPREQT and DISPREQT2 show
// one of them and can change nothing.
#include "assets/requests/request_archive.h"
#include "runtime/core/control_names.h"

#include <string>

#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

using rt::Align;
namespace def = rt::def;

// ---------------------------------------------------------------- the lists

ui::BrowseDecl archive_list(bool of_customer) {
    // Both lists share this declaration; of_customer changes the icon, the counter name and
    // whether a filter is set.
    ui::BrowseDecl b;
    b.table = &FILECLRQ;
    b.columns = {
        {CLQ.PRIORITY, {"Prty", "@n3", 19, Align::Right, 2, Align::Center}},
        {CLQ.REQNUM, {"Req #", "@n_6", 31, Align::Right, 2, Align::Center}},
        {CLQ.OPNDATE, {"Open", "@d1", 36, Align::Right, 2, Align::Center}},
        {CLQ.SDATE, {"Close", "@d1", 36, Align::Right, 2, Align::Center}},
        {CLQ.CDURAT, {"Days", "@n_4", 23, Align::Right, 2, Align::Center}},
        {CLQ.CUSTNAME, {"Customer", "@s40", 80, Align::Left, 2}},
        {CLQ.REQABST, {"Request", "@s60", 120, Align::Left, 2}},
        {CLQ.CPHONE, {"Cust Phone", "@P(###)###-####P", 56, Align::Left, 2}},
        {CLQ.DEPTNAME, {"Department:", "@s40", 80, Align::Left, 2}},
        {CLQ.DPHONE, {"Dept Phone", "@P(###)###-####P", 56, Align::Left, 2}},
    };
    using ui::Stops;
    // Sorts and tabs pair by position, so the first five must keep the order of the tab captions
    // below, and a sort put between them would shift the later tabs. The sixth repeats the
    // priority order and has no caption.
    b.sorts = {
        {.key = CLQ_PR_KEY, .locator = CLQ.PRIORITY, .blank = {CLQ.REQNUM}},                          // "By Priority"
        {.key = CLQ_RQ_KEY, .locator = CLQ.REQNUM, .stops = Stops::None},                             // "By Request"
        {.key = CLQ_CLOSE_KEY, .locator = CLQ.SDATE, .stops = Stops::None, .highest = {CLQ.REQNUM}},  // "By Date"
        {.key = CLQ_CS_KEY, .locator = CLQ.CUSTNAME, .blank = {CLQ.PRIORITY, CLQ.REQNUM}},            // "By Customer"
        {.key = CLQ_DP_KEY, .locator = CLQ.DEPTNAME, .blank = {CLQ.PRIORITY, CLQ.REQNUM}},            // "By Department"
        {.key = CLQ_PR_KEY, .locator = CLQ.PRIORITY, .blank = {CLQ.REQNUM}},                          // no tab
    };
    // Insert and delete are switched off, while the change button stays as "&View", because it is
    // the way into the form that shows a record.
    ui::register_window(b, {.title = "Review Resources Request Archive",
                            .icon = of_customer ? "VLMHSTRY.ICO" : "VLMRESRC.ICO",
                            .help_keyword = "",
                            .change_text = "&View",
                            .tabs = {"By Priority", "By Request", "By Date", "By Customer", "By Department"},
                            .help_button = true,
                            .insert_button = false,
                            .delete_button = false});
    b.open_counter = of_customer ? "ARCHRSRQ2" : "ARCHRSRQ";
    // The form started from a row is the one that does not fetch by number: it shows the record
    // the list has current.
    b.form = DISPREQT;
    // The calling form waits on this thread while the list is open, so the
    // name taken at opening is the one every row is compared with.
    if (of_customer) b.filter = [] { return rt::where::eq(rt::field(CLQ.CUSTNAME), RQT->CUSTNAME.str()); };
    return b;
}

// ---------------------------------------------------------------- the views

enum Control : int { kExit = 30, kPrint = 31, kOk = 45 };

// by_number changes three things in the window: the icon, the place of the Print button and
// whether OK can be seen. The control numbers given to f.ok and f.cancel must be those the buttons
// are added with further down.
ui::FormDecl archive_view(bool by_number) {
    ui::FormDecl f;
    f.table = &FILECLRQ;
    f.ok = kOk;
    f.cancel = kExit;
    f.insert = false;
    f.del = false;
    f.closing = ui::Closing::None;  // nothing can be changed
    f.view = true;

    rt::WindowDef& d = f.window;
    d.title = "Resources Request Archive";
    d.at = rt::Rect{10, 10, 380, 198};
    d.icon = by_number ? "VLMRESRC.ICO" : "VLMHSTRY.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    // Shows a field as display text 10 high; right alignment is asked for by the short numbers,
    // such as request number, days and priority.
    auto shown = [&](const char* picture, rt::FieldRef field, int x, int y, int w, bool right = false) {
        auto c = def::string(picture, use(field)).place(x, y, w, 10);
        if (right) c.align = rt::Align::Right;
        return c;
    };
    auto label = [](const char* text, int x, int y) { return def::string(text).place(x, y); };
    // The coordinates decide where a control appears, not the order of these calls. The row at y 6
    // reads Reqst, Opn Date, Opn Time, Close Date, Days Opn from left to right, though it is added
    // in another order.
    d.add(shown("@t3", CLQ.OPNTIME, 186, 6, 36));
    d.add(label("Close Date:", 228, 6));
    d.add(shown("@d1", CLQ.SDATE, 270, 6, 40));
    d.add(label("Days Opn:", 316, 6));
    d.add(shown("@d1", CLQ.OPNDATE, 106, 6, 40));
    d.add(label("Opn Time:", 150, 6));
    d.add(shown("@n_3b", CLQ.CDURAT, 352, 6, 20, true));
    d.add(label("Reqst:", 8, 6));
    d.add(shown("@n_6b", CLQ.REQNUM, 32, 6, 30, true));
    d.add(label("Opn Date:", 70, 6));
    d.add(def::line().place(4, 18, 372, 1));
    d.add(label("Customer:", 8, 24));
    d.add(shown("@s40", CLQ.CUSTNAME, 56, 24, 170));
    d.add(label("Cust Phone:", 240, 24));
    d.add(shown("@P(###)###-####P", CLQ.CPHONE, 288, 24, 64));
    d.add(label("Department:", 8, 38));
    d.add(shown("@s40", CLQ.DEPTNAME, 56, 38, 170));
    d.add(label("Dept Phone:", 240, 38));
    d.add(shown("@P(###)###-####P", CLQ.DPHONE, 288, 38, 64));
    d.add(def::line().place(4, 50, 372, 1));
    d.add(shown("@s60", CLQ.REQABST, 56, 56, 264));
    d.add(label("Request:", 8, 56));
    auto justification = def::text(use(CLQ.REQDESC)).place(56, 70, 316, 36);
    // A text control would otherwise take typing, so it is made read only and given a grey
    // background to look that way.
    justification.readonly = true;
    justification.fill_color = 0xC0C0C0;
    justification.status_text = "Review Resources Request";
    d.add(justification);
    d.add(label("Justification:", 8, 70));
    d.add(label("Est Cost:", 8, 112));
    d.add(shown("@n$11.2b", CLQ.ESTCOST, 56, 112, 56));
    d.add(label("Act Cost:", 130, 112));
    d.add(shown("@n$11.2", CLQ.ACTCOST, 170, 112, 56));
    // The variance can fall below zero, hence the trailing minus in its picture. The estimate's
    // picture ends in b and stays blank at zero, while an actual cost of zero is printed.
    d.add(shown("@n$12.2-", CLQ.DIFCOST, 290, 112, 60));
    auto icon = [](int x, const char* tip, const char* name) {
        return def::icon_button(name, tip).place(x, 176, 22, 16);
    };
    rt::add(d, kExit, icon(352, "Exit", "VLMCLOSE.ICO"));
    // Beside a visible OK, Print ends at 284 + 22 = 306, just left of OK at 310. With OK hidden it
    // moves to the left edge.
    rt::add(d, kPrint, icon(by_number ? 8 : 284, "Print", "VLMPRINT.ICO"));
    // The frame covers y 126 to 166, so the evaluation fields at 138 and 150 lie inside it; moving
    // it means moving them too.
    d.add(def::group("Evaluation").place(4, 126, 372, 40));
    d.add(shown("@s40", CLQ.SOLUTYPE, 236, 138, 136));
    d.add(label("Disposition:", 190, 150));
    d.add(shown("@s10", CLQ.STATUS, 236, 150, 60));
    d.add(shown("@s30", CLQ.ORNAME, 56, 150, 124));
    d.add(label("Evaluated By:", 10, 150));
    d.add(shown("@s30", CLQ.ASNAME, 56, 138, 124));
    d.add(label("Comments:", 190, 138));
    d.add(label("Opened By:", 10, 138));
    d.add(label("Variance:", 250, 112));
    d.add(label("Priority:", 326, 56));
    d.add(shown("@n1", CLQ.PRIORITY, 362, 56, 10, true));
    d.add(def::line().place(4, 170, 372, 1));
    auto ok = def::button("OK").place(310, 176, 38, 16);
    ok.default_button = true;
    // Hidden but still added, since f.ok names this control; Exit is then the button that closes
    // the view.
    ok.hidden = by_number;
    rt::add(d, kOk, ok);
    return f;
}

class ArchiveView final : public ui::Form {
public:
    // The same flag goes to the window and to the member, so the view that fetches by number is
    // also the one without a visible OK.
    explicit ArchiveView(bool by_number) : Form(archive_view(by_number)), by_number_(by_number) {}

protected:
    void before_snapshot() override {
        // Opened from the list, the view shows the record already in the buffer, which must not be
        // cleared or read over here.
        if (!by_number_) return;
        // No archived request of that number leaves the cleared record shown.
        rt::Table& t = table();
        t.clear();
        CLQ->REQNUM = REQNHOLD;
        t.get(CLQ_RQ_KEY);
        // The second clear removes the number set for the lookup. If REQNHOLD is 512 and nothing
        // matches, the request number shows blank instead of 512 above empty fields.
        if (rt::table_error() != 0) t.clear();
    }
    void control_event(int control) override {
        if (control != kPrint || window().event() != rt::Event::Accepted) return;
        REQNHOLD = CLQ->REQNUM;
        // Copied by value because the new thread can run after this view has moved on or closed.
        // PRTARQST takes no argument, so the thread sets REQNHOLD itself before calling it.
        const std::int32_t number = REQNHOLD;
        rt::start([number] {
            REQNHOLD = number;
            PRTARQST();
        });
    }

private:
    bool by_number_;
};

}  // namespace

void ARCHRSRQ() { ui::Browse(archive_list(false)).run(); }
// The caller's request record must be in the RQT buffer, because its customer name is what the
// rows are matched with.
void ARCHRSRQ2() { ui::Browse(archive_list(true)).run(); }
void DISPREQT() { ArchiveView(false).run(); }
// REQNHOLD must hold the wanted request number before this is called.
void DISPREQT2() { ArchiveView(true).run(); }
