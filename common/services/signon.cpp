/*
 * Signs a user on to a program, either through a password window or through a one-time token left
 * by the program that started it. The handing side marks the session record, stores the token's
 * hash in a file and passes the token in the environment; the started side takes the token,
 * redeems it against that file and reads the user again before granting access. SYSLOGON drives
 * both ways and ends with the user in USER_GROUP and the session record, and ACCESS set to Y. Two
 * state variables let the frame's data checks and an early sign-on window wait for each other.
 */
#include "common/services/signon.h"

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "common/dictionary/layer.h"
#include "common/dictionary/password.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/records.h"
#include "common/services/splash.h"
#include "common/services/frame.h"
#include "runtime/core/placement.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/runtime.h"
#include "runtime/core/threads.h"
#include "runtime/core/window.h"
#include "runtime/table/errors.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

// take_user sets it to Y; SYSLOGON puts it back to N before it asks for a password.
dict::String<1> ACCESS;

bool signed_on() { return ACCESS == "Y"; }

namespace services {
namespace handover {
namespace {

constexpr std::size_t kTokenBytes = 32;

// sodium_init answers 0 the first time and 1 when the library was already set up, so both count as
// ready. The static keeps the first answer for later calls.
bool sodium_ready() {
    static const bool ok = sodium_init() >= 0;
    return ok;
}

std::string hex(const unsigned char* p, std::size_t n) {
    // sodium_bin2hex also writes a closing NUL, which needs the extra byte and is then popped: 32
    // bytes give 65 characters here and 64 in the result.
    std::string s(n * 2 + 1, '\0');
    sodium_bin2hex(s.data(), s.size(), p, n);
    s.pop_back();
    return s;
}

// What the file keeps of a token: its hash, never the token itself.
std::string digest(std::string_view token) {
    unsigned char h[crypto_generichash_BYTES];
    // The hash runs over the token's hex text, not its raw bytes, so redeem can hash the
    // environment value just as it came.
    crypto_generichash(h, sizeof h, reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr, 0);
    return hex(h, sizeof h);
}

// Taken from the system clock because one process writes the expiry and another compares it.
std::int64_t now_seconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Record fields are padded with blanks. Both issue and redeem clip the user name, so padding
// cannot make them differ.
std::string_view clip(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The file's contents when it is ours alone and a plain file; empty otherwise.
std::string read_private(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return {};
    std::string text;
    struct stat st {};
    // The tests use the open descriptor, so they describe the very file that is read. Any
    // permission bit for group or others rejects it: 0600 passes, 0640 does not. The size limit
    // lets one read into the buffer take the whole text.
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
        st.st_size < 4096) {
        char buf[4096];
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) text.assign(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

}  // namespace

std::string token_file() { return (rt::places::workstation_dir() / "HANDOVER").string(); }

// Writes three lines, the token's hash, the expiry in seconds and the user, to a temporary file
// and renames it into place, so a reader meets a complete file or none. The name is fixed, so a
// newer token replaces an older one.
std::string issue(std::string_view user_id, int lifetime_seconds) {
    if (!sodium_ready()) return {};
    unsigned char raw[kTokenBytes];
    randombytes_buf(raw, sizeof raw);
    std::string token = hex(raw, sizeof raw);
    sodium_memzero(raw, sizeof raw);
    std::string body = digest(token);
    body += '\n';
    body += std::to_string(now_seconds() + lifetime_seconds);
    body += '\n';
    body += clip(user_id);
    body += '\n';

    const std::string path = token_file();
    const std::string temp = path + ".new";
    ::unlink(temp.c_str());
    // O_EXCL insists on creating the file, which is why a leftover of an earlier run is unlinked
    // first.
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return {};
    // The umask may have taken bits from the mode given to open, so it is set again exactly. A
    // short write counts as a failure, and the data is flushed before the rename makes it visible.
    bool ok = ::fchmod(fd, 0600) == 0 &&
              ::write(fd, body.data(), body.size()) == static_cast<ssize_t>(body.size()) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after a failed write; its own failure counts
    // too.
    ok = ::close(fd) == 0 && ok;
    if (!ok || ::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        return {};
    }
    return token;
}

namespace {
std::string& held_token() {
    static std::string token;
    return token;
}
}  // namespace

void take_token() {
    // The value is copied before the variable is removed, as the pointer from getenv need not
    // outlive that. A second call finds no variable and leaves the held token alone.
    if (const char* env = std::getenv(kEnvironment)) held_token() = env;
    ::unsetenv(kEnvironment);  // never passed on to the programs this one starts
}

// Token and file are both used up before anything is compared, so every way out leaves neither
// behind. An empty user_id is refused at the end, which lets SYSLOGON call this just to discard a
// token.
bool redeem(std::string_view user_id) {
    take_token();
    std::string token = std::move(held_token());
    // A string that was moved from has no promised content; clearing it makes holds_token answer
    // false from here on.
    held_token().clear();
    const std::string path = token_file();
    std::string text = read_private(path);
    ::unlink(path.c_str());
    if (token.empty() || text.empty() || !sodium_ready()) return false;

    std::string parts[3];
    std::size_t start = 0;
    for (auto& part : parts) {
        // Each of the three parts must end in a newline, so a text cut short is refused.
        std::size_t nl = text.find('\n', start);
        if (nl == std::string::npos) return false;
        part = text.substr(start, nl - start);
        start = nl + 1;
    }
    const std::string wanted = digest(token);
    sodium_memzero(token.data(), token.size());
    // sodium_memcmp compares a given number of bytes, so the lengths have to agree first. Its
    // running time does not depend on where the two differ.
    if (parts[0].size() != wanted.size() || sodium_memcmp(parts[0].data(), wanted.data(), wanted.size()) != 0)
        return false;
    char* end = nullptr;
    const long long expiry = std::strtoll(parts[1].c_str(), &end, 10);
    const std::int64_t now = now_seconds();
    // The expiry must be a whole number, not past, and no further ahead than the normal lifetime
    // plus five seconds. With now at 1000, values from 1000 to 1065 pass, so a token issued for
    // much longer than kLifetimeSeconds is refused at first.
    if (!end || *end || expiry < now || expiry > now + kLifetimeSeconds + 5) return false;
    return !user_id.empty() && parts[2] == clip(user_id);
}

Outcome hand_over(std::string_view program) {
    TableUses uses{&FILETMUR};
    auto without_user = [&] {
        return rt::run_program(program) ? Outcome::StartedWithoutUser : Outcome::NotStarted;
    };
    // Without a session record that names a user there is nobody to hand over, and the program
    // starts plainly.
    if (!records::read_first(FILETMUR) || TUR->USERID.blank()) return without_user();
    TUR->USRGRP2 = "Y";
    if (!records::put(FILETMUR)) return without_user();
    const std::string token = issue(TUR->USERID.clipped());
    // The mark is already written when the program starts, so the new program can find it at once.
    if (!token.empty() && rt::run_program(program, {{kEnvironment, token}})) return Outcome::HandedOver;
    ::unlink(token_file().c_str());
    TUR->USRGRP2 = "N";
    records::put(FILETMUR);
    // With no token the program has not been tried yet, so it is started without a user. With a
    // token the start itself has failed and is not repeated.
    return token.empty() ? without_user() : Outcome::NotStarted;
}

// Looks at the held token, not at the environment, so it answers false until take_token has run.
bool holds_token() { return !held_token().empty(); }

}  // namespace handover

namespace {
enum class Checks { none, pending, passed, failed };
Checks data_checks = Checks::none;
bool early_window = false;  // the sign-on window that opened before the checks
}  // namespace

bool sign_on_before_checks() { return rt::databases_encrypted() && !handover::holds_token(); }

void data_checks_pending() {
    data_checks = Checks::pending;
    early_window = true;
}

void data_checks_passed() {
    data_checks = Checks::passed;
    early_window = false;
}

void data_checks_failed() {
    // The result is set before the wait. The sign-on sees it, closes its window and clears
    // early_window, which ends the loop; the other way round, each side would wait for the other.
    data_checks = Checks::failed;
    while (early_window) rt::yield_busy();
}

// Answers false at once when no checks were announced, so data_checks_pending has to come before a
// sign-on with after_checks starts.
bool wait_for_data_checks() {
    while (data_checks == Checks::pending) rt::yield_busy();
    return data_checks == Checks::passed;
}

void sign_on_window_closed() { early_window = false; }

}  // namespace services

namespace {

using services::SignOn;
namespace logon = services::logon;

bool has_flag(const char* flag) {
    // A flag grants its right when it reads as the number 1.
    return services::records::text(FILEUSER, flag) == "1";
}

void read_company() {
    services::records::read_first(FILESTUP);
    COMPNAME = STP->CMPNAME;
}

// The user record in the buffer is signed on: USER_GROUP holds its head,
// the session record its copy; no password is carried in either.
void take_user() {
    // These are raw byte copies, so USER_GROUP must match the head of the user record and the
    // session record its whole layout. They bring the password along, which is why it is blanked
    // after each copy.
    std::memcpy(&USER_GROUP, &*USR, sizeof USER_GROUP);
    UGP.USERID = USR->USERID;
    UGP.PASSWRD = "";
    std::memcpy(&*TUR, &*USR, sizeof(FILEUSER_Record));
    TUR->PASSWRD = "";
    ACCESS = "Y";
}

// A user handed over by another program, when the hand-off checks out.
bool AUTO_LOGON(const SignOn& s) {
    namespace records = services::records;
    const bool handed = services::handover::redeem(TUR->USERID.clipped());
    // The mark is removed and written back before the result is looked at, so a refused hand-off
    // is not tried again at the next start.
    TUR->USRGRP2 = "N";
    records::put(FILETMUR);
    if (!handed) return false;
    records::clear(FILEUSER);
    USR->USERID = TUR->USERID;
    // The token only vouches for who the user is. The record is read afresh, and this program's
    // own access flag decides.
    if (!records::get(USR_UN_KEY) || !has_flag(s.flag)) return false;
    read_company();
    take_user();
    // take_user has copied the whole user record over the session record, this field included, so
    // the mark is cleared once more before writing.
    TUR->USRGRP2 = "N";
    records::put(FILETMUR);
    if (s.before_splash) s.before_splash();
    SPLASHWIN();
    return true;
}

void session_error(const char* what) {
    std::string text = what;
    text += services::records::file_name(FILETMUR);
    text += ' ';
    text += std::to_string(rt::table_error());
    rt::message(text);
}

rt::WindowDef logon_window(const SignOn& s, dict::String<8>& user, dict::String<8>& pass) {
    namespace def = rt::def;
    rt::WindowDef d;
    d.title = logon::kTitle;
    d.icon = s.icon;
    d.status_text = "System Logon";
    d.font = s.look.font;
    d.at = rt::Rect{17, 4, 144, 76};
    d.flags = rt::Modal | rt::SystemMenu | rt::placement::kPlaced;
    d.alerts = {rt::key::Esc, rt::key::CtrlEsc};
    d.add(def::prompt("User ID:").place(10, 10, 40, 10));
    // The entries write straight into the caller's eight-character buffers, which must outlive the
    // window.
    d.add(def::entry("@s8", rt::Use::string(user.data(), 8)).place(56, 10, 76, 10));
    d.add(def::prompt("Password:").place(10, 26, 40, 10));
    auto p = def::entry("@s8", rt::Use::string(pass.data(), 8));
    p.password = true;
    d.add(p.place(56, 26, 76, 10));
    auto ok = def::button(s.look.ok).place(36, 54, 45, 14);
    ok.default_button = true;
    auto cancel = def::button(s.look.cancel).place(88, 54, 45, 14);
    ok.font = cancel.font = s.look.button_font;
    const auto line = def::line().place(4, 44, 136, 1);
    // Controls are numbered in the order they are added, so the place of the line decides whether
    // OK and Cancel are 6 and 7 or 5 and 6.
    if (!s.look.buttons_first) d.add(line);
    d.add(ok);
    d.add(cancel);
    if (s.look.buttons_first) d.add(line);
    return d;
}

}  // namespace

// Runs in stages: an early window if asked for, the session file, a hand-off, then the password
// loop. Files are opened after the data checks have passed, and each way out below that point
// releases them.
void SYSLOGON(const SignOn& s) {
    namespace records = services::records;
    dict::String<8> USER_HLD, PASS_HLD;
    USER_HLD = "";
    PASS_HLD = "";
    rt::Window w(logon_window(s, USER_HLD, PASS_HLD));
    if (s.after_checks) {
        // Shown at once; what the user types waits in it for the frame's checks.
        w.open();
        w.select(logon::UserId);
        if (!services::wait_for_data_checks()) {
            // The window closes before the frame is told, because the frame waits for that to show
            // its error.
            w.close();
            services::sign_on_window_closed();
            return;
        }
    }
    services::TableUses uses{&FILEUSER, &FILESTUP};
    const bool existed = records::open(FILETMUR, 0x22);
    if (!existed) {
        records::create(FILETMUR);
        records::open(FILETMUR, 0x22);
    }
    ++dict::USED(FILETMUR);
    auto release = [&] {
        uses.release();
        services::release_use(FILETMUR);
    };
    auto tell_frame = [&] { rt::post(rt::Event::GainFocus, 0, s.frame_thread); };

    bool redeemed = false;
    if (existed) {
        const bool marked = records::read_first(FILETMUR) && TUR->USRGRP2 == "Y";
        if (s.automatic && marked) {
            // Set before the attempt, since AUTO_LOGON redeems the token itself, whether it
            // succeeds or not.
            redeemed = true;
            if (AUTO_LOGON(s)) {
                if (w.is_open()) w.close();
                release();
                tell_frame();
                return;
            }
        }
    }
    if (!redeemed) services::handover::redeem({});  // a token is good for one start only
    // Creating the file anew drops the previous session's record. One created a moment ago is
    // empty already.
    if (existed) {
        records::close(FILETMUR);
        if (!records::create(FILETMUR)) session_error("Error creating   ");
        if (!records::open(FILETMUR, 0x22)) session_error("Error opening  ");
    }

    int ATTEMPT = 0;
    ACCESS = "N";
    dict::clear_record(dict::user_group_decl(), &USER_GROUP);
    records::clear(FILEUSER);
    records::clear(FILETMUR);
    read_company();
    SYS_DATE = rt::today();
    SYS_TIME = rt::clock();

    auto wipe = [&] {
        USER_HLD = "";
        std::memset(PASS_HLD.data(), ' ', PASS_HLD.size());
    };
    if (!w.is_open()) {
        w.open();
        w.select(logon::UserId);
    }
    // Must agree with the order in which logon_window adds the buttons.
    const int ok = s.look.buttons_first ? 5 : logon::Ok, cancel = ok + 1;
    // Beeps for Cancel and for a close from outside; after a third failed attempt the beep has
    // sounded already.
    auto deny = [&](bool beep) {
        if (beep) rt::beep(150, 16);
        wipe();
        release();
        w.close();
        rt::stop(logon::kDenied);
    };
    bool done = false;
    while (!done && w.accept()) {
        switch (w.event()) {
        case rt::Event::AlertKey:
            if (w.keycode() == rt::key::Esc || w.keycode() == rt::key::CtrlEsc) deny(false);
            break;
        case rt::Event::CloseWindow: deny(true); break;  // closed from outside: as Cancel
        case rt::Event::Accepted:
            if (w.field() == cancel) deny(true);
            if (w.field() != ok) break;
            {
                // FIND_RECORD, then CHECK_ACCESS.
                records::clear(FILEUSER);
                USR->USERID = USER_HLD;
                // 0 is an unknown user or wrong password, 1 a right password without this
                // program's flag, 2 a user who may enter.
                int outcome = 0;
                const bool known = records::get(USR_UN_KEY);
                if (known ? dict::password::verify(USR->USRNUM, PASS_HLD.clipped())
                          : dict::password::refuse(PASS_HLD.clipped()))
                    outcome = has_flag(s.flag) ? 2 : 1;
                std::memset(PASS_HLD.data(), ' ', PASS_HLD.size());
                if (outcome == 2) {
                    take_user();
                    // The session file is empty at this point, so the record is added rather than
                    // updated.
                    records::add(FILETMUR);
                    wipe();
                    if (s.before_splash) s.before_splash();
                    SPLASHWIN();
                    done = true;
                    break;
                }
                // With refusal_counts off, a right password without the flag does not use up one
                // of the three attempts.
                if (outcome == 0 || s.refusal_counts) ++ATTEMPT;
                rt::beep(150, 16);
                rt::message(outcome == 0 ? "Invalid User/Password" : "Unauthorized Access", "Access Error",
                            s.error_icon);
                if (outcome == 1) rt::notice(services::right_refused(s.flag));
                if (ATTEMPT >= 3) deny(false);
                wipe();
                w.display();
                w.select(logon::UserId);
            }
            break;
        default: break;
        }
    }
    release();
    w.close();
    if (done) tell_frame();
}
