/*
 * Checks the font measurements layout rests on: the family that stands in for a face, text widths
 * and line heights in thousandths of an inch, and the base units of a dialog. The tests pass fixed
 * faces and sizes to the functions of rt::fonts and compare exact numbers, or order two results
 * where only the relation matters. They share no state.
 */
#include "runtime/fonts/metrics.h"

#include <gtest/gtest.h>

using rt::fonts::Family;
using rt::fonts::Font;

namespace {

Font font(const char* face, double points, bool bold = false, bool italic = false) {
    return Font{face, points, bold, italic};
}

}  // namespace

TEST(FontFaces, MapOntoCarriedFamilies) {
    struct Case {
        const char* face;
        Family family;
    } cases[] = {
        {"MS Sans Serif", Family::Sans},   {"Arial", Family::Sans},
        {"arial", Family::Sans},           {"Unknown Face", Family::Sans},
        {"Times New Roman", Family::Serif}, {"TIMES NEW ROMAN", Family::Serif},
        {"Courier New", Family::Mono},     {"Courier", Family::Mono},
        {"", Family::Sans},                {"Some Unknown Face", Family::Sans},
    };
    // Letter case does not matter, and an empty or unknown face falls back to Sans rather than
    // failing.
    for (const Case& c : cases) EXPECT_EQ(rt::fonts::family_of(c.face), c.family) << c.face;
    EXPECT_STREQ(rt::fonts::family_name(Family::Serif), "Liberation Serif");
}

TEST(FontMetrics, WidthsScaleWithSizeAndStyle) {
    // Digits of the Arial-compatible face are 1139/2048 em wide.
    EXPECT_EQ(rt::fonts::text_width_mils(font("Arial", 72), "0"), 556);
    // Rounding comes once, on the whole text: ten digits are 10 * 1139 / 2048 em of 138.89 mils
    // each, 772.4 in all. Rounding each digit to 77 first would give 770.
    EXPECT_EQ(rt::fonts::text_width_mils(font("Arial", 10), "0000000000"), 772);
    EXPECT_EQ(rt::fonts::text_width_mils(font("Arial", 10), ""), 0);
    Font regular = font("Arial", 10);
    Font bold = font("Arial", 10, true);
    EXPECT_GT(rt::fonts::text_width_mils(bold, "Workstation"),
              rt::fonts::text_width_mils(regular, "Workstation"));
    EXPECT_LT(rt::fonts::text_width_mils(font("Times New Roman", 10), "Workstation"),
              rt::fonts::text_width_mils(regular, "Workstation"));
    // Every character of the fixed-pitch face has one width, including the
    // upper half of the code page.
    Font mono = font("Courier New", 10);
    EXPECT_EQ(rt::fonts::text_width_mils(mono, "iiii"), rt::fonts::text_width_mils(mono, "WWWW"));
    EXPECT_EQ(rt::fonts::text_width_mils(mono, "\xE9\x80"), rt::fonts::text_width_mils(mono, "ab"));
}

TEST(FontMetrics, LineMetrics) {
    Font f = font("Arial", 72);
    // Windows ascent and descent of the face: 1854 and 434 of 2048, plus 67 leading.
    EXPECT_EQ(rt::fonts::ascent_mils(f), 905);
    EXPECT_EQ(rt::fonts::descent_mils(f), 212);
    // The height takes in the leading too: (1854 + 434 + 67) / 2048 of a 1000 mil em is 1149.9,
    // rounded to 1150.
    EXPECT_EQ(rt::fonts::line_height_mils(f), 1150);
    EXPECT_GT(rt::fonts::line_height_mils(font("Arial", 10)), 10 * 1000 / 72);
}

TEST(FontMetrics, DialogBaseUnits) {
    struct Case {
        Font f;
        double cx, cy;
    } cases[] = {
        // Ascent and descent are rounded separately at the em in pixels
        // (11 for 8 points), the width is (letters / 26 + 1) / 2.
        {font("MS Sans Serif", 8), 6, 12},
        {font("Times New Roman", 8), 6, 12},
        {font("Times New Roman", 10), 7, 15},
        {font("Arial", 10), 8, 15},
        {font("Arial", 14, true), 12, 21},
    };
    for (const Case& c : cases) {
        rt::fonts::DialogBase b = rt::fonts::dialog_base(c.f);
        EXPECT_EQ(b.cx, c.cx) << c.f.face << " " << c.f.points;
        EXPECT_EQ(b.cy, c.cy) << c.f.face << " " << c.f.points;
    }
    // At 96 pixels to the inch 8 points are 10.67 pixels, which round up to 11.
    EXPECT_EQ(rt::fonts::em_pixels(font("MS Sans Serif", 8)), 11);
}
