/*
 * Builds a program's frame window and runs it, from start-up to the event loop. init_program
 * clears the shared state and keeps the title that refusal messages quote later; start_program
 * then checks the workstation directory and the data files before it installs tables, rules and
 * procedures. frame_window and frame_actions must be given the same menu and toolbar tables,
 * because run_frame finds the chosen action purely by its position in them. The loop itself starts
 * nothing: it passes the action to the caller's `chosen`.
 */
#include "common/services/frame.h"

#include <cctype>
#include <utility>

#include "common/dictionary/layer.h"
#include "common/dictionary/catalog.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/services/signon.h"
#include "common/services/splash.h"
#include "common/services/warnings.h"
#include "runtime/table/places.h"
#include "runtime/core/secrets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "common/services/records.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"

namespace services {
namespace {

// Seven names of nine characters each, padded with blanks, so that a day is found by
// multiplication: weekday 3 starts at 27 and reads "Wednesday". Sunday has to be weekday 0. A
// changed name must keep its width of nine.
constexpr const char DISPLAYDAYSTRING[] = "Sunday   Monday   Tuesday  WednesdayThursday Friday   Saturday ";
static_assert(sizeof DISPLAYDAYSTRING == 63 + 1);

// A picture that does not compile gives an empty string, so the status zone stays blank instead of
// the program failing.
std::string picture_text(const char* picture, double value) {
    auto p = rt::Picture::compile(picture);
    return p ? rt::format(*p, value) : std::string();
}

// Goes down through the submenus as well, so one call on the top list reaches items at any depth.
void set_all(std::vector<rt::MenuItemDef>& items, bool disabled) {
    for (auto& m : items) {
        m.disabled = disabled;
        set_all(m.items, disabled);
    }
}

}  // namespace

// The user table is tested first: when both records are lacking, only the user error is reported.
// Both record buffers are overwritten by the reads.
std::string CHECK_FILES() {
    records::read_first(FILEUSER);
    if (USR->USERID.blank()) return "User Database Error";
    records::read_first(FILESTUP);
    if (STP->CMPNAME.blank()) return "Company Database Error";
    return {};
}

void show_access_error(std::string_view text) { show_access_error(text, rt::Icon::Exclamation); }

void show_access_error(std::string_view text, rt::Icon icon) {
    rt::beep(150, 16);
    rt::message(text, "Access Error", icon);
}

namespace {
// Built on the first call, so the title already exists, though empty, for code that asks before
// init_program has set it.
std::string& title_of_program() {
    static std::string title;
    return title;
}
}  // namespace

const std::string& program_title() { return title_of_program(); }

std::string right_refused(std::string_view flag) {
    // The words of the users' form for each right.
    static constexpr std::pair<std::string_view, std::string_view> kRights[] = {
        {"ADMGRP", "Sys Administration"}, {"ASSTGRP", "Resources and Assets"}, {"SYSGRP", "Sys Config Mnmgt"},
        {"SVCGRP", "Customer Service"},   {"USRGRP1", "Asset Discovery"},      {"USRGRP3", "Decision Support"},
        {"SPRGRP", "Supervisor"},         {"APRGRP", "Resource Approval"},
    };
    // A flag that is not in the table is shown as it was passed; "SPRGRP" becomes "Supervisor".
    std::string_view right = flag;
    for (const auto& [f, words] : kRights)
        if (f == flag) right = words;
    std::string program = program_title().empty() ? std::string("This program") : program_title();
    return "Unauthorized Access: " + program + " needs the right \"" + std::string(right) +
           "\" (given in System Administration, Configuration, User Security)";
}

void refuse_right(std::string_view flag, rt::Icon icon) {
    show_access_error("Unauthorized Access", icon);
    rt::notice(right_refused(flag));
}

// Replaces whatever user record was in the USR buffer, even when nobody is signed on, so a caller
// must not have unsaved changes there. The blank test comes before the lookup, so an empty user id
// never reaches the table.
bool is_supervisor() {
    records::clear(FILEUSER);
    USR->USERID = USER_GROUP.USERID;
    return !USER_GROUP.USERID.blank() && records::get(USR_UN_KEY) && USR->SPRGRP == "1";
}

namespace {
std::string without_ampersand(std::string_view s) {
    std::string out;
    for (char c : s)
        if (c != '&') out += c;
    return out;
}
}  // namespace

void add_menus(rt::WindowDef& f, std::span<const MenuEntry> menu, std::span<const ToolEntry> toolbar) {
    // Each entry goes into the last menu one level up.
    for (const MenuEntry& e : menu) {
        // Walks down through the last entry of each level: depth 0 goes into the menu bar, depth 1
        // into the items of the newest menu, depth 2 into those of its newest item. An entry
        // therefore needs a parent one level up listed before it, since back() on an empty list is
        // undefined.
        std::vector<rt::MenuItemDef>* into = &f.menus;
        for (int d = 0; d < e.depth; ++d) into = &into->back().items;
        if (std::string_view(e.text) == kMenuSeparator) {
            into->push_back(rt::def::separator());
            continue;
        }
        into->push_back(rt::def::item(e.text, e.status, e.action));
    }
    for (const ToolEntry& t : toolbar) f.toolbar.push_back(rt::def::tool(t.x, t.icon, t.tip));
}

// The place in this list is the control number: the first entry is -1. With three menu entries
// besides separators, the first toolbar button is -4. Entries without a procedure are still added,
// because leaving one out would shift the number of each entry after it.
std::vector<FrameAction> frame_actions(std::span<const MenuEntry> menu, std::span<const ToolEntry> toolbar) {
    std::vector<FrameAction> list;
    for (const MenuEntry& e : menu)
        if (std::string_view(e.text) != kMenuSeparator)
            list.push_back({e.procedure, without_ampersand(e.text), e.supervisor});
    for (const ToolEntry& t : toolbar) list.push_back({t.procedure, t.tip, t.supervisor});
    return list;
}

// Turns -1 into index 0, -2 into index 1; zero, positive fields and numbers past the end give
// null. The pointer refers into `actions` and lasts only while that vector is unchanged.
const FrameAction* accepted_action(const std::vector<FrameAction>& actions, int field) {
    const int n = -field;
    if (n < 1 || n > static_cast<int>(actions.size())) return nullptr;
    const FrameAction& a = actions[static_cast<std::size_t>(n - 1)];
    return a.procedure ? &a : nullptr;
}

void fix_timer(rt::Window& frame) {
    if (frame.timer() < 1 || frame.timer() > 100) frame.set_timer(100);
}

void show_clock(rt::Window& frame) {
    const rt::Date today = rt::today();
    // Cuts out the nine-character slot; its padding has to go before the comma is added, or
    // "Friday" would read "Friday   , ".
    std::string day(DISPLAYDAYSTRING + 9 * rt::weekday(today), 9);
    while (!day.empty() && day.back() == ' ') day.pop_back();
    day += ", ";
    day += picture_text("@d4", today);
    frame.set_status(3, day);
    frame.set_status(4, picture_text("@t3", rt::clock()));
}

void close_all_windows() {
    // Every window of each thread, not only the one on top: a list whose form
    // is open closes after its form.
    for (int LOC_WINDOWS = 2; LOC_WINDOWS <= 64; ++LOC_WINDOWS) rt::close_windows(LOC_WINDOWS);
}

void run_frame(rt::Window& frame, const std::vector<FrameAction>& actions,
               const std::function<void(const FrameAction&)>& chosen,
               const std::function<void(rt::Window&, bool)>& enable) {
    auto menus = [&](bool on) { enable ? enable(frame, on) : enable_menus(frame, on); };
    bool menus_on = false;
    // The menus start off to agree with menus_on; the first event that finds a user signed on
    // switches them on.
    menus(false);
    fix_timer(frame);
    show_clock(frame);
    while (frame.accept()) {
        // Compared on each event, the timer's included, so a sign-on or sign-off made in another
        // window shows here without a message of its own. The menus are touched only when the
        // state changes.
        if (signed_on() != menus_on) {
            menus_on = signed_on();
            menus(menus_on);
        }
        switch (frame.event()) {
        case rt::Event::OpenWindow:
        case rt::Event::GainFocus: frame.display(); break;
        case rt::Event::Timer: show_clock(frame); break;
        // The tests run in this order on purpose: bring_forward is reached only for a real action
        // while the menus are on, so a toolbar button pressed with nobody signed on does nothing.
        case rt::Event::Accepted:
            // A window the item opened earlier comes forward instead of a second one.
            if (const FrameAction* a = accepted_action(actions, frame.field()); menus_on && a && !bring_forward(a->procedure))
                chosen(*a);
            break;
        default: break;
        }
    }
}

void enable_menus(rt::Window& frame, bool on) {
    set_all(frame.props().menus, !on);
}

std::string missing_program(std::string_view title, std::string_view program, std::string_view starter) {
    std::string name(program);
    // The cast is needed because tolower is undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Tested after lowering, so "VLMASSET.EXE" also becomes "vlmasset", the name used for the
    // build target below.
    if (name.ends_with(".exe")) name.resize(name.size() - 4);
    const std::string path = rt::program_path(name);
    std::string text = "The program " + std::string(title) + " could not be started: ";
    text += path.empty() ? name : path;
    text += " is not installed or cannot be run. Build it in the source tree with \"cmake --build --preset default "
            "--target " +
            name + "\", or start " + std::string(starter) + " with \"scripts/run " + std::string(starter) +
            "\", which builds it too.";
    return text;
}

void not_available(std::string_view title) {
    std::string text(title);
    text += " is not available yet.";
    rt::message(text, "Not Available", rt::Icon::Information);
}

void init_program(std::span<const rt::TableDecl* const> tables, std::string_view splash_title) {
    rt::keep_secret_settings();
    handover::take_token();
    UNAME_HLD = "";
    dict::clear_program_data();
    for (const rt::TableDecl* t : tables) records::clear(*t);
    records::clear(dict::GFLATFILE);
    records::clear(dict::GINDEXFILE);
    ACCESS = "";
    SAVEERRORCODE = 0;
    SAVEFILEERRORCODE = 0;
    SAVEERROR.clear();
    SAVEFILEERROR.clear();
    set_splash_title(splash_title);
    title_of_program() = std::string(splash_title);
}

// The order matters: both checks come before any table is registered. False is returned only for a
// problem with the private directory; one with the data files goes to rt::stop instead.
bool start_program(std::span<const rt::TableDecl* const> tables, std::span<const ri::Rule> rules,
                   const Registry& registry) {
    // The workstation's private files live there: used only when it is ours alone.
    if (const std::string problem = rt::places::workstation_dir_problem(); !problem.empty()) {
        show_access_error(problem);
        return false;
    }
    rt::set_help_file("VLMGUIDE.HLP");
    // What would make every table fail to open is said first, plainly.
    if (const std::string why = check_data_files(); !why.empty()) rt::stop(why);
    register_tables(tables);
    ri::install_rules(rules);
    install(registry);
    return true;
}

rt::WindowDef frame_window(std::string_view title, std::string_view icon, std::span<const MenuEntry> menu,
                           std::span<const ToolEntry> toolbar) {
    rt::WindowDef f;
    f.title = std::string(title);
    f.icon = std::string(icon);
    f.at = rt::Rect{0, 2, 310, 235};
    f.flags = rt::MdiFrame | rt::Resizable | rt::SystemMenu;
    f.timer = 100;
    f.toolbar_height = 26;
    add_menus(f, menu, toolbar);
    // Zones count from 1: show_clock writes the date into the third, 120 wide, and the time into
    // the fourth, 45 wide.
    f.status = {{-1, ""}, {80, ""}, {120, ""}, {45, ""}};
    return f;
}

}  // namespace services
