// UPDREQHW and UPDREQSW with FORMRQHW and FORMRQSW: the hardware and the
// software lines of one resource request, the request's number handed over
// in REQNHOLD. The two pairs differ only in what `Lines` says.
#include <memory>
#include <string>
#include <vector>

#include "assets/requests/requests.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;
using rt::Align;

// What tells the hardware pair from the software pair. The two line tables
// (and the two inventories) share one record layout.
struct Lines {
    // The tables are held as pointers and the fields as handles, so one body of code reaches
    // either pair's records through whichever `Lines` it is given.
    const rt::TableDecl* table;
    rt::Key by_request;
    rt::FieldRef REQNUM, ITMNAME, ITMQTY, ITMPRICE, ITMTOTAL, VNAME, ATNAME;
    const rt::TableDecl* inventory;
    rt::Key inventory_by_name;
    const rt::TableDecl* makers;
    rt::FieldRef maker_name;
    rt::Key makers_by_name;
    const char* open_counter;
    const char* list_title;
    const char* list_status;
    const char* first_column;
    const char* quantity_picture;
    const char* form_title;
    const char* icon;
    const char* first_caption;
    std::vector<std::string> asset_types;  // numbered 1, 2 ... in this order, as far as they go
    // Steers what the other members can't express: the choice between RHW and RSW fields, a few
    // texts and widths, who sets the request number, when the total is worked out and how asset
    // types are numbered.
    bool software;
};

// The values are matched to the members by position, so a member added to `Lines` needs its value
// at the same place in both tables.
const Lines kHardware{&FILERRHW,
                      RHW_RQ_KEY,
                      RHW.REQNUM,
                      RHW.ITMNAME,
                      RHW.ITMQTY,
                      RHW.ITMPRICE,
                      RHW.ITMTOTAL,
                      RHW.VNAME,
                      RHW.ATNAME,
                      &FILEIVHW,
                      IHW_NM_KEY,
                      &FILECTHW,
                      CHW.CATNAME,
                      CHW_NM_KEY,
                      "UPDREQHW",
                      "Resources Request Hardware",
                      "Browsing Request Hardware",
                      "Description",
                      "@n_5",
                      "Update Resources Request Hardware",
                      "VLMHARDW.ICO",
                      "Item:",
                      {"Server", "Net Hub", "Workstation", "Monitor", "Printer", "Modem", "Device"},
                      false};

// Its two asset types are stored as 1 and 3, not 1 and 2: ADD_ATYPE gives Workstation the number
// it has in the hardware list.
const Lines kSoftware{&FILERRSW,
                      RSW_RQ_KEY,
                      RSW.REQNUM,
                      RSW.ITMNAME,
                      RSW.ITMQTY,
                      RSW.ITMPRICE,
                      RSW.ITMTOTAL,
                      RSW.VNAME,
                      RSW.ATNAME,
                      &FILEIVSW,
                      ISW_NM_KEY,
                      &FILECTSW,
                      CSW.CATNAME,
                      CSW_NM_KEY,
                      "UPDREQSW",
                      "Resources Request Software",
                      "Browsing Resources Request Software",
                      "Title",
                      "@n_4",
                      "Update Resources Request Software",
                      "VLMWKSSW.ICO",
                      "Title:",
                      {"Network", "Workstation"},
                      true};

// The running thread's line and inventory records of the pair.
FILERRHW_Record& line(const Lines& l) { return *static_cast<FILERRHW_Record*>(dict::current_record(*l.table)); }
// The cast from the software record holds only while both inventories keep the same layout. A
// field added to one of them must be added to the other at the same place, and the same goes for
// the two line tables.
FILEIVHW_Record& item(const Lines& l) { return *static_cast<FILEIVHW_Record*>(dict::current_record(*l.inventory)); }

// ---- the list

enum ListControl : int { kList = 1, kInsert = 2, kChange = 3, kDelete = 4, kSelect = 5, kClose = 6 };

