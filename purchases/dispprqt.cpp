// DISPPRQT: an archived purchase request looked at, never changed, with its
// items listed inside the view; DISPPRDT: one of those items. Neither has a
// save, and closing asks nothing.
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"
#include "purchases/purchase_window.h"
#include "purchases/purchases.h"
#include "runtime/core/control_names.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;

enum Control : int { kItems = 34, kView = 43, kNotes = 45, kPrint = 46, kExit = 48 };

// A control number no control has: the next one keeps its number.
rt::ControlDef unused() {
    // Hidden, yet still added to the window, so it uses up one number.
    auto c = def::string("");
    c.hidden = true;
    return c;
}

ui::BrowseDecl items_declaration() {
    ui::BrowseDecl b = purchases::purchase_items(true);
    // The list draws no controls of its own choosing: it is tied to the list box and the View
    // button of the request's window. View, as its change button, leads to DISPPRDT.
    b.controls = {.list = kItems, .change = kView};
    b.form = DISPPRDT;
    return b;
}

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.table = &FILEPRSM;
    f.also = {&FILEPRDT};
    f.cancel = kExit;
    f.first = kItems;
    f.insert = false;
    f.del = false;
    f.refuse_unopened = true;
    f.closing = ui::Closing::None;
    f.view = true;

    rt::WindowDef& d = f.window;
    d.title = "Archive Purchase Requests";
    d.at = rt::Rect{10, 10, 380, 250};
    d.icon = "VLMPURCH.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto shown = [&](const char* label, rt::FieldRef field, const char* picture, int x, int y, int gap, int w) {
        // Adds two controls, the label and then the field, so each call moves the numbering on by
        // two.
        purchases::add_shown(d, label, field, picture, x, y, gap, w);
    };
    const auto icon = &purchases::icon_button;
    purchases::add_purchase_header(d);
    shown("Due Date:", PSM.PDATE, "@d1b", 8, 78, 36, 44);
    shown("Inv #:", PSM.VORDER, "@n_10b", 94, 78, 24, 48);
    shown("P.O. #:", PSM.IORDER, "@n_10b", 172, 78, 28, 48);
    shown("Total:", PSM.GTOTAL, "@n$12.2", 282, 78, 26, 62);
    auto list = def::list(nullptr, {}).place(4, 94, 372, 110);
    list.status_text = "Browsing Purchase Request Items";
    rt::add(d, kItems, list);
    shown("Cls Date:", PSM.CDATE, "@d1b", 8, 212, 34, 44);
    shown("Cls Time:", PSM.CTIME, "@t3b", 92, 212, 34, 36);
    shown("Days Open", PSM.OPNDAYS, "@n_3", 8, 226, 40, 20);
    shown("Days Wait:", PSM.WAITDAYS, "@n_3", 92, 226, 40, 20);
    auto view = def::button("&View").place(174, 212, 44, 14);
    view.tip = "View";
    rt::add(d, kView, view);
    d.add(def::line().place(226, 208, 1, 36));
    rt::add(d, kNotes, icon(234, 224, "Purchase Request Notes", "NOTEPAD.ICO"));
    auto print = icon(258, 224, "Print", "VLMPRINT.ICO");
    print.status_text = "Print Purchase Request";
    rt::add(d, kPrint, print);
    d.add(unused());  // no save
    rt::add(d, kExit, icon(350, 224, "Exit", "VLMCLOSE.ICO"));

    // DISPNOTE reads the comments from the same request buffer this view shows, so it needs no
    // number passed to it.
    f.children = {{.button = kNotes, .procedure = DISPNOTE}};
    return f;
}

