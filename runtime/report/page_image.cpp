/*
 * Builds a page picture as a metafile in memory and turns such a file back into drawable items. On
 * the writing side, each drawing call first makes sure the font, pen, brush or colour it needs is
 * current, then appends size-prefixed records to one string; finish() fills in the headers, whose
 * values are known only then. On the reading side, read_page() checks the headers, walks the
 * records and replays object and colour state, so that each item carries the font or colours it
 * was drawn with. The measuring functions at the end serve both sides, which keeps written
 * positions and measured widths in step.
 */
#include "runtime/report/page_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

#include "runtime/core/invariant.h"
#include "runtime/fonts/metrics.h"

namespace rt::report {

namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr std::size_t kPlaceableSize = 22;
constexpr std::size_t kHeaderSize = 18;
// 22 + 18 = 40: the byte offset at which the record walk starts. The writer reserves this much up
// front and the reader begins here.
constexpr std::size_t kFirstRecord = kPlaceableSize + kHeaderSize;

enum Function : std::uint16_t {
    kEof = 0x0000,
    kSetBkMode = 0x0102,
    kSetMapMode = 0x0103,
    kSetTextAlign = 0x012E,
    kSelectObject = 0x012D,
    kDeleteObject = 0x01F0,
    kSetTextColor = 0x0209,
    kSetWindowOrg = 0x020B,
    kSetWindowExt = 0x020C,
    kLineTo = 0x0213,
    kMoveTo = 0x0214,
    kCreatePen = 0x02FA,
    kCreateFont = 0x02FB,
    kCreateBrush = 0x02FC,
    kRectangle = 0x041B,
    kExtTextOut = 0x0A32,
    kStretchDib = 0x0F43,
};

constexpr int kTransparent = 1;
constexpr int kAnisotropic = 8;
constexpr int kPenSolid = 0, kPenNull = 5;
constexpr int kBrushSolid = 0, kBrushNull = 1;
constexpr std::uint16_t kEtoOpaque = 0x0002, kEtoClipped = 0x0004;
constexpr std::uint32_t kSrcCopy = 0x00CC0020;
// The longest face name with its closing NUL, so at most 31 bytes of the name itself are written.
constexpr std::size_t kFaceBytes = 32;
constexpr std::size_t kMaxFile = 64u << 20;
// A record can be as small as 6 bytes, so the file size limit alone would still let through over
// ten million of them. This bounds the record list as well.
constexpr std::size_t kMaxRecords = 1u << 20;

// Coordinates are stored as signed 16-bit words. Without the clamp 40000 would wrap to -25536 and
// land on the other side of the page; with it the value stops at 32767.
int clamp16(int v) { return std::clamp(v, -32768, 32767); }

void put16(std::string& s, std::size_t at, int v) {
    auto u = static_cast<std::uint16_t>(v);
    s[at] = static_cast<char>(u & 0xFF);
    s[at + 1] = static_cast<char>(u >> 8);
}
void put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
// The bytes go through unsigned char because a plain char of 0x80 or more may be negative and
// would spill ones into the high byte. The caller must have checked that at + 1 is inside s.
std::uint16_t get16(std::string_view s, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(s[at]) |
                                      static_cast<unsigned char>(s[at + 1]) << 8);
}
int get16s(std::string_view s, std::size_t at) { return static_cast<std::int16_t>(get16(s, at)); }
std::uint32_t get32(std::string_view s, std::size_t at) {
    return get16(s, at) | static_cast<std::uint32_t>(get16(s, at + 2)) << 16;
}

// Where the placeholder may start inside a window so that all of it is in it.
bool placeholder_fits(std::size_t offset) {
    // The placeholder has 19 bytes, so it fits when it starts at most 256 - 19 = 237 bytes into a
    // window. At offset 240 it would end at 259, past the first window, yet it begins before the
    // second one at 245. Only remainders 238 to 244 fail.
    return offset % kScanStep <= kScanWindow - kPagePlaceholder.size();
}

}  // namespace

// ---------------------------------------------------------------- writing

