/*
 * Runs a modal pocket calculator whose state is the text on its display. Digits and the point edit
 * that text, while the other buttons read it as a number, compute and write it back through
 * display_text. An operator button only stores itself and its left operand; the next button that
 * reaches Calculator::button carries the operation out. The number left on the display at closing
 * is the answer.
 */
#include "common/services/calculator.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"

namespace {

namespace tc = tincalculator;
namespace def = rt::def;

constexpr std::size_t kWidth = tc::WIDTH;
constexpr const char* kError = "Error";
// Passed to show() where a result does not exist; display_text turns whatever is not finite into
// kError.
constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

// Trailing zeros of a fraction (and a point left bare) say nothing.
std::string trim_fraction(std::string s) {
    // Without this test a whole number would lose its own zeros, 100 becoming 1.
    if (s.find('.') == std::string::npos) return s;
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
    return s;
}

// Plain notation with at most `places` decimals. Should the buffer not suffice, the answer is one
// character wider than the display, so the width tests in display_text reject it.
std::string fixed_text(double v, int places) {
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, places);
    if (r.ec != std::errc()) return std::string(kWidth + 1, '#');
    return trim_fraction(std::string(buf, r.ptr));
}

// Mantissa of `digits` significant digits and a short exponent: 3.25e-11, 1e+20.
std::string exponent_text(double v, int digits, int* exponent = nullptr) {
    // One digit stands before the point, hence digits - 1 decimals. The exponent is read back as a
    // number and written anew to drop its padding: 1e+05 becomes 1e+5. Callers that need only the
    // decimal magnitude take it through `exponent`.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, digits - 1);
    std::string s(buf, r.ptr);
    auto e = s.find('e');
    std::string mantissa = trim_fraction(s.substr(0, e));
    int x = std::stoi(s.substr(e + 1));
    if (exponent) *exponent = x;
    mantissa += 'e';
    mantissa += x < 0 ? '-' : '+';
    mantissa += std::to_string(std::abs(x));
    return mantissa;
}

// A result as the 16-character display shows it: plain digits where they fit,
// rounded to as many significant digits as the width allows (15 at most, all a
// REAL holds for sure), else in exponent form; never a cut-off number.
std::string display_text(double v) {
    if (!std::isfinite(v)) return kError;
    if (v == 0) return "0";
    // Whole numbers below 1e16 have at most 16 digits. A negative one with 16 digits needs 17
    // characters and goes on to the rounding below.
    if (v == std::trunc(v) && std::fabs(v) < 1e16) {
        std::string s = fixed_text(v, 0);
        if (s.size() <= kWidth) return s;
    }
    int magnitude = 0;
    // The magnitude is taken after rounding to 15 digits, so a value that rounds up to the next
    // power of ten is measured as that power.
    exponent_text(v, 15, &magnitude);
    int fixed_digits = 0;
    std::string fixed;
    // Finds the most significant digits that plain notation can show. One third has magnitude -1:
    // 15 digits make 17 characters, 14 digits make 16, so it shows as 0.33333333333333.
    for (int p = 15; p >= 1; --p) {
        std::string s = fixed_text(v, std::max(0, p - 1 - magnitude));
        if (s.size() <= kWidth && s != "0" && s != "-0") {
            fixed_digits = p;
            fixed = std::move(s);
            break;
        }
    }
    // Exponent form wins only if it keeps more digits than plain form did. 0.0000000123456789 fits
    // plainly with 7 digits, but 1.23456789e-8 keeps all nine and is shown instead.
    for (int p = 15; p > fixed_digits; --p) {
        std::string s = exponent_text(v, p);
        if (s.size() <= kWidth) return s;
    }
    return fixed.empty() ? kError : fixed;
}

// The display read as a number: its leading number, so that a display with a
// second point ("1.2.5") reads 1.2; anything else, "Error" among it, reads 0.
double display_value(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // Text that is no number and values too large for a double both end as 0, so an "Error"
    // display takes part in the next operation as 0.
    if (r.ec != std::errc() || !std::isfinite(v)) return 0;
    return v;
}

// Holds one calculator session. Results pass through NUMBER as text, so later steps work with the
// rounded display: 1 / 3 = followed by x 3 = gives 0.99999999999999.
class Calculator {
public:
    Calculator(std::string_view title, double start, std::uint8_t flat) : title_(title), start_(start), FLATONOFF(flat) {}
    double run();

private:
    rt::WindowDef window();
    void digit(int d);
    void point();
    void button(int b);
    double x() const { return display_value(NUMBER); }
    void show(double v) { NUMBER = display_text(v); }

