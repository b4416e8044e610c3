// UPDPRRQT: the purchase requests not yet archived, worked in FORMPRQT.
// They are made only by the purchase build and leave the list when
// archived: Change alone.
#include "assets/requests/requests.h"

#include "common/dictionary/requests.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"

namespace {

using rt::Align;

// Inside this unnamed namespace the constant hides the function FORMPRQT that requests.h declares,
// so the form assigned in declaration() is this by-name entry and not the function.
const services::ByName FORMPRQT{"FORMPRQT", "Update Purchase Request"};

ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILEPRSM;
    b.columns = {
        {PSM.PRNUM, {"Purch #", "@n_6", 31, Align::Right, 2, Align::Center}},
        {PSM.RRNUM, {"Res #", "@n_6", 31, Align::Right, 2, Align::Center}},
        {PSM.ODATE, {"Opn Date", "@d1", 38, Align::Right, 2, Align::Center}},
        {PSM.PDATE, {"Due Date", "@d1", 38, Align::Right, 2, Align::Center}},
        {PSM.PRTYPE, {"Type", "@s1", 21, Align::Center, 0, Align::Center}},
        {PSM.VNAME, {"Vendor", "@s40", 90, Align::Left, 2}},
        {PSM.CNAME, {"Customer", "@s40", 90, Align::Left, 2}},
        {PSM.GTOTAL, {"Grand Total", "@n$11.2b", 52, Align::Right, 2, Align::Center}},
        {PSM.USRNAME, {"Opened By", "@s30", 120, Align::Left, 2}},
    };
    // The list shows no status, but VALIDATERECORD tests it on the records, so the field is named
    // here beside the columns.
    b.also_queued = {PSM.STATUS};
    using ui::Stops;
    // The first five orders match the five tab captions below by position, so a new tab needs its
    // entry at the same place in both lists. The sixth has no caption; it repeats the first key
    // and locator but leaves stops at its default.
    b.sorts = {
        {.key = PSM_PR_KEY, .locator = PSM.PRNUM, .stops = Stops::None},                        // "By Purch Req #"
        {.key = PSM_RR_KEY, .locator = PSM.RRNUM, .blank = {PSM.PRNUM}},                        // "By Res Req #"
        {.key = PSM_OPEN_KEY, .locator = PSM.ODATE, .blank = {PSM.OTIME, PSM.PRNUM}},           // "By Date"
        {.key = PSM_VN_KEY, .locator = PSM.VNAME, .stops = Stops::None, .blank = {PSM.ODATE}},  // "By Vendor"
        {.key = PSM_CS_KEY, .locator = PSM.CNAME, .stops = Stops::None, .blank = {PSM.PRNUM}},  // "By Customer"
        {.key = PSM_PR_KEY, .locator = PSM.PRNUM},                                              // no tab
    };
    ui::register_window(b, {.title = "Update Purchase Requests",
                            .icon = "VLMPURCH.ICO",
                            .help_keyword = "",
                            .tabs = {"By Purch Req #", "By Res Req #", "By Date", "By Vendor", "By Customer"},
                            .help_button = true,
                            .insert_button = false,
                            .delete_button = false,
                            .help = rt::StdAction::HelpContents});
    b.open_counter = "UPDPRRQT";
    b.form = FORMPRQT;
    return b;
}

// Archived purchase requests are not listed.
class PurchaseRequests final : public ui::Browse {
public:
    PurchaseRequests() : Browse(declaration()) {}

protected:
    // Tested record by record: "O" stays, "A" is dropped, and so a blank or unknown status stays
    // too. The report PRTOPPRQ skips the same letter, so change both together or the list and the
    // print will disagree.
    bool VALIDATERECORD() override { return !(PSM->STATUS == "A"); }
};

}  // namespace

void UPDPRRQT() { PurchaseRequests().run(); }