PageWriter::PageWriter(int width, int height) : width_(width), height_(height) {
    // Room for both headers, filled in by finish(). Record offsets are therefore real file offsets
    // from the start, which the placeholder check in text_record() relies on.
    out_.assign(kFirstRecord, '\0');
    // Sizes are in 16-bit words and include the three words of size and function, so one parameter
    // makes 4.
    begin_record(kSetMapMode, 4);
    word(kAnisotropic);
    begin_record(kSetWindowOrg, 5);
    word(0);
    word(0);
    begin_record(kSetWindowExt, 5);
    // Parameters are stored last one first, so height comes before width here and y before x in
    // the drawing records.
    word(clamp16(height_));
    word(clamp16(width_));
    begin_record(kSetBkMode, 4);
    word(kTransparent);
    begin_record(kSetTextAlign, 4);
    word(0);  // top left of the text at its origin
    // An invisible frame of the whole page: readers that size the picture by
    // what is drawn on it then keep the page's own proportions.
    box({0, 0, width_, height_}, 0, kBlack, std::nullopt);
}

// Closes the check on the previous record and opens the next. The caller states the full size in
// advance and must then append exactly that many words; a mismatch is noticed only when the
// following record begins. record_words_ is 0 before the first record, which skips the check.
void PageWriter::begin_record(std::uint16_t function, std::size_t words) {
    // Readers walk the records by their sizes: each ends where its size says.
    if (record_words_ != 0 && out_.size() - record_at_ != 2 * record_words_)
        rt::broken("report engine", "a page image's record of " + std::to_string(record_words_) + " words holds " +
                                        std::to_string(out_.size() - record_at_) + " bytes");
    record_at_ = out_.size();
    record_words_ = words;
    dword(static_cast<std::uint32_t>(words));
    word(function);
    // The header has to state the size of the largest record, so it is tracked as records are
    // opened.
    max_record_ = std::max<std::uint32_t>(max_record_, static_cast<std::uint32_t>(words));
}

// Keeps the low 16 bits, low byte first; -2 is stored as FE FF. Values that may leave the range
// are clamped by the caller.
void PageWriter::word(int v) {
    auto u = static_cast<std::uint16_t>(v);
    out_.push_back(static_cast<char>(u & 0xFF));
    out_.push_back(static_cast<char>(u >> 8));
}

void PageWriter::dword(std::uint32_t v) {
    word(static_cast<int>(v & 0xFFFF));
    word(static_cast<int>(v >> 16));
}

// Object numbers are not stored in the file: a reader gives each new object the lowest free slot.
// Since nothing is deleted before finish(), that is simply the order of creation. Call this
// exactly once after each create record, or later selections will name the wrong object.
int PageWriter::new_object() {
    slots_.push_back(true);
    return static_cast<int>(slots_.size()) - 1;
}

// Looks for an equal font among those already created, writes a create record only if there is
// none, and selects it only if it is not current. This keeps the object table small when a page
// switches between a few fonts.
int PageWriter::select_font(const fonts::Font& font, int char_width) {
    // Sizes are compared as whole hundredths of a point, so 10.004 and 10 points share one entry
    // and no floating-point equality is needed.
    const long centipoints = std::lround(font.points * 100);
    int slot = -1;
    for (const FontEntry& f : fonts_)
        if (f.centipoints == centipoints && f.char_width == char_width && f.bold == font.bold &&
            f.italic == font.italic && f.face == font.face)
            slot = f.slot;
    if (slot < 0) {
        std::string face = font.face.substr(0, kFaceBytes - 1);
        // "Arial" has 5 bytes and takes 6 with one NUL; a 6-byte name takes 8 with two. The record
        // then ends on a word boundary and the name is terminated in both cases.
        std::size_t face_bytes = (face.size() + 2) & ~std::size_t{1};  // NUL, even
        begin_record(kCreateFont, 3 + (18 + face_bytes) / 2);
        // Negative means the em height rather than the cell height: 10 points give 10 * 1000 / 72,
        // rounded to -139. page_font() must compute the same value.
        word(-static_cast<int>(std::lround(font.points * kUnitsPerInch / 72.0)));
        word(char_width);  // 0: the face's own
        word(0);  // escapement
        word(0);  // orientation
        word(font.bold ? 700 : 400);
        out_.push_back(font.italic ? 1 : 0);
        out_.push_back(0);  // underline
        out_.push_back(0);  // strike-out
        out_.push_back(0);  // ANSI character set
        out_.push_back(0);  // precision and quality: defaults
        out_.push_back(0);
        out_.push_back(0);
        out_.push_back(0);
        out_ += face;
        out_.append(face_bytes - face.size(), '\0');
        slot = new_object();
        fonts_.push_back({font.face, centipoints, char_width, font.bold, font.italic, slot});
    }
    if (slot != current_font_) {
        begin_record(kSelectObject, 4);
        word(slot);
        current_font_ = slot;
    }
    return slot;
}

