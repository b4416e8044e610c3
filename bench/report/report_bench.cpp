// Rows per second from records in memory to page files on disk for a list
// report, and the same pages written without the layout, so that the cost of
// layout (pictures, measuring, aligning) is known.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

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

void BM_ListReportToPageFiles(benchmark::State& state) {
    const auto rows = make_rows(static_cast<int>(state.range(0)));
    ServerList list;
    std::size_t pages_made = 0;
    for (auto _ : state) {
        std::vector<std::string> pages;
        ReportRun run(list.report);
        if (!run.open(&pages)) state.SkipWithError("no temporary directory");
        for (const Row& r : rows) {
            list.cur = r;
            run.print();
        }
        run.close();
        pages_made = pages.size();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["rows/s"] = benchmark::Counter(static_cast<double>(state.iterations() * state.range(0)),
                                                  benchmark::Counter::kIsRate);
    state.counters["pages"] = static_cast<double>(pages_made);
}

// The same number of pages, texts and rules, already laid out.
void BM_PageWritingOnly(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    const rt::fonts::Font body{"Times New Roman", 10, false, false};
    const rt::fonts::Font big{"Times New Roman", 14, true, false};
    const std::vector<std::string> cells = {"SERVER-12345", "PowerRack Model 42", "12345", "SN1012345",
                                            " 10.  1.  2.  3", "Building 7, floor 2"};
    const int xs[] = {1208, 3083, 5600, 6010, 7063, 8188};
    const std::string dir = (std::filesystem::temp_directory_path() / "vlm-bench-pages").string();
    for (auto _ : state) {
        // A fresh directory, removed afterwards, as a report run does.
        std::filesystem::create_directories(dir);
        int page_no = 0;
        for (int row = 0; row < n;) {
            PageWriter w(11000, 8500);
            w.text(1208, 604, body, "Date:");
            w.text(1521, 604, body, "12/13/26");
            w.text(4500, 708, big, "Example Company");
            w.text(9438, 604, body, "Page:");
            w.text(9950, 604, body, std::to_string(page_no + 1));
            w.text(4300, 1021, big, "Server Assets Report");
            for (int c = 0; c < 6; ++c) w.text(xs[c], 1438, body, cells[static_cast<std::size_t>(c)]);
            w.line(1000, 1646, 10063, 1646);
            for (int k = 0; k < 18 && row < n; ++k, ++row)
                for (int c = 0; c < 6; ++c)
                    w.text(xs[c], 1708 + 354 * k, body, cells[static_cast<std::size_t>(c)]);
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
}

}  // namespace

BENCHMARK(BM_ListReportToPageFiles)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PageWritingOnly)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond)->UseRealTime();
