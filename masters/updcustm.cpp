// UPDCUSTM: the customers of one department in name order. The department
// is the one DEPTHOLD named when the list started, or when a start refused
// because the list is open handed its own over: the hold is program-wide,
// and another department form sets it while this list stays open.
#include "masters/customers.h"

#include <functional>
#include <memory>

#include "common/dictionary/program_data.h"
#include "common/ui/browse.h"
#include "runtime/core/window.h"

namespace {

using rt::Align;

// The list of `*department`'s customers; its form adds to that department.
ui::BrowseDecl declaration(const std::shared_ptr<std::int16_t>& department) {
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
    b.owner_rows = true;  // one department's customers, one without a name too
    ui::toolbar_window(
        b, {.title = "Customer Master", .icon = "VLMCUSTM.ICO", .message = "Browsing Department Users", .width = 280});
    b.open_counter = "UPDCUSTM";
    b.form = [department] {
        DEPTHOLD = *department;
        FORMCUST();
    };
    return b;
}

class CustomerList final : public ui::Browse {
public:
    explicit CustomerList(std::int16_t department)
        : CustomerList(std::make_shared<std::int16_t>(department)) {}

protected:
    // Rows in name order; CDB:DP_KEY, the number alone, cannot be the range.
    bool VALIDATERECORD() override { return CDB->DNUM == *department_; }

    // A start from another department's form: this list shows that one's.
    std::function<void(ui::Browse&)> hand_over() const override {
        return [department = *department_](ui::Browse& open) {
            static_cast<CustomerList&>(open).take(department);
        };
    }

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
    explicit CustomerList(const std::shared_ptr<std::int16_t>& department)
        : ui::Browse(declaration(department)), department_(department) {
        take(*department);
    }
    void take(std::int16_t department) {
        *department_ = department;
        DEP->DNUM = department;
        CDB->DNUM = department;
    }

    static constexpr int kChange = 3;
    std::shared_ptr<std::int16_t> department_;  // shared with the form's call
};

}  // namespace

void UPDCUSTM() { CustomerList(DEPTHOLD).run(); }