int PageWriter::select_pen(int thickness, std::uint32_t color) {
    // Thickness in the upper 32 bits and colour in the lower ones, so pens that differ in either
    // get different keys.
    std::uint64_t key = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(thickness)) << 32) | color;
    int slot = -1;
    for (auto& [k, s] : pens_)
        if (k == key) slot = s;
    if (slot < 0) {
        begin_record(kCreatePen, 8);
        word(thickness > 0 ? kPenSolid : kPenNull);
        word(clamp16(thickness));
        // The width is stored as a point, and only its x part counts.
        word(0);
        dword(color);
        slot = new_object();
        pens_.emplace_back(key, slot);
    }
    if (slot != current_pen_) {
        begin_record(kSelectObject, 4);
        word(slot);
        current_pen_ = slot;
    }
    return slot;
}

int PageWriter::select_brush(std::optional<std::uint32_t> fill) {
    // No fill needs a key of its own. Bit 40 lies above any 32-bit colour, so it cannot be
    // confused with a black fill, whose key is 0.
    std::uint64_t key = fill ? *fill : (std::uint64_t{1} << 40);
    int slot = -1;
    for (auto& [k, s] : brushes_)
        if (k == key) slot = s;
    if (slot < 0) {
        begin_record(kCreateBrush, 7);
        word(fill ? kBrushSolid : kBrushNull);
        dword(fill.value_or(0));
        word(0);
        slot = new_object();
        brushes_.emplace_back(key, slot);
    }
    if (slot != current_brush_) {
        begin_record(kSelectObject, 4);
        word(slot);
        current_brush_ = slot;
    }
    return slot;
}

void PageWriter::text_record(int x, int y, std::string_view chars, const Rect* clip) {
    // Bytes before the characters: 6 of size and function plus 8 of parameters, and 8 more for a
    // clip rectangle. The placeholder check below adds this to find where the text will really
    // land, so it must match what is written.
    const std::size_t head = clip ? 22 : 14;
    // A placeholder that would straddle two scan windows moves on by a
    // harmless record of 8 bytes; one or two always suffice.
    for (int guard = 0; guard < 8; ++guard) {
        bool fits = true;
        for (std::size_t at = chars.find(kPagePlaceholder); at != std::string_view::npos;
             at = chars.find(kPagePlaceholder, at + 1))
            fits = fits && placeholder_fits(out_.size() + head + at);
        if (fits) break;
        // Sets the mode that is already in force, so the drawing does not change. Its 8 bytes
        // outrun the 7 bad remainders: a placeholder due at 240 moves to 248, which is 3 bytes
        // into the next window.
        begin_record(kSetBkMode, 4);
        word(kTransparent);
    }
    // Only the record is padded to whole words. The count written below stays the true length, so
    // the reader drops the padding byte: 5 characters occupy 6 bytes but count as 5.
    std::size_t padded = (chars.size() + 1) & ~std::size_t{1};
    begin_record(kExtTextOut, (head + padded) / 2);
    word(clamp16(y));
    word(clamp16(x));
    word(static_cast<int>(chars.size()));
    word(clip ? kEtoClipped : 0);
    if (clip) {
        word(clamp16(clip->left));
        word(clamp16(clip->top));
        word(clamp16(clip->right));
        word(clamp16(clip->bottom));
    }
    out_ += chars;
    if (padded != chars.size()) out_.push_back('\0');
}

