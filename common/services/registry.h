#pragma once
// Procedures started by name. Each subsystem exports a table of its
// procedures; a program assembles the tables it links and its own
// placeholder entries into one registry, so two programs may have different
// procedures of one name. Menu items, toolbar buttons and form buttons name
// what they start, and the running program's registry says what that is.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace services {

// One entry of a subsystem's table: a procedure, or a row of a table of
// declarations (a list report) with what runs a row of its kind.
struct Procedure {
    std::string_view name;
    void (*run)() = nullptr;
    void (*run_row)(const void* row) = nullptr;
    const void* row = nullptr;

    void operator()() const {
        if (run) run();
        else run_row(row);
    }
};

// The entries of several tables as one (a subsystem's procedures and its
// tables of rows).
std::vector<Procedure> joined(std::initializer_list<std::span<const Procedure>> tables);

// A name the program's windows start that later work provides: a box says
// it is not available yet. A placeholder for a name a linked table provides
// is a clash.
struct Placeholder {
    constexpr Placeholder(const char* n) : name(n) {}
    constexpr Placeholder(std::string_view n) : name(n) {}
    constexpr bool operator==(std::string_view n) const { return name == n; }

    std::string_view name;
};

class Registry {
public:
    // The placeholders count as one more table.
    Registry(std::initializer_list<std::span<const Procedure>> tables, std::span<const Placeholder> placeholders);
    // A program: its own room's table, the shared rooms' tables it runs, and
    // the shared names its own room replaces with a version of its own.
    Registry(std::span<const Procedure> own, std::initializer_list<std::span<const Procedure>> shared,
             std::span<const std::string_view> replaced, std::span<const Placeholder> placeholders = {});

    // What `name` starts: its procedure; a placeholder entry's box saying
    // that `title` is not available yet; warning 6 for an unknown name.
    std::function<void()> find(std::string_view name, std::string_view title) const;
    // A procedure or a placeholder entry, not warning 6.
    bool resolves(std::string_view name) const;
    bool is_placeholder(std::string_view name) const;
    std::span<const Placeholder> placeholders() const { return placeholders_; }
    // Every procedure of its tables, by name (placeholders left out).
    std::vector<std::string_view> names() const;

    // Names in more than one table: install() refuses them.
    const std::vector<std::string>& clashes() const { return clashes_; }
    // Replaced names that no shared table offers, or that the own table
    // does not provide.
    const std::vector<std::string>& stray_replacements() const { return stray_replacements_; }

private:
    void sort_and_check();

    std::vector<Procedure> procedures_;  // sorted by name
    std::vector<Placeholder> placeholders_;
    std::vector<std::string> clashes_;
    std::vector<std::string> stray_replacements_;
};

// The running program's registry, installed once at start-up (it must
// outlive the program). A name in two of its tables stops a debug build
// here; a release build takes the first.
void install(const Registry& registry);
const Registry& running();

// Starts what `name` is in the running program's registry on a new thread.
void start(std::string_view name, std::string_view title);
// Brings forward the window of a list that start() began for `name` and
// that is still open; false when there is none.
bool bring_forward(std::string_view name);
// Off where the lists bring themselves forward on a second start, handing
// over what the start gives them (ui::ListChoices::review).
void set_bring_forward(bool on);

// A procedure that a window's button starts by name. Declared at namespace
// scope of the window's source, so that every name a linked window starts
// is known when the program starts (started_by_name()); converts to the
// procedure of a form's child button.
class ByName {
public:
    ByName(std::string_view name, std::string_view title);

    // Runs what the name is in the running program's registry.
    void operator()() const;

    std::string_view name;
    std::string_view title;
};

// Every ByName of the linked sources.
std::span<const ByName> started_by_name();

}  // namespace services
