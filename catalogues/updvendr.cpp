// UPDVENDR and FORMVNDR: the vendor master. A new vendor is numbered by the
// highest number plus one and added at once; every save stamps the date,
// time and user, a change that altered nothing included. Inventory items,
// requested items and purchase requests keep their own copies of a vendor's
// number and name.
#include "catalogues/vendors.h"
#include "runtime/core/control_names.h"

#include "common/dictionary/inventory.h"
#include "common/dictionary/program_data.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;
using rt::Align;

// Named by text, so the history procedure needs no header here.
const services::ByName PURCHASE_HISTORY{"ARCHPRRQ1", "Purchase Request History"};

// Purchase requests keep the vendor's number in 16 bits.
constexpr std::int64_t kMostVendor = 32767;

// The values are places in the order form_declaration adds its controls: the name is second, 27
// controls come before Save, and Exit and the history button follow it. Adding or removing a
// control ahead of Save means shifting the last three.
enum Control : int { kName = 2, kSave = 28, kExit = 29, kHistory = 30 };

ui::BrowseDecl list_declaration() {
    ui::BrowseDecl b;
    b.table = &FILEVNDR;
    b.columns = {
        {VNR.VNAME, {"Name", "@s40", 138, Align::Left, 2}},
        {VNR.VADDR1, {"Address", "@s20", 80, Align::Left, 2}},
        {VNR.VCITY, {"City", "@s20", 72, Align::Left, 2}},
        {VNR.VSTATE, {"State", "@s2", 24, Align::Left, 2}},
        {VNR.VZIP, {"Zip Code", "@P#####-####P", 48, Align::Left, 2}},
        {VNR.VPHONE, {"Phone", "@P(###)###-####P", 56, Align::Left, 2}},
        {VNR.VFAX, {"Fax", "@P(###)###-####P", 56, Align::Left, 2}},
    };
    // The number has no column but goes along with each row.
    b.also_queued = {VNR.VNUM};
    // Two orders against the one tab below; both run by name, so the rows come in the same
    // sequence under either.
    b.sorts = {
        {.key = VNR_NM_KEY, .locator = VNR.VNAME},  // "Vendor"
        {.key = VNR_NM_KEY, .locator = VNR.VNAME},  // no tab
    };
    ui::register_window(b, {.title = "Update Vendor Master Database",
                            .icon = "VLMVENDR.ICO",
                            .help_keyword = "System Administration",
                            .tabs = {"Vendor"},
                            .help_button = true});
    b.open_counter = "UPDVENDR";
    b.form = FORMVNDR;
    return b;
}

