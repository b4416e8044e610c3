// FORMPRDT: one item of an open purchase request, changed, deleted, or
// posted into the hardware or software inventory. Posting is one write
// transaction: the stock (or the new item with its manufacturer and model
// or title) and the item marked received, together or not at all.
#include <cstdint>
#include <cstring>
#include <string>

#include "assets/requests/requests.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/services/ri.h"
#include "common/services/warnings.h"
#include "common/ui/form.h"
#include "runtime/core/control_names.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace {

namespace def = rt::def;

enum Control : int { kVendorItem = 4, kPrice = 11, kTotal = 16, kPost = 28, kSave = 30, kExit = 31 };

constexpr const char* ERROR_POSTED = "Item Already Posted";

// Where an item of one type letter goes: its inventory and catalogues. The
// hardware and software tables of each kind share one record layout.
struct Stock {
    const rt::TableDecl* inventory;
    rt::Key inventory_by_name;
    const rt::TableDecl* makers;
    rt::Key makers_by_name, makers_by_number;
    const rt::TableDecl* models;
    rt::Key models_by_name;
};
const Stock kHardware{&FILEIVHW, IHW_NM_KEY, &FILECTHW, CHW_NM_KEY, CHW_CAT_KEY, &FILETYHW, THW_TY_KEY};
const Stock kSoftware{&FILEIVSW, ISW_NM_KEY, &FILECTSW, CSW_NM_KEY, CSW_CAT_KEY, &FILETYSW, TSW_TY_KEY};

FILEIVHW_Record& item(const Stock& s) { return *static_cast<FILEIVHW_Record*>(dict::current_record(*s.inventory)); }
FILECTHW_Record& maker(const Stock& s) { return *static_cast<FILECTHW_Record*>(dict::current_record(*s.makers)); }
FILETYHW_Record& model(const Stock& s) { return *static_cast<FILETYHW_Record*>(dict::current_record(*s.models)); }

void SHOW_ERROR(const std::string& text) { rt::message(text, "Processing Error", rt::Icon::Exclamation); }

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.table = &FILEPRDT;
    f.also = {&FILECTHW, &FILECTSW, &FILEIVHW, &FILEIVSW, &FILETYHW, &FILETYSW};
    f.ok = kSave;
    f.cancel = kExit;
    f.first = kVendorItem;
    f.insert = false;

    rt::WindowDef& d = f.window;
    d.title = "Update Purchase Request Item";
    d.at = rt::Rect{20, 20, 300, 186};
    d.icon = "VLMPURCH.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto status = [](rt::ControlDef c, const char* text) {
        c.status_text = text;
        return c;
    };
    d.add(def::string("Item Name:").place(8, 8));
    d.add(def::string("@s35", use(PDT.ITMNAME)).place(66, 8, 140, 10));
    d.add(def::prompt("Vendor Item #:").place(8, 22));
    rt::add(d, kVendorItem, status(def::entry("@s15", use(PDT.VITMNUM)).place(66, 22, 64, 10), "Vendor Item Number"));
    d.add(def::string("Manufacturer:").place(8, 36));
    d.add(def::string("@s35", use(PDT.MAKE)).place(66, 36, 140, 10));
    d.add(def::prompt("Quantity:").place(8, 50));
    d.add(status(def::entry("@n_6", use(PDT.ITMQTY)).place(66, 50, 32, 10), "Item Quantity"));
    d.add(def::string("@s35", use(PDT.VNAME)).place(66, 64, 140, 10));
    d.add(def::prompt("Price:").place(8, 78));
    rt::add(d, kPrice, status(def::entry("@n$11.2", use(PDT.ITMPRICE)).place(66, 78, 50, 10), "Item Price"));
    d.add(def::string("Vendor Name:").place(8, 64));
    d.add(def::string("Asset Type:").place(8, 92));
    d.add(def::string("@s20", use(PDT.ATNAME)).place(66, 92, 90, 10));
    d.add(def::string("Total:").place(8, 106));
    rt::add(d, kTotal, def::string("@n$11.2", use(PDT.ITMTOTAL)).place(66, 106, 50, 10));
    d.add(def::group("Purchase Information").place(210, 4, 86, 112));
    d.add(def::string("Type:").place(216, 18));
    d.add(def::string("@s3", use(PDT.ITMTYPE)).place(266, 18, 20, 10));
    d.add(def::string("Status:").place(216, 32));
    d.add(def::string("@s3", use(PDT.STATUS)).place(266, 32, 20, 10));
    d.add(def::string("@d1b", use(PDT.RDATE)).place(216, 60, 60, 10));
    d.add(def::string("Received Date:").place(216, 48));
    d.add(def::string("Received Time:").place(216, 74));
    d.add(def::string("@t3b", use(PDT.RTIME)).place(216, 86, 60, 10));
    d.add(def::prompt("Comments:").place(8, 124));
    d.add(status(def::entry("@s40", use(PDT.COMMENTS)).place(66, 124, 170, 10), "Comments"));
    auto post = status(def::check("Post Item", use(PDT.POST)).place(66, 140, 60, 10), "Post Item");
    post.false_value = "";
    rt::add(d, kPost, post);
    d.add(def::line().place(4, 156, 292, 1));
    auto save = def::button("").place(246, 162, 22, 16);
    save.icon = "VLMSAVE.ICO";
    save.tip = "Save";
    save.default_button = true;
    rt::add(d, kSave, save);
    auto exit = def::button("").place(272, 162, 22, 16);
    exit.icon = "VLMCLOSE.ICO";
    exit.tip = "Exit";
    rt::add(d, kExit, exit);
    return f;
}

