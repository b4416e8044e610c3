// ILNDWKSW1: the software installed on one workstation, matched by its name;
// FORMIWKSW completes an installation's commercial data (vendor, cost,
// licence, install date) or removes it. A change takes no stock: the unit
// was taken when the installation was added. The compact list shows no
// workstation name, hides Insert and only shows or deletes an installation;
// in the review style it hides Insert too.
#include "asset_forms/choices.h"
#include "asset_forms/discovery.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/values.h"
#include "common/services/warnings.h"
#include "common/ui/browse.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

namespace {

namespace def = rt::def;

constexpr const char* kColumns =
    "68L|M~Start Group~@s60@64L|M~Title~@s40@49L|M~Executable~@S20@66L|M~Make~@s40@40L|M~Version~@s10@"
    "61L|M~DOS Path~@s60@40L|M~Verified~@s10@80L|M~Workstation~@s20@273L(1)|M~Client ID~@S60@";

ui::BrowseDecl declaration(const asset_forms::Choices& c) {
    const bool compact = c.compact_workstation_lists;
    ui::BrowseDecl b;
    b.table = &FILESWWK;
    const rt::FieldRef shown[] = {SWK.GROUP, SWK.SWWKNAME, SWK.EXE,     SWK.MAKE, SWK.VERSION,
                                  SWK.PATH,  SWK.VERIFY,   SWK.WKSNAME, SWK.WKSID};
    const auto columns = *def::list_format(kColumns);
    for (std::size_t i = 0; i < columns.size(); ++i)
        if (!(compact && shown[i].index == SWK.WKSNAME.index)) b.columns.push_back({shown[i], columns[i]});
    b.also_queued = {SWK.SERIALID};
    b.sorts = {
        {.key = SWK_GP_KEY, .locator = SWK.GROUP, .blank = {SWK.SWWKNAME, SWK.WKSID}},  // "By Group"
        {.key = SWK_NM_KEY, .locator = SWK.SWWKNAME},                                   // "By Title"
        {.key = SWK_EXE_KEY, .locator = SWK.EXE},                                       // "By Executable"
        {.key = SWK_MK_KEY, .locator = SWK.MAKE, .blank = {SWK.SWWKNAME}},              // "By Maker"
        {.key = SWK_ID_KEY, .locator = SWK.SWWKNAME, .blank = {SWK.SERIALID}},          // "By Serial #"
    };
    // In the review style a sheet reporting no tab orders by title
    // and workstation id.
    const bool review = c.review_style;
    if (review) b.sorts.push_back({.key = SWK_WK_KEY, .locator = SWK.SWWKNAME, .blank = {SWK.WKSID}});
    ui::RegisterWindow w{.title = "Browse Client Software Information",
                         .icon = "VLMSOFTW.ICO",
                         .help_keyword = "ILNDWKSW",
                         .tabs = {"By Group", "By Title", "By Executable", "By Maker", "By Serial #"},
                         .help_button = true,
                         .one_row = compact};
    w.font = rt::fonts::Font{"MS Sans Serif", 8};
    ui::register_window(b, w);
    rt::ControlDef& insert = b.window.controls.at(static_cast<std::size_t>(b.controls.insert - 1));
    insert.disabled = true;
    insert.hidden = insert.hidden || review;
    // Matched by name with trailing blanks ignored: the 20-character name
    // against the 40-character hold.
    b.filter = [] { return rt::where::eq(rt::field(SWK.WKSNAME), CLIENTHLD.str()); };
    b.quickscan = true;
    b.open_counter = "ILNDWKSW1";
    b.form = [&c] { asset_forms::run_software_form(c); };
    return b;
}

constexpr const char* ERROR1 = "Software Profile is Incomplete";
enum Control : int { kTitle = 4, kVendor = 20, kCost = 22, kLicence = 24, kInstall = 26, kOk = 28, kCancel = 29 };

class SoftwareForm : public ui::Form {
public:
    SoftwareForm() : ui::Form(declaration()) {}

