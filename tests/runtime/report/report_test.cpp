/*
 * Prints small reports through ReportRun into metafile pages, reads them back and checks texts,
 * positions and shapes against computed coordinates. Bands are bound to plain variables, so a test
 * changes a variable and calls print() to lay out one more band with the new value. Opened with a
 * list, a run adds its page paths there; opened without one, it sends its pages to the current
 * printer on close. Page files go away with their run, so they are read while it lives. The
 * current printer is shared state, set before a run and put back to null afterwards.
 */
#include "runtime/report/report.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "tests/runtime/report/viewer_reads.h"
#include "tests/support/tempdir.h"

namespace fs = std::filesystem;
using namespace rt::report;

namespace {

// Binary mode keeps the bytes exact for the byte-for-byte comparisons. A file that cannot be
// opened gives an empty string.
std::string slurp(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// An unreadable page records a failure and gives an empty list, so the caller's own size check
// stops the test. ASSERT_TRUE cannot be used here, as it returns void.
std::vector<PageText> texts_of(const std::string& file) {
    auto page = read_page_file(file);
    EXPECT_TRUE(page) << file;
    return page ? page_texts(*page) : std::vector<PageText>{};
}

// Gives the first exact match, or null when there is none. The pointer goes into the caller's
// vector, which must outlive it and stay unchanged.
const PageText* find(const std::vector<PageText>& texts, std::string_view text) {
    for (const auto& t : texts)
        if (t.text == text) return &t;
    return nullptr;
}

// A list report declared the way the asset lists are: landscape, a page
// header with date, company, title, page number and captions, one detail line.
struct ServerList {
    // The bands read these members when a line is printed, not when it is declared. The object
    // therefore has to stay in place for as long as a run uses its report.
    std::string company = "Example Company";
    std::string name, model;
    std::int32_t asset = 0;
    Report report;

    ServerList() {
        report.title = "Server Assets Report";
        report.orientation = Orientation::Landscape;
        // The area's height sets the rows on a page: 6500 / 354 gives 18, with 128 left over.
        report.area_x = 1000, report.area_y = 1500, report.area_width = 9990, report.area_height = 6500;
        report.font = {"Times New Roman", 10, false, false};
        Band& h = report.header;
        // The header box reaches 500 + 1417 = 1917, past the area's top at 1500. Rows still clear
        // it, because the header's rule lies at 500 + 1146 = 1646 and the first row's text starts
        // at 1500 + 208 = 1708.
        h.x = 1000, h.y = 500, h.width = 9990, h.height = 1417;
        // Element positions count from the band's corner, so this text lands at 1208, 604 on the
        // page. It is declared first and so is the first text read back from a page, which the
        // printer test relies on.
        h.string("Date:", 208, 104);
        h.field(bind_text(company), "@s40", 2396, 208).at(4167).center().points(14).bold();
        h.string("Server Assets Report", 2396, 521).at(4167).center().points(14).bold().italic();
        h.string("Page:", 8438, 104);
        h.page_number("@N_3", 8750, 104).at(313).right();
        h.string("Name", 208, 938).bold();
        h.string("Asset", 4542, 938).bold();
        h.line(0, 1146, 9063, 1146);
        Band& d = report.details.emplace_back();
        // Each printed line moves the next one down by this height, whatever the height of its
        // texts.
        d.height = 354;
        d.field(bind_text(name), "@s25", 208, 208).at(1563);
        d.field(bind_text(model), "@s35", 2083, 208).at(2188);
        d.field(bind_number(asset), "@n_6b", 4375, 208).at(500).right();
    }
};

// Stands in for a real printer and keeps what it was given. The pages are read inside print()
// because a run that prints straight to the printer has removed its files by the time close()
// returns.
class RecordingPrinter : public Printer {
public:
    std::vector<PrintJob> jobs;
    std::vector<std::vector<std::string>> texts;  // first text of each page, read while printing
    bool print(const PrintJob& job) override {
        jobs.push_back(job);
        std::vector<std::string> firsts;
        for (const auto& p : job.pages) {
            auto page = read_page_file(p);
            // A page that cannot be read, or that has no items, is recorded as "?" so that the
            // list still has one entry for each page.
            firsts.push_back(page && !page->items.empty() ? page_texts(*page).front().text : "?");
        }
        texts.push_back(firsts);
        return true;
    }
    std::string device_name() const override { return "Recorder"; }
};

}  // namespace

TEST(ReportEngine, ThreePagesWithHeaderDetailsAndPageNumbers) {
    testsupport::TempWorkspace ws;
    ServerList r;
    std::vector<std::string> pages;
    ReportRun run(r.report);
    ASSERT_TRUE(run.open(&pages));
    for (int i = 1; i <= 40; ++i) {
        r.name = "SRV" + std::to_string(i);
        r.model = "Model " + std::to_string(i);
        r.asset = i * 10;
        run.print();
    }
    // Finishes the third page, which holds only four rows. The pages can then be read while the
    // run is still open.
    run.end_page();
    ASSERT_EQ(pages.size(), 3u);  // 18 lines of 354 fit in 6500

    struct stat st {};
    ASSERT_EQ(stat(run.directory().c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: the page directory is open to
    // its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    const int rows[] = {18, 18, 4};
    for (int p = 0; p < 3; ++p) {
        ASSERT_EQ(fs::path(pages[p]).parent_path(), fs::path(run.directory()));
        const std::string bytes = slurp(pages[p]);
        auto page = read_page(bytes);
        ASSERT_TRUE(page);
        // Landscape puts the longer side across: 11000 by 8500.
        EXPECT_EQ(page->width(), 11000);
        EXPECT_EQ(page->height(), 8500);
        const auto texts = page_texts(*page);
        ASSERT_TRUE(find(texts, "Server Assets Report"));
        ASSERT_TRUE(find(texts, "Example Company"));
        // The page number, right-aligned in its box of 313.
        const std::string number = std::to_string(p + 1);
        // The asset numbers are multiples of ten, so a text that is just "1", "2" or "3" can only
        // be the page number.
        const PageText* n = find(texts, number);
        ASSERT_TRUE(n) << "page " << number;
        rt::fonts::Font body{"Times New Roman", 10, false, false};
        // The box ends at 1000 + 8750 + 313 = 10063, and the text starts its own measured width to
        // the left of that.
        EXPECT_EQ(n->x, 1000 + 8750 + 313 - rt::fonts::text_width_mils(body, number));
        EXPECT_EQ(n->y, 500 + 104);
        int details = 0;
        // rfind with position 0 matches only at the start of the text, so this counts the name
        // column and nothing else.
        for (const auto& t : texts) details += t.text.rfind("SRV", 0) == 0;
        EXPECT_EQ(details, rows[p]);
        // With 18 rows a page, the pages start at SRV1, SRV19 and SRV37.
        const std::string first = "SRV" + std::to_string(1 + 18 * p);
        const PageText* row = find(texts, first);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->x, 1000 + 208);
        EXPECT_EQ(row->y, 1500 + 208);
        // What the viewer's own walk sees is the same.
        EXPECT_EQ(viewer::texts(bytes).size(), texts.size());
    }
    const auto last = texts_of(pages[2]);
    const PageText* row40 = find(last, "SRV40");
    ASSERT_TRUE(row40);
    // SRV40 is the fourth row of the last page, so three rows lie above it: 1500 + 1062 + 208 =
    // 2770.
    EXPECT_EQ(row40->y, 1500 + 3 * 354 + 208);
    const PageText* asset = find(last, "400");
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->x, 1000 + 4375 + 500 - rt::fonts::text_width_mils({"Times New Roman", 10, false, false}, "400"));

    const std::string dir = run.directory();
    run.close();
    EXPECT_TRUE(fs::exists(pages[0]));  // the caller's list stays until the run goes
}

// Checks both halves of a directory's life: the run's destructor clears it, foreign files
// included, and a later run finds nothing left in it.
TEST(ReportEngine, PagesAreRemovedWithTheRun) {
    ServerList r;
    std::vector<std::string> pages;
    std::string dir;
    {
        ReportRun run(r.report);
        ASSERT_TRUE(run.open(&pages));
        run.print();
        // close() finishes the page in progress without an end_page() call, and the files stay on
        // disk until the run is destroyed.
        run.close();
        dir = run.directory();
        ASSERT_EQ(pages.size(), 1u);
        EXPECT_TRUE(fs::exists(pages[0]));
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the run's destructor clears the directory.
        std::ofstream(fs::path(dir) / "saved.wmf") << "a page the viewer saved beside them";
    }
    EXPECT_FALSE(fs::exists(pages[0]));
    // Either outcome is accepted: the directory removed, or kept but emptied for another run.
    EXPECT_TRUE(!fs::exists(dir) || fs::is_empty(dir));
    // A directory given back serves the next run alone, empty and private.
    std::vector<std::string> next;
    ReportRun again(r.report);
    ASSERT_TRUE(again.open(&next));
    again.print();
    again.close();
    ASSERT_EQ(next.size(), 1u);
    // Exactly one entry, the new page. A leftover saved.wmf in a reused directory would make it
    // two.
    EXPECT_EQ(std::distance(fs::directory_iterator(again.directory()), fs::directory_iterator()), 1);
    struct stat st {};
    ASSERT_EQ(stat(again.directory().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

// Runs reuse the files of ended runs' pages: a page is byte for byte the
// page it is, whether its file is new or held a longer page before.
TEST(ReportEngine, APageIsTheSameWhateverFileItIsWrittenOver) {
    // Reads the files during print(), the last moment they are sure to exist for a run that goes
    // straight to the printer.
    struct BytesPrinter : Printer {
        std::vector<std::string> bytes;
        bool print(const PrintJob& job) override {
            for (const auto& f : job.pages) bytes.push_back(slurp(f));
            return true;
        }
        std::string device_name() const override { return "Bytes"; }
    };
    ServerList r;
    // Prints the given number of lines by one of the two routes and returns the bytes of each
    // page. Only one source is filled: the list when there is no printer output, the printer's
    // copies otherwise.
    auto pages_of = [&r](int lines, bool to_printer) {
        BytesPrinter printer;
        set_current_printer(&printer);
        std::vector<std::string> list, bytes;
        {
            ReportRun run(r.report);
            EXPECT_TRUE(to_printer ? run.open() : run.open(&list));
            for (int i = 1; i <= lines; ++i) {
                r.name = "Ünal Ødegård Wöhrmann " + std::to_string(i);
                // Even lines have an empty model, so empty texts and accented letters both take
                // part in the comparison.
                r.model = i % 2 ? "Tower Z840 Édition Spéciale" : "";
                r.asset = i * 1000;
                run.print();
            }
            run.end_page();
            // The listed files must be read before the run leaves this scope, and after end_page()
            // has finished the last one.
            for (const auto& f : list) bytes.push_back(slurp(f));
            run.close();
            // Has to follow close(), which is what hands the job to the printer.
            bytes.insert(bytes.end(), printer.bytes.begin(), printer.bytes.end());
        }
        // The printer is a local of this lambda, so the shared pointer is cleared before it goes
        // out of scope.
        set_current_printer(nullptr);
        return bytes;
    };
    const auto short_page = pages_of(2, false);
    ASSERT_EQ(short_page.size(), 1u);
    for (bool to_printer : {false, true}) {
        const auto long_pages = pages_of(45, to_printer);  // three pages, two full
        ASSERT_EQ(long_pages.size(), 3u);
        // Makes sure the long page really is longer. Otherwise bytes left behind by it could not
        // show up in the short page.
        ASSERT_GT(long_pages[0].size(), short_page[0].size());
        // A short page after long ones, by the other route; the next line then writes long pages
        // after a short one. The second round swaps the routes.
        EXPECT_EQ(pages_of(2, !to_printer), short_page) << to_printer;
        EXPECT_EQ(pages_of(45, to_printer), long_pages) << to_printer;
    }
}

TEST(ReportEngine, BandTallerThanTheAreaGetsAPageOfItsOwn) {
    Report report;
    // Small takes 400 of the 1000, leaving 600. Tall needs 1500 and fits neither there nor on an
    // empty page, so it must be printed anyway and not start new pages without end.
    report.area_height = 1000;
    Band& small = report.details.emplace_back();
    small.height = 400;
    small.string("small", 0, 0);
    Band& tall = report.details.emplace_back();
    tall.height = 1500;
    tall.string("tall", 0, 0);
    std::vector<std::string> pages;
    ReportRun run(report);
    ASSERT_TRUE(run.open(&pages));
    run.print(0);
    run.print(1);  // does not fit after "small": a new page, where it still does not fit
    run.print(1);
    run.print(0);
    run.print(7);  // no such band: nothing
    run.close();
    ASSERT_EQ(pages.size(), 4u);
    const char* expect[] = {"small", "tall", "tall", "small"};
    for (std::size_t i = 0; i < 4; ++i) {
        const auto texts = texts_of(pages[i]);
        // One text on each of the four pages also shows that no blank page was put in before a
        // tall band.
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, expect[i]);
        EXPECT_EQ(texts[0].y, report.area_y);
    }
}

TEST(ReportEngine, AlignedFieldsStartAtTheirComputedLeft) {
    Report report;
    report.font = {"Arial", 10, false, false};
    std::string value = "Centre me";
    double amount = 1234.5;
    Band& d = report.details.emplace_back();
    d.height = 300;
    // Centring halves the space left over: the text starts at 100 + (3000 - width) / 2 from the
    // area's left.
    d.field(bind_text(value), "@s20", 100, 50).at(3000).center();
    d.field(bind_number(amount), "@n$11.2", 4000, 50).at(1500).right();
    d.field(bind_text(value), "@s20", 100, 150).at(3000).right().bold();
    std::vector<std::string> pages;
    ReportRun run(report);
    ASSERT_TRUE(run.open(&pages));
    run.print();
    run.close();
    ASSERT_EQ(pages.size(), 1u);
    const auto texts = texts_of(pages[0]);
    ASSERT_EQ(texts.size(), 3u);

    const rt::fonts::Font arial{"Arial", 10, false, false};
    const rt::fonts::Font bold{"Arial", 10, true, false};
    const int ax = report.area_x, ay = report.area_y;
    EXPECT_EQ(texts[0].text, "Centre me");
    EXPECT_EQ(texts[0].x, ax + 100 + (3000 - rt::fonts::text_width_mils(arial, "Centre me")) / 2);
    EXPECT_EQ(texts[0].y, ay + 50);
    EXPECT_EQ(texts[1].text, "$1,234.50");
    EXPECT_EQ(texts[1].x, ax + 4000 + 1500 - rt::fonts::text_width_mils(arial, "$1,234.50"));
    EXPECT_EQ(texts[2].x, ax + 100 + 3000 - rt::fonts::text_width_mils(bold, "Centre me"));
    // Bold letters are wider, so the text starts further left than its regular width would put it.
    // This shows that the field is measured in its own font, not the report's.
    EXPECT_LT(texts[2].x, ax + 100 + 3000 - rt::fonts::text_width_mils(arial, "Centre me"));
}

TEST(ReportEngine, MemoTextIsWrappedInItsBox) {
    Report report;
    report.font = {"Arial", 10, false, false};
    std::string memo =
        "The workstation was moved to the second floor after the network upgrade and needs a new "
        "wall port, a longer patch cable and a label on the desk so that the next visit finds it at "
        "once.\nCall the vendor first.";
    Band& d = report.details.emplace_back();
    d.height = 2000;
    // The box is exactly four lines high, while the memo needs at least five at this width.
    d.memo(bind_text(memo), 200, 100, 2500, 4 * rt::fonts::line_height_mils(report.font));
    std::vector<std::string> pages;
    ReportRun run(report);
    ASSERT_TRUE(run.open(&pages));
    run.print();
    run.close();
    const auto texts = texts_of(pages.at(0));
    ASSERT_EQ(texts.size(), 4u);  // the box holds four lines; the fifth is cut
    const int line = rt::fonts::line_height_mils(report.font);
    std::string joined;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].x, report.area_x + 200);
        EXPECT_EQ(texts[i].y, report.area_y + 100 + static_cast<int>(i) * line);
        EXPECT_LE(rt::fonts::text_width_mils(report.font, texts[i].text), 2500) << texts[i].text;
        // The blank at a wrapping point belongs to neither line, which is why the loop puts one
        // back when it joins them.
        EXPECT_NE(texts[i].text.back(), ' ');
        if (i) joined += ' ';
        joined += texts[i].text;
    }
    // Only the start is compared, since the box cuts off the end of the memo. The 60 characters
    // must match across any line break inside them.
    EXPECT_EQ(joined.substr(0, 60), memo.substr(0, 60));

