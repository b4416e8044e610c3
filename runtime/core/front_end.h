#pragma once
// What a front end implements. The front end owns the main loop on the main
// stack: it asks the runtime to run the ready procedure threads
// (Runtime::run_once), fires due timers (Runtime::fire_due at
// Runtime::next_due), shows the window model, turns a person's input into
// model events (the user_ members of Window), and answers requests through
// Runtime::answer. After each run_once the front end calls it again while
// has_ready() holds (letting its own events in between) and re-arms its timer
// at next_due(). Procedure threads never block in the front end: every call
// below returns at once, and every call is made from a procedure thread or
// the main loop, never from anywhere else.
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/window_def.h"

namespace rt {

class Window;

enum class Icon { None, Question, Exclamation, Information };

// Message-box buttons; a box's answer is one of them.
namespace button {
constexpr int Ok = 1;
constexpr int Yes = 2;
constexpr int No = 4;
constexpr int Abort = 8;
constexpr int Retry = 16;
constexpr int Ignore = 32;
constexpr int Cancel = 64;
constexpr int Help = 128;
constexpr int YesNo = Yes | No;
constexpr int YesNoCancel = Yes | No | Cancel;
constexpr int OkCancel = Ok | Cancel;
constexpr int RetryCancel = Retry | Cancel;
}  // namespace button

struct PopupItem {
    std::string text;      // with its '&' access key
    bool enabled = true;
    bool checked = false;  // a tick beside it: the choice in use
    bool separator = false;
    int number = 0;        // what choosing it answers; separators 0
};

struct Request {
    enum class Kind { Message, Popup, SaveFile, OpenFile, PrinterSetup, PrinterSelect };
    int id = 0;
    int thread = 0;
    Kind kind = Kind::Message;
    std::string text, title;
    Icon icon = Icon::None;
    int buttons = button::Ok;
    int default_button = button::Ok;
    std::vector<PopupItem> items;
    std::string file, filter;  // file dialogs: proposed name; "Text File|*.TXT|All Files|*.*"
    std::string printer;       // printer dialogs: current printer
    int copies = 1;
};

struct Answer {
    bool ok = false;       // dialogs: confirmed (false = cancelled)
    int button = 0;        // message boxes
    int item = 0;          // pop-up menus; 0 = nothing chosen
    std::string file;      // file dialogs
    std::string printer;   // printer dialogs
    int copies = 1;
};

using Environment = std::vector<std::pair<std::string, std::string>>;

class FrontEnd {
public:
    virtual ~FrontEnd() = default;

    // The model.
    virtual void window_opened(Window& w) = 0;
    virtual void window_closed(Window& w) = 0;
    // Window-level state: title, size, status zones, menus, usable, minimised.
    virtual void window_changed(Window& w) = 0;
    // A control's properties or shown value; also controls created or destroyed.
    virtual void control_changed(Window& w, int control) = 0;
    virtual void focus_changed(Window& w, int control) = 0;
    // Paint the window now, during a long step: no input, no other thread.
    virtual void redisplay(Window& w) = 0;
    // Make the window the active one, restoring it when minimised.
    virtual void activate(Window& w) = 0;

    // Requests, answered later through Runtime::answer(request.id, ...).
    virtual void request(const Request& r) = 0;

    virtual void beep(int frequency, int duration) = 0;
    virtual void busy(bool on) = 0;
    // `path` is the executable to start without waiting, with `env` added;
    // false when it could not be started.
    virtual bool run_program(const std::string& path, const Environment& env) = 0;
    virtual void help(const std::string& file, const std::string& keyword, StdAction what) = 0;
    virtual void arrange(StdAction what) = 0;  // cascade, tile, arrange icons
    virtual std::string clipboard() = 0;
    virtual void set_clipboard(const std::string& text) = 0;

    // A thread became ready or a timer changed while the main loop was idle.
    virtual void wake() = 0;
    // Called on the main stack once a stop has parked every thread: show the
    // message and end the process (the headless front end only records it).
    virtual void program_stopped(const std::string& message) = 0;
    // Thread 1 returned: the program is over.
    virtual void program_ended() = 0;
};

}  // namespace rt
