// Decision support's filtered asset lists headless over generated tables,
// each step set against the raw SQLite query that reads the same rows in
// the same run: a customer's workstations (UPDWKSTAT2) among 1,000,000
// workstations, for customers with 0, 20 and 5,000 of them, and a customer
// system's workstations (UPDCSWKS) among 200,000 hub assignments, for
// profiles with 0 and 50 devices. Both run as review lists.
//
//   open          the window, its first page and the thumb's stops
//   to end        the last page, then the first page
//   tabs          every sort tab in turn, back to the first
//   drag          the thumb to 50, then to the top
//   hand-over     a second start of the list: the open one refreshes
//
// The raw side reads the shown columns of the list's rows in its key
// order: a first or a last page, and where the engine makes the thumb's
// stops (opening, a new order, a refresh) the first and the last row too. Counters are medians over the rounds
// (VLMAN_BENCH_ROUNDS, default 9): `engine_us` and `raw_us` per step and
// `ratio`; `scan` is 1 when a plan of the list's reads scans a table, and
// `maxrss_kb` the process's peak. Databases are kept in $VLMAN_BENCH_DIR
// (default /tmp/vlman-bench) and reused between runs.
//
// Measured (release, medians of 9, one run on an 8-core machine loaded by
// other builds), ratios for the customers with 20 / 5,000 / 0 workstations
// and the profiles with 50 / 0 devices:
//   to end     1.07 / 0.94 / -    1.19 / -      drag  1.25 / 1.02 / -    1.49 / 1.38
//   tabs       1.69 / 1.01 / 1.38                      (no plan scans a table)
//   open       12.8 / 1.01 / 51.8   10.2 / 45.2   (about 1 ms of window per opening)
//   hand-over  7.7 / 1.04 / 10.4    3.8 / 10.9    (about 0.3 ms of thread and events)
// The empty lists' steps that read nothing of the engine's own (to end,
// drag) cost it under a microsecond. Peak memory 9 MB after the 20-row
// list, 52-54 MB once the 5,000-row customer's list has been read.
#include <algorithm>
#include <filesystem>
#include <string>

#include "asset_forms/asset_profiles.h"
#include "bench/support/dataset.h"
#include "bench/ui/list_bench.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/ui/browse.h"
#include "masters/profiles.h"
#include "programs/vlmdespt/choices.h"

namespace fs = std::filesystem;
using listbench::compare;
using listbench::ListCase;
using listbench::Raw;

