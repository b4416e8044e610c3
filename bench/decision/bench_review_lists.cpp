// vlmdespt's customer archive (ARCHHPDK3) over 500,000 archived calls and a
// workstation's printer list (ILNDPRTR1) over 200,000 printers, headless,
// each step set against the raw SQLite query that reads the same rows in
// the same run:
//
//   open        the window, its first page and the thumb's stops
//   to end      page down to the last row, then back to the top
//   tabs        every tab chosen once, then the first again
//   hand-over   a second caller's start, handing the open list the other
//               customer or workstation, and one handing it back
//
// Each list runs for an owner with rows (40 calls, 3 printers) and for one
// without. The raw side reads the shown columns of the owner's rows in the
// first tab's key order, a page at a time (for the hand-over, a page of the
// other owner's rows, then one of the owner's; for the tabs, each tab's page
// in its own order and, where the thumb has stops over more rows than a
// page, the key's first and last values). Counters are medians over the
// rounds (VLMAN_BENCH_ROUNDS, default 9): `engine_us` and `raw_us` per step
// and `ratio`; `peak_rss_kb` is the process's peak resident size. Databases
// are kept in $VLMAN_BENCH_DIR (default /tmp/vlman-bench) and reused.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "asset_forms/profile_views.h"
#include "bench/support/dataset.h"
#include "common/dictionary/catalog.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/services/registry.h"
#include "common/ui/browse.h"
#include "desk/history.h"
#include "programs/vlmdespt/choices.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/table/testing.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kCalls = 500000, kPrinters = 200000;
constexpr const char* kCustomer = "Bench Customer";       // 40 calls
constexpr const char* kOtherCustomer = "Quiet Customer";  // none
constexpr const char* kClient = "CLIENT-BENCH";           // 3 printers
constexpr const char* kOtherClient = "CLIENT-QUIET";      // none

fs::path calls() {
    return benchsupport::dataset(
        "clrv-" + std::to_string(kCalls), kCalls, []() -> rt::Table& { return rt::table(FILECLRV); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            CLV->CALLNUM = static_cast<std::int32_t>(i);
            CLV->CUSTNAME = i % (kCalls / 40) == 0 ? std::string(kCustomer) : "Customer " + std::to_string(i % 20011);
            CLV->DEPTNAME = "Department " + std::to_string(i % 23);
            CLV->PROBCAT = "Category " + std::to_string(i % 37);
            CLV->PROBABST = "Incident " + std::to_string(i);
            CLV->PRIORITY = static_cast<std::uint8_t>(1 + i % 5);
            CLV->SEVERITY = static_cast<std::uint8_t>(1 + i % 3);
            CLV->OPNDATE = static_cast<std::int32_t>(150000 + i % 3000);
            CLV->SDATE = static_cast<std::int32_t>(150002 + i % 3000);
            CLV->CLSTIME = static_cast<std::int32_t>(1 + i % 8640000);
            CLV->ASNAME = "Tech " + std::to_string(i % 41);
        });
}

fs::path printers() {
    return benchsupport::dataset(
        "prtr-" + std::to_string(kPrinters), kPrinters, []() -> rt::Table& { return rt::table(FILEPRTR); },
        [](rt::Table& t, std::int64_t i) {
            t.clear();
            PRT->PRTNAME = "PRN-" + std::to_string(i);
            PRT->ASSETID = static_cast<std::int32_t>(i);
            PRT->SERIALID = "SN-" + std::to_string(i);
            PRT->MODEL = "Model " + std::to_string(i % 97);
            PRT->IPADDRESS = 10000000000.0 + static_cast<double>(i);
            PRT->WKSID = i % (kPrinters / 3) == 0 ? std::string(kClient) : "CLIENT-" + std::to_string(i % 70000);
            PRT->CMPNUM = static_cast<std::int16_t>(i % 30000);
            PRT->CMPNAME = "CMP-" + std::to_string(i);
        });
}

using benchsupport::median;
using benchsupport::rounds;

