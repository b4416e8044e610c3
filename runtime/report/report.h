#pragma once
// Report structures as declarations, and the engine that lays them onto pages.
//
// A report has a paper size and orientation, a detail area on the page, a form
// band and a page header and footer at fixed places on every page, and one or
// more detail bands that a procedure prints in the order it chooses; a detail
// band that does not fit in what is left of the area starts a new page.
// Positions and sizes are thousandths of an inch: bands on the page, elements
// from their band's top left corner.
//
// Output goes either into a page list (one page-image file per page, in a
// private temporary directory removed with the run) or, without a list,
// straight to the current printer (print.h) when the report is closed.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/fonts/metrics.h"

namespace rt::report {

enum class Align : std::uint8_t { Left, Center, Right };
enum class Orientation : std::uint8_t { Portrait, Landscape };

// What an element changes of its band's font; unset parts are inherited.
struct FontChange {
    std::string face;
    double points = 0;
    std::optional<bool> bold;
    std::optional<bool> italic;
};

struct Element {
    enum class Kind : std::uint8_t { String, Field, PageNumber, Memo, Box, Line, Image, Check };
    Kind kind = Kind::String;
    // A line runs from (x, y) to (x + width, y + height). Text elements with a
    // width are aligned in it and clipped to it; width 0 on a field means as
    // wide as its picture.
    int x = 0, y = 0, width = 0, height = 0;
    Align align = Align::Left;
    FontChange font;
    std::string text;     // String: the text; Image: the bitmap file; Check: the caption
    std::string picture;  // Field, PageNumber
    std::function<double()> number;       // Field bound to a number; Check: non-zero = ticked
    std::function<std::string()> string;  // Field bound to text; Memo
    int thickness = 10;                   // Box, Line, Check: the pen
    std::uint32_t color = 0;              // 0x00BBGGRR
    std::optional<std::uint32_t> fill;    // Box

    Element& at(int w, int h = 0) { width = w, height = h; return *this; }
    Element& left() { align = Align::Left; return *this; }
    Element& right() { align = Align::Right; return *this; }
    Element& center() { align = Align::Center; return *this; }
    Element& face(std::string name) { font.face = std::move(name); return *this; }
    Element& points(double p) { font.points = p; return *this; }
    Element& bold(bool on = true) { font.bold = on; return *this; }
    Element& italic(bool on = true) { font.italic = on; return *this; }
    Element& pen(int t) { thickness = t; return *this; }
    Element& filled(std::uint32_t c) { fill = c; return *this; }
};

struct Band {
    // Header, footer and form: the band's place on the page. Detail bands:
    // x is from the left of the detail area; only width and height count.
    int x = 0, y = 0, width = 0, height = 0;
    FontChange font;
    std::vector<Element> elements;

    Element& string(std::string text, int ex, int ey);
    Element& field(std::function<std::string()> value, std::string picture, int ex, int ey);
    Element& field(std::function<double()> value, std::string picture, int ex, int ey);
    Element& page_number(std::string picture, int ex, int ey);
    Element& memo(std::function<std::string()> value, int ex, int ey, int ew, int eh);
    Element& box(int ex, int ey, int ew, int eh);
    Element& line(int x1, int y1, int x2, int y2);
    Element& image(std::string bmp_file, int ex, int ey, int ew, int eh);
    Element& check(std::function<double()> value, std::string caption, int ex, int ey);
};

struct Report {
    std::string title;
    int paper_width = 8500;  // as the paper lies in portrait
    int paper_height = 11000;
    Orientation orientation = Orientation::Portrait;
    int area_x = 1000, area_y = 1000, area_width = 6500, area_height = 9000;  // the detail area
    fonts::Font font{"Arial", 10, false, false};
    Band form, header, footer;
    std::vector<Band> details;

    int page_width() const { return orientation == Orientation::Landscape ? paper_height : paper_width; }
    int page_height() const { return orientation == Orientation::Landscape ? paper_width : paper_height; }
};

// Bindings for fields on record buffers and program variables.
std::function<std::string()> bind_text(const char* buffer, std::size_t size);  // STRING(n)
std::function<std::string()> bind_text(const std::string& value);
std::function<double()> bind_number(const std::int32_t& value);
std::function<double()> bind_number(const double& value);
std::function<double()> bind_number(const void* buffer, char type);  // 'b' BYTE, 's' SHORT, 'l' LONG, 'r' REAL

// Where a text element's text starts once aligned in its box, and the text as
// it is written (trailing blanks off; leading blanks off when centred or
// right-aligned; cut to the box by the page writer).
int aligned_left(const fonts::Font& font, std::string_view text, int x, int width, Align align);
// How wide a field is when its picture alone sets its width: the picture's
// places times a digit for numbers, times the average letter for text; 0 when
// the picture does not compile.
int picture_width(const fonts::Font& font, std::string_view picture);
// Memo text broken into lines no wider than width, at blanks where it can.
std::vector<std::string> wrap_lines(const fonts::Font& font, std::string_view text, int width);

// A text wider than its box is narrowed to fit it (the font record's width
// field), down to this share of its face's width; past that it is cut at
// the box and ends in kCutMark, so that a cut text never passes for a whole
// one: two names cut alike would read as one record.
inline constexpr double kNarrowest = 0.6;
inline constexpr char kCutMark = '\x85';  // the ellipsis in the code page

// For checking layouts: while a sink is set, every page of a run opened
// after it is also laid out with every field at its picture's widest (text
// filled with the font's widest capital, numbers with every place, dates
// and times at their widest), and that page image is handed to the sink
// with the report's title and the texts it had to cut even at kNarrowest.
// Tests set it.
struct WidestCut {
    int left = 0, right = 0;  // the box on the page
    int needs = 0;            // the box width the text would need at kNarrowest
};
using WidestPageSink =
    std::function<void(const std::string& title, const std::string& page, const std::vector<WidestCut>& cuts)>;
void set_widest_pages(WidestPageSink sink);

class ReportRun {
public:
    // The declaration must outlive the run. A run destroyed without close()
    // prints nothing; its pages go with its directory.
    explicit ReportRun(const Report& report);
    ~ReportRun();
    ReportRun(const ReportRun&) = delete;
    ReportRun& operator=(const ReportRun&) = delete;

    // Pages go into *page_list (owned by the caller) or, with none, to the
    // printer when the run is closed. False when the temporary directory
    // cannot be made.
    bool open(std::vector<std::string>* page_list = nullptr);
    // Prints detail band i (out-of-range indexes print nothing).
    void print(std::size_t detail = 0);
    // Ends the current page, if anything is on it.
    void end_page();
    // Ends the last page and, when told to (always for printer output),
    // prints the pages of the list in list order as one job.
    void close();

    // With a page list: whether close() prints the list.
    void set_print_on_close(bool on) { print_on_close_ = on; }
    bool print_on_close() const { return print_on_close_; }

    bool landscape() const;
    // Whether a page it made holds the page counter's placeholder
    // (kPagePlaceholder) for the viewer to fill.
    bool page_counters() const;
    int page_number() const { return page_; }  // the page being filled (0 before the first)
    const std::string& directory() const;
    const std::string& error() const { return error_; }  // last failure, "" when none

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    bool print_on_close_ = false;
    int page_ = 0;
    std::string error_;
};

}  // namespace rt::report
