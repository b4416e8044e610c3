#pragma once
// Page lists made by the report engine for the preview and viewer tests, a
// printer that records its jobs, and readings of the created controls.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/window.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/report/report.h"
#include "runtime/testing/driver.h"

namespace viewertest {

// A letter page with a page counter in its header and five detail lines,
// "Line 1" .. "Line 5n" over n pages.
struct Pages {
    explicit Pages(int n, bool landscape = false) {
        report.title = "Server Assets Report";
        if (landscape) report.orientation = rt::report::Orientation::Landscape;
        report.area_x = 1000;
        report.area_y = 1500;
        report.area_height = 1000;
        report.header = rt::report::Band{500, 500, 7500, 600, {}, {}};
        report.header.string("Server Assets", 0, 0);
        report.header.string(std::string(rt::report::kPagePlaceholder), 5000, 0);
        rt::report::Band detail{0, 0, 6000, 200, {}, {}};
        detail.field(rt::report::bind_text(line), "@s20", 0, 0);
        report.details.push_back(detail);
        run = std::make_unique<rt::report::ReportRun>(report);
        run->open(&list);
        for (int i = 1; i <= 5 * n; ++i) {
            line = "Line " + std::to_string(i);
            run->print(0);
        }
        run->end_page();
        original = list;
    }
    // The page number (from 1) of a page file of the original list; 0 when none.
    int number(const std::string& file) const {
        auto it = std::find(original.begin(), original.end(), file);
        return it == original.end() ? 0 : static_cast<int>(it - original.begin()) + 1;
    }
    std::vector<int> numbers(const std::vector<std::string>& files) const {
        std::vector<int> out;
        for (const auto& f : files) out.push_back(number(f));
        return out;
    }

    rt::report::Report report;
    std::string line;
    std::vector<std::string> list, original;
    std::unique_ptr<rt::report::ReportRun> run;
};

class RecordingPrinter : public rt::report::Printer {
public:
    RecordingPrinter() { rt::report::set_current_printer(this); }
    ~RecordingPrinter() override { rt::report::set_current_printer(nullptr); }
    bool print(const rt::report::PrintJob& job) override {
        jobs.push_back(job);
        return true;
    }
    std::string device_name() const override { return "Office Laser"; }
    std::vector<rt::report::PrintJob> jobs;
};

// The image controls made at run time that exist now, in order: the
// thumbnails by number, or the zoomed page alone.
inline std::vector<int> images(const rt::testing::WindowHandle& w, int first_created) {
    std::vector<int> out;
    for (int n = first_created; n <= w.window()->count(); ++n) {
        const auto& c = w.control(n);
        if (c.exists && c.def.kind == rt::ControlKind::Image) out.push_back(n);
    }
    return out;
}

// The thumbnails that show a page, by the page file each shows.
inline std::vector<std::string> shown_pages(const rt::testing::WindowHandle& w, int first_created) {
    std::vector<std::string> out;
    for (int n : images(w, first_created))
        if (!w.control(n).def.hidden) out.push_back(w.control(n).def.text);
    return out;
}

}  // namespace viewertest
