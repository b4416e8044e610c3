// The call, ticket, scheduled-ticket and archived call and ticket printouts
// as PNG files, for a person to look at: print_pages_png <directory> prints
// each headless from a filled record buffer or an archived row and paints
// its page.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "runtime/core/runtime.h"
#include "runtime/gui/pages/page_painter.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/values/datetime.h"
#include "service/prints.h"
#include "tests/support/png_printer.h"
#include "tests/support/tempdir.h"

namespace {

}  // namespace

// Builds a throwaway workspace with four empty tables, then runs five printouts one after another
// through the print lambda: name the target file, fill the record buffer, start the print
// procedure. Exits with 0 when five pages were saved, 1 otherwise, and 2 without an argument.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: print_pages_png <directory>\n");
        return 2;
    }
    // Made absolute at once, so that a relative argument counts from the directory the program was
    // started in, whatever becomes of the current directory later.
    const std::filesystem::path out = std::filesystem::absolute(argv[1]);
    std::filesystem::create_directories(out);
    // Qt needs its application object before text can be painted onto an image.
    QGuiApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::PngPrinter printer;
    for (const rt::TableDecl* t : {&FILECSRV, &FILECSPT, &FILECLRV, &FILECLPT}) {
        rt::table(*t).create();
        rt::table(*t).open();
    }
    COMPNAME = "Harbour Services";
    // The procedures take no arguments, so the file name goes to the printer beforehand and the
    // record reaches them through the global buffers. Each print gets a driver of its own, gone
    // before the next one starts.
    auto print = [&](const char* name, const std::function<void()>& fill, void (*procedure)()) {
        printer.then(out / name);
        rt::testing::Driver d;
        // Started as the forms and views start them, after the buffer and
        // the hold are set.
        d.start([&] {
            fill();
            rt::start(procedure);
        });
    };
    // Only fills the call buffer; no row is added to FILECSRV, since PRTHCALL prints from the
    // buffer. The archived call below starts from the same values.
    auto call = [] {
        rt::table(FILECSRV).clear();
        CSR->CALLNUM = 1042;
        CSR->OPNDATE = rt::today();
        CSR->OPNTIME = rt::clock();
        CSR->CUSTNAME = "Ada Moss";
        CSR->CPHONE.set_units(5551234567LL);
        CSR->DEPTNAME = "Finance";
        CSR->DPHONE.set_units(5550001000LL);
        CSR->SYSNAME = "PAYROLL";
        CSR->PROBCAT = "Printing";
        CSR->PRIORITY = CSR->SEVERITY = 2;
        CSR->PROBABST = "The second floor printer prints blank pages";
        rt::field(CSR.PROBDESC).set("Started after the toner was changed this morning.");
        CSR->ASNAME = "System Manager";
        CSR->SUPPORT = 1;
    };
    print("call-print.png", call, PRTHCALL);
    auto ticket = [] {
        rt::table(FILECSPT).clear();
        CSP->SUPNUM = 311;
        CSP->OPNDATE = rt::today();
        CSP->OPNTIME = rt::clock();
        CSP->CUSTNAME = "Ada Moss";
        CSP->CPHONE.set_units(5551234567LL);
        CSP->DEPTNAME = "Finance";
        CSP->DPHONE.set_units(5550001000LL);
        CSP->SYSNAME = "PAYROLL";
        CSP->SUPCAT = "Printing";
        CSP->PRIORITY = CSP->SEVERITY = 2;
        CSP->SUPABST = "Replace the fuser of the second floor printer";
        rt::field(CSP.SUPDESC).set("Parts ordered; the printer stays off the queue until then.");
        CSP->ORNAME = "System Manager";
        CSP->ASNAME = "Technician";
        CSP->SOLUTYPE = "Replaced the fuser";
        // Times count hundredths of a second from 1 at midnight: 45 * 60 * 100 + 1 = 270001 is
        // 00:45.
        CSP->TSKTIME = (45 * 60) * 100 + 1;
    };
    print("ticket-print.png", ticket, PRTSUPRT);
    print("scheduled-print.png", [&] {
        ticket();
        CSP->OPNDATE = rt::today() + 1;
        CSP->OPNTIME = 1;
    }, PRTSCHED);
    // The open call and ticket archived as a save archives them: the call
    // transferred after three days, the ticket closed the day after.
    print("archived-call-print.png", [&] {
        call();
        // The fill sets today's date, so the earlier date has to come after it, and before the
        // copy that carries it into the archive row.
        CSR->OPNDATE = rt::today() - 4;
        rt::table(FILECLRV).clear();
        dict::copy_whole(FILECLRV, FILECSRV);
        CLV->SDATE = CSR->OPNDATE + 3;
        // 5040000 for 14 hours, 180000 for 30 minutes and the 1 of midnight: 14:30.
        CLV->CLSTIME = 14 * 360000 + 30 * 6000 + 1;
        CLV->CDURAT = 3;
        rt::table(FILECLRV).add();
        // The archive print finds its row by this number, so the row must be added before the
        // procedure starts.
        CALNHOLD = CLV->CALLNUM;
    }, service::PRTACALL);
    print("archived-ticket-print.png", [&] {
        ticket();
        CSP->OPNDATE = rt::today() - 1;
        rt::table(FILECLPT).clear();
        dict::copy_whole(FILECLPT, FILECSPT);
        CLP->SDATE = rt::today();
        CLP->CLSTIME = 11 * 360000 + 1;
        CLP->CDURAT = 1;
        CLP->STATNUM = 1;
        rt::table(FILECLPT).add();
        SUPTHOLD = CLP->SUPNUM;
    }, service::PRTASUPT);
    std::printf("wrote %d of 5 pages into %s\n", printer.saved, out.c_str());
    return printer.saved == 5 ? 0 : 1;
}
