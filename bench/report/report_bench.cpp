// The report engine alone: rows per second from records in memory to page
// files on disk for a list report, and the same pages written without the
// layout, so that the cost of layout (pictures, measuring, aligning) is
// known. It reads no table: a report from its table to the viewer is
// measured in bench_report_kind and bench_decision_reports. The growth of
// the time per row comes from three sizes run in turn, the fixed start-up
// left out (BM_ListReportGrowth).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/support/dataset.h"
#include "runtime/fonts/metrics.h"
#include "runtime/report/page_image.h"
#include "runtime/report/report.h"
#include "runtime/values/fixed.h"

using namespace rt::report;

namespace {

struct Row {
    char name[20], model[40], serial[15], location[40];
    std::int32_t asset;
    double ip;
};

std::vector<Row> make_rows(int n) {
    std::vector<Row> rows(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        Row& r = rows[static_cast<std::size_t>(i)];
        rt::put_string(r.name, sizeof r.name, ("SERVER-" + std::to_string(i)));
        rt::put_string(r.model, sizeof r.model, ("PowerRack Model " + std::to_string(i % 97)));
        rt::put_string(r.serial, sizeof r.serial, ("SN" + std::to_string(1000000 + i)));
        rt::put_string(r.location, sizeof r.location, ("Building " + std::to_string(i % 13) + ", floor 2"));
        r.asset = i + 1;
        r.ip = 10'001'002'000.0 + i % 250;
    }
    return rows;
}

// The server list as the asset reports declare it.
struct ServerList {
    Row cur{};
    std::string company = "Example Company";
    Report report;
    ServerList() {
        report.title = "Server Assets Report";
        report.orientation = Orientation::Landscape;
        report.area_x = 1000, report.area_y = 1500, report.area_width = 9990, report.area_height = 6500;
        report.font = {"Times New Roman", 10, false, false};
        Band& h = report.header;
        h.x = 1000, h.y = 500, h.width = 9990, h.height = 1417;
        h.string("Date:", 208, 104);
        h.string("12/13/26", 521, 104);
        h.field(bind_text(company), "@s40", 2396, 208).at(4167).center().points(14).bold();
        h.string("Page:", 8438, 104);
        h.page_number("@N_3", 8750, 104).at(313).right();
        h.string("Server Assets Report", 2396, 521).at(4167).center().points(14).bold().italic();
        for (auto [t, x] : {std::pair{"Name", 208}, {"Model", 2083}, {"Asset", 4542}, {"Serial", 5021},
                            {"IP Address", 6260}, {"Location", 7198}})
            h.string(t, x, 938);
        h.line(0, 1146, 9063, 1146);
        Band& d = report.details.emplace_back();
        d.height = 354;
        d.field(bind_text(cur.name, sizeof cur.name), "@s25", 208, 208).at(1563);
        d.field(bind_text(cur.model, sizeof cur.model), "@s35", 2083, 208).at(2188);
        d.field(bind_number(cur.asset), "@n_6b", 4375, 208).at(500).right();
        d.field(bind_text(cur.serial, sizeof cur.serial), "@s15", 5010, 208);
        d.field(bind_number(cur.ip), "@p<<#.<<#.<<#.<<#p", 6063, 208);
        d.field(bind_text(cur.location, sizeof cur.location), "@s30", 7188, 208).at(1875);
    }
};

// One run of the list over `rows` to page files; the number of pages, 0
// when there is no temporary directory.
std::size_t list_to_pages(ServerList& list, const std::vector<Row>& rows) {
    std::vector<std::string> pages;
    ReportRun run(list.report);
    if (!run.open(&pages)) return 0;
    for (const Row& r : rows) {
        list.cur = r;
        run.print();
    }
    run.close();
    return pages.size();
}

void BM_ListReportToPageFiles(benchmark::State& state) {
    const auto rows = make_rows(static_cast<int>(state.range(0)));
    ServerList list;
    std::size_t pages_made = 0;
    for (auto _ : state)
        if ((pages_made = list_to_pages(list, rows)) == 0) return state.SkipWithError("no temporary directory");
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                  benchmark::Counter::kIsRate);
    state.counters["pages"] = static_cast<double>(pages_made);
}