// Cuts the text at the clip's right edge, brings font and colour up to date, then writes it as one
// or more records. Font and colour must come before the pieces, because a text record carries
// neither.
void PageWriter::text(int x, int y, const fonts::Font& font, std::string_view text, std::uint32_t color,
                      const Rect* clip, int char_width) {
    if (text.empty()) return;
    const fonts::FaceMetrics& m = fonts::metrics_of(font);
    // Logical units per font design unit: at 10 points and 2048 units per em this is 138.9 / 2048,
    // or about 0.068.
    double scale = font.points * kUnitsPerInch / 72.0 / m.units_per_em;
    if (char_width != 0) scale *= horizontal_scale(page_font(font, char_width));
    if (clip) {
        // Characters that would start past the right edge are not written.
        long units = 0;
        std::size_t keep = 0;
        // A character that begins before the edge and crosses it is kept, and the record's clip
        // rectangle trims it. With x at 100, the edge at 200 and advances of 60, those starting at
        // 100 and 160 stay and the one at 220 goes.
        while (keep < text.size() && x + units * scale < clip->right) {
            units += m.advance[static_cast<unsigned char>(text[keep])];
            ++keep;
        }
        text = text.substr(0, keep);
        if (text.empty()) return;
    }
    select_font(font, char_width);
    // Black is the colour in force before any colour record, so a page with only black text needs
    // none.
    if (color != text_color_) {
        begin_record(kSetTextColor, 5);
        dword(color);
        text_color_ = color;
    }
    // 186 characters without a clip and 178 with one. Both are even, so padding cannot push a full
    // piece over the limit.
    const std::size_t most = kMaxTextRecord - (clip ? 22 : 14);
    long units = 0;  // advance of the pieces written so far
    while (!text.empty()) {
        std::size_t n = std::min(text.size(), most);
        if (n < text.size()) {
            // Never cut through a placeholder.
            std::size_t at = text.find(kPagePlaceholder);
            // Skips the placeholders that end within this piece and stops at the first that does
            // not.
            while (at != std::string_view::npos && at + kPagePlaceholder.size() <= n)
                at = text.find(kPagePlaceholder, at + 1);
            // With 186 allowed and a placeholder at 180, the piece ends at 180 and the next one
            // starts with the placeholder. A cut at 0 is excluded because the loop would then
            // never advance.
            if (at != std::string_view::npos && at < n && at > 0) n = at;
        }
        // Each piece is placed from the total advance so far and rounded once, so rounding errors
        // do not add up along a long text.
        text_record(x + static_cast<int>(std::lround(units * scale)), y, text.substr(0, n), clip);
        for (std::size_t i = 0; i < n; ++i) units += m.advance[static_cast<unsigned char>(text[i])];
        text.remove_prefix(n);
    }
}

void PageWriter::line(int x1, int y1, int x2, int y2, int thickness, std::uint32_t color) {
    // At least 1, because select_pen() turns a thickness of 0 into the null pen and the line would
    // vanish.
    select_pen(std::max(thickness, 1), color);
    begin_record(kMoveTo, 5);
    word(clamp16(y1));
    word(clamp16(x1));
    begin_record(kLineTo, 5);
    word(clamp16(y2));
    word(clamp16(x2));
}

void PageWriter::box(const Rect& r, int thickness, std::uint32_t color, std::optional<std::uint32_t> fill) {
    select_pen(std::max(thickness, 0), color);
    select_brush(fill);
    begin_record(kRectangle, 7);
    word(clamp16(r.bottom));
    word(clamp16(r.right));
    word(clamp16(r.top));
    word(clamp16(r.left));
}

