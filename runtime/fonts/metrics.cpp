// Provisional metrics (a uniform average width) until the real tables land.
#include "runtime/fonts/metrics.h"

namespace rt::fonts {

DialogBase dialog_base(const Font& font) { return {font.points * 0.75, font.points * 1.625}; }

int text_width_mils(const Font& font, std::string_view text) {
    return static_cast<int>(text.size() * font.points * 1000.0 / 72.0 * 0.5);
}

int line_height_mils(const Font& font) { return static_cast<int>(font.points * 1000.0 / 72.0 * 1.15); }

int ascent_mils(const Font& font) { return static_cast<int>(font.points * 1000.0 / 72.0 * 0.905); }

} // namespace rt::fonts