    // The wrapping rule on its own: breaks at blanks, keeps explicit line
    // breaks, and breaks a word longer than the width by characters.
    const auto lines = wrap_lines(report.font, memo, 2500);
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "Call the vendor first.");
    const auto narrow = wrap_lines(report.font, "Supercalifragilistic", 400);
    EXPECT_GT(narrow.size(), 1u);
    std::string rejoined;
    for (const auto& l : narrow) rejoined += l;
    // Joining the pieces with nothing between them gives the word back: no character is lost and
    // no hyphen added.
    EXPECT_EQ(rejoined, "Supercalifragilistic");
}

TEST(ReportEngine, ElementsOtherThanTextAreDrawn) {
    testsupport::TempDir dir;
    // A 2 x 2 24-bit bitmap.
    std::string bmp = "BM";
    // Appends the low byte first, the byte order of bitmap files.
    auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) bmp.push_back(static_cast<char>(v >> (8 * i))); };
    auto u16 = [&](unsigned v) { bmp.push_back(static_cast<char>(v)); bmp.push_back(static_cast<char>(v >> 8)); };
    // The file header: total size 14 + 40 + 16 = 70, a reserved zero, and the pixels' offset 14 +
    // 40 = 54.
    u32(14 + 40 + 16); u32(0); u32(54);
    // The info header: 40 bytes long, 2 wide, 2 high, one plane, 24 bits, no compression, 16 bytes
    // of pixels.
    u32(40); u32(2); u32(2); u16(1); u16(24); u32(0); u32(16); u32(2835); u32(2835); u32(0); u32(0);
    // A row of two pixels takes 6 bytes and is padded to a multiple of four, so two rows take 2 *
    // 8 = 16.
    bmp.append(16, '\x7F');
    std::ofstream(dir / "logo.bmp", std::ios::binary) << bmp;
    // The same with a height no bitmap has: refused, its size never negated.
    std::string tall = bmp;
    const std::int32_t most_negative = INT32_MIN;
    // The height is at 14 + 8 = 22. INT32_MIN has no positive counterpart in 32 bits, so turning a
    // negative height into a size would overflow.
    std::memcpy(tall.data() + 22, &most_negative, 4);
    std::ofstream(dir / "tall.bmp", std::ios::binary) << tall;

    Report report;
    double yes = 1, no = 0;
    Band& d = report.details.emplace_back();
    d.height = 1000;
    d.box(0, 0, 500, 300).filled(0xCCCCCC);
    d.line(0, 400, 3000, 400);
    d.image((dir / "logo.bmp").string(), 600, 0, 200, 200);
    d.image((dir / "missing.bmp").string(), 900, 0, 200, 200);
    d.image((dir / "tall.bmp").string(), 1200, 0, 200, 200);
    d.check(bind_number(yes), "Leased", 0, 500);
    d.check(bind_number(no), "Owned", 0, 700);
    std::vector<std::string> pages;
    ReportRun run(report);
    ASSERT_TRUE(run.open(&pages));
    run.print();
    run.close();
    auto page = read_page_file(pages.at(0));
    ASSERT_TRUE(page);
    int boxes = 0, lines = 0, images = 0;
    for (const auto& it : page->items) {
        // The comparison adds 1 or 0. A box with neither outline nor fill would not be visible and
        // is not counted.
        boxes += it.kind == PageItem::Kind::Box && (it.pen_width > 0 || it.fill);
        lines += it.kind == PageItem::Kind::Line;
        if (it.kind == PageItem::Kind::Image) {
            ++images;
            // This holds for the logo alone. The other two images were placed at 900 and 1200, so
            // drawing either would fail here as well as in the count.
            EXPECT_EQ(it.x, report.area_x + 600);
            EXPECT_EQ(it.y, report.area_y);
            EXPECT_EQ(it.x2 - it.x, 200);
            EXPECT_EQ(it.y2 - it.y, 200);
            // The page keeps the info header and the pixels; the 14 bytes of the file header are
            // dropped.
            EXPECT_EQ(it.dib.size(), 40u + 16u);
        }
    }
    EXPECT_EQ(boxes, 3);   // the box and two check boxes
    EXPECT_EQ(lines, 3);   // the rule and the cross of the ticked box
    EXPECT_EQ(images, 1);  // a missing or malformed bitmap draws nothing
    auto texts = page_texts(*page);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0].text, "Leased");
}

