// The report viewer driven as a person uses it: paging, thumbnails and zoom,
// marks and deleted pages, the print dialog's choices of pages, copies and
// collation, saving pages, and the page counters filled in every page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/services/viewer.h"
#include "common/services/wmftotext.h"
#include "runtime/report/page_image.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/support/tempdir.h"

namespace {

namespace tv = tinreportviewer;
namespace fs = std::filesystem;
using rt::testing::Driver;
using rt::testing::WindowHandle;
using viewertest::Pages;

// Drives the report viewer through the testing driver and checks what it shows, prints and saves.
// The Viewer class runs DISPLAY on a report of n pages and offers helpers that work its buttons
// and dialogs; the tests then read the controls, the viewer's own fields, the page list or files
// on disk. Print jobs are caught by a RecordingPrinter, made before the viewer so that it outlives
// it. Pages are named by their place in the original list, so a page keeps its number after others
// are deleted or repeated.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The texts of a page image as the report engine's reader sees them.
std::vector<std::string> texts_of(const std::string& file) {
    // A file that cannot be read as a page gives an empty list, which has_text then reports as
    // text not found.
    std::vector<std::string> out;
    if (auto page = rt::report::read_page_file(file))
        for (const auto& t : rt::report::page_texts(*page)) out.push_back(t.text);
    return out;
}

// Looks inside each text separately, so padding around the words does no harm, but words split
// over two texts are not found.
bool has_text(const std::string& file, const std::string& text) {
    for (const auto& t : texts_of(file))
        if (t.find(text) != std::string::npos) return true;
    return false;
}

// A viewer at work on its own report. The order of the members matters: they are destroyed from
// the last to the first, so the driver goes before the viewer and the pages its running body
// refers to.
class Viewer {
public:
    explicit Viewer(int pages, std::string title = "", std::string zoom = "No Zoom", bool maximise = false)
        : p(pages) {
        p.run->set_print_on_close(true);  // the viewer must leave it off
        // The title, zoom and maximise values are captured by copy because the body can still be
        // running after the constructor's parameters are gone.
        d.start([this, title, zoom, maximise] {
            v.DISPLAY(*p.run, p.list, title, zoom, maximise);
            // Reached only when DISPLAY comes back, so the flag tells the tests that the viewer
            // has closed.
            returned = true;
        });
        // Found by its thread, not by caption, because the caption changes with the title given.
        w = d.window_of_thread(1);
    }
    std::vector<int> images() const { return viewertest::images(w, tv::FIRST_CREATED); }
    // Gives original page numbers, not positions in the current list. Once page 1 is deleted, the
    // first page left still counts as 2.
    std::vector<int> shown() const { return p.numbers(viewertest::shown_pages(w, tv::FIRST_CREATED)); }
    bool enabled(int n) const { return !w.control(n).def.disabled; }
    // Also checks that the four buttons agree. A mixture fails the test and reads as not enabled.
    bool page_buttons_enabled() const {
        int on = 0;
        for (int n : {tv::PREVIEWMARK, tv::PREVIEWDELETE, tv::PRINTSINGLE, tv::SAVECURRENT}) on += enabled(n);
        EXPECT_TRUE(on == 0 || on == 4) << "the four page buttons go together";
        return on == 4;
    }
    // In this dialog control 3 is the pages across, 5 the pages down and 6 the button that
    // confirms.
    void grid(int across, int down) {
        w.press(tv::CHANGEDISPLAY);
        auto select = d.window("Change the Report Display");
        select.type(3, std::to_string(across));
        select.type(5, std::to_string(down));
        select.press(6);
    }
    void jump(int page) {
        w.press(tv::JUMP);
        auto j = d.window("Jump to a Report Page");
        j.type(2, std::to_string(page));
        j.press(3);
    }
    void zoom(int item) { w.choose(tv::ZOOMSTATUS, item); }  // 1 No Zoom, 2 Page Width, 3 50% ...
    // Each press toggles, so a page already marked would be unmarked. The last page in the list is
    // left as the current one, which the deletion test depends on.
    void mark(const std::vector<int>& pages) {
        for (int page : pages) {
            jump(page);
            w.press(tv::PREVIEWMARK);
        }
    }
    WindowHandle print_dialog() {
        w.press(tv::PRINTBUTTON);
        return d.window("Print Options");
    }

