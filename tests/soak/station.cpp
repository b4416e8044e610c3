// One station of the soak: a program headless on the shared data directory,
// signed on and at work as a person would, keeping a journal of what it
// selected, what it reached and what the windows said. An asset station
// adds, changes and deletes workstations through their register and form in
// vlmasset; a desk station opens, changes and closes help-desk calls in
// vlmservc; a buyer station enters resource requests, approves them into
// purchase requests and receives their items into the inventory; an admin
// station now and then purges in vlmadmin and exports an archive.
//
//   soak_station asset|desk|buyer|admin LABEL SEED SECONDS JOURNAL
//
// The working directory is the data directory; VLMAN_LOCAL_DIR the
// station's own. A step the windows did not expect ends the process with 3
// (the journal says why): the soak starts another station in its place.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "common/services/signon.h"
#include "admin/bldexport.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmasset/vlmasset.h"
#include "programs/vlmservc/vlmservc.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/events.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "runtime/testing/driver.h"
#include "tests/soak/journal.h"

namespace {

namespace button = rt::button;
namespace ew = admin::exportwindow;
using namespace std::chrono_literals;
using rt::testing::Driver;
using rt::testing::WindowHandle;

constexpr const char* kList = "Update Workstation Assets";
constexpr const char* kForm = "Update Workstations Assets";
constexpr int List = 1, Insert = 2, Change = 3, Delete = 4;
constexpr int Name = 4, Model = 6, Serial = 8, Inasset = 20, Ip = 22, Comments = 43, Save = 51, Exit = 52;

struct Args {
    std::string role, label, journal;
    unsigned seed = 1;
    int seconds = 30;
};
Args g_args;

// Ends the station when a step left the windows in a state it did not
// expect; what was shown goes to the journal.
class Confusion : public ::testing::EmptyTestEventListener {
public:
    explicit Confusion(const soak::Journal& j) : j_(j) {}
    void OnTestPartResult(const ::testing::TestPartResult& r) override {
        if (!r.failed()) return;
        std::string what = r.message();
        for (char& c : what)
            if (c == '\n') c = ' ';
        j_.line(seq, "confused " + what.substr(0, 1500));
        std::_Exit(3);
    }
    long seq = 0;

private:
    const soak::Journal& j_;
};

// Lets the clock run on, unless a box waits for the person.
void tick(Driver& d, std::chrono::milliseconds ms = 10ms) {
    if (!d.pending()) d.advance(ms);
}

// What the boxes of one step said, answered as a careful person would:
// OK to what only informs, Yes to a retry offer at most twice, then Cancel.
struct Said {
    std::vector<std::string> titles;
    bool gave_up = false;  // a retry offer declined
};

Said settle(Driver& d) {
    Said s;
    int retries = 0;
    for (int n = 0; n < 20 && d.pending(); ++n) {
        const rt::testing::Shown box = *d.pending();
        s.titles.push_back(box.title);
        const bool retry = (box.buttons & button::Yes) && (box.buttons & button::No);
        if (retry && retries < 2) {
            ++retries;
            d.answer_message(button::Yes);
        } else if (retry) {
            s.gave_up = true;
            d.answer_message((box.buttons & button::Cancel) ? button::Cancel : button::No);
        } else if (box.buttons & button::Ok) {
            d.answer_message(button::Ok);
        } else if (box.buttons & button::Cancel) {
            d.answer_message(button::Cancel);
        } else {
            d.answer_message(button::No);
        }
        tick(d);
    }
    return s;
}

std::string joined(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& t : v) s += (s.empty() ? "" : "|") + t;
    for (char& c : s)
        if (c == ' ') c = '_';
    return s;
}

// The form a step works in, or a falsy handle once it has closed.
using FormOf = std::function<WindowHandle()>;
FormOf titled(Driver& d, const char* title) {
    return [&d, title] { return d.has_window(title) ? d.window(title) : WindowHandle(); };
}
// The window over a list on its thread, when it is not the list itself: a
// form of the same title as its list.
FormOf over(Driver& d, const WindowHandle& list) {
    return [&d, list] {
        WindowHandle top = d.window_of_thread(list.thread());
        return top.window() != list.window() ? top : WindowHandle();
    };
}

// Leaves an open form without saving.
void leave(Driver& d, const FormOf& form_of, int exit) {
    for (int attempt = 0; attempt < 2; ++attempt) {
        WindowHandle form = form_of();
        if (!form) break;
        if (attempt == 0) form.press(exit);
        else form.close();
        tick(d);
        int retries = 0;
        for (int n = 0; n < 10 && d.pending(); ++n) {
            const auto box = *d.pending();
            // "Are you sure you want to cancel?" is answered Yes; "Do you
            // want to save the changes?" No; a clean-up another station's
            // lock stopped is tried again, as a person waits out the lock.
            const bool sure = box.text.find("cancel?") != std::string::npos && (box.buttons & button::Yes);
            const bool clean_up = box.text.find("deleting") != std::string::npos && (box.buttons & button::Yes) &&
                                  retries++ < 4;
            d.answer_message(sure || clean_up              ? button::Yes
                             : (box.buttons & button::No) ? button::No
                             : (box.buttons & button::Ok) ? button::Ok
                                                          : button::Cancel);
            tick(d);
        }
    }
}
void leave(Driver& d, const char* form_title, int exit) { leave(d, titled(d, form_title), exit); }