void PageWriter::image(const Rect& r, std::string_view dib, int dib_width, int dib_height) {
    std::size_t padded = (dib.size() + 1) & ~std::size_t{1};
    // Three words of size and function plus eleven of parameters come before the bitmap.
    begin_record(kStretchDib, 14 + padded / 2);
    dword(kSrcCopy);
    word(0);  // colours are RGB values
    word(dib_height);
    word(dib_width);
    word(0);
    word(0);
    // The destination is given as height and width, not as bottom and right; the reader adds top
    // and left back.
    word(clamp16(r.bottom - r.top));
    word(clamp16(r.right - r.left));
    word(clamp16(r.top));
    word(clamp16(r.left));
    out_ += dib;
    if (padded != dib.size()) out_.push_back('\0');
}

// Ends the record stream first and fills in the headers afterwards, since file size, object count
// and largest record are final only once the last record is written.
std::string PageWriter::finish() {
    // Release the objects. This also keeps the last text record away from the
    // end, where the viewer's walk stops early.
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        begin_record(kDeleteObject, 4);
        word(static_cast<int>(i));
    }
    begin_record(kEof, 3);

    put32(out_, 0, kPlaceableKey);
    put16(out_, 4, 0);
    put16(out_, 6, 0);
    put16(out_, 8, 0);
    put16(out_, 10, clamp16(width_));
    put16(out_, 12, clamp16(height_));
    put16(out_, 14, kUnitsPerInch);
    put32(out_, 16, 0);
    // The checksum is the exclusive or of the ten words before it, so it must be computed after
    // all of those fields are in place.
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2) sum ^= get16(out_, i);
    put16(out_, 20, sum);

    const std::size_t h = kPlaceableSize;
    put16(out_, h, 1);  // in memory
    put16(out_, h + 2, kHeaderSize / 2);
    put16(out_, h + 4, 0x0300);
    // Counted in words from the standard header on; the 22 bytes of the placeable header are left
    // out.
    put32(out_, h + 6, static_cast<std::uint32_t>((out_.size() - h) / 2));
    // No slot is reused while drawing, so the number of objects created is also the most that
    // exist at once.
    put16(out_, h + 10, static_cast<int>(slots_.size()));
    put32(out_, h + 12, max_record_);
    put16(out_, h + 16, 0);
    return std::move(out_);
}

// ---------------------------------------------------------------- reading

namespace {

// One slot of the reader's object table. Kind None marks a free slot, which the next create record
// may take.
struct Object {
    enum class Kind { None, Font, Pen, Brush, Other } kind = Kind::None;
    PageFont font;
    int pen_width = 0;
    std::uint32_t color = 0;
    bool null = false;
};

// Returns false only so that it can stand before the comma in the reader's return statements.
// error may be null.
bool fail(std::string* error, const char* why) {
    if (error) *error = why;
    return false;
}

}  // namespace

