// UPDHWMSG1 and UPDSWMSG1: a workstation's hardware and software upload
// messages, one list family; FORMHMSG and FORMSMSG view (and may edit) one
// message. Messages are written by the discovery client, so nothing here
// inserts or deletes one. UPDHWMSG and UPDSWMSG are the same lists over
// every workstation's messages.
#include <string>
#include <vector>

#include "asset_forms/choices.h"
#include "asset_forms/discovery.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "runtime/table/view.h"

// Declares two browse lists of upload messages, one over the hardware table and one over the
// software table, and the form that views a single message. hardware_list and software_list turn a
// Variant into a BrowseDecl: its flags choose the filter, the look and the form the list opens.
// message_form builds the matching FormDecl for either table in either look. The entry points at
// the end only pick a kind and a look and run the result. A workstation's list takes its
// workstation from the global CLIENTID, so that has to be set before the list runs.
ui::History HISTORY_EHW;
ui::History HISTORY_ESW;

namespace {

using rt::Align;
namespace def = rt::def;

rt::ListColumn text_column(const char* heading, const char* picture, int width) {
    return {heading, picture, width, Align::Left, 2};
}
rt::ListColumn date_column(const char* heading, const char* picture, int width) {
    return {heading, picture, width, Align::Center, 0, Align::Center};
}

// Which list of messages, in which look.
struct Variant {
    // False limits the list to the messages whose WKSID equals CLIENTID; true leaves the filter
    // unset.
    bool every = false;   // every workstation's
    // Changes the icon and the form that opens, but never which messages are listed.
    bool review = false;  // in the review style
};

// Both lists: view only, with Help; a workstation's in MS Sans Serif 8.
// Every workstation's: in the standard font, Insert and Delete hidden too,
// as in the review style, which shows the discovery icon.
ui::RegisterWindow message_window(const char* title, const char* icon, const char* help, std::vector<std::string> tabs,
                                  Variant v) {
    // The icon argument counts only outside the review style. The tabs are taken by value so that
    // they can be moved into the window.
    ui::RegisterWindow w{.title = title,
                         .icon = v.review ? "VLMDSCHS.ICO" : icon,
                         .help_keyword = help,
                         .change_text = "&View",
                         .tabs = std::move(tabs),
                         .help_button = true};
    if (!v.every) w.font = rt::fonts::Font{"MS Sans Serif", 8};
    w.view_only = true;
    // A workstation's list in the review style gets both settings: every is false, so the font is
    // set, and review is true, so one_row is set. Only the plain workstation list leaves one_row
    // false.
    w.one_row = v.every || v.review;
    return w;
}

ui::BrowseDecl hardware_list(Variant v = {}) {
    const bool every = v.every;
    ui::BrowseDecl b;
    b.table = &FILEERHW;
    b.columns = {
        {EHW.MAKE, text_column("Make", "@S40", 66)},          {EHW.MODEL, text_column("Model", "@S40", 60)},
        {EHW.SERIALID, text_column("Serial ID", "@S30", 56)}, {EHW.TYPE, text_column("Type", "@s20", 58)},
        {EHW.OTHER, text_column("Message", "@s40", 86)},      {EHW.USRDATE, date_column("Upload Date", "@d2", 47)},
        {EHW.CUSTNAME, text_column("Customer", "@S40", 80)},  {EHW.DEPTNAME, text_column("Department", "@S30", 80)},
        {EHW.WKSID, text_column("Workstation", "@S40", 80)},  // the table holds no workstation name
    };
    // One sort per tab, in the order of the tab titles given to message_window below: the third,
    // EHW_CS_KEY, belongs to "By Customer". Adding or moving a sort means doing the same to the
    // titles.
    b.sorts = {
        {.key = EHW_MK_KEY, .locator = EHW.MAKE, .blank = {EHW.MODEL}},
        {.key = EHW_TY_KEY, .locator = EHW.TYPE, .blank = {EHW.MAKE, EHW.MODEL, EHW.SERIALID}},
        {.key = EHW_CS_KEY, .locator = EHW.CUSTNAME},
        {.key = EHW_DP_KEY, .locator = EHW.DEPTNAME, .blank = {EHW.CUSTNAME}},
        {.key = EHW_DT_KEY, .locator = EHW.USRDATE, .blank = {EHW.MAKE, EHW.MODEL}},
    };
    ui::register_window(b, message_window("Asset Discovery Hardware Upload Messages", "VLMHARDW.ICO", "UPDHWMSG",
                                          {"By Make", "By Type", "By Customer", "By Department", "By Date"}, v));
    // Exact over the 60 characters, although every key of the table ignores case.
    if (!every) b.filter = [] { return rt::where::eq(rt::field(EHW.WKSID), CLIENTID.str()); };
    b.open_counter = every ? "UPDHWMSG" : "UPDHWMSG1";
    b.blank_keys = true;  // a message without customer or department comes first
    if (v.review)
        b.form = [] {
            // The declaration is built anew each time a message is opened. Nothing is captured
            // because table and look are fixed here; the other branch, FORMHMSG, runs the same
            // form with Look::Plain.
            ui::Form(asset_forms::message_form(asset_forms::Message::Hardware, asset_forms::Look::Review)).run();
        };
    else b.form = FORMHMSG;
    return b;
}

ui::BrowseDecl software_list(Variant v = {}) {
    const bool every = v.every;
    ui::BrowseDecl b;
    b.table = &FILEERSW;
    b.columns = {
        {ESW.SWWKNAME, text_column("Title", "@S40", 69)},      {ESW.MAKE, text_column("Make", "@S40", 63)},
        {ESW.SERIALID, text_column("License", "@S30", 68)},    {ESW.OTHER, text_column("Message", "@s40", 80)},
        {ESW.WKSNAME, text_column("Workstation", "@S40", 80)}, {ESW.WKSID, text_column("Client ID", "@S40", 80)},
        {ESW.USRDATE, date_column("Upload Date", "@d1", 80)},
    };
    // Four sorts for the four tab titles below, again matched by position: ESW_WK_KEY is third, as
    // is "By Workstation".
    b.sorts = {
        {.key = ESW_NM_KEY, .locator = ESW.SWWKNAME, .blank = {ESW.MAKE, ESW.WKSNAME}},
        {.key = ESW_MK_KEY, .locator = ESW.MAKE, .blank = {ESW.SWWKNAME, ESW.WKSNAME}},
        {.key = ESW_WK_KEY, .locator = ESW.WKSNAME, .blank = {ESW.MAKE, ESW.SWWKNAME}},
        {.key = ESW_DT_KEY, .locator = ESW.USRDATE, .blank = {ESW.MAKE, ESW.SWWKNAME, ESW.WKSNAME}},
    };
    ui::register_window(b, message_window("Asset Discovery Software Upload Messages", "VLMSOFTW.ICO", "UPDSWMSG",
                                          {"By Title", "By Make", "By Workstation", "By Date"}, v));
    // CLIENTID is read when the filter is called, not when the list is declared, since the lambda
    // captures nothing.
    if (!every) b.filter = [] { return rt::where::eq(rt::field(ESW.WKSID), CLIENTID.str()); };
    b.open_counter = every ? "UPDSWMSG" : "UPDSWMSG1";
    b.blank_keys = true;
    if (v.review)
        b.form = [] {
            ui::Form(asset_forms::message_form(asset_forms::Message::Software, asset_forms::Look::Review)).run();
        };
    else b.form = FORMSMSG;
    return b;
}

// One field of a message form: where it stands on the tab, and in which
// turn the tab order reaches it.
struct Entry {
    const char* prompt;
    rt::FieldRef field;
    const char* picture;
    // row counts from 0 at the top of the tab and two entries may share one; x is the left edge of
    // the field itself, from which the place of the prompt is derived.
    int row, x, width;
    // Null leaves the control's own status text untouched.
    const char* status = nullptr;
};

// kFieldX also marks the main column: an entry standing there has its prompt at kPromptX, any
// other has it 46 units to its left.
constexpr int kFieldX = 64, kPromptX = 12;

}  // namespace

