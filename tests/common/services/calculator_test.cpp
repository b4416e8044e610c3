// The pocket calculator, driven button by button and key by key; what the
// display shows, what reaches the clipboard and what the form gets back.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <sstream>
#include <string>

#include "common/services/calculator.h"
#include "runtime/core/window.h"
#include "runtime/testing/driver.h"

namespace {

namespace tc = tincalculator;
using rt::testing::Driver;
using rt::testing::WindowHandle;

class Calculator {
public:
    explicit Calculator(std::string title = {}, double start = 0, std::uint8_t flat = 0) {
        d.start([this, title, start, flat] { result = TINCALCULATORSTYLE2(title, start, flat); });
        w = d.window_of_thread(1);
    }

    // Presses the buttons named in `keys`, separated by blanks: digits, ".",
    // "+", "-", "x", "/", "=", "%", "exp", "CE", "pi", "+/-", "sq", "root",
    // "1/x", "10X", "lg", "ln", "MR", "M", "M+", "copy", "exit".
    void press(const std::string& keys) {
        static const std::map<std::string, int> named = {
            {".", tc::DECIMAL}, {"CE", tc::CLEAR},       {"pi", tc::PI},        {"+/-", tc::SIGN},
            {"sq", tc::SQUARE}, {"root", tc::ROOT},      {"1/x", tc::RECIPRICAL}, {"10X", tc::TENTIMES},
            {"%", tc::PERCENT}, {"lg", tc::LOG},         {"ln", tc::LN},        {"MR", tc::RECALL},
            {"M", tc::STORE},   {"M+", tc::ACCUMULATE},  {"+", tc::ADD},       {"-", tc::SUBTRACT},
            {"x", tc::MULTIPLY}, {"/", tc::DIVIDE},      {"exp", tc::POWER},   {"=", tc::EQUAL},
            {"copy", tc::COPY}, {"exit", tc::EXIT}};
        std::istringstream in(keys);
        std::string k;
        while (in >> k) {
            if (k.size() == 1 && k[0] >= '0' && k[0] <= '9') {
                w.press(tc::ZERO + (k[0] - '0'));
            } else if (auto it = named.find(k); it != named.end()) {
                w.press(it->second);
            } else {
                ADD_FAILURE() << "no button " << k;
            }
        }
    }
    std::string display() const { return w.text(tc::NUMBER); }
    std::string memory() const { return w.text(tc::MEMORY); }
    // The window lives on the procedure's stack: ask the runtime, not the handle.
    bool open() const { return !d.titles().empty(); }

