// A help page's file name from a window's help keyword, by the rule
// CONTRIBUTING states: lower-cased, each run of other characters between
// letters and digits one "-", other characters at either end dropped.
#include <gtest/gtest.h>

#include "runtime/gui/help_window.h"

namespace {

TEST(HelpPage, TheKeywordLowerCasedWithEachRunOfOtherCharactersOneDash) {
    struct Case {
        const char* keyword;
        const char* file;
    };
    for (const Case& c : {Case{"Foo Systems", "foo-systems.html"},
                          Case{"Update Workstation Assets", "update-workstation-assets.html"},
                          Case{"  (Printers) ", "printers.html"},
                          Case{"IP -- Address/2", "ip-address-2.html"},
                          Case{"Tickets...", "tickets.html"},
                          Case{"VLMGUIDE", "vlmguide.html"},
                          Case{"Café Menü", "caf-men.html"}}) {  // letters outside a to z are other characters
        EXPECT_EQ(rt::gui::help_page("/doc", c.keyword), std::filesystem::path("/doc") / c.file) << c.keyword;
    }
}

}  // namespace
