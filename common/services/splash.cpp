/*
 * Shows the title card and other cards like it in a window of their own. SPLASHWIN builds the card
 * from the fixed texts and the program's title line, and show_card runs the window until a click
 * or the timer closes it, so the caller is held for that time.
 */
#include "common/services/splash.h"

#include <string>

#include "common/dictionary/program_data.h"
#include "runtime/core/events.h"
#include "runtime/core/window.h"

namespace {

// Holds the default until set_splash_title replaces it; being built on first use, it can be set
// early in the start-up.
std::string& title_line() {
    static std::string s = "Resources & Assets Management";
    return s;
}

rt::WindowDef splash_window() {
    namespace def = rt::def;
    rt::WindowDef w;
    w.at = rt::Rect{0, 0, 204, 199};
    w.flags = rt::NoTitleBar | rt::Centered;
    w.font = {"MS Sans Serif", 8};
    w.add(def::panel().place(0, 0, 204, 199));
    w.add(def::panel().place(8, 8, 188, 183));
    auto first = def::string(services::kSplashFirstLine);
    first.font = rt::fonts::Font{"Arial", 14, true};
    w.add(first.place(12, 20, 180, 16));
    auto second = def::string(title_line());
    second.font = rt::fonts::Font{"Arial", 11};
    w.add(second.place(12, 40, 180, 14));
    w.add(def::string("Version 1 Release 6").place(12, 58, 180, 10));
    w.add(def::image("VLMRESRC.bmp").place(62, 80, 80, 80));
    return w;
}

}  // namespace

void set_splash_title(std::string_view title) { title_line() = std::string(title); }

void SPLASHWIN() { services::show_card(splash_window()); }

void services::show_card(rt::WindowDef card) {
    // Whatever the card, its first control holds the focus.
    constexpr int kFirstControl = 1;
    card.alerts = {rt::key::MouseLeft, rt::key::MouseRight, rt::key::MouseLeft2};
    rt::Window w(std::move(card));
    w.open();
    // The timer counts in hundredths of a second, so 500 is five seconds.
    w.set_timer(500);
    while (w.accept()) {
        switch (w.event()) {
        case rt::Event::AlertKey:
        // Click and timer both post a close, so either way the window ends through the same event.
        case rt::Event::Timer: w.post(rt::Event::CloseWindow); break;
        case rt::Event::OpenWindow: w.select(kFirstControl); break;
        case rt::Event::GainFocus: w.display(); break;
        default: break;
        }
    }
    w.close();
    GLOBALRESPONSE = 2;
}
