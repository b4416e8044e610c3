// ARCHPRRQ, ARCHPRRQ1 and ARCHPRRQ3: the purchase requests no longer open,
// for review only; every one, a vendor's (from the vendor form) or a
// customer's (from the resource request form). One list, three admissions.
#include <cstdint>
#include <string>

#include "common/dictionary/inventory.h"
#include "common/dictionary/requests.h"
#include "common/ui/browse.h"
#include "purchases/purchases.h"

namespace {

using rt::Align;

ui::BrowseDecl declaration(const char* counter) {
    ui::BrowseDecl b;
    b.table = &FILEPRSM;
    b.columns = {
        {PSM.PRNUM, {"Purch #", "@n_6", 31, Align::Right, 2, Align::Center}},
        {PSM.RRNUM, {"Res #", "@n_6", 31, Align::Right, 2, Align::Center}},
        {PSM.ODATE, {"Opn Date", "@d1", 38, Align::Right, 2, Align::Center}},
        {PSM.CDATE, {"Cls Date", "@d1", 38, Align::Right, 2, Align::Center}},
        {PSM.OPNDAYS, {"Days", "@n_4", 23, Align::Right, 2, Align::Center}},
        {PSM.WAITDAYS, {"Wait", "@n_4", 23, Align::Right, 2, Align::Center}},
        {PSM.PRTYPE, {"Type", "@s1", 21, Align::Center, 0, Align::Center}},
        {PSM.VNAME, {"Vendor", "@s40", 90, Align::Left, 2}},
        {PSM.CNAME, {"Customer", "@s40", 90, Align::Left, 2}},
        {PSM.GTOTAL, {"Grand Total", "@n$11.2b", 52, Align::Left, 2}},
        {PSM.USRNAME, {"Opened By", "@s30", 120, Align::Left, 2}},
    };
    b.also_queued = {PSM.CTIME, PSM.STATUS, PSM.VNUM};
    using ui::Stops;
    b.sorts = {
        {.key = PSM_PR_KEY, .locator = PSM.PRNUM, .stops = Stops::None},  // "By Purch #"
        {.key = PSM_RR_KEY, .locator = PSM.RRNUM, .blank = {PSM.PRNUM}},  // "By Res Rqt #"
        {.key = PSM_CLOSE_KEY,
         .locator = PSM.CDATE,
         .stops = Stops::None,  // "By Date"
         .highest = {PSM.CTIME, PSM.PRNUM}},
        {.key = PSM_VN_KEY, .locator = PSM.VNAME, .blank = {PSM.ODATE}},                        // "By Vendor"
        {.key = PSM_CS_KEY, .locator = PSM.CNAME, .stops = Stops::None, .blank = {PSM.PRNUM}},  // "By Customer"
    };
    ui::register_window(b, {.title = "Review Purchase Request Archive",
                            .icon = "VLMPURCH.ICO",
                            .help_keyword = "",
                            .change_text = "&View",
                            .tabs = {"By Purch #", "By Res Rqt #", "By Date", "By Vendor", "By Customer"},
                            .help_button = true,
                            .insert_button = false,
                            .delete_button = false,
                            .help = rt::StdAction::HelpContents});
    b.open_counter = counter;
    b.form = DISPPRQT;
    return b;
}

// Whose archived purchase requests the list admits, taken when it opens:
// the calling form waits on the list's thread meanwhile.
enum class Whose { everyone, vendor, customer };

class Archive final : public ui::Browse {
public:
    Archive(Whose whose, const char* counter) : Browse(declaration(counter)), whose_(whose) {}

protected:
    void before_open() override {
        vendor_ = VNR->VNUM;
        customer_ = std::string(RQT->CUSTNAME.raw());
    }

    bool VALIDATERECORD() override {
        if (PSM->STATUS == "O") return false;
        switch (whose_) {
        case Whose::everyone: return true;
        case Whose::vendor: return PSM->VNUM == vendor_;             // the request's 16-bit copy
        case Whose::customer: return PSM->CNAME.raw() == customer_;  // all 40 characters, case and all
        }
        return true;
    }

private:
    Whose whose_;
    std::int64_t vendor_ = 0;
    std::string customer_;
};

}  // namespace

void ARCHPRRQ() { Archive(Whose::everyone, "ARCHPRRQ").run(); }
void ARCHPRRQ1() { Archive(Whose::vendor, "ARCHPRRQ1").run(); }
void ARCHPRRQ3() { Archive(Whose::customer, "ARCHPRRQ3").run(); }
