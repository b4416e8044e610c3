// Printing from the viewer to a PDF file through the Qt page printer, under
// the offscreen platform: the printed file's pages come in the order the
// print dialog's copies and collation ask for.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/services/viewer.h"
#include "runtime/gui/pages/page_printer.h"
#include "tests/common/services/viewer_fixture.h"
#include "tests/support/tempdir.h"

namespace {

namespace tv = tinreportviewer;

// Prints reports from the viewer through a PagePrinter that writes PDF files, then reads those
// files back with command-line tools or checks which of them exist. Each test makes its local
// printer the current one, runs DISPLAY under a Driver and works the print dialog. The current
// printer is set back to null before that local printer goes out of scope, since it is registered
// by address. The suite shares one QGuiApplication, made once and kept until the process ends;
// argc and argv are static because Qt refers to them as long as the application lives.
class ViewerPdf : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "viewer_print_tests";
        static char* argv[] = {name, nullptr};
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    }
};

// Gives back the command's standard output alone. The exit status is dropped, so a command that
// fails or cannot be started shows up as empty or short text.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The page counter each printed page shows ("2" for "Page 2 of 3"), in order.
std::vector<std::string> printed_counters(const std::string& pdf) {
    std::vector<std::string> out;
    std::stringstream ss(run_cmd("pdftotext -layout '" + pdf + "' - 2>/dev/null"));
    // pdftotext ends each page with a form feed, so every piece read here is one page.
    for (std::string page; std::getline(ss, page, '\f');) {
        auto at = page.find("Page ");
        if (at == std::string::npos) continue;
        auto end = page.find(" of", at);
        // The 5 skips "Page ", so the text kept runs from the number up to " of".
        out.push_back(page.substr(at + 5, end - at - 5));
    }
    return out;
}

TEST_F(ViewerPdf, CopiesCollatedAndNotInPrintedOrder) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    testsupport::TempDir dir;
    for (bool collate : {true, false}) {
        const std::string pdf = (dir / (collate ? "collated.pdf" : "grouped.pdf")).string();
        rt::gui::PagePrinter printer;
        printer.set_output_file(pdf);
        rt::report::set_current_printer(&printer);
        viewertest::Pages p(4);
        TINREPORTVIEWER v;
        rt::testing::Driver d;
        d.start([&] { v.DISPLAY(*p.run, p.list, "Server Assets Report", "No Zoom", true); });
        auto w = d.window("Server Assets Report");
        w.press(tv::PRINTBUTTON);
        auto dlg = d.window("Print Options");
        // With an output file set, the printer goes by that file's path.
        EXPECT_EQ(dlg.text(tv::SELECTEDPRINTER), pdf);
        dlg.press(tv::OPTION_RANGE);
        dlg.type(tv::PAGEFROM, "2");
        dlg.type(tv::PAGETO, "3");
        dlg.type(tv::PRINTCOPIES, "2");
        // Collation starts off in a new viewer, so one press turns it on. Pages 2 to 3 in two
        // copies then come as 2 3 2 3, and without it as 2 2 3 3.
        if (collate) dlg.press(tv::PRINTCOLLATE);
        dlg.press(tv::PRINTOK);
        rt::report::set_current_printer(nullptr);
        // No window is left: printing closed the dialog and the viewer.
        EXPECT_EQ(d.titles().size(), 0u);
        EXPECT_EQ(printed_counters(pdf),
                  collate ? (std::vector<std::string>{"2", "3", "2", "3"}) : (std::vector<std::string>{"2", "2", "3", "3"}));
        EXPECT_NE(run_cmd("pdfinfo '" + pdf + "'").find("Server Assets Report"), std::string::npos);
    }
}

// The printer chosen in the print dialog takes the job, for this report only;
// one the desktop does not have is refused with the reason.
TEST_F(ViewerPdf, TheJobGoesToThePrinterTheDialogChose) {
    testsupport::TempDir dir;
    const std::string current = (dir / "current.pdf").string(), chosen = (dir / "chosen.pdf").string();
    rt::gui::PagePrinter printer;
    printer.set_output_file(current);
    rt::report::set_current_printer(&printer);
    // Each print leaves the viewer.
    auto print_to = [&](rt::testing::Driver& d, viewertest::Pages& p, TINREPORTVIEWER& v, const std::string& name) {
        d.start([&] { v.DISPLAY(*p.run, p.list, "Server Assets Report", "No Zoom", true); });
        d.window("Server Assets Report").press(tv::PRINTBUTTON);
        auto dlg = d.window("Print Options");
        dlg.press(tv::SELECTNEWPRINTER);
        // The request comes with the current printer filled in; the name given here is the answer
        // to it.
        EXPECT_EQ(d.answer_printer(name, 1).printer, current);
        EXPECT_EQ(dlg.text(tv::SELECTEDPRINTER), name);
        dlg.press(tv::PRINTOK);
    };
    {
        // This block ends the first viewer and its driver before the second case starts its own.
        viewertest::Pages p(2);
        TINREPORTVIEWER v;
        rt::testing::Driver d;
        print_to(d, p, v, chosen);
        EXPECT_EQ(d.notice(), "Printed \"Server Assets Report\" to " + chosen);
    }
    EXPECT_TRUE(std::filesystem::exists(chosen));
    EXPECT_FALSE(std::filesystem::exists(current));
    // The printer keeps its own output file, so the choice held for that job alone.
    EXPECT_EQ(printer.device_name(), current);

    viewertest::Pages p(2);
    TINREPORTVIEWER v;
    rt::testing::Driver d;
    print_to(d, p, v, "Laser 9");
    auto box = d.answer_message(rt::button::Ok);
    EXPECT_EQ(box.title, "Print Error");
    EXPECT_EQ(box.text,
              "The report \"Server Assets Report\" was not printed.\nThe printer Laser 9 is not available on this "
              "desktop.");
    rt::report::set_current_printer(nullptr);
}

}  // namespace
