/*
 * Moves the settings listed in kSecrets from the environment into a map in this process and passes
 * them to started programs through pipes. keep_secret_settings() fills the map, secret_setting()
 * reads from it, and hand_down() fills it again, adds what the registered sources answer and makes
 * a pipe for each value that is not empty. The maps have no lock and unsetenv() affects the whole
 * process, so calls from several OS threads must not overlap.
 */
#include "runtime/core/secrets.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <map>

namespace rt {
namespace {

// The table owner password, and the keys derived from it, which a started
// program then need not derive again (runtime/table/crypto_vfs).
constexpr const char* kSecrets[] = {"VLMAN_OWNER_PASSWORD", "VLMAN_OWNER_KEYS"};
constexpr std::size_t kMaxValue = 4096;

std::map<std::string, std::string>& kept() {
    static std::map<std::string, std::string> m;
    return m;
}

std::map<std::string, std::string (*)()>& sources() {
    static std::map<std::string, std::string (*)()> m;
    return m;
}

std::string fd_variable(const char* name) { return std::string(name) + "_FD"; }

// What the starting program put into the pipe `variable` names; the
// variable and the descriptor are gone afterwards.
std::string read_handed(const std::string& variable) {
    const char* v = std::getenv(variable.c_str());
    if (!v) return {};
    char* end = nullptr;
    const long fd = std::strtol(v, &end, 10);
    const bool number = end != v && *end == '\0';
    ::unsetenv(variable.c_str());
    struct stat st {};
    // Only a pipe above the standard streams is taken: a text that is no number, or a descriptor
    // that is closed or names another kind of file, gives an empty value and is neither read nor
    // closed.
    if (!number || fd < 3 || fd > INT_MAX || ::fstat(static_cast<int>(fd), &st) != 0 || !S_ISFIFO(st.st_mode))
        return {};
    const int f = static_cast<int>(fd);
    // Written whole and closed before this program started: never waits.
    ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) | O_NONBLOCK);
    std::string out;
    char buf[512];
    while (out.size() < kMaxValue) {
        const ssize_t n = ::read(f, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(f);
    // The last append can pass the limit after a short read: 4000 bytes held plus a full 512 make
    // 4512, cut back to 4096.
    if (out.size() > kMaxValue) out.resize(kMaxValue);
    return out;
}

}  // namespace

void keep_secret_settings() {
    for (const char* name : kSecrets) {
        std::string handed = read_handed(fd_variable(name));
        // The environment wins over the pipe; when neither gives a value, what was kept earlier
        // stays, so repeated calls lose nothing.
        if (const char* v = std::getenv(name); v && *v) kept()[name] = v;
        else if (!handed.empty()) kept()[name] = std::move(handed);
        ::unsetenv(name);
    }
}

std::string secret_setting(const char* name) {
    if (const char* v = std::getenv(name); v && *v) return v;
    if (std::getenv(fd_variable(name).c_str())) keep_secret_settings();
    auto it = kept().find(name);
    return it == kept().end() ? std::string() : it->second;
}

void hand_down_also(const char* name, std::string (*source)()) { sources()[name] = source; }

HandedDown hand_down() {
    keep_secret_settings();
    std::map<std::string, std::string> handed = kept();
    // A source's answer replaces the kept value of that name in this copy only; an empty answer
    // leaves the kept one.
    for (const auto& [name, source] : sources())
        if (std::string value = source(); !value.empty()) handed[name] = std::move(value);
    HandedDown h;
    for (const auto& [name, value] : handed) {
        if (value.empty()) continue;
        int p[2];
        // Both ends close on exec, so whoever starts the child has to make the read end
        // inheritable there.
        if (::pipe2(p, O_CLOEXEC) != 0) continue;
        // A pipe holds far more than kMaxValue: the write never waits.
        const bool whole = ::write(p[1], value.data(), value.size()) == static_cast<ssize_t>(value.size());
        ::close(p[1]);
        if (!whole) {
            ::close(p[0]);
            continue;
        }
        h.variables.push_back(name + "_FD=" + std::to_string(p[0]));
        h.fds.push_back(p[0]);
    }
    return h;
}

bool secret_entry(std::string_view entry) {
    for (const char* name : kSecrets) {
        const std::string_view n(name);
        if (entry.substr(0, n.size()) != n) continue;
        const std::string_view rest = entry.substr(n.size());
        // With rest "=x" or "_FD=5" the entry is a secret's; VLMAN_OWNER_PASSWORD2=x leaves "2=x"
        // and is not.
        if (rest.substr(0, 1) == "=" || rest.substr(0, 4) == "_FD=") return true;
    }
    return false;
}

namespace detail::testing {
void forget_secret_settings() {
    for (auto& [name, value] : kept()) std::fill(value.begin(), value.end(), '\0');
    kept().clear();
}
}  // namespace detail::testing

}  // namespace rt