class ItemForm final : public ui::Form {
public:
    ItemForm() : Form(declaration()) {}

protected:
    void control_event(int control) override {
        rt::Window& w = window();
        if (control == kPrice) {
            PDT->ITMTOTAL = PDT->ITMQTY * PDT->ITMPRICE;
            w.display(kTotal);
            return;
        }
        if (control == kPost && w.event() == rt::Event::Accepted && !w.in_accept_all() && posted()) {
            SHOW_ERROR(ERROR_POSTED);
            PDT->POST = "1";
            w.display();
            w.select(kPost);
        }
    }

    // Save's press: a posted item refuses it; a ticked "Post Item" posts
    // the item and ends the form; else the ordinary save follows.
    bool before_pass() override {
        if (posted()) {
            SHOW_ERROR(ERROR_POSTED);
            window().select(kSave);
            return false;
        }
        const Stock* s = PDT->ITMTYPE == "H" ? &kHardware : PDT->ITMTYPE == "S" ? &kSoftware : nullptr;
        if (PDT->POST.blank() || !s) return true;
        POST_ITEM(*s);
        return false;
    }

private:
    static bool posted() { return PDT->STATUS == "P"; }

    // Why a posting stopped, to be told after its roll-back.
    enum class Refusal { none, framing, changed, stock_range, error };

    void POST_ITEM(const Stock& s) {
        rt::Table& t = table();
        const std::string before(t.record(), static_cast<std::size_t>(t.record_length()));
        Refusal why = Refusal::none;
        {
            rt::Transaction tx({&t});
            if (!tx) {
                why = Refusal::framing;
            } else {
                // Marked first: another station's change or posting of this
                // item since it was read refuses the whole posting.
                PDT->STATUS = "P";
                PDT->RDATE = rt::today();
                PDT->RTIME = rt::clock();
                const std::int32_t r = ri::RIUPDATE(FILEPRDT);
                if (r == 2) why = Refusal::changed;
                else if (r != 0) why = Refusal::error;
                else if (PDT->PRTYPE != "C" && !CHECK(s)) why = ADD_CAT(s);
                else why = POST(s);
                if (why == Refusal::none && !tx.commit()) why = Refusal::error;
            }
            if (why == Refusal::error || why == Refusal::framing) RISAVEERROR();
        }
        switch (why) {
        case Refusal::none:
            ri::discard_pending_warning();
            ITEM_CLOSE();
            return;
        case Refusal::framing:
            std::memcpy(t.record(), before.data(), before.size());
            STANDARDWARNING(warn::TransactionFraming, "Update", "FILEPRDT");
            break;
        case Refusal::changed:
            ri::show_pending_warning();  // the stored item is in the buffer now
            break;
        case Refusal::stock_range:
            std::memcpy(t.record(), before.data(), before.size());
            SHOW_ERROR("The stock of this item would pass 32767");
            break;
        case Refusal::error:
            std::memcpy(t.record(), before.data(), before.size());
            ri::discard_pending_warning();
            STANDARDWARNING(warn::InsertError);
            break;
        }
        window().display();
        window().select(kSave);
    }

    // CHECK_HARD / CHECK_SOFT: the inventory knows the item.
    static bool CHECK(const Stock& s) {
        rt::Table& inv = rt::table(*s.inventory);
        inv.clear();
        item(s).ITMNAME = PDT->ITMNAME;
        inv.get(s.inventory_by_name);
        return rt::table_error() == 0;
    }