// The outcome of a save the person saw: the form closed after no box or
// after an accepted retry, or it stayed open (refused, and left); a box that
// closed the form with its own OK leaves the person unsure.
std::string outcome(Driver& d, const Said& s, const FormOf& form_of, int exit) {
    if (form_of()) {
        leave(d, form_of, exit);
        return "refused " + joined(s.titles);
    }
    if (s.titles.empty()) return "ok";
    if (!s.gave_up && s.titles.back() == "Record Update Error") return "ok " + joined(s.titles);
    return "unsure " + joined(s.titles);
}
std::string outcome(Driver& d, const Said& s, const char* form_title, int exit) {
    return outcome(d, s, titled(d, form_title), exit);
}

std::string trimmed(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}

// A row chosen and opened in its form as a person does: the key the list
// shows and the key the form shows go to the journal ("seen"); a refusal
// ends the step there. The form and the key it reached, or nothing.
struct RowOpen {
    int list = 1, row = 1, column = 1, button = 0, key = 0;  // the list, its row and key column; the form's key
    std::function<std::string(const std::string&)> key_of = [](const std::string& s) { return s; };
};
std::optional<std::pair<WindowHandle, std::string>> open_row(Driver& d, const soak::Journal& j, long seq,
                                                              const std::string& kind, WindowHandle& list,
                                                              const RowOpen& o, const FormOf& form_of) {
    const std::string selected = o.key_of(list.cell(o.list, o.row, o.column));
    list.select_row(o.list, o.row);
    list.press(o.button);
    tick(d);
    WindowHandle form = form_of();
    if (!form) {
        j.line(seq, "end " + kind + " " + selected + " refused " + joined(settle(d).titles));
        return std::nullopt;
    }
    std::string reached = o.key_of(form.text(o.key));
    j.line(seq, "seen " + kind + " " + selected + " " + reached);
    return std::pair{form, reached};
}

// Signs VLMAN on at the program's frame, waiting for the key derivation
// of an encrypted site, then lets the title card close.
void sign_on(Driver& d, const char* frame) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        if (d.pending()) settle(d);
        if (d.has_window("Process Confirmation")) {
            // A station started again the same day is asked whether to
            // refresh its cache: Yes, its default.
            auto w = d.window("Process Confirmation");
            for (int n = 1; n <= w.window()->count(); ++n)
                if (w.control(n).def.default_button) {
                    w.press(n);
                    break;
                }
        } else if (d.has_window(services::logon::kTitle)) {
            auto w = d.window(services::logon::kTitle);
            if (w.usable()) {
                w.type(services::logon::UserId, "VLMAN");
                w.type(services::logon::Password, "Secret1");
                w.press(services::logon::Ok);
            }
        } else if (d.has_window(frame)) {
            rt::Window* f = d.window(frame).window();
            if (f->menu_item(-1) && !f->menu_item(-1)->disabled) {
                d.advance(5000ms);  // the title card
                settle(d);
                return;
            }
        }
        d.advance(500ms);
        std::this_thread::sleep_for(20ms);
    }
    ADD_FAILURE() << "no sign-on: " << d.describe();
}

// The rows of a list a person sees and the one they choose: half the time
// on the last page (the newest records), where the last row is chosen half
// the time, after a look at the list while the other stations work on.
struct Choice {
    int rows = 0, row = 1;
};
Choice choose(Driver& d, WindowHandle& list, int control, std::mt19937& rng) {
    const bool newest = rng() % 2;
    list.scroll(control, newest ? rt::Event::ScrollBottom : rt::Event::ScrollTop);
    tick(d);
    std::this_thread::sleep_for(std::chrono::milliseconds(rng() % 150));
    Choice c;
    c.rows = list.rows(control);
    c.row = newest && rng() % 2 ? c.rows : 1 + static_cast<int>(rng() % static_cast<unsigned>(std::max(c.rows, 1)));
    return c;
}

// What every role keeps: the driver, the journal, its seeded choices and
// the number of the action under way.
class Role {
public:
    Role(Driver& d, const soak::Journal& j, Confusion& c) : d_(d), j_(j), c_(c), rng_(g_args.seed) {}

protected:
    // The next action, whose number a confused station's last line names.
    void next() { c_.seq = ++seq_; }

    Driver& d_;
    const soak::Journal& j_;
    Confusion& c_;
    std::mt19937 rng_;
    long seq_ = 0;
};

class AssetWork : Role {
public:
    using Role::Role;

    void start() {
        vlmasset_init();
        d_.start(_main);
        sign_on(d_, vlmasset::kFrameTitle);
        d_.window(vlmasset::kFrameTitle).menu({"Hardware", "Workstations"});
        tick(d_, 100ms);
        settle(d_);
    }

