#pragma once
// Generated data directories for the benchmarks, kept between runs.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace rt {
class Table;
class TableDecl;
}  // namespace rt

namespace benchsupport {

// $VLMAN_BENCH_DIR, else /tmp/vlman-bench.
std::filesystem::path bench_root();

// bench_root()/name, made once: in a child process (so the caller's memory
// reflects its own work only), with the directory as working directory and
// its `local` folder as workstation directory, `prepare` sets up and answers
// the table to fill, which then gets records 1..n, each `fill`ed and added,
// in transactions of 50,000.
std::filesystem::path dataset(const std::string& name, std::int64_t n, const std::function<rt::Table&()>& prepare,
                              const std::function<void(rt::Table&, std::int64_t)>& fill);

// The table of `decl` created and given records 1..n, each `fill`ed and
// added, in transactions of 50,000; a commit that fails stops the bench (a
// benchmark on data not written measures nothing). In a dataset's `prepare`.
void fill_table(const rt::TableDecl& decl, std::int64_t n, const std::function<void(rt::Table&, std::int64_t)>& fill);

// The company profile (FILESTUP) created with its one row, which the
// reports head their pages with; in a dataset's `prepare`.
void company_profile();

// A fresh copy of `data` as bench_root()/work, made the working directory
// with its `local` folder as workstation directory, for a run that changes
// its data; the databases this process held are released first, and the
// copy's pages reach the disk before the run, not at its first commit.
std::filesystem::path work_copy(const std::filesystem::path& data, const std::string& work);

// The rounds a comparison runs: $VLMAN_BENCH_ROUNDS, else 9.
int rounds();
double median(std::vector<double> v);
// The table layer's case-insensitive order, as a raw connection's
// collation "VLMNOCASE".
int nocase(void*, int la, const void* a, int lb, const void* b);

// A baseline's raw connection to `db`, opened as the layer opens its own:
// no mutex, the layer's collation, and the page cache `cache_size` (PRAGMA
// cache_size; 0 keeps SQLite's). The caller closes it.
sqlite3* raw_connection(const std::filesystem::path& db, bool read_only, std::int64_t cache_size = 0);
// The page cache setting of the layer's connection to the database of
// `decl` in the working directory (the table is opened and closed).
std::int64_t layer_cache_size(const rt::TableDecl& decl);

// A program's run against its baseline's in the same process state: each
// run once untimed, so both start warm alike, then `count` rounds of one
// run each, which goes first alternating. Each run answers its seconds,
// negative when it failed; false then. The medians go to `program_s` and
// `baseline_s`.
struct Paired {
    double program_s = 0, baseline_s = 0;
};
bool alternate(int count, const std::function<double()>& program, const std::function<double()>& baseline, Paired& out);
// One round's timed batches `a` and `b`, `a` first on even rounds and `b`
// on odd ones, so that neither always meets the caches the other warmed.
// Their results, in the order a, b.
std::pair<double, double> in_turn(int round, const std::function<double()>& a, const std::function<double()>& b);

// Processor seconds of the whole process so far, every thread's.
double process_cpu_s();

// One run's seconds on the wall clock and in processor time; wall negative
// when the run failed.
struct Run {
    double wall_s = -1, cpu_s = 0;
};

// `count` pairs of a run of `a` and a run of `b` (a program and its
// baseline, or the two sizes of a growth), which goes first alternating
// from pair to pair so that both meet the machine alike; no run untimed.
// The runs go to `as` and `bs` in pair order; false when one failed.
bool pairs(int count, const std::function<Run()>& a, const std::function<Run()>& b, std::vector<Run>& as,
           std::vector<Run>& bs);
// The median over the pairs of a's `of` / b's `of`, times `scale` (b's
// size / a's for a growth per row).
double median_ratio(const std::vector<Run>& as, const std::vector<Run>& bs, double Run::*of, double scale = 1);
// The median of the runs' `of`.
double median_of(const std::vector<Run>& runs, double Run::*of);

// A work's growth from `few` to `many` rows, the two sizes alternating in
// `count` pairs of `once`: the median run on the wall at each size, the
// large size's in processor time, and the medians of the pairs' ratios on
// both clocks. False when a run failed.
struct Growth {
    double ms = 0, small_ms = 0, cpu_ms = 0, cpu_growth = 0, wall_growth = 0;
};
bool growth(int count, const std::function<Run(std::int64_t)>& once, std::int64_t few, std::int64_t many,
            Growth& out);

// A work's growth per unit with its fixed start-up left out: `count`
// rounds of `once` at `least`, `few` and `many` units, the sizes in a
// turning order; each round's slope from `few` to `many` over its slope
// from `least` to `few` (1 when the work is linear, whatever the start-up),
// the medians of the rounds' on both clocks, and each size's runs. Where
// `least` is the start-up alone (no units of work), `*_less_start` is the
// medians of (many - least) / (few - least) instead: the growth of the
// whole time with the start-up taken off both. False when a run failed.
struct Slopes {
    double cpu_growth = 0, wall_growth = 0;
    double cpu_less_start = 0, wall_less_start = 0;
    std::vector<Run> least, few, many;
};
bool slopes(int count, const std::function<Run(std::int64_t)>& once, std::int64_t least, std::int64_t few,
            std::int64_t many, Slopes& out);

}  // namespace benchsupport
