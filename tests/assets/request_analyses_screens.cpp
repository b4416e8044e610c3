// The request analyses as a person sees them, for a person to look at:
// request_analyses_screens <dir> runs the analysis by department and the
// summary on the Qt front end (under Xvfb) and saves each report's preview
// as a PNG file.
#include <QApplication>
#include <QElapsedTimer>

#include <string>
#include <string_view>

#include "analyses/procedures.h"
#include "assets/procedures.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/checkopen.h"
#include "common/services/preview.h"
#include "common/services/registry.h"
#include "programs/vlmasset/choices.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

const rt::TableDecl* const kTables[] = {&FILESTUP, &FILECLRQ, &FILEDEPT, &FILECSDB,
                                        &FILETMDP, &FILETMCS, &FILETMSM};

void seed() {
    for (const rt::TableDecl* d : kTables) {
        rt::Table& t = rt::table(*d);
        t.create();
        t.open();
        t.clear();
        services::take_use(*d);  // as the frame holds them
    }
    rt::table(FILESTUP).add();
    const char* departments[] = {"Finance", "Library", "Stores"};
    for (int i = 0; i < 3; ++i) {
        rt::Table& d = rt::table(FILEDEPT);
        d.clear();
        DEP->DNUM = static_cast<std::int16_t>(i + 1);
        DEP->DNAME = departments[i];
        d.add();
    }
    const char* outcomes[] = {"Support", "Purchase", "Declined", "Aprv/Spt", "Closed"};
    rt::Table& a = rt::table(FILECLRQ);
    for (int i = 0; i < 40; ++i) {
        a.clear();
        CLQ->REQNUM = 100 + i;
        CLQ->DEPTID = static_cast<std::int16_t>(1 + i % 7 % 3);
        CLQ->CUSTNAME = "Ada Moss";
        CLQ->STATUS = outcomes[i % 5];
        CLQ->PRIORITY = static_cast<std::uint8_t>(1 + i % 5);
        CLQ->CDURAT = static_cast<std::int16_t>(2 + i % 9);
        a.add();
    }
}

// Runs the analysis and saves its preview as out/<name>.png, then leaves it.
void preview(testsupport::Screens& screens, rt::gui::QtFrontEnd& front, std::string_view process,
             const std::string& name) {
    front.start(services::running().find(process, ""));
    QElapsedTimer t;
    t.start();
    rt::Window* w = nullptr;
    while (!(w = screens.titled("Report Preview")) && t.elapsed() < 20000) screens.settle(1);
    if (!w) return screens.fail("no preview for " + name);
    screens.settle();
    screens.shoot(name);
    screens.input(w->user_press(reportpreview::EXITBUTTON));
    screens.settle();
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::fix_today(2024, 3, 14);
    dict::clear_program_data();
    COMPNAME = "Harbour Office";
    // The builders start their reports by name.
    static const services::Registry registry({assets::procedures(), analyses::procedures(vlmasset::Choices::kAnalyses)},
                                             {});
    services::install(registry);
    seed();
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);
    preview(screens, front, "BLDTMDPT", "department-analysis-preview");
    preview(screens, front, "BLDRQSUM", "request-summary-preview");
    return screens.exit_status();
}
