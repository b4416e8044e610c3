// The department and customer masters as the Qt front end draws them, for a
// person to look at: masters_screens <directory> writes the department list
// and form, the customer list and form, and the customer database's form
// with its confirmation of a move.
#include <QApplication>

#include <string>
#include <vector>

#include "masters/customers.h"
#include "masters/upddepts.h"
#include "tests/assets/asset_procedures.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "runtime/core/window.h"
#include "runtime/gui/qt_front_end.h"
#include "runtime/values/datetime.h"
#include "runtime/table/table.h"
#include "tests/support/screens.h"
#include "tests/support/tempdir.h"

namespace {

const services::Registry& registry() {
    // No placeholders: the asset procedures alone are registered.
    static const std::vector<services::Placeholder> others = {};
    static const services::Registry r({testsupport::asset_procedures()}, others);
    return r;
}

void seed() {
    // Lives as long as this function, so these uses end before the first window opens.
    services::TableUses uses{&FILEDEPT, &FILECSDB, &FILECUST};
    struct Department {
        int number;
        const char* name;
        const char* contact;
    };
    for (const Department& d : {Department{1, "Finance", "Ruth Bell"}, Department{2, "Library", "Tom Reed"}}) {
        rt::Table& dep = rt::table(FILEDEPT);
        dep.clear();
        DEP->DNUM = d.number;
        DEP->DNAME = d.name;
        DEP->DCONTACT = d.contact;
        DEP->DADDR1 = std::to_string(d.number) + " Hill Road";
        DEP->DCITY = "Springfield";
        DEP->DSTATE = "IL";
        // Set as whole units with every digit given: department 1 gets zip 627010001 and phone
        // 2175550101.
        DEP->DZIP.set_units(627010000 + d.number);
        DEP->DPHONE.set_units(2175550100 + d.number);
        DEP->DACCTNUM = 9000 + d.number;
        dep.add();
    }
    const char* names[] = {"Ada Moss", "Cy Young", "Ben Hale"};
    for (int c = 1; c <= 3; ++c) {
        rt::Table& cdb = rt::table(FILECSDB);
        cdb.clear();
        CDB->CNUM = c;
        CDB->CNAME = names[c - 1];
        // Customers 1 and 2 go to Finance and customer 3, Ben Hale, to Library, so Finance has two
        // customers to list.
        CDB->DNUM = c == 3 ? 2 : 1;
        CDB->DNAME = c == 3 ? "Library" : "Finance";
        CDB->CADDR1 = c == 3 ? "2 Hill Road" : "1 Hill Road";
        CDB->CCITY = "Springfield";
        CDB->CPHONE.set_units(2175551000 + c);
        CDB->USRDATE = rt::today();
        cdb.add();
    }
}

}  // namespace

int main(int argc, char** argv) {
    const auto out = testsupport::screens_directory(argc, argv);
    // Without a usable output directory the program ends with 2 before Qt starts.
    if (out.empty()) return 2;
    QApplication app(argc, argv);
    testsupport::TempWorkspace ws;
    // Must come before seed, which stores today's date in the customer rows; a fixed day keeps the
    // pictures alike from run to run.
    testsupport::fix_today(2024, 2, 14);
    services::install(registry());
    seed();
    // Declared after app, so it is also destroyed before it; Qt widgets need a living
    // QApplication.
    rt::gui::QtFrontEnd front;
    testsupport::Screens screens(front, out);

    front.start(UPDDEPTS);
    screens.settle();
    screens.shoot("department-list");
    // Control numbers belong to a window: 3 is View on this list, Customers on the form it opens
    // and Change on the customer list. top() is asked again for each step because the press before
    // may have changed the front window.
    screens.input(screens.top()->user_press(3));  // &View
    screens.shoot("department-form");
    screens.input(screens.top()->user_press(3));  // Customers
    screens.settle();
    // Kept in a variable because the list is needed again after its form has closed. If it is
    // missing, the failure is noted and the run goes on with the later windows.
    rt::Window* customers = screens.titled("Customer Master");
    if (!customers) screens.fail("the customer list did not open");
    else {
        screens.shoot("customer-list");
        screens.input(customers->user_press(3));  // &Change
        screens.shoot("customer-form");
        screens.input(screens.top()->user_press(32));  // Exit
        screens.input(customers->user_press(6));       // Close
    }
    // Closes from the inside out, the form before the list that opened it, so that the customer
    // database starts on an empty screen.
    rt::Window* department = screens.titled("Update System Department Master");
    if (department) screens.input(department->user_press(2));  // Exit
    rt::Window* list = screens.titled("Update Department Master Database");
    if (list) screens.input(list->user_press(7));  // Close
    screens.settle();

    front.start(UPDCUSDB);
    screens.settle();
    rt::Window* database = screens.titled("Update Customer Database");
    // The added 1 makes the result nonzero even if nothing failed earlier: a status of 0 becomes
    // 1.
    if (!database) return screens.exit_status() + 1;
    screens.input(database->user_press(3));  // &Change: Ada Moss
    screens.shoot("customer-database-form");
    // Ada Moss was seeded in Finance, so choosing Library is a move and brings up the confirmation
    // shown in the next picture.
    screens.input(screens.top()->user_choose(6, 2));  // Library
    screens.shoot("customer-database-confirmation");
    screens.input(screens.top()->user_press(9));  // &OK
    // With the confirmation answered, top() is the customer form again, and Exit is pressed there.
    screens.input(screens.top()->user_press(39));  // Exit
    return screens.exit_status();
}