    void act() {
        next();
        const unsigned what = rng_() % 10;
        if (what >= 6) {
            other(what < 8 ? kPrinters : kSoftware);
            tick(d_, 50ms);
            return;
        }
        const int pick = static_cast<int>(what == 5 ? 10 : rng_() % 10);
        if (!d_.has_window(kList)) {
            d_.window(vlmasset::kFrameTitle).menu({"Hardware", "Workstations"});
            tick(d_, 100ms);
            settle(d_);
        }
        auto list = d_.window(kList);
        // Names sort by the time they were made: the last page holds the newest.
        const auto [rows, row] = choose(d_, list, List, rng_);
        // The newest row is the highest id: held open now and then while
        // the soak deletes it and adds another.
        const bool held = row == rows && rng_() % 2 == 0;
        if (pick < 4 || rows == 0)
            add(list);
        else if (pick < 7)
            change(list, row, held);
        else if (pick < 10)
            erase(list, row, "", 1, held);
        else
            change_installation(list, row);
        tick(d_, 50ms);
    }

private:
    // Printers and installations of workstation software: each register and
    // its form share a title; a name or a licence keys the journal's lines.
    struct Register {
        const char* noun;  // the journal's kinds: add<noun>, change<noun>, delete<noun>
        const char* title;
        const char* menu;
        const char* item;
        int key_column, key, stamp, save, exit;
    };
    static constexpr Register kPrinters{"printer", "Update Printer Assets", "Hardware", "Printers", 1, 4, 26, 29, 30};
    static constexpr Register kSoftware{
        "software", "Update Workstation Software Assets", "Software", "Workstation", 5, 11, 22, 28, 30};
    static constexpr int PrinterModel = 6, PrinterSerial = 8, PrinterIp = 20, Title = 4, Station = 24;
    // A workstation's installed software, from its form.
    static constexpr const char* kInstalled = "Browse Client Software Information";
    static constexpr int SoftwareOf = 44, InstalledClose = 11, InstallTitle = 4, InstallCost = 22,
                         InstallLicence = 24, InstallOk = 28, InstallCancel = 29;

    // Tells the soak which row this station holds open in its form or list
    // and waits until the soak has seen it (removed the note): the soak may
    // delete it, with every newer row, and add another that takes the next id.
    void hold(const std::string& name) {
        const std::string file = "hold-" + g_args.label;
        std::ofstream(file + ".new") << name << "\n";
        std::rename((file + ".new").c_str(), file.c_str());
        for (int i = 0; i < 300 && ::access(file.c_str(), F_OK) == 0; ++i) {
            std::this_thread::sleep_for(50ms);
            tick(d_);
        }
        std::remove(file.c_str());
    }

    // One installation of a workstation, reached through its form, saved
    // with a new cost: a change, which takes no stock.
    void change_installation(WindowHandle& list, int row) {
        const auto opened = open_row(d_, j_, seq_, "softwareof", list,
                                     {.list = List, .row = row, .column = 1, .button = Change, .key = Name},
                                     titled(d_, kForm));
        if (!opened) return;
        auto [form, reached] = *opened;
        form.press(SoftwareOf);
        tick(d_);
        if (!d_.has_window(kInstalled)) {
            settle(d_);
            leave_form();
            return;
        }
        auto installed = d_.window(kInstalled);
        if (const int rows = installed.rows(List); rows > 0) {
            installed.select_row(List, 1 + static_cast<int>(rng_() % static_cast<unsigned>(rows)));
            installed.press(Change);
            tick(d_);
            const FormOf form_of = over(d_, installed);
            if (WindowHandle f = form_of()) {
                const std::string licence = trimmed(f.text(InstallLicence));
                std::string title = trimmed(f.text(InstallTitle));
                for (char& c : title)
                    if (c == ' ') c = '_';
                f.type(InstallCost, std::to_string(10 + rng_() % 90));
                j_.line(seq_, "begin changeinstall " + licence + " model=" + title);
                f.press(InstallOk);
                tick(d_);
                j_.line(seq_, "end changeinstall " + licence + " " + ::outcome(d_, settle(d_), form_of, InstallCancel));
            } else {
                settle(d_);
            }
        }
        if (d_.has_window(kInstalled)) {
            d_.window(kInstalled).press(InstalledClose);
            tick(d_);
            settle(d_);
        }
        leave_form();
    }

    void other(const Register& r) {
        if (!d_.has_window(r.title)) {
            d_.window(vlmasset::kFrameTitle).menu({r.menu, r.item});
            tick(d_, 100ms);
            settle(d_);
        }
        auto list = d_.window(r.title);
        list.activate();
        tick(d_);
        const auto [rows, row] = choose(d_, list, List, rng_);
        const int pick = static_cast<int>(rng_() % 10);
        if (pick < 4 || rows == 0) add_other(r, list);
        else if (pick < 7) change_other(r, list, row);
        else erase(list, row, r.noun, r.key_column);
    }

    // Unique within the 15 characters a licence keeps: no station makes two
    // in one millisecond.
    static std::string time_stamp() {
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count() %
                        1000000000LL;
        char stamp[16];
        std::snprintf(stamp, sizeof stamp, "%09lld", static_cast<long long>(ms));
        return stamp;
    }

