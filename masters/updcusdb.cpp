// UPDCUSDB: every customer, by name or by department and name, changed
// through FORMCSDB.
#include "masters/customers.h"
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "runtime/core/window.h"

namespace {

using rt::Align;

constexpr int kChange = 3;

ui::BrowseDecl declaration() {
    ui::BrowseDecl b;
    b.table = &FILECSDB;
    b.columns = {
        {CDB.CNAME, {"Customer Name", "@s40", 138, Align::Left, 2}},
        {CDB.CPHONE, {"Phone", "@P(###)###-####P", 60, Align::Left, 2}},
        {CDB.DNAME, {"Department", "@s40", 110, Align::Left, 2}},
        {CDB.USRDATE, {"Last Use", "@d2", 44, Align::Right, 2}},
    };
    b.sorts = {
        {.key = CDB_NM_KEY, .locator = CDB.CNAME},                         // "Customer"
        {.key = CDB_DN_KEY, .locator = CDB.DNAME, .blank = {CDB.CNAME}},  // "Department"
    };
    ui::register_window(b, {.title = "Update Customer Database",
                            .icon = "VLMCUSTM.ICO",
                            .help_keyword = "UPDCUSD1",
                            .tabs = {"Customer", "Department"}});
    b.open_counter = "UPDCUSDB";
    b.form = FORMCSDB;
    return b;
}

class CustomerDatabase final : public ui::Browse {
public:
    CustomerDatabase() : ui::Browse(declaration()) {}

protected:
    // Change names the highlighted customer to the form before the engine
    // reads it again.
    bool event() override {
        rt::Window& w = window();
        if (w.event() == rt::Event::Accepted && w.field() == kChange) CUSTNAME = CDB->CNAME;
        return false;
    }
};

}  // namespace

void UPDCUSDB() { CustomerDatabase().run(); }
