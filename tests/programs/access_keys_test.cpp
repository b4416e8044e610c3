// Each menu of every program's frame gives its items distinct access keys,
// so that Alt and a letter, then a letter, lead to one item only.
#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/services/signon.h"
#include "programs/vlmadmin/vlmadmin.h"
#include "programs/vlmasset/vlmasset.h"
#include "programs/vlmdespt/vlmdespt.h"
#include "programs/vlmservc/vlmservc.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"
#include "tests/service/site.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;

std::string plain(const std::string& text) {
    std::string out;
    for (char c : text)
        if (c != '&') out += c;
    return out;
}

// "menu > item" for each item whose letter another item of its menu has.
void clashes(const std::vector<rt::MenuItemDef>& items, const std::string& where, std::vector<std::string>& out) {
    std::map<char, std::string> taken;
    for (const rt::MenuItemDef& m : items) {
        const auto amp = m.text.find('&');
        if (amp != std::string::npos && amp + 1 < m.text.size()) {
            const char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(m.text[amp + 1])));
            const auto [at, fresh] = taken.emplace(letter, plain(m.text));
            if (!fresh) out.push_back(where + plain(m.text) + " and " + at->second + ": " + letter);
        }
        clashes(m.items, where + plain(m.text) + " > ", out);
    }
}

struct Program {
    const char* name;
    std::function<void()> init;
    void (*main)();
    const char* frame;
};

TEST(AccessKeys, NoTwoItemsOfOneMenuShareTheirLetter) {
    testsupport::TempWorkspace ws;
    unsetenv(services::handover::kEnvironment);
    site::prepare();
    const Program programs[] = {
        {"vlmasset", vlmasset_init, _main, vlmasset::kFrameTitle},
        {"vlmservc", vlmservc::init, vlmservc::_main, vlmservc::kFrameTitle},
        {"vlmadmin", vlmadmin::init, vlmadmin::_main, vlmadmin::kFrameTitle},
        {"vlmsystm", vlmsystm::init, vlmsystm::_main, vlmsystm::kFrameTitle},
        {"vlmdespt", vlmdespt::init, vlmdespt::_main, vlmdespt::kFrameTitle},
    };
    for (const Program& p : programs) {
        Driver d;
        p.init();
        d.start(p.main);
        std::vector<std::string> found;
        clashes(d.window(p.frame).window()->def().menus, "", found);
        EXPECT_TRUE(found.empty()) << p.name << ": " << testing::PrintToString(found);
    }
}

}  // namespace
