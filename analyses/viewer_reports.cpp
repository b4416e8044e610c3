// The analysis reports on the viewer's list page: each prints its
// workstation work table as its builder left it, from the rows it takes at its start, so a second builder
// that rebuilds the table meanwhile cannot change or cut what it prints.
// Every member prints the company name kept from the sign-on and hands its
// pages to the maximised viewer.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analyses/tables.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/work_tables.h"
#include "common/ui/report_list.h"

namespace analyses {
namespace {

namespace rr = rt::report;
using ui::ReportColumn;
constexpr auto Left = rr::Align::Left;
constexpr auto Center = rr::Align::Center;
constexpr const char* kTimes = "Times New Roman";

// The header's places that differ from member to member.
struct Header {
    // Filled by position from bare lists of ten numbers, so the order of these members is part of
    // every table below: a member moved or inserted here shifts the figures without a compile
    // error.
    int date_caption_x, date_x;
    int company_x, company_width;
    int page_caption_x, page_x;
    // Box of the title. In a summary with two title lines it holds the first one only, the second
    // having its own box.
    int title_x, title_width;
    int rule_x1, rule_x2;
};

// Overwrites only the ten horizontal places. Heights, vertical places and typefaces stay as the
// caller set them or as the given page had them, so callers set those themselves.
void place(ui::ListPage& p, const Header& h) {
    p.date_caption_x = h.date_caption_x, p.date_x = h.date_x;
    p.company_x = h.company_x, p.company_width = h.company_width;
    p.page_caption_x = h.page_caption_x, p.page_x = h.page_x;
    p.title_x = h.title_x, p.title_width = h.title_width;
    p.rule_x1 = h.rule_x1, p.rule_x2 = h.rule_x2;
}

// ------------------------------------------------------------- per key

// A column as the layout table gives it: caption x, field x, box (0: the
// picture's width).
struct At {
    // Caption and field have separate places because they often differ slightly: {5010, 5000} puts
    // the caption 10 to the right of its field and leaves the box at 0.
    int caption_x, x, box = 0;
};

// One per-key member on its portrait page: the name column (for customers
// the customer's and the department's), the count centred and the share.
struct PerKey {
    std::string_view procedure;
    // Fixes the work table that is read as well as the order of its rows, so the name, count and
    // share fields must belong to that same table.
    rt::Key key;
    // The printed title, while the next member is the text shown during the run. The two may
    // differ, as in "By Representative" against "By Rep."
    const char* title;
    const char* progress;
    // Both go to the body and the header alike, which keeps the two bands on the same left edge
    // and width.
    int body_x, band_width;
    Header header;
    int detail_height;
    const char* name_caption;
    rt::FieldRef name;
    At name_at;
    const char* count_caption;
    rt::FieldRef count;
    At count_at;
    // Its caption is not part of the table: per_key() always writes "Percent" over it.
    rt::FieldRef share;
    At share_at;
    // The customers' members: the department beside the name, both cut to 25.
    rt::FieldRef department = {};
    // Read only when a department field is given, so the other members can leave it out.
    At department_at = {};
    // Fields in Times New Roman.
    bool times_date = false, times_page = false, times_numbers = false;
};

// Turns one row of the layout table into a report description. It works on its own copy of the
// page, so the changes for one member never reach the next one built from the same page.
ui::ListReport per_key(const PerKey& m, const ui::ListPage& page) {
    ui::ListPage p = page;
    // Set here because the given page may be landscape. The summaries and the request lists leave
    // the orientation as the page has it.
    p.landscape = false;
    p.area_x = p.header_x = m.body_x;
    p.area_width = p.header_width = m.band_width;
    // From here to the detail's y the figures are common to all per-key members; only the detail
    // height comes from the table.
    p.area_height = 7000;
    p.top_y = 104;
    p.company_y = 313;
    p.title_y = 625;
    p.headings_y = 938;
    p.rule_y = 1146;
    p.detail_y = 208;
    p.detail_height = m.detail_height;
    place(p, m.header);
    // A face is replaced only where the member asks for it; otherwise the page's own face stands.
    if (m.times_date) p.date_face = kTimes;
    if (m.times_page) p.page_face = kTimes;

    // A member counts as a customers' one purely by having a department field, since an omitted
    // one has a null table. Filling in that field therefore changes two things at once: the name
    // is cut to 25 instead of 40, and the Department column appears.
    const bool customers = m.department.table != nullptr;
    const char* name_picture = customers ? "@s25" : "@s40";
    const char* numbers_face = m.times_numbers ? kTimes : nullptr;
    // The order of the pushes is the order of the columns: name, department if there is one,
    // count, percent.
    std::vector<ReportColumn> columns{
        {m.name_caption, m.name_at.caption_x, m.name, name_picture, Left, m.name_at.x, m.name_at.box}};
    if (customers)
        columns.push_back({"Department", m.department_at.caption_x, m.department, "@s25", Left, m.department_at.x,
                           m.department_at.box});
    columns.push_back(
        {m.count_caption, m.count_at.caption_x, m.count, "@n_6b", Center, m.count_at.x, m.count_at.box, numbers_face});
    columns.push_back(
        {"Percent", m.share_at.caption_x, m.share, "@n6.2", Left, m.share_at.x, m.share_at.box, numbers_face});

    // The strings are passed on as views and pointers, not copied here, which holds because the
    // layout table is made of string literals. The page goes in as the adjusted copy.
    return {.procedure = m.procedure,
            .key = m.key,
            .progress_text = m.progress,
            .title = m.title,
            .columns = std::move(columns),
            .page = p,
            .output = ui::Output::ViewerMaximised,
            .company = ui::Company::SignOn,
            .untitled = true,
            .rows_at_start = true};
}

// clang-format off
std::vector<PerKey> per_key_members() {
    // Shared by PRTHDPAN and PRTDPANL2, so a change to it moves the header of both reports.
    const Header open{427, 844, 1313, 4375, 5844, 6260, 1677, 3646, 427, 6573};
    return {
        {"PRTOHASN", TUS_UR_KEY, "Open Help Desk Analysis - By Representative", "Open Help Desk Analysis - By Rep.",
         500, 7000, {438, 844, 1313, 4375, 5844, 6260, 1677, 3646, 427, 6573}, 333,
         "Representative", TUS.UNAME, {427, 417, 2708}, "Calls", TUS.CLO_ISSUE, {5010, 5000},
         TUS.CLO_PRCNT, {6052, 6042}},
        {"PRTOHCAT", TCT_NM_KEY, "Open Help Desk Analysis - By Category", "Open Help Desk Analysis - By Category",
         500, 7000, {427, 833, 1313, 4375, 5833, 6240, 1885, 3229, 427, 6573}, 302,
         "Category", TCT.CATNAME, {427, 417, 2708}, "Calls", TCT.CLO_ISSUE, {4688, 4604},
         TCT.CLO_PRCNT, {6042, 6031}, {}, {}, false, false, true},
        {"PRTHURAN", TUS_PR_KEY, "Archive Help Desk Analysis - By Representative",
         "Archive Help Desk Analysis - By Rep.",
         500, 7000, {427, 844, 1313, 4375, 5844, 6260, 1573, 3854, 427, 6573}, 302,
         "Representative", TUS.UNAME, {427, 417, 2917}, "Calls", TUS.CLO_ISSUE, {4906, 4896},
         TUS.CLO_PRCNT, {5938, 5927}},
        {"PRTHCTAN", TCT_PR_KEY, "Archive Help Desk Analysis - By Category", "Archive Help Desk Analysis - By Category",
         500, 7000, {427, 844, 1208, 4583, 5844, 6260, 1677, 3646, 427, 6573}, 302,
         "Category", TCT.CATNAME, {427, 417, 2708}, "Calls", TCT.CLO_ISSUE, {4083, 4073},
         TCT.CLO_PRCNT, {5323, 5313}, {}, {}, false, true},
        {"PRTHCSAN", TCS_PR_KEY, "Archive Help Desk Analysis - By Customer", "Archive Help Desk Analysis - By Customer",
         500, 7000, {427, 844, 1313, 4375, 5844, 6260, 1729, 3542, 427, 6573}, 333,
         "Customer", TCS.CNAME, {427, 417, 1667}, "Calls", TCS.CLO_ISSUE, {4594, 4583},
         TCS.CLO_PRCNT, {5635, 5625}, TCS.DNAME, {2510, 2500, 1667}, true, true},
        {"PRTHDPAN", TDP_PR_KEY, "Archive Help Desk Analysis - By Department", "Archive Help Desk Analysis - By Dept",
         500, 7000, open, 302,
         "Department", TDP.DNAME, {427, 417, 2604}, "Calls", TDP.CLO_ISSUE, {3969, 3958, 521},
         TDP.CLO_PRCNT, {5219, 5208}},
        {"PRTOPASN", TUS_UR_KEY, "Open Support Analysis - By Assignment", "Open Support Analysis - By Assignment",
         500, 7000, {427, 833, 1313, 4375, 5833, 6229, 1833, 3333, 427, 6573}, 302,
         "Assignee", TUS.UNAME, {427, 417, 2708}, "Tickets", TUS.CLO_ISSUE, {4375, 4333},
         TUS.CLO_PRCNT, {6031, 6021}},
        {"PRTOPCAT", TCT_NM_KEY, "Open Systems Support Analysis - By Category", "Open Support Analysis - By Category",
         500, 7000, {427, 833, 1313, 4375, 5833, 6240, 1625, 3750, 427, 6573}, 302,
         "Category", TCT.CATNAME, {427, 417, 2708}, "Tickets", TCT.CLO_ISSUE, {4479, 4438},
         TCT.CLO_PRCNT, {6042, 6031}},
        {"PRTARASN", TUS_UR_KEY, "Archive Support Analysis by Assignment", "Archive Support Analysis by Assignment",
         1000, 6990, {417, 938, 1094, 4792, 5833, 6250, 1667, 3646, 0, 6146}, 344,
         "Technician", TUS.UNAME, {104, 94, 3021}, "Tickets", TUS.CLO_ISSUE, {4333, 4323, 625},
         TUS.CLO_PRCNT, {5323, 5313, 625}},
        {"PRTARCAT", TCT_PR_KEY, "Archive Systems Support Analysis by Category", "Archive Support Analysis by Category",
         1000, 5990, {208, 625, 646, 4688, 5000, 5521, 1010, 3958, 0, 6042}, 302,
         "Category", TCT.CATNAME, {208, 208, 2500}, "Tickets", TCT.CLO_ISSUE, {4063, 4052},
         TCT.CLO_PRCNT, {5208, 5198}},
        // The archived tickets by department and customer, which the help
        // desk prints as its PRTDPANL and PRTCSANL: in the look of the calls'.
        {"PRTDPANL2", TDP_PR_KEY, "Archive Support Analysis by Department", "Archive Support Analysis by Department",
         500, 7000, open, 302,
         "Department", TDP.DNAME, {427, 417, 2604}, "Tickets", TDP.CLO_ISSUE, {3969, 3958, 521},
         TDP.CLO_PRCNT, {5219, 5208}},
        {"PRTCSANL2", TCS_PR_KEY, "Archive Support Analysis by Customer", "Archive Support Analysis by Customer",
         500, 7000, {427, 844, 1313, 4375, 5844, 6260, 1729, 3542, 427, 6573}, 333,
         "Customer", TCS.CNAME, {427, 417, 1667}, "Tickets", TCS.CLO_ISSUE, {4594, 4583},
         TCS.CLO_PRCNT, {5635, 5625}, TCS.DNAME, {2510, 2500, 1667}},
    };
}
// clang-format on

// ------------------------------------------------------------ summaries

// One summary member on its landscape page: two lines of bold labels, each
// followed by its value.
struct Summary {
    std::string_view procedure;
    // Serves as the report's title in its description too. The title printed on the page comes
    // from the title member or from the starter's lines.
    const char* progress;
    // The band width is used for body and header both. The detail width goes to the page as it
    // stands, including the 0 that some rows give.
    int band_width, detail_width, detail_height;
    Header header;  // the title's box is the first title line's
    int company_y, rule_y;
    // A fixed title at y 521; none: RPT_TITLE1 at title_y and RPT_TITLE2 at
    // second_x, second_y and second_width, taken at the run's start.
    const char* title;
    // Used only when the title is null; rows with a fixed title fill these with 0.
    int title_y, second_x, second_y, second_width;
    const char* total_label;
    // The average, where printed, takes the same two places one line lower, so moving the total
    // moves the average with it.
    int total_label_x, total_x;
    // Applies to the total's value and not to its label; null leaves the value in the face it
    // already has.
    const char* total_face;
    // Index 0 is level 1 and index 4 is level 5. Each place serves a priority on the first line
    // and the severity of the same number below it.
    int labels_x[5], values_x[5];
    bool average;  // "Avg Days Open:" under the total
};

// The two title lines the starter left: taken, and blanked for the next
// summary, when the run starts (its layout is made then).
std::pair<std::string, std::string> take_titles() {
    // Both texts are copied before the fields are blanked. Only the first is cut, to 40
    // characters; the second is taken whole.
    std::pair<std::string, std::string> t{RPT_TITLE1.str().substr(0, 40), RPT_TITLE2.str()};
    // After this a second call yields two empty titles, so the lines must be taken once per run
    // and set again by the next starter.
    RPT_TITLE1 = "";
    RPT_TITLE2 = "";
    return t;
}

// Lays out a summary when its run starts. The list layout is asked for with no columns, which
// gives the header and a detail band, and the labels and values are then placed in that band by
// hand.
rr::Report summary_page(const Summary& m, const ui::ListPage& page, const ui::PageBindings& b) {
    ui::ListPage p = page;
    p.area_x = p.header_x = 500;
    p.area_width = p.header_width = m.band_width;
    p.area_height = 7000;
    p.top_y = 0;
    p.company_y = m.company_y;
    // The same null test decides three things: the height of the title, where its text comes from,
    // and whether a second line is added.
    p.title_y = m.title ? 521 : m.title_y;
    p.headings_y = 0;
    p.rule_y = m.rule_y;
    p.detail_width = m.detail_width;
    p.detail_height = m.detail_height;
    place(p, m.header);
    std::string title = m.title ? m.title : "", second;
    // With a fixed title the starter's lines are left untouched, neither printed nor blanked.
    if (!m.title) std::tie(title, second) = take_titles();
    rr::Report r = ui::list_report(p, title, {}, b);
    // Added after the layout is made, because that takes a single title. The second line is
    // centred in its own box, not in the header's title box.
    if (!m.title) r.header.string(second, m.second_x, m.second_y).at(m.second_width).center().points(12);

    // A reference into the report's list of details, so no detail may be added to that list while
    // it is in use.
    rr::Band& d = r.details.front();
    // Adds the label first and the value second, and returns the value. Whatever a caller chains
    // on, such as center(), therefore styles the value alone.
    auto pair = [&d](const std::string& label, int label_x, rt::FieldRef f, const char* picture, int x,
                     int y) -> auto& {
        d.string(label, label_x, y).bold();
        // Hands over a function that reads the field when called, not a number read now. The field
        // reference is captured by copy because the parameter is gone once pair() returns.
        return d.field([f] { return rt::field(f).real(); }, picture, x, y);
    };
    constexpr int first = 104, second_line = 521;
    pair(m.total_label, m.total_label_x, TSM.CLO_ISSUE, "@n_6", m.total_x, first).center();
    // Must directly follow the total: the last element is the total's value only until the next
    // pair is added.
    if (m.total_face) d.elements.back().face(m.total_face);
    if (m.average) pair("Avg Days Open:", m.total_label_x, TSM.AVGDAYS, "@n6.2", m.total_x, second_line);
    // Ten counters for two scales of five: priorities 1 to 5 lie in DISP1 to DISP5, severities 1
    // to 4 in DISP6 to DISP9, and severity 5 in DISP0. The request archive's summary uses the same
    // fields differently.
    const rt::FieldRef priorities[] = {TSM.DISP1, TSM.DISP2, TSM.DISP3, TSM.DISP4, TSM.DISP5};
    const rt::FieldRef severities[] = {TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
    for (int i = 0; i < 5; ++i) {
        // For i = 0 this gives "1:", so "Priority 1:" stands at labels_x[0] with "Severity 1:"
        // beneath it.
        const std::string n = std::to_string(i + 1) + ":";
        pair("Priority " + n, m.labels_x[i], priorities[i], "@n-6", m.values_x[i], first);
        pair("Severity " + n, m.labels_x[i], severities[i], "@n-6", m.values_x[i], second_line);
    }
    return r;
}

// Names each field that summary_page() prints. A field added to the page belongs here too, as this
// is the only place where the report's description mentions it.
const std::vector<rt::FieldRef> kSummaryFields = {TSM.CLO_ISSUE, TSM.AVGDAYS, TSM.DISP1, TSM.DISP2,
                                                  TSM.DISP3,     TSM.DISP4,   TSM.DISP5, TSM.DISP6,
                                                  TSM.DISP7,     TSM.DISP8,   TSM.DISP9, TSM.DISP0};

// clang-format off
const Summary kSummaries[] = {
    {"PRTOHSUM", "Open Help Desk Summary Analysis", 9990, 0, 896,
     {458, 875, 2802, 4375, 8792, 9208, 3427, 3125, 458, 9521}, 208, 833,
     "Open Help Desk Summary Analysis", 0, 0, 0, 0,
     "Total Calls:", 417, 1250, nullptr,
     {2083, 3646, 5208, 6771, 8333}, {2813, 4375, 5938, 7500, 9063}, false},
    {"PRTOSANL", "Open Support Summary Analysis", 10000, 10375, 896,
     {302, 729, 2813, 4375, 8958, 9417, 3594, 2813, 0, 10000}, 208, 1042,
     "Open Support Summary Analysis", 0, 0, 0, 0,
     "Total Tickets:", 313, 1354, kTimes,
     {2188, 3854, 5417, 6979, 8542}, {3021, 4583, 6146, 7708, 9271}, false},
    {"PRTHSMAL", "Archive Help Desk Summary Analysis", 9677, 9688, 844,
     {406, 823, 2438, 4792, 8531, 8948, 2854, 3958, 302, 9365}, 104, 1042,
     nullptr, 417, 1917, 729, 5833,
     "Total Calls:", 396, 1563, nullptr,
     {2292, 3750, 5208, 6667, 8125}, {3021, 4479, 5938, 7396, 8854}, true},
    {"PRTASANL", "Archive Support Summary Analysis", 10000, 0, 896,
     {406, 823, 2646, 4688, 8854, 9271, 3063, 3854, 0, 10000}, 0, 833,
     nullptr, 208, 2125, 521, 5729,
     "Total Tickets:", 240, 1385, nullptr,
     {2177, 3781, 5344, 6906, 8469}, {3052, 4615, 6177, 7740, 9302}, true},
};
// clang-format on

ui::ListReport summary(const Summary& m, const ui::ListPage& page) {
    // These columns carry nothing but the field: caption and picture are empty, and summary_page()
    // passes no columns to the layout, so none is drawn as a list column.
    std::vector<ReportColumn> reads;
    for (const rt::FieldRef& f : kSummaryFields) reads.push_back({"", 0, f, ""});
    // The page function keeps a reference to the Summary but its own copy of the page. The Summary
    // must therefore outlive the report, as the entries of kSummaries do; a temporary would leave
    // the reference dangling.
    return {.procedure = m.procedure,
            .key = {&FILETMSM, -1},
            .progress_text = m.progress,
            .title = m.progress,
            .columns = std::move(reads),
            .output = ui::Output::ViewerMaximised,
            .company = ui::Company::SignOn,
            .untitled = true,
            .rows_at_start = true,
            .own_page = [&m, page](const ui::PageBindings& b) { return summary_page(m, page, b); }};
}

// ------------------------------------------------------------ requests

ui::ListReport request_list(const ui::ListPage& page, std::string_view procedure, rt::Key key, const char* title,
                            const char* progress, const Header& h, int header_height, int headings_y, int rule_y,
                            int detail_height, int detail_y, std::vector<ReportColumn> columns) {
    // The two request lists share the edges and the width set here; the heights and vertical
    // places differ between them and come in as arguments.
    ui::ListPage p = page;
    p.area_x = p.header_x = 500;
    p.area_width = p.header_width = 9990;
    p.area_height = 6000;
    p.header_height = header_height;
    p.top_y = 0;
    p.headings_y = headings_y;
    p.rule_y = rule_y;
    p.detail_height = detail_height;
    p.detail_y = detail_y;
    place(p, h);
    return {.procedure = procedure,
            .key = key,
            .progress_text = progress,
            .title = title,
            .columns = std::move(columns),
            .page = p,
            .output = ui::Output::ViewerMaximised,
            .company = ui::Company::SignOn,
            .untitled = true,
            .rows_at_start = true};
}

// The summary of the request archive: the total and the priorities, then
// the average and the outcomes; the total and the average in Arial whatever
// the page's font.
rr::Report request_summary_page(const ui::ListPage& page, const ui::PageBindings& b) {
    // Like summary_page(), but with fixed figures and a fixed title, so it never touches the title
    // lines a starter left.
    ui::ListPage p = page;
    p.area_x = p.header_x = 500;
    p.area_width = p.header_width = 9990;
    p.area_height = 7000;
    p.top_y = 0;
    p.headings_y = 0;
    p.rule_y = 833;
    p.detail_height = 667;
    place(p, {281, 729, 2698, 4583, 8854, 9375, 3375, 3229, 313, 9688});
    rr::Report r = ui::list_report(p, "Resources Request Summary Analysis", {}, b);
    rr::Band& d = r.details.front();
    auto pair = [&d](const std::string& label, int label_x, rt::FieldRef f, const char* picture, int x,
                     int y) -> auto& {
        d.string(label, label_x, y).bold();
        return d.field([f] { return rt::field(f).real(); }, picture, x, y);
    };
    constexpr int first = 104, second = 521;
    // The chained calls reach only the value, so the label needs the separate step that follows.
    pair("Total Requests:", 292, TSM.CLO_ISSUE, "@n_6", 1438, first).center().face("Arial");
    // The label is the element just before the value. If the band starts empty, the label is
    // element 0 and the value element 1, and size 2 less 2 gives 0. This works only straight after
    // the pair is added.
    d.elements[d.elements.size() - 2].face("Arial");
    pair("Avg Days Open:", 292, TSM.AVGDAYS, "@n6.2", 1500, second).face("Arial");
    d.elements[d.elements.size() - 2].face("Arial");
    // Matches the slots BLDRQSUM fills with (priority + 5) % 10: priority 1 goes to DISP6,
    // priority 4 to DISP9 and priority 5 to DISP0.
    const rt::FieldRef priorities[] = {TSM.DISP6, TSM.DISP7, TSM.DISP8, TSM.DISP9, TSM.DISP0};
    const int labels_x[] = {2167, 3729, 5292, 6854, 8417}, values_x[] = {2896, 4458, 6021, 7583, 9146};
    for (int i = 0; i < 5; ++i)
        pair("Priority " + std::to_string(i + 1) + ":", labels_x[i], priorities[i], "@n_6b", values_x[i], first);
    // The builder adds 3 to the disposition class, so support (0) is in DISP3, declined (1) in
    // DISP4 and purchase (2) in DISP5. A request with any other status counts in the total but in
    // none of these, so the three can add up to less than the total.
    pair("Support:", labels_x[0], TSM.DISP3, "@n_6b", values_x[0], second);
    pair("Declined:", labels_x[1], TSM.DISP4, "@n_6b", values_x[1], second);
    pair("Purchase:", labels_x[2], TSM.DISP5, "@n_6b", values_x[2], second);
    return r;
}

std::vector<ui::ListReport> desk_rows(const ui::ListPage& page) {
    std::vector<ui::ListReport> out;
    // Built on the first call and reused for each further page, since the layout table does not
    // depend on the page.
    static const std::vector<PerKey> members = per_key_members();
    for (const PerKey& m : members) out.push_back(per_key(m, page));
    // The loop variable has to stay a reference: summary() keeps the address of what it is given,
    // and a copy would be gone after each turn.
    for (const Summary& m : kSummaries) out.push_back(summary(m, page));
    return out;
}

std::vector<ui::ListReport> request_rows(const ui::ListPage& page) {
    std::vector<ui::ListReport> out;
    // Purchase is printed before Declined, so the columns run DISP3, DISP5, DISP4. Keep each
    // caption with its field when reordering them.
    out.push_back(request_list(page, "PRTDPANL", TDP_NM_KEY, "Request Analysis by Department",
                               "Request Analysis - By Department",
                               {510, 927, 2698, 4583, 8740, 9156, 3583, 2813, 521, 9584}, 1417, 938, 1146, 344, 208,
                               {{"Department", 542, TDP.DNAME, "@s30", Left, 542, 1979},
                                {"Support", 4604, TDP.DISP3, "@n_6b", Center, 4604, 521},
                                {"Purchase", 5646, TDP.DISP5, "@n_6b", Left, 5646},
                                {"Declined", 6583, TDP.DISP4, "@n_6b", Center, 6583, 521},
                                {"Total", 7729, TDP.CLO_ISSUE, "@n_6b", Center, 7625},
                                {"Percent", 8771, TDP.CLO_PRCNT, "@n6.2", Left, 8771}}));
    // Has the same outcome order as the department list, with the department's name from the work
    // row as a second column.
    out.push_back(request_list(page, "PRTCSANL", TCS_NM_KEY, "Request Analysis by Customer",
                               "Request Analysis by Customer",
                               {406, 927, 2646, 4688, 8740, 9260, 3479, 3021, 417, 9584}, 1427, 833, 1042, 219, 104,
                               {{"Customer", 406, TCS.CNAME, "@s25", Left, 417, 1875},
                                {"Department", 2594, TCS.DNAME, "@s25", Left, 2604, 1875},
                                {"Support", 4792, TCS.DISP3, "@n_6b", Center, 4802},
                                {"Purchase", 5729, TCS.DISP5, "@n_6b", Left, 5740, 521},
                                {"Declined", 6667, TCS.DISP4, "@n_6b", Center, 6677, 521},
                                {"Total", 7604, TCS.CLO_ISSUE, "@n_6b", Center, 7615},
                                {"Percent", 8635, TCS.CLO_PRCNT, "@n6.2", Left, 8646, 521}}));
    // The fields request_summary_page() prints. DISP1 and DISP2 are left out because that page
    // does not show them.
    std::vector<ReportColumn> reads;
    for (const rt::FieldRef& f : {TSM.CLO_ISSUE, TSM.AVGDAYS, TSM.DISP3, TSM.DISP4, TSM.DISP5, TSM.DISP6, TSM.DISP7,
                                  TSM.DISP8, TSM.DISP9, TSM.DISP0})
        reads.push_back({"", 0, f, ""});
    // BLDRQSUM clears the table and adds one row, so the order of reading makes no difference
    // here. The page is captured by copy and need not outlive this call.
    out.push_back({.procedure = "PRTRSMAL",
                   .key = {&FILETMSM, -1},
                   .progress_text = "Resources Request Summary Analysis",
                   .title = "Resources Request Summary Analysis",
                   .columns = std::move(reads),
                   .output = ui::Output::ViewerMaximised,
                   .company = ui::Company::SignOn,
                   .untitled = true,
                   .rows_at_start = true,
                   .own_page = [page](const ui::PageBindings& b) { return request_summary_page(page, b); }});
    return out;
}

}  // namespace

// Builds the tables at the first call for a page and returns the same ones afterwards. The page
// must be complete by then, because its contents are copied into the reports and later changes to
// it have no effect.
Reports viewer_reports(const ui::ListPage& page) {
    // One pair of tables per page a program gives.
    struct Tables {
        ui::ListReports desk, requests;
    };
    // Keyed by the page's address, not its contents, so a page should live as long as the program:
    // another page later placed at the same address would get the first one's tables. Being
    // static, the map keeps the tables alive for the spans handed out, which own nothing.
    static std::map<const ui::ListPage*, std::unique_ptr<const Tables>> made;
    std::unique_ptr<const Tables>& t = made[&page];
    // The tables are complete before the pointer is set. If building them throws, the entry stays
    // null and the next call tries again.
    if (!t) t.reset(new Tables{ui::ListReports(desk_rows(page)), ui::ListReports(request_rows(page))});
    // The range reports depend on the look alone; the given page plays no part in them.
    return {t->desk.procedures(), t->requests.procedures(), range_reports(Look::Viewer)};
}

}  // namespace analyses
