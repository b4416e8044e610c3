#pragma once
// Builders of a layout's figures for decisiontest::shows(), for layouts
// whose report font is not the 10 point of most families: each text in the
// size and weight its layout gives, and a field that its picture alone makes
// as wide as it is, checked inside that width.
#include <string_view>

#include "runtime/fonts/metrics.h"
#include "runtime/report/report.h"
#include "tests/decision/harness.h"

namespace decisiontest {

struct Figures {
    int points;  // the report font's
    int caption_y, detail_y;

    Placed header(const char* text, int x, int y, int size, bool bold = false, bool italic = false, int box = 0) const {
        return {Placed::Band::Header, text, x, y, size, bold, italic, box};
    }
    Placed caption(const char* text, int x) const { return {Placed::Band::Header, text, x, caption_y, points, true}; }
    Placed field(const char* text, int x, int box = 0) const {
        return {Placed::Band::Detail, text, x, detail_y, points, false, false, box};
    }
    // Centred or right-aligned in the width its picture needs.
    Placed aligned(const char* text, int x, std::string_view picture) const {
        const rt::fonts::Font font{"Arial", static_cast<double>(points), false, false};
        return field(text, x, rt::report::picture_width(font, picture));
    }
    static Placed rule(int from, int to) { return {Placed::Band::Rule, nullptr, from, to}; }
};

}  // namespace decisiontest
