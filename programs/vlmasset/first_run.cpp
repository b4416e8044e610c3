// vlmfirstrun: prepares the data directory it is started in for first use.
// The company name and the built-in user's password come from
// VLMAN_COMPANY and VLMAN_PASSWORD, else from the terminal when there is
// one; without either a password is generated and printed once.
#include <fcntl.h>
#include <sodium.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "common/dictionary/password.h"
#include "programs/vlmasset/setup.h"
#include "runtime/core/arguments.h"
#include "runtime/table/crypto_vfs.h"
#include "runtime/table/places.h"
#include "runtime/values/codepage.h"

namespace {

constexpr const char* kRule = "========================================================================";

// nullopt at the end of the input.
std::optional<std::string> ask(const char* prompt, bool hidden) {
    std::fprintf(stderr, "%s", prompt);
    std::fflush(stderr);
    termios old {};
    const bool tty = tcgetattr(STDIN_FILENO, &old) == 0;
    if (hidden && tty) {
        termios quiet = old;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (hidden && tty) {
        tcsetattr(STDIN_FILENO, TCSANOW, &old);
        std::fprintf(stderr, "\n");
    }
    return read ? line : std::optional<std::string>();
}

// Eight characters that are easy to read back and to type.
std::string generated_password() {
    static const char alphabet[] = "abcdefghjkmnpqrstuvwxyzABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    std::string s;
    for (int i = 0; i < 8; ++i) s += alphabet[randombytes_uniform(sizeof alphabet - 1)];
    return s;
}

// Read once and removed from the environment at once.
std::string take_env(const char* name) {
    const char* v = std::getenv(name);
    std::string value = v ? v : "";
    ::unsetenv(name);
    return value;
}

// The code page's form of UTF-8 text; empty when a character has none.
bool to_code_page(const std::string& utf8, std::string& out) {
    auto cp = rt::from_utf8(utf8);
    if (!cp) return false;
    out = *cp;
    return true;
}

// A new data directory is stored encrypted: without an owner password
// setting, a random one is kept in the workstation's private settings file
// before anything creates the databases. Every workstation that shares the
// data directory needs the same setting.
// The file made here, told only once the set-up holds: a failed one removes it.
std::filesystem::path made_owner_password;

bool ensure_owner_password() {
    if (!rt::owner_password_setting().empty()) return true;
    if (const std::string why = rt::owner_password_problem(); !why.empty()) {
        std::fprintf(stderr, "vlmfirstrun: %s\n", why.c_str());
        return false;
    }
    const auto file = rt::places::workstation_dir() / "owner-password";
    if (std::filesystem::exists(rt::places::shared_database())) {
        // A second workstation joining a site: the first one's password, never a new one.
        if (rt::crypt::file_state(rt::places::shared_database().string()) != rt::crypt::FileState::encrypted)
            return true;
        std::fprintf(stderr,
                     "vlmfirstrun: the databases of this data directory are encrypted, and this workstation has no "
                     "owner password: copy the owner-password file from the workstation that prepared the "
                     "directory to %s (readable by its owner alone), or set VLMAN_OWNER_PASSWORD to the same "
                     "password, then run vlmfirstrun again\n",
                     file.c_str());
        return false;
    }
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        std::fprintf(stderr, "vlmfirstrun: cannot create %s\n", file.c_str());
        return false;
    }
    unsigned char raw[18];
    randombytes_buf(raw, sizeof raw);
    char text[sodium_base64_ENCODED_LEN(sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING)];
    sodium_bin2base64(text, sizeof text, raw, sizeof raw, sodium_base64_VARIANT_URLSAFE_NO_PADDING);
    std::string line = text;
    line += '\n';
    const bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    ::close(fd);
    sodium_memzero(text, sizeof text);
    sodium_memzero(line.data(), line.size());
    if (!ok) {
        std::fprintf(stderr, "vlmfirstrun: cannot write %s\n", file.c_str());
        return false;
    }
    made_owner_password = file;
    return true;
}

void tell_owner_password() {
    if (made_owner_password.empty()) return;
    std::printf(
        "The databases are encrypted under the owner password kept in %s;\n"
        "every workstation sharing this data directory needs the same file.\n",
        made_owner_password.c_str());
}

// What a failed set-up leaves behind is removed: the files it made.
class Undo {
public:
    Undo() {
        for (const auto& f : {rt::places::shared_database(), rt::places::workstation_database(),
                              rt::places::workstation_dir() / "owner-password"})
            if (!std::filesystem::exists(f)) made_.push_back(f);
    }
    int failed() const {
        std::error_code ec;
        for (const auto& f : made_)
            for (const char* end : {"", "-journal", "-wal", "-shm"}) std::filesystem::remove(f.string() + end, ec);
        return 1;
    }

private:
    std::vector<std::filesystem::path> made_;
};

}  // namespace