    void add_other(const Register& r, WindowHandle& list) {
        const bool printer = &r == &kPrinters;
        const std::string key = time_stamp() + (printer ? "P" : "L") + g_args.label;
        const std::string kind = std::string("add") + r.noun;
        list.press(Insert);
        tick(d_);
        const FormOf form_of = over(d_, list);
        if (!form_of()) {
            j_.line(seq_, "end " + kind + " " + key + " refused " + joined(settle(d_).titles));
            return;
        }
        auto form = form_of();
        const int model = printer ? PrinterModel : Title;
        if (printer) form.type(r.key, key);
        form.choose(model, 1);
        if (d_.pending()) {  // none left in stock
            j_.line(seq_, "begin " + kind + " " + key);
            const Said s = settle(d_);
            leave(d_, form_of, r.exit);
            j_.line(seq_, "end " + kind + " " + key + " refused " + joined(s.titles));
            return;
        }
        std::string model_name = trimmed(form.text(model));
        for (char& c : model_name)
            if (c == ' ') c = '_';
        if (printer) {
            form.type(PrinterSerial, key);
            if (rng_() % 2)
                form.type(PrinterIp, "172.16." + std::to_string(rng_() % 250) + "." + std::to_string(1 + rng_() % 250));
        } else {
            form.type(r.key, key);
            const auto& stations = form.control(Station).def.rows;
            const int n = stations ? stations->rows() : 0;
            if (n > 0) form.choose(Station, 1 + static_cast<int>(rng_() % static_cast<unsigned>(n)));
        }
        if (d_.pending()) settle(d_);  // another asset's address: the field is emptied
        const std::string station = printer ? "" : trimmed(form.text(Station));
        j_.line(seq_, "begin " + kind + " " + key + " model=" + model_name + (station.empty() ? "" : " wks=" + station));
        form.press(r.save);
        tick(d_);
        j_.line(seq_, "end " + kind + " " + key + " " + ::outcome(d_, settle(d_), form_of, r.exit));
    }

    void change_other(const Register& r, WindowHandle& list, int row) {
        const std::string kind = std::string("change") + r.noun;
        const std::string stamp = "S" + g_args.label + "N" + std::to_string(seq_);
        const FormOf form_of = over(d_, list);
        const auto opened = open_row(d_, j_, seq_, kind, list,
                                     {.list = List, .row = row, .column = r.key_column, .button = Change,
                                      .key = r.key, .key_of = trimmed},
                                     form_of);
        if (!opened) return;
        auto [form, reached] = *opened;
        const std::string read = read_stamp(form, r.stamp);
        form.type(r.stamp, stamp);
        j_.line(seq_, "begin " + kind + " " + reached + " stamp=" + stamp + " read=" + read);
        form.press(r.save);
        tick(d_);
        j_.line(seq_, "end " + kind + " " + reached + " " + ::outcome(d_, settle(d_), form_of, r.exit));
    }

    // The stamp the form read, which names the change that wrote the version
    // this one starts from ("-" before any change).
    static std::string read_stamp(WindowHandle& form, int control) {
        std::string read = trimmed(form.text(control));
        for (char& c : read)
            if (c == ' ') c = '_';
        return read.empty() ? "-" : read;
    }

    void leave_form() { leave(d_, kForm, Exit); }
    std::string outcome(const Said& s) { return ::outcome(d_, s, kForm, Exit); }

    void add(WindowHandle& list) {
        const std::string name = time_stamp() + "S" + g_args.label;
        const int model = rng_() % 5 == 0 ? 2 : 1;  // the tower runs out of stock
        const std::string ip = std::to_string(10 + (seq_ % 200)) + "." + std::to_string(rng_() % 250) + "." +
                               std::to_string(rng_() % 250) + "." + std::to_string(1 + rng_() % 250);
        const bool numbered = rng_() % 4 == 0;
        const std::string internal = std::to_string(1 + rng_() % 400);
        list.press(Insert);
        tick(d_);
        if (!d_.has_window(kForm)) {
            j_.line(seq_, "end add " + name + " refused " + joined(settle(d_).titles));
            return;
        }
        auto form = d_.window(kForm);
        form.type(Name, name);
        form.choose(Model, model);
        if (d_.pending()) {  // none left in stock
            j_.line(seq_, "begin add " + name);
            const Said s = settle(d_);
            leave_form();
            j_.line(seq_, "end add " + name + " refused " + joined(s.titles));
            return;
        }
        std::string model_name = form.text(Model);
        for (char& c : model_name)
            if (c == ' ') c = '_';
        form.type(Serial, name.substr(name.size() > 15 ? name.size() - 15 : 0));
        form.type(Ip, ip);
        std::vector<std::string> told;
        if (numbered) {
            form.type(Inasset, internal);
            if (d_.pending()) told = settle(d_).titles;  // another asset's number: the field is emptied
        }
        j_.line(seq_, "begin add " + name + " model=" + model_name + " ip=" + ip +
                          (numbered && told.empty() ? " internal=" + internal : ""));
        form.press(Save);
        tick(d_);
        j_.line(seq_, "end add " + name + " " + outcome(settle(d_)));
    }

    void change(WindowHandle& list, int row, bool held) {
        const std::string stamp = "S" + g_args.label + "N" + std::to_string(seq_);
        const auto opened = open_row(d_, j_, seq_, "change", list,
                                     {.list = List, .row = row, .column = 1, .button = Change, .key = Name},
                                     titled(d_, kForm));
        if (!opened) return;
        auto [form, reached] = *opened;
        if (held) hold(reached);
        const std::string read = read_stamp(form, Comments);
        form.type(Comments, stamp);
        if (rng_() % 3 == 0) {  // a new address now and then, which moves its registry entry
            form.type(Ip, "192.168." + std::to_string(rng_() % 250) + "." + std::to_string(1 + rng_() % 250));
            if (d_.pending()) settle(d_);
        }
        j_.line(seq_, "begin change " + reached + " stamp=" + stamp + " read=" + read);
        form.press(Save);
        tick(d_);
        j_.line(seq_, "end change " + reached + " " + outcome(settle(d_)));
    }

