/*
 * Checks the widest pages of every report a test runs for texts that leave their box, are cut,
 * overlap or are struck by a rule. A listener added to the test framework at start-up sets a
 * callback before each test and takes it away after; the callback decodes the page, and
 * layout_faults answers its faults as sentences, each of which fails the test once. Cut texts are
 * first looked up in a table of known narrow columns, read from a file at first use and kept for
 * the whole run.
 */
#include "tests/support/layout_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>

#include "runtime/fonts/metrics.h"
#include "runtime/report/page_image.h"
#include "runtime/report/report.h"
#include "runtime/values/codepage.h"

namespace testsupport {

namespace {

using rt::report::PageImage;
using rt::report::PageItem;

// The engine measures in whole thousandths; the page's font height is
// rounded to them too.
constexpr double kSlack = 1.0;

// The table of columns too narrow even for the narrowest font, one a line:
// title, box left, box right, the width needed, parted by tabs.
std::vector<TooNarrow> read_table() {
    std::vector<TooNarrow> out;
    std::ifstream in(VLM_TOO_NARROW_FILE);
    // Fails whichever test first needs the table; the run then goes on with an empty one, so each
    // cut text is a fault.
    EXPECT_TRUE(in) << "no table " << VLM_TOO_NARROW_FILE;
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        TooNarrow t;
        // The title ends at the tab because it may hold blanks itself. A line lacking one of the
        // three numbers is dropped without a word.
        if (std::getline(fields, t.title, '\t') && fields >> t.left >> t.right >> t.needs) out.push_back(t);
    }
    return out;
}

const std::vector<TooNarrow>& table() {
    // Read once, so pointers and spans into it stay good for later callers.
    static const std::vector<TooNarrow> t = read_table();
    return t;
}

struct Extent {
    // Points into the page's items, so an Extent must not outlive the page.
    const PageItem* item;
    double left, right, top, bottom;
    double cell_bottom;  // the descenders' too: a rule below the ascent still strikes them
};

Extent extent_of(const PageItem& it) {
    const rt::fonts::FaceMetrics& m =
        rt::fonts::metrics_of(rt::fonts::Font{it.font.face, 10, it.font.weight >= 600, it.font.italic});
    // A negative height is the em itself, a positive one the whole cell, ascent and descent
    // together. With 2048 units per em, ascent 1900 and descent 500, a height of 300 gives an em
    // of 300 * 2048 / 2400 = 256; bottom then lies 237.5 below the top and cell_bottom 300.
    const double em =
        it.font.height < 0 ? -it.font.height : it.font.height * double(m.units_per_em) / (m.ascent + m.descent);
    const rt::report::Reach r = rt::report::text_reach(it, 0, it.text.size());
    // A line's texts meet in their ascents; below them only descenders hang.
    return {&it,
            r.left,
            r.right,
            static_cast<double>(it.y),
            it.y + em * m.ascent / m.units_per_em,
            it.y + em * (m.ascent + m.descent) / m.units_per_em};
}

// The strokes a page draws: rules, and each edge of an outlined box, as the
// rectangle its pen covers.
struct Stroke {
    const PageItem* item;
    double left, right, top, bottom;
};

std::vector<Stroke> strokes_of(const PageItem& it) {
    if (it.pen_width <= 0 || (it.kind != PageItem::Kind::Line && it.kind != PageItem::Kind::Box)) return {};
    // The pen lies half on each side of the line and past its ends: a rule from (100, 50) to (500,
    // 50) with a pen of 10 covers 95..505 by 45..55. The ends may come in either order.
    const double half = it.pen_width / 2.0;
    auto along = [&](double x1, double y1, double x2, double y2) {
        return Stroke{&it, std::min(x1, x2) - half, std::max(x1, x2) + half, std::min(y1, y2) - half,
                      std::max(y1, y2) + half};
    };
    if (it.kind == PageItem::Kind::Line) return {along(it.x, it.y, it.x2, it.y2)};
    // Four edges instead of one filled rectangle, so that text standing inside a box does not
    // count as crossed.
    return {along(it.x, it.y, it.x2, it.y), along(it.x, it.y2, it.x2, it.y2), along(it.x, it.y, it.x, it.y2),
            along(it.x2, it.y, it.x2, it.y2)};
}

std::string shown_stroke(const Stroke& s) {
    const PageItem& it = *s.item;
    return std::string(it.kind == PageItem::Kind::Line ? "the rule" : "the box") + " from (" + std::to_string(it.x) +
           ", " + std::to_string(it.y) + ") to (" + std::to_string(it.x2) + ", " + std::to_string(it.y2) + ")";
}

// Without its line: a column's fault is told once, not on every line.
std::string shown(const PageItem& it) { return "\"" + rt::to_utf8(it.text) + "\" at x " + std::to_string(it.x); }

// Reports of one title may share a box in different fonts (one program's
// and another's): a row that says what the text needs holds; failing that,
// the row of the longest title that begins this one's is told.
const TooNarrow* listed(std::string_view title, const PageItem& it, int needs) {
    const std::string name = rt::to_utf8(std::string(title));
    const TooNarrow* found = nullptr;
    // With rows "Sales" needing 250 and "Sales by Day" needing 270 for the same box, the title
    // "Sales by Day 2" and a need of 250 finds the first row; a need of 260 finds the second, and
    // layout_faults then tells the two numbers.
    for (const TooNarrow& t : table()) {
        if (!name.starts_with(t.title) || t.left != it.clip.left || t.right != it.clip.right) continue;
        if (t.needs == needs) return &t;
        if (!found || t.title.size() > found->title.size()) found = &t;
    }
    return found;
}

void log_line(const std::string& line) {
    const char* file = std::getenv("VLMAN_LAYOUT_LOG");
    if (file == nullptr || *file == '\0') return;
    // Opened to append for each line, so the lines of several tests and runs gather in one file.
    std::ofstream(file, std::ios::app) << line << '\n';
}

class Listener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        // Faults are told once per test, so the next test tells its own again.
        told_.clear();
        // On unless VLMAN_LAYOUT_CHECK=0.
        const char* on = std::getenv("VLMAN_LAYOUT_CHECK");
        if (on != nullptr && std::string_view(on) == "0") return;
        // The callback holds this listener, which the framework owns; OnTestEnd drops the
        // callback, so no page is checked between tests.
        rt::report::set_widest_pages(
            [this](const std::string& title, const std::string& bytes, const std::vector<rt::report::WidestCut>& cuts) {
                std::string error;
                const auto page = rt::report::read_page(bytes, &error);
                if (!page) {
                    ADD_FAILURE() << title << ": widest page unreadable: " << error;
                    return;
                }
                const std::string name = rt::to_utf8(title);
                // Written for pages without a fault too, so the log shows which reports were
                // checked at all.
                log_line("checked\t" + name);
                // The title goes on in the code page, since listed converts it itself. The name is
                // part of the key, so two reports in one test with the same fault are both told.
                for (const std::string& fault : layout_faults(title, *page, cuts))
                    if (told_.insert(name + fault).second) {
                        log_line("fault\t" + name + "\t" + fault);
                        ADD_FAILURE() << name << ": " << fault;
                    }
            });
    }
    void OnTestEnd(const ::testing::TestInfo&) override { rt::report::set_widest_pages(nullptr); }
    std::set<std::string> told_;
};