// One list as a bench sees it: its data, how a caller with `owner` opens
// it, its tabs, and the raw query of the owner's rows in its first order.
struct ListCase {
    const char* title;
    std::function<fs::path()> data;
    std::function<void(const std::string& owner)> open;
    int sheet, tabs, list;
    const char* table;
    std::string columns;
    std::string filter;  // on ?2
    std::string key;
    std::string owner, other;
    // Each tab's key, and whether the thumb has stops made over its ends.
    std::vector<std::pair<const char*, bool>> tab_keys;
};

ListCase archive(bool with_rows) {
    return {"Help Desk Archive",
            calls,
            [](const std::string& owner) {
                CDB->CNAME = owner;
                desk::run_customer_archive(desk::Archive::Calls, vlmdespt::Choices::kDesk.review_layout);
            },
            1,
            6,
            8,
            "FILECLRV",
            "PRIORITY, CALLNUM, OPNDATE, SDATE, CDURAT, PROBCAT, PROBABST, CUSTNAME, CPHONE, DEPTNAME, ASNAME, "
            "SEVERITY, CLSTIME",
            "CUSTNAME = ?2",
            "PRIORITY, SEVERITY, CALLNUM",
            with_rows ? kCustomer : kOtherCustomer,
            with_rows ? kOtherCustomer : kCustomer,
            {{"PR_KEY", false},
             {"CL_KEY", true},
             {"CLOSE_KEY", false},
             {"CAT_KEY", false},
             {"CS_KEY", true},
             {"DP_KEY", true}}};
}

ListCase printer_list(bool with_rows) {
    return {"Update Printer Profiles",
            printers,
            [](const std::string& owner) {
                CLIENTID = owner;
                asset_forms::run_peripheral_list(asset_forms::ViewKind::Printer, vlmdespt::Choices::kAssetForms);
            },
            5,
            4,
            1,
            "FILEPRTR",
            "PRTNAME, MODEL, ASSETID, SERIALID, IPADDRESS, CUSTNAME, DEPTNAME, WKSID",
            "WKSID = ?2",
            "PRTNAME COLLATE VLMNOCASE",
            with_rows ? kClient : kOtherClient,
            with_rows ? kOtherClient : kClient,
            {{"NM_KEY", true}, {"AS_KEY", true}, {"IP_ADDRESS", true}, {"ID_KEY", true}}};
}

class Raw {
public:
    Raw(const fs::path& dir, const ListCase& c, std::int64_t cache_size)
        : db_(benchsupport::raw_connection(dir / "vlman.db", true, cache_size)) {
        const std::string sql = "SELECT \"_rid\", " + c.columns + " FROM " + c.table + " WHERE " + c.filter +
                                " ORDER BY " + c.key + ", \"_rid\" LIMIT ?1";
        owner_ = c.owner;
        other_ = c.other;
        for (auto [stmt, owner] : {std::pair{&page_, &owner_}, std::pair{&other_page_, &other_}}) {
            sqlite3_prepare_v2(db_, sql.c_str(), -1, stmt, nullptr);
            if (*stmt) sqlite3_bind_text(*stmt, 2, owner->c_str(), -1, SQLITE_STATIC);
        }
        // Each tab's page in its key's order and, where the thumb has stops,
        // its locator's first and last values.
        const rt::TableDecl& t = *dict::find_table(c.table);
        for (auto [name, stops] : c.tab_keys) {
            const rt::TableDecl::Key& k = t.keys()[static_cast<std::size_t>(t.key_index(name))];
            std::string order, locator;
            for (const auto& part : k.components) {
                const auto& f = t.fields()[static_cast<std::size_t>(part.field)];
                const bool text = f.type == rt::FieldType::STRING || f.type == rt::FieldType::MEMO;
                const std::string term = std::string(f.name) + (k.nocase && text ? " COLLATE VLMNOCASE" : "");
                if (locator.empty()) locator = term;
                order += term + (part.descending ? " DESC, " : ", ");
            }
            Tab tab;
            const std::string from = " FROM " + std::string(c.table) + " WHERE " + c.filter;
            const std::string page_sql = "SELECT \"_rid\", " + c.columns + from + " ORDER BY " + order + "\"_rid\" LIMIT ?1";
            sqlite3_prepare_v2(db_, page_sql.c_str(), -1, &tab.page, nullptr);
            if (tab.page) sqlite3_bind_text(tab.page, 2, owner_.c_str(), -1, SQLITE_STATIC);
            if (stops) {
                const std::string ends_sql = "SELECT min(" + locator + "), max(" + locator + ")" + from;
                sqlite3_prepare_v2(db_, ends_sql.c_str(), -1, &tab.ends, nullptr);
                if (tab.ends) sqlite3_bind_text(tab.ends, 2, owner_.c_str(), -1, SQLITE_STATIC);
            }
            tabs_ok_ = tabs_ok_ && tab.page && (!stops || tab.ends);
            tabs_.push_back(tab);
        }
    }
    ~Raw() {
        sqlite3_finalize(page_);
        sqlite3_finalize(other_page_);
        for (Tab& t : tabs_) {
            sqlite3_finalize(t.page);
            sqlite3_finalize(t.ends);
        }
        sqlite3_close(db_);
    }
    Raw(const Raw&) = delete;
    Raw& operator=(const Raw&) = delete;
    bool ok() const { return page_ != nullptr && other_page_ != nullptr && tabs_ok_; }
    const char* error() const { return sqlite3_errmsg(db_); }

