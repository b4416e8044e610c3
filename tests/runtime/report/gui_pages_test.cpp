/*
 * Runs small reports through ReportRun into page files, reads them back with read_page_file, and
 * checks what comes out on screen and on paper. The screen half paints a page with render_page and
 * counts or samples pixels. The paper half prints to PDF through PagePrinter and reads the result
 * with the pdfinfo and pdftotext commands. SmallList supplies the three-page list that several
 * tests share. A run is opened, printed once per record and closed before its pages are read.
 */
#include <QGuiApplication>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPrinter>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/gui/pages/page_painter.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/report/page_image.h"
#include "runtime/report/report.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;
using namespace rt::report;

namespace {

class GuiPages : public ::testing::Test {
protected:
    // QGuiApplication keeps references to argc and argv for its whole life, so both are static. An
    // application that already exists is reused, since Qt allows only one per process.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "gui_pages_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
};

// Returns the command's standard output only. The exit status is dropped, and a pipe that cannot
// be opened gives an empty string, so callers judge by the text.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// One field of pdfinfo's answer, without the padding.
std::string pdf_info(const std::string& pdf, const std::string& key) {
    std::stringstream ss(run_cmd("pdfinfo '" + pdf + "' 2>/dev/null"));
    for (std::string line; std::getline(ss, line);)
        if (line.rfind(key + ":", 0) == 0) {
            // The search starts after the key and its colon: for "Pages:    3" it starts at index
            // 6, skips the blanks and returns "3".
            std::size_t v = line.find_first_not_of(' ', key.size() + 1);
            return v == std::string::npos ? "" : line.substr(v);
        }
    // "?" tells a field that was not found, or a pdfinfo that gave no answer, from a field that is
    // there but empty.
    return "?";
}

// Three pages of a small list: a header with the page number and lines.
struct SmallList {
    // Bound into the detail band below. run() changes it before each print, which is how one field
    // shows twelve names.
    std::string name;
    Report report;
    SmallList() {
        report.title = "Monitor Assets Report";
        // Five bands of 300 fit in 1500, so the twelve records fall on three pages: 1 to 5, 6 to
        // 10, and 11 and 12.
        report.area_y = 1500;
        report.area_height = 1500;
        report.header.x = 1000, report.header.y = 500;
        report.header.string("Monitor Assets Report", 0, 0).bold().points(14);
        report.header.string("Page:", 5000, 0);
        // The space after \x80 also ends the escape; without it the digits of 50 would be read as
        // part of the hex number.
        report.header.string("R\xE9sum\xE9 \x80 50", 0, 300);  // Windows-1252 bytes
        report.header.page_number("@n3", 5500, 0).at(400).right();
        report.header.line(0, 600, 6500, 600);
        Band& d = report.details.emplace_back();
        d.height = 300;
        d.field(bind_text(name), "@s20", 0, 0);
    }
    // The page file names arrive in the vector handed to open(), so the tests read their own
    // argument and ignore the returned copy. r must have been built on this object's report.
    std::vector<std::string> run(std::vector<std::string>& pages, ReportRun& r) {
        r.open(&pages);
        for (int i = 1; i <= 12; ++i) {
            name = "Monitor" + std::to_string(i);
            r.print();
        }
        r.close();
        return pages;
    }
};

}  // namespace

TEST_F(GuiPages, PageIsPaintedAtAnyZoom) {
    SmallList l;
    std::vector<std::string> pages;
    ReportRun r(l.report);
    l.run(pages, r);
    ASSERT_EQ(pages.size(), 3u);
    auto page = read_page_file(pages[0]);
    ASSERT_TRUE(page);
    for (double zoom : {0.25, 1.0, 2.0}) {
        QImage img = rt::gui::render_page(*page, zoom);
        // A letter page at 96 pixels to the inch is 816 x 1056, so zoom 0.25 gives 204 x 264.
        EXPECT_EQ(img.width(), static_cast<int>(std::lround(816 * zoom)));
        EXPECT_EQ(img.height(), static_cast<int>(std::lround(1056 * zoom)));
        // Ink where the title is (1 inch in, half an inch down), none in the margin.
        auto dark_in = [&](double x0, double y0, double x1, double y1) {
            // The corners come in inches and the far edges are left out. At zoom 0.25 the title's
            // area is pixels 24 to 71 across and 12 to 17 down.
            int dark = 0;
            for (int y = int(y0 * 96 * zoom); y < int(y1 * 96 * zoom); ++y)
                for (int x = int(x0 * 96 * zoom); x < int(x1 * 96 * zoom); ++x)
                    dark += qGray(img.pixel(x, y)) < 128;
            return dark;
        };
        EXPECT_GT(dark_in(1.0, 0.5, 3.0, 0.75), 0) << zoom;
        // The area stops short of the title's corner at 1.0 by 0.5 inches, so softened glyph edges
        // do not count as ink in the margin.
        EXPECT_EQ(dark_in(0.0, 0.0, 0.9, 0.45), 0) << zoom;
    }
    // Kept for a person to look at.
    fs::create_directories(VLM_ARTIFACT_DIR);
    rt::gui::render_page(*page, 1.0).save(QString::fromUtf8(VLM_ARTIFACT_DIR "/report_page.png"));
}

