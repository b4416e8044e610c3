// The other station of the two-process tests: a separate process working on
// the same database as the test.
//   table_peer DIR JOURNAL ACTION [ARGS]
// JOURNAL is wal or rollback; ACTION one of
//   counter N OUT     take N document numbers, one transaction each, into OUT
//   bump ID SERIAL    read workstation ID and write it back with SERIAL
//   hold MS           hold a write transaction for MS milliseconds (DIR/held while held)
//   write             add records 20 to a transaction until killed
//   upgrade           convert FILEDEVC to the newer structure
//   open              open FILEWKST
//   start [early]     open FILEWKST and a table of the workstation database
//                     (made when missing), as a program starts; `early`
//                     starts the key derivation first. The exit code is the
//                     number of key derivations, or 100 + a table error.
// Otherwise the exit code is the last table error.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "runtime/table/crypto_vfs.h"
#include "runtime/table/table.h"
#include "runtime/table/upgrade.h"
#include "tests/runtime/table/fixture.h"
#include "tests/runtime/table/upgrade_fixture.h"

int main(int argc, char** argv) {
    if (argc < 4) return 99;
    std::string dir = argv[1];
    if (chdir(dir.c_str()) != 0) return 98;
    setenv("VLMAN_LOCAL_DIR", (dir + "/local").c_str(), 1);
    rt::TableSettings settings;
    settings.rollback_journal = std::string(argv[2]) == "rollback";
    settings.busy_timeout_seconds = 10;
    rt::configure_tables(settings);
    std::string action = argv[3];

    if (action == "counter" && argc == 6) {
        rt::Table stp{fixture::stp_decl()};
        stp.open();
        std::ofstream out(argv[5]);
        int wanted = std::atoi(argv[4]);
        for (int taken = 0; taken < wanted;) {
            rt::begin_transaction({&stp}, 2);
            if (rt::table_error() == rt::code::locked) continue;
            if (rt::table_error()) return rt::table_error();
            stp.clear();
            stp.field("CMPNUM").set(1);
            stp.get(stp.key("CN_KEY"));
            std::int64_t next = stp.field("COUNTAST").integer() + 1;
            stp.field("COUNTAST").set(next);
            stp.put();
            if (rt::table_error()) {
                rt::rollback();
                continue;
            }
            rt::commit();
            if (rt::table_error()) continue;
            out << next << "\n";
            ++taken;
        }
        return 0;
    }
    if (action == "bump" && argc == 6) {
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        wks.clear();
        wks.field("ASSETID").set(std::atoi(argv[4]));
        wks.get(wks.key("AS_KEY"));
        if (rt::table_error()) return rt::table_error();
        wks.field("SERIALID").set(argv[5]);
        wks.put();
        return rt::table_error();
    }
    if (action == "hold" && argc == 5) {
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        rt::begin_transaction({&wks}, 5);
        if (rt::table_error()) return rt::table_error();
        fixture::fill(wks, 777, "HELD");
        wks.add();
        std::ofstream(dir + "/held") << "1";
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[4])));
        rt::commit();
        return rt::table_error();
    }
    if (action == "write") {
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        for (int id = 1000;; ) {
            rt::begin_transaction({&wks}, 5);
            for (int i = 0; i < 20; ++i, ++id) {
                std::string name = "W";
                name += std::to_string(id);
                fixture::fill(wks, id, name.c_str(), 0, "", id % 5);
                wks.field("NOTES").set(std::string(90, 'n'));
                wks.add();
            }
            rt::commit();
            if (id == 1000 + 200) std::ofstream(dir + "/written") << "1";
        }
    }
    if (action == "open") {
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        return rt::table_error();
    }
    if (action == "start") {
        if (argc == 5 && std::string(argv[4]) == "early") rt::prepare_databases();
        rt::Table wks{fixture::wks_decl()};
        wks.open();
        if (rt::table_error()) return 100 + rt::table_error();
        rt::Table local{fixture::local_decl()};
        local.open();
        if (rt::table_error() == rt::code::missing) {
            local.create();
            local.open();
        }
        if (rt::table_error()) return 100 + rt::table_error();
        return rt::crypt::derivations();
    }
    if (action == "upgrade") {
        rt::Table dev{fixture::new_devices()};
        rt::upg_UsingFile("DEV", "FILEDEVC", dev, 5);
        rt::upg_AlternateFieldName("DEV:TYPE", "DEV:LOCATION");
        rt::upg_UpgradeFile(dev);
        return rt::table_error();
    }
    return 97;
}
