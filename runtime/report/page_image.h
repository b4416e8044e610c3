#pragma once
// Page images: one placeable Windows metafile per report page. Logical units
// are thousandths of an inch from the page's top left corner, and the
// bounding box is the whole page, so a record's x and y scale straight onto
// the page. Text is written as ExtTextOut records of Windows-1252 bytes.
//
// The report viewer reads these files byte by byte, so the writer keeps two
// promises: no ExtTextOut record is longer than kMaxTextRecord bytes (longer
// texts are split), and every kPagePlaceholder lies wholly inside one of the
// kScanWindow-byte windows that start every kScanStep bytes (a filler record
// is put before a text record that would straddle two).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::fonts {
struct Font;
}

namespace rt::report {

inline constexpr std::string_view kPagePlaceholder = "Page xxxxx of xxxxx";
inline constexpr std::size_t kMaxTextRecord = 200;
inline constexpr std::size_t kScanWindow = 256;
inline constexpr std::size_t kScanStep = 245;
inline constexpr int kUnitsPerInch = 1000;

// Colours as the metafile holds them: 0x00BBGGRR.
inline constexpr std::uint32_t kBlack = 0x000000;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;

struct Rect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

class PageWriter {
public:
    PageWriter(int width, int height);

    // Text with its top left at (x, y). With a clip, the text is cut to the
    // rectangle: characters starting past its right edge are left out. A
    // char_width other than 0 narrows (or widens) the face to that average
    // character width, as the font record's width field says.
    void text(int x, int y, const fonts::Font& font, std::string_view text, std::uint32_t color = kBlack,
              const Rect* clip = nullptr, int char_width = 0);
    void line(int x1, int y1, int x2, int y2, int thickness = 10, std::uint32_t color = kBlack);
    // A rectangle outlined with the pen (thickness 0: no outline) and filled
    // when fill is given.
    void box(const Rect& r, int thickness = 10, std::uint32_t color = kBlack,
             std::optional<std::uint32_t> fill = std::nullopt);
    // A device-independent bitmap (BITMAPINFOHEADER, palette, bits) stretched
    // onto the rectangle.
    void image(const Rect& r, std::string_view dib, int dib_width, int dib_height);

    // The finished metafile; the writer is spent afterwards.
    std::string finish();

    std::size_t size() const { return out_.size(); }

private:
    int select_font(const fonts::Font& font, int char_width);
    int select_pen(int thickness, std::uint32_t color);
    int select_brush(std::optional<std::uint32_t> fill);
    int new_object();
    void text_record(int x, int y, std::string_view chars, const Rect* clip);
    void begin_record(std::uint16_t function, std::size_t words);
    void word(int v);
    void dword(std::uint32_t v);

    std::string out_;
    int width_, height_;
    std::uint32_t max_record_ = 0;
    std::size_t record_at_ = 0, record_words_ = 0;  // the record being written
    std::vector<bool> slots_;
    struct FontEntry {
        std::string face;
        long centipoints;
        int char_width;
        bool bold, italic;
        int slot;
    };
    std::vector<FontEntry> fonts_;
    std::vector<std::pair<std::uint64_t, int>> pens_;
    std::vector<std::pair<std::uint64_t, int>> brushes_;
    int current_font_ = -1, current_pen_ = -1, current_brush_ = -1;
    std::uint32_t text_color_ = kBlack;
};

// ---- reading ----

struct PageFont {
    std::string face;
    int height = 0;  // logical units; negative: the em height
    int width = 0;   // average character width in logical units; 0: the face's own
    int weight = 400;
    bool italic = false;
    bool underline = false;
};

// The font record a writer makes for a font, at a width (0: the face's own).
PageFont page_font(const fonts::Font& font, int char_width = 0);
// What a font record's width is measured against: the face's average
// character width (the lower-case letters and the blank, weighted as in
// running text) at the record's height, in logical units.
double natural_char_width(const PageFont& font);
// How a font record stretches its face across: below 1 narrowed, 1 when its
// width is 0.
double horizontal_scale(const PageFont& font);
// The width of a text drawn in a font record, in logical units.
double text_width(const PageFont& font, std::string_view text);

struct PageItem {
    enum class Kind { Text, Line, Box, Image };
    Kind kind = Kind::Text;
    int x = 0, y = 0;    // text: its origin; line: start; box and image: top left
    int x2 = 0, y2 = 0;  // line: end; box and image: bottom right
    std::string text;    // text: the characters
    bool clipped = false;
    Rect clip;
    PageFont font;
    std::uint32_t color = kBlack;  // text colour or pen colour
    int pen_width = 0;             // 0: no outline
    std::optional<std::uint32_t> fill;
    std::string dib;  // image: BITMAPINFOHEADER, palette and bits
};

struct PageRecord {
    std::uint32_t offset = 0;  // from the start of the file
    std::uint32_t words = 0;
    std::uint16_t function = 0;
};

struct PageImage {
    Rect bounds;        // the placeable header's bounding box
    int inch = 0;       // logical units per inch
    std::uint32_t size_words = 0;
    std::vector<PageRecord> records;
    std::vector<PageItem> items;  // in drawing order

    int width() const { return bounds.right - bounds.left; }
    int height() const { return bounds.bottom - bounds.top; }
};

// Reads a page image. Untrusted input: every size and index is checked, and a
// file that breaks the format is refused with a reason in *error.
std::optional<PageImage> read_page(std::string_view bytes, std::string* error = nullptr);
std::optional<PageImage> read_page_file(const std::filesystem::path& file, std::string* error = nullptr);

// The texts of a page in drawing order, for tests and text extraction.
struct PageText {
    int x = 0, y = 0;
    std::string text;
};
std::vector<PageText> page_texts(const PageImage& page);

// Where characters [from, to) of a text item lie across the page: from the
// advance of those before them to the end of theirs, within its clip.
struct Reach {
    double left = 0, right = 0;
};
Reach text_reach(const PageItem& text, std::size_t from, std::size_t to);

}  // namespace rt::report