    // POST_HARD / POST_SOFT: purchases add to the stock, credits take from
    // it; the last price replaces the stored one.
    static Refusal POST(const Stock& s) {
        if (!CHECK(s)) return Refusal::none;  // a credit of an item the inventory does not know
        FILEIVHW_Record& i = item(s);
        std::int64_t quantity = i.ITMQTY;
        if (PDT->PRTYPE == "P") quantity += PDT->ITMQTY;
        else if (PDT->PRTYPE == "C") quantity -= PDT->ITMQTY;
        if (quantity > INT16_MAX || quantity < INT16_MIN) return Refusal::stock_range;
        i.ITMQTY = static_cast<std::int16_t>(quantity);
        i.VITMNUM = std::to_string(PDT->VITMNUM.get());
        i.ITMPRICE = PDT->ITMPRICE;
        i.ITMTOTAL = i.ITMPRICE * i.ITMQTY;
        i.USRDATE = rt::today();
        i.USRTIME = rt::clock();
        i.USRID = USER_GROUP.UNAME;
        rt::table(*s.inventory).put();
        return rt::table_error() == 0 ? Refusal::none : Refusal::error;
    }

    // ADD_HWCAT / ADD_SWCAT with ADD_HWIVY / ADD_SWIVY: a purchased item the
    // inventory does not know, with its manufacturer and model or title.
    static Refusal ADD_CAT(const Stock& s) {
        rt::Table& makers = rt::table(*s.makers);
        makers.clear();
        maker(s).CATNAME = PDT->MAKE;
        makers.get(s.makers_by_name);
        if (rt::table_error() != 0 && !add_maker(s)) return Refusal::error;
        const std::int32_t number = maker(s).CATNUM;
        // A model already there is not added again.
        rt::Table& models = rt::table(*s.models);
        models.clear();
        model(s).CATNUM = number;
        model(s).TYNAME = PDT->ITMNAME;
        models.get(s.models_by_name);
        if (rt::table_error() != 0) {
            models.clear();
            model(s).CATNUM = number;
            model(s).TYNAME = PDT->ITMNAME;
            model(s).ATNUM = PDT->ATNUM;
            model(s).ATNAME = PDT->ATNAME;
            models.add();
            if (rt::table_error() != 0) return Refusal::error;
        }
        rt::Table& inv = rt::table(*s.inventory);
        inv.clear();
        FILEIVHW_Record& i = item(s);
        i.ITMNAME = PDT->ITMNAME;
        i.ITMQTY = PDT->ITMQTY;
        i.ITMPRICE = PDT->ITMPRICE;
        i.ITMTOTAL = PDT->ITMTOTAL;
        i.MAKENUM = static_cast<std::int16_t>(number);
        i.MAKE = PDT->MAKE;
        i.ATNUM = PDT->ATNUM;
        i.ATNAME = PDT->ATNAME;
        i.VNUM = static_cast<std::int16_t>(PDT->VNUM);
        i.VNAME = PDT->VNAME;
        i.VITMNUM = std::to_string(PDT->VITMNUM.get());
        i.EDATE = i.USRDATE = rt::today();
        i.ETIME = i.USRTIME = rt::clock();
        i.USRID = USER_GROUP.UNAME;
        inv.add();
        return rt::table_error() == 0 ? Refusal::none : Refusal::error;
    }

    // A new manufacturer numbered above the highest; a number taken meanwhile
    // is tried again with the next.
    static bool add_maker(const Stock& s) {
        rt::Table& makers = rt::table(*s.makers);
        for (int attempt = 0; attempt < 5; ++attempt) {
            makers.clear();
            makers.set(s.makers_by_number);
            makers.previous();
            const int e = rt::table_error();
            if (e != 0 && e != rt::code::end_of_records) return false;
            const std::int32_t highest = e == 0 ? maker(s).CATNUM.get() : 0;
            makers.clear();
            maker(s).CATNAME = PDT->MAKE;
            maker(s).CATNUM = highest + 1;
            makers.add();
            if (rt::table_error() == 0) return true;
            if (rt::table_error() != rt::code::duplicate) return false;
        }
        return false;
    }

    // A posting answers cancelled, as its caller expects.
    void ITEM_CLOSE() { end(response::Cancelled); }
};

}  // namespace

void FORMPRDT() { ItemForm().run(); }