// The time per row from the second size to the third, with the engine's
// fixed start-up left out: the three sizes in a turning order, seven
// rounds, `growth` the median of the rounds' slopes from the second size
// to the third over the first to the second, in processor time,
// `wall_growth` on the wall.
void BM_ListReportGrowth(benchmark::State& state) {
    constexpr int kRounds = 7;
    const std::int64_t least = state.range(0), few = state.range(1), many = state.range(2);
    const std::vector<std::vector<Row>> rows = {make_rows(static_cast<int>(least)), make_rows(static_cast<int>(few)),
                                                make_rows(static_cast<int>(many))};
    ServerList list;
    auto once = [&](std::int64_t n) {
        benchsupport::Run r;
        const auto& of = rows[n == least ? 0 : n == few ? 1 : 2];
        const auto t0 = std::chrono::steady_clock::now();
        const double c0 = benchsupport::process_cpu_s();
        if (list_to_pages(list, of) == 0) return r;
        r.cpu_s = benchsupport::process_cpu_s() - c0;
        r.wall_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        return r;
    };
    benchsupport::Slopes g;
    for (auto _ : state)
        if (!benchsupport::slopes(kRounds, once, least, few, many, g))
            return state.SkipWithError("no temporary directory");
    state.counters["growth"] = g.cpu_growth;
    state.counters["wall_growth"] = g.wall_growth;
    state.counters["rounds"] = kRounds;
}

// What the engine drew, read back from its pages, to be drawn again without
// any layout: the same texts, fonts, places, clips and rules.
struct Drawn {
    PageItem::Kind kind;
    int x, y, x2, y2;
    int font;  // index into the fonts
    bool clipped;
    Rect clip;
    std::string text;
};
struct DrawnPage {
    int width, height;
    std::vector<Drawn> items;
};

std::vector<DrawnPage> engine_pages(int rows, std::vector<rt::fonts::Font>& fonts) {
    const auto data = make_rows(rows);
    ServerList list;
    std::vector<std::string> files;
    ReportRun run(list.report);
    run.open(&files);
    for (const Row& r : data) {
        list.cur = r;
        run.print();
    }
    run.close();
    std::vector<DrawnPage> out;
    for (const std::string& f : files) {
        auto page = read_page_file(f);
        if (!page) continue;
        DrawnPage dp{page->width(), page->height(), {}};
        for (const PageItem& it : page->items) {
            int font = -1;
            if (it.kind == PageItem::Kind::Text) {
                rt::fonts::Font ft{it.font.face, -it.font.height * 72.0 / kUnitsPerInch, it.font.weight >= 600,
                                   it.font.italic};
                for (std::size_t i = 0; i < fonts.size() && font < 0; ++i)
                    if (fonts[i].face == ft.face && fonts[i].points == ft.points && fonts[i].bold == ft.bold &&
                        fonts[i].italic == ft.italic)
                        font = static_cast<int>(i);
                if (font < 0) {
                    fonts.push_back(ft);
                    font = static_cast<int>(fonts.size()) - 1;
                }
            }
            dp.items.push_back({it.kind, it.x, it.y, it.x2, it.y2, font, it.clipped, it.clip, it.text});
        }
        out.push_back(std::move(dp));
    }
    return out;
}

void BM_PageWritingOnly(benchmark::State& state) {
    std::vector<rt::fonts::Font> fonts;
    const std::vector<DrawnPage> pages = engine_pages(static_cast<int>(state.range(0)), fonts);
    const std::string dir = (std::filesystem::temp_directory_path() / "vlm-bench-pages").string();
    for (auto _ : state) {
        // A fresh directory, removed afterwards, as a report run does.
        std::filesystem::create_directories(dir);
        int page_no = 0;
        for (const DrawnPage& dp : pages) {
            PageWriter w(dp.width, dp.height);
            for (const Drawn& d : dp.items) {
                switch (d.kind) {
                case PageItem::Kind::Text:
                    w.text(d.x, d.y, fonts[static_cast<std::size_t>(d.font)], d.text, kBlack,
                           d.clipped ? &d.clip : nullptr);
                    break;
                case PageItem::Kind::Line:
                    w.line(d.x, d.y, d.x2, d.y2);
                    break;
                case PageItem::Kind::Box:
                case PageItem::Kind::Image:
                    break;  // only the page's own invisible frame
                }
            }
            const std::string bytes = w.finish();
            char name[32];
            std::snprintf(name, sizeof name, "/page%05d.wmf", ++page_no);
            std::ofstream(dir + name, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        std::filesystem::remove_all(dir);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                  benchmark::Counter::kIsRate);
    state.counters["pages"] = static_cast<double>(pages.size());
}

}  // namespace

BENCHMARK(BM_ListReportToPageFiles)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ListReportGrowth)->Args({1'000, 10'000, 100'000})->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageWritingOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