TEST(ReportEngine, PrinterOutputAndPrintingAPageListOnClose) {
    RecordingPrinter printer;
    set_current_printer(&printer);
    ServerList r;
    {
        // Straight to the printer: one job when the report closes.
        ReportRun run(r.report);
        ASSERT_TRUE(run.open());
        for (int i = 0; i < 20; ++i) {
            r.name = std::to_string(i);
            run.print();
        }
        // Twenty lines have already filled one page of 18, yet nothing reaches the printer before
        // close().
        EXPECT_TRUE(printer.jobs.empty());
        run.close();
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(printer.jobs[0].title, "Server Assets Report");
        EXPECT_EQ(printer.jobs[0].pages.size(), 2u);
        EXPECT_TRUE(printer.jobs[0].landscape);
        // The header is printed on both pages, and its first text is "Date:".
        EXPECT_EQ(printer.texts[0], (std::vector<std::string>{"Date:", "Date:"}));
        EXPECT_FALSE(fs::exists(printer.jobs[0].pages[0]));  // printed pages are gone
    }
    {
        // A page list prints only when told to, in list order.
        std::vector<std::string> pages;
        ReportRun run(r.report);
        ASSERT_TRUE(run.open(&pages));
        run.print();
        run.end_page();
        run.close();
        EXPECT_EQ(printer.jobs.size(), 1u);

        std::vector<std::string> pages2;
        ReportRun run2(r.report);
        ASSERT_TRUE(run2.open(&pages2));
        run2.print();
        run2.end_page();
        pages2.push_back(pages2[0]);  // copies are entries of the list
        // Must come before close(), which decides whether the list is printed. Without it, the run
        // above added no job.
        run2.set_print_on_close(true);
        run2.close();
        ASSERT_EQ(printer.jobs.size(), 2u);
        EXPECT_EQ(printer.jobs[1].pages.size(), 2u);
    }
    {
        // A run given up without closing prints nothing.
        ReportRun run(r.report);
        ASSERT_TRUE(run.open());
        run.print();
    }
    EXPECT_EQ(printer.jobs.size(), 2u);
    {
        // Nothing printed makes no page and no job.
        ReportRun run(r.report);
        ASSERT_TRUE(run.open());
        // Ending a page that was never begun does nothing, so close() has no pages to send.
        run.end_page();
        run.close();
        EXPECT_EQ(printer.jobs.size(), 2u);
    }
    set_current_printer(nullptr);
    // With no printer set, a job with pages fails, while a job without pages succeeds because
    // there is nothing to do.
    EXPECT_FALSE(print_pages(PrintJob{"x", {"a.wmf"}, 1, false, {}}));
    EXPECT_TRUE(print_pages(PrintJob{"x", {}, 1, false, {}}));
}

