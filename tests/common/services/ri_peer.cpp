// The other station of the referential-integrity and customer-cache tests,
// a separate process on the same shared database:
//   ri_peer DIR set LABEL MATCHFIELD MATCHVALUE FIELD VALUE   change one row
//   ri_peer DIR delete LABEL MATCHFIELD MATCHVALUE            delete one row
//   ri_peer DIR add LABEL FIELD VALUE [FIELD VALUE ...]       add one row
//   ri_peer DIR hold LABEL MS        hold a write transaction (DIR/held while held)
//   ri_peer DIR addhold LABEL FIELD VALUE MS   add a row, then hold its transaction before committing
//   ri_peer DIR number N OUT         add N customers "PEER n", numbers into OUT
//   ri_peer DIR counter FIELD N OUT  take N numbers of the company counter FIELD, into OUT
// The exit code is the last table error.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "common/dictionary/catalog.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/layer.h"
#include "common/services/customer_numbers.h"
#include "common/dictionary/users.h"
#include "common/steps/counters.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

int main(int argc, char** argv) {
    if (argc < 3) return 99;
    const std::string dir = argv[1];
    if (chdir(dir.c_str()) != 0) return 98;
    setenv("VLMAN_LOCAL_DIR", (dir + "/local").c_str(), 1);
    rt::TableSettings settings;
    settings.busy_timeout_seconds = 10;
    rt::configure_tables(settings);
    const std::string action = argv[2];
    if ((action == "set" && argc == 8) || (action == "delete" && argc == 6)) {
        rt::Table& t = rt::table(*dict::find_table(argv[3]));
        t.open();
        rt::View v(t, {}, t.order(), rt::where::eq(t.field(argv[4]), std::string_view(argv[5])));
        v.open();
        v.set();
        v.next();
        if (rt::table_error()) return rt::table_error();
        if (!t.get_position(v.position())) return rt::table_error();
        if (action == "delete") {
            t.erase();
            return rt::table_error();
        }
        t.field(argv[6]).set(std::string_view(argv[7]));
        t.put();
        return rt::table_error();
    }
    if (action == "add" && argc >= 6 && argc % 2 == 0) {
        rt::Table& t = rt::table(*dict::find_table(argv[3]));
        t.open();
        t.clear();
        for (int i = 4; i + 1 < argc; i += 2) t.field(argv[i]).set(std::string_view(argv[i + 1]));
        t.add();
        return rt::table_error();
    }
    if (action == "hold" && argc == 5) {
        rt::Table& t = rt::table(*dict::find_table(argv[3]));
        t.open();
        rt::Transaction tx({&t}, 5);
        if (!tx) return rt::table_error();
        std::ofstream(dir + "/held") << "1";
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
        return 0;  // rolled back as it ends
    }
    if (action == "addhold" && argc == 7) {
        rt::Table& t = rt::table(*dict::find_table(argv[3]));
        t.open();
        rt::Transaction tx({&t}, 5);
        if (!tx) return rt::table_error();
        t.clear();
        t.field(argv[4]).set(std::string_view(argv[5]));
        t.add();
        if (rt::table_error()) return rt::table_error();
        std::ofstream(dir + "/held") << "1";
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[6])));
        return tx.commit() ? 0 : rt::table_error();
    }
    if (action == "number" && argc == 5) {
        rt::Table& t = rt::table(FILECSDB);
        t.open();
        std::ofstream out(argv[4]);
        for (int i = 0; i < std::atoi(argv[3]); ++i) {
            t.clear();
            CDB->CNAME = "PEER " + std::to_string(i);
            if (services::add_numbered_customer() != services::Numbered::added) return 1;
            out << CDB->CNUM << "\n";
        }
        return 0;
    }
    if (action == "counter" && argc == 6) {
        rt::Table& t = rt::table(FILESTUP);
        t.open();
        const rt::FieldRef counter{&FILESTUP, FILESTUP.field_index(argv[3])};
        std::ofstream out(argv[5]);
        for (int i = 0; i < std::atoi(argv[4]); ++i) {
            const auto n = steps::next_number(counter);
            if (!n) return 1;
            out << *n << "\n";
        }
        return 0;
    }
    return 97;
}