namespace asset_forms {

// The first entry of the tab order.
enum MessageControl : int { kFirstEntry = 4 };

// Serves both tables and both looks, so that the four forms differ only in the values chosen here.
// Controls are numbered from 1 in the order they are added, and f.first, f.ok and f.cancel depend
// on that order.
ui::FormDecl message_form(Message kind, Look look) {
    const bool hardware = kind == Message::Hardware;
    ui::FormDecl f;
    f.table = hardware ? &FILEERHW : &FILEERSW;
    f.insert = false;
    f.del = false;
    f.closing = ui::Closing::None;  // Cancel and the close box save nothing and ask nothing
    // The declaration keeps a pointer, which stays valid because both histories are globals. Each
    // table has its own.
    f.history = hardware ? &HISTORY_EHW : &HISTORY_ESW;
    f.action = ui::ActionShown::Title;
    f.change_text = hardware ? "Viewing Hardware Upload Messages" : "Viewing Software Upload Messages";

    rt::WindowDef& d = f.window;
    d.title = hardware ? "Discovery Hardware Upload Messages" : "Discovery Software Upload Messages";
    d.at = rt::Rect{10, 10, 236, 182};
    const bool review = look == Look::Review;
    d.font = {review ? "Arial" : "MS Sans Serif", 8};
    d.icon = review ? (hardware ? "VLMDSCHS.ICO" : "VLMDSCSS.ICO") : (hardware ? "VLMHARDW.ICO" : "VLMSOFTW.ICO");
    d.flags = rt::MdiChild | rt::Resizable | rt::SystemMenu;
    d.help_keyword = hardware ? "FORMHMSG" : "FORMSMSG";
    d.add(def::sheet().place(4, 4, 228, 154));
    d.add(def::tab(hardware ? "General" : "Information", 1));

    // In tab order; `row` is where each stands, top to bottom.
    std::vector<Entry> entries;
    if (hardware) {
        // The order here is the tab order, not the layout: Customer comes first and gets the
        // focus, yet stands on row 4 at y = 24 + 4 * 13 = 76, below Make on row 0 at y = 24.
        entries = {
            {"&Customer:", EHW.CUSTNAME, "@S40", 4, kFieldX, 160},
            {"&Department:", EHW.DEPTNAME, "@S30", 5, kFieldX, 120},
            {"&Make:", EHW.MAKE, "@S40", 0, kFieldX, 160},
            {"&Model:", EHW.MODEL, "@S40", 1, kFieldX, 160},
            {"&Serial ID:", EHW.SERIALID, "@S30", 2, kFieldX, 120},
            {"Type:", EHW.TYPE, "@s20", 3, kFieldX, 84},
            {"&Client ID:", EHW.WKSID, "@S40", 6, kFieldX, 160},
            {"&Message:", EHW.OTHER, "@s40", 7, kFieldX, 160},
            {"Upload Date:", EHW.USRDATE, "@d2", 8, kFieldX, 50, "Last Modify Date"},
            {"Upload Time:", EHW.USRTIME, "@t3", 8, 168, 40, "Last Modify Time"},
            {"User ID:", EHW.USRID, "@s10", 9, kFieldX, 44, "Last Modify User ID"},
        };
    } else {
        // Here tab order and layout agree: every entry has a row of its own and stands in the main
        // column.
        entries = {
            {"&Title:", ESW.SWWKNAME, "@S40", 0, kFieldX, 160},
            {"M&ake:", ESW.MAKE, "@S40", 1, kFieldX, 160},
            {"&License:", ESW.SERIALID, "@S30", 2, kFieldX, 120},
            {"&Client ID:", ESW.WKSID, "@S40", 3, kFieldX, 160},
            {"&Workstation:", ESW.WKSNAME, "@S40", 4, kFieldX, 160},
            {"&Message", ESW.OTHER, "@s40", 5, kFieldX, 160},
            {"Upload Date:", ESW.USRDATE, "@d2", 6, kFieldX, 50, "Last Modify Date"},
            {"Upload Time:", ESW.USRTIME, "@t3", 7, kFieldX, 40, "Last Modify Time"},
            {"User ID:", ESW.USRID, "@s10", 8, kFieldX, 44, "Last Modify User ID"},
        };
    }
    for (const Entry& e : entries) {
        const int y = 24 + e.row * 13;
        // The hardware form's Upload Time is the one entry off the main column: with x = 168 its
        // prompt starts at 122, just right of the date field on the same row, which ends at 64 +
        // 50 = 114.
        auto prompt = def::prompt(e.prompt).place(e.x == kFieldX ? kPromptX : e.x - 46, y).inside(2);
        if (review) prompt.font = rt::fonts::Font{"Arial", 8, true};
        d.add(prompt);
        auto entry = def::entry(e.picture, ui::field_use(e.field)).place(e.x, y, e.width, 10).inside(2);
        if (e.status) entry.status_text = e.status;
        d.add(entry);
    }
    // The sheet is control 1, the tab 2 and the first prompt 3, so the first entry is 4. Another
    // control added before the loop would shift it.
    f.first = kFirstEntry;
    // Counted rather than fixed because the tables have different numbers of entries: 11 hardware
    // entries make 2 + 22 controls, so OK is 25 - 0 = 25 only if none are dropped; taken from the
    // list size, it follows any change of entries.
    const int ok = static_cast<int>(d.controls.size()) + 1;
    auto ok_button = def::button("OK").place(88, 162, 45, 14);
    ok_button.default_button = true;
    d.add(ok_button);
    // Has to be added directly after OK, since f.cancel is set to ok + 1.
    d.add(def::button("Cancel").place(136, 162, 45, 14));
    auto help = def::button("Help").place(184, 162, 45, 14);
    help.action = rt::StdAction::Help;
    d.add(help);
    f.ok = ok;
    f.cancel = ok + 1;
    return f;
}

}  // namespace asset_forms

void UPDHWMSG1() { ui::Browse(hardware_list()).run(); }
void UPDSWMSG1() { ui::Browse(software_list()).run(); }
// review stays false here, so a list over every workstation opens the plain form.
void asset_forms::run_every_message_list(Message kind) {
    const Variant every{.every = true};
    ui::Browse(kind == Message::Hardware ? hardware_list(every) : software_list(every)).run();
}
// every stays false here, so CLIENTID limits this list in either style.
void asset_forms::run_message_list(Message kind, const asset_forms::Choices& choices) {
    const Variant v{.review = choices.review_style};
    ui::Browse(kind == Message::Hardware ? hardware_list(v) : software_list(v)).run();
}
void FORMHMSG() { ui::Form(asset_forms::message_form(asset_forms::Message::Hardware, asset_forms::Look::Plain)).run(); }
void FORMSMSG() { ui::Form(asset_forms::message_form(asset_forms::Message::Software, asset_forms::Look::Plain)).run(); }
