/*
 * Asks for a range of closing dates in a modal window and words a range as a title line. ask_range
 * ties the window's controls to its own local variables, then checks each entry as it is accepted
 * and the whole again on OK. A refused entry brings a message, a redraw and a new focus, and the
 * window stays open until OK passes or the person cancels.
 */
#include "analyses/range_dates.h"

#include <memory>

#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"

namespace analyses {
namespace {

namespace def = rt::def;

// Callers that correct a date do so before calling, so that display shows the new value.
void refuse(rt::Window& w, const char* why, int focus) {
    rt::message(why, "Processing Error", rt::Icon::Exclamation);
    w.display();
    w.select(focus);
}

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// For a string of blanks the search gives npos, and npos + 1 wraps to 0, so the whole string is
// erased.
std::string clipped(std::string s) {
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

}  // namespace

std::optional<DateRange> ask_range(const RangeWindow& o) {
    const bool by_user = o.users != nullptr;
    const rt::fonts::Font buttons{o.buttons_face, 10};
    int FROMDATE = rt::today() - 1, TODATE = FROMDATE;
    std::string USER_NAME;

    rt::WindowDef d;
    d.title = o.title;
    d.icon = o.icon;
    d.at = rt::Rect{0, 0, 200, 97};
    d.flags = rt::Modal | rt::Centered;
    d.font = {"Arial", 10};
    d.add(def::prompt(o.prompt).place(8, 6));
    // Stays 0 when there is no list, so the test on it below also asks for by_user.
    int user = 0;
    if (by_user) {
        auto list = def::drop_list("", USER_NAME).place(20, 18, 160, 10);
        using Names = rt::QueueRows<std::vector<std::string>>;
        list.rows =
            std::make_shared<Names>(*o.users, std::vector<Names::Column>{{[](const std::string& s) { return s; }, {}}});
        list.columns = {def::column("", "@s40", 160)};
        list.drop = 5;
        user = d.add(list);
    }
    const int y = by_user ? 34 : 22;
    d.add(def::prompt("From:").place(40, y + 1));
    const int from = d.add(def::spin("@d2", FROMDATE, 0, 0).place(70, y, 60, 10));
    d.add(def::prompt("To:").place(40, y + 17));
    const int to = d.add(def::spin("@d2", TODATE, 0, 0).place(70, y + 16, 60, 10));
    d.add(def::line().place(4, 70, 192, 1));
    auto ok = def::button("&OK").place(52, 76, 45, 14);
    ok.default_button = true;
    ok.font = buttons;
    const int ok_control = d.add(ok);
    auto cancel = def::button("&Cancel").place(104, 76, 45, 14);
    cancel.font = buttons;
    const int cancel_control = d.add(cancel);

    rt::Window w(std::move(d));
    w.open();
    std::optional<DateRange> chosen;
    while (w.accept()) {
        if (w.event() != rt::Event::Accepted) continue;
        // A date after today goes back to yesterday, not to what it was.
        const int today = rt::today();
        if (w.field() == from && FROMDATE > today) {
            FROMDATE = today - 1;
            refuse(w, "Invalid From Date - Please Re-Enter", from);
        } else if (w.field() == to && TODATE > today) {
            TODATE = today - 1;
            refuse(w, "Invalid To Date - Please Re-Enter", to);
        } else if (by_user && w.field() == user && blank(USER_NAME)) {
            refuse(w, "Invalid Entry - Please Select Name", user);
        } else if (w.field() == ok_control) {
            // The name is checked again here because OK can be pressed without the list ever
            // having been accepted.
            if (by_user && blank(USER_NAME)) {
                refuse(w, "Invalid Entry - Please Select Name", ok_control);
            } else if (FROMDATE > TODATE) {
                // Equal dates pass as a range of one day. Reversed ones are both put back to
                // yesterday, not swapped.
                FROMDATE = TODATE = today - 1;
                refuse(w, "Invalid Range of Dates - Please Re-Enter", from);
            } else {
                chosen = DateRange{FROMDATE, TODATE, clipped(USER_NAME)};
                // The loop ends when accept returns false after this event; chosen is already set,
                // while Cancel leaves it empty.
                w.post(rt::Event::CloseWindow);
            }
        } else if (w.field() == cancel_control) {
            w.post(rt::Event::CloseWindow);
        }
    }
    w.close();
    return chosen;
}

std::string range_title(const DateRange& r) {
    static const rt::Picture date = *rt::Picture::compile("@D2");
    return "From:" + clipped(rt::format(date, static_cast<double>(r.from))) + " -" +
           "To:" + clipped(rt::format(date, static_cast<double>(r.to)));
}

}  // namespace analyses
