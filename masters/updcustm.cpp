// UPDCUSTM: the customers of one department in name order. The department
// is the one DEPTHOLD named when the list started: the hold is program-wide,
// and another department form sets it while this list stays open.
#include "masters/customers.h"
#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "runtime/core/window.h"

std::int32_t MDICONTROL_UPDCUSTM = 0;

namespace {

using rt::Align;

// The list of `department`'s customers; its form adds to that department.
ui::BrowseDecl declaration(std::int16_t department) {
    ui::BrowseDecl b;
    b.table = &FILECSDB;
    b.tables = {&FILEDEPT};
    b.columns = {
        {CDB.CNAME, {"Customer Name", "@s40", 150, Align::Left, 2}},
        {CDB.CPHONE, {"Phone", "@P(###)###-####P", 60, Align::Left, 2}},
        {CDB.USRDATE, {"Last Use", "@d2", 44, Align::Right, 2}},
    };
    b.also_queued = {CDB.CNUM, CDB.DNUM, CDB.DNAME};
    b.sorts = {{.key = CDB_NM_KEY, .locator = CDB.CNAME}};
    ui::toolbar_window(
        b, {.title = "Customer Master", .icon = "VLMCUSTM.ICO", .message = "Browsing Department Users", .width = 280});
    b.open_counter = &MDICONTROL_UPDCUSTM;
    b.form = [department] {
        DEPTHOLD = department;
        FORMCUST();
    };
    return b;
}

class CustomerList final : public ui::Browse {
public:
    explicit CustomerList(std::int16_t department) : ui::Browse(declaration(department)), department_(department) {
        DEP->DNUM = department_;
        CDB->DNUM = department_;
    }

protected:
    // Rows in name order; CDB:DP_KEY, the number alone, cannot be the range.
    bool VALIDATERECORD() override { return CDB->DNUM == department_; }

    // Change hands the highlighted customer to the form before the engine
    // reads it again.
    bool event() override {
        rt::Window& w = window();
        if (w.event() == rt::Event::Accepted && w.field() == kChange) {
            CUSTNAME = CDB->CNAME;
            CUSTNUM = static_cast<std::int16_t>(CDB->CNUM);
            DEPTNAME = CDB->DNAME;
            DEPTNUM = static_cast<std::int16_t>(CDB->DNUM);
        }
        return false;
    }

private:
    static constexpr int kChange = 3;
    std::int16_t department_;
};

}  // namespace

void UPDCUSTM() { CustomerList(DEPTHOLD).run(); }
