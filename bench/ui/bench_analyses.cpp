// A per-key analysis headless over 1,000,000 archived calls (FILECLRV)
// assigned to 200 users.
//
// BM_BuildAnalysisByRepresentative: BLDHPUSR from its start to its work
// table written and its report started; `rows_per_s` the calls counted per
// second, `vs_group_by` the time against one raw SQL GROUP BY over the same
// rows on a connection of its own, measured in the same run. The count gives
// the front end a turn every ui::kAnalysisSlice rows; `turns` says how many.
//
// Databases are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and
// reused between runs.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "bench/support/dataset.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/dictionary/work_tables.h"
#include "common/services/registry.h"
#include "common/ui/analysis.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "service/analyses.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kCalls = 1'000'000, kUsers = 200;

fs::path dataset() {
    return benchsupport::dataset(
        "archived-calls-" + std::to_string(kCalls), kCalls,
        []() -> rt::Table& {
            benchsupport::company_profile();
            rt::Table& u = rt::table(FILEUSER);
            u.create();
            u.open();
            for (std::int64_t i = 1; i <= kUsers; ++i) {
                u.clear();
                USR->USRNUM = static_cast<std::int16_t>(i);
                USR->UNAME = "User " + std::to_string(i);
                u.add();
            }
            u.close();
            return rt::table(FILECLRV);
        },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            CLV->CALLNUM = static_cast<std::int32_t>(i);
            CLV->ASSID = static_cast<std::int16_t>(i * 7919 % (kUsers + 10));  // a few of no user
            CLV->CUSTNAME = "Customer " + std::to_string(i % 997);
            CLV->PRIORITY = static_cast<std::uint8_t>(1 + i % 5);
        });
}

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

// Seconds the raw GROUP BY takes on a connection of its own.
double group_by_seconds(const fs::path& dir, std::int64_t& groups) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((dir / "vlman.db").c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const auto t0 = Clock::now();
    sqlite3_stmt* s = nullptr;
    groups = 0;
    if (sqlite3_prepare_v2(db, "SELECT ASSID, COUNT(*) FROM FILECLRV GROUP BY ASSID", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW) ++groups;
    sqlite3_finalize(s);
    const double seconds = std::chrono::duration<double>(Clock::now() - t0).count();
    sqlite3_close(db);
    return seconds;
}

void BM_BuildAnalysisByRepresentative(benchmark::State& state) {
    const fs::path dir = dataset();
    enter(dir);
    std::int64_t groups = 0;
    const double group_by = group_by_seconds(dir, groups);
    double built = 0;
    std::int64_t rows = 0;
    // The builder starts its report by name.
    static constexpr services::Procedure report[] = {{"PRTHURAN", service::PRTHURAN}};
    static const services::Registry registry({service::analyses(services::Build::HelpDesk), report}, {});
    services::install(registry);
    const std::function<void()> build = registry.find("BLDHPUSR", "");
    for (auto _ : state) {
        // The last round's report ended with its driver, its table uses with it.
        enter(dir);
        rt::testing::Driver d;
        const auto t0 = Clock::now();
        d.start(build);
        built = std::chrono::duration<double>(Clock::now() - t0).count();
        if (d.pending()) {
            state.SkipWithError(d.pending()->text.c_str());
            return;
        }
        rt::Table& t = rt::table(FILETMUS);
        t.open();
        rows = t.records();
        t.close();
    }
    state.counters["rows_per_s"] =
        benchmark::Counter(static_cast<double>(kCalls), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["group_by_s"] = group_by;
    state.counters["vs_group_by"] = group_by > 0 ? built / group_by : 0;
    state.counters["work_rows"] = static_cast<double>(rows);
    state.counters["groups"] = static_cast<double>(groups);
    state.counters["turns"] = static_cast<double>(kCalls / ui::kAnalysisSlice);
}

}  // namespace

BENCHMARK(BM_BuildAnalysisByRepresentative)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
