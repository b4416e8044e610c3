/*
 * Ties the fixture together: one helper that turns a refused row into a test failure naming the
 * table and its error, one address packer, and one fixed run through the groups.
 */
#include "tests/decision/fixture.h"

#include <gtest/gtest.h>

#include "runtime/table/table.h"
#include "tests/programs/seed.h"
#include "tests/support/tables.h"

namespace decisiontest {

void add(const rt::TableDecl& table, const std::function<void()>& fill) {
    EXPECT_TRUE(testsupport::add_row(table, fill)) << table.label() << ": " << rt::table_error_text();
}

// ip(10, 1, 2, 3) gives 10001002003; 1000.0 keeps the arithmetic in double, beyond int's range.
double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

void first_run() { seed::first_run(kCompany, kPassword); }

void write_all() {
    servers();
    hubs();
    workstations();
    monitors();
    printers();
    modems();
    devices();
    departments();
    customers();
    ip_addresses();
    internal_numbers();
    server_profiles();
    hub_profiles();
    software();
    inventory();
    customer_systems();
    hub_assignments();
    systems();
    calls();
    tickets();
    requests();
    purchases();
}

}  // namespace decisiontest
