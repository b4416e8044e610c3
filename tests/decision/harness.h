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
    // Presses the frame's toolbar button with this tip; fails the test when there is none.
    void press_button(std::string_view tip);
    // The title of the viewer once it shows (the clock run on meanwhile), or
    // empty when none came.
    std::string await_viewer();
    // Chooses the report, waits for its viewer, saves all its pages as text
    // and leaves it.
    Grid grid(std::string_view procedure);
    // Chooses the report, waits for its viewer, saves its first page as a
    // page image and leaves it; the image's file.
    std::filesystem::path first_page(std::string_view procedure);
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

// What a page must show where, as a report's layout gives it: a text at its
// band's place (header band or first detail line), or a rule.
struct Placed {
    enum class Band { Header, Detail, Rule };
    Band band;
    const char* text;  // a rule: none
    int x, y;          // a rule: from x to y at the header's `rule_y`
    int points = 10;
    bool bold = false;
    bool italic = false;
    int box = 0;  // 0: the text starts at x; else it lies within x .. x + box (centred or right-aligned)
};

// Where the bands lie on the page.
struct Bands {
    int header_x = 500, header_y = 500;
    int detail_x = 500, detail_y = 1500;
    int rule_y = 1146;
};

// Every element of `want` on the first page image, at its place, size and
// weight; a miss names the element and what the page has instead.
::testing::AssertionResult shows(const std::filesystem::path& page_file, const Bands& bands,
                                 const std::vector<Placed>& want);

// The grid against golden/<procedure>.txt under `golden_dir`; a difference
// names the member and shows the first differing line with its neighbours.
::testing::AssertionResult matches_golden(const std::filesystem::path& golden_dir, std::string_view procedure,
                                          const Grid& grid);

}  // namespace decisiontest