    static ui::FormDecl declaration() {
        ui::FormDecl f;
        f.table = &FILESWWK;
        f.also = {&FILEIVSW, &FILEVNDR};
        f.insert = false;  // installations come from the discovery uploads
        f.closing = ui::Closing::CancelPrompt;
        f.stale_retries = true;
        f.ok = kOk;
        f.cancel = kCancel;
        f.first = kTitle;
        f.lists = {{.control = kVendor, .source = VNR.VNAME, .order = VNR_NM_KEY}};
        f.refill_lists = true;

        rt::WindowDef& d = f.window;
        d.title = "Update Workstation Software Assets";
        d.at = rt::Rect{10, 10, 293, 167};
        d.font = {"Times New Roman", 8};
        d.icon = "VLMWKSSW.ICO";
        d.flags = rt::MdiChild | rt::SystemMenu;
        struct Shown {
            const char* prompt;
            rt::FieldRef field;
            const char* picture;
            int width;
        };
        const Shown shown[] = {
            {"Client ID:", SWK.WKSID, "@s60", 215},  // controls 1 and 2, then each pair
            {"Title:", SWK.SWWKNAME, "@s40", 160},
            {"Make:", SWK.MAKE, "@s30", 120},
            {"Version:", SWK.VERSION, "@s10", 44},
            {"Executable:", SWK.EXE, "@s20", 84},
            {"Workstation:", SWK.WKSNAME, "@s30", 120},
            {"Verified Install:", SWK.VERIFY, "@s1", 10},
            {"Start Group:", SWK.GROUP, "@s60", 215},
            {"Install Path:", SWK.PATH, "@s60", 215},
        };
        int y = 6;
        for (const Shown& s : shown) {
            d.add(def::prompt(s.prompt).place(8, y));
            d.add(def::string(s.picture, ui::field_use(s.field)).place(70, y, s.width, 10));
            y += 9;
        }
        d.add(def::prompt("Vendor:").place(8, y + 1));
        auto vendor = def::combo("@s40", ui::field_use(SWK.VNAME)).place(70, y, 160, 11);
        vendor.drop = 5;
        rt::add(d, kVendor, vendor);
        y += 13;
        d.add(def::prompt("Cost:").place(8, y + 1));
        rt::add(d, kCost, def::entry("@N$12.2B", ui::field_use(SWK.COST)).place(70, y, 60, 10));
        y += 13;
        d.add(def::prompt("License:").place(8, y + 1));
        auto licence = def::entry("@s15", ui::field_use(SWK.SERIALID)).place(70, y, 64, 10);
        licence.status_text = "Serial Number";
        rt::add(d, kLicence, licence);
        y += 13;
        d.add(def::prompt("Install:").place(8, y + 1));
        auto install = def::entry("@d2", ui::field_use(SWK.ISDATE)).place(70, y, 50, 10);
        install.status_text = "Installation Date";
        rt::add(d, kInstall, install);
        d.add(def::line().place(4, 144, 285, 0));
        auto ok = def::button("&OK").place(194, 148, 45, 14);
        ok.default_button = true;
        rt::add(d, kOk, ok);
        rt::add(d, kCancel, def::button("&Cancel").place(242, 148, 45, 14));
        d.add(def::prompt("Update:").place(8, 151));
        d.add(def::string("@d2", ui::field_use(SWK.USRDATE)).place(40, 151, 44, 10));
        d.add(def::string("@T3", ui::field_use(SWK.USRTIME)).place(86, 151, 36, 10));
        d.add(def::string("@s10", ui::field_use(SWK.USRID)).place(124, 151, 44, 10));
        return f;
    }

protected:
    // CHK_FIELDS, then the user stamp (POST_MODIFY): a save always writes
    // its stamp, so even an untouched installation is saved.
    bool before_pass() override {
        if (!CHK_FIELDS()) return false;
        dict::stamp_audit(FILESWWK, table().record());
        return true;
    }

private:
    bool CHK_FIELDS() {
        int missing = 0;
        if (SWK->SWWKNAME.blank()) missing = kTitle;
        else if (SWK->SERIALID.blank()) missing = kLicence;
        if (!missing) return true;
        rt::beep(150, 16);
        rt::message(ERROR1, "Processing Error", rt::Icon::Exclamation);
        window().select(missing);
        return false;
    }
};

// FORMIWKSW beside the compact list: an installation shown with every field display
// only, or deleted; inserts are refused before any window. OK does what
// Cancel does, so nothing is ever written.
class SoftwareView final : public ui::Form {
public:
    SoftwareView() : ui::Form(declaration()) {}

private:
    static ui::FormDecl declaration() {
        ui::FormDecl f = SoftwareForm::declaration();
        f.also.clear();
        f.lists.clear();
        f.refill_lists = false;
        f.refuse_unopened = true;
        for (int c : {kVendor, kCost, kLicence, kInstall}) {
            rt::ControlDef& d = f.window.controls.at(static_cast<std::size_t>(c - 1));
            rt::ControlDef shown = def::string(d.picture, d.use);
            shown.at = rt::Rect{d.at->x, d.at->y, d.at->w, 10};
            shown.status_text = d.status_text;
            d = shown;
        }
        return f;
    }

    bool event() override {
        rt::Window& w = window();
        if (w.event() != rt::Event::Accepted || w.field() != decl().ok) return false;
        end(response::Cancelled);
        return true;
    }
};

}  // namespace

namespace asset_forms {

void run_client_software(const asset_forms::Choices& choices) { ui::Browse(declaration(choices)).run(); }
void run_software_form(const asset_forms::Choices& choices) {
    if (choices.compact_workstation_lists) SoftwareView().run();
    else SoftwareForm().run();
}

}  // namespace asset_forms

void ILNDWKSW1() { asset_forms::run_client_software(asset_forms::kPlain); }
void FORMIWKSW() { asset_forms::run_software_form(asset_forms::kPlain); }
