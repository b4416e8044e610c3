// UPDCSPRF: the system profiles of one customer, by system name. The
// customer is the one the starting form showed when the list opened.
#include <cstdint>
#include <functional>
#include <string>

#include "masters/profiles.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "runtime/table/view.h"

namespace profiles {

namespace {

using rt::Align;

ui::BrowseDecl declaration(const ListOptions& o) {
    ui::BrowseDecl b;
    b.table = &FILECSPF;
    b.columns = {{CPF.SYSNAME, {"System Name", "@s40", 160, Align::Left, 2}}};
    b.sorts = {{.key = CPF_SN_KEY, .locator = CPF.SYSNAME}};
    ui::toolbar_window(b, o.window);
    b.open_counter = o.open_counter;
    b.form = FORMCSPF;
    // Exactly the name, over all 40 characters: case counts.
    b.filter = [customer = o.customer] {
        return rt::where::eq(rt::field(CPF.CNAME), customer ? customer() : CDB->CNAME.str());
    };
    return b;
}

class ProfileList final : public ui::Browse {
public:
    explicit ProfileList(const ListOptions& o) : ui::Browse(declaration(o)) {}

protected:
    // At opening, the customer a new profile is for.
    void before_open() override {
        CPF->CNAME = CUSTNAME;
        CPF->CNUM = CUSTNUM;
    }

    // A start from another customer's form: new profiles are for that one.
    std::function<void(ui::Browse&)> hand_over() const override {
        return [name = CUSTNAME.str(), number = static_cast<std::int16_t>(CUSTNUM)](ui::Browse&) {
            CPF->CNAME = name;
            CPF->CNUM = number;
        };
    }
};

}  // namespace

void run_list(const ListOptions& options) { ProfileList(options).run(); }

}  // namespace profiles

void UPDCSPRF() { profiles::run_list({}); }
