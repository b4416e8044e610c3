#pragma once
// vlmdespt headless on the fixture, driven as a person uses it: signed on,
// a report chosen from the frame's menu, the virtual clock run until the
// viewer shows, every page saved from the viewer as one text file, the
// viewer left. The text is checked against golden/<procedure>.txt, whose
// first line is the viewer's caption and page count.
//
// After an intended change of a report's pages, rewrite its files instead of
// comparing, and read every changed file against what the report should
// print before committing it:
//
//   VLMAN_UPDATE_GOLDEN=1 ctest --preset default -R decision_
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "common/ui/report_list.h"

#include "runtime/testing/driver.h"
#include "tests/decision/fixture.h"
#include "tests/support/tempdir.h"

namespace decisiontest {

struct Grid {
    std::string caption;  // the viewer's
    int pages = 0;
    bool maximised = false;
    std::string text;  // the saved text file, in UTF-8
};

// The members of this program's report table whose names start so: a
// family's members as a golden test's cases.
std::vector<const ui::ListReport*> members(std::string_view prefix);

// The program on the fixture (fixture.h), its user signed on.
class Desk {
public:
    // `rows` writes the tables' rows after the first run: every group's by default.
    explicit Desk(void (*rows)() = write_all);
    ~Desk();
    Desk(const Desk&) = delete;
    Desk& operator=(const Desk&) = delete;

    // Presses the frame's menu item that starts the procedure; fails the
    // test when the menu has none.
    void choose(std::string_view procedure);
    // The title of the viewer once it shows (the clock run on meanwhile), or
    // empty when none came.
    std::string await_viewer();
    // Chooses the report, waits for its viewer, saves all its pages as text
    // and leaves it.
    Grid grid(std::string_view procedure);
    // The same from a viewer already shown.
    Grid save_and_leave(const std::string& viewer);

    // From here on the runtime's clock moves `ms` each time it is read, so a
    // timer event's time is spent after its first cycle of records, as on a
    // slow machine; tick() then fires the next timer events.
    void slow_clock(int ms);
    void tick();

    rt::testing::Driver d;
    std::filesystem::path saves;  // where the viewer's files go

private:
    std::int64_t now_ = 0;
    int step_ = 0;
};

// The grid against golden/<procedure>.txt under `golden_dir`; a difference
// names the member and shows the first differing line with its neighbours.
::testing::AssertionResult matches_golden(const std::filesystem::path& golden_dir, std::string_view procedure,
                                          const Grid& grid);

}  // namespace decisiontest
