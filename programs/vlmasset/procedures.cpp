// The procedures vlmasset's menu and toolbar start.
#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "assets/ipaddress.h"
#include "assets/reports.h"
#include "assets/workstations.h"
#include "common/services/frame.h"
#include "common/services/password_window.h"
#include "common/services/splash.h"
#include "common/services/warnings.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"

namespace vlmasset {
namespace {

// Every procedure of the menu and toolbar that does not exist yet. Each
// starts a placeholder; what is left to build is what this list holds.
const char* const kNotYetAvailable[] = {
    "UPDRESRQ", "ARCHRSRQ", "UPDPRRQT", "ARCHPRRQ",                                  // resources
    "UPDHARDW1", "UPDHRWARE", "UPDSERVR", "UPDNHUBS", "UPDMONTR",                    // hardware
    "UPDPRINTR", "UPDMODEM", "UPDDEVIC", "FORMHWAP", "UPDHWAST",
    "UPDSOFTW1", "UPDSFWARE", "UPDNETSW", "UPDWKSSW", "FORMSWAP", "UPDSWAST",        // software
    "UPDDEPTS", "UPDCUSDB", "UPDVENDR", "UPDINAST",                                  // databases
    "PRTOPNRQ", "PRTCLORQ", "BLDTMDPT", "BLDTMCUS", "BLDRQSUM", "PRTOPPRQ", "PRTARPRQ",  // reports
    "PRTHARDW", "BLDDPWKST", "BLDCSWKST", "PRTHWAST", "PRTSOFTW", "PRTSWAST", "PRTINAST", "PRTASSWK",
};

std::function<void()> procedure(std::string_view name, std::string_view title) {
    if (name == "SYSPASSW") return SYSPASSW;
    if (name == "SPLASHWIN") return SPLASHWIN;
    if (name == "UPDIPADR") return UPDIPADR;
    if (name == "UPDWKSTAT") return UPDWKSTAT;
    static constexpr std::pair<std::string_view, void (*)()> reports[] = {
        {"PRTSERVR", PRTSERVR}, {"PRTNHUBS", PRTNHUBS}, {"PRTWKSTAT", PRTWKSTAT}, {"PRTPRNTR", PRTPRNTR},
        {"PRTMODEM", PRTMODEM}, {"PRTDEVIC", PRTDEVIC}, {"PRTWKSSW", PRTWKSSW},   {"PRTSVRSW", PRTSVRSW},
        {"PRTMONTR", PRTMONTR}, {"PRTIPADR", PRTIPADR}};
    for (const auto& [n, p] : reports)
        if (name == n) return p;
    if (std::find(std::begin(kNotYetAvailable), std::end(kNotYetAvailable), name) != std::end(kNotYetAvailable))
        return [t = std::string(title)] { services::not_available(t); };
    return [n = std::string(name)] { STANDARDWARNING(6, n); };
}

}  // namespace

std::span<const char* const> not_yet_available() { return kNotYetAvailable; }

void start_procedure(std::string_view name, std::string_view title) { rt::start(procedure(name, title)); }

}  // namespace vlmasset
