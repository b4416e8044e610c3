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

const Program kPrograms[] = {
    {"vlmasset", vlmasset_init, _main, vlmasset::kFrameTitle},
    {"vlmservc", vlmservc::init, vlmservc::_main, vlmservc::kFrameTitle},
    {"vlmadmin", vlmadmin::init, vlmadmin::_main, vlmadmin::kFrameTitle},
    {"vlmsystm", vlmsystm::init, vlmsystm::_main, vlmsystm::kFrameTitle},
    {"vlmdespt", vlmdespt::init, vlmdespt::_main, vlmdespt::kFrameTitle},
};

// Each program's frame menus, as its frame opens them.
void each_frames_menus(const std::function<void(const Program&, const std::vector<rt::MenuItemDef>&)>& check) {
    testsupport::TempWorkspace ws;
    unsetenv(services::handover::kEnvironment);
    site::prepare();
    for (const Program& p : kPrograms) {
        Driver d;
        p.init();
        d.start(p.main);
        check(p, d.window(p.frame).window()->def().menus);
    }
}

TEST(AccessKeys, NoTwoItemsOfOneMenuShareTheirLetter) {
    each_frames_menus([](const Program& p, const std::vector<rt::MenuItemDef>& menus) {
        std::vector<std::string> found;
        clashes(menus, "", found);
        EXPECT_TRUE(found.empty()) << p.name << ": " << testing::PrintToString(found);
    });
}

// The suite's help is its own window: no Help menu's status text names
// another help system, and the five read alike.
TEST(HelpMenu, StatusTextsReadAlikeInEveryProgram) {
    each_frames_menus([](const Program& p, const std::vector<rt::MenuItemDef>& menus) {
        const rt::MenuItemDef* help = nullptr;
        for (const rt::MenuItemDef& m : menus)
            if (m.text == "&Help") help = &m;
        ASSERT_NE(help, nullptr) << p.name;
        EXPECT_EQ(help->status_text, "Help") << p.name;
        std::string how_to;
        for (const rt::MenuItemDef& m : help->items) {
            EXPECT_EQ(m.status_text.find("Windows"), std::string::npos) << p.name << ": " << m.status_text;
            if (m.text == "&How to Use Help") how_to = m.status_text;
        }
        // vlmadmin's capital U is its own menu's text.
        const std::string expected = std::string(p.name) == "vlmadmin" ? "How to Use Help" : "How to use Help";
        EXPECT_EQ(how_to, expected) << p.name;
    });
}

}  // namespace
