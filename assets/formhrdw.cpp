// FORMHRDW and FORMSOFW: one inventory item, inserted, changed or deleted.
// The two forms differ only in their tables, texts and asset types, and in
// where the model or title joins its catalogue: the software form adds the
// title before the validation pass, the hardware form adds the model after
// it. Either way the catalogue row is written in a short transaction of its
// own, so it stays whatever the item's save then does.
#include <cstdint>
#include <string>
#include <vector>

#include "assets/inventory.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/program_data.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"

namespace {

namespace def = rt::def;

enum Control : int {
    kName = 2,
    kMake = 4,
    kVendor = 6,
    kType = 10,
    kQty = 12,
    kPrice = 14,
    kTotal = 16,
    kOk = 18,
    kAction = 19,
    kCancel = 20
};

// The item and model records of both kinds share one layout.
using Item = dict::Buffer<FILEIVHW_Record>;
using Model = dict::Buffer<FILETYHW_Record>;

struct Kind {
    const rt::TableDecl* items;
    rt::Key id_key, nm_key, at_key;
    rt::FieldRef number;  // the item number
    const rt::TableDecl* makers;
    rt::FieldRef maker_number, maker_name;
    rt::Key maker_name_key;
    const rt::TableDecl* models;
    rt::Key model_key;
    const char* title;
    const char* icon;
    const char* name_prompt;
    const char* total_text;
    std::vector<const char*> types;  // the asset-type list; the first is number 1
    const char* key_names[3];        // item number, name, asset type
    bool title_before_vendor;        // the catalogue row is added before the pass
};

const Kind& hardware() {
    static const Kind k{&FILEIVHW,
                        IHW_ID_KEY,
                        IHW_NM_KEY,
                        IHW_AT_KEY,
                        IHW.ITMNUM,
                        &FILECTHW,
                        CHW.CATNUM,
                        CHW.CATNAME,
                        CHW_NM_KEY,
                        &FILETYHW,
                        THW_TY_KEY,
                        "Update Hardware Inventory",
                        "VLMHARDW.ICO",
                        "Model:",
                        "Total:",
                        {"Server", "Net Hub", "Workstation", "Monitor", "Printer", "Modem", "Device"},
                        {"Item Number Key", "Name Key", "Asset Type Key"},
                        false};
    return k;
}

const Kind& software() {
    static const Kind k{&FILEIVSW,
                        ISW_ID_KEY,
                        ISW_NM_KEY,
                        ISW_AT_KEY,
                        ISW.ITMNUM,
                        &FILECTSW,
                        CSW.CATNUM,
                        CSW.CATNAME,
                        CSW_NM_KEY,
                        &FILETYSW,
                        TSW_TY_KEY,
                        "Update Software Inventory",
                        "VLMWKSSW.ICO",
                        "Title:",
                        "Total",
                        {"Network", "Workstation"},
                        {"Item Number Key", "Model", "Type"},
                        true};
    return k;
}

// The asset-type numbers of the names after the first (which is 1).
struct TypeNumber {
    const char* name;
    std::uint8_t number;
};
constexpr TypeNumber kTypeNumbers[] = {{"Net Hub", 2}, {"Workstation", 3}, {"Monitor", 4},
                                       {"Printer", 5}, {"Modem", 6},       {"Device", 7}};

// Item numbers, manufacturer and vendor numbers are kept in 16 bits.
constexpr std::int64_t kMostShort = 32767;

void SHOW_ERROR(const std::string& text) { rt::message(text, "Processing Error", rt::Icon::Exclamation); }

std::string join_types(const Kind& k) {
    std::string s;
    for (const char* t : k.types) s += (s.empty() ? "" : "|") + std::string(t);
    return s;
}

ui::FormDecl declaration(const Kind& k) {
    ui::FormDecl f;
    f.table = k.items;
    f.also = {k.makers, k.models, &FILEVNDR};
    f.ok = kOk;
    f.cancel = kCancel;
    f.first = kName;
    f.keys = {{k.id_key, k.key_names[0]}, {k.nm_key, k.key_names[1]}, {k.at_key, k.key_names[2]}};
    f.numbering = ui::Numbering{.key = k.id_key, .field = k.number, .most = kMostShort};
    f.action = ui::ActionShown::Control;
    f.action_control = kAction;
    f.lists = {{.control = kMake,
                .source = k.maker_name,
                .order = k.maker_name_key,
                .empty_hint = k.items == &FILEIVHW ? "No manufacturer yet: add one in Hardware, Hardware Make/Models"
                                                   : "No manufacturer yet: add one in Software, Software Make/Titles"},
               {.control = kVendor,
                .source = VNR.VNAME,
                .order = VNR_NM_KEY,
                .empty_hint = "No vendor yet: add one in Databases, Vendor Database"}};

    // The software table has the hardware table's fields.
    auto use = [&k](const rt::FieldRef& hw) { return ui::field_use(rt::FieldRef{k.items, hw.index}); };
    rt::WindowDef& d = f.window;
    d.title = k.title;
    d.at = rt::Rect{10, 10, 262, 156};
    d.icon = k.icon;
    d.flags = rt::MdiChild | rt::SystemMenu;
    auto status = [](rt::ControlDef c, const char* text) {
        c.status_text = text;
        return c;
    };
    auto drop = [](rt::ControlDef c) {
        c.drop = 5;
        return c;
    };
    d.add(def::prompt(k.name_prompt).place(8, 8));
    auto name = status(def::entry("@s40", use(IHW.ITMNAME)).place(70, 8, 180, 10), "Item Description");
    name.required = true;
    rt::add(d, kName, name);
    d.add(def::string("Manufacturer:").place(8, 22));
    rt::add(d, kMake, drop(status(def::drop_list("", use(IHW.MAKE)).place(70, 22, 130, 10), "Item Manufacturer")));
    d.add(def::string("Vendor:").place(8, 36));
    rt::add(d, kVendor, drop(status(def::drop_list("", use(IHW.VNAME)).place(70, 36, 180, 10), "Vendor Name")));
    d.add(def::prompt("Vendor Item #:").place(8, 50));
    d.add(status(def::entry("@s15", use(IHW.VITMNUM)).place(70, 50, 70, 10), "Vendor Item Number"));
    d.add(def::prompt("Asset Type:").place(8, 64));
    rt::add(
        d, kType,
        drop(status(def::drop_list(join_types(k), use(IHW.ATNAME)).place(70, 64, 90, 10), "Asset Type Description")));
    d.add(def::prompt("Quantity:").place(8, 78));
    rt::add(d, kQty, status(def::entry("@n_6", use(IHW.ITMQTY)).place(70, 78, 40, 10), "Item Quantity"));
    d.add(def::prompt("Price:").place(8, 92));
    rt::add(d, kPrice, status(def::entry("@n$11.2", use(IHW.ITMPRICE)).place(70, 92, 60, 10), "Item Price"));
    d.add(def::string(k.total_text).place(8, 106));
    rt::add(d, kTotal, def::string("@n$11.2", use(IHW.ITMTOTAL)).place(70, 106, 60, 10));
    d.add(def::line().place(8, 120, 246, 0));
    auto ok = def::button("OK").place(156, 130, 45, 14);
    ok.default_button = true;
    rt::add(d, kOk, ok);
    rt::add(d, kAction, def::string("").place(8, 132, 140, 10));
    rt::add(d, kCancel, def::button("Cancel").place(205, 130, 45, 14));
    return f;
}

class ItemForm final : public ui::Form {
public:
    explicit ItemForm(const Kind& k) : Form(declaration(k)), k_(k), item_{k.items}, model_{k.models} {}

protected:
    bool initial_values() override {
        item_->ATNAME = "Workstation";
        return true;
    }

