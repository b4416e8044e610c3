// The procedures vlmasset's menu and toolbar start.
#include <functional>
#include <string>
#include <utility>

#include "assets/ipaddress.h"
#include "assets/reports.h"
#include "assets/workstations.h"
#include "common/services/frame.h"
#include "common/services/password_window.h"
#include "common/services/placeholders.h"
#include "common/services/splash.h"
#include "common/services/warnings.h"
#include "programs/vlmasset/vlmasset.h"
#include "runtime/core/runtime.h"

namespace vlmasset {
namespace {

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
    if (services::is_not_yet_available(name)) return services::placeholder(name, title);
    return [n = std::string(name)] { STANDARDWARNING(6, n); };
}

}  // namespace

void start_procedure(std::string_view name, std::string_view title) { rt::start(procedure(name, title)); }

}  // namespace vlmasset