namespace {

constexpr std::int64_t kWorkstations = 1000000, kAssignments = 200000;

// Customer 1 has 20 workstations, customer 2 5,000, customer 3 none; the
// others belong to 40,000 other customers.
std::int16_t customer_of(std::int64_t i) {
    if (i % 50000 == 0) return 1;
    if (i % 200 == 1) return 2;
    return static_cast<std::int16_t>(100 + i % 20000);
}
// A unique name for each of the first million: 1000003 is prime.
std::string scattered(const char* stem, std::int64_t i) { return stem + std::to_string(1000000 + i * 7919 % 1000003); }

fs::path workstations() {
    return benchsupport::dataset(
        "wkst-cust-" + std::to_string(kWorkstations), kWorkstations, []() -> rt::Table& { return rt::table(FILEWKST); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            WKS->WKSNAME = scattered("WS-", i);
            WKS->WKSID = "CLIENT-" + std::to_string(i);
            WKS->ASSETID = static_cast<std::int32_t>(i);
            WKS->SERIALID = scattered("SN-", i);
            WKS->MODEL = "Model " + std::to_string(i % 97);
            WKS->IPADDRESS = 10000000000.0 + static_cast<double>(i);
            WKS->CUSTID = customer_of(i);
            WKS->CUSTNAME = "Customer " + std::to_string(customer_of(i));
            WKS->DEPTID = static_cast<std::int16_t>(1 + i % 23);
            WKS->DEPTNAME = "Department " + std::to_string(1 + i % 23);
        });
}

// Profile (7, system 10) has 50 workstations; (8, system 10) none.
fs::path assignments() {
    return benchsupport::dataset(
        "hbas-prof-" + std::to_string(kAssignments), kAssignments, []() -> rt::Table& { return rt::table(FILEHBAS); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            const bool mine = i % (kAssignments / 50) == 0;
            static const char* const kinds[] = {"Workstation", "Printer", "Modem", "Device"};
            HBA->ASSETID = static_cast<std::int32_t>(i);
            HBA->HUBID = static_cast<std::int32_t>(i / 200);
            HBA->HUBPORT = static_cast<std::uint8_t>(i % 200);
            HBA->DEVNAME = "DEV-" + std::to_string(100000 + i * 7919 % 200003);
            HBA->DEVTYPE = mine ? "Workstation" : kinds[i % 4];
            HBA->MODEL = "Model " + std::to_string(i % 97);
            HBA->HUBNAME = "HUB-" + std::to_string(i / 200);
            HBA->CNUM = mine ? 7 : static_cast<std::int32_t>(100 + i % 3000);
            HBA->SYSID = static_cast<std::int16_t>(mine ? 10 : 11 + i % 300);
        });
}

ListCase customer_workstations(std::int16_t customer) {
    return {"Update Workstation Profiles",
            workstations,
            [customer] {
                ui::choose_lists({.review = true, .face = "Arial"});
                CAS->CNUM = customer;
                asset_forms::run_profile_list(asset_forms::ViewKind::Workstation, asset_forms::ProfileOf::Customer,
                                              vlmdespt::Choices::kAssetForms);
            },
            "FILEWKST",
            "WKSNAME, MODEL, ASSETID, SERIALID, IPADDRESS, CUSTNAME, DEPTNAME",
            "CUSTID = " + std::to_string(customer),
            {"WKSNAME COLLATE VLMNOCASE", "ASSETID", "IPADDRESS",
             "SERIALID COLLATE VLMNOCASE, MODEL COLLATE VLMNOCASE"}};
}

ListCase profile_workstations(std::int32_t customer) {
    return {"Workstation Profiles",
            assignments,
            [customer] {
                ui::choose_lists({.review = true, .face = "Arial"});
                CPF->CNUM = customer;
                CPF->SYSID = 10;
                profiles::customer_device_list(profiles::DeviceKind::Workstation, profiles::CustomerBy::Profile);
            },
            "FILEHBAS",
            "DEVNAME, MODEL, HUBNAME, HUBPORT",
            "CNUM = " + std::to_string(customer) + " AND DEVTYPE = 'Workstation' AND SYSID = 10",
            {"DEVNAME COLLATE VLMNOCASE"}};
}

// Argument: 0, 1, 2 the customers with 20, 5,000 and no workstations;
// 3, 4 the profiles with 50 and no devices.
ListCase list_of(const benchmark::State& state) {
    switch (state.range(0)) {
    case 0: return customer_workstations(1);
    case 1: return customer_workstations(2);
    case 2: return customer_workstations(3);
    case 3: return profile_workstations(7);
    default: return profile_workstations(8);
    }
}

// Steps a batch: the customer with 5,000 workstations reads for several
// milliseconds a step, so a tenth of the steps still makes a batch of tens
// of milliseconds.
int steps(const benchmark::State& state, int count) { return state.range(0) == 1 ? std::max(5, count / 10) : count; }

// Closed and opened again by its caller; the raw side reads the first page
// and the first and last rows the thumb's stops are made from.
void BM_Open(benchmark::State& state) {
    const ListCase c = list_of(state);
    compare(
        state, c, steps(state, 20),
        [](Raw& r, int rows) {
            r.first_page(rows);
            r.last_page(1);
            r.first_page(1);
        },
        [open = c.open, title = c.title](rt::testing::Driver& d, rt::testing::WindowHandle& w) {
            w.close();
            rt::start(open);
            d.run();
            w = d.window(title);
        });
}

void BM_ToEnd(benchmark::State& state) {
    compare(
        state, list_of(state), steps(state, 100),
        [](Raw& r, int rows) {
            r.last_page(rows);
            r.first_page(rows);
        },
        [](rt::testing::Driver&, rt::testing::WindowHandle& w) {
            w.scroll(1, rt::Event::ScrollBottom);
            w.scroll(1, rt::Event::ScrollTop);
        });
}

// The customer's lists only: the device lists have one order.
void BM_Tabs(benchmark::State& state) {
    compare(
        state, list_of(state), steps(state, 50),
        [](Raw& r, int rows) {
            for (std::size_t o : {1, 2, 3, 0}) {
                r.first_page(rows, o);
                r.last_page(1, o);
                r.first_page(1, o);
            }
        },
        [](rt::testing::Driver&, rt::testing::WindowHandle& w) {
            for (int tab : {2, 3, 4, 1}) w.choose(5, tab);
        });
}

void BM_Drag(benchmark::State& state) {
    compare(
        state, list_of(state), steps(state, 100),
        [](Raw& r, int rows) {
            r.last_page(rows);
            r.first_page(rows);
        },
        [](rt::testing::Driver&, rt::testing::WindowHandle& w) {
            w.drag(1, 50);
            w.drag(1, 0);
        });
}

// The same caller's values handed to the open list, which reads its first
// page and its thumb's ends again; the engine's step also starts and ends
// the refused start's thread.
void BM_HandOver(benchmark::State& state) {
    const ListCase c = list_of(state);
    compare(
        state, c, steps(state, 50),
        [](Raw& r, int rows) {
            r.first_page(rows);
            r.last_page(1);
            r.first_page(1);
        },
        [open = c.open](rt::testing::Driver& d, rt::testing::WindowHandle&) {
            rt::start(open);
            d.run();
        });
}

}  // namespace

#define CUSTOMERS ->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond)
#define ALL CUSTOMERS->Arg(3)->Arg(4)
BENCHMARK(BM_Open) ALL;
BENCHMARK(BM_ToEnd) ALL;
BENCHMARK(BM_Tabs) CUSTOMERS;
BENCHMARK(BM_Drag) ALL;
BENCHMARK(BM_HandOver) ALL;
