#pragma once
// Font metrics the runtime carries for the fonts it uses, so that window
// layout and report pages come out the same headless and on screen. Face
// names of the windows and reports are mapped to metric-compatible families
// (Liberation Sans, Serif and Mono, generated from the TTFs by
// runtime/fonts/tools/gen_metrics.cpp).
#include <cstdint>
#include <string>
#include <string_view>

namespace rt::fonts {

struct Font {
    std::string face = "MS Sans Serif";
    double points = 8;
    bool bold = false;
    bool italic = false;
};

// Dialog base units of a font at 96 dpi, in pixels: the average character
// width and the character height. A dialog unit is a quarter of cx
// horizontally and an eighth of cy vertically.
struct DialogBase {
    double cx;
    double cy;
};
DialogBase dialog_base(const Font& font);

// Width of a Windows-1252 text, and line metrics, in thousandths of an inch.
int text_width_mils(const Font& font, std::string_view text);
int line_height_mils(const Font& font);
int ascent_mils(const Font& font);
int descent_mils(const Font& font);

// Pixel metrics at a resolution (96 dpi for windows): the em is the point
// size scaled and rounded, each glyph's advance rounded at that em.
int em_pixels(const Font& font, int dpi = 96);
int text_width_px(const Font& font, std::string_view text, int dpi = 96);
int height_px(const Font& font, int dpi = 96);  // ascent + descent

enum class Family { Sans, Serif, Mono };
// "Arial", "MS Sans Serif", unknown faces -> Sans; "Times New Roman" -> Serif;
// "Courier New" -> Mono. Case does not matter.
Family family_of(std::string_view face);
// The family name a painter asks for: "Liberation Sans" and so on.
const char* family_name(Family family);

// The raw table of one family and style, in font design units.
struct FaceMetrics {
    const char* family;
    const char* style;
    int units_per_em;
    int ascent;     // above the baseline
    int descent;    // below the baseline, positive
    int external;   // extra leading between lines
    uint16_t advance[256];  // by Windows-1252 byte
};
const FaceMetrics& metrics_of(const Font& font);

}  // namespace rt::fonts
