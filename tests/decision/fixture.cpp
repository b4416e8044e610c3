#include "tests/decision/fixture.h"

#include "tests/programs/seed.h"

namespace decisiontest {

double ip(int a, int b, int c, int d) { return ((a * 1000.0 + b) * 1000.0 + c) * 1000.0 + d; }

void first_run() { seed::first_run(kCompany, kPassword); }

void write_all() {
    servers();
    hubs();
    workstations();
    server_profiles();
    hub_profiles();
}

}  // namespace decisiontest