    // The total follows every event of the price, the validation pass's too.
    void control_event(int control) override {
        if (control != kPrice) return;
        item_->ITMTOTAL = static_cast<double>(item_->ITMQTY) * item_->ITMPRICE;
        window().display(kTotal);
    }

    bool before_pass() override {
        if (!CHECK_FIELDS() || !ADD_MAKE()) return false;
        ADD_ATYPE();
        if (k_.title_before_vendor && !UPD_MODEL()) return false;
        return FIND_VNUM();
    }

    bool before_save() override { return k_.title_before_vendor || UPD_MODEL(); }

private:
    const Kind& k_;
    Item item_;
    Model model_;

    bool incomplete(int control, std::string_view why) {
        rt::beep();
        return refuse_value(control, why);
    }

    bool CHECK_FIELDS() {
        if (item_->ITMNAME.blank()) return incomplete(kName, "a description is required");
        if (item_->MAKE.blank()) return incomplete(kMake, "a manufacturer is required");
        if (item_->VNAME.blank()) return incomplete(kVendor, "a vendor is required");
        if (item_->ATNAME.blank()) return incomplete(kType, "an asset type is required");
        if (item_->ITMQTY == 0) {
            if (LOCALREQUEST == request::Insert) return incomplete(kQty, "a new item needs a quantity");
            return true;  // an item out of stock keeps whatever price it has
        }
        if (item_->ITMPRICE == 0.0) return incomplete(kPrice, "an item in stock needs a price");
        return true;
    }

