// For now a headless demonstration: the frame procedure runs on thread 1,
// opens its window, and the main loop prints the window tree once every
// thread waits.
#include <cstdio>

#include "runtime/core/describe.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"

namespace {

class PrintingFrontEnd final : public rt::FrontEnd {
public:
    void window_opened(rt::Window&) override {}
    void window_closed(rt::Window&) override {}
    void window_changed(rt::Window&) override {}
    void control_changed(rt::Window&, int) override {}
    void focus_changed(rt::Window&, int) override {}
    void redisplay(rt::Window&) override {}
    void activate(rt::Window&) override {}
    void request(const rt::Request& r) override { std::printf("request: %s %s\n", r.title.c_str(), r.text.c_str()); }
    void beep(int, int) override {}
    void busy(bool) override {}
    void run_program(const std::string& path, const rt::Environment& env) override { rt::spawn_detached(path, env); }
    void help(const std::string&, const std::string&, rt::StdAction) override {}
    void arrange(rt::StdAction) override {}
    std::string clipboard() override { return clip_; }
    void set_clipboard(const std::string& text) override { clip_ = text; }
    void wake() override {}
    void program_stopped(const std::string& message) override { std::printf("stopped: %s\n", message.c_str()); }
    void program_ended() override {}

private:
    std::string clip_;
};

rt::WindowDef frame_window() {
    namespace def = rt::def;
    rt::WindowDef f;
    f.title = "Marlo/VelmoraOne Resources & Assets Management";
    f.icon = "VLMASSET.ICO";
    f.at = rt::Rect{0, 2, 310, 235};
    f.flags = rt::MdiFrame | rt::Resizable;
    f.timer = 100;
    f.menus = {
        def::menu("&File", {def::item("P&rint Setup...", "Setup Printer", rt::StdAction::PrintSetup),
                            def::item("&Change Password", "Change Your Password"), def::separator(),
                            def::item("E&xit", "Exit this application")}),
        def::menu("&Windows", {def::item("&Cascade", "Cascade Open Windows", rt::StdAction::Cascade),
                               def::item("&Arrange Icons", "Arrange Icons", rt::StdAction::ArrangeIcons),
                               def::item("Close All &Windows", "Close All Windows")}),
        def::menu("&Help", {def::item("&Contents", "View the contents of the help file", rt::StdAction::HelpContents)},
                  "Windows Help"),
    };
    f.toolbar_height = 26;
    f.toolbar = {def::tool(2, "Vlmreqst.ico", "Update Resources Requests"),
                 def::tool(30, "Vlmpurch.ico", "Update Purchase Requests")};
    f.status = {{-1, ""}, {80, ""}, {120, ""}, {45, ""}};
    return f;
}

}  // namespace

int main() {
    PrintingFrontEnd fe;
    rt::Runtime runtime(fe);
    runtime.start_program([] {
        rt::Window w(frame_window());
        w.open();
        while (w.accept()) {
            if (w.event() == rt::Event::OpenWindow) w.set_status(3, rt::format(*rt::Picture::compile("@d4"), rt::today()));
        }
    });
    while (runtime.run_once()) {
    }
    for (rt::Window* w : runtime.windows()) std::fputs(rt::describe(*w).c_str(), stdout);
    return 0;
}
