// The request prints through the Qt page printer into PDF files under the
// offscreen platform, one file per job, read back with pdftotext.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/requests/request_archive.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "runtime/gui/pages/page_printer.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "tests/support/tempdir.h"

namespace {

using testsupport::pdf_text;

// Installs itself as the current printer for its lifetime and clears that pointer on destruction.
// Copying is disabled because the pointer handed out is this object's own address.
class PdfPerJob final : public rt::report::Printer {
public:
    explicit PdfPerJob(std::filesystem::path folder) : folder_(std::move(folder)) {
        rt::report::set_current_printer(this);
    }
    ~PdfPerJob() override { rt::report::set_current_printer(nullptr); }
    PdfPerJob(const PdfPerJob&) = delete;
    PdfPerJob& operator=(const PdfPerJob&) = delete;
    bool print(const rt::report::PrintJob& job) override {
        // Numbered from the paths already kept, so the first job writes job-1.pdf and the second
        // job-2.pdf. The path is recorded before printing, so `files` counts attempts, not
        // successes.
        files.push_back(folder_ / ("job-" + std::to_string(files.size() + 1) + ".pdf"));
        // One inner printer serves all jobs, so its target must be changed before each print or
        // the next job would still be aimed at the previous file.
        inner_.set_output_file(files.back().string());
        return inner_.print(job);
    }
    std::string device_name() const override { return inner_.device_name(); }
    std::vector<std::filesystem::path> files;

private:
    std::filesystem::path folder_;
    rt::gui::PagePrinter inner_;
};

rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

TEST(RequestPrintToPdf, TheRequestPageAndItsHardwareAreFilesOfTheirOwn) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    // Qt keeps references to argc and argv for as long as the application object lives, and that
    // object outlasts this test, so they must be static.
    static int argc = 1;
    static char name[] = "request_print_pdf_tests";
    static char* argv[] = {name, nullptr};
    // A process may hold only one Qt application object, so an existing one is reused.
    if (!QGuiApplication::instance()) new QGuiApplication(argc, argv);
    testsupport::TempWorkspace ws;
    dict::clear_program_data();
    rt::testing::Driver driver;
    rt::Table& stp = fresh(FILESTUP);
    STP->CMPNAME = "Harbour Office";
    stp.add();
    rt::Table& r = fresh(FILERQST);
    RQT->REQNUM = 40001;
    RQT->CUSTNAME = "Ada Moss";
    RQT->REQABST = "Second monitor";
    r.add();
    rt::Table& hw = fresh(FILERRHW);
    RHW->REQNUM = 40001;
    RHW->ITMNAME = "Flat 24";
    RHW->VNAME = "Parts Depot";
    RHW->ITMTOTAL = 180;
    hw.add();
    // Opened but given no row: the two files expected below are the request page and the hardware
    // list.
    fresh(FILERRSW);
    PdfPerJob printer(ws.path());
    driver.start([] {
        REQNHOLD = 40001;
        PRTREQST();
    });
    // Fatal, because files[0] and files[1] are indexed next.
    ASSERT_EQ(printer.files.size(), 2u);
    const std::string page = pdf_text(printer.files[0]);
    for (const char* text : {"Harbour Office", "Resources Request", "40001", "Ada Moss", "Second monitor",
                             "Systems Support", "Request Declined", "Executive Mgt:"})
        EXPECT_NE(page.find(text), std::string::npos) << text << "\n" << page;
    const std::string list = pdf_text(printer.files[1]);
    for (const char* text : {"Resources Request Hardware", "Flat 24", "Parts Depot", "Grand Total", "$180.00"})
        EXPECT_NE(list.find(text), std::string::npos) << text << "\n" << list;
}

}  // namespace
