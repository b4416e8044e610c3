// UPDINAST: every internal asset number with the asset that holds it, in
// four orders; FORMINAS views one entry and can save nothing.
#include "asset_forms/internal_assets.h"
#include "runtime/core/control_names.h"

#include "common/dictionary/registries.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"

// Lists the internal asset table in four sort orders and shows one entry in a form that cannot
// save. declaration builds the list and internal_asset_form the form; the review flag given to
// internal_assets goes through both, so list and form share one look. The form's control numbers
// are fixed constants that have to agree with the order in which its controls are added.
ui::History HISTORY_INA;

namespace {

using rt::Align;
namespace def = rt::def;

ui::BrowseDecl declaration(bool review) {
    ui::BrowseDecl b;
    b.table = &FILEINAS;
    b.columns = {
        {INA.INASSET, {"Int.  Asset #", "@n_10B", 44, Align::Right, 0, Align::Center}},
        {INA.DEVNAME, {"Device", "@s20", 69, Align::Left, 0}},
        {INA.DEVTYPE, {"Type", "@s20", 55, Align::Left, 0}},
        {INA.MODEL, {"Model", "@s40", 63, Align::Left, 0}},
        {INA.MAKE, {"Make", "@s40", 64, Align::Left, 0}},
        {INA.ASSETID, {"Asset", "@n_10", 44, Align::Right, 0, Align::Center}},
        {INA.SERIALID, {"Serial ID", "@s15", 69, Align::Left, 0}},
        {INA.CNAME, {"Customer", "@s40", 80, Align::Left, 0}},
        {INA.DNAME, {"Department", "@s40", 160, Align::Left, 0}},
    };
    // Each sort belongs to the tab title at the same position in w.tabs below; the two lists have
    // to be changed together.
    b.sorts = {
        {.key = INA_IN_KEY, .locator = INA.INASSET},                           // "Internal Asset"
        {.key = INA_NM_KEY, .locator = INA.DEVNAME},                           // "Name"
        {.key = INA_TY_KEY, .locator = INA.DEVTYPE, .blank = {INA.DEVNAME}},   // "Type"
        {.key = INA_AS_KEY, .locator = INA.ASSETID},                           // "Asset #"
    };
    ui::RegisterWindow w{.title = "Internal Asset Number Database",
                         .icon = "VLMHARDW.ICO",
                         .help_keyword = "Assets Management",
                         .change_text = "&View",
                         .tabs = {"Internal Asset", "Name", "Type", "Asset #"},
                         .help_button = true,
                         .list_status = "Browsing Internal Assets Number Database",
                         .view_only = true};
    // Has to run before the block below, which looks up the Insert and Delete buttons by the
    // numbers and controls this call puts into b.
    ui::register_window(b, w);
    if (review) {  // Insert and Delete hidden; their keys and the pop-up still press them
        // Control numbers start at 1 and the vector at 0, hence the minus one: control 3 sits at
        // index 2. at() throws if the number has no control.
        b.window.controls.at(static_cast<std::size_t>(b.controls.insert - 1)).hidden = true;
        b.window.controls.at(static_cast<std::size_t>(b.controls.del - 1)).hidden = true;
    }
    b.open_counter = "UPDINAST";
    // review is captured by value because the lambda runs after this function has returned.
    b.form = [review] { ui::Form(asset_forms::internal_asset_form(review)).run(); };
    return b;
}

}  // namespace

