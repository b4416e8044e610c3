// The help desk's archive lists: the customer archive's declaration with
// this program's column widths, buttons in one row, and a filter each.
#include "desk/archives.h"

#include <functional>
#include <string_view>

#include "desk/archive_fields.h"
#include "desk/archive_list.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/users.h"
#include "common/ui/browse.h"
#include "runtime/table/view.h"

namespace {

using desk::Archive;

// Each of the eleven columns gives its width and alignment, its heading between tildes and its
// picture between at signs. Widths and headings may vary from list to list, but the order may not,
// since the list fills the columns by position.
constexpr std::string_view kAllCalls =
    "19C(2)|M~Prty~C(0)@n3@31R(2)|M~Call #~C(0)@n_6@41R(2)|M~Open Date~C(0)@d1@41R(2)|M~Close Date~C(0)@d1@"
    "23C(2)|M~Days~L@n_4@67L(2)|M~Support Category~C@s40@76L(2)|M~Incident~C@s60@71L(2)|M~Customer~@s40@"
    "55L(2)|M~Cust Phone~@P(###)###-####P@67L(2)|M~Department:~@s40@160L(2)|M~Opened By~@s40@";
constexpr std::string_view kAllTickets =
    "19C(2)|M~Prty~C(0)@n3@31R(2)|M~Ticket #~C(0)@n_6@37R(2)|M~Opn Date~C(0)@d1@35R(2)|M~Cls Date~C(0)@d1@"
    "23R(2)|M~Days~C(0)@n_4@66L(2)|M~Support Category~C(0)@s40@71L(2)|M~Incident~C(0)@s60@"
    "71L(2)|M~Customer~L(0)@s40@52L(2)|M~Cust Phone~C(0)@P(###)###-####P@68L(2)|M~Department:~C@s40@"
    "160L(2)|M~Assigned To~@s40@";
constexpr std::string_view kCustomerCalls =
    "19C(2)|M~Prty~C(0)@n3@31R(2)|M~Call #~C(0)@n_6@41R(2)|M~Open Date~C(0)@d1@41R(2)|M~Close Date~C(0)@d1@"
    "23C(2)|M~Days~L@n_4@73L(2)|M~Support Category~@s40@80L(2)|M~Incident~@s60@80L(2)|M~Customer~@s40@"
    "57L(2)|M~Cust Phone~@P(###)###-####P@80L(2)|M~Department:~@s40@160L(2)|M~Opened By~@s40@";
constexpr std::string_view kCustomerTickets =
    "19C(2)|M~Prty~C(0)@n3@31R(2)|M~Ticket #~C(0)@n_6@37R(2)|M~Opn Date~C(0)@d1@35R(2)|M~Cls Date~C(0)@d1@"
    "23R(2)|M~Days~C(0)@n_4@71L(2)|M~Support Category~L(0)@s40@74L(2)|M~Incident~L(0)@s60@"
    "82L(2)|M~Customer~L(0)@s40@52L(2)|M~Cust Phone~L(0)@P(###)###-####P@80L(2)|M~Department:~@s40@"
    "160L(2)|M~Assigned To~@s40@";
// An empty filter leaves the list unrestricted, which is how the two lists of everything use it.
void run(Archive kind, const char* counter, std::string_view columns, std::function<rt::Predicate()> filter = {}) {
    ui::Browse(
        desk::archive_list(
            kind, {.open_counter = counter, .columns = columns, .filter = std::move(filter), .view_in_row = true}))
        .run();
}

// The customer's name compared exactly, although the keys ignore case.
rt::Predicate same_customer(const rt::FieldRef& archived, std::string_view open) {
    return rt::where::eq(rt::field(archived), open);
}
// The numbers compared as numbers: a category past a short's range matches
// no archived row.
rt::Predicate same_number(const rt::FieldRef& archived, std::int64_t number) {
    return rt::where::eq(rt::field(archived), number);
}

}  // namespace

void ARCHHPDK() { run(Archive::Calls, "ARCHHPDK", kAllCalls); }
void ARCHSSPT() { run(Archive::Tickets, "ARCHSSPT", kAllTickets); }

// The filter is a lambda, so CSR->CUSTNAME is read when the list takes its filter on opening; the
// call must be in the buffer by then.
void ARCHHPDK2() {
    run(Archive::Calls, "ARCHHPDK2", kCustomerCalls, [] { return same_customer(CLV.CUSTNAME, CSR->CUSTNAME.str()); });
}
// Like ARCHHPDK2, but the name comes from the open ticket in CSP.
void ARCHSSPT2() {
    run(Archive::Tickets, "ARCHSSPT2", kCustomerTickets,
        [] { return same_customer(CLP.CUSTNAME, CSP->CUSTNAME.str()); });
}

// Compares numbers and not names: with USRNUM 12 in the buffer, just the rows whose ASSID is 12
// are listed.
void ARCHHPDK4() {
    run(Archive::Calls, "ARCHHPDK4", desk::slice_columns(Archive::Calls),
        [] { return same_number(CLV.ASSID, USR->USRNUM); });
}
void ARCHSSPT4() {
    run(Archive::Tickets, "ARCHSSPT4", desk::slice_columns(Archive::Tickets),
        [] { return same_number(CLP.ASSID, USR->USRNUM); });
}

// The category number is matched against PROBID in the calls and SUPID in the tickets, so a
// category that has been renamed still finds its archived rows.
void ARCHHPDK5() {
    run(Archive::Calls, "ARCHHPDK5", desk::slice_columns(Archive::Calls),
        [] { return same_number(CLV.PROBID, CSS->CATNUM); });
}
void ARCHSSPT5() {
    run(Archive::Tickets, "ARCHSSPT5", desk::slice_columns(Archive::Tickets),
        [] { return same_number(CLP.SUPID, CSS->CATNUM); });
}