TEST_F(GuiPages, BoxesAndBitmapsArePainted) {
    testsupport::TempDir dir;
    // A 2 x 2 bitmap, 24 bits, every pixel pure blue (stored B, G, R).
    std::string bmp = "BM";
    // Lowest byte first, as BMP wants it: 54 is written as 36 00 00 00 in hex.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](unsigned v) { bmp.push_back(static_cast<char>(v)); bmp.push_back(static_cast<char>(v >> 8)); };
    // File header: the total size of 70 bytes, a reserved field, and the offset of the pixels
    // after the 14 and 40 byte headers.
    u32(14 + 40 + 16); u32(0); u32(54);
    u32(40); u32(2); u32(2); u16(1); u16(24); u32(0); u32(16); u32(2835); u32(2835); u32(0); u32(0);
    // Two pixels take 6 bytes, and BMP rows are padded to a multiple of 4, hence 8. The length is
    // passed because the zero bytes would otherwise end the string early.
    for (int row = 0; row < 2; ++row) bmp += std::string("\xFF\x00\x00\xFF\x00\x00\x00\x00", 8);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the report needs it.
    std::ofstream(dir / "blue.bmp", std::ios::binary) << bmp;

    Report report;
    report.area_x = 0, report.area_y = 0;
    Band& d = report.details.emplace_back();
    d.height = 3000;
    d.image((dir / "blue.bmp").string(), 1000, 1000, 1000, 1000);
    d.box(3000, 1000, 1000, 1000).pen(0).filled(0x0000FF);  // red, as 0x00BBGGRR
    std::vector<std::string> pages;
    ReportRun run(report);
    ASSERT_TRUE(run.open(&pages));
    run.print();
    run.close();
    auto page = read_page_file(pages.at(0));
    ASSERT_TRUE(page);
    QImage img = rt::gui::render_page(*page, 1.0);
    EXPECT_EQ(QColor(img.pixel(144, 144)), QColor(0, 0, 255));   // 1.5 inches in
    EXPECT_EQ(QColor(img.pixel(336, 144)), QColor(255, 0, 0));   // 3.5 inches in
    // 2.5 inches in, between the bitmap's right edge at 2000 and the box's left edge at 3000, so
    // neither has spread.
    EXPECT_EQ(QColor(img.pixel(240, 144)), QColor(255, 255, 255));
}

TEST_F(GuiPages, PageListPrintsToPdfAsOneJob) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    testsupport::TempDir dir;
    SmallList l;
    std::vector<std::string> pages;
    ReportRun r(l.report);
    l.run(pages, r);
    ASSERT_EQ(pages.size(), 3u);

    rt::gui::PagePrinter printer;
    printer.set_output_file((dir / "report.pdf").string());
    // print_pages takes only the job, so the printer it is to use is installed beforehand.
    set_current_printer(&printer);
    // Printed in list order: page 3 first.
    PrintJob job{"Monitor Assets Report", {pages[2], pages[0], pages[1]}, 1, false, {}};
    ASSERT_TRUE(print_pages(job));
    // The printer is a local object; the global pointer must not outlast it.
    set_current_printer(nullptr);

    const std::string pdf = (dir / "report.pdf").string();
    EXPECT_EQ(pdf_info(pdf, "Pages"), "3");
    EXPECT_EQ(pdf_info(pdf, "Title"), "Monitor Assets Report");
    EXPECT_EQ(pdf_info(pdf, "Page size"), "612 x 792 pts (letter)");
    const std::string text = run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null");
    std::vector<std::string> by_page;
    std::stringstream ss(text);
    // pdftotext ends each page with a form feed, so each part is one page, in the order of the
    // PDF.
    for (std::string part; std::getline(ss, part, '\f');) by_page.push_back(part);
    ASSERT_GE(by_page.size(), 3u);
    EXPECT_NE(by_page[0].find("Monitor11"), std::string::npos);
    // The newline matters: a bare "Monitor1" would also match Monitor10, 11 and 12.
    EXPECT_NE(by_page[1].find("Monitor1\n"), std::string::npos);
    EXPECT_NE(by_page[1].find("Monitor5"), std::string::npos);
    EXPECT_NE(by_page[2].find("Monitor6"), std::string::npos);
    EXPECT_NE(by_page[0].find("R\u00e9sum\u00e9 \u20ac 50"), std::string::npos) << by_page[0];
    for (const auto& p : by_page) {
        if (p.find_first_not_of(" \n") == std::string::npos) continue;
        EXPECT_NE(p.find("Monitor Assets Report"), std::string::npos);
    }
}