// `form` is the procedure the browse opens for a single line, so each list must be given the form
// of its own pair.
ui::BrowseDecl list_declaration(const Lines& l, void (*form)()) {
    ui::BrowseDecl b;
    b.table = l.table;
    // The request table is named besides the line table because the range below takes its limit
    // from the RQT buffer.
    b.tables = {&FILERQST};
    b.columns = {
        {l.ITMNAME, {l.first_column, "@s40", 138, Align::Left, 2}},
        {l.ITMQTY, {"Qty", l.quantity_picture, 27, Align::Right, 2, Align::Center}},
        {l.ITMPRICE, {"Price", "@n$11.2", 48, Align::Right, 2, Align::Center}},
        {l.ITMTOTAL, {"Total", "@n$12.2", 52, Align::Right, 2, Align::Center}},
        {l.VNAME, {"Vendor", "@s40", 100, Align::Left, 2}},
        {l.ATNAME, {"Asset Type", "@s20", 80, Align::Left, 2}},
    };
    const rt::FieldRef number = l.REQNUM;
    // The range keeps the list to one request. Its limit travels as text: request 1042 is handed
    // out as "1042" and put back into RQT as 1042. std::stoi throws on text that isn't a number,
    // so the second function must be given what the first produced.
    b.sorts = {{.key = l.by_request,
                .locator = number,
                .stops = ui::Stops::Alpha,
                .range = {number, [] { return std::to_string(RQT->REQNUM); },
                          [](const std::string& v) { RQT->REQNUM = std::stoi(v); }}}};
    rt::WindowDef& d = b.window;
    d.title = l.list_title;
    d.at = rt::Rect{10, 10, 336, 170};
    d.icon = l.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto list = def::list(nullptr, {}).place(6, 6, 324, 134);
    list.status_text = l.list_status;
    rt::add(d, kList, list);
    // The four buttons share a size and a row, stepping 48 units from 6 to 54, 102 and 150, which
    // leaves gaps of 3. Close stands apart at the right and gets no key here.
    auto button = [](const char* text, int x, int key) {
        auto c = def::button(text).place(x, 148, 45, 14);
        c.key = key;
        return c;
    };
    rt::add(d, kInsert, button("&Insert", 6, rt::key::Insert));
    // Change is the default button and answers to Ctrl+Enter, while plain Enter is the key of
    // Select.
    auto change = button("&Change", 54, rt::key::CtrlEnter);
    change.default_button = true;
    rt::add(d, kChange, change);
    rt::add(d, kDelete, button("&Delete", 102, rt::key::Delete));
    rt::add(d, kSelect, button("&Select", 150, rt::key::Enter));
    rt::add(d, kClose, def::button("Close").place(285, 148, 45, 14));
    b.controls = {
        .list = kList, .insert = kInsert, .change = kChange, .del = kDelete, .select = kSelect, .close = kClose};
    b.open_counter = l.open_counter;
    b.quickscan = true;
    b.second_kind = true;
    b.form = form;
    return b;
}

void run_list(const Lines& l, void (*form)()) {
    // Must come before the browse runs, since its range reads the request number from this buffer.
    // The number alone is set; the request record itself is not fetched.
    RQT->REQNUM = REQNHOLD;
    ui::Browse(list_declaration(l, form)).run();
}

// ---- the form

struct Item {
    std::string name, type;
};
using Items = std::shared_ptr<std::vector<Item>>;

// Each value is the control's position in the order form_declaration adds them, captions included:
// the vendor item number, which has no name here, is the eighth. Inserting a control shifts the
// values after it.
enum Control : int {
    kItem = 2,
    kMake = 4,
    kVendor = 6,
    kAssetType = 10,
    kQuantity = 12,
    kPrice = 14,
    kTotal = 16,
    kOk = 18,
    kAction = 19,
    kCancel = 20
};