    // The first `rows` rows of the owner, or of the other owner.
    int page(int rows, bool other = false) {
        sqlite3_stmt* s = other ? other_page_ : page_;
        sqlite3_bind_int(s, 1, rows);
        int n = 0;
        while (sqlite3_step(s) == SQLITE_ROW) {
            read_row(s);
            ++n;
        }
        sqlite3_reset(s);
        return n;
    }

    // What the window shows at tab `tab` (1-based): the first `rows` rows
    // in its order (one more tells whether they are all) and, when they are
    // not all and the thumb has stops, the key's two ends.
    void tab(int tab, int rows) {
        const Tab& t = tabs_.at(static_cast<std::size_t>(tab - 1));
        sqlite3_bind_int(t.page, 1, rows + 1);
        int n = 0;
        while (sqlite3_step(t.page) == SQLITE_ROW && n < rows) {
            read_row(t.page);
            ++n;
        }
        const bool more = n == rows && sqlite3_data_count(t.page) > 0;
        sqlite3_reset(t.page);
        if (!more || !t.ends) return;
        if (sqlite3_step(t.ends) == SQLITE_ROW) {
            benchmark::DoNotOptimize(sqlite3_column_text(t.ends, 0));
            benchmark::DoNotOptimize(sqlite3_column_text(t.ends, 1));
        }
        sqlite3_reset(t.ends);
    }

private:
    // Each column as its type is stored, as the layer reads it: a number
    // read as text would be converted, work the engine does not do.
    static void read_row(sqlite3_stmt* s) {
        for (int c = 0; c < sqlite3_column_count(s); ++c) {
            switch (sqlite3_column_type(s, c)) {
            case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(s, c)); break;
            case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(s, c)); break;
            case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text(s, c)); break;
            case SQLITE_BLOB: benchmark::DoNotOptimize(sqlite3_column_blob(s, c)); break;
            default: break;
            }
        }
    }
    struct Tab {
        sqlite3_stmt* page = nullptr;
        sqlite3_stmt* ends = nullptr;
    };
    std::vector<Tab> tabs_;
    bool tabs_ok_ = true;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* page_ = nullptr;
    sqlite3_stmt* other_page_ = nullptr;
    std::string owner_, other_;
};

void enter(const fs::path& dir) {
    rt::release_databases();
    fs::current_path(dir);
    setenv("VLMAN_LOCAL_DIR", (dir / "local").c_str(), 1);
    dict::clear_program_data();
}

using Step = std::function<void(rt::testing::Driver&, rt::testing::WindowHandle&, const ListCase&)>;

