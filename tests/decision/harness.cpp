/*
 * Runs vlmdespt without a screen and turns what it shows into values a test can compare. Building
 * a Desk prepares the tables, starts the program and signs the user on. A test then picks a report
 * by menu or toolbar, lets the virtual clock run until its viewer shows, and saves all pages as
 * text or the first page as an image. The text goes to matches_golden with the caption and page
 * count, the image to shows. A step that cannot drive the program records a failure and gives an
 * empty result, while the two checkers return their verdict to the test.
 */
#include "tests/decision/harness.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include "common/services/frame.h"
#include "common/services/signon.h"
#include "common/services/viewer.h"
#include "decision/reports/families.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/report/page_image.h"
#include "tests/decision/fixture.h"
#include "tests/programs/sign_on.h"

namespace decisiontest {

namespace {

using namespace std::chrono_literals;
namespace tv = tinreportviewer;

// Title of the window shown while a report runs: await_viewer() must not take it for the viewer,
// and reads its absence as the end of the run.
constexpr const char* kProgress = "Generating Report";
constexpr auto kLongestRun = 10min;  // of virtual time before the viewer must show

// An unset or empty variable and the value 0 all mean compare; any other value rewrites the golden
// files.
bool updating() {
    const char* v = std::getenv("VLMAN_UPDATE_GOLDEN");
    return v != nullptr && *v != '\0' && std::string_view(v) != "0";
}

// Drops a carriage return at the end of a line, so files with either kind of line end compare
// equal. A newline at the very end adds no further line: "a\n" and "a" both give one line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(std::move(line));
    }
    return out;
}

// A file that cannot be opened reads as empty text, so callers that must tell the two apart check
// for the file first.
std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string head_line(const Grid& g) { return g.caption + " | " + std::to_string(g.pages) + " pages"; }

}  // namespace

// The pointers refer to the table's own rows and are good only as long as the table keeps them. A
// name equal to the prefix counts as well.
std::vector<const ui::ListReport*> members(std::string_view prefix) {
    std::vector<const ui::ListReport*> out;
    for (const ui::ListReport& r : decision::reports::table().rows())
        if (r.procedure.starts_with(prefix)) out.push_back(&r);
    return out;
}

Desk::Desk(void (*rows)()) {
    // A handover value left in the environment of the test run must not reach the program, which
    // is to start with its own sign-on.
    unsetenv(services::handover::kEnvironment);
    // The fixed morning of 4 March 2026 keeps printed dates the same from run to run; the headers
    // show it as 03/04/2026.
    d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 3 / 4} + 9h);
    first_run();
    rows();
    saves = std::filesystem::current_path() / "saved";
    std::filesystem::create_directories(saves);
    vlmdespt::init();
    d.start(vlmdespt::_main);
    seed::signed_on(d, kUser, kPassword);
}

Desk::~Desk() {
    // The other windows are closed before the frame is left through its menu; a frame that has
    // already gone is passed over.
    for (const std::string& t : d.titles())
        if (t != vlmdespt::kFrameTitle) d.window(t).close();
    if (d.has_window(vlmdespt::kFrameTitle)) d.window(vlmdespt::kFrameTitle).menu({"File", "Exit"});
}

void Desk::slow_clock(int ms) {
    now_ = d.runtime().now();
    step_ = ms;
    // The clock moves before it answers: with 100 ms the first reading is 100 past the present
    // time and the second 200. The function holds a pointer to this Desk, whose counters it
    // changes.
    d.runtime().set_clock([this] { return now_ += step_; });
}

void Desk::tick() {
    d.runtime().fire_due();
    d.run();
}

void Desk::choose(std::string_view procedure) {
    auto frame = d.window(vlmdespt::kFrameTitle);
    rt::Window* w = frame.window();
    const auto actions = vlmdespt::actions();
    // Menu items are numbered -1, -2 and so on, and item n belongs to actions[-n - 1], so -1 is
    // entry 0 and -5 is entry 4. The loop ends at the first number without an item, so the numbers
    // must run without a gap. An entry may have no procedure.
    for (int n = -1; w->menu_item(n); --n) {
        const char* p = actions[static_cast<std::size_t>(-n - 1)].procedure;
        if (p && procedure == p) {
            frame.press(n);
            return;
        }
    }
    ADD_FAILURE() << "the frame's menu has no item for " << procedure;
}

