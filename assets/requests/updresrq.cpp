// UPDRESRQ: the open resource requests, entered and evaluated in FORMREQT.
// Requests leave the list only through the form's outcomes: no Delete.
#include "assets/requests/requests.h"

#include "common/dictionary/requests.h"
#include "common/ui/browse.h"

namespace {

using rt::Align;

// No record test is needed here, unlike the purchase list: archived requests live in a table of
// their own, and archive_request deletes the stored open row. The plain browse can therefore show
// FILERQST as it stands.
ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILERQST;
    // The phone pictures are patterns whose # signs take the digits in turn: 5551234567 shows as
    // (555)123-4567.
    b.columns = {
        {RQT.PRIORITY, {"Prty", "@n3", 18, Align::Center, 0, Align::Center}},
        {RQT.REQNUM, {"Req #", "@n_6", 31, Align::Right, 2, Align::Center}},
        {RQT.OPNDATE, {"Date", "@d1", 36, Align::Right, 2, Align::Center}},
        {RQT.OPNTIME, {"Time", "@t3", 36, Align::Right, 2, Align::Center}},
        {RQT.STATUS, {"Status", "@s8", 36, Align::Left, 2}},
        {RQT.REQABST, {"Request", "@s60", 120, Align::Left, 2}},
        {RQT.CUSTNAME, {"Customer", "@s40", 80, Align::Left, 2}},
        {RQT.CPHONE, {"Cust Phone", "@P(###)###-####P", 56, Align::Left, 2}},
        {RQT.DEPTNAME, {"Department:", "@s40", 80, Align::Left, 2}},
        {RQT.DPHONE, {"Dept Phone", "@P(###)###-####P", 56, Align::Left, 2}},
        {RQT.ORNAME, {"Opened By", "@s40", 160, Align::Left, 2}},
    };
    using ui::Stops;
    // Six orders stand in the sequence of the six tab captions below, and the seventh, an exact
    // repeat of the first, has no caption. Insert a new order before that last entry and its
    // caption at the same position.
    b.sorts = {
        {.key = RQT_PR_KEY, .locator = RQT.PRIORITY, .blank = {RQT.REQNUM}},  // "By Priority"
        {.key = RQT_RQ_KEY, .locator = RQT.REQNUM, .stops = Stops::None},     // "By Request"
        {.key = RQT_DATE_KEY,
         .locator = RQT.OPNDATE,
         .stops = Stops::None,
         .blank = {RQT.OPNTIME, RQT.REQNUM}},  // "By Date"
        {.key = RQT_STAT_KEY,
         .locator = RQT.STATUS,
         .stops = Stops::None,
         .blank = {RQT.PRIORITY, RQT.REQNUM}},                                // "By Status"
        {.key = RQT_CS_KEY, .locator = RQT.CUSTNAME, .blank = {RQT.REQNUM}},  // "By Customer"
        {.key = RQT_DP_KEY, .locator = RQT.DEPTNAME, .blank = {RQT.REQNUM}},  // "By Department"
        {.key = RQT_PR_KEY, .locator = RQT.PRIORITY, .blank = {RQT.REQNUM}},  // no tab
    };
    // Only Delete is switched off. The insert button is not mentioned, so it keeps its default,
    // where the purchase list turns it off expressly.
    ui::register_window(b,
                        {.title = "Update Resources Requests",
                         .icon = "FORMS_4.ICO",
                         .help_keyword = "",
                         .tabs = {"By Priority", "By Request", "By Date", "By Status", "By Customer", "By Department"},
                         .help_button = true,
                         .delete_button = false,
                         .help = rt::StdAction::HelpContents});
    b.open_counter = "UPDRESRQ";
    // This is the function declared in requests.h, called directly, not a by-name entry as in the
    // purchase list.
    b.form = FORMREQT;
    return b;
}

}  // namespace

void UPDRESRQ() { ui::Browse(declaration()).run(); }