    void erase(WindowHandle& list, int row, const std::string& noun = "", int key_column = 1, bool held = false) {
        const std::string selected = trimmed(list.cell(List, row, key_column));
        const std::string kind = "delete" + noun;
        list.select_row(List, row);
        if (held) hold(selected);
        j_.line(seq_, "begin " + kind + " " + selected);
        list.press(Delete);
        tick(d_);
        Said s;
        if (d_.pending() && d_.pending()->title == "Confirm Delete") {
            d_.answer_message(button::Ok);
            tick(d_);
            s = settle(d_);
        } else {
            s = settle(d_);
            j_.line(seq_, "end " + kind + " " + selected + " refused " + joined(s.titles));
            return;
        }
        std::string result = "ok";
        if (!s.titles.empty()) {
            const bool retried_through = !s.gave_up && s.titles.back() == "Record Update Error";
            result = (s.gave_up ? "refused " : retried_through ? "ok " : "unsure ") + joined(s.titles);
        }
        j_.line(seq_, "end " + kind + " " + selected + " " + result);
    }

};

// Help-desk calls: a new call (now and then closed at once), a change of
// its incident, a close that moves it to the archive.
class DeskWork : Role {
public:
    using Role::Role;

    void start() {
        vlmservc::init();
        d_.start(vlmservc::_main);
        sign_on(d_, vlmservc::kFrameTitle);
        open_list();
    }

    void act() {
        next();
        const int pick = static_cast<int>(rng_() % 10);
        if (rng_() % 20 == 0) {
            analysis();
        } else if (pick >= 7) {
            tickets();
        } else {
            if (!d_.has_window(kCalls)) open_list();
            auto list = d_.window(kCalls);
            const auto [rows, row] = choose(d_, list, 1, rng_);
            if (pick < 3 || rows == 0) open_call(list);
            else if (pick == 6) change(list, row, Transferring);
            else change(list, row, pick == 5 ? Closing : Keep);
        }
        tick(d_, 50ms);
    }

private:
    static constexpr const char* kCalls = "Update Help Desk";
    static constexpr const char* kPreview = "Report Preview";
    static constexpr const char* kCall = "Update Help Desk Calls";
    static constexpr int New = 10, Modify = 11;
    static constexpr int Number = 2, Customer = 10, Department = 14, Category = 18, Incident = 22, Assign = 33,
                         Support = 36, Close = 37, Save = 44, Exit = 45;
    enum Fate { Keep, Closing, Transferring };
    // The due tickets' list and form.
    static constexpr const char* kTickets = "Update Systems Support";
    static constexpr const char* kTicket = "Update Systems Support Tickets";
    static constexpr int TicketList = 10, TicketModify = 12, TicketNumber = 2, TicketIncident = 22,
                         CloseTicket = 39, TicketSave = 46, TicketExit = 47;

    void open_list() {
        d_.window(vlmservc::kFrameTitle).menu({"Help Desk", "Update Help Desk"});
        tick(d_, 100ms);
        settle(d_);
    }

    static std::string number_of(std::string s) { return "C" + trimmed(s); }
    std::string stamp() const { return "I" + g_args.label + "N" + std::to_string(seq_); }

    std::string outcome(const Said& s) { return ::outcome(d_, s, kCall, Exit); }

    void open_call(WindowHandle& list) {
        list.press(New);
        tick(d_);
        if (!d_.has_window(kCall)) {
            settle(d_);
            return;
        }
        auto form = d_.window(kCall);
        const std::string number = number_of(form.text(Number));
        form.type(Customer, rng_() % 2 ? "Ada Moss" : "Bo Lind");
        if (d_.pending()) settle(d_);
        if (form.text(Department).empty()) form.choose(Department, 1);
        form.choose(Category, 1);
        form.type(Incident, stamp());
        const bool closed = rng_() % 4 == 0;
        if (closed) form.press(Close);
        j_.line(seq_, std::string("begin ") + (closed ? "closecall " : "addcall ") + number + " stamp=" + stamp());
        form.press(Save);
        tick(d_);
        j_.line(seq_, std::string("end ") + (closed ? "closecall " : "addcall ") + number + " " + outcome(settle(d_)));
    }

    void change(WindowHandle& list, int row, Fate fate) {
        const auto opened = open_row(d_, j_, seq_, "changecall", list,
                                     {.list = 1, .row = row, .column = 2, .button = Modify, .key = Number,
                                      .key_of = number_of},
                                     titled(d_, kCall));
        if (!opened) return;
        auto [form, reached] = *opened;
        form.type(Incident, stamp());
        if (fate == Closing) form.press(Close);
        if (fate == Transferring) {  // assigned, which ticks the transfer to systems support
            if (form.control(Assign).def.rows && form.control(Assign).def.rows->rows() > 0) form.choose(Assign, 1);
            if (d_.pending()) settle(d_);
            if (form.text(Support) != "1") {
                leave(d_, kCall, Exit);
                j_.line(seq_, "end transfercall " + reached + " refused no-assignee");
                return;
            }
        }
        const char* kind = fate == Closing ? "closecall " : fate == Transferring ? "transfercall " : "changecall ";
        j_.line(seq_, std::string("begin ") + kind + reached + " stamp=" + stamp());
        form.press(Save);
        tick(d_);
        j_.line(seq_, std::string("end ") + kind + reached + " " + outcome(settle(d_)));
    }

