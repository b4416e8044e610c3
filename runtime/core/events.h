#pragma once
// Events a procedure's window loop receives, and the key codes that come with
// them. The numbers are the ones procedures test against.
#include <cstdint>

namespace rt {

enum class Event : int {
    None = 0,
    Accepted = 1,
    NewSelection = 2,
    ScrollUp = 3,
    ScrollDown = 4,
    PageUp = 5,
    PageDown = 6,
    ScrollTop = 7,
    ScrollBottom = 8,
    AlertKey = 15,
    ScrollDrag = 20,
    TabChanging = 21,
    Rejected = 26,
    Selected = 257,
    CloseWindow = 513,
    CloseDown = 514,
    OpenWindow = 515,
    LoseFocus = 517,
    GainFocus = 518,
    Timer = 523,
    Completed = 549,
    Moved = 560,
    Sized = 561,
};

// Key codes: a key's own code plus modifier bits; mouse keys have small codes.
namespace key {
constexpr int Shift = 0x100;
constexpr int Ctrl = 0x200;
constexpr int Alt = 0x400;

constexpr int MouseLeft = 1;
constexpr int MouseRight = 2;
constexpr int MouseCenter = 3;
constexpr int MouseLeft2 = 5;  // double click
constexpr int MouseRight2 = 6;

constexpr int Backspace = 8;
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Esc = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
// The numeric keypad: its own codes, apart from the main keyboard's.
constexpr int Pad0 = 96;  // Pad0 + d is the digit d
constexpr int Pad9 = 105;
constexpr int PadMultiply = 106;
constexpr int PadAdd = 107;
constexpr int PadSubtract = 109;
constexpr int PadPoint = 110;
constexpr int PadDivide = 111;
constexpr int F1 = 112;
constexpr int Quote = 0xDE;  // the ' key

constexpr int CtrlEnter = Ctrl + Enter;
constexpr int CtrlEsc = Ctrl + Esc;
constexpr int CtrlQuote = Ctrl + Quote;  // 734

// The main keyboard's key for a keypad key (modifiers kept); other codes as
// they are.
constexpr int main_of_pad(int code) {
    int k = code & 0xFF, mods = code & ~0xFF;
    if (k >= Pad0 && k <= Pad9) return mods | ('0' + k - Pad0);
    switch (k) {
    case PadMultiply: return mods | '*';
    case PadAdd: return mods | '+';
    case PadSubtract: return mods | '-';
    case PadPoint: return mods | '.';
    case PadDivide: return mods | '/';
    default: return code;
    }
}

// Key code of a character key typed as it stands ('a' and 'A' both give 'A').
constexpr int of_char(char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : static_cast<unsigned char>(c); }
}  // namespace key

struct EventInfo {
    Event event = Event::None;
    int control = 0;   // control number; 0 = the window itself
    int keycode = 0;   // key that raised it, if any
    char character = 0;  // the character typed with an alerted key, if any
};

}  // namespace rt