TEST(ReportEngine, PageIsReadByAnIndependentMetafileReader) {
    // The check runs in the shell and skips the test on machines without the converter.
    if (std::system("command -v wmf2svg > /dev/null 2>&1") != 0) GTEST_SKIP() << "wmf2svg is not installed";
    ServerList r;
    std::vector<std::string> pages;
    ReportRun run(r.report);
    ASSERT_TRUE(run.open(&pages));
    for (int i = 1; i <= 5; ++i) {
        r.name = "Server" + std::to_string(i);
        r.model = "Rack " + std::to_string(i * 7);
        r.asset = 1000 + i;
        run.print();
    }
    run.close();
    // The reader looks for the standard PostScript faces; point them at the
    // metric-compatible families.
    testsupport::TempDir tmp;
    const std::string lib = "/usr/share/fonts/truetype/liberation/Liberation";
    {
        std::ofstream map(tmp / "Fontmap");
        const char* faces[][2] = {
            {"Times-Roman", "Serif-Regular"},        {"Times-Italic", "Serif-Italic"},
            {"Times-Bold", "Serif-Bold"},            {"Times-BoldItalic", "Serif-BoldItalic"},
            {"Helvetica", "Sans-Regular"},           {"Helvetica-Oblique", "Sans-Italic"},
            {"Helvetica-Bold", "Sans-Bold"},         {"Helvetica-BoldOblique", "Sans-BoldItalic"},
            {"Courier", "Mono-Regular"},             {"Courier-Oblique", "Mono-Italic"},
            {"Courier-Bold", "Mono-Bold"},           {"Courier-BoldOblique", "Mono-BoldItalic"},
            {"Symbol", "Sans-Regular"},              {"ZapfDingbats", "Sans-Regular"},
        };
        // One line for each face, such as /Times-Roman
        // (/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf) ;
        for (auto& f : faces) map << "/" << f[0] << " (" << lib << f[1] << ".ttf) ;\n";
    }
    const fs::path out_dir = fs::path(VLM_ARTIFACT_DIR);
    fs::create_directories(out_dir);
    // Written outside the temporary directory, so the picture is still there to look at after the
    // test.
    const fs::path svg = out_dir / "report_page.svg";
    const std::string cmd = "wmf2svg --wmf-gs-fontmap='" + (tmp / "Fontmap").string() + "' -o '" + svg.string() +
                            "' '" + pages.at(0) + "' > /dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string text = slurp(svg.string());
    // The row values come from the loop above: "Rack 35" is 5 * 7 and "1005" is 1000 + 5, both
    // from the last line printed.
    for (const char* s : {"Server Assets Report", "Example Company", "Server3", "Rack 35", "1005", "Date:"})
        EXPECT_NE(text.find(s), std::string::npos) << s;
}

