#pragma once
// The pocket calculator an update form opens for a money or quantity field.
#include <cstdint>
#include <string_view>

#include "runtime/core/events.h"

// Answers the value on the display when the calculator closes. A title that
// is not blank replaces "Calculator"; a starting value other than 0 is put on
// the display; a flat-buttons argument other than 0 makes every button flat.
// Modal on the caller's thread.
double TINCALCULATORSTYLE2(std::string_view title = {}, double start = 0, std::uint8_t flat = 0);

// Control numbers of the calculator window; the pending operation is held as
// the number of its button.
namespace tincalculator {
constexpr int ZERO = 1;  // ZERO + d is the digit d
constexpr int DECIMAL = 11;
constexpr int CLEAR = 12;
constexpr int PI = 13;
constexpr int SIGN = 14;
constexpr int SQUARE = 15;
constexpr int ROOT = 16;
constexpr int RECIPRICAL = 17;
constexpr int TENTIMES = 18;
constexpr int PERCENT = 19;
constexpr int LOG = 20;
constexpr int LN = 21;
constexpr int RECALL = 22;
constexpr int STORE = 23;
constexpr int ACCUMULATE = 24;
constexpr int ADD = 25;
constexpr int SUBTRACT = 26;
constexpr int MULTIPLY = 27;
constexpr int DIVIDE = 28;
constexpr int POWER = 29;
constexpr int EQUAL = 30;  // also "no operation pending"
constexpr int EXIT = 31;
constexpr int COPY = 32;
constexpr int MEMORY = 33;
constexpr int NUMBER = 34;

constexpr int WIDTH = 16;  // characters of the display

// Key codes of the numeric keypad.
namespace keypad {
constexpr int ZERO = rt::key::Pad0;  // ZERO + d is the digit d
constexpr int MULTIPLY = rt::key::PadMultiply;
constexpr int ADD = rt::key::PadAdd;
constexpr int SUBTRACT = rt::key::PadSubtract;
constexpr int POINT = rt::key::PadPoint;
constexpr int DIVIDE = rt::key::PadDivide;
}  // namespace keypad
constexpr int F4 = 115;
}  // namespace tincalculator
