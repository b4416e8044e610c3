// The layout check on pages made for it: a rule or a box edge through a
// line of text is a fault wherever it crosses the text; one clear of it is
// not.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "runtime/fonts/metrics.h"
#include "runtime/report/page_image.h"
#include "runtime/report/report.h"
#include "tests/support/layout_check.h"

namespace {

using rt::report::PageWriter;

// A landscape page with a caption line and a detail line under it, as a
// list report prints them, and what the case draws besides.
std::vector<std::string> faults_with(const std::function<void(PageWriter&)>& draw) {
    PageWriter w(11000, 8500);
    const rt::fonts::Font caption{"Arial", 8, true}, detail{"Arial", 8};
    w.text(604, 1438, caption, "Name");
    w.text(6646, 1438, caption, "System");
    w.text(604, 1604, detail, "\xC9TIENNE-SERVEUR");  // in the code page
    w.text(6646, 1604, detail, "ALPHA-NET");
    draw(w);
    const auto page = rt::report::read_page(w.finish());
    if (!page) {
        ADD_FAILURE() << "unreadable page";
        return {};
    }
    return testsupport::layout_faults("Server System Profiles Report - By System", *page, {});
}

TEST(LayoutCheck, ARuleOrBoxEdgeThroughTextIsAFault) {
    struct Case {
        const char* what;
        std::function<void(PageWriter&)> draw;
        const char* fault;  // a part of the one fault; none expected when empty
    };
    const Case cases[] = {
        {"a rule through the detail line", [](PageWriter& w) { w.line(604, 1646, 10396, 1646); },
         "the rule from (604, 1646) to (10396, 1646) crosses \"ÉTIENNE-SERVEUR\" at x 604"},
        {"a rule through the captions' descenders", [](PageWriter& w) { w.line(6000, 1555, 8000, 1555); },
         "crosses \"System\" at x 6646"},
        {"a box whose top edge runs through a line",
         [](PageWriter& w) {
             w.box({6500, 1650, 8000, 2000});
         },
         "the box from (6500, 1650) to (8000, 2000) crosses \"ALPHA-NET\""},
        {"a box edge down through a text",
         [](PageWriter& w) {
             w.box({5000, 1300, 7000, 2000});
         },
         "crosses \"System\""},
        {"the rule between captions and detail", [](PageWriter& w) { w.line(604, 1583, 10396, 1583); }, ""},
        {"a box round the detail line",
         [](PageWriter& w) {
             w.box({500, 1590, 10500, 1750});
         },
         ""},
        {"a rule clear of every text beside them", [](PageWriter& w) { w.line(4000, 1000, 4000, 3000); }, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto faults = faults_with(c.draw);
        if (*c.fault == '\0') {
            EXPECT_TRUE(faults.empty()) << faults.front();
            continue;
        }
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        EXPECT_NE(all.find(c.fault), std::string::npos) << all;
    }
}

}  // namespace