// `alternating`: the raw pages alternate between the other owner's and the
// owner's rows, as the hand-over's do.
// `raw_step`, when given, is the raw side's work for one engine step in
// place of `raw_pages` pages.
void compare(benchmark::State& state, const ListCase& c, int count, int raw_pages, const Step& engine,
             bool alternating = false, const std::function<void(Raw&, int rows)>& raw_step = {}) {
    const fs::path dir = c.data();
    enter(dir);
    ui::choose_lists({.review = true, .face = "Arial"});
    rt::testing::Driver d;
    // The test driver's copy of every window opened is the tests' look
    // back, neither the program's work nor the raw side's.
    d.record_opened_windows(false);
    d.start([&c] { c.open(c.owner); });
    auto w = d.window(c.title);
    const int rows = w.window()->control(c.list).items;
    Raw r(dir, c, rt::detail::testing::cache_size(rt::table(*dict::find_table(c.table))));
    if (!r.ok()) {
        state.SkipWithError(r.error());
        w.close();
        return;
    }
    std::vector<double> engine_us, raw_us, ratio;
    for (auto _ : state) {
        for (int round = 0; round < rounds(); ++round) {
            const auto raw_batch = [&] {
                const auto t0 = Clock::now();
                for (int k = 0; k < count; ++k) {
                    if (raw_step) raw_step(r, rows);
                    else
                        for (int p = 0; p < raw_pages; ++p) r.page(rows, alternating && p % 2 == 0);
                }
                return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / count;
            };
            const auto engine_batch = [&] {
                const auto t0 = Clock::now();
                for (int k = 0; k < count; ++k) engine(d, w, c);
                return std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / count;
            };
            const auto [a, b] = benchsupport::in_turn(round, raw_batch, engine_batch);
            raw_us.push_back(a);
            engine_us.push_back(b);
            ratio.push_back(b / a);
        }
    }
    state.counters["engine_us"] = median(engine_us);
    state.counters["raw_us"] = median(raw_us);
    state.counters["ratio"] = median(ratio);
    state.counters["rows"] = w.rows(c.list);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    state.counters["peak_rss_kb"] = static_cast<double>(u.ru_maxrss);
    w.close();
    ui::choose_lists({});
}

ListCase list_of(const benchmark::State& state) {
    const bool with_rows = state.range(1) != 0;
    return state.range(0) == 0 ? archive(with_rows) : printer_list(with_rows);
}

// The window closed and opened again: a first page and the thumb's ends.
void BM_Open(benchmark::State& state) {
    compare(state, list_of(state), 20, 3, [](rt::testing::Driver& d, rt::testing::WindowHandle& w, const ListCase& c) {
        w.close();
        const std::string owner = c.owner;
        const auto open = c.open;
        rt::start([open, owner] { open(owner); });
        d.run();
        w = d.window(c.title);
    });
}

// The owner's rows make one page at most: page down to the end and back.
void BM_ToEndAndBack(benchmark::State& state) {
    compare(state, list_of(state), 100, 2, [](rt::testing::Driver&, rt::testing::WindowHandle& w, const ListCase& c) {
        w.scroll(c.list, rt::Event::PageDown);
        w.scroll(c.list, rt::Event::ScrollTop);
    });
}

// Each tab once and back to the first: a page and the thumb's ends each;
// the raw side reads each tab's page in its order, and its ends where the
// thumb has stops and the page does not hold every row.
void BM_Tabs(benchmark::State& state) {
    const ListCase c = list_of(state);
    compare(
        state, c, 20, c.tabs + 1,
        [](rt::testing::Driver&, rt::testing::WindowHandle& w, const ListCase& l) {
            for (int tab = 2; tab <= l.tabs; ++tab) w.choose(l.sheet, tab);
            w.choose(l.sheet, 1);
        },
        false,
        [&c](Raw& r, int rows) {
            for (int tab = 2; tab <= c.tabs; ++tab) r.tab(tab, rows);
            r.tab(1, rows);
        });
}

// Another caller's start hands over the other owner, then one hands back.
void BM_HandOver(benchmark::State& state) {
    compare(
        state, list_of(state), 20, 2,
        [](rt::testing::Driver& d, rt::testing::WindowHandle&, const ListCase& c) {
            const auto open = c.open;
            for (const std::string& owner : {c.other, c.owner}) {
                rt::start([open, owner] { open(owner); });
                d.run();
            }
        },
        true);
}

}  // namespace

// Arguments: the list (0 ARCHHPDK3, 1 ILNDPRTR1), and whether its owner has rows.
#define ROW ->Args({0, 1})->Args({0, 0})->Args({1, 1})->Args({1, 0})->Iterations(1)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Open) ROW;
BENCHMARK(BM_ToEndAndBack) ROW;
BENCHMARK(BM_Tabs) ROW;
BENCHMARK(BM_HandOver) ROW;