TEST_F(GuiPages, UnreadablePagesAreLeftOutAndAnEmptyListPrintsNothing) {
    testsupport::TempDir dir;
    SmallList l;
    std::vector<std::string> pages;
    ReportRun r(l.report);
    l.run(pages, r);
    std::ofstream(dir / "junk.wmf") << "not a metafile";
    rt::gui::PagePrinter printer;
    printer.set_output_file((dir / "out.pdf").string());
    // A page that cannot be read does not fail the job: print still returns true and the PDF holds
    // the one good page.
    ASSERT_TRUE(printer.print(PrintJob{"t", {pages[0], (dir / "junk.wmf").string()}, 1, false, {}}));
    EXPECT_EQ(pdf_info((dir / "out.pdf").string(), "Pages"), "1");
    printer.set_output_file((dir / "none.pdf").string());
    // An empty list counts as success, yet no output file is created.
    EXPECT_TRUE(printer.print(PrintJob{"t", {}, 1, false, {}}));
    EXPECT_FALSE(fs::exists(dir / "none.pdf"));
}

// A name too wide for its column is narrowed into it, and one too wide even
// for the narrowest font is cut with the mark: on screen no ink passes the
// box, and on paper every character kept is there to read.
TEST_F(GuiPages, NarrowedAndCutTextsStayInTheirBoxesOnScreenAndOnPaper) {
    testsupport::TempDir dir;
    // Parentheses give forty W's; braces would make a two-character string from the code 40 and
    // 'W'.
    std::string name = "WORKSTATION-NUMBER-7", wide(40, 'W');
    Report report;
    report.title = "Workstations";
    report.area_x = 1000, report.area_y = 1000;
    report.font = {"Times New Roman", 10, false, false};
    Band& d = report.details.emplace_back();
    d.height = 400;
    // The column runs from 1000 to 2563. The second field has the same width 200 lower, and "NEXT"
    // begins at 3000 to mark where the neighbour starts.
    d.field(bind_text(name), "@s25", 0, 0).at(1563);
    d.field(bind_text(wide), "@s40", 0, 200).at(1563);
    d.string("NEXT", 2000, 0);
    std::vector<std::string> pages;
    ReportRun run(report);
    ASSERT_TRUE(run.open(&pages));
    run.print();
    run.close();
    ASSERT_EQ(pages.size(), 1u);
    auto page = read_page_file(pages[0]);
    ASSERT_TRUE(page);

    // Painted without their clips: the squeeze alone keeps them in the box.
    for (PageItem& it : page->items) it.clipped = false;
    // 2 pixels to a hundredth of an inch: the box ends at x 2563, "NEXT" starts at 3000.
    const QImage img = rt::gui::render_page(*page, 2.0, 100);
    // True at the first pixel darker than the limit. 160 lies above mid grey, so fairly light
    // glyph edges count as ink too.
    auto inked = [&](int x0, int x1, int y0, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (QColor(img.pixel(x, y)).lightness() < 160) return true;
        return false;
    };
    for (int row : {0, 200}) {
        SCOPED_TRACE(row);
        // Five thousandths make one pixel, so the strips are 200 to 231 and 240 to 271 and do not
        // overlap.
        const int top = (1000 + row) / 5, bottom = top + 32;
        EXPECT_TRUE(inked(2563 / 5 - 12, 2563 / 5, top, bottom)) << "the text runs to the end of its box";
        // Pixel 512 holds the box's edge (2563 / 5 is 512.6), so neither check looks at it: the
        // first ends at 511, this one starts at 513.
        EXPECT_FALSE(inked(2563 / 5 + 1, 3000 / 5 - 1, top, bottom)) << "and no further";
    }

    // The skip comes after the pixel checks, so those run even without the tool.
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    rt::gui::PagePrinter printer;
    printer.set_output_file((dir / "names.pdf").string());
    // Printing reads the page files again, so the clips cleared in memory above are still in force
    // here.
    ASSERT_TRUE(printer.print(PrintJob{"Workstations", pages, 1, false, {}}));
    const std::string text = run_cmd("pdftotext -raw '" + (dir / "names.pdf").string() + "' - 2>/dev/null");
    EXPECT_NE(text.find("WORKSTATION-NUMBER-7"), std::string::npos) << text;
    EXPECT_NE(text.find("WWWWWWWWWW"), std::string::npos) << text;
    EXPECT_NE(text.find("W\u2026"), std::string::npos) << text;
    // Together with the check for ten W's, this puts the cut between 10 and 20 of the forty
    // characters.
    EXPECT_EQ(text.find(std::string(21, 'W')), std::string::npos) << text;
}