    Pages p;
    TINREPORTVIEWER v;
    Driver d;
    WindowHandle w;
    bool returned = false;
};

TEST(Viewer, OpensOnPageOneFittedWithTheCountersFilled) {
    Viewer v(12);
    EXPECT_EQ(v.w.title(), "Report Preview");  // a blank title keeps the caption
    EXPECT_EQ(v.shown(), (std::vector<int>{1}));
    EXPECT_EQ(v.w.status(2), "No Zoom");
    EXPECT_EQ(v.w.status(5), "Page 1 of 12");
    EXPECT_TRUE(v.page_buttons_enabled());
    EXPECT_EQ(v.w.window()->def().min_w, 345);
    EXPECT_EQ(v.w.control(tv::ZOOMSTATUS).def.text,
              "No Zoom|Page Width|Zoom (50%)|Zoom (75%)|Zoom (100%)|Zoom (200%)|Zoom (300%)");
    // Every page's counter, centred in the placeholder's 19 characters.
    for (int i = 1; i <= 12; ++i) {
        std::string counter = "Page " + std::to_string(i) + " of 12";
        // For page 7, "Page 7 of 12" has 12 characters, so (19 - 12) / 2 puts 3 blanks before it
        // and the resize adds 4 after it.
        counter = std::string((19 - counter.size()) / 2, ' ') + counter;
        counter.resize(19, ' ');
        const std::string bytes = slurp(v.p.list[static_cast<std::size_t>(i - 1)]);
        EXPECT_NE(bytes.find(counter), std::string::npos) << "page " << i;
        // The placeholder itself must be gone from the page file, not just covered by the counter.
        EXPECT_EQ(bytes.find(std::string(rt::report::kPagePlaceholder)), std::string::npos);
    }
    EXPECT_TRUE(has_text(v.p.list[6], "   Page 7 of 12    "));
    v.w.press(tv::EXITBUTTON);
    EXPECT_TRUE(v.returned);
    // 0 means the viewer was left without printing; a print from the dialog leaves 1.
    EXPECT_EQ(v.v.RETURNVALUE, 0);
    EXPECT_FALSE(v.p.run->print_on_close());
}

TEST(Viewer, TitleCaptionAndMaximisedWindow) {
    Viewer v(2, "Server Assets Report - By Name   ", "No Zoom", true);
    // Blanks at the end of the title are cut from the caption.
    EXPECT_EQ(v.w.title(), "Server Assets Report - By Name");
    EXPECT_TRUE(v.w.window()->def().flags & rt::Maximised);
    // Closing the window ends DISPLAY just as the exit button does.
    v.w.close();
    EXPECT_TRUE(v.returned);
    EXPECT_FALSE(v.p.run->print_on_close());
}

TEST(Viewer, ThumbnailsAndZoomedPageTakeTurns) {
    Viewer v(20);
    v.grid(2, 2);
    EXPECT_EQ(v.shown(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_FALSE(v.page_buttons_enabled());
    EXPECT_EQ(v.w.status(5), "Pages 1-4 of 20");
    EXPECT_FALSE(v.enabled(tv::PREVIOUS));

    // In a grid, a jump puts the chosen page in the first thumbnail, so the four now show pages 5
    // to 8.
    v.jump(5);
    v.w.press(v.images()[2]);  // the third thumbnail: page 7 at the page width
    // The thumbnails are gone while a page is zoomed; its image is the only created one left.
    ASSERT_EQ(v.images().size(), 1u);
    EXPECT_EQ(v.p.number(v.w.control(v.images()[0]).def.text), 7);
    EXPECT_EQ(v.w.text(tv::ZOOMSTATUS), "Page Width");
    EXPECT_EQ(v.w.status(2), "Page Width");
    EXPECT_EQ(v.w.status(5), "Page 7 of 20");
    EXPECT_TRUE(v.page_buttons_enabled());
    const int page_width = v.w.control(v.images()[0]).display_w;
    EXPECT_EQ(page_width, v.w.window()->rect().w);

    v.w.press(v.images()[0]);  // back to the grid, from page 7
    // The grid starts from the page that was zoomed, not from page 5 where it stood before.
    EXPECT_EQ(v.shown(), (std::vector<int>{7, 8, 9, 10}));
    EXPECT_EQ(v.w.text(tv::ZOOMSTATUS), "No Zoom");

    // Bottom in a 3 x 3 grid: a grid starting at the last page.
    v.grid(3, 3);
    v.w.press(tv::PREVIEWBOTTOM);
    EXPECT_EQ(v.shown(), (std::vector<int>{20}));
    // All nine thumbnails still exist; the eight with no page to show are hidden, which is why
    // shown() lists only page 20.
    EXPECT_EQ(v.images().size(), 9u);
    EXPECT_EQ(v.w.status(5), "Page 20 of 20");
    EXPECT_FALSE(v.enabled(tv::NEXT));
    v.w.press(tv::PREVIEWTOP);
    EXPECT_EQ(v.shown(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    // A larger window makes larger thumbnails; the page width stays as it opened.
    const int before = v.w.control(v.images()[0]).pos.w;
    v.w.resize(700, 500);
    EXPECT_GT(v.w.control(v.images()[0]).pos.w, before);
    v.zoom(2);
    // The page width was recorded before the resize, so this shows that the larger window did not
    // change it.
    EXPECT_EQ(v.w.control(v.images()[0]).display_w, page_width);
}

TEST(Viewer, ZoomedPagingKeepsTheScrollPosition) {
    Viewer v(3, "", "Zoom (200%)");
    ASSERT_EQ(v.images().size(), 1u);
    // A lambda, so that the image is looked up afresh at each use and the checks after paging or
    // zooming do not read an old control.
    const auto& page = [&]() -> const rt::Control& { return v.w.control(v.images()[0]); };
    EXPECT_TRUE(page().def.hscroll);
    EXPECT_FALSE(v.enabled(tv::PREVIOUS));
    v.w.key(0, rt::key::Down);
    v.w.key(0, rt::key::Down);
    v.w.key(0, rt::key::Right);
    EXPECT_EQ(page().vpos, 102);
    EXPECT_EQ(page().hpos, 52);
    // One Right had moved the page to 52; two Lefts would carry it past the edge, so the position
    // stops at 0.
    v.w.key(0, rt::key::Left);
    v.w.key(0, rt::key::Left);
    EXPECT_EQ(page().hpos, 0);  // not before the page's edge
    v.w.press(tv::NEXT);
    v.w.press(tv::NEXT);
    EXPECT_EQ(v.w.status(5), "Page 3 of 3");
    // Two pages further on, the page is still scrolled down as far as the first one was.
    EXPECT_EQ(page().vpos, 102);
    EXPECT_FALSE(v.enabled(tv::NEXT));
    EXPECT_TRUE(v.enabled(tv::PREVIOUS));

    // A name not in the zoom list zooms as its last entry.
    v.w.type(tv::ZOOMSTATUS, "Zoom (400%)");
    // The last entry is "Zoom (300%)", hence three times IMAGEWIDTH.
    EXPECT_EQ(page().display_w, 3 * v.v.IMAGEWIDTH);
    v.w.key(0, rt::key::PageUp);
    EXPECT_EQ(v.w.status(5), "Page 2 of 3");
}

TEST(Viewer, MarkingTogglesAndCountsPages) {
    Viewer v(6);
    v.mark({2});
    EXPECT_EQ(v.v.PAGEMARKED, 1);
    EXPECT_EQ(v.w.status(4), "Marked");
    EXPECT_EQ(v.w.control(tv::PREVIEWMARK).def.status_text, "Unmark Page");
    // The page is still current after marking, so the second press takes the same mark away.
    v.w.press(tv::PREVIEWMARK);
    EXPECT_EQ(v.v.PAGEMARKED, 0);
    EXPECT_EQ(v.w.status(4), "");
    EXPECT_EQ(v.w.control(tv::PREVIEWMARK).def.status_text, "Mark Page");
    v.mark({2, 5});
    // One entry for each page, from index 0: marks on pages 2 and 5 are entries 1 and 4.
    EXPECT_EQ(v.v.MARKQUEUE, (std::vector<std::uint8_t>{0, 1, 0, 0, 1, 0}));
    v.jump(3);
    // The status shows the mark of the current page, not whether there are marks elsewhere.
    EXPECT_EQ(v.w.status(4), "");
    v.jump(5);
    EXPECT_EQ(v.w.status(4), "Marked");
}

TEST(Viewer, DeletingPagesRemovesTheirFilesAndKeepsTheMarksRight) {
    Viewer v(4);
    // Leaves page 3 as the current page, the one deleted below.
    v.mark({2, 3});
    ASSERT_EQ(v.v.PAGEMARKED, 2);
    // Copied first, because the deletion takes the name out of the list.
    const std::string third = v.p.list[2];
    v.w.press(tv::PREVIEWDELETE);  // page 3, marked
    EXPECT_FALSE(fs::exists(third));
    EXPECT_EQ(v.p.numbers(v.p.list), (std::vector<int>{1, 2, 4}));
    // The mark entry goes out together with the page. Were it left in, page 4 would take over the
    // mark of the deleted page 3.
    EXPECT_EQ(v.v.MARKQUEUE, (std::vector<std::uint8_t>{0, 1, 0}));
    EXPECT_EQ(v.v.PAGEMARKED, 1);
    // After a deletion the page before it becomes current, here page 2 and not the page 4 that
    // moved up.
    EXPECT_EQ(v.w.status(5), "Page 2 of 3");
    EXPECT_EQ(v.w.status(4), "Marked");

    v.w.press(tv::PREVIEWTOP);
    v.w.press(tv::PREVIEWDELETE);  // page 1: the new page 1 is current
    EXPECT_EQ(v.p.numbers(v.p.list), (std::vector<int>{2, 4}));
    // The status counts places in the shortened list, while shown() below gives the original
    // number of the same page.
    EXPECT_EQ(v.w.status(5), "Page 1 of 2");
    EXPECT_EQ(v.shown(), (std::vector<int>{2}));
    v.w.press(tv::PREVIEWBOTTOM);
    v.w.press(tv::PREVIEWDELETE);  // the last page: the one before it is current
    EXPECT_EQ(v.shown(), (std::vector<int>{2}));
    // Page 2 has kept its mark through all three deletions.
    EXPECT_EQ(v.v.PAGEMARKED, 1);
}

TEST(Viewer, DeleteLeavesAFileTheEngineDidNotMakeOnDisk) {
    testsupport::TempDir dir;
    Pages p(2);
    const fs::path foreign = dir / "keep.wmf";
    fs::copy_file(p.list[1], foreign);
    // The list has to name the copied file before DISPLAY starts, so this test does not use the
    // Viewer class.
    p.list[1] = foreign.string();
    TINREPORTVIEWER v;
    Driver d;
    d.start([&] { v.DISPLAY(*p.run, p.list, "", "No Zoom", false); });
    auto w = d.window("Report Preview");
    w.press(tv::NEXT);
    w.press(tv::PREVIEWDELETE);
    // The page leaves the list like any other; only its file is spared.
    EXPECT_EQ(p.list.size(), 1u);
    EXPECT_TRUE(fs::exists(foreign));
    w.press(tv::EXITBUTTON);
}

// ---------------------------------------------------------------- printing

TEST(ViewerPrint, AllPagesByDefaultAndTheViewerCloses) {
    viewertest::RecordingPrinter printer;
    Viewer v(3);
    auto dlg = v.print_dialog();
    EXPECT_EQ(dlg.text(tv::SELECTEDPRINTER), "Office Laser");
    // Nothing is marked, so neither choice by marks can be taken; the range fields wait for the
    // range choice.
    EXPECT_TRUE(dlg.control(tv::OPTIONPRINT_MARKED).def.disabled);
    EXPECT_TRUE(dlg.control(tv::OPTIONPRINT_UNMARKED).def.disabled);
    EXPECT_TRUE(dlg.control(tv::PAGEFROM).def.disabled);
    dlg.press(tv::PRINTOK);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(v.p.numbers(printer.jobs[0].pages), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(printer.jobs[0].copies, 1);
    EXPECT_EQ(printer.jobs[0].title, "");
    EXPECT_TRUE(v.returned);
    // Tells the caller that the report was printed, where leaving by the exit button gives 0.
    EXPECT_EQ(v.v.RETURNVALUE, 1);
    EXPECT_FALSE(v.p.run->print_on_close());
}

TEST(ViewerPrint, CancelKeepsTheViewerOpen) {
    viewertest::RecordingPrinter printer;
    Viewer v(3);
    v.grid(2, 1);
    v.print_dialog().press(tv::PRINTCANCEL);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_FALSE(v.returned);
    EXPECT_EQ(v.v.RETURNVALUE, 0);
    // The grid of thumbnails is still up, and the page buttons stay off in a grid.
    EXPECT_FALSE(v.page_buttons_enabled());
}

// Each case: marks, the choice and its range, copies and collation, and the
// pages printed in order (empty: no job at all).
TEST(ViewerPrint, ChoicesOfPagesCopiesAndCollation) {
    struct Case {
        std::vector<int> marks;
        int option;  // the radio: 1 all .. 4 range
        int from, to, copies;
        bool collate;
        std::vector<int> printed;
    };
    // Pages 2 to 4 in two copies show the difference: collated, the whole set repeats as 2 3 4 2 3
    // 4; otherwise each page does, as 2 2 3 3 4 4.
    const std::vector<Case> cases = {
        {{}, 1, 1, 1, 2, true, {1, 2, 3, 4, 5, 6, 1, 2, 3, 4, 5, 6}},
        {{2, 5}, 2, 1, 1, 1, false, {2, 5}},
        {{2, 5}, 3, 1, 1, 1, false, {1, 3, 4, 6}},
        {{}, 4, 2, 4, 1, false, {2, 3, 4}},
        {{}, 4, 2, 4, 2, true, {2, 3, 4, 2, 3, 4}},
        {{}, 4, 2, 4, 2, false, {2, 2, 3, 3, 4, 4}},
        {{}, 4, 3, 3, 1, false, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("option " + std::to_string(c.option) + " copies " + std::to_string(c.copies));
        viewertest::RecordingPrinter printer;
        // Printing closes the viewer, so each case needs a new one.
        Viewer v(6);
        v.mark(c.marks);
        auto dlg = v.print_dialog();
        EXPECT_EQ(dlg.control(tv::OPTIONPRINT_MARKED).def.disabled, c.marks.empty());
        // The radios have consecutive control numbers: option 1 is OPTION_ALL itself and option 4
        // is OPTION_ALL + 3.
        dlg.press(tv::OPTION_ALL + c.option - 1);
        if (c.option == 4) {
            EXPECT_FALSE(dlg.control(tv::PAGEFROM).def.disabled);
            // Typed for the range choice only, since the fields are disabled under the others.
            dlg.type(tv::PAGEFROM, std::to_string(c.from));
            dlg.type(tv::PAGETO, std::to_string(c.to));
        }
        dlg.type(tv::PRINTCOPIES, std::to_string(c.copies));
        if (c.collate) dlg.press(tv::PRINTCOLLATE);
        dlg.press(tv::PRINTOK);
        ASSERT_EQ(printer.jobs.size(), 1u);
        EXPECT_EQ(v.p.numbers(printer.jobs[0].pages), c.printed);
        // The copies are already written out in the page list. A job that also asked for 2 copies
        // would print every page four times.
        EXPECT_EQ(printer.jobs[0].copies, 1);
        EXPECT_TRUE(v.returned);
    }
}

// "From" after "To" is refused on OK, printing and saving alike: the dialog
// stays with "From" selected, and a corrected range goes through.
TEST(ViewerPrint, ARangeStartingAfterItsEndIsRefusedAndTheDialogStays) {
    testsupport::TempDir dir;
    viewertest::RecordingPrinter printer;
    Viewer v(6);
    struct Case {
        int button, ok, cancel;
        const char* title;
    };
    // One viewer serves both rounds, because cancelling either dialog leaves it open.
    for (const Case& c : {Case{tv::PRINTBUTTON, tv::PRINTOK, tv::PRINTCANCEL, "Print Options"},
                          Case{tv::SAVEALL, tv::SAVEOK, tv::SAVECANCEL, "Save All Pages to File..."}}) {
        SCOPED_TRACE(c.title);
        v.w.press(c.button);
        auto dlg = v.d.window(c.title);
        dlg.press(tv::OPTION_RANGE);
        dlg.type(tv::PAGEFROM, "5");
        dlg.type(tv::PAGETO, "3");
        dlg.press(c.ok);
        // The message has to be answered before the dialog beneath it can be used again.
        const auto box = v.d.answer_message(rt::button::Ok);
        EXPECT_EQ(box.title, "Processing Error");
        EXPECT_EQ(box.text, "Invalid Range of Pages - Please Re-Enter");
        ASSERT_TRUE(v.d.has_window(c.title));
        EXPECT_EQ(dlg.focus(), tv::PAGEFROM);
        dlg.press(c.cancel);
    }
    // The refused range has sent nothing to the printer.
    EXPECT_TRUE(printer.jobs.empty());
    v.w.press(tv::PRINTBUTTON);
    auto dlg = v.d.window("Print Options");
    dlg.press(tv::OPTION_RANGE);
    dlg.type(tv::PAGEFROM, "5");
    dlg.type(tv::PAGETO, "3");
    dlg.press(tv::PRINTOK);
    v.d.answer_message(rt::button::Ok);
    // Only "From" is typed again; "To" still holds the 3 from before the refusal, so pages 2 and 3
    // are printed.
    dlg.type(tv::PAGEFROM, "2");
    dlg.press(tv::PRINTOK);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(v.p.numbers(printer.jobs[0].pages), (std::vector<int>{2, 3}));
    EXPECT_TRUE(v.returned);
}

TEST(ViewerPrint, TheDialogKeepsCopiesAndRangeButResetsTheChoice) {
    viewertest::RecordingPrinter printer;
    Viewer v(4);
    auto dlg = v.print_dialog();
    dlg.press(tv::OPTION_RANGE);
    dlg.type(tv::PAGETO, "9");
    EXPECT_EQ(v.v.PAGETO, 4);  // held to the number of pages
    dlg.type(tv::PRINTCOPIES, "3");
    dlg.press(tv::SELECTNEWPRINTER);
    // This choice lasts as long as the dialog: when it is opened again below, the current printer
    // is back.
    auto chosen = v.d.answer_printer("Second Floor", 1);
    EXPECT_EQ(chosen.title, "Select A Printer");
    EXPECT_EQ(dlg.text(tv::SELECTEDPRINTER), "Second Floor");
    dlg.press(tv::PRINTCANCEL);
    dlg = v.print_dialog();
    // The range choice made before the cancel has gone back to 1, all pages, while the copies and
    // the end of the range have stayed.
    EXPECT_EQ(v.v.PRINTINGOPTION, 1);
    EXPECT_EQ(v.v.PRINTCOPIES, 3);
    EXPECT_EQ(v.v.PAGETO, 4);
    EXPECT_EQ(dlg.text(tv::SELECTEDPRINTER), "Office Laser");
    dlg.press(tv::PRINTCANCEL);
}

TEST(ViewerPrint, CurrentPageAloneOnceWithoutADialog) {
    viewertest::RecordingPrinter printer;
    Viewer v(5);
    v.p.run->set_print_on_close(false);
    v.jump(4);
    // Set to show that this button takes no notice of the copies: the job below holds page 4 once.
    v.v.PRINTCOPIES = 3;
    v.w.press(tv::PRINTSINGLE);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(v.p.numbers(printer.jobs[0].pages), (std::vector<int>{4}));
    EXPECT_FALSE(v.returned);
}

TEST(ViewerPrint, DirectPrintFillsCountersAndMultipliesTheList) {
    Pages p(3);
    TINREPORTVIEWER v;
    v.PRINTCOPIES = 2;
    // Calls the viewer's steps without opening a window. The counters are filled while the list
    // still names each page once, and the list is multiplied after that.
    v.CHECKFORPAGENUM(p.list);
    v.SETUPCOPIESCOLLATE(p.list);
    EXPECT_EQ(p.numbers(p.list), (std::vector<int>{1, 1, 2, 2, 3, 3}));
    // Repeated entries name the same files, so the counters can be read through the original list.
    EXPECT_TRUE(has_text(p.original[1], "Page 2 of 3"));
    v.PRINTCOPIES = 1;
    v.SETUPCOPIESCOLLATE(p.list);
    // One copy leaves the list as it is, at the six entries made before.
    EXPECT_EQ(p.list.size(), 6u);
}

// ---------------------------------------------------------------- saving

std::vector<std::string> lines_of(const fs::path& file) {
    std::vector<std::string> out;
    std::stringstream ss(slurp(file));
    // A line break at the end of the file adds no empty line, so the result compares directly with
    // the rows expected.
    for (std::string l; std::getline(ss, l);) out.push_back(l);
    return out;
}

// The text rows of pages, one after another.
std::vector<std::string> rows_of(const Pages& p, std::initializer_list<int> pages) {
    std::vector<std::string> out;
    for (int i : pages) {
        // The expected rows come from the page files through the same converter, so comparing with
        // them checks which pages were saved and in what order, not the layout of the text.
        auto rows = WMFTOTEXT_ROWS(slurp(p.original[static_cast<std::size_t>(i - 1)]));
        out.insert(out.end(), rows.begin(), rows.end());
    }
    return out;
}

TEST(ViewerSave, CurrentPageAsTextOrAsMetafileByTheExtension) {
    testsupport::TempDir dir;
    Viewer v(3);
    v.jump(2);
    v.w.press(tv::SAVECURRENT);
    auto box = v.d.answer_save_file((dir / "page.txt").string());
    EXPECT_EQ(box.title, "Save Current Page to File...");
    EXPECT_EQ(box.filter, "Text File|*.TXT|Windows MetaFile|*.WMF|All Files|*.*");
    const auto lines = lines_of(dir / "page.txt");
    EXPECT_EQ(lines, rows_of(v.p, {2}));
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find("Server Assets"), std::string::npos);
    EXPECT_NE(lines[0].find("Page 2 of 3"), std::string::npos);
    EXPECT_EQ(lines[1], std::string(23, ' ') + "Line 6");  // x 1000 of 8500: column 24

    v.w.press(tv::SAVECURRENT);
    // The extension counts in any mix of capitals, and the metafile is saved byte for byte.
    v.d.answer_save_file((dir / "Page2.Wmf").string());
    EXPECT_EQ(slurp(dir / "Page2.Wmf"), slurp(v.p.list[1]));
    // ".WMF" inside the name but not its extension: text.
    v.w.press(tv::SAVECURRENT);
    v.d.answer_save_file((dir / "page.wmf.txt").string());
    EXPECT_EQ(lines_of(dir / "page.wmf.txt"), rows_of(v.p, {2}));
    // Cancelled: nothing written.
    v.w.press(tv::SAVECURRENT);
    v.d.cancel_request();
    // The three files saved above; the cancelled request added none.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 3);
}

TEST(ViewerSave, AFileThatCannotBeWrittenIsReported) {
    testsupport::TempDir dir;
    Viewer v(2);
    v.w.press(tv::SAVECURRENT);
    // The answer to the error box is set up first, because giving the file name starts the write
    // that fails.
    v.d.expect_message(rt::button::Ok);
    // The directory "missing" is never made, so the file cannot be opened.
    v.d.answer_save_file((dir / "missing" / "page.txt").string());
    v.w.press(tv::SAVECURRENT);
    v.d.expect_message(rt::button::Ok);
    v.d.answer_save_file((dir / "missing" / "page.wmf").string());
    const auto shown = v.d.shown();
    int boxes = 0;
    // The list also holds the file requests, so only the messages are counted: one for the text
    // and one for the metafile.
    for (const auto& s : shown)
        if (s.kind == rt::Request::Kind::Message) {
            ++boxes;
            EXPECT_EQ(s.title, "File Access Error");
            EXPECT_NE(s.text.find("missing"), std::string::npos);
        }
    EXPECT_EQ(boxes, 2);
}

TEST(ViewerSave, AllMarkedAndARangeAsOneTextFile) {
    testsupport::TempDir dir;
    Viewer v(5);
    // Saves once through the dialog. From and to are used for option 4 only; the other calls pass
    // 0.
    auto save = [&](int option, int from, int to, const char* name) {
        v.w.press(tv::SAVEALL);
        auto dlg = v.d.window("Save All Pages to File...");
        // Each opening proposes this name again, even after a save under another name.
        EXPECT_EQ(dlg.text(tv::TEMPFILENAME), "Save.txt");
        dlg.press(tv::SELECTNEWFILE);
        v.d.cancel_request();  // the file dialog cancelled: the save dialog stays as it was
        EXPECT_EQ(dlg.text(tv::TEMPFILENAME), "Save.txt");
        dlg.press(tv::SELECTNEWFILE);
        EXPECT_EQ(v.d.answer_save_file((dir / name).string()).filter, "Text File|*.TXT|All Files|*.*");
        dlg.press(tv::OPTION_ALL + option - 1);
        if (option == 4) {
            dlg.type(tv::PAGEFROM, std::to_string(from));
            dlg.type(tv::PAGETO, std::to_string(to));
        }
        dlg.press(tv::SAVEOK);
    };
    save(1, 0, 0, "all.txt");
    EXPECT_EQ(lines_of(dir / "all.txt"), rows_of(v.p, {1, 2, 3, 4, 5}));
    save(4, 2, 3, "range.txt");
    EXPECT_EQ(lines_of(dir / "range.txt"), rows_of(v.p, {2, 3}));
    // Marked only now, so the saves before it ran with no marks; the two that follow split the
    // five pages into 1 4 and 2 3 5.
    v.mark({1, 4});
    save(2, 0, 0, "marked.txt");
    EXPECT_EQ(lines_of(dir / "marked.txt"), rows_of(v.p, {1, 4}));
    save(3, 0, 0, "unmarked.txt");
    EXPECT_EQ(lines_of(dir / "unmarked.txt"), rows_of(v.p, {2, 3, 5}));
    // A range may start and end on the same page, here the last one.
    save(4, 5, 5, "last.txt");
    EXPECT_EQ(lines_of(dir / "last.txt"), rows_of(v.p, {5}));
    // The choice stays from the last save.
    v.w.press(tv::SAVEALL);
    auto dlg = v.d.window("Save All Pages to File...");
    // Unlike the print dialog, which goes back to all pages; the range fields are therefore
    // enabled as soon as this one opens.
    EXPECT_EQ(v.v.PRINTINGOPTION, 4);
    EXPECT_FALSE(dlg.control(tv::PAGEFROM).def.disabled);
    dlg.press(tv::SAVECANCEL);
    EXPECT_FALSE(v.returned);
}

}  // namespace