// Checks the headers, then walks the records up to the end record. Anything wrong on the way
// refuses the whole file, so a caller never gets a partly read page.
std::optional<PageImage> read_page(std::string_view b, std::string* error) {
    PageImage page;
    // Both headers and the 6-byte end record make 46 bytes. This one check covers all the fixed
    // header offsets read below.
    if (b.size() < kFirstRecord + 6) return fail(error, "too short for a page image"), std::nullopt;
    if (b.size() > kMaxFile) return fail(error, "too large for a page image"), std::nullopt;
    if (get32(b, 0) != kPlaceableKey) return fail(error, "not a placeable metafile"), std::nullopt;
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2) sum ^= get16(b, i);
    if (sum != get16(b, 20)) return fail(error, "header checksum wrong"), std::nullopt;
    page.bounds = {get16s(b, 6), get16s(b, 8), get16s(b, 10), get16s(b, 12)};
    page.inch = get16(b, 14);
    if (page.width() <= 0 || page.height() <= 0 || page.inch == 0)
        return fail(error, "empty bounding box"), std::nullopt;
    const std::size_t h = kPlaceableSize;
    const int type = get16(b, h);
    if ((type != 1 && type != 2) || get16(b, h + 2) != kHeaderSize / 2)
        return fail(error, "bad metafile header"), std::nullopt;
    page.size_words = get32(b, h + 6);
    const std::size_t objects = get16(b, h + 10);
    // The file's length is halved instead of doubling the stated size, so a huge size cannot
    // overflow. Bytes after the stated size are ignored.
    if (page.size_words < kHeaderSize / 2 || page.size_words > (b.size() - h) / 2)
        return fail(error, "metafile size past the end of the file"), std::nullopt;
    const std::size_t end = h + std::size_t{page.size_words} * 2;

    std::vector<Object> table;
    PageFont font;
    int pen_width = 10;
    std::uint32_t pen_color = kBlack, text_color = kBlack;
    std::optional<std::uint32_t> fill;
    int cur_x = 0, cur_y = 0;

    // Numbers objects as the format does: the lowest free slot first, then a new one, up to the
    // count in the header. If slot 1 of 0, 1 and 2 was deleted, the next object becomes 1.
    auto create = [&](Object o) -> bool {
        for (auto& slot : table)
            if (slot.kind == Object::Kind::None) return slot = std::move(o), true;
        if (table.size() >= objects) return false;
        table.push_back(std::move(o));
        return true;
    };

    std::size_t pos = kFirstRecord;
    for (;;) {
        if (pos + 6 > end) return fail(error, "records run past the end"), std::nullopt;
        const std::uint32_t words = get32(b, pos);
        const std::uint16_t fn = get16(b, pos + 4);
        // A size below three could not cover its own size and function. Zero would also keep pos
        // in place for ever, and the parameter length below would wrap.
        if (words < 3) return fail(error, "record of less than three words"), std::nullopt;
        if (words > (end - pos) / 2) return fail(error, "record runs past the end"), std::nullopt;
        if (page.records.size() >= kMaxRecords) return fail(error, "too many records"), std::nullopt;
        page.records.push_back({static_cast<std::uint32_t>(pos), words, fn});
        if (fn == kEof) break;
        const std::string_view p = b.substr(pos + 6, std::size_t{words} * 2 - 6);  // parameters
        // need() counts bytes and arg() counts words. arg() does no check of its own, so each case
        // must call need() first.
        auto need = [&](std::size_t n) { return p.size() >= n; };
        auto arg = [&](std::size_t i) { return get16s(p, 2 * i); };
        bool ok = true;
        switch (fn) {
        case kSelectObject:
            if ((ok = need(2))) {
                std::size_t i = get16(p, 0);
                if (i >= table.size() || table[i].kind == Object::Kind::None) {
                    ok = false;
                    break;
                }
                const Object& o = table[i];
                // The object's values are copied into the current state, so deleting it later does
                // not alter what is drawn next.
                if (o.kind == Object::Kind::Font) font = o.font;
                if (o.kind == Object::Kind::Pen) {
                    // In an item a width of 0 means no outline, so a real pen stored with width 0
                    // is raised to 1.
                    pen_width = o.null ? 0 : std::max(o.pen_width, 1);
                    pen_color = o.color;
                }
                if (o.kind == Object::Kind::Brush) fill = o.null ? std::nullopt : std::optional(o.color);
            }
            break;
        case kDeleteObject:
            if ((ok = need(2))) {
                std::size_t i = get16(p, 0);
                ok = i < table.size() && table[i].kind != Object::Kind::None;
                if (ok) table[i] = Object{};
            }
            break;
        case kCreateFont:
            if ((ok = need(18))) {
                Object o;
                o.kind = Object::Kind::Font;
                o.font.height = arg(0);
                o.font.width = arg(1);
                o.font.weight = arg(4);
                o.font.italic = p[10] != 0;
                o.font.underline = p[11] != 0;
                // The name runs to the first NUL, or to the end of the 32 bytes or of the record
                // if there is none.
                std::string_view face = p.substr(18, std::min<std::size_t>(p.size() - 18, kFaceBytes));
                o.font.face = std::string(face.substr(0, face.find('\0')));
                ok = create(std::move(o));
            }
            break;
        case kCreatePen:
            if ((ok = need(10))) {
                Object o;
                o.kind = Object::Kind::Pen;
                o.null = arg(0) == kPenNull;
                o.pen_width = arg(1);
                o.color = get32(p, 6) & 0xFFFFFF;
                ok = create(std::move(o));
            }
            break;
        case kCreateBrush:
            if ((ok = need(6))) {
                Object o;
                o.kind = Object::Kind::Brush;
                o.null = arg(0) == kBrushNull;
                o.color = get32(p, 2) & 0xFFFFFF;
                ok = create(std::move(o));
            }
            break;
        case 0x00F7:  // palette
        case 0x01F9:  // pattern brush
        case 0x06FF:  // region
            // Nothing of these objects is used, but each takes a slot. Skipping them would shift
            // the numbers of the objects created after them.
            ok = create(Object{Object::Kind::Other, {}, 0, 0, false});
            break;
        case kSetTextColor:
            if ((ok = need(4))) text_color = get32(p, 0) & 0xFFFFFF;
            break;
        case kMoveTo:
            if ((ok = need(4))) cur_y = arg(0), cur_x = arg(1);
            break;
        case kLineTo:
            if ((ok = need(4))) {
                PageItem it;
                it.kind = PageItem::Kind::Line;
                it.x = cur_x, it.y = cur_y, it.x2 = arg(1), it.y2 = arg(0);
                it.color = pen_color;
                it.pen_width = pen_width;
                // The end becomes the current position, so successive line records join up without
                // a move between them.
                cur_x = it.x2, cur_y = it.y2;
                page.items.push_back(std::move(it));
            }
            break;
        case kRectangle:
            if ((ok = need(8))) {
                PageItem it;
                it.kind = PageItem::Kind::Box;
                it.y2 = arg(0), it.x2 = arg(1), it.y = arg(2), it.x = arg(3);
                it.color = pen_color;
                it.pen_width = pen_width;
                it.fill = fill;
                page.items.push_back(std::move(it));
            }
            break;
        case kExtTextOut:
            if ((ok = need(8))) {
                PageItem it;
                it.kind = PageItem::Kind::Text;
                it.y = arg(0), it.x = arg(1);
                const std::size_t count = get16(p, 4);
                const std::uint16_t options = get16(p, 6);
                std::size_t at = 8;
                // Either flag means that a rectangle sits between the options and the characters,
                // though only the clip flag makes it a clip.
                if (options & (kEtoClipped | kEtoOpaque)) {
                    if (!(ok = need(16))) break;
                    it.clipped = (options & kEtoClipped) != 0;
                    it.clip = {arg(4), arg(5), arg(6), arg(7)};
                    at = 16;
                }
                // p is known to hold at least that many bytes by now, so the subtraction cannot
                // wrap.
                if (!(ok = count <= p.size() - at)) break;
                it.text = std::string(p.substr(at, count));
                it.font = font;
                it.color = text_color;
                page.items.push_back(std::move(it));
            }
            break;
        case kStretchDib:
            // 22 bytes of parameters and the 40 bytes of a BITMAPINFOHEADER, so an image item
            // holds at least a full bitmap header.
            if ((ok = need(22 + 40))) {
                PageItem it;
                it.kind = PageItem::Kind::Image;
                // raster operation (2 words), colour use, source height, width, y, x,
                // then the destination's height, width, y, x
                it.y = arg(9), it.x = arg(10);
                it.y2 = it.y + arg(7), it.x2 = it.x + arg(8);
                it.dib = std::string(p.substr(22));
                page.items.push_back(std::move(it));
            }
            break;
        default:
            break;  // state records the painter does not need
        }
        if (!ok) return fail(error, "record with bad parameters"), std::nullopt;
        pos += std::size_t{words} * 2;
    }
    return page;
}

