// The actual cost of a resource request over generated item tables of
// 1,000,000 lines each (FILERRHW and FILERRSW, ten lines per request):
// requests::requested_total through the layer, set against the two raw
// indexed SUM queries doing the same reading in the same run. Each round
// times a batch of raw sums and the same batch through the layer, which goes
// first alternating, in the thread's processor time; the counters are
// medians over the rounds (VLMAN_BENCH_ROUNDS, default 9): `layer_us` and
// `raw_us` per request and `ratio`, the median of the rounds' layer/raw
// ratios (`wall_ratio` the same on the wall clock).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/requests/request_steps.h"
#include "bench/support/dataset.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"

namespace fs = std::filesystem;

using benchsupport::rounds;
using benchsupport::median;

namespace {

double thread_cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

constexpr std::int64_t kLines = 1'000'000, kPerRequest = 10;

// Line i belongs to request i / 10; both tables get a line per i.
fs::path dataset() {
    return benchsupport::dataset(
        "request-lines-" + std::to_string(kLines), kLines,
        []() -> rt::Table& {
            for (const rt::TableDecl* d : {&FILERRSW, &FILERRHW}) {
                rt::Table& t = rt::table(*d);
                t.create();
                t.open();
            }
            return rt::table(FILERRHW);
        },
        [](rt::Table& t, std::int64_t i) {
            rt::Table& soft = rt::table(FILERRSW);
            // The software lines have the hardware lines' fields.
            for (rt::Table* x : {&soft, &t}) {
                const rt::TableDecl* d = x == &soft ? &FILERRSW : &FILERRHW;
                auto f = [d](rt::FieldRef hw) { return rt::FieldRef{d, hw.index}; };
                x->clear();
                x->field(f(RHW.REQNUM)).set(i / kPerRequest);
                x->field(f(RHW.ITMNAME)).set("Item " + std::to_string(i));
                x->field(f(RHW.VNAME)).set("Vendor " + std::to_string(i % 37));
                x->field(f(RHW.ITMTOTAL)).set(static_cast<double>(i % 1000) + 0.25);
            }
            soft.add();
        });
}

// The two sums as a person would write them, on the request-number indexes
// (which leave out number 0, so the query says so to be served by them).
class Raw {
public:
    explicit Raw(const fs::path& db) {
        sqlite3_open_v2(db.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        for (const char* table : {"FILERRHW", "FILERRSW"}) {
            sqlite3_stmt* s = nullptr;
            sqlite3_prepare_v2(
                db_,
                (std::string("SELECT SUM(\"ITMTOTAL\") FROM ") + table + " WHERE \"REQNUM\" = ?1 AND \"REQNUM\" <> 0")
                    .c_str(),
                -1, &s, nullptr);
            sums_.push_back(s);
        }
    }
    ~Raw() {
        for (sqlite3_stmt* s : sums_) sqlite3_finalize(s);
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    bool ok() const { return sums_[0] && sums_[1]; }

    double total(std::int64_t request) {
        double sum = 0;
        for (sqlite3_stmt* s : sums_) {
            sqlite3_bind_int64(s, 1, request);
            if (sqlite3_step(s) == SQLITE_ROW) sum += sqlite3_column_double(s, 0);
            sqlite3_reset(s);
        }
        return sum;
    }

private:
    sqlite3* db_ = nullptr;
    std::vector<sqlite3_stmt*> sums_;
};

void BM_ActualCost(benchmark::State& state) {
    const fs::path dir = dataset();
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
    for (const rt::TableDecl* d : {&FILERRHW, &FILERRSW}) rt::table(*d).open();
    Raw raw(dir / "vlman.db");
    if (!raw.ok()) {
        state.SkipWithError("raw queries not prepared");
        return;
    }
    constexpr int kBatch = 200;
    const std::int64_t requests = kLines / kPerRequest;
    std::vector<double> raw_us, layer_us, ratios, wall_ratios;
    for (auto _ : state) {
        for (int r = 0; r < rounds(); ++r) {
            // Which side goes first alternates from round to round.
            double us[2] = {0, 0}, wall[2] = {0, 0};
            for (int layer : {r % 2, 1 - r % 2}) {
                const auto w0 = std::chrono::steady_clock::now();
                const double t0 = thread_cpu_us();
                for (int k = 0; k < kBatch; ++k) {
                    const std::int64_t request = (k * 7919 + r) % requests;
                    benchmark::DoNotOptimize(layer ? requests::requested_total(static_cast<std::int32_t>(request))
                                                   : raw.total(request));
                }
                us[layer] = (thread_cpu_us() - t0) / kBatch;
                wall[layer] = std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
            }
            raw_us.push_back(us[0]);
            layer_us.push_back(us[1]);
            ratios.push_back(us[1] / us[0]);
            wall_ratios.push_back(wall[1] / wall[0]);
        }
    }
    state.counters["raw_us"] = median(raw_us);
    state.counters["layer_us"] = median(layer_us);
    state.counters["ratio"] = median(ratios);
    state.counters["wall_ratio"] = median(wall_ratios);
    state.counters["pairs"] = static_cast<double>(ratios.size());
    for (const rt::TableDecl* d : {&FILERRHW, &FILERRSW}) rt::table(*d).close();
}
BENCHMARK(BM_ActualCost)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