    // An analysis of the archives, looked at in its preview and closed.
    void analysis() {
        static constexpr std::pair<const char*, const char*> kAnalyses[] = {
            {"Help Desk", "Archive Calls Summary"},
            {"Help Desk", "Archive Calls by Customer"},
            {"System Support", "Arch Tickets by Department"},
            {"System Support", "Arch Tickets by Category"}};
        const auto& [menu, item] = kAnalyses[rng_() % std::size(kAnalyses)];
        std::string name = item;
        for (char& c : name)
            if (c == ' ') c = '_';
        j_.line(seq_, "begin analysis " + name);
        d_.window(vlmservc::kFrameTitle).menu({"Reports", menu, item});
        for (int i = 0; i < 3000 && !d_.has_window(kPreview) && !d_.pending(); ++i) d_.advance(10ms);
        const Said s = settle(d_);
        if (!d_.has_window(kPreview)) {
            j_.line(seq_, "end analysis " + name + " refused " + joined(s.titles));
            return;
        }
        for (int n = 0; n < 3 && d_.has_window(kPreview); ++n) {
            d_.window(kPreview).close();
            tick(d_);
            settle(d_);
        }
        j_.line(seq_, "end analysis " + name + " " + (s.titles.empty() ? "ok" : "unsure " + joined(s.titles)));
    }

    // A due ticket's incident changed, now and then with the ticket closed.
    void tickets() {
        if (!d_.has_window(kTickets)) {
            d_.window(vlmservc::kFrameTitle).menu({"Systems Support", "Update Systems Support"});
            tick(d_, 100ms);
            settle(d_);
        }
        auto list = d_.window(kTickets);
        list.activate();  // brought to the front, where it reads the tickets again
        tick(d_);
        const auto [rows, row] = choose(d_, list, TicketList, rng_);
        if (rows == 0) return;
        const auto opened = open_row(
            d_, j_, seq_, "changeticket", list,
            {.list = TicketList, .row = row, .column = 2, .button = TicketModify, .key = TicketNumber,
             .key_of = [](const std::string& s) { return "T" + trimmed(s); }},
            titled(d_, kTicket));
        if (!opened) return;
        auto [form, reached] = *opened;
        const std::string mark = "T" + g_args.label + "N" + std::to_string(seq_);
        form.type(TicketIncident, mark);
        const bool close = rng_() % 3 == 0;
        if (close) form.press(CloseTicket);
        const char* kind = close ? "closeticket " : "changeticket ";
        j_.line(seq_, std::string("begin ") + kind + reached + " stamp=" + mark);
        form.press(TicketSave);
        tick(d_);
        j_.line(seq_, std::string("end ") + kind + reached + " " +
                          ::outcome(d_, settle(d_), kTicket, TicketExit));
    }

};

// The road from a resource request to stock: a request for a few desks or
// towers, its approval into a purchase request, the item received into the
// inventory and the purchase request closed.
class BuyerWork : Role {
public:
    using Role::Role;

    void start() {
        vlmasset_init();
        d_.start(_main);
        sign_on(d_, vlmasset::kFrameTitle);
    }

    void act() {
        next();
        const int pick = static_cast<int>(rng_() % 10);
        if (pick < 4) {
            WindowHandle list = requests();
            const auto [rows, row] = choose(d_, list, List, rng_);
            if (pick < 2 || rows == 0) request(list);
            else approve(list, row);
        } else {
            WindowHandle list = purchases();
            const auto [rows, row] = choose(d_, list, List, rng_);
            if (rows > 0) receive(list, row);
        }
        tick(d_, 50ms);
    }

private:
    static constexpr const char* kRequests = "Update Resources Requests";  // the list's and the form's
    static constexpr const char* kPurchases = "Update Purchase Requests";  // the list's and the form's
    static constexpr const char* kLines = "Resources Request Hardware";
    static constexpr const char* kLine = "Update Resources Request Hardware";
    static constexpr const char* kBuild = "Create Purchase Requests";
    static constexpr const char* kItem = "Update Purchase Request Item";
    static constexpr int List = 1, Insert = 2, Change = 3, PurchaseChange = 2;
    static constexpr int Number = 2, Customer = 9, Department = 13, Request = 17, Approval = 34, Hardware = 42,
                         Save = 48, Exit = 49, Purchase = 3;
    static constexpr int LineInsert = 2, LineClose = 6, LineItem = 2, LineQuantity = 12, LineOk = 18,
                         LineCancel = 20, BuildOk = 6;
    static constexpr int PurchaseNumber = 3, Items = 35, ItemChange = 36, CloseIt = 37, PurchaseSave = 42,
                         PurchaseExit = 43, ItemQuantity = 8, Post = 28, ItemSave = 30, ItemExit = 31;

