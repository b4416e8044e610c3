#pragma once
// The Qt front end: renders the window model with Qt Widgets and turns a
// person's input into the model's events. One QApplication on the main OS
// thread; the procedure threads (fibers) run beside its event loop, resumed
// from it, and never call a blocking Qt function: every call of the FrontEnd
// interface records what changed, and the changes are applied on the main
// stack once the threads wait. Message boxes, pop-up menus, file and printer
// dialogs open without blocking and answer through Runtime::answer.
//
//   QApplication app(argc, argv);
//   rt::gui::QtFrontEnd fe;
//   fe.start(VLMMAIN);
//   return app.exec();   // ends when the program's first thread returns
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/front_end.h"

class QMainWindow;
class QPrinter;
class QWidget;

namespace rt {
class Runtime;
}

namespace rt::gui {

class HelpWindow;
class WindowView;

class QtFrontEnd final : public FrontEnd {
public:
    QtFrontEnd();
    ~QtFrontEnd() override;
    QtFrontEnd(const QtFrontEnd&) = delete;
    QtFrontEnd& operator=(const QtFrontEnd&) = delete;

    Runtime& runtime();
    // Starts the program's first procedure on thread 1 and runs it as far as
    // it goes; the event loop does the rest.
    void start(std::function<void()> first);
    // Runs every ready thread and shows what changed (also what the event
    // loop does after each input, timer or answer).
    void pump();

    // What is on screen, for tests and screenshots.
    QMainWindow* frame() const;
    QWidget* window_widget(const Window& w) const;    // the window as a person sees it
    QWidget* control_widget(const Window& w, int control) const;
    std::vector<int> open_requests() const;           // requests shown and not answered
    QWidget* request_widget(int request) const;       // the box or dialog of one
    QPrinter& printer();                              // the printer the set-up dialogs change
    HelpWindow* help_window() const;                  // null until help was asked for

    bool ended() const { return ended_; }
    bool stopped() const { return stopped_; }
    int beeps() const { return beeps_; }

    // FrontEnd.
    void window_opened(Window& w) override;
    void window_closed(Window& w) override;
    void window_changed(Window& w) override;
    void control_changed(Window& w, int control) override;
    void focus_changed(Window& w, int control) override;
    void redisplay(Window& w) override;
    void activate(Window& w) override;
    void request(const Request& r) override;
    void beep(int frequency, int duration) override;
    void busy(bool on) override;
    bool run_program(const std::string& path, const Environment& env) override;
    void help(const std::string& file, const std::string& keyword, StdAction what) override;
    void arrange(StdAction what) override;
    std::string clipboard() override;
    void set_clipboard(const std::string& text) override;
    void wake() override;
    void program_stopped(const std::string& message) override;
    void program_ended() override;

    struct Impl;

private:
    friend class WindowView;
    std::unique_ptr<Impl> impl_;
    bool ended_ = false, stopped_ = false;
    int beeps_ = 0;
};

// For a program's entry point: QApplication, the front end, the event loop.
int run(int argc, char** argv, std::function<void()> first);

}  // namespace rt::gui
