/*
 * Measures text from built-in tables of character widths, without asking the platform for a font.
 * A face name is reduced to one of three families, metrics_of() picks the table for family and
 * style, and the other functions scale its units to mils, pixels or dialog base units. The last
 * lookups are cached per thread, so no locking is needed.
 */
#include "runtime/fonts/metrics.h"

#include <cctype>
#include <cmath>

namespace rt::fonts {

namespace {

// Four tables per family, in the order metrics_of() computes: plain, bold, italic, bold italic.
// The assertion below guards the count, not the order.
const FaceMetrics kTables[] = {
#include "runtime/fonts/metric_tables.inc"
};
static_assert(sizeof(kTables) / sizeof(kTables[0]) == 12);

// The casts matter: std::tolower is undefined for negative char values.
bool contains_nocase(std::string_view hay, std::string_view needle) {
    if (needle.size() > hay.size()) return false;
    for (size_t i = 0; i + needle.size() <= hay.size(); ++i) {
        size_t k = 0;
        while (k < needle.size() &&
               std::tolower(static_cast<unsigned char>(hay[i + k])) ==
                   std::tolower(static_cast<unsigned char>(needle[k])))
            ++k;
        if (k == needle.size()) return true;
    }
    return false;
}

// Rounds half away from zero, as the platform's integer scaling does.
int round_int(double v) { return static_cast<int>(std::lround(v)); }

double mils_per_unit(const Font& font, const FaceMetrics& m) {
    return font.points * 1000.0 / 72.0 / m.units_per_em;
}

}  // namespace

// Sans is tested first because "Sans Serif" also contains "serif". Unrecognised names count as
// Sans.
Family family_of(std::string_view face) {
    if (contains_nocase(face, "sans")) return Family::Sans;
    for (std::string_view mono : {"courier", "mono", "fixedsys", "terminal", "console", "consolas"})
        if (contains_nocase(face, mono)) return Family::Mono;
    for (std::string_view serif : {"times", "serif", "roman", "georgia", "garamond", "antiqua"})
        if (contains_nocase(face, serif)) return Family::Serif;
    return Family::Sans;
}

const char* family_name(Family family) {
    switch (family) {
    case Family::Serif: return "Liberation Serif";
    case Family::Mono: return "Liberation Mono";
    case Family::Sans: break;
    }
    return "Liberation Sans";
}

const FaceMetrics& metrics_of(const Font& font) {
    // Asked for several times for every printed field, nearly always of one
    // face: the family's name search runs once per face in a row.
    thread_local std::string last_face;
    // Derived from the initial last_face, so the cached pair agrees before the first miss.
    thread_local Family last_family = family_of(last_face);
    if (font.face != last_face) {
        last_family = family_of(font.face);
        last_face = font.face;
    }
    int index = static_cast<int>(last_family) * 4 + (font.bold ? 1 : 0) + (font.italic ? 2 : 0);
    return kTables[index];
}

// Adds up whole font units and rounds once, so the error does not grow with the length. The cast
// keeps bytes above 127 from indexing below the table.
int text_width_mils(const Font& font, std::string_view text) {
    const FaceMetrics& m = metrics_of(font);
    long units = 0;
    for (char c : text) units += m.advance[static_cast<unsigned char>(c)];
    return round_int(units * mils_per_unit(font, m));
}

// Rounds the sum, external spacing included, so it can differ from separately rounded parts.
int line_height_mils(const Font& font) {
    const FaceMetrics& m = metrics_of(font);
    return round_int((m.ascent + m.descent + m.external) * mils_per_unit(font, m));
}

int ascent_mils(const Font& font) {
    const FaceMetrics& m = metrics_of(font);
    return round_int(m.ascent * mils_per_unit(font, m));
}

int descent_mils(const Font& font) {
    const FaceMetrics& m = metrics_of(font);
    return round_int(m.descent * mils_per_unit(font, m));
}

// 8 points at 96 dpi are 10.67, so 11 pixels.
int em_pixels(const Font& font, int dpi) { return round_int(font.points * dpi / 72.0); }

// Unlike the mils version, rounds the em and then every character to whole pixels: two advances of
// 5.5 make 12, not 11.
int text_width_px(const Font& font, std::string_view text, int dpi) {
    const FaceMetrics& m = metrics_of(font);
    const double scale = static_cast<double>(em_pixels(font, dpi)) / m.units_per_em;
    int px = 0;
    for (char c : text) px += round_int(m.advance[static_cast<unsigned char>(c)] * scale);
    return px;
}

int height_px(const Font& font, int dpi) {
    const FaceMetrics& m = metrics_of(font);
    const double scale = static_cast<double>(em_pixels(font, dpi)) / m.units_per_em;
    return round_int(m.ascent * scale) + round_int(m.descent * scale);
}

DialogBase dialog_base(const Font& font) {
    // Asked for on every redisplay of a list, nearly always for one font.
    thread_local Font last;
    // A zero height marks the cache as unfilled; without that test a font equal to the default
    // Font would get the zero base on the first call.
    thread_local DialogBase base{0, 0};
    if (base.cy > 0 && font.points == last.points && font.bold == last.bold && font.italic == last.italic &&
        font.face == last.face)
        return base;
    // Dividing by 26 gives twice the average, so adding 1 and halving rounds it: 338 pixels give
    // 13, then 7, for an average of 6.5.
    static const std::string_view letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    // The platform's rounding of the average of the 52 letters.
    int cx = (text_width_px(font, letters) / 26 + 1) / 2;
    last = font;
    base = {static_cast<double>(cx), static_cast<double>(height_px(font))};
    return base;
}

}  // namespace rt::fonts