    // A list opened from the menu once, found as the one window of its
    // title (between two steps no form of that title is open).
    WindowHandle list_of(const char* title, std::initializer_list<std::string_view> menu) {
        if (!d_.has_window(title)) {
            d_.window(vlmasset::kFrameTitle).menu(menu);
            tick(d_, 100ms);
            settle(d_);
        }
        WindowHandle list = d_.window(title);
        list.activate();  // brought to the front, where it reads its rows again
        tick(d_);
        return list;
    }
    WindowHandle requests() { return list_of(kRequests, {"Resources", "Update Resources Requests"}); }
    WindowHandle purchases() { return list_of(kPurchases, {"Resources", "Update Purchase Requests"}); }

    static std::string token(std::string s) {
        for (char& c : s)
            if (c == ' ') c = '_';
        return s;
    }

    // A new request with one hardware line; begun when its number is drawn,
    // since its line is stored before the request.
    void request(WindowHandle& list) {
        list.press(Insert);
        tick(d_);
        const FormOf form_of = over(d_, list);
        if (!form_of()) {
            settle(d_);
            return;
        }
        WindowHandle form = form_of();
        const std::string key = "R" + trimmed(form.text(Number));
        const std::string item = rng_() % 2 ? "Tower 500" : "Desk 200";
        const int quantity = 1 + static_cast<int>(rng_() % 5);
        const std::string stamp = "Q" + g_args.label + "N" + std::to_string(seq_);
        j_.line(seq_, "begin request " + key + " stamp=" + stamp + " item=" + token(item) + " qty=" +
                          std::to_string(quantity));
        form.type(Customer, rng_() % 2 ? "Ada Moss" : "Bo Lind");
        if (d_.pending()) settle(d_);
        if (form.text(Department).empty()) form.choose(Department, 1);
        form.type(Request, stamp);
        form.press(Hardware);
        tick(d_);
        if (d_.has_window(kLines)) {
            d_.window(kLines).press(LineInsert);
            tick(d_);
            if (d_.has_window(kLine)) {
                WindowHandle line = d_.window(kLine);
                line.type(LineItem, item);
                line.type(LineQuantity, std::to_string(quantity));
                line.press(LineOk);
                tick(d_);
                settle(d_);
                leave(d_, kLine, LineCancel);
            }
            settle(d_);
            if (d_.has_window(kLines)) d_.window(kLines).press(LineClose);
            tick(d_);
        }
        settle(d_);
        form.press(Save);
        tick(d_);
        j_.line(seq_, "end request " + key + " " + outcome(d_, settle(d_), form_of, Exit));
    }

    // A stored request chosen for purchase, built into purchase requests.
    void approve(WindowHandle& list, int row) {
        const FormOf form_of = over(d_, list);
        const auto opened = open_row(d_, j_, seq_, "approve", list,
                                     {.list = List, .row = row, .column = 2, .button = Change, .key = Number,
                                      .key_of = [](const std::string& s) { return "R" + trimmed(s); }},
                                     form_of);
        if (!opened) return;
        auto [form, reached] = *opened;
        form.choose(Approval, Purchase);
        if (d_.pending()) {
            const Said s = settle(d_);
            leave(d_, form_of, Exit);
            j_.line(seq_, "end approve " + reached + " refused " + joined(s.titles));
            return;
        }
        j_.line(seq_, "begin approve " + reached);
        form.press(Save);
        tick(d_);
        Said s = settle(d_);
        if (d_.has_window(kBuild)) {
            d_.window(kBuild).press(BuildOk);
            tick(d_);
            const Said more = settle(d_);
            s.titles.insert(s.titles.end(), more.titles.begin(), more.titles.end());
            s.gave_up |= more.gave_up;
        }
        // A build that failed was told so; the form then saves the request
        // open with the choice cleared.
        const bool failed = std::find(s.titles.begin(), s.titles.end(), "Record Insert Error") != s.titles.end();
        const std::string result = outcome(d_, s, form_of, Exit);
        j_.line(seq_, "end approve " + reached + " " + (failed ? "refused " + joined(s.titles) : result));
    }

    // A purchase request's open item received into the inventory; once
    // none is open, the request closed.
    void receive(WindowHandle& list, int row) {
        const FormOf form_of = over(d_, list);
        const auto opened = open_row(d_, j_, seq_, "receive", list,
                                     {.list = List, .row = row, .column = 1, .button = PurchaseChange,
                                      .key = PurchaseNumber, .key_of = [](const std::string& s) { return "P" + trimmed(s); }},
                                     form_of);
        if (!opened) return;
        auto [form, reached] = *opened;
        int open = 0;
        for (int r = 1; r <= form.rows(Items); ++r)
            if (trimmed(form.cell(Items, r, 6)) == "O") open = r;
        if (open == 0) {
            form.press(CloseIt);
            j_.line(seq_, "begin closepurchase " + reached);
            form.press(PurchaseSave);
            tick(d_);
            j_.line(seq_, "end closepurchase " + reached + " " + outcome(d_, settle(d_), form_of, PurchaseExit));
            return;
        }
        const std::string item = token(trimmed(form.cell(Items, open, 1)));
        form.select_row(Items, open);
        form.press(ItemChange);
        tick(d_);
        if (!d_.has_window(kItem)) {
            const Said s = settle(d_);
            leave(d_, form_of, PurchaseExit);
            j_.line(seq_, "end receive " + reached + " refused " + joined(s.titles));
            return;
        }
        WindowHandle it = d_.window(kItem);
        j_.line(seq_, "begin receive " + reached + " item=" + item + " qty=" + trimmed(it.text(ItemQuantity)));
        it.press(Post);
        it.press(ItemSave);
        tick(d_);
        const std::string result = outcome(d_, settle(d_), kItem, ItemExit);
        leave(d_, form_of, PurchaseExit);
        j_.line(seq_, "end receive " + reached + " " + result);
    }

};