// `items` is still empty at this point. The declaration only ties the combo to the vector, which
// the form fills before it is used.
ui::FormDecl form_declaration(const Lines& l, const Items& items) {
    ui::FormDecl f;
    f.table = l.table;
    f.also = {l.makers, l.inventory, &FILEVNDR};
    f.ok = kOk;
    f.cancel = kCancel;
    f.first = kItem;
    f.action = ui::ActionShown::Control;
    f.action_control = kAction;
    if (!l.software) f.keys = {{RHW_VR_KEY, "Name Key"}};
    f.lists = {{kMake, l.maker_name, l.makers_by_name, {}, false}, {kVendor, VNR.VNAME, VNR_NM_KEY}};

    rt::WindowDef& d = f.window;
    d.title = l.form_title;
    d.at = rt::Rect{20, 20, 230, 168};
    d.icon = l.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto status = [](rt::ControlDef c, const char* text) {
        c.status_text = text;
        return c;
    };
    d.add(def::string(l.first_caption).place(8, 8));
    auto choices = def::combo("@s40", use(l.ITMNAME)).place(62, 8, 160, 10);
    choices.status_text = "Item Description";
    choices.drop = 5;
    using Rows = rt::QueueRows<std::vector<Item>>;
    // The rows are built on the shared vector itself, so later changes to its contents reach the
    // combo. Refill that vector in place; putting a new one in its stead would cut the link.
    choices.rows =
        std::make_shared<Rows>(*items, std::vector<Rows::Column>{{[](const Item& i) { return i.name; }, {}},
                                                                 {[](const Item& i) { return i.type; }, {}}});
    choices.columns = {{"", "@s40", l.software ? 61 : 53, Align::Left, 1}, {"", "@s20", 80, Align::Left, 1}};
    rt::add(d, kItem, choices);
    d.add(def::string("Manufacturer:").place(8, 22));
    auto make =
        status(def::combo("@s40", use(l.software ? RSW.MAKE : RHW.MAKE)).place(62, 22, 160, 10), "Item Manufacturer");
    make.drop = 5;
    rt::add(d, kMake, make);
    d.add(def::string("Vendor:").place(8, 36));
    auto vendor = status(def::drop_list("", use(l.VNAME)).place(62, 36, 160, 10), "Vendor Name");
    vendor.drop = 5;
    rt::add(d, kVendor, vendor);
    d.add(def::prompt("Vendor Item #:").place(8, 50));
    d.add(status(def::entry("@s15", use(l.software ? RSW.VITMNUM : RHW.VITMNUM)).place(62, 50, 64, 10),
                 "Vendor Item Number"));
    d.add(def::string("Asset Type:").place(8, 64));
    std::string types;
    // Joins the names with bars and none in front, as in "Network|Workstation". The order on
    // screen is therefore the order from which ADD_ATYPE counts.
    for (const std::string& t : l.asset_types) types += (types.empty() ? "" : "|") + t;
    rt::add(d, kAssetType,
            status(def::drop_list(types, use(l.ATNAME)).place(62, 64, 90, 10),
                   l.software ? "Asset Type Description" : "Asset Type"));
    d.add(def::prompt("Quantity:").place(8, 78));
    rt::add(d, kQuantity, status(def::entry("@n_6", use(l.ITMQTY)).place(62, 78, 32, 10), "Item Quantity"));
    d.add(def::prompt("Price:").place(8, 92));
    rt::add(d, kPrice, status(def::entry("@n$11.2", use(l.ITMPRICE)).place(62, 92, 50, 10), "Item Price"));
    d.add(def::string("Total:").place(8, 106));
    // Shown as text rather than as an entry, so the total can't be typed; it changes through
    // total(), which redraws this control.
    rt::add(d, kTotal, def::string("@n$11.2", use(l.ITMTOTAL)).place(62, 106, 50, 10));
    d.add(def::line().place(4, 122, 222, 1));
    auto ok = def::button("OK").place(130, 128, 45, 14);
    ok.default_button = true;
    rt::add(d, kOk, ok);
    rt::add(d, kAction, def::string("").place(8, 148, 120, 10));
    rt::add(d, kCancel, def::button("Cancel").place(178, 128, 45, 14));
    return f;
}

class LineForm final : public ui::Form {
public:
    // Creates the vector before the base class is built. The base needs the finished declaration,
    // the declaration needs the vector, and the form's own members don't exist until the base is
    // done.
    explicit LineForm(const Lines& l) : LineForm(l, std::make_shared<std::vector<Item>>()) {}

protected:
    void before_snapshot() override {
        // Ties a software line to the request whose list is open. For a hardware line this form
        // leaves the number as the record already has it.
        if (lines_.software) line(lines_).REQNUM = REQNHOLD;
        // The inventory's items, as the combo offers them.
        items_->clear();
        // Rebuilds the choices from the whole inventory in name order. The loop stops at the first
        // table error, normally the end of the file, and an empty inventory simply leaves no
        // choices.
        rt::Table& t = rt::table(*lines_.inventory);
        t.clear();
        t.set(lines_.inventory_by_name);
        for (t.next(); rt::table_error() == 0; t.next())
            items_->push_back({item(lines_).ITMNAME.str(), item(lines_).ATNAME.str()});
    }

    bool initial_values() override {
        // A name found in both pairs' asset type lists. The matching number is not set here but in
        // before_pass, and comes out as 3 for either pair.
        line(lines_).ATNAME = "Workstation";
        return true;
    }

    void after_open() override {
        // Limited to inserting, so that opening an existing line to change it keeps the quantity
        // it was saved with.
        if (LOCALREQUEST == request::Insert) line(lines_).ITMQTY = 1;
    }

    void control_event(int control) override {
        rt::Window& w = window();
        const bool accepted = w.event() == rt::Event::Accepted;
        switch (control) {
        case kItem:
            // Looks the item up once the name has been accepted, not on other events of the
            // control, as the lookup overwrites fields the user may have filled.
            if (accepted) find_item();
            return;
        case kPrice:
            if (accepted) total();
            return;
        case kOk:
            // Unlike the cases above this doesn't wait for an accepted event: whatever event
            // reaches OK on the software form brings the total up to date.
            if (lines_.software) total();
            return;
        default: return;
        }
    }

