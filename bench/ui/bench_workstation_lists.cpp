// A workstation's upload-message list (UPDHWMSG1, by make) and its client
// software list (ILNDWKSW1, by title) headless over 1,000,000 generated rows
// each, 30 of them the workstation's, each step set against the raw SQLite
// query that reads the same rows in the same run:
//
//   open          the window, its first page and the thumb's stops
//   to end        page down until the last row, then back to the top
//   drag          the thumb to 50, then to the top
//   locate        a typed letter past every make or title (the last page),
//                 then one before them all (the first page)
//
// The raw side reads the shown columns of the workstation's rows in the
// list's key order: its first or its last page. Counters are
// medians over the rounds (VLMAN_BENCH_ROUNDS, default 9): `engine_us` and
// `raw_us` per step and `ratio`. Databases are kept in $VLMAN_BENCH_DIR
// (default /tmp/vlman-bench) and reused between runs.
#include <filesystem>
#include <string>

#include "asset_forms/discovery.h"
#include "bench/support/dataset.h"
#include "bench/ui/list_bench.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/program_data.h"

namespace fs = std::filesystem;
using listbench::compare;
using listbench::ListCase;
using listbench::Raw;

namespace {

constexpr std::int64_t kRows = 1000000, kMine = 30;
constexpr const char* kClient = "CLIENT-BENCH";
constexpr const char* kName = "PC-BENCH";

// Every (kRows / kMine)-th row is the workstation's; the others belong to
// 50,000 other workstations.
bool mine(std::int64_t i) { return i % (kRows / kMine) == 0; }
std::string scattered(const char* stem, std::int64_t i) { return stem + std::to_string(100000 + i * 7919 % 800003); }

fs::path messages() {
    return benchsupport::dataset(
        "erhw-" + std::to_string(kRows), kRows, []() -> rt::Table& { return rt::table(FILEERHW); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            EHW->WKSID = mine(i) ? std::string(kClient) : "CLIENT-" + std::to_string(i % 50000);
            EHW->MAKE = scattered("Make ", i);
            EHW->MODEL = "Model " + std::to_string(i % 97);
            EHW->TYPE = i % 2 ? "Disk" : "Board";
            EHW->OTHER = "Not in the register";
            EHW->CUSTNAME = "Customer " + std::to_string(i % 211);
            EHW->DEPTNAME = "Department " + std::to_string(i % 23);
            EHW->USRDATE = static_cast<std::int32_t>(150000 + i % 3000);
        });
}

fs::path software() {
    return benchsupport::dataset(
        "swwk-" + std::to_string(kRows), kRows, []() -> rt::Table& { return rt::table(FILESWWK); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            SWK->WKSNAME = mine(i) ? std::string(kName) : "PC-" + std::to_string(i % 50000);
            SWK->WKSID = "CLIENT-" + std::to_string(i % 50000);
            SWK->SWWKNAME = scattered("Title ", i);
            SWK->GROUP = "Group " + std::to_string(i % 31);
            SWK->EXE = "PROG" + std::to_string(i % 997) + ".EXE";
            SWK->MAKE = "Maker " + std::to_string(i % 101);
            SWK->SERIALID = "LIC-" + std::to_string(i);
        });
}

const ListCase& hardware() {
    static const ListCase c{"Asset Discovery Hardware Upload Messages",
                            messages,
                            [] {
                                CLIENTID = kClient;
                                UPDHWMSG1();
                            },
                            "FILEERHW",
                            "MAKE, MODEL, SERIALID, TYPE, OTHER, USRDATE, CUSTNAME, DEPTNAME, WKSID",
                            "(MAKE <> '' OR MODEL <> '') AND WKSID = ?2",
                            {"MAKE COLLATE VLMNOCASE, MODEL COLLATE VLMNOCASE"},
                            kClient};
    return c;
}

const ListCase& client_software() {
    static const ListCase c{"Browse Client Software Information",
                            software,
                            [] {
                                CLIENTHLD = kName;
                                ILNDWKSW1();
                            },
                            "FILESWWK",
                            "\"GROUP\", SWWKNAME, EXE, MAKE, VERSION, PATH, VERIFY, WKSNAME, WKSID, SERIALID",
                            "(\"GROUP\" <> '' OR SWWKNAME <> '' OR WKSID <> '') AND WKSNAME = ?2",
                            {"\"GROUP\" COLLATE VLMNOCASE, SWWKNAME COLLATE VLMNOCASE, WKSID COLLATE VLMNOCASE"},
                            kName};
    return c;
}

const ListCase& list_of(const benchmark::State& state) { return state.range(0) == 0 ? hardware() : client_software(); }

// The window opened and closed again; the raw side reads the first page and
// the first and last rows the thumb's stops are made from. (The workstation's
// 30 rows make about three pages, so the page-down walk and the raw side's
// first and last pages read the same rows.)
void BM_Open(benchmark::State& state) {
    const ListCase& c = list_of(state);
    compare(
        state, c, 50,
        [](Raw& r, int rows) {
            r.first_page(rows);
            r.last_page(1);
            r.first_page(1);
        },
        [&c](rt::testing::Driver& d, rt::testing::WindowHandle& w) {
            w.close();
            rt::start(c.open);
            d.run();
            w = d.window(c.title);
        });
}

void BM_ToEndAndBack(benchmark::State& state) {
    compare(
        state, list_of(state), 200,
        [](Raw& r, int rows) {
            r.first_page(rows);
            r.last_page(rows);
            r.first_page(rows);
        },
        [](rt::testing::Driver&, rt::testing::WindowHandle& w) {
            for (int k = 0; k < 3; ++k) w.scroll(1, rt::Event::PageDown);
            w.scroll(1, rt::Event::ScrollTop);
        });
}

void BM_Drag(benchmark::State& state) {
    compare(
        state, list_of(state), 200,
        [](Raw& r, int rows) {
            r.last_page(rows);
            r.first_page(rows);
        },
        [](rt::testing::Driver&, rt::testing::WindowHandle& w) {
            w.drag(1, 50);
            w.drag(1, 0);
        });
}

void BM_Locate(benchmark::State& state) {
    compare(
        state, list_of(state), 200,
        [](Raw& r, int rows) {
            r.last_page(rows);
            r.first_page(rows);
        },
        [](rt::testing::Driver&, rt::testing::WindowHandle& w) {
            w.key(1, 'Z', 'z');
            w.key(1, 'A', 'a');
        });
}

}  // namespace

// Argument 0: UPDHWMSG1; 1: ILNDWKSW1 (its first order, by group, locates on the group).
#define ROW ->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Open) ROW;
BENCHMARK(BM_ToEndAndBack) ROW;
BENCHMARK(BM_Drag) ROW;
BENCHMARK(BM_Locate) ROW;
