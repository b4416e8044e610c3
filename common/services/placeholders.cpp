#include "common/services/placeholders.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "common/services/frame.h"

namespace services {
namespace {

const char* const kNotYetAvailable[] = {
    // vlmasset's menus and toolbar
    "UPDRESRQ", "ARCHRSRQ", "UPDPRRQT", "ARCHPRRQ",                                  // resources
    "UPDHARDW1", "UPDHRWARE", "UPDSERVR", "UPDNHUBS", "UPDMONTR",                    // hardware
    "UPDPRINTR", "UPDMODEM", "UPDDEVIC", "FORMHWAP", "UPDHWAST",
    "UPDSOFTW1", "UPDSFWARE", "UPDNETSW", "UPDWKSSW", "FORMSWAP", "UPDSWAST",        // software
    "UPDDEPTS", "UPDCUSDB", "UPDVENDR", "UPDINAST",                                  // databases
    "PRTOPNRQ", "PRTCLORQ", "BLDTMDPT", "BLDTMCUS", "BLDRQSUM", "PRTOPPRQ", "PRTARPRQ",  // reports
    "PRTHARDW", "BLDDPWKST", "BLDCSWKST", "PRTHWAST", "PRTSOFTW", "PRTSWAST", "PRTINAST", "PRTASSWK",
    // the workstation form's related lists
    "ILNDWKSW1", "ILNDMNTR1", "ILNDMODM1", "ILNDPRTR1", "ILNDDEVC1", "UPDSYST2", "PRTASPRF",
};

}  // namespace

std::span<const char* const> not_yet_available() { return kNotYetAvailable; }

// Compares the text, not the pointers, and case counts: "updhardw1" is not found.
bool is_not_yet_available(std::string_view name) {
    return std::find(std::begin(kNotYetAvailable), std::end(kNotYetAvailable), name) != std::end(kNotYetAvailable);
}

std::function<void()> placeholder(std::string_view name, std::string_view title) {
    if (!is_not_yet_available(name)) {
        // The length is passed along because a string_view need not end in a zero byte.
        std::fprintf(stderr, "%.*s is not on the placeholder list\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    // The title is copied into the function, since the caller's text may be gone by the time the
    // item is chosen.
    return [t = std::string(title)] { not_available(t); };
}

}  // namespace services