int main(int argc, char** argv) {
    const rt::args::Command command{
        "vlmfirstrun",
        "vlmfirstrun\n(in the data directory to prepare; VLMAN_COMPANY and VLMAN_PASSWORD give the company name and "
        "the password of VLMAN, else the terminal asks for them)"};
    if (const int rc = rt::args::check(argc, argv, command); rc >= 0) return rc;
    std::string company = take_env("VLMAN_COMPANY");
    std::string password = take_env("VLMAN_PASSWORD");
    if (sodium_init() < 0) return 1;
    const Undo undo;
    if (const std::string problem = rt::places::workstation_dir_problem(); !problem.empty()) {
        std::fprintf(stderr, "vlmfirstrun: %s\n", problem.c_str());
        return undo.failed();
    }
    if (!ensure_owner_password()) return undo.failed();
    using vlmasset::setup::Outcome;
    if (!vlmasset::setup::needs_user()) {
        std::string error;
        sodium_memzero(password.data(), password.size());
        if (vlmasset::setup::prepare("", "", error) == Outcome::Failed) {
            std::fprintf(stderr, "vlmfirstrun: %s\n", error.c_str());
            return undo.failed();
        }
        tell_owner_password();
        return 0;
    }
    const bool terminal = isatty(STDIN_FILENO) && isatty(STDERR_FILENO);
    auto end_of_input = [&] {
        std::fprintf(stderr, "vlmfirstrun: the input ended before the set-up was complete\n");
        return undo.failed();
    };
    if (company.empty() && terminal) {
        auto line = ask("Company name for this data directory: ", false);
        if (!line) return end_of_input();
        company = *line;
    }
    if (company.empty()) company = "Company";
    bool generated = false;
    std::string cp_company, cp_password;
    if (password.empty() && terminal) {
        for (;;) {
            auto typed = ask("Password for the built-in user VLMAN (up to 8 characters): ", true);
            if (!typed) return end_of_input();
            password = std::move(*typed);
            std::string problem = dict::password::problem_of_utf8(password, cp_password);
            if (problem.empty()) {
                auto again = ask("Once more: ", true);
                if (!again) return end_of_input();
                // The same password once prepared: blanks after it count as they do at sign-on.
                std::string cp_again;
                dict::password::problem_of_utf8(*again, cp_again);
                const bool same = dict::password::prepared(cp_again) == dict::password::prepared(cp_password);
                sodium_memzero(again->data(), again->size());
                sodium_memzero(cp_again.data(), cp_again.size());
                if (same) break;
            }
            std::fprintf(stderr, "%s\n", problem.empty() ? "The two did not match." : problem.c_str());
        }
    }
    if (password.empty()) {
        password = generated_password();
        generated = true;
    }
    if (!to_code_page(company, cp_company)) {
        std::fprintf(stderr, "vlmfirstrun: the company name must be in Windows-1252 characters\n");
        return undo.failed();
    }
    if (cp_password.empty()) {
        if (const std::string problem = dict::password::problem_of_utf8(password, cp_password); !problem.empty()) {
            std::fprintf(stderr, "vlmfirstrun: %s\n", problem.c_str());
            return undo.failed();
        }
    }
    std::string error;
    const Outcome outcome = vlmasset::setup::prepare(cp_company, cp_password, error);
    sodium_memzero(cp_password.data(), cp_password.size());
    if (outcome == Outcome::Failed) {
        std::fprintf(stderr, "vlmfirstrun: %s\n", error.c_str());
        return undo.failed();
    }
    tell_owner_password();
    if (outcome == Outcome::Prepared) {
        std::fprintf(stderr, "Prepared this directory for first use: user VLMAN, company \"%s\".\n", company.c_str());
        // Set apart by blank lines and a rule, so it is not lost among the build's lines above it.
        if (generated)
            std::printf("\n%s\nThe password of VLMAN is %s (shown this once).\n%s\n\n", kRule, password.c_str(), kRule);
    }
    sodium_memzero(password.data(), password.size());
    return 0;
}