    Driver d;
    WindowHandle w;
    std::optional<double> result;
};

TEST(Calculator, OperationsChainingAndPercent) {
    struct Case {
        double start;
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        {0, "1 2 + 3 =", "15"},
        {0, "1 2 + 3 + 4 =", "19"},             // chain: each operator completes the one pending
        {0, "1 0 - 4 x 3 / 2 =", "9"},
        {0, "2 0 0 + 1 0 %", "220"},            // the 10 becomes 20 and the addition completes
        {0, "2 0 0 - 1 0 %", "180"},
        {0, "2 0 0 x 1 0 %", "4000"},
        {0, "2 exp 3 =", "8"},
        {0, "2 exp 1 0 %", "0.2"},              // the power is dropped
        {0, "5 %", "5"},                        // nothing pending: nothing to take a percent of
        {0, "5 / 0 =", "0"},
        {0, "5 / 0 + 2 =", "2"},                // the division by 0 was dropped
        {0, "2 + 3 sq", "25"},                  // the addition completes first
        {0, "9 root", "3"},
        {0, "4 1/x", "0.25"},
        {0, "0 1/x", "0"},
        {0, "7 10X", "70"},
        {0, "3 +/-", "-3"},
        {0, "1 0 0 0 lg", "3"},
        {0, "1 ln", "0"},
        {0, "pi", "3.141592654"},
        {0, "pi 2", "2"},                       // pi ends its number
        {0, ". 5", "0.5"},
        {0, "1 . 2 5 x 4 =", "5"},
        {0, "5 + CE", "0"},                     // CE right after an operator cancels it ...
        {0, "5 + CE 4 =", "4"},
        {0, "5 + 3 CE", "5"},                   // ... later it completes it with 0
        {0, "= 7", "7"},
        {12.5, "", "12.5"},
        {12.5, "1", "12.51"},                   // typing goes on from the starting value
        {12.5, "+ 1 =", "13.5"},
        {-3, "", "-3"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::string("start ") + std::to_string(k.start) + ", keys \"" + k.keys + "\"");
        Calculator c({}, k.start);
        c.press(k.keys);
        EXPECT_EQ(c.display(), k.display);
    }
}

TEST(Calculator, TheDisplayNeverShowsACutOffNumber) {
    struct Case {
        const char* keys;
        const char* display;
    };
    const Case cases[] = {
        {"1 / 3 =", "0.33333333333333"},          // rounded to the width
        {"2 / 3 =", "0.66666666666667"},
        {"2 exp 6 4 =", "1.8446744074e+19"},      // 18446744073709551616 is wider than 16
        {"9 9 9 9 9 9 9 9 x 1 0 0 0 0 0 0 0 =", "999999990000000"},
        {"1 2 3 4 5 6 7 8 9 x 1 0 0 0 0 0 0 0 0 0 =", "1.23456789e+17"},
        {"0 . 0 0 0 0 0 0 0 0 0 1 x 0 . 0 0 0 0 0 0 3 =", "3e-17"},
        {"1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9", "1234567890123456"},  // typing stops at the width
        {"0 . 1 + 0 . 2 =", "0.3"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.keys);
        Calculator c;
        c.press(k.keys);
        EXPECT_EQ(c.display(), k.display);
        EXPECT_LE(c.display().size(), 16u);
    }
}

TEST(Calculator, ValuesWithoutAResultShowErrorAndTheNextNumberStartsAfresh) {
    const char* cases[] = {
        "4 +/- root",
        "0 lg",
        "5 +/- lg",
        "0 ln",
        "2 +/- ln",
        "1 0 exp 4 0 0 =",   // beyond what a REAL holds
        "8 +/- exp . 5 =",   // an even root of a negative number
    };
    for (const char* keys : cases) {
        SCOPED_TRACE(keys);
        Calculator c;
        c.press(keys);
        EXPECT_EQ(c.display(), "Error");
        c.press("6 + 1 =");
        EXPECT_EQ(c.display(), "7");
    }
    Calculator c;
    c.press("4 +/- root exit");
    ASSERT_TRUE(c.result);
    EXPECT_EQ(*c.result, 0);
}

TEST(Calculator, MemoryStoresAddsAndRecalls) {
    Calculator c;
    EXPECT_EQ(c.memory(), "0");
    c.press("2 + 3 M");          // M completes the addition and stores its result
    EXPECT_EQ(c.memory(), "5");
    EXPECT_EQ(c.display(), "5");
    c.press("1 . 5 M+");
    EXPECT_EQ(c.memory(), "6.5");
    c.press("CE MR");
    EXPECT_EQ(c.display(), "6.5");
    c.press("1 0 x MR =");       // a recalled value is an operand like a typed one
    EXPECT_EQ(c.display(), "65");
    EXPECT_EQ(c.memory(), "6.5");
}

TEST(Calculator, CopyPutsTheDisplayOnTheClipboardThenCompletes) {
    Calculator c;
    c.press("5 + 3 copy");
    EXPECT_EQ(c.d.clipboard(), "3");
    EXPECT_EQ(c.display(), "8");
    c.w.key(0, rt::key::Alt + 'C');
    EXPECT_EQ(c.d.clipboard(), "8");
}

TEST(Calculator, KeypadAndEnterWorkLikeTheButtons) {
    Calculator c;
    for (int k : {tc::keypad::ZERO + 1, tc::keypad::ZERO + 2, tc::keypad::ADD, tc::keypad::ZERO + 3,
                  tc::keypad::POINT, tc::keypad::ZERO + 5, rt::key::Enter})
        c.w.key(0, k);
    EXPECT_EQ(c.display(), "15.5");
    for (int k : {tc::keypad::MULTIPLY, tc::keypad::ZERO + 2, tc::keypad::SUBTRACT, tc::keypad::ZERO + 1,
                  tc::keypad::DIVIDE, tc::keypad::ZERO + 4, rt::key::Enter})
        c.w.key(0, k);
    EXPECT_EQ(c.display(), "7.5");
    c.w.key(0, rt::key::Alt + tc::F4);
    EXPECT_FALSE(c.open());
    ASSERT_TRUE(c.result);
    EXPECT_EQ(*c.result, 7.5);
}

TEST(Calculator, ClosingReturnsTheDisplayAsItStands) {
    struct Case {
        double start;
        const char* keys;
        double result;
    };
    const Case cases[] = {
        {0, "", 0},                    // the display is empty
        {0, "1 2 + 3 =", 15},
        {0, "5 + 3", 3},               // leaving does not complete what is pending
        {0, "1 . 2 . 5", 1.2},         // a second point ends the number read back
        {1234.56, "", 1234.56},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.keys);
        {
            Calculator c({}, k.start);
            c.press(k.keys);
            if (*k.keys == 0 && k.start == 0) {
                EXPECT_EQ(c.display(), "");
            }
            c.press("exit");
            EXPECT_FALSE(c.open());
            ASSERT_TRUE(c.result);
            EXPECT_EQ(*c.result, k.result);
        }
        {
            Calculator c({}, k.start);
            c.press(k.keys);
            c.w.close();
            ASSERT_TRUE(c.result);
            EXPECT_EQ(*c.result, k.result);
        }
    }
}

