/*
 * Describes a one-tab window over a single registry row and leaves its whole running to the
 * generic form, with no subclass of its own. Each call of FORMIPAD builds the declaration afresh,
 * while the history it points to is one object that outlives the forms.
 */
#include "masters/formipad.h"
#include "runtime/core/control_names.h"

#include "common/dictionary/registries.h"
#include "common/dictionary/values.h"

ui::History HISTORY_IPA;

namespace {

namespace def = rt::def;

// Numbers given by the order of adding: sheet 1, tab 2, then a prompt and an entry for each row.
// The first entry is therefore 4, nine rows end at 20, and the buttons take 21 and 22. A row added
// to the table below moves both buttons.
enum Control : int { kFirst = 4, kOk = 21, kCancel = 22 };

ui::FormDecl declaration() {
    ui::FormDecl f;
    f.table = &FILEIPAD;
    f.ok = kOk;
    f.cancel = kCancel;
    f.first = kFirst;
    f.insert = false;
    f.del = false;
    f.closing = ui::Closing::None;
    f.history = &HISTORY_IPA;
    f.action = ui::ActionShown::Title;
    f.change_text = "Viewing IP Address Record";

    rt::WindowDef& d = f.window;
    d.title = "Update IP Address Database";
    d.at = rt::Rect{10, 10, 332, 182};
    d.icon = "VLMHARDW.ICO";
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = "FORMIPAD";
    d.add(def::sheet().place(4, 4, 324, 154));
    d.add(def::tab("Information", 1));
    struct Entry {
        const char* prompt;
        rt::FieldRef field;
        const char* picture;
        const char* message;
        int width;
    };
    const Entry entries[] = {
        {"Device:", IPA.DEVNAME, "@s20", "Device Name", 84},
        {"Type:", IPA.DEVTYPE, "@s20", "Device Name", 84},
        {"Asset Number:", IPA.ASSETID, "@n_10", "Asset Number", 48},
        {"Internal Asset #:", IPA.INASSET, "@n_6", "Internal Asset Number", 32},
        {"Make:", IPA.MAKE, "@s40", "Product Make", 160},
        {"Model:", IPA.MODEL, "@s40", "Product Model", 160},
        {"IP Address:", IPA.IPADDRESS, dict::IP_PICTURE, "IP Address", 72},
        {"Customer Name:", IPA.CNAME, "@s40", "Customer Name", 160},
        {"Dept Name:", IPA.DNAME, "@s40", "Department Name", 160},
    };
    // Rows are 14 apart, so the ninth starts at 24 + 8 * 14 = 136 and ends at 146, inside the
    // sheet's lower edge at 158.
    int y = 24;
    for (const Entry& e : entries) {
        // 2 is the control number of the tab, so the tab has to stay the second control added.
        d.add(def::prompt(e.prompt).place(14, y).inside(2));
        auto entry = def::entry(e.picture, ui::field_use(e.field)).place(90, y, e.width, 10).inside(2);
        entry.status_text = e.message;
        if (e.field == IPA.INASSET || e.field == IPA.IPADDRESS) entry.tip = e.message;
        d.add(entry);
        y += 14;
    }
    auto ok = def::button("OK").place(232, 162, 45, 14);
    ok.default_button = true;
    rt::add(d, kOk, ok);
    rt::add(d, kCancel, def::button("Cancel").place(282, 162, 45, 14));
    return f;
}

}  // namespace

void FORMIPAD() { ui::Form(declaration()).run(); }
