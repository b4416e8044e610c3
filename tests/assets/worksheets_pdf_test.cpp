// Blank worksheets printed through the Qt page printer into PDF files under
// the offscreen platform, one file per job, read back with pdftotext.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "asset_forms/prtasswk.h"
#include "common/dictionary/program_data.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/report/print.h"
#include "runtime/testing/driver.h"
#include "tests/support/tempdir.h"

namespace {

// Prints blank worksheets through the real page printer and checks the resulting PDF files as
// text. A PdfPerJob made at the start of a test becomes the current printer and gives each job a
// numbered file. print_all() then drives the options window and collects the text of the boxes it
// answers, and pages() turns a file back into one string per page. The printer has to exist before
// print_all() runs. The file order is the order of the kinds, so index 0 is the server job and
// index 2 the workstation job.
constexpr int AllAssets = 9, Count = 11, Ok = 13;

// Returns what the command wrote to standard output. A command that cannot be started gives an
// empty string, and the exit status is not looked at.
std::string run_cmd(const std::string& cmd) {
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Each job into a PDF file of its own: job-1.pdf, job-2.pdf ... in `folder`;
// with `first_unwritable` the first into a folder that does not exist.
class PdfPerJob final : public rt::report::Printer {
public:
    explicit PdfPerJob(std::filesystem::path folder, bool first_unwritable = false)
        : folder_(std::move(folder)), first_unwritable_(first_unwritable) {
        // The registration holds this object's address, so the destructor takes it back, and
        // copying is ruled out: a destroyed copy would unregister the original.
        rt::report::set_current_printer(this);
    }
    ~PdfPerJob() override { rt::report::set_current_printer(nullptr); }
    PdfPerJob(const PdfPerJob&) = delete;
    PdfPerJob& operator=(const PdfPerJob&) = delete;

    bool print(const rt::report::PrintJob& job) override {
        // True for the first job alone, as files is still empty then.
        const bool unwritable = first_unwritable_ && files.empty();
        // The path is recorded before printing, so a failed job keeps its place and file i still
        // belongs to kind i. The size is read before the push, which makes the first name
        // job-1.pdf.
        files.push_back((unwritable ? folder_ / "no-such-folder" : folder_) /
                        ("job-" + std::to_string(files.size() + 1) + ".pdf"));
        // Set anew for each job; otherwise the next one would go to the previous path.
        inner_.set_output_file(files.back().string());
        return inner_.print(job);
    }
    std::string device_name() const override { return inner_.device_name(); }
    std::string error() const override { return inner_.error(); }

    std::vector<std::filesystem::path> files;

private:
    std::filesystem::path folder_;
    bool first_unwritable_;
    rt::gui::PagePrinter inner_;
};

class WorksheetsToPdf : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running.
        if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
        // Static because Qt keeps referring to argc and argv for as long as the application object
        // lives.
        static int argc = 1;
        static char name[] = "worksheets_pdf_tests";
        static char* argv[] = {name, nullptr};
        // A process may hold one application object, so the first test makes it and later ones
        // reuse it.
        if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
        // Clears what an earlier test left in the program data; it must come before the company
        // name is set.
        dict::clear_program_data();
        COMPNAME = "Harbour Office";
    }
    // Answers boxes until none is pending, so the run goes on past a job that failed.
    void print_all(const char* copies) {
        rt::testing::Driver d;
        d.start(PRTASSWK);
        auto w = d.window("Assets Management Worksheets");
        w.press(AllAssets);
        w.type(Count, copies);
        w.press(Ok);
        while (d.pending()) shown.push_back(d.answer_message(rt::button::Ok).text);
    }
    // The pages of a PDF file as text.
    static std::vector<std::string> pages(const std::filesystem::path& pdf) {
        std::vector<std::string> out;
        // The final "-" sends the text to standard output, and the quotes keep a path with spaces
        // in one piece.
        const std::string text = run_cmd("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null");
        std::size_t from = 0;
        // pdftotext ends a page with a form feed, so three pages give three entries; empty output
        // gives none.
        for (std::size_t at; (at = text.find('\f', from)) != std::string::npos; from = at + 1)
            out.push_back(text.substr(from, at - from));
        return out;
    }

    testsupport::TempWorkspace ws;
    std::vector<std::string> shown;
};

TEST_F(WorksheetsToPdf, EveryKindIsAFileOfItsOwn) {
    PdfPerJob printer(ws.path());
    print_all("3");
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(printer.files.size(), 7u);
    const char* titles[] = {"Server", "Hub", "Workstation", "Monitor", "Printer", "Modem", "Device"};
    // Three copies each: hubs and monitors go two to a page, so they need 2 pages and the others
    // 3.
    const std::size_t counts[] = {3, 2, 3, 2, 3, 3, 3};
    for (std::size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE(titles[i]);
        const auto p = pages(printer.files[i]);
        ASSERT_EQ(p.size(), counts[i]);
        EXPECT_NE(p[0].find(std::string(titles[i]) + " Assets Worksheets"), std::string::npos);
        EXPECT_NE(p[0].find("Harbour Office"), std::string::npos);
    }
    const std::string server = pages(printer.files[0])[0];
    // Labels are matched letter for letter, so a change to the wording on the sheet has to be made
    // here too.
    for (const char* text : {"Asset #:", "Sysem:", "System:", "MHz", "MB", "GB", "Internal #:"})
        EXPECT_NE(server.find(text), std::string::npos) << text;
    const std::string station = pages(printer.files[2])[0];
    for (const char* text : {"Hub:", "Port:", "Department:"}) EXPECT_NE(station.find(text), std::string::npos) << text;
}

// A file that cannot be written: the box names the job, the next kind prints.
TEST_F(WorksheetsToPdf, AFileThatCannotBeWrittenIsToldAndTheRestPrint) {
    PdfPerJob printer(ws.path(), true);
    print_all("1");
    // Seven jobs and one box: the six jobs after the failed one raised none.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("PRTSVRAS"), std::string::npos) << shown[0];
    EXPECT_NE(shown[0].find("cannot be written"), std::string::npos) << shown[0];
    ASSERT_EQ(printer.files.size(), 7u);
    EXPECT_FALSE(std::filesystem::exists(printer.files[0]));
    // Starts at 1 to pass over the failed server job.
    for (std::size_t i = 1; i < 7; ++i) EXPECT_EQ(pages(printer.files[i]).size(), 1u);
}

}  // namespace