ui::FormDecl form_declaration() {
    ui::FormDecl f;
    f.table = &FILEVNDR;
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kName;  // control 1 is a prompt
    f.keys = {{VNR_ID_KEY, "ID Number Key"}, {VNR_NM_KEY, "Name Key"}};
    // With 41 the highest number on file, the next vendor gets 42. The ceiling is the largest
    // value a signed 16-bit field holds; a larger number would not fit the copy in a purchase
    // request.
    f.numbering = ui::Numbering{.key = VNR_ID_KEY, .field = VNR.VNUM, .most = kMostVendor};
    f.closing = ui::Closing::CancelPrompt;
    f.compare = false;  // every save rewrites the vendor with its stamp
    f.stamp = true;

    rt::WindowDef& d = f.window;
    d.title = "Update System Vendors Master";
    d.at = rt::Rect{20, 20, 260, 176};
    d.icon = "VLMVENDR.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    // Gives an entry the common height of 11 and uses one text for both the status line and the
    // tip.
    auto entry = [&](const char* picture, rt::FieldRef field, int x, int y, int w, const char* status) {
        auto e = def::entry(picture, use(field)).place(x, y, w, 11);
        e.status_text = status;
        e.tip = status;
        return e;
    };
    d.add(def::prompt("Company:").place(8, 9));
    auto name = entry("@s40", VNR.VNAME, 52, 8, 160, "Vendor Name");
    name.required = true;
    rt::add(d, kName, name);
    d.add(def::prompt("Address:").place(8, 23));
    d.add(entry("@s20", VNR.VADDR1, 52, 22, 90, "Vendor Address 1"));
    d.add(def::prompt("Address:").place(8, 37));
    d.add(entry("@s20", VNR.VADDR2, 52, 36, 90, "Vendor Address 2"));
    d.add(def::prompt("City:").place(8, 51));
    d.add(entry("@s20", VNR.VCITY, 52, 50, 90, "Vendor City"));
    d.add(def::prompt("State:").place(150, 51));
    d.add(entry("@s2", VNR.VSTATE, 176, 50, 16, "Vendor State"));
    // Added ahead of its prompt, so the entry is control 11 and the prompt 12.
    d.add(entry("@P#####-####P", VNR.VZIP, 52, 64, 50, "Vendor Zip Code"));
    d.add(def::prompt("Zip:").place(8, 65));
    d.add(def::prompt("Phone:").place(8, 79));
    d.add(entry("@P(###)###-####P", VNR.VPHONE, 52, 78, 62, "Vendor Phone Number"));
    d.add(def::string("Ext:").place(122, 79));
    // EDATE holds the phone extension on this form, whatever its name suggests. The picture leaves
    // a zero blank, so a vendor without an extension shows an empty entry.
    d.add(def::entry("@n_6b", use(VNR.EDATE)).place(140, 78, 30, 11));
    d.add(def::prompt("Fax:").place(8, 93));
    d.add(entry("@P(###)###-####P", VNR.VFAX, 52, 92, 62, "Vendor Facsimile Number"));
    d.add(def::prompt("Contact:").place(8, 107));
    d.add(entry("@s25", VNR.VCONTACT, 52, 106, 110, "Vendor Contact"));
    // The stamp below is shown in strings, not entries, so the user can read it but not type over
    // it.
    d.add(def::group("Last Modification").place(4, 122, 180, 48));
    d.add(def::prompt("Date:").place(10, 134));
    d.add(def::string("@d1", use(VNR.USRDATE)).place(34, 134, 44, 10));
    d.add(def::prompt("Time:").place(90, 134));
    d.add(def::string("@t3", use(VNR.USRTIME)).place(114, 134, 40, 10));
    d.add(def::prompt("Last Modified By:").place(10, 150));
    d.add(def::string("@s8", use(VNR.USRID)).place(76, 150, 44, 10));
    auto icon = [&](int x, const char* tip, const char* file) {
        return def::icon_button(file, tip, tip).place(x, 152, 22, 16);
    };
    auto save = icon(206, "Save", "VLMSAVE.ICO");
    save.default_button = true;
    rt::add(d, kSave, save);
    rt::add(d, kExit, icon(232, "Exit", "VLMCLOSE.ICO"));
    // Placed at first on the same spot as Exit, y 152. The next line lifts it to 126, which leaves
    // 10 units between the two 16-high buttons.
    rt::add(d, kHistory, icon(232, "Purchase Request History", "VLMPURCH.ICO"));
    // back() is the control added last, so this must directly follow the adding of the history
    // button.
    d.controls.back().at->y = 126;

    f.children = {{.button = kHistory, .procedure = PURCHASE_HISTORY, .refused_on_insert = true}};
    return f;
}

class VendorForm final : public ui::Form {
public:
    VendorForm() : Form(form_declaration()) {}

protected:
    // The new vendor is stamped before it is numbered and added.
    bool initial_values() override {
        // Fills date, time and user into the record first, so that the row added at once already
        // carries a stamp before the user has saved anything.
        POST_MODIFY();
        return true;
    }

    // A new vendor without a name is not saved: the focus goes to the name.
    bool before_pass() override {
        // A change returns true here whatever the name holds; the refusal below is reached by an
        // insert with a blank name.
        if (LOCALREQUEST != request::Insert || !VNR->VNAME.blank()) return true;
        return refuse_value(kName, "a vendor needs a company name");
    }
};

}  // namespace

// The list overrides nothing, so the plain Browse runs it; FORMVNDR, set as its form, does the
// editing.
void UPDVENDR() { ui::Browse(list_declaration()).run(); }

void FORMVNDR() { VendorForm().run(); }
