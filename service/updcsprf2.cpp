// UPDCSPRF2: the customer system profile list of the assets program, for the
// customer the calling form looked up rather than the customer database
// record, in a window the user may size.
#include "masters/profiles.h"
#include "common/dictionary/program_data.h"
#include "service/views.h"

void UPDCSPRF2() {
    profiles::ListOptions o;
    o.open_counter = "UPDCSPRF2";
    o.customer = [] { return CUSTNAME.str(); };
    o.window.resizable = true;
    profiles::run_list(o);
}