std::optional<PageImage> read_page_file(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail(error, "cannot open the page image"), std::nullopt;
    in.seekg(0, std::ios::end);
    // tellg() gives -1 on failure, which would turn into an enormous size without the floor of 0.
    // The size is checked before the buffer is allocated.
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    if (size > kMaxFile) return fail(error, "too large for a page image"), std::nullopt;
    std::string bytes(size, '\0');
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(size));
    if (!in) return fail(error, "cannot read the page image"), std::nullopt;
    return read_page(bytes, error);
}

// Must mirror what select_font() writes: the same cut of the name, rounded height and weights.
// text() measures narrowed fonts through it, so a difference would misplace the pieces of a split
// text.
PageFont page_font(const fonts::Font& font, int char_width) {
    PageFont f;
    f.face = font.face.substr(0, kFaceBytes - 1);
    f.height = -static_cast<int>(std::lround(font.points * kUnitsPerInch / 72.0));
    f.width = char_width;
    f.weight = font.bold ? 700 : 400;
    f.italic = font.italic;
    return f;
}

namespace {

const fonts::FaceMetrics& metrics_of(const PageFont& font) {
    // Weights from 600 up count as bold, which puts the writer's 700 and 400 on the right sides.
    return fonts::metrics_of(fonts::Font{font.face, 10, font.weight >= 600, font.italic});
}

// A positive height is the cell height; a negative one the em.
double em_of(const PageFont& font, const fonts::FaceMetrics& m) {
    // For a cell height of 200 in a face with 2048 units per em and ascent plus descent of 2560,
    // the em is 200 * 2048 / 2560 = 160.
    return font.height < 0 ? -font.height : font.height * double(m.units_per_em) / (m.ascent + m.descent);
}

}  // namespace

