/*
 * Asks the user a yes/no question in a modal-style window and hands the answer back as a bool.
 * Both functions work alike: they fill a window definition, move it into a window, run its accept
 * loop until a button is taken or the loop ends, then close it.
 */
#include "common/services/confirmation.h"
#include "runtime/core/control_names.h"

#include "runtime/core/window.h"

namespace services {

bool process_confirmation(const std::string& line1, const std::string& line2, const std::string& line3,
                          const std::string& image) {
    namespace def = rt::def;
    // The numbers follow the order of adding: three strings and the image come first, so the
    // buttons are 5 and 6.
    enum Control : int { kYes = 5, kNo = 6 };
    std::string lines[] = {line1, line2, line3};  // the strings' use variables
    rt::WindowDef d;
    d.title = "Process Confirmation";
    d.at = rt::Rect{0, 0, 220, 86};
    d.flags = rt::Centered;
    d.font = {"MS Sans Serif", 8};
    int y = 8;
    for (std::string& l : lines) {
        auto s = def::string("@s60", l);
        s.font = rt::fonts::Font{"Arial", 10};
        s.align = rt::Align::Center;
        d.add(s.place(40, y, 172, 12));
        // The lines start at 8, 22 and 36; the last ends at 48, clear of the buttons at 62.
        y += 14;
    }
    d.add(def::image(image).place(8, 10, 24, 24));
    auto yes = def::button("&Yes").place(60, 62, 45, 14);
    yes.default_button = true;
    rt::add(d, kYes, yes);
    rt::add(d, kNo, def::button("&No").place(115, 62, 45, 14));
    // The definition is moved from here, so every control must be added before this.
    rt::Window w(std::move(d));
    w.open();
    // Stays false when the loop ends without a button, which makes closing the window a No.
    bool answer = false;
    while (w.accept()) {
        if (w.event() != rt::Event::Accepted) continue;
        if (w.field() == kYes || w.field() == kNo) {
            answer = w.field() == kYes;
            break;
        }
    }
    w.close();
    return answer;
}

bool confirmation_request(const std::string& question, const char* icon) {
    namespace def = rt::def;
    // Box, rule and question are added first, hence 4 and 5 here.
    enum Control : int { kYes = 4, kNo = 5 };
    // Declared before the window, so it outlives it.
    std::string line = question;
    rt::WindowDef d;
    d.title = "Confirmation Request";
    d.icon = icon;
    d.at = rt::Rect{0, 0, 160, 60};
    d.flags = rt::Centered | rt::SystemMenu;
    d.font = {"MS Sans Serif", 8};
    d.add(def::box().place(4, 4, 152, 30));
    d.add(def::line().place(4, 38, 152, 1));
    d.add(def::string("@s30", line).place(10, 14, 140, 10));
    auto yes = def::button("Yes").place(32, 42, 45, 14);
    yes.default_button = true;
    rt::add(d, kYes, yes);
    // Two buttons of 45 with a gap of 6 leave 32 on either side of the 160 width.
    rt::add(d, kNo, def::button("No").place(83, 42, 45, 14));
    rt::Window w(std::move(d));
    w.open();
    bool answer = false;
    while (w.accept()) {
        if (w.event() != rt::Event::Accepted) continue;
        if (w.field() == kYes || w.field() == kNo) {
            answer = w.field() == kYes;
            break;
        }
    }
    w.close();
    return answer;
}

}  // namespace services