    std::string title_;
    double start_;
    std::string NUMBER;
    double OPERAND = 0;
    // A button number from tincalculator; while it is not EQUAL, OPERAND holds the left side.
    int OPERATION = tc::EQUAL;
    double MEMORY = 0;
    std::string memory_shown = "0";
    // NEWNUMBER makes the next digit replace the display. DECIMAL says the point was pressed for
    // this number, DECIMALFLG that it is still to be written in front of the next digit.
    bool NEWNUMBER = false, DECIMAL = false, DECIMALFLG = false;
    std::uint8_t FLATONOFF;
    rt::Window* w = nullptr;
};

// Control numbers follow the order of adding, so the buttons, the memory and the display must be
// added in the order of the constants in tincalculator. The "Memory:" prompt comes last because it
// has no constant there.
rt::WindowDef Calculator::window() {
    rt::WindowDef d;
    d.title = "Calculator";
    d.at = rt::Rect{0, 0, 116, 192};
    d.flags = rt::Modal | rt::Centered | rt::SystemMenu;

    // Five columns of buttons below the display and the memory.
    auto at = [](int col, int row, int cols = 1, int rows = 1) {
        // Cells are 22 units apart and buttons 2 units smaller, which leaves the gap. A button two
        // columns wide is 42 units, covering the gap between them.
        return rt::Rect{4 + 22 * col, 34 + 22 * row, 22 * cols - 2, 22 * rows - 2};
    };
    auto add = [&](std::string text, rt::Rect r, std::string tip = {}, int key = 0) {
        auto b = def::button(std::move(text));
        b.at = r;
        b.tip = std::move(tip);
        b.key = key;
        d.add(b);
    };
    // The pi and root signs lie outside the code page; the symbol face draws them from 'p' and 0xD6.
    auto symbol = [&](int control) { d.controls[control - 1].font = rt::fonts::Font{"Symbol", d.font.points, false, false}; };

    // Column and row of each digit, indexed by the digit itself.
    static constexpr int digit_at[10][2] = {{0, 6}, {0, 5}, {1, 5}, {2, 5}, {0, 4}, {1, 4}, {2, 4}, {0, 3}, {1, 3}, {2, 3}};
    for (int n = 0; n <= 9; ++n) {
        std::string text = "&";
        text += static_cast<char>('0' + n);
        add(text, at(digit_at[n][0], digit_at[n][1], n == 0 ? 2 : 1), {}, tc::keypad::ZERO + n);
    }
    add(".", at(2, 6), {}, tc::keypad::POINT);
    add("CE", at(3, 0), "Clear");
    add("p", at(0, 2), "Pi");
    symbol(tc::PI);
    add("+/-", at(4, 3), "Change Sign");
    add("x\xB2", at(2, 1), "Value Squared");
    add("\xD6", at(3, 1), "Square Root");
    symbol(tc::ROOT);
    add("1/x", at(1, 2), "Reciprocal");
    add("10X", at(2, 2), "Multiply by 10");
    add("%", at(4, 2), "Percent");
    add(" lg", at(0, 1), "Base 10 Logarithm");
    add(" ln", at(1, 1), "Natural Logarithm");
    add("MR", at(0, 0), "Recall Memory");
    add("M", at(1, 0), "Store in Memory");
    add(" M+", at(2, 0), "Add to Memory");
    add("+", at(3, 5, 1, 2), "Add", tc::keypad::ADD);
    add("-", at(4, 4), "Subtract", tc::keypad::SUBTRACT);
    add("x", at(3, 4), "Multiply", tc::keypad::MULTIPLY);
    add("/", at(3, 3), "Divide", tc::keypad::DIVIDE);
    add(" exp", at(3, 2), "Exponent");
    add("=", at(4, 5, 1, 2), {}, rt::key::Enter);
    add({}, at(4, 0), "Exit", rt::key::Alt + tc::F4);
    d.controls[tc::EXIT - 1].icon = "VLMCLOSE.ICO";
    add({}, at(4, 1), "Copy to Clipboard", rt::key::Alt + 'C');
    d.controls[tc::COPY - 1].icon = "COPY.ICO";

    auto memory = def::string("@s16", memory_shown);
    memory.place(36, 21, 76, 9);
    d.add(memory);
    auto number = def::string("@s16", NUMBER);
    number.place(4, 4, 108, 14);
    number.font = rt::fonts::Font{"MS Sans Serif", 11, true, false};
    d.add(number);
    d.add(def::prompt("Memory:").place(4, 21, 30, 9));

    if (FLATONOFF != 0)
        for (auto& c : d.controls)
            if (c.kind == rt::ControlKind::Button) {
                c.flat = true;
                if (c.icon.empty()) c.icon = "Blank.ico";
            }
    return d;
}

void Calculator::digit(int d) {
    char c = static_cast<char>('0' + d);
    if (NEWNUMBER) {
        NUMBER = std::string(1, c);
        NEWNUMBER = false;
        DECIMAL = false;
        return;
    }
    if (DECIMAL) {
        // The point is written together with the digit after it: 1, point, 5 leaves "1" on the
        // display until the 5 makes it "1.5".
        if (DECIMALFLG) {
            NUMBER += '.';
            DECIMALFLG = false;
        }
    } else {
        DECIMALFLG = true;
    }
    NUMBER += c;
    if (NUMBER.size() > kWidth) NUMBER.resize(kWidth);
}

