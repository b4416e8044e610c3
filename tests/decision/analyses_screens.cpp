// Pictures of vlmdespt's viewer for a person to look at: the archived
// tickets' summary over a range of dates, and the systems configuration.
// analyses_screens <directory> prepares a data directory inside it, starts
// the program, signs on, runs each from its menu entry and saves the viewer
// as PNG.
#include <QApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/registries.h"
#include "common/services/viewer.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/decision/signed_on_screens.h"
#include "tests/support/screens.h"

namespace {

using decision_screens::item_of;
using decision_screens::wait_for;

// Turns a day number into the text a person would type in a date field. main types its result into
// the range window.
std::string shown_date(std::int64_t day) { return rt::format(*rt::Picture::compile("@d2"), static_cast<double>(day)); }

// Archived tickets closed over the last fortnight.
void tickets() {
    rt::Table& t = testsupport::fresh_table(FILECLPT);
    for (int i = 1; i <= 12; ++i) {
        t.clear();
        CLP->SUPNUM = i;
        // The remainders cycle through priorities 1 to 5 and severities 1 to 3. Ticket 4 gets
        // priority 5 and severity 2, and ticket 5 wraps round to priority 1.
        CLP->PRIORITY = static_cast<std::uint8_t>(1 + i % 5);
        CLP->SEVERITY = static_cast<std::uint8_t>(1 + i % 3);
        CLP->CDURAT = static_cast<std::int16_t>(i % 7);
        // Closing days run from yesterday back to 12 days ago. main asks for the range from 10
        // days ago to yesterday, so tickets 11 and 12 lie outside it.
        CLP->SDATE = static_cast<std::int32_t>(rt::today() - i);
        t.add();
    }
    t.close();
}

// Hub assignments of several types, two without a hub.
void assignments() {
    rt::Table& t = testsupport::fresh_table(FILEHBAS);
    const char* types[] = {"Workstation", "Printer", "Modem", "Device"};
    for (int i = 1; i <= 14; ++i) {
        t.clear();
        HBA->DEVID = i;
        HBA->DEVNAME = std::string(types[i % 4]).substr(0, 3) + "-" + std::to_string(100 + i);
        HBA->DEVTYPE = types[i % 4];
        HBA->MODEL = i % 3 ? "OptiPlex 7090" : "LaserJet Pro";
        HBA->SYSNAME = i % 2 ? "Accounting LAN" : "Warehouse";
        // Rows 13 and 14 get hub 0 and an empty hub name. For the others the number and the name
        // must agree: remainder 0 is hub 1 "Core", 1 is hub 2 "Floor 1", and 2 is hub 3 "Floor 2".
        HBA->HUBID = i > 12 ? 0 : 1 + i % 3;
        HBA->HUBNAME = i > 12 ? "" : (i % 3 == 0 ? "Core" : i % 3 == 1 ? "Floor 1" : "Floor 2");
        HBA->HUBPORT = static_cast<std::uint8_t>(i);
        HBA->IPADDRESS = 10001002000.0 + i;
        HBA->DNAME = i % 2 ? "Accounting" : "Shipping";
        t.add();
    }
    t.close();
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    // The tables are filled after this and before the sign-on, so the program finds the rows when
    // an entry reads them.
    if (!decision_screens::prepare(out, 2024, 6, 14)) return 1;
    tickets();
    assignments();

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    rt::Window* frame = decision_screens::signed_on(*front, screens);
    if (!frame) std::_Exit(screens.exit_status());
    // The frame takes input once the title card after the sign-on has gone.
    std::string refused = "not yet";
    // The wait repeats the press itself until it returns an empty string, so the accepted press is
    // also the one that starts the entry. After 15 seconds the last refusal is left in the string
    // for the next line to report.
    wait_for([&] { return (refused = frame->user_press(item_of("BLDRGTK3"))).empty(); }, 15000);
    screens.input(refused);
    const char* options = "Archive Tickets Summary by Range of Dates";
    wait_for([&] { return screens.titled(options) != nullptr; });
    rt::Window* range = screens.titled(options);
    if (!range) {
        screens.fail("no range window");
        std::_Exit(screens.exit_status());
    }
    constexpr int kFrom = 3, kTo = 5, kOk = 7;
    screens.input(range->user_type(kFrom, shown_date(rt::today() - 10)));
    screens.input(range->user_type(kTo, shown_date(rt::today() - 1)));
    screens.input(range->user_press(kOk));
    if (!wait_for([&] { return screens.pages() != nullptr; }, 20000)) {
        screens.fail("no viewer");
        std::_Exit(screens.exit_status());
    }
    screens.settle(10);
    screens.shoot("vlmdespt-range-summary-viewer");
    // The first viewer must be gone before the next entry is chosen. The wait after that entry
    // only asks whether there is a viewer, so an old one would satisfy it at once and be
    // photographed again.
    screens.input(screens.pages()->user_press(tinreportviewer::EXITBUTTON));
    wait_for([&] { return screens.pages() == nullptr; });

    screens.input(frame->user_press(item_of("PRTCONFG")));
    if (!wait_for([&] { return screens.pages() != nullptr; }, 20000)) {
        screens.fail("no viewer on the configuration");
        std::_Exit(screens.exit_status());
    }
    screens.settle(10);
    screens.shoot("vlmdespt-configuration-viewer");
    // _Exit runs no destructors and flushes no stdio buffers, so buffered output has to be written
    // out by hand first.
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
