/*
 * Turns a procedure's calls into requests to the front end and starts other programs as detached
 * processes. A call that needs an answer fills a Request, gives a fixed fallback when
 * detail::front() is null, and otherwise waits in detail::ask and checks the Answer before using
 * it. Calls that need no answer do nothing without a front end. The help file name and contents
 * keyword are state shared by the whole process, so they have to be set before help and help_topic
 * read them. run_program resolves a name through program_path, then hands the path to the front
 * end or, without one, to spawn_detached.
 */
#include "runtime/core/dialogs.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "runtime/core/detail.h"
#include "runtime/core/help_topic.h"
#include "runtime/core/runtime.h"
#include "runtime/core/secrets.h"

extern char** environ;

namespace rt {
namespace {

// The string is built on first use, so a caller that runs during static initialisation still finds
// it constructed.
std::string& contents_name() {
    static std::string name;
    return name;
}

std::string& help_name() {
    static std::string s;
    return s;
}

// Walks the button bits upwards from 1 to 128 and answers the lowest one present: YesNoCancel is 2
// + 4 + 64 = 70 and gives Yes (2). A set without a known bit gives Ok.
int first_button(int set) {
    for (int b = 1; b <= button::Help; b <<= 1)
        if (set & b) return b;
    return button::Ok;
}

}  // namespace

int message(std::string_view text, std::string_view title, Icon icon, int buttons, int default_button) {
    if (buttons == 0) buttons = button::Ok;
    Request r;
    r.kind = Request::Kind::Message;
    r.text = std::string(text);
    r.title = std::string(title);
    r.icon = icon;
    r.buttons = buttons;
    // A default outside the set is replaced: Ok with YesNo is 1 & 6 = 0, so Yes becomes the
    // default.
    r.default_button = (default_button & buttons) ? default_button : first_button(buttons);
    if (!detail::front()) return r.default_button;
    Answer a = detail::ask(r);
    // An answer with no button of this set, such as the 0 of an unfilled Answer, counts as the
    // default, so callers only see buttons they offered.
    return (a.button & buttons) ? a.button : r.default_button;
}

// Numbers run over the real items only: "Open|-|~Save" gives Open 1, a separator with 0, and Save
// 2, disabled. Empty text still gives one item, with empty text and number 1.
std::vector<PopupItem> parse_popup(std::string_view text) {
    std::vector<PopupItem> items;
    int number = 0;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        std::string_view part = text.substr(start, bar == text.npos ? text.npos : bar - start);
        PopupItem item;
        if (part == "-") {
            item.separator = true;
        } else {
            // The marks may come in either order, so "~+Name" and "+~Name" both give a ticked,
            // disabled "Name".
            for (; !part.empty() && (part.front() == '~' || part.front() == '+'); part.remove_prefix(1)) {
                if (part.front() == '~') item.enabled = false;
                else item.checked = true;
            }
            item.text = std::string(part);
            item.number = ++number;
        }
        items.push_back(std::move(item));
        if (bar == text.npos) break;
        start = bar + 1;
    }
    return items;
}

int popup(std::string_view text) {
    Request r;
    r.kind = Request::Kind::Popup;
    r.items = parse_popup(text);
    if (!detail::front()) return 0;
    Answer a = detail::ask(r);
    // The answer is checked against the items sent: an unknown number or a disabled item comes
    // back as 0, as if nothing was chosen.
    for (const auto& item : r.items)
        if (item.number == a.item && item.number > 0 && item.enabled) return a.item;
    return 0;
}

void beep(int frequency, int duration) {
    if (auto* fe = detail::front()) fe->beep(frequency, duration);
}

void notice(std::string_view text) {
    if (auto* r = Runtime::current()) r->set_notice(std::string(text));
}

void busy(bool on) {
    if (auto* fe = detail::front()) fe->busy(on);
}

bool save_file_dialog(std::string_view title, std::string& file, std::string_view filter) {
    Request r;
    r.kind = Request::Kind::SaveFile;
    r.title = std::string(title);
    r.file = file;
    r.filter = std::string(filter);
    if (!detail::front()) return false;
    Answer a = detail::ask(r);
    if (!a.ok) return false;
    file = a.file;
    return true;
}

bool printer_setup() {
    Request r;
    r.kind = Request::Kind::PrinterSetup;
    r.title = "Print Setup";
    if (!detail::front()) return false;
    return detail::ask(r).ok;
}