// Its value is not used: the initialiser runs for its effect, and Append takes ownership of the
// listener.
const bool kInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new Listener);
    return true;
}();

}  // namespace

std::span<const TooNarrow> too_narrow() { return table(); }

std::vector<std::string> layout_faults(std::string_view title, const PageImage& page,
                                       const std::vector<rt::report::WidestCut>& cuts) {
    std::vector<std::string> faults;
    std::vector<Extent> texts;
    for (const PageItem& it : page.items) {
        // Texts of blanks alone draw nothing, so they may pass their box or lie over others.
        if (it.kind != PageItem::Kind::Text || it.text.find_first_not_of(' ') == std::string::npos) continue;
        const double width = rt::report::text_width(it.font, it.text);
        // In a box 100..300 a text at x 100 may be 200.8 wide, within the slack; 201.5 reaches
        // 301.5 and is a fault.
        if (it.clipped && (it.x < it.clip.left - kSlack || it.x + width > it.clip.right + kSlack))
            faults.push_back(shown(it) + " is " + std::to_string(static_cast<int>(width)) + " wide, past its box " +
                             std::to_string(it.clip.left) + ".." + std::to_string(it.clip.right));
        if (!it.text.empty() && it.text.back() == rt::report::kCutMark) {
            int needs = 0;
            // The text on the page is already shortened, so its full width comes from the cuts of
            // the same box; the widest counts when several share it, and needs stays 0 when none
            // does.
            for (const rt::report::WidestCut& c : cuts)
                if (c.left == it.clip.left && c.right == it.clip.right) needs = std::max(needs, c.needs);
            // A row with the same need keeps the cut quiet. One with another need is a fault as
            // well, so the table has to follow each change of a column or its text.
            const TooNarrow* known = listed(title, it, needs);
            const std::string box = std::to_string(it.clip.left) + ".." + std::to_string(it.clip.right);
            if (!known)
                faults.push_back(shown(it) + " is cut at its box " + box + ", " +
                                 std::to_string(it.clip.right - it.clip.left) + " wide; it needs " +
                                 std::to_string(needs));
            else if (known->needs != needs)
                faults.push_back(shown(it) + " in its box " + box + " needs " + std::to_string(needs) + ", not the " +
                                 std::to_string(known->needs) + " its table says");
        }
        // A text already found at fault still takes part in the checks below.
        texts.push_back(extent_of(it));
    }
    for (std::size_t i = 0; i < texts.size(); ++i)
        for (std::size_t j = i + 1; j < texts.size(); ++j) {
            const Extent &a = texts[i], &b = texts[j];
            // Measured to the ascent's bottom: a text from 100 to 337 whose descenders reach 400
            // does not share a line with one that starts at 350.
            const bool one_line = a.top < b.bottom && b.top < a.bottom;
            if (one_line && a.left < b.right - kSlack && b.left < a.right - kSlack)
                faults.push_back(shown(*a.item) + " and " + shown(*b.item) + " overlap");
        }
    // Here the descenders count: a rule covering 385..395 strikes a text whose cell ends at 400,
    // while one covering 400..410 only touches it and passes.
    for (const PageItem& it : page.items)
        for (const Stroke& s : strokes_of(it))
            for (const Extent& t : texts)
                if (s.left < t.right - kSlack && t.left < s.right - kSlack && s.top < t.cell_bottom - kSlack &&
                    t.top < s.bottom - kSlack)
                    faults.push_back(shown_stroke(s) + " crosses " + shown(*t.item));
    return faults;
}

}  // namespace testsupport
