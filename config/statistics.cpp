// UPDHWSTAT and UPDSWSTAT: the counts the discovery client records for its
// uploads, hardware in the shared FILEVRHW and software in the
// workstation's IMPTVRSW; FORMHSTAT and FORMSSTAT view one row. The client
// writes the rows, so nothing here adds or deletes one.
#include "config/statistics.h"

#include <string>
#include <vector>

#include "common/dictionary/discovery.h"
#include "common/ui/browse.h"
#include "common/ui/form.h"

// One history for each table, kept outside the forms because a form lasts for a single call.
// Values remembered in one call are thus still there in the next, and hardware and software values
// do not mix.
ui::History HISTORY_VHW;
ui::History HISTORY_IVS;

namespace {

using rt::Align;
namespace def = rt::def;

// The fields of one statistics table, in record order.
struct Fields {
    // Filled by position with nine references of one type, so a wrong order would compile and show
    // one count under another's prompt. FOURTH is the count that differs by table: REJECT for
    // hardware, DELETE for software.
    rt::FieldRef DBASE, READ, FOUND, WRITE, FOURTH, WKSID, USRDATE, USRTIME, USRID;
};

// Describes one table's list and its form together, so list() and form() hold no case for hardware
// or software. Another statistics table would need only another function that returns a Member.
struct Member {
    const rt::TableDecl* table;
    Fields f;
    const char* title;
    const char* icon;
    const char* help;
    std::vector<std::string> tabs;
    std::vector<ui::SortOrder> sorts;  // one per tab, then the first again for no tab
    std::vector<ui::BrowseColumn> columns;
    const char* counter;
    void (*form)();
    // The form.
    const char* form_title;
    const char* viewing;
    const char* form_help;
    const char* database_prompt;
    const char* fourth_prompt;
    // Points at one of the two globals above and does not own it.
    ui::History* history;
};

rt::ListColumn text(const char* heading, const char* picture, int width) {
    return {heading, picture, width, Align::Left, 2};
}
// Both heading and values are centred, while right() below centres only the heading and sets the
// values to the right.
rt::ListColumn centred(const char* heading, const char* picture, int width) {
    return {heading, picture, width, Align::Center, 0, Align::Center};
}
rt::ListColumn right(const char* heading, const char* picture, int width) {
    return {heading, picture, width, Align::Right, 2, Align::Center};
}

// Gives three tabs but four orders: database, date, client, and database again for the case
// without a tab. A new tab needs its order put before that last one, in the same place as the tab.
Member hardware() {
    const Fields f{VHW.DBASE, VHW.READ, VHW.FOUND, VHW.WRITE, VHW.REJECT, VHW.WKSID, VHW.USRDATE, VHW.USRTIME, VHW.USRID};
    return {&FILEVRHW,
            f,
            "Asset Discovery Hardware Upload Statistics",
            "VLMHARDW.ICO",
            "UPDHWSTATS",
            {"By Database", "By Date", "By Client ID"},
            {{.key = VHW_DB_KEY, .locator = VHW.DBASE, .blank = {VHW.WKSID}},
             {.key = VHW_DT_KEY, .locator = VHW.USRDATE, .blank = {VHW.DBASE, VHW.WKSID}},
             {.key = VHW_WK_KEY, .locator = VHW.WKSID, .blank = {VHW.DBASE}},
             {.key = VHW_DB_KEY, .locator = VHW.DBASE, .blank = {VHW.WKSID}}},
            {{VHW.DBASE, text("Database", "@S30", 76)},
             {VHW.READ, centred("READ", "@N_6B", 29)},
             {VHW.FOUND, centred("FOUND", "@n_6B", 31)},
             {VHW.WRITE, centred("WRITE", "@N_6B", 32)},
             {VHW.REJECT, centred("REJECT", "@N_6B", 31)},
             {VHW.USRDATE, centred("Upload Date", "@d1", 44)},
             {VHW.USRTIME, centred("Time", "@t3", 36)},
             {VHW.WKSID, text("Client ID", "@S40", 86)},  // the first 40 of its 60 characters
             {VHW.USRID, text("User ID", "@s8", 44)}},
            "UPDHWSTAT",
            FORMHSTAT,
            "Asset Discovery Hardware Statistics",
            "View Hardware Upload Statistics",
            "FORMHSTAT",
            "&Database",
            "&REJECT:",
            &HISTORY_VHW};
}

// Two tabs and so three orders, as this list has none by client. The columns are its own too: date
// and time are set to the right here and centred in the hardware list.
Member software() {
    const Fields f{IVS.DBASE, IVS.READ, IVS.FOUND, IVS.WRITE, IVS.DELETE, IVS.WKSID, IVS.USRDATE, IVS.USRTIME, IVS.USRID};
    return {&IMPTVRSW,
            f,
            "Asset Discovery Software Upload Statistics",
            "VLMSOFTW.ICO",
            "UPDSWSTATS",
            {"By Database", "By Date"},
            {{.key = IVS_DB_KEY, .locator = IVS.DBASE},
             {.key = IVS_DT_KEY, .locator = IVS.USRDATE, .blank = {IVS.DBASE}},
             {.key = IVS_DB_KEY, .locator = IVS.DBASE}},
            {{IVS.DBASE, text("Database", "@S30", 80)},
             {IVS.READ, centred("READ", "@N_6B", 28)},
             {IVS.FOUND, centred("FOUND", "@n_6B", 33)},
             {IVS.WRITE, centred("WRITE", "@N_6B", 33)},
             {IVS.DELETE, centred("DELETE", "@N_6B", 35)},
             {IVS.USRDATE, right("Upload Date", "@d2", 47)},
             {IVS.USRTIME, right("Time", "@t3", 36)},
             {IVS.WKSID, text("Client ID", "@S40", 80)},
             {IVS.USRID, text("User ID", "@s8", 44)}},
            "UPDSWSTAT",
            FORMSSTAT,
            "Asset Discovery Software Upload Statistics",
            "Viewing Software Upload Statistics",
            "FORMSSTAT",
            "&Database:",
            "&REJECT:",
            &HISTORY_IVS};
}

// View the default; Insert and Delete hidden and disabled, still pressed
// by their keys and the pop-up menu. No rights check.
ui::BrowseDecl list(const Member& m) {
    ui::BrowseDecl b;
    b.table = m.table;
    b.columns = m.columns;
    b.sorts = m.sorts;
    ui::register_window(b, {.title = m.title,
                            .icon = m.icon,
                            .help_keyword = m.help,
                            .change_text = "&View",
                            .tabs = m.tabs,
                            .help_button = true,
                            .view_only = true,
                            .one_row = true});
    b.open_counter = m.counter;
    // The form is a function without arguments that builds its own Member again, so the list and
    // the form share no Member object.
    b.form = m.form;
    return b;
}

// Inserts and deletes are not served; OK saves only what the history
// recall changed.
enum Control : int { kFirstEntry = 4 };

// The controls are numbered as they are added: sheet 1, tab 2, then a prompt and an entry for each
// field, so the first entry is 4 and the second 6.
ui::FormDecl form(const Member& m) {
    ui::FormDecl f;
    f.table = m.table;
    // Refused by the form as well, because the list's hidden buttons can still be pressed by their
    // keys.
    f.insert = false;
    f.del = false;
    f.closing = ui::Closing::None;
    f.history = m.history;
    f.action = ui::ActionShown::Title;
    f.change_text = m.viewing;

    rt::WindowDef& d = f.window;
    d.title = m.form_title;
    d.at = rt::Rect{10, 10, 236, 170};
    d.font = {"Times New Roman", 8};
    d.icon = m.icon;
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = m.form_help;
    d.add(def::sheet().place(4, 4, 228, 142));
    d.add(def::tab("Information", 1));
    // One row of the form. Only the right alignment and the status text have defaults, so a plain
    // row stops after its width.
    struct Entry {
        const char* prompt;
        rt::FieldRef field;
        const char* picture;
        int width;
        bool right = false;
        const char* hint = nullptr;
    };
    // The order here is the order on the screen and of the control numbers. The first row must
    // stay an entry that can take the focus, as the form starts there.
    const Entry entries[] = {
        {m.database_prompt, m.f.DBASE, "@S30", 120},
        {"&READ:", m.f.READ, "@N_6B", 36, true},
        {"FOUND:", m.f.FOUND, "@n_6B", 36},
        {"&WRITE:", m.f.WRITE, "@N_6B", 36, true},
        {m.fourth_prompt, m.f.FOURTH, "@N_6B", 36, true},
        {"&Client ID:", m.f.WKSID, "@S40", 160},
        {"Upload Date:", m.f.USRDATE, "@d1", 50, false, "Last Modify Date"},
        {"Upload Time:", m.f.USRTIME, "@t1", 40, false, "Last Modify Time"},
        {"User ID:", m.f.USRID, "@s8", 44, false, "Last Modify User ID"},
    };
    // Rows are 13 apart and 10 high. The ninth starts at 22 + 8 * 13 = 126 and ends at 136, inside
    // the sheet, which ends at 146. A tenth would end at 149 and run over its edge.
    int y = 22;
    for (const Entry& e : entries) {
        d.add(def::prompt(e.prompt).place(12, y).inside(2));
        auto entry = def::entry(e.picture, ui::field_use(e.field)).place(64, y, e.width, 10).inside(2);
        // Stops typing in the entry, though the field is still bound to the record.
        entry.readonly = true;
        if (e.right) entry.align = Align::Right;
        // A null hint leaves the status text as def::entry made it.
        if (e.hint) entry.status_text = e.hint;
        d.add(entry);
        y += 13;
    }
    f.first = kFirstEntry;
    auto ok = def::button("OK").place(88, 150, 45, 14);
    ok.default_button = true;
    // The number comes from add() itself, so OK and Cancel stay right when a row is added to
    // entries, unlike kFirstEntry, which is fixed.
    f.ok = d.add(ok);
    f.cancel = d.add(def::button("Cancel").place(136, 150, 45, 14));
    auto help = def::button("Help").place(184, 150, 45, 14);
    help.action = rt::StdAction::Help;
    d.add(help);
    return f;
}

}  // namespace

// The Member is a temporary that lasts until the whole statement ends, run() included, so it
// outlives the list built from it. The same holds for the three below.
void UPDHWSTAT() { ui::Browse(list(hardware())).run(); }
void UPDSWSTAT() { ui::Browse(list(software())).run(); }
void FORMHSTAT() { ui::Form(form(hardware())).run(); }
void FORMSSTAT() { ui::Form(form(software())).run(); }