bool printer_dialog(std::string_view title, std::string& printer, int& copies) {
    Request r;
    r.kind = Request::Kind::PrinterSelect;
    r.title = std::string(title);
    r.printer = printer;
    r.copies = copies;
    if (!detail::front()) return false;
    Answer a = detail::ask(r);
    if (!a.ok) return false;
    // Both arguments are written only after a confirmed answer, so a cancelled dialog leaves the
    // caller's printer and copies alone.
    printer = a.printer;
    copies = a.copies;
    return true;
}

std::string clipboard() {
    auto* fe = detail::front();
    return fe ? fe->clipboard() : std::string();
}

void set_clipboard(std::string_view text) {
    if (auto* fe = detail::front()) fe->set_clipboard(std::string(text));
}

void set_help_file(std::string_view name) { help_name() = std::string(name); }
const std::string& help_file() { return help_name(); }

void set_help_contents(std::string_view keyword) { contents_name() = std::string(keyword); }
const std::string& help_contents() { return contents_name(); }

std::string help_topic(const WindowDef& d) {
    // The window's own keyword wins; an MDI frame or a window without title falls back to the
    // program's contents.
    if (!d.help_keyword.empty()) return d.help_keyword;
    if ((d.flags & MdiFrame) || d.title.empty()) return help_contents();
    return d.title;
}

void help(std::string_view keyword, StdAction what) {
    if (auto* fe = detail::front()) fe->help(help_name(), std::string(keyword), what);
}

// Example: "NOTIFY.EXE" loses its extension, becomes "notify", and is joined to the directory of
// the running executable. The bare name ".exe" is too short to be cut and is refused for its dot.
std::string program_path(std::string_view name) {
    std::string n(name);
    if (n.size() > 4) {
        std::string ext = n.substr(n.size() - 4);
        for (auto& ch : ext) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        if (ext == ".exe") n.resize(n.size() - 4);
    }
    if (n.empty()) return {};
    for (auto& ch : n) {
        unsigned char u = static_cast<unsigned char>(ch);
        if (!std::isalnum(u) && ch != '_' && ch != '-') return {};  // a plain program name only
        ch = static_cast<char>(std::tolower(u));
    }
    std::error_code ec;
    // On Linux this link names the running executable, so the result depends neither on the
    // working directory nor on PATH.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return (self.parent_path() / n).string();
}

bool run_program(std::string_view name, const Environment& env) {
    std::string path = program_path(name);
    if (path.empty()) return false;
    if (auto* fe = detail::front()) return fe->run_program(path, env);
    return spawn_detached(path, env);
}

bool spawn_detached(const std::string& path, const Environment& env) {
    if (access(path.c_str(), X_OK) != 0) return false;
    // Secret settings go down through pipes, never in the environment.
    const HandedDown handed = hand_down();
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        bool replaced = secret_entry(v);
        // The size test guards the index v[k.size()], and the '=' test makes the whole name match:
        // a new "LANG" replaces "LANG=C" but not "LANGUAGE=de".
        for (const auto& [k, val] : env)
            if (v.size() > k.size() && v.substr(0, k.size()) == k && v[k.size()] == '=') replaced = true;
        if (!replaced) vars.emplace_back(v);
    }
    for (const auto& [k, val] : env) vars.push_back(k + "=" + val);
    for (const auto& v : handed.variables) vars.push_back(v);
    std::vector<char*> envp;
    // envp points into the strings of vars, so vars must not change from here until execve.
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string arg0 = path;
    char* argv[] = {arg0.data(), nullptr};

    // Started by a short-lived child in a session of its own, so that nobody
    // has to wait for it; only async-signal-safe calls after fork().
    pid_t mid = fork();
    if (mid == 0) {
        setsid();
        // The second fork lets the middle child exit at once; the program is then adopted by the
        // system and leaves no zombie for this process to collect.
        pid_t pid = fork();
        if (pid == 0) {
            for (int fd : handed.fds) fcntl(fd, F_SETFD, 0);  // inherited across exec
            execve(path.c_str(), argv, envp.data());
            // Reached only when execve fails. _exit skips the exit handlers and stdio buffers
            // copied from the parent, which exit would run and flush a second time.
            _exit(127);
        }
        _exit(pid < 0 ? 1 : 0);
    }
    // The parent's copies are closed before the fork result is looked at, so a failed fork leaks
    // no descriptors.
    for (int fd : handed.fds) close(fd);
    if (mid < 0) return false;
    int status = 0;
    while (waitpid(mid, &status, 0) < 0 && errno == EINTR) {
    }
    // This status is the middle child's and says whether the second fork worked; a missing or
    // non-executable file is caught by the access check at the start.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace rt
