#pragma once
// Font metrics the runtime carries for the fonts it uses, so that window
// layout and report pages come out the same headless and on screen. Face
// names of the windows and reports are mapped to metric-compatible families.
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

} // namespace rt::fonts