// The weights add up to 1000, hence the division by 1000. If all these characters were 500 units
// wide in an em of 1000, a height of -139 would give 69.5.
double natural_char_width(const PageFont& font) {
    // Letter frequencies of running English, per thousand, the blank last.
    static constexpr int kWeights[27] = {64, 14, 27, 35, 100, 20, 14, 42, 63, 3, 6,  35, 20, 56,
                                         56, 17, 4,  49, 56,  71, 31, 10, 18, 3, 18, 2,  166};
    const fonts::FaceMetrics& m = metrics_of(font);
    long sum = 0;
    for (int i = 0; i < 26; ++i) sum += long{kWeights[i]} * m.advance['a' + i];
    sum += long{kWeights[26]} * m.advance[int{' '}];
    return sum / 1000.0 * em_of(font, m) / m.units_per_em;
}

double horizontal_scale(const PageFont& font) {
    if (font.width == 0) return 1;
    const double natural = natural_char_width(font);
    // The sign of the width is ignored. A natural width of 60 and a record width of 45 give 0.75;
    // a natural width of 0 gives 1 instead of a division by zero.
    return natural > 0 ? std::abs(font.width) / natural : 1;
}

double text_width(const PageFont& font, std::string_view text) {
    const fonts::FaceMetrics& m = metrics_of(font);
    long units = 0;
    // The cast keeps bytes from 0x80 up from becoming negative indexes.
    for (char c : text) units += m.advance[static_cast<unsigned char>(c)];
    return units * em_of(font, m) / m.units_per_em * horizontal_scale(font);
}

// A text that the writer split comes back as several entries, each at its own x, and clipped texts
// are given in full.
std::vector<PageText> page_texts(const PageImage& page) {
    std::vector<PageText> out;
    for (const PageItem& it : page.items)
        if (it.kind == PageItem::Kind::Text) out.push_back({it.x, it.y, it.text});
    return out;
}

Reach text_reach(const PageItem& it, std::size_t from, std::size_t to) {
    const std::string_view s(it.text);
    // Out-of-range ends are pulled in, to first and then from, so a reversed range becomes an
    // empty one at to.
    to = std::min(to, s.size());
    from = std::min(from, to);
    Reach r{it.x + text_width(it.font, s.substr(0, from)), it.x + text_width(it.font, s.substr(0, to))};
    if (it.clipped) {
        // For characters wholly outside the clip, left ends up greater than right: a stretch from
        // 300 to 350 with the clip's right edge at 200 gives 300 and 200. Callers must take that
        // as nothing visible.
        r.left = std::max<double>(r.left, it.clip.left);
        r.right = std::min<double>(r.right, it.clip.right);
    }
    return r;
}

}  // namespace rt::report
