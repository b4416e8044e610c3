// The purchase type window and the purchase request item form as a person
// sees them, for a person to look at: purchase_screens <dir> saves them as
// PNG files (Qt front end under Xvfb).
#include <QApplication>

#include "assets/requests/requests.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

rt::Table& fresh(const rt::TableDecl& d) {
    rt::Table& t = rt::table(d);
    t.create();
    t.open();
    t.clear();
    return t;
}

void seed() {
    for (const rt::TableDecl* d : {&FILESTUP, &FILEVNDR, &FILEPRSM, &FILERQST, &FILERRHW, &FILERRSW, &FILEDEPT,
                                   &FILECLRQ, &FILECTHW, &FILECTSW, &FILEIVHW, &FILEIVSW, &FILETYHW, &FILETYSW})
        fresh(*d);
    rt::Table& items = fresh(FILEPRDT);
    PDT->PRNUM = 31;
    PDT->ITMNAME = "Tower 500";
    PDT->VITMNUM = 70412;
    PDT->MAKE = "Acme Systems";
    PDT->ITMQTY = 2;
    PDT->ITMPRICE = 650;
    PDT->ITMTOTAL = 1300;
    PDT->VNAME = "Parts Depot";
    PDT->ATNAME = "Workstation";
    PDT->ITMTYPE = "H";
    PDT->PRTYPE = "P";
    PDT->STATUS = "O";
    PDT->COMMENTS = "Deliver to the library";
    items.add();
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    testsupport::fix_today(2024, 3, 14);
    seed();
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);
    front.start([] {
        REQNHOLD = 14;
        BLDPRQST();
        services::TableUses uses{&FILEPRDT};  // as the purchase request form holds it
        rt::Table& t = rt::table(FILEPRDT);
        t.clear();
        t.set();
        t.next();
        GLOBALREQUEST = request::Change;
        FORMPRDT();
    });
    screens.settle();
    screens.shoot("purchase-type");
    screens.input(screens.top()->user_press(7));  // Cancel
    screens.settle();
    screens.shoot("purchase-item");
    return screens.exit_status();
}