void Desk::press_button(std::string_view tip) {
    auto frame = d.window(vlmdespt::kFrameTitle);
    rt::Window* w = frame.window();
    // The toolbar's numbers go on where the menu's end: if the last menu item were -40, the first
    // button would be -41.
    int n = -1;
    while (w->menu_item(n)) --n;
    for (; w->tool_button(n); --n)
        if (w->tool_button(n)->tip == tip) {
            frame.press(n);
            return;
        }
    ADD_FAILURE() << "the frame's toolbar has no button \"" << tip << "\"";
}

std::string Desk::await_viewer() {
    // Any window but the frame and the progress window counts as the viewer, so a preview is found
    // in the same way.
    auto viewer = [&]() -> std::string {
        for (const std::string& t : d.titles())
            if (t != vlmdespt::kFrameTitle && t != kProgress) return t;
        return {};
    };
    for (auto waited = 0ms; viewer().empty() && waited < kLongestRun; waited += 10ms) {
        if (d.pending()) break;  // a box waits for its answer
        // The progress window may not be open before the first step, so its absence ends the wait
        // only once some time has passed. This lets a report without pages end at once instead of
        // using up the ten minutes.
        if (!d.has_window(kProgress) && waited > 0ms) break;
        d.advance(10ms);
    }
    // Looked up once more, because the loop may have ended on a box, a finished run or the time
    // limit.
    return viewer();
}

Grid Desk::grid(std::string_view procedure) {
    choose(procedure);
    const std::string viewer = await_viewer();
    if (viewer.empty()) {
        ADD_FAILURE() << procedure << " showed no viewer";
        return {};
    }
    return save_and_leave(viewer);
}

std::filesystem::path Desk::first_page(std::string_view procedure) {
    choose(procedure);
    const std::string viewer = await_viewer();
    if (viewer.empty()) {
        ADD_FAILURE() << procedure << " showed no viewer";
        return {};
    }
    const std::filesystem::path file = saves / (std::string(procedure) + ".WMF");
    auto v = d.window(viewer);
    v.press(tv::SAVECURRENT);
    // The save button asks for a file name, so the answer follows the press, and the viewer is
    // left only after that.
    d.answer_save_file(file.string());
    v.press(tv::EXITBUTTON);
    d.advance(10ms);
    return file;
}

::testing::AssertionResult shows(const std::filesystem::path& page_file, const Bands& bands,
                                 const std::vector<Placed>& want) {
    std::string error;
    const auto page = rt::report::read_page_file(page_file, &error);
    if (!page) return ::testing::AssertionFailure() << page_file.string() << ": " << error;
    // Blanks are taken off both ends only; those inside a text must still match.
    auto trimmed = [](std::string s) {
        while (!s.empty() && s.back() == ' ') s.pop_back();
        while (!s.empty() && s.front() == ' ') s.erase(s.begin());
        return s;
    };
    for (const Placed& p : want) {
        if (p.band == Placed::Band::Rule) {
            const int y = bands.header_y + bands.rule_y;
            bool found = false;
            // Both ends and the height must agree exactly. With the default bands, a rule from 0
            // to 10000 is a line from 500 to 10500 at height 1646.
            for (const auto& i : page->items)
                found = found || (i.kind == rt::report::PageItem::Kind::Line && i.y == y && i.y2 == y &&
                                  i.x == bands.header_x + p.x && i.x2 == bands.header_x + p.y);
            if (!found) return ::testing::AssertionFailure() << "no rule from " << p.x << " to " << p.y;
            continue;
        }
        const bool header = p.band == Placed::Band::Header;
        const int x = (header ? bands.header_x : bands.detail_x) + p.x;
        const int y = (header ? bands.header_y : bands.detail_y) + p.y;
        std::string seen;
        bool found = false;
        for (const auto& i : page->items) {
            if (i.kind != rt::report::PageItem::Kind::Text || trimmed(i.text) != p.text) continue;
            // Turns the font height, 1000 units to the inch, into whole points at 72 to the inch,
            // rounded: a height of 139 gives 10508 / 1000, that is 10. The sign is dropped because
            // font heights may be negative.
            const int points = (std::abs(i.font.height) * 72 + 500) / 1000;
            const bool bold = i.font.weight >= 700;
            // The box holds its left edge but not its right one: x 4875 with a box of 500 takes
            // starts from 4875 to 5374. Where the text ends is not checked.
            const bool at = p.box == 0 ? i.x == x : i.x >= x && i.x < x + p.box;
            if (at && i.y == y && points == p.points && bold == p.bold && i.font.italic == p.italic) found = true;
            // Gathers each place where the same text stands, so a miss can say where it went or
            // that it has the wrong size or weight.
            seen += " (" + std::to_string(i.x) + ", " + std::to_string(i.y) + ") " + std::to_string(points) + "pt" +
                    (bold ? " bold" : "") + (i.font.italic ? " italic" : "") + ";";
        }
        if (!found)
            return ::testing::AssertionFailure()
                   << "\"" << p.text << "\" is not at (" << x << ", " << y << ")" << (p.box ? " in its box" : "")
                   << " in " << p.points << "pt" << (p.bold ? " bold" : "") << (p.italic ? " italic" : "")
                   << "; the page has it at" << (seen.empty() ? " no place" : seen);
    }
    return ::testing::AssertionSuccess();
}