    bool before_pass() override {
        // The check comes first because the two steps after it turn names into numbers and need
        // those names filled in. Returning false ends the pass with the faulty control selected.
        if (!CHECK_FIELDS()) return false;
        ADD_ATYPE();
        FIND_VNUM();
        return true;
    }

private:
    // The base is initialised before the members, so the declaration has its use of `items` before
    // the pointer is moved into `items_`. `lines_` stays a reference, which works because
    // kHardware and kSoftware last as long as the program.
    LineForm(const Lines& l, Items items) : Form(form_declaration(l, items)), lines_(l), items_(std::move(items)) {}

    const Lines& lines_;
    Items items_;

    // The inventory's item of that name fills the line; a description of
    // one's own stays as typed.
    void find_item() {
        rt::Table& t = rt::table(*lines_.inventory);
        // The buffer must be cleared before the name goes in; the other way round the search would
        // lose its key.
        t.clear();
        item(lines_).ITMNAME = line(lines_).ITMNAME;
        t.get(lines_.inventory_by_name);
        if (rt::table_error() != 0) return;
        FILERRHW_Record& r = line(lines_);
        const FILEIVHW_Record& i = item(lines_);
        // Replaces whatever the line held in these fields. The vendor's number is not among them:
        // FIND_VNUM derives it from the name when the line is saved.
        r.MAKE = i.MAKE;
        r.VNAME = i.VNAME;
        r.VITMNUM = i.VITMNUM;
        r.ITMPRICE = i.ITMPRICE;
        r.ATNAME = i.ATNAME;
        r.ATNUM = i.ATNUM;
        window().display();
        // Moves on to the quantity when the user has just picked the item. While the window is
        // accepting all its controls the focus is left alone, so that pass isn't diverted.
        if (!window().in_accept_all()) window().select(kQuantity);
    }

    void total() {
        FILERRHW_Record& r = line(lines_);
        // Quantity times price, so 3 at 49.95 gives 149.85. Just the total is redrawn, the other
        // controls being unchanged.
        r.ITMTOTAL = r.ITMQTY * r.ITMPRICE;
        window().display(kTotal);
    }

    bool CHECK_FIELDS() {
        const FILERRHW_Record& r = line(lines_);
        // Listed in the order of the form, so the beep and the selection go to the topmost gap.
        // Zero counts as missing for quantity and price, so an item without a price can't be
        // saved.
        const std::pair<bool, int> required[] = {{r.ITMNAME.blank(), kItem}, {r.MAKE.blank(), kMake},
                                                 {r.VNAME.blank(), kVendor}, {r.ATNAME.blank(), kAssetType},
                                                 {r.ITMQTY == 0, kQuantity}, {r.ITMPRICE == 0, kPrice}};
        for (const auto& [missing, control] : required) {
            if (!missing) continue;
            rt::beep();
            window().select(control);
            return false;
        }
        return true;
    }

    void ADD_ATYPE() {
        FILERRHW_Record& r = line(lines_);
        // Hardware counts straight through, Server as 1 up to Device as 7. Software skips 2:
        // Network at index 0 gives 1, Workstation at index 1 gives 3. A name that matches none
        // leaves the number as it was.
        for (std::size_t i = 0; i < lines_.asset_types.size(); ++i)
            if (r.ATNAME == lines_.asset_types[i])
                r.ATNUM = static_cast<std::uint8_t>(lines_.software && i > 0 ? i + 2 : i + 1);
    }

    // The first vendor of that name; none leaves the number.
    void FIND_VNUM() {
        FILERRHW_Record& r = line(lines_);
        rt::Table& v = rt::table(FILEVNDR);
        v.clear();
        // Walks the vendors in name order from the start and stops at the first match, so among
        // vendors of the same name the first in that order counts.
        v.set(VNR_NM_KEY);
        for (v.next(); rt::table_error() == 0; v.next()) {
            if (!(VNR->VNAME == r.VNAME.raw())) continue;
            // Narrowed to 16 bits, so a vendor number has to stay within 32767 to be stored
            // unchanged.
            r.VNUM = static_cast<std::int16_t>(VNR->VNUM);
            return;
        }
    }
};

}  // namespace

void UPDREQHW() { run_list(kHardware, FORMRQHW); }
void UPDREQSW() { run_list(kSoftware, FORMRQSW); }
// A new form object for each call, so the item choices are read afresh whenever a line is opened.
void FORMRQHW() { LineForm(kHardware).run(); }
void FORMRQSW() { LineForm(kSoftware).run(); }