// Now and then, as an administrator does: a purge of the archives or of the
// closed purchase requests, which the retention keeps to what is older than
// today, or an archive exported to its file (its rows journaled).
class AdminWork : Role {
public:
    using Role::Role;

    void start() {
        vlmadmin::init();
        d_.start(vlmadmin::_main);
        sign_on(d_, vlmadmin::kFrameTitle);
    }

    void act() {
        next();
        std::this_thread::sleep_for(std::chrono::milliseconds(1000 + rng_() % 3000));
        switch (rng_() % 3) {
        case 0: purge("Customer Svc/Resources Purge", "Archive Purge Confirmation", "archives"); break;
        case 1: purge("Purchase Request Purge", "Purchasing Purge Confirmation", "purchases"); break;
        default: {
            struct Export {
                int radio;
                const char* file;
            };
            static constexpr Export kExports[] = {{ew::HELPDESK, "EXPTCLRV.CSV"},
                                                  {ew::SUPPORT, "EXPTCLPT.CSV"},
                                                  {ew::REQUESTS, "EXPTCLRQ.CSV"},
                                                  {ew::PURCHASES, "EXPTPRSM.CSV"}};
            const Export& e = kExports[rng_() % std::size(kExports)];
            export_one(e.radio, e.file);
        }
        }
        tick(d_, 50ms);
    }

private:
    static constexpr const char* kExportWindow = "Export System Databases";
    static constexpr int PurgeOk = 6;

    // Waits while the process works, answering what it tells.
    Said until_closed(const char* title) {
        Said s;
        for (int n = 0; n < 600 && (d_.has_window(title) || d_.has_window("Processing Request") || d_.pending());
             ++n) {
            const Said more = settle(d_);
            s.titles.insert(s.titles.end(), more.titles.begin(), more.titles.end());
            s.gave_up |= more.gave_up;
            d_.advance(50ms);
            std::this_thread::sleep_for(5ms);
        }
        return s;
    }

    void purge(const char* item, const char* title, const char* what) {
        d_.window(vlmadmin::kFrameTitle).menu({"Configuration", "Purge Databases", item});
        tick(d_);
        if (!d_.has_window(title)) {
            j_.line(seq_, std::string("end purge ") + what + " refused " + joined(settle(d_).titles));
            return;
        }
        j_.line(seq_, std::string("begin purge ") + what);
        d_.window(title).press(PurgeOk);
        tick(d_);
        const Said s = until_closed(title);
        j_.line(seq_, std::string("end purge ") + what + " " + (s.titles.empty() ? "ok" : "told " + joined(s.titles)));
    }

    void export_one(int radio, const char* file) {
        d_.window(vlmadmin::kFrameTitle).menu({"Configuration", "Export Databases"});
        tick(d_);
        if (!d_.has_window(kExportWindow)) {
            j_.line(seq_, std::string("end export ") + file + " refused " + joined(settle(d_).titles));
            return;
        }
        auto w = d_.window(kExportWindow);
        w.press(radio);
        j_.line(seq_, std::string("begin export ") + file);
        w.press(ew::OK);
        tick(d_);
        const Said s = until_closed(kExportWindow);
        if (!s.titles.empty()) {
            j_.line(seq_, std::string("end export ") + file + " refused " + joined(s.titles));
            return;
        }
        std::ifstream in(rt::places::export_dir() / file);
        int rows = 0;
        for (std::string line; std::getline(in, line);) ++rows;
        j_.line(seq_, std::string("end export ") + file + " ok rows=" + std::to_string(rows));
    }

};

template <class Work>
void work(const soak::Journal& journal, Confusion& confusion) {
    Driver d;
    Work w(d, journal, confusion);
    w.start();
    journal.line(0, "signed-on");
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(g_args.seconds);
    while (std::chrono::steady_clock::now() < until) w.act();
    journal.line(0, "done");
    std::_Exit(0);  // the windows stay as a person leaves them at the end of the day
}

TEST(Soak, Station) {
    soak::Journal journal(g_args.journal, g_args.label);
    auto* confusion = new Confusion(journal);
    ::testing::UnitTest::GetInstance()->listeners().Append(confusion);
    if (g_args.role == "desk") work<DeskWork>(journal, *confusion);
    else if (g_args.role == "buyer") work<BuyerWork>(journal, *confusion);
    else if (g_args.role == "admin") work<AdminWork>(journal, *confusion);
    else work<AssetWork>(journal, *confusion);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    const std::string role = argc > 1 ? argv[1] : "";
    if (argc != 6 || (role != "asset" && role != "desk" && role != "buyer" && role != "admin")) {
        std::fprintf(stderr, "usage: soak_station asset|desk|buyer|admin LABEL SEED SECONDS JOURNAL\n");
        return 2;
    }
    g_args.role = argv[1];
    g_args.label = argv[2];
    g_args.seed = static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10));
    g_args.seconds = std::atoi(argv[4]);
    g_args.journal = argv[5];
    return RUN_ALL_TESTS();
}