// A text wider than its box is narrowed until it fits, down to the narrowest
// width; past that it is cut inside the box and ends in the mark. A text
// that fits is written as it always was.
TEST(ReportEngine, TextWiderThanItsBoxIsNarrowedOrCutWithAMark) {
    // One field in a box of the given width, and which of the three outcomes it should have.
    struct Case {
        const char* what;
        std::string text;
        const char* picture;
        int box;
        Align align;
        enum { Fits, Narrowed, Cut } expect;
    };
    const Case cases[] = {
        {"fits", "WORKSTATION-7", "@s25", 1563, Align::Left, Case::Fits},
        {"a name of 20 in its column", "WORKSTATION-NUMBER-7", "@s25", 1563, Align::Left, Case::Narrowed},
        {"right-aligned, too wide", "WORKSTATION-NUMBER-7", "@s25", 1563, Align::Right, Case::Narrowed},
        {"centred, too wide", std::string(20, 'W'), "@s35", 2188, Align::Center, Case::Narrowed},
        {"past the narrowest", std::string(40, 'W'), "@s40", 1563, Align::Left, Case::Cut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Report report;
        report.font = {"Times New Roman", 10, false, false};
        Band& d = report.details.emplace_back();
        d.height = 300;
        // The alignment is set directly on the field that at() returns, since it varies by case
        // and center() and right() are fixed.
        d.field(bind_text(c.text), c.picture, 500, 50).at(c.box).align = c.align;
        std::vector<std::string> pages;
        ReportRun run(report);
        ASSERT_TRUE(run.open(&pages));
        run.print();
        run.close();
        ASSERT_EQ(pages.size(), 1u);
        const auto page = read_page_file(pages[0]);
        ASSERT_TRUE(page);
        const PageItem* text = nullptr;
        for (const PageItem& it : page->items)
            if (it.kind == PageItem::Kind::Text) text = &it;
        ASSERT_TRUE(text);
        const int left = report.area_x + 500, right = left + c.box;
        EXPECT_EQ(text->clip.left, left);
        EXPECT_EQ(text->clip.right, right);
        // Measured with the font stored in the page item, so any narrowing is already counted in
        // the width.
        const double drawn = text_width(text->font, text->text);
        EXPECT_LE(text->x + drawn, right);
        switch (c.expect) {
        case Case::Fits:
            EXPECT_EQ(text->text, c.text);
            // A font width of 0 means the letters keep their natural width.
            EXPECT_EQ(text->font.width, 0);
            break;
        case Case::Narrowed:
            EXPECT_EQ(text->text, c.text);
            // A narrowed text fills its box, so it starts at the left edge for right-aligned and
            // centred fields too.
            EXPECT_EQ(text->x, left);
            EXPECT_GE(horizontal_scale(text->font), kNarrowest);
            EXPECT_LT(horizontal_scale(text->font), 1);
            // At most 3% of the box may stay empty, about 47 of 1563, so narrowing has to stop
            // close to the first width that fits.
            EXPECT_GT(text->x + drawn, right - 0.03 * c.box) << "narrowed no further than it needs";
            break;
        case Case::Cut:
            ASSERT_FALSE(text->text.empty());
            EXPECT_EQ(text->text.back(), kCutMark);
            // Everything before the one-character mark must be the unchanged start of the original
            // text.
            EXPECT_EQ(text->text.substr(0, text->text.size() - 1), c.text.substr(0, text->text.size() - 1));
            EXPECT_NEAR(horizontal_scale(text->font), kNarrowest, 0.02);
            break;
        }
    }
}

// What fits is byte for byte what a plain clipped text writes.
TEST(ReportEngine, TextThatFitsKeepsItsBytes) {
    Report report;
    report.font = {"Arial", 10, false, false};
    std::string name = "Workstation 7";
    Band& d = report.details.emplace_back();
    d.height = 300;
    d.field(bind_text(name), "@s25", 208, 0).at(1563);
    std::vector<std::string> pages;
    ReportRun run(report);
    ASSERT_TRUE(run.open(&pages));
    run.print();
    run.close();
    PageWriter w(report.page_width(), report.page_height());
    // The field was given no height, so its clip is one line of the report's font high.
    const Rect clip{report.area_x + 208, report.area_y, report.area_x + 208 + 1563,
                    report.area_y + rt::fonts::line_height_mils(report.font)};
    w.text(clip.left, clip.top, report.font, name, kBlack, &clip);
    // Whole files are compared, which works because the report has no header and no other element:
    // the page holds this text alone.
    EXPECT_EQ(slurp(pages.at(0)), w.finish());
}