class ArchivedRequestView final : public ui::Form {
public:
    // The form is built from its declaration first and the list second; add_list then joins them,
    // so that the items run inside this window.
    ArchivedRequestView() : Form(declaration()), items_(items_declaration()) { add_list(items_); }

protected:
    bool event() override {
        rt::Window& w = window();
        // Only an accepted press of Print is taken, and true reports it as handled. For other
        // events false leaves them to the form.
        if (w.field() == kPrint && w.event() == rt::Event::Accepted) {
            // PRQTHOLD is the shared value that PRTAPRQT prints from. The thread started here is
            // handed its own copy, so a later change of PRQTHOLD cannot alter which request it
            // prints.
            PRQTHOLD = PSM->PRNUM;
            // The number travels with the thread, whatever the view does next.
            rt::start([number = PRQTHOLD] { print_archived_purchase_request(number); });
            return true;
        }
        return false;
    }

private:
    ui::Browse items_;
};

// The same counting as above: labels, values and the group frame take 1 to 27, the hidden filler
// is 28 and Exit is 29.
enum ItemControl : int { kItemExit = 29 };

ui::FormDecl item_declaration() {
    ui::FormDecl f;
    f.table = &FILEPRDT;
    f.cancel = kItemExit;
    // With the fields shown as plain strings, Exit is the one control that can take the focus, so
    // it is both the first and the cancel control.
    f.first = kItemExit;
    f.insert = false;
    f.del = false;
    f.refuse_unopened = true;
    f.closing = ui::Closing::None;
    f.view = true;

    rt::WindowDef& d = f.window;
    d.title = "Archived Purchase Request Item";
    d.at = rt::Rect{20, 20, 300, 170};
    d.icon = "VLMRESRC.ICO";
    d.flags = rt::MdiChild | rt::SystemMenu;
    const auto use = &ui::field_use;
    auto label = [&](const char* text, int x, int y) { d.add(def::string(text).place(x, y)); };
    auto value = [&](rt::FieldRef field, const char* picture, int x, int y, int w) {
        d.add(def::string(picture, use(field)).place(x, y, w, 10));
    };
    label("Item Name:", 8, 8);
    value(PDT.ITMNAME, "@s35", 66, 8, 140);
    label("Vendor #:", 8, 22);
    value(PDT.VITMNUM, "@n_10b", 66, 22, 50);
    label("Manufacturer:", 8, 36);
    value(PDT.MAKE, "@s35", 66, 36, 140);
    label("Quantity:", 8, 50);
    value(PDT.ITMQTY, "@n_4b", 66, 50, 30);
    // Two labels come before their two values here, giving labels 9 and 10 and values 11 and 12.
    // The positions on screen do not depend on that order, but the control numbers do.
    label("Vendor Name:", 8, 64);
    label("Price:", 8, 78);
    value(PDT.VNAME, "@s35", 66, 64, 140);
    value(PDT.ITMPRICE, "@n$10.2b", 66, 78, 50);
    label("Asset Type:", 8, 92);
    value(PDT.ATNAME, "@s20", 66, 92, 90);
    label("Total:", 8, 106);
    value(PDT.ITMTOTAL, "@n$11.2", 66, 106, 50);
    d.add(def::group("Purchase Information").place(4, 120, 292, 24));  // the comments under the rest
    label("Comments:", 10, 130);
    value(PDT.COMMENTS, "@s40", 66, 130, 170);
    label("Type:", 212, 8);
    value(PDT.ITMTYPE, "@s3", 262, 8, 20);
    label("Status:", 212, 22);
    value(PDT.STATUS, "@s3", 262, 22, 20);
    label("Received Date:", 212, 36);
    value(PDT.RDATE, "@d1b", 212, 48, 60);
    label("Received Time:", 212, 64);
    value(PDT.RTIME, "@t3b", 212, 76, 60);
    d.add(unused());  // no save
    rt::add(d, kItemExit, purchases::icon_button(272, 148, "Exit", "VLMCLOSE.ICO"));
    return f;
}

}  // namespace

void DISPPRQT() { ArchivedRequestView().run(); }

// The plain form is enough, as an item has no list and no print button to handle.
void DISPPRDT() { ui::Form(item_declaration()).run(); }