void Calculator::point() {
    DECIMAL = true;
    DECIMALFLG = true;
    // A number begun with the point gets a leading zero: point, 5 gives 0.5.
    if (NEWNUMBER) {
        NUMBER = std::string("0");
        NEWNUMBER = false;
    }
}

void Calculator::button(int b) {
    // Own preparation.
    if (b == tc::CLEAR) {
        // Pressed when no number is being typed, CE also drops the pending operation.
        if (NEWNUMBER) OPERATION = tc::EQUAL;
        NUMBER = std::string("0");
        NEWNUMBER = false;
    } else if (b == tc::COPY) {
        NEWNUMBER = false;
        rt::set_clipboard(NUMBER);
    }

    // The pending operation.
    if (OPERATION != tc::EQUAL) {
        // The percentage is taken of the left operand and then used as the right one: 200 + 10 %
        // shows 20 for a moment and ends as 220. With a pending power the percentage itself is the
        // result.
        if (b == tc::PERCENT) {
            show(x() * OPERAND / 100);
            if (OPERATION == tc::POWER) OPERATION = tc::EQUAL;
        }
        // Runs before the button's own action, so chains go from left to right without precedence:
        // 2 + 3 x 4 = gives 20, and 9 + 16 followed by the root gives 5.
        switch (OPERATION) {
        case tc::ADD: show(OPERAND + x()); break;
        case tc::SUBTRACT: show(OPERAND - x()); break;
        case tc::MULTIPLY: show(OPERAND * x()); break;
        case tc::DIVIDE:
            // Division by zero leaves the display as it is; the operation is dropped all the same.
            if (x() != 0) show(OPERAND / x());
            break;
        case tc::POWER: show(std::pow(OPERAND, x())); break;
        default: break;
        }
        OPERATION = tc::EQUAL;
    }

    // The button's own action. A root of a negative number and a logarithm of
    // a number not above 0 have no value: the display says so.
    double v = x();
    // Equals has no case here: completing the pending operation above is all it does.
    switch (b) {
    case tc::SIGN: show(v * -1); break;
    case tc::SQUARE: show(v * v); break;
    case tc::ROOT: show(v < 0 ? kNoValue : std::sqrt(v)); break;
    case tc::RECIPRICAL:
        if (v != 0) show(1 / v);
        break;
    case tc::TENTIMES: show(v * 10); break;
    case tc::LOG: show(v <= 0 ? kNoValue : std::log10(v)); break;
    case tc::LN: show(v <= 0 ? kNoValue : std::log(v)); break;
    case tc::STORE: MEMORY = v; break;
    case tc::ACCUMULATE: MEMORY += v; break;
    case tc::ADD: case tc::SUBTRACT: case tc::MULTIPLY: case tc::DIVIDE: case tc::POWER:
        OPERATION = b;
        OPERAND = v;
        break;
    default: break;
    }
    memory_shown = display_text(MEMORY);
    NEWNUMBER = true;
    DECIMALFLG = true;
}

double Calculator::run() {
    rt::Window window_(window());
    w = &window_;
    if (title_.find_first_not_of(' ') != std::string::npos) window_.props().title = title_;
    // A starting value counts as a number being typed, so digits extend it: 12 and then 5 gives
    // 125. Without one the display is empty until the first key, and closing then answers 0.
    if (start_ != 0) {
        NUMBER = display_text(start_);
        NEWNUMBER = false;
    } else {
        NEWNUMBER = true;
    }
    DECIMAL = false;
    OPERATION = tc::EQUAL;
    DECIMALFLG = true;
    window_.open();

    while (window_.accept()) {
        if (window_.event() != rt::Event::Accepted) continue;
        int b = window_.field();
        if (b >= tc::ZERO && b <= tc::ZERO + 9) digit(b - tc::ZERO);
        else if (b == tc::DECIMAL) point();
        else if (b == tc::PI) {
            // Pi and MR bypass button(), so a pending operation waits and takes them as its right
            // operand: 2 x Pi = gives 6.283185308.
            NUMBER = std::string("3.141592654");
            NEWNUMBER = true;
        } else if (b == tc::RECALL) {
            NUMBER = display_text(MEMORY);
        } else if (b == tc::EXIT) {
            window_.post(rt::Event::CloseWindow);
        } else if (b >= tc::CLEAR && b <= tc::COPY) {
            button(b);
        }
    }
    window_.close();
    // Closing does not complete a pending operation: 5 + 3 and Exit answers 3.
    return display_value(NUMBER);
}

}  // namespace

double TINCALCULATORSTYLE2(std::string_view title, double start, std::uint8_t flat) {
    return Calculator(title, start, flat).run();
}