TEST(Calculator, TitleAndFlatButtons) {
    {
        Calculator c("Estimated Cost");
        EXPECT_TRUE(c.d.has_window("Estimated Cost"));
    }
    {
        Calculator c("   ");
        EXPECT_TRUE(c.d.has_window("Calculator"));
        EXPECT_FALSE(c.w.control(tc::ADD).def.flat);
        EXPECT_EQ(c.w.control(tc::ADD).def.icon, "");
    }
    {
        Calculator c({}, 0, 1);
        EXPECT_TRUE(c.d.has_window("Calculator"));
        for (int n = tc::ZERO; n <= tc::COPY; ++n) {
            EXPECT_TRUE(c.w.control(n).def.flat) << n;
            EXPECT_FALSE(c.w.control(n).def.icon.empty()) << n;
        }
        EXPECT_EQ(c.w.control(tc::ADD).def.icon, "Blank.ico");
        EXPECT_NE(c.w.control(tc::EXIT).def.icon, "Blank.ico");
    }
}

// The request form's estimated cost: the calculator opened with an empty title and 0.
TEST(Calculator, AFormStoresTheResultInItsField) {
    Driver d;
    double cost = 120;
    d.start([&] {
        rt::WindowDef def;
        def.title = "Form";
        int field = def.add(rt::def::entry("@n$11.2", cost));
        int calculator = def.add(rt::def::button("..."));
        rt::Window w(def);
        w.open();
        while (w.accept())
            if (w.event() == rt::Event::Accepted && w.field() == calculator) {
                cost = TINCALCULATORSTYLE2("", 0);
                w.display(field);
            }
    });
    auto form = d.window("Form");
    form.press(2);
    auto calc = d.window("Calculator");
    EXPECT_FALSE(form.usable());
    EXPECT_EQ(calc.text(tc::NUMBER), "");
    for (int b : {tc::ZERO + 4, tc::ZERO + 9, tc::DECIMAL, tc::ZERO + 5, tc::MULTIPLY, tc::ZERO + 3, tc::EQUAL, tc::EXIT})
        calc.press(b);
    EXPECT_TRUE(form.usable());
    EXPECT_EQ(cost, 148.5);
    EXPECT_EQ(form.text(1), "    $148.50");
}

}  // namespace
