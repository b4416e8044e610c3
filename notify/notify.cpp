/*
 * Counts the calls and tickets waiting for one user and decides whether a pop-up is due. SYSNOTIFY
 * opens four tables, takes the user name and the module name from the first records of FILETMUR
 * and ILNDLGCL, and lets two filtered views do the counting. The module name then chooses one of
 * three splash procedures. These take no arguments: the counts travel in the globals CALL_HLD and
 * TICK_HLD, which must be filled before the splash runs and go back to 0 after it. A table that
 * cannot be opened or read through ends the run with nothing shown.
 */
#include "notify/notify.h"

#include <string>
#include <string_view>

#include "common/dictionary/catalog.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "common/services/splash.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/secrets.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"
#include "runtime/values/datetime.h"

std::int32_t CALL_HLD = 0;
std::int32_t TICK_HLD = 0;

namespace notify {
namespace {

// Registered and cleared as a whole; OPEN_FILES opens four of them, leaving out FILESTUP and
// FILEUSER.
const rt::TableDecl* const kTables[] = {&FILECSPT, &FILECSRV, &FILESTUP, &FILETMUR, &FILEUSER, &ILNDLGCL};

bool ok() { return rt::table_error() == rt::code::none; }

// Trailing blanks go before an exact comparison, so "New Call  " equals "New Call"; leading blanks
// stay, and an all-blank value becomes empty.
std::string clip(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A scan that cannot be read through: the run ends without a word.
struct Unreadable {};

// The rows of the view, each compared exactly: the keys that find them ignore case.
template <class Match>
std::int32_t count(rt::View& v, Match exact) {
    v.open();
    if (!ok()) throw Unreadable{};
    std::int32_t n = 0;
    v.set();
    for (v.next(); ok(); v.next())
        if (exact()) ++n;
    // The loop stops on any error, so only the end-of-records code proves that the total is
    // complete; without this test a partial count would pass for the whole.
    if (rt::table_error() != rt::code::end_of_records) throw Unreadable{};
    return n;
}

// A call counts when it is assigned to the user or to the shared name "Customer Support": two for
// the shared name and one for the user give 3.
std::int32_t SEARCH_HELPDESK(const std::string& user) {
    rt::Table& csr = rt::table(FILECSRV);
    csr.clear();
    const rt::FieldRef fields[] = {CSR.STATUS, CSR.ASNAME};
    rt::View v(csr, CSR_STAT_KEY, fields,
               rt::where::all_of({rt::where::eq(csr.field(CSR.STATUS), "New Call", true),
                                  rt::where::any_of({rt::where::eq(csr.field(CSR.ASNAME), "Customer Support", true),
                                                     rt::where::eq(csr.field(CSR.ASNAME), user, true)})}));
    return count(v, [&] {
        const std::string to = clip(CSR->ASNAME.str());
        return clip(CSR->STATUS.str()) == "New Call" && (to == "Customer Support" || to == user);
    });
}

// Unlike calls, tickets have no shared assignee, and one whose opening date lies ahead is left out
// until that day.
std::int32_t SEARCH_SUPPORT(const std::string& user) {
    rt::Table& csp = rt::table(FILECSPT);
    csp.clear();
    // Taken once, so the filter and the exact test agree on the date even when midnight passes
    // during the scan.
    const std::int64_t today = rt::today();
    const rt::FieldRef fields[] = {CSP.ASNAME, CSP.STATUS, CSP.OPNDATE};
    rt::View v(csp, CSP_AS_KEY, fields,
               rt::where::all_of({rt::where::eq(csp.field(CSP.ASNAME), user, true),
                                  rt::where::eq(csp.field(CSP.STATUS), "New Ticket", true),
                                  rt::where::le(csp.field(CSP.OPNDATE), today)}));
    return count(v, [&] {
        return clip(CSP->ASNAME.str()) == user && clip(CSP->STATUS.str()) == "New Ticket" && CSP->OPNDATE <= today;
    });
}

// The tables, opened shared without counting; false when one cannot be.
bool OPEN_FILES() {
    for (const rt::TableDecl* t : {&FILECSRV, &FILECSPT, &ILNDLGCL, &FILETMUR})
        if (!services::records::open(*t, 0x42)) return false;
    return true;
}

enum class Lines { Both, Calls, Tickets };

rt::WindowDef popup(const char* subtitle, Lines lines) {
    namespace def = rt::def;
    rt::WindowDef w;
    w.at = rt::Rect{0, 0, 204, 177};
    w.flags = rt::NoTitleBar | rt::Centered;
    w.font = {"MS Sans Serif", 8};
    constexpr long kBlue = 0xFF0000, kRed = 0x0000FF, kWhite = 0xFFFFFF;  // colours are 0xBBGGRR
    auto panel = def::panel().place(0, 0, 204, 177);
    panel.fill_color = kWhite;
    w.add(panel);
    auto text = [&](rt::ControlDef c, int y, int h, rt::fonts::Font f, long colour) {
        c.font = f;
        c.text_color = colour;
        c.fill_color = kWhite;
        w.add(c.place(10, y, 184, h));
    };
    text(def::string(services::kSplashFirstLine), 12, 18, {"Arial", 14, true, true}, kBlue);
    text(def::string(subtitle), 34, 14, {"Arial", 11, true}, kBlue);
    w.add(def::line().place(10, 52, 184, 1));
    text(def::string("@s25", rt::Use::string(TUR->UNAME.data(), 25)), 60, 14, {"MS Sans Serif", 12}, kBlue);
    int y = 84;
    // Each call binds the number to the global itself and moves y down by 36: with both lines the
    // first starts at 84 and the second at 120, while a single line starts at 84.
    auto line = [&](std::int32_t& hold, const char* what) {
        text(def::string("You Have"), y, 14, {"MS Sans Serif", 12}, kBlue);
        // Wide enough for any count: a large one is shown whole.
        auto number = def::string("@n_10", rt::Use::long_(&hold)).place(10, y + 16, 60, 14);
        number.font = rt::fonts::Font{"MS Sans Serif", 12, true};
        number.text_color = kRed;
        number.fill_color = kWhite;
        number.align = rt::Align::Right;
        w.add(number);
        text(def::string(what), y + 16, 14, {"MS Sans Serif", 12}, kBlue);
        // text() laid the caption across the full width, over the number, which fills x 10 to 70.
        // Moved to 76 with a width of 118, it still ends at 194.
        w.controls.back().at->x = 76;
        w.controls.back().at->w = 118;
        y += 36;
    };
    if (lines != Lines::Tickets) line(CALL_HLD, "New Help Desk Calls");
    if (lines != Lines::Calls) line(TICK_HLD, "New Support Tickets");
    w.add(def::line().place(10, 168, 184, 1));
    return w;
}

void show(const char* subtitle, Lines lines) {
    // Held until the card is done, because the card prints the user name from FILETMUR's record.
    services::TableUses uses{&FILETMUR};
    services::show_card(popup(subtitle, lines));
}

}  // namespace

std::span<const rt::TableDecl* const> tables() { return kTables; }

void init() {
    rt::keep_secret_settings();
    dict::clear_program_data();
    for (const rt::TableDecl* t : tables()) services::records::clear(*t);
    services::records::clear(dict::GFLATFILE);
    services::records::clear(dict::GINDEXFILE);
    CALL_HLD = 0;
    TICK_HLD = 0;
}

void MAIN() {
    services::register_tables(tables());
    SYSNOTIFY();
}

}  // namespace notify

void SYSNOTIFY() {
    using namespace notify;
    if (!OPEN_FILES()) return;
    std::int32_t COUNT1 = 0, COUNT2 = 0;
    services::records::read_first(FILETMUR);
    services::records::read_first(ILNDLGCL);
    const std::string user = clip(TUR->UNAME.str());
    try {
        COUNT1 = SEARCH_HELPDESK(user);
        COUNT2 = SEARCH_SUPPORT(user);
    } catch (const Unreadable&) {
        return;
    }
    const std::string module = clip(ILC->WKSNAME.str());
    void (*chosen)() = nullptr;
    // Each module answers only to its own counts: at HELP DESK, 0 calls and 4 tickets show
    // nothing. The module name must match in case too.
    if (module == kCustomerService && (COUNT1 > 0 || COUNT2 > 0)) chosen = SPLASHCSRV;
    else if (module == kHelpDesk && COUNT1 > 0) chosen = SPLASHHELP;
    else if (module == kSystemsSupport && COUNT2 > 0) chosen = SPLASHSUPT;
    if (chosen) {
        CALL_HLD = COUNT1;
        TICK_HLD = COUNT2;
        rt::beep(150, 16);
        chosen();
    }
    CALL_HLD = 0;
    TICK_HLD = 0;
}

void SPLASHCSRV() { notify::show("Customer Service Notification", notify::Lines::Both); }
void SPLASHHELP() { notify::show("Help Desk Notification", notify::Lines::Calls); }
void SPLASHSUPT() { notify::show("Systems Support Notification", notify::Lines::Tickets); }
