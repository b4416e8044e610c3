// The customer-service pop-up as the Qt front end draws it, for a person to
// look at: notify_screens <directory> prepares a workstation and a shared
// database inside it with waiting calls and tickets, runs the check and
// saves the pop-up as splashcsrv.png.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "notify/notify.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/errors.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/support/screens.h"
#include "tests/support/tables.h"

namespace {

void add(const rt::TableDecl& decl, const std::function<void()>& fill) { testsupport::add_row(decl, fill); }

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    std::filesystem::remove_all(out / "data");  // a fresh site at every run
    std::filesystem::create_directories(out / "data" / "local");
    std::filesystem::current_path(out / "data");
    setenv("VLMAN_LOCAL_DIR", (out / "data" / "local").c_str(), 1);
    testsupport::fix_today(2026, 3, 9);
    const auto today = rt::today();
    add(FILETMUR, [] {
        TUR->USRNUM = 2;
        TUR->USERID = "TECH";
        TUR->UNAME = "Dana Whitfield";
    });
    add(ILNDLGCL, [] {
        ILC->WKSNAME = notify::kCustomerService;
        ILC->USRNAME = "Dana Whitfield";
    });
    int number = 0;
    for (const char* to : {"Customer Support", "Dana Whitfield", "Dana Whitfield"})
        add(FILECSRV, [&] {
            CSR->CALLNUM = ++number;
            CSR->STATUS = "New Call";
            CSR->ASNAME = to;
        });
    for (int n = 1; n <= 12; ++n)
        add(FILECSPT, [&] {
            CSP->SUPNUM = n;
            CSP->STATUS = "New Ticket";
            CSP->ASNAME = "Dana Whitfield";
            CSP->OPNDATE = today;
        });
    rt::release_databases();

    QApplication app(argc, argv);
    auto front = std::make_unique<rt::gui::QtFrontEnd>();
    testsupport::Screens screens(*front, out);
    notify::init();
    front->start(notify::MAIN);
    screens.settle(10);
    if (!screens.top()) screens.fail("no pop-up");
    else screens.shoot("splashcsrv");
    std::fflush(stdout);
    std::_Exit(screens.exit_status());
}
