/*
 * Finds procedures by name and starts them on threads of their own. A Registry merges the name
 * tables, sorts them and notes clashes; install() reports those and makes the registry the running
 * one, which start() and ByName then look names up in. install() must therefore come before either
 * is used. start() also records which thread runs which name, and bring_forward() searches that
 * record for a list already open.
 */
#include "common/services/registry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "common/services/frame.h"
#include "common/services/warnings.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"

namespace services {
namespace {

const Registry* g_running = nullptr;

// A function-local static is built on first use, so a ByName constructed in another source file
// before main finds the list ready.
std::vector<ByName>& by_name_list() {
    static std::vector<ByName> list;  // filled before main, in any order of the sources
    return list;
}

bool name_less(const Procedure& a, const Procedure& b) { return a.name < b.name; }

}  // namespace

std::vector<Procedure> joined(std::initializer_list<std::span<const Procedure>> tables) {
    std::vector<Procedure> all;
    for (std::span<const Procedure> t : tables) all.insert(all.end(), t.begin(), t.end());
    return all;
}

Registry::Registry(std::initializer_list<std::span<const Procedure>> tables, std::span<const Placeholder> placeholders)
    : placeholders_(placeholders.begin(), placeholders.end()) {
    for (std::span<const Procedure> t : tables) procedures_.insert(procedures_.end(), t.begin(), t.end());
    sort_and_check();
}

Registry::Registry(std::span<const Procedure> own, std::initializer_list<std::span<const Procedure>> shared,
                   std::span<const std::string_view> replaced, std::span<const Placeholder> placeholders)
    : placeholders_(placeholders.begin(), placeholders.end()) {
    for (std::span<const Procedure> t : shared) procedures_.insert(procedures_.end(), t.begin(), t.end());
    for (std::string_view name : replaced) {
        const auto named = [name](const Procedure& p) { return p.name == name; };
        const auto offered = std::remove_if(procedures_.begin(), procedures_.end(), named);
        // A replacement needs both sides: a shared entry to remove and an own entry to take its
        // place. A name lacking either is noted as stray, and the shared entry is removed even
        // when no own one follows.
        if (offered == procedures_.end() || std::none_of(own.begin(), own.end(), named))
            stray_replacements_.emplace_back(name);
        procedures_.erase(offered, procedures_.end());  // the own version stands in for the shared one
    }
    procedures_.insert(procedures_.end(), own.begin(), own.end());
    sort_and_check();
}

void Registry::sort_and_check() {
    // Sorting by name is what the binary searches rely on. Being stable, it keeps equal names in
    // the order added, so find() takes the earliest: a shared entry comes before an own one unless
    // the name was listed as replaced.
    std::stable_sort(procedures_.begin(), procedures_.end(), name_less);
    // Equal names are now neighbours, so comparing with the last clash is enough to note a name
    // once, even if it occurs three times.
    for (std::size_t i = 1; i < procedures_.size(); ++i)
        if (procedures_[i].name == procedures_[i - 1].name &&
            (clashes_.empty() || clashes_.back() != procedures_[i].name))
            clashes_.emplace_back(procedures_[i].name);
    std::vector<std::string_view> seen;
    for (const Placeholder& p : placeholders_) {
        const bool twice = std::find(seen.begin(), seen.end(), p.name) != seen.end();
        seen.push_back(p.name);
        const bool linked =
            std::binary_search(procedures_.begin(), procedures_.end(), Procedure{p.name, nullptr}, name_less);
        // Placeholders are not sorted, so the whole clash list is searched here to avoid noting a
        // name twice.
        if ((twice || linked) && std::find(clashes_.begin(), clashes_.end(), p.name) == clashes_.end())
            clashes_.emplace_back(p.name);
    }
}

// Always returns something callable: the procedure, else the placeholder's notice, else a warning
// that the name is not defined. The closures own copies of their text, since the views passed in
// may be gone by the time they run.
std::function<void()> Registry::find(std::string_view name, std::string_view title) const {
    auto it = std::lower_bound(procedures_.begin(), procedures_.end(), Procedure{name, nullptr}, name_less);
    if (it != procedures_.end() && it->name == name) {
        if (it->run) return it->run;
        // An entry without a plain run function is called through a copy of the Procedure itself.
        return [p = *it] { p(); };
    }
    if (is_placeholder(name)) return [t = std::string(title)] { not_available(t); };
    return [n = std::string(name)] { STANDARDWARNING(warn::ProcedureNotDefined, n); };
}

bool Registry::resolves(std::string_view name) const {
    return std::binary_search(procedures_.begin(), procedures_.end(), Procedure{name, nullptr}, name_less) ||
           is_placeholder(name);
}

std::vector<std::string_view> Registry::names() const {
    std::vector<std::string_view> out;
    for (const Procedure& p : procedures_)
        if (out.empty() || out.back() != p.name) out.push_back(p.name);
    return out;
}

bool Registry::is_placeholder(std::string_view name) const {
    return std::any_of(placeholders_.begin(), placeholders_.end(), [name](const Placeholder& p) { return p.name == name; });
}

void install(const Registry& registry) {
    for (const std::string& n : registry.clashes())
        std::fprintf(stderr, "procedure %s is registered twice\n", n.c_str());
    for (const std::string& n : registry.stray_replacements())
        std::fprintf(stderr, "procedure %s is replaced, but no shared room offers it or the program's own lacks it\n",
                     n.c_str());
#ifndef NDEBUG
    // Debug builds stop here on any clash or stray replacement; with NDEBUG defined the messages
    // are printed and the registry is installed all the same.
    if (!registry.clashes().empty() || !registry.stray_replacements().empty()) std::abort();
#endif
    // Only the address is kept, so the registry must outlive every later lookup.
    g_running = &registry;
}

const Registry& running() {
    if (!g_running) {
        std::fprintf(stderr, "no program has installed its procedures\n");
        std::abort();
    }
    return *g_running;
}

namespace {
// The threads services::start began, by number, with the name each runs.
std::map<int, std::string>& started() {
    static std::map<int, std::string> m;
    return m;
}
}  // namespace

void start(std::string_view name, std::string_view title) {
    // The lookup happens on the caller's thread, before the new one begins; the name is copied
    // because the new thread may outlast the caller's text.
    rt::start([procedure = running().find(name, title), n = std::string(name)] {
        const int thread = rt::current_thread();
        started()[thread] = n;
        // Unwound with its thread too, so a number used again is never taken for this one.
        struct Done {
            int thread;
            ~Done() { started().erase(thread); }
        } done{thread};
        procedure();
    });
}

namespace {
bool& bringing_forward() {
    static bool on = true;
    return on;
}
}  // namespace

void set_bring_forward(bool on) { bringing_forward() = on; }

// True means a thread running this name was activated. False means that the feature is off, the
// name is not running, or no window examined holds a paged list.
bool bring_forward(std::string_view name) {
    if (!bringing_forward()) return false;
    for (const auto& [thread, n] : started()) {
        if (n != name) continue;
        // Only a list comes forward: a report chosen again runs again.
        for (const rt::Window* w : rt::Runtime::current()->windows()) {
            // Only the first window found for the thread is examined; if it has no such list, the
            // search moves on to the next thread with the same name.
            if (w->thread() != thread) continue;
            for (int c = 1; c <= w->count(); ++c) {
                if (w->control(c).def.kind != rt::ControlKind::List || !w->control(c).def.page) continue;
                rt::activate_thread(thread);
                return true;
            }
            break;  // the thread's own window holds no list
        }
    }
    return false;
}

ByName::ByName(std::string_view procedure, std::string_view shown_as) : name(procedure), title(shown_as) {
    // Stores a copy, so the list does not depend on the lifetime of the object being constructed.
    by_name_list().push_back(*this);
}

// Looks the name up at each call, not at construction, so the object may exist before a registry
// is installed.
void ByName::operator()() const { running().find(name, title)(); }

// The span points into the growing list, so constructing another ByName may invalidate it.
std::span<const ByName> started_by_name() { return by_name_list(); }

}  // namespace services