    // A catalogue number into its 16-bit copy; a number that does not fit
    // refuses the save rather than storing another manufacturer's or
    // vendor's number.
    bool short_number(std::int64_t number, dict::Short& into, const char* what, int control) {
        if (number > kMostShort || number < -kMostShort - 1) {
            SHOW_ERROR("The " + std::string(what) + " number " + std::to_string(number) +
                       " is too large for an inventory item.  Choose another " + what + ".");
            window().select(control);
            return false;
        }
        into = static_cast<std::int16_t>(number);
        return true;
    }

    // The chosen name's number; a name no longer in the table keeps the
    // item's old number.
    bool ADD_MAKE() {
        rt::Table& t = rt::table(*k_.makers);
        t.clear();
        rt::field(k_.maker_name).set(item_->MAKE.clipped());
        t.get(k_.maker_name_key);
        if (rt::table_error() != 0 || rt::field(k_.maker_name).text() != item_->MAKE.str()) return true;
        return short_number(rt::field(k_.maker_number).integer(), item_->MAKENUM, "manufacturer", kMake);
    }

    void ADD_ATYPE() {
        if (item_->ATNAME == k_.types.front()) {
            item_->ATNUM = 1;
            return;
        }
        for (const TypeNumber& t : kTypeNumbers)
            if (item_->ATNAME == t.name) item_->ATNUM = t.number;
    }

    bool FIND_VNUM() {
        rt::Table& t = rt::table(FILEVNDR);
        t.clear();
        VNR->VNAME = item_->VNAME;
        t.get(VNR_NM_KEY);
        if (rt::table_error() != 0 || VNR->VNAME.str() != item_->VNAME.str()) return true;
        return short_number(VNR->VNUM, item_->VNUM, "vendor", kVendor);
    }

    // UPD_MODEL (UPD_TITLE): the model joins the catalogue when it is not
    // there. Another station adding it meanwhile is no failure; any other
    // failure stops OK, since the item would be saved without its model.
    bool UPD_MODEL() {
        rt::Table& t = rt::table(*k_.models);
        int e = 0;
        std::string text;
        {
            rt::Transaction tx({&t});
            if (!tx) {
                e = rt::table_error();
                text = rt::table_error_text();
            } else {
                t.clear();
                model_->CATNUM = item_->MAKENUM;
                model_->TYNAME = item_->ITMNAME;
                t.get(k_.model_key);
                e = rt::table_error();
                if (e == rt::code::not_found) {
                    t.clear();
                    model_->CATNUM = item_->MAKENUM;
                    model_->TYNAME = item_->ITMNAME;
                    model_->ATNUM = item_->ATNUM;
                    model_->ATNAME = item_->ATNAME;
                    t.add();
                    e = rt::table_error();
                    if (e == 0 && !tx.commit()) e = rt::table_error();
                }
                if (e != 0) text = rt::table_error_text();
            }
        }
        if (e == 0 || e == rt::code::duplicate) return true;
        SHOW_ERROR("Error: (" + text + ") adding " + item_->ITMNAME.str() + " to " + std::string(k_.models->label()) +
                   ".  The item was not saved.");
        window().select(kName);
        return false;
    }
};

}  // namespace

void FORMHRDW() { ItemForm(hardware()).run(); }
void FORMSOFW() { ItemForm(software()).run(); }