Grid Desk::save_and_leave(const std::string& viewer) {
    Grid g;
    auto v = d.window(viewer);
    g.caption = viewer;
    g.maximised = (v.window()->def().flags & rt::Maximised) != 0;
    const std::string counter = v.status(5);  // "Page 1 of N"
    // "Page 1 of 12" gives 12. Without " of " the count stays 0, which then shows in the first
    // line compared.
    if (const auto of = counter.rfind(" of "); of != std::string::npos) g.pages = std::atoi(counter.c_str() + of + 4);
    const std::filesystem::path file = saves / "all.txt";
    // Each report is saved under this one name, so the last report's text must go first; otherwise
    // a save that wrote nothing would be read as a good one.
    std::filesystem::remove(file);
    v.press(tv::SAVEALL);
    auto dlg = d.window("Save All Pages to File...");
    dlg.press(tv::SELECTNEWFILE);
    d.answer_save_file(file.string());
    dlg.press(tv::OPTION_ALL);
    dlg.press(tv::SAVEOK);
    g.text = read_file(file);  // the text file is written in UTF-8
    v.press(tv::EXITBUTTON);
    d.advance(10ms);
    return g;
}

::testing::AssertionResult matches_golden(const std::filesystem::path& golden_dir, std::string_view procedure,
                                          const Grid& grid) {
    const std::filesystem::path file = golden_dir / (std::string(procedure) + ".txt");
    const std::string actual = head_line(grid) + "\n" + grid.text;
    if (updating()) {
        // A test that has already failed may hold a wrong grid, so its golden file is left as it
        // was.
        if (::testing::Test::HasFailure())
            return ::testing::AssertionFailure() << file.string() << " not rewritten: the test failed before";
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << actual;
        // Closed before the check, because an error may only come out when the last buffered text
        // is written.
        out.close();
        if (!out) return ::testing::AssertionFailure() << "cannot write " << file.string();
        return ::testing::AssertionSuccess();
    }
    if (!std::filesystem::exists(file))
        return ::testing::AssertionFailure() << procedure << ": no golden file " << file.string()
                                             << "; VLMAN_UPDATE_GOLDEN=1 writes it from this run";
    const auto want = lines_of(read_file(file)), got = lines_of(actual);
    // Runs to the end of the longer text, so missing or extra lines at the end are differences
    // too.
    for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i) {
        if (i < want.size() && i < got.size() && want[i] == got[i]) continue;
        auto r = ::testing::AssertionFailure();
        r << procedure << " differs from " << file.filename().string() << " at line " << i + 1 << ":\n";
        const std::size_t from = i >= 2 ? i - 2 : 0;
        for (std::size_t k = from; k < i + 3; ++k) {
            if (k < want.size()) r << "  expected " << k + 1 << (k == i ? " > " : " | ") << want[k] << "\n";
        }
        for (std::size_t k = from; k < i + 3; ++k) {
            if (k < got.size()) r << "  actual   " << k + 1 << (k == i ? " > " : " | ") << got[k] << "\n";
        }
        if (i >= want.size()) r << "  expected: (the end)\n";
        if (i >= got.size()) r << "  actual: (the end)\n";
        return r << "VLMAN_UPDATE_GOLDEN=1 rewrites the file after an intended change";
    }
    return ::testing::AssertionSuccess();
}

}  // namespace decisiontest