namespace asset_forms {

// These follow from the order of adding: sheet 1, tab 2, then nine pairs of prompt and entry as 3
// to 20, which leaves 21 for OK and 22 for Cancel. One more field moves both up by two.
enum FormControl : int { kFirstEntry = 4, kOk = 21, kCancel = 22 };

ui::FormDecl internal_asset_form(bool review) {
    ui::FormDecl f;
    f.table = &FILEINAS;
    f.ok = kOk;
    f.cancel = kCancel;
    f.first = kFirstEntry;
    f.insert = false;
    f.del = false;
    // Its OK stays disabled and closing asks nothing: the machinery's "save
    // the changes?" would press OK for the person and write the entry.
    f.closing = ui::Closing::None;
    f.history = &HISTORY_INA;
    f.action = ui::ActionShown::Title;
    f.change_text = "Viewing Internal Assets # Database";

    rt::WindowDef& d = f.window;
    d.title = "View Internal Assets # Database";
    // The sheet and the buttons are placed from this width. OK, Cancel and Help start at 186, 234
    // and 282 in the plain look, and at 113, 161 and 209 in the review style.
    const int width = review ? 259 : 332;
    d.at = rt::Rect{10, 10, width, 185};
    d.font = {review ? "Arial" : "Times New Roman", 8};
    d.icon = "VLMHARDW.ICO";
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = "Assets Management";
    d.add(def::sheet().place(4, 4, width - 8, 156));
    d.add(def::tab("Information", 1));
    struct Entry {
        const char* prompt;
        // Null keeps the plain prompt in both looks.
        const char* other_prompt;  // the review style's, when it differs
        rt::FieldRef field;
        const char* picture;
        const char* message;
        int width;
    };
    // The order sets the place on the tab as well as the tab order, since each entry is put one
    // step below the one before.
    const Entry entries[] = {
        {"Internal Asset #:", nullptr, INA.INASSET, "@n_10B", "Internal Asset Number", 48},
        {"Device:", "Device Name:", INA.DEVNAME, "@s20", "Device Name", 84},
        {"Type:", "Asset Type:", INA.DEVTYPE, "@s20", "Device Name", 84},
        {"Asset Number:", nullptr, INA.ASSETID, "@n_10", "Asset Number", 48},
        {"Serial ID:", nullptr, INA.SERIALID, "@s15", "Serial Number", 64},
        {"Make:", nullptr, INA.MAKE, "@s40", "Product Make", 150},
        {"Model:", nullptr, INA.MODEL, "@s40", "Product Model", 150},
        {"Customer Name:", nullptr, INA.CNAME, "@s40", "Customer Name", 150},
        {"Department:", "Department Name:", INA.DNAME, "@s40", "Department Name", 150},
    };
    // Nine rows in steps of 14 put the last one at 24 + 8 * 14 = 136; with its height of 10 it
    // ends at 146, inside the sheet, which ends at 160.
    int y = 24;
    for (const Entry& e : entries) {
        // The condition groups as (review && e.other_prompt), so a review form without a second
        // wording falls back to the first, as for "Serial ID:".
        auto prompt = def::prompt(review && e.other_prompt ? e.other_prompt : e.prompt).place(14, y).inside(2);
        if (review) prompt.font = rt::fonts::Font{"Arial", 8, true};
        d.add(prompt);
        auto entry = def::entry(e.picture, ui::field_use(e.field)).place(90, y, e.width, 10).inside(2);
        entry.status_text = e.message;
        // Only the internal asset number gets its message as a tip too; the others show it as
        // status text alone.
        if (e.field == INA.INASSET) entry.tip = e.message;
        d.add(entry);
        y += 14;
    }
    auto ok = def::button("OK").place(width - 146, 164, 45, 14);
    ok.default_button = true;
    ok.disabled = true;
    // In the review style OK is hidden but still added, so that Cancel keeps number 22.
    ok.hidden = review;
    rt::add(d, kOk, ok);
    rt::add(d, kCancel, def::button("Cancel").place(width - 98, 164, 45, 14));
    auto help = def::button("Help").place(width - 50, 164, 45, 14);
    help.action = rt::StdAction::Help;
    d.add(help);
    return f;
}

}  // namespace asset_forms

void asset_forms::internal_assets(bool review) { ui::Browse(declaration(review)).run(); }

void UPDINAST() { asset_forms::internal_assets(false); }
// Opens the plain form directly, without the list.
void FORMINAS() { ui::Form(asset_forms::internal_asset_form(false)).run(); }
