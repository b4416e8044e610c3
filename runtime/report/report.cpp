#include "runtime/report/report.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>
#include <vector>

#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/values/datetime.h"
#include "runtime/values/fixed.h"
#include "runtime/values/picture.h"

namespace rt::report {

// ---------------------------------------------------------------- declarations

Element& Band::string(std::string text, int ex, int ey) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::String;
    e.text = std::move(text);
    e.x = ex, e.y = ey;
    return e;
}

Element& Band::field(std::function<std::string()> value, std::string picture, int ex, int ey) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::Field;
    e.string = std::move(value);
    e.picture = std::move(picture);
    e.x = ex, e.y = ey;
    return e;
}

Element& Band::field(std::function<double()> value, std::string picture, int ex, int ey) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::Field;
    e.number = std::move(value);
    e.picture = std::move(picture);
    e.x = ex, e.y = ey;
    return e;
}

Element& Band::page_number(std::string picture, int ex, int ey) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::PageNumber;
    e.picture = std::move(picture);
    e.x = ex, e.y = ey;
    return e;
}

Element& Band::memo(std::function<std::string()> value, int ex, int ey, int ew, int eh) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::Memo;
    e.string = std::move(value);
    e.x = ex, e.y = ey, e.width = ew, e.height = eh;
    return e;
}

Element& Band::box(int ex, int ey, int ew, int eh) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::Box;
    e.x = ex, e.y = ey, e.width = ew, e.height = eh;
    return e;
}

Element& Band::line(int x1, int y1, int x2, int y2) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::Line;
    e.x = x1, e.y = y1, e.width = x2 - x1, e.height = y2 - y1;
    return e;
}

Element& Band::image(std::string bmp_file, int ex, int ey, int ew, int eh) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::Image;
    e.text = std::move(bmp_file);
    e.x = ex, e.y = ey, e.width = ew, e.height = eh;
    return e;
}

Element& Band::check(std::function<double()> value, std::string caption, int ex, int ey) {
    Element& e = elements.emplace_back();
    e.kind = Element::Kind::Check;
    e.number = std::move(value);
    e.text = std::move(caption);
    e.x = ex, e.y = ey;
    return e;
}

std::function<std::string()> bind_text(const char* buffer, std::size_t size) {
    return [buffer, size] { return std::string(rt::clip(buffer, size)); };
}
std::function<std::string()> bind_text(const std::string& value) {
    return [&value] { return value; };
}
std::function<double()> bind_number(const std::int32_t& value) {
    return [&value] { return static_cast<double>(value); };
}
std::function<double()> bind_number(const double& value) {
    return [&value] { return value; };
}
std::function<double()> bind_number(const void* buffer, char type) {
    const auto* p = static_cast<const unsigned char*>(buffer);
    switch (type) {
    case 'b': return [p] { return static_cast<double>(*p); };
    case 's': return [p] { return static_cast<double>(rt::load<std::int16_t>(p)); };
    case 'r': return [p] { return rt::load<double>(p); };
    default: return [p] { return static_cast<double>(rt::load<std::int32_t>(p)); };
    }
}

// ---------------------------------------------------------------- layout helpers

namespace {

std::string_view trim_right(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}
std::string_view trim_left(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    return s;
}

fonts::Font merge(const fonts::Font& base, const FontChange& c) {
    fonts::Font f = base;
    if (!c.face.empty()) f.face = c.face;
    if (c.points > 0) f.points = c.points;
    if (c.bold) f.bold = *c.bold;
    if (c.italic) f.italic = *c.italic;
    return f;
}

std::string_view shown_text(std::string_view text, Align align) {
    text = trim_right(text);
    return align == Align::Left ? text : trim_left(text);
}

}  // namespace

namespace {

// As wide as the picture: digits for numbers, the average letter for text.
int width_of(const fonts::Font& font, const rt::Picture& picture) {
    const fonts::FaceMetrics& m = fonts::metrics_of(font);
    double unit = m.advance[static_cast<unsigned char>('0')];
    if (picture.kind() == rt::Picture::Kind::String) {
        long sum = 0;
        for (char c = 'a'; c <= 'z'; ++c)
            sum += m.advance[static_cast<unsigned char>(c)] + m.advance[static_cast<unsigned char>(c - 32)];
        unit = sum / 52.0;
    }
    return static_cast<int>(std::lround(unit * picture.width() * font.points * kUnitsPerInch / 72.0 / m.units_per_em));
}

}  // namespace

int picture_width(const fonts::Font& font, std::string_view picture) {
    const auto compiled = rt::Picture::compile(picture);
    return compiled ? width_of(font, *compiled) : 0;
}

int aligned_left(const fonts::Font& font, std::string_view text, int x, int width, Align align) {
    if (width <= 0 || align == Align::Left) return x;
    const int w = fonts::text_width_mils(font, shown_text(text, align));
    if (w >= width) return x;  // too wide: show its beginning
    return align == Align::Right ? x + width - w : x + (width - w) / 2;
}

std::vector<std::string> wrap_lines(const fonts::Font& font, std::string_view text, int width) {
    std::vector<std::string> lines;
    const fonts::FaceMetrics& m = fonts::metrics_of(font);
    const double limit = width > 0 ? width / (font.points * kUnitsPerInch / 72.0) * m.units_per_em : 1e18;
    auto units = [&](std::string_view s) {
        long u = 0;
        for (char c : s) u += m.advance[static_cast<unsigned char>(c)];
        return static_cast<double>(u);
    };
    while (true) {
        std::size_t nl = text.find('\n');
        std::string_view para = text.substr(0, nl);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);
        para = trim_right(para);
        if (para.empty()) lines.emplace_back();
        while (!para.empty()) {
            // Longest prefix that fits, then back to the last blank in it.
            std::size_t fit = 0;
            double used = 0;
            while (fit < para.size()) {
                double next = used + m.advance[static_cast<unsigned char>(para[fit])];
                if (next > limit) break;
                used = next;
                ++fit;
            }
            std::size_t cut = fit;
            if (fit < para.size()) {
                std::size_t blank = para.substr(0, fit + 1).rfind(' ');
                if (blank != std::string_view::npos && blank > 0 && units(trim_right(para.substr(0, blank))) > 0)
                    cut = blank;
                if (cut == 0) cut = 1;  // a character wider than the box still goes somewhere
            }
            lines.emplace_back(trim_right(para.substr(0, cut)));
            para = trim_left(para.substr(cut));
        }
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// ---------------------------------------------------------------- the run

namespace {

// One element made ready when the report opens.
struct Prepared {
    const Element* e = nullptr;
    fonts::Font font;
    std::optional<rt::Picture> picture;
    int x = 0;                          // where the element starts: its own x unless its line makes it give way
    int width = 0;                      // the box text is aligned in and clipped to; 0: none
    int line = 0;                       // line height of the font
    int left = 0;                       // String: the aligned left, worked out once
    std::string shown;                  // String: the text as written
    std::optional<std::string> widest;  // Field, PageNumber: the value at its picture's widest
    std::string dib;                    // Image: the bitmap without its file header
    int dib_width = 0, dib_height = 0;
};

struct PreparedBand {
    const Band* band = nullptr;
    std::vector<Prepared> elements;
};

// Reads a BMP file into a packed DIB; false when it is not one.
bool load_bitmap(const std::string& file, Prepared& p) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    const auto size = static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0));
    if (size > (32u << 20)) return false;
    std::string b(size, '\0');
    in.seekg(0);
    in.read(b.data(), static_cast<std::streamsize>(size));
    if (!in || b.size() < 54 || b.size() > (32u << 20) || b[0] != 'B' || b[1] != 'M') return false;
    const std::uint32_t off = rt::load<std::uint32_t>(b.data() + 10);
    const std::uint32_t hsize = rt::load<std::uint32_t>(b.data() + 14);
    if (hsize < 40 || hsize > 124 || 14 + hsize > b.size()) return false;
    const std::int32_t w = rt::load<std::int32_t>(b.data() + 18);
    const std::int32_t h = rt::load<std::int32_t>(b.data() + 22);
    const std::uint16_t bpp = rt::load<std::uint16_t>(b.data() + 28);
    const std::uint32_t compression = rt::load<std::uint32_t>(b.data() + 30);
    std::uint32_t colours = rt::load<std::uint32_t>(b.data() + 46);
    if (colours == 0 && bpp <= 8) colours = 1u << bpp;
    if (colours > 256) return false;
    std::size_t table = std::size_t{colours} * 4 + (hsize == 40 && compression == 3 ? 12 : 0);
    if (w <= 0 || w > 32767 || h == 0 || h < -32767 || h > 32767) return false;
    if (off < 14 + hsize + table || off >= b.size()) return false;
    p.dib = b.substr(14, hsize + table) + b.substr(off);
    p.dib_width = w;
    p.dib_height = std::abs(h);
    return true;
}

std::string make_private_dir(std::string* error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string templ = (base / "vlm-report-XXXXXX").string();
    if (!mkdtemp(templ.data())) {  // mode 0700
        if (error) *error = "cannot make a temporary directory for the pages";
        return {};
    }
    return templ;
}

uid_t own_uid() {
    static const uid_t uid = ::geteuid();
    return uid;
}

// The run's directory is used only while it is ours alone and no link.
bool private_dir(const std::string& dir, struct stat* seen = nullptr) {
    struct stat st {};
    const bool ok =
        ::lstat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == own_uid() && (st.st_mode & 077) == 0;
    if (seen) *seen = st;
    return ok;
}

std::string page_name(const std::string& dir, int page) {
    char name[32];
    std::snprintf(name, sizeof name, "/page%05d.wmf", page);
    return dir + name;
}

// Directories of ended runs, emptied, for the next runs: making a directory
// and removing it cost a small report more than its pages (a report printed
// for each of a thousand departments made a thousand). Each is still one
// run's alone while it runs; the spares go when the process ends, and a run
// that ends after that removes its own.
//
// The page files of ended runs wait in a private directory of their own to
// be written over by later pages: a file made and removed for every page
// cost more than its page, the file system looking past every file it had
// freed lately before it gave a new one.
class SpareDirs {
public:
    std::string take(std::string* error) {
        std::lock_guard lock(mutex_);
        while (!dirs_.empty()) {
            std::string d = std::move(dirs_.back());
            dirs_.pop_back();
            if (private_dir(d)) return d;  // emptied when it was given back
        }
        start();
        return make_private_dir(error);
    }
    // The run's pages `from` to `to` go to the spare files, as many as are
    // kept; whatever else it left goes, and the directory too unless kept.
    // A directory grown large stays large and slow to read: it goes.
    void give_back(const std::string& dir, int from, int to) {
        std::lock_guard lock(mutex_);
        struct stat st {};
        const bool ours = private_dir(dir, &st);
        if (ours) keep_pages(dir, from, to);
        std::error_code ec;
        bool emptied = ours && !closed_ && dirs_.size() < kKept && st.st_size <= kSmallDir;
        if (emptied) emptied = empty_out(dir);
        if (emptied) dirs_.push_back(dir);
        else std::filesystem::remove_all(dir, ec);
    }
    // Pages no longer of use: spare files as far as they are kept, else removed.
    void give_pages(const std::string& dir, int from, int to) {
        std::lock_guard lock(mutex_);
        if (private_dir(dir)) keep_pages(dir, from, to);
    }
    // A spare file moved to `path` (in a run's directory), to be written
    // over; false when there is none.
    bool reuse(const std::string& path) {
        std::lock_guard lock(mutex_);
        while (spares_ > 0) {
            const std::string from = spare_name(spares_--);
            if (::rename(from.c_str(), path.c_str()) == 0) return true;
        }
        return false;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        std::error_code ec;
        // A child forked from the process that made them leaves them be.
        if (::getpid() == owner_) {
            for (const std::string& d : dirs_) std::filesystem::remove_all(d, ec);
            if (!pool_.empty()) std::filesystem::remove_all(pool_, ec);
        }
        dirs_.clear();
        pool_.clear();
        spares_ = 0;
        closed_ = true;
    }
    static SpareDirs& spare_dirs() {
        static auto* dirs = new SpareDirs;  // outlives every run, whenever it ends
        return *dirs;
    }

private:
    static constexpr std::size_t kKept = 2;
    static constexpr int kSpareFiles = 64;
    static constexpr off_t kSmallDir = 4096;

    void start() {
        if (cleanup_) return;
        owner_ = ::getpid();
        cleanup_ = std::atexit([] { spare_dirs().clear(); }) == 0;
    }
    std::string spare_name(int n) const { return pool_ + "/" + std::to_string(n); }
    // Whatever is in the directory goes; false when something stays.
    static bool empty_out(const std::string& dir) {
        DIR* d = ::opendir(dir.c_str());
        if (!d) return false;
        bool emptied = true;
        while (const dirent* e = ::readdir(d)) {
            const std::string_view name = e->d_name;
            if (name == "." || name == "..") continue;
            if (::unlinkat(::dirfd(d), e->d_name, 0) == 0) continue;
            std::error_code ec;
            std::filesystem::remove_all(std::filesystem::path(dir) / name, ec);
            emptied = emptied && !ec;
        }
        ::closedir(d);
        return emptied;
    }
    // Pages the viewer deleted are not there; what a file is, is checked
    // when it is written over. The first page is kept last, to be taken
    // first: the next run's pages then mostly find files of their size.
    void keep_pages(const std::string& dir, int from, int to) {
        if (pool_.empty() && !closed_) {
            start();
            pool_ = make_private_dir(nullptr);
        }
        for (int page = to; page >= from; --page) {
            const std::string name = page_name(dir, page);
            if (pool_.empty() || spares_ >= kSpareFiles) ::unlink(name.c_str());
            else if (::rename(name.c_str(), spare_name(spares_ + 1).c_str()) == 0) ++spares_;
        }
    }

    std::mutex mutex_;
    std::vector<std::string> dirs_;
    std::string pool_;  // the spare files, named 1 to spares_
    int spares_ = 0;
    bool cleanup_ = false;
    bool closed_ = false;
    pid_t owner_ = 0;
};

SpareDirs& spare_dirs() { return SpareDirs::spare_dirs(); }

WidestPageSink& widest_sink() {
    static WidestPageSink sink;
    return sink;
}

char widest_capital(const fonts::Font& font) {
    const fonts::FaceMetrics& m = fonts::metrics_of(font);
    char widest = 'A';
    for (char c = 'A'; c <= 'Z'; ++c)
        if (m.advance[static_cast<unsigned char>(c)] > m.advance[static_cast<unsigned char>(widest)]) widest = c;
    return widest;
}

// What a picture shows at its widest in the font: text filled with the
// widest capital, numbers with every place, dates and times at their widest.
std::string widest_value(const fonts::Font& font, const rt::Picture& pic) {
    std::vector<std::string> candidates;
    switch (pic.kind()) {
    case rt::Picture::Kind::String: return std::string(static_cast<std::size_t>(pic.width()), widest_capital(font));
    case rt::Picture::Kind::Number:
        for (int digits = 18; digits > 0; --digits) {
            const std::string nines(static_cast<std::size_t>(digits), '9');
            for (const std::string& v : {nines, "-" + nines}) {
                std::string shown = rt::format(pic, std::string_view(v));
                if (shown.find('#') == std::string::npos) candidates.push_back(std::move(shown));
            }
            if (!candidates.empty()) break;
        }
        break;
    case rt::Picture::Kind::Date:
        for (int month = 1; month <= 12; ++month)
            candidates.push_back(rt::format(pic, static_cast<double>(rt::date(month, 28, 2028))));
        break;
    case rt::Picture::Kind::Time:
        for (int hour = 0; hour < 24; ++hour)
            candidates.push_back(rt::format(pic, static_cast<double>(rt::time_of(hour, 58))));
        break;
    case rt::Picture::Kind::Pattern: {
        const auto digits =
            std::count_if(pic.pattern().begin(), pic.pattern().end(), [](char c) { return c == '#' || c == '<'; });
        return rt::format(pic, std::string_view(std::string(static_cast<std::size_t>(digits), '9')));
    }
    }
    std::string widest;
    for (std::string& c : candidates)
        if (widest.empty() || fonts::text_width_mils(font, c) > fonts::text_width_mils(font, widest))
            widest = std::move(c);
    return widest;
}

// The same, worked out once per font and picture: every run of a report
// (one for each of a thousand departments) prepares the same fields.
std::string widest_value_of(const fonts::Font& font, const std::string& picture, const rt::Picture& pic) {
    static thread_local std::map<std::string, std::string> known;
    // The size by its bits: formatting it cost more than the look-up.
    std::string key = font.face;
    key += '\n';
    key.append(reinterpret_cast<const char*>(&font.points), sizeof font.points);
    key += font.bold ? 'b' : '-';
    key += font.italic ? 'i' : '-';
    key += picture;
    if (auto it = known.find(key); it != known.end()) return it->second;
    if (known.size() >= 512) known.clear();
    return known.emplace(std::move(key), widest_value(font, pic)).first->second;
}

}  // namespace

void set_widest_pages(WidestPageSink sink) { widest_sink() = std::move(sink); }

namespace {

bool is_text(const Prepared& p) {
    using K = Element::Kind;
    return p.e->kind == K::String || p.e->kind == K::Field || p.e->kind == K::PageNumber;
}

// Where a text element prints at its widest: its text aligned in its box and
// no wider than the box; an element without a box at its text's width.
std::pair<double, double> widest_extent(const Prepared& p) {
    const std::string_view text = p.e->kind == Element::Kind::String ? std::string_view(p.shown)
                                  : p.widest                         ? shown_text(*p.widest, p.e->align)
                                                                     : std::string_view();
    const double wide = text_width(page_font(p.font), text);
    if (p.width <= 0) return {p.left, p.left + wide};
    const int left = aligned_left(p.font, text, p.x, p.width, p.e->align);
    return {static_cast<double>(left), std::min<double>(left + wide, p.x + p.width)};
}

// Items of one line must not print over one another. An item that starts
// inside a text without a box, whose width is fixed, moves right by the
// least that clears it; a box gives way to the items inside it: a
// left-aligned one ends where the next begins, a right-aligned one starts
// where the one before it ends, a centred one narrows evenly about its
// centre. A text still fitting its narrowed box prints where it did.
void give_way(std::vector<Prepared>& elements) {
    std::vector<Prepared*> texts;
    for (Prepared& p : elements)
        if (is_text(p)) texts.push_back(&p);
    std::ranges::stable_sort(texts, {}, [](const Prepared* p) { return p->x; });
    // Texts share a line where their ascents meet: below the ascent only
    // descenders hang, and a line set under another clears them.
    std::vector<int> ascents(elements.size());
    for (const Prepared* p : texts)
        ascents[static_cast<std::size_t>(p - elements.data())] = fonts::ascent_mils(p->font);
    auto ascent = [&](const Prepared& p) { return ascents[static_cast<std::size_t>(&p - elements.data())]; };
    auto one_line = [&](const Prepared& a, const Prepared& b) {
        return a.e->y < b.e->y + ascent(b) && b.e->y < a.e->y + ascent(a);
    };
    auto fixed = [](const Prepared& p) { return p.width <= 0 && p.e->kind == Element::Kind::String; };
    for (Prepared* e : texts) {
        if (e->e->align != Align::Left) continue;
        for (const Prepared* n : texts) {
            if (n == e || !fixed(*n) || !one_line(*e, *n)) continue;
            const auto [left, right] = widest_extent(*n);
            const int start = e->width > 0 ? e->x : e->left;
            if (left < start && start < right) {
                const int by = static_cast<int>(std::ceil(right)) - start;
                e->x += by;
                e->left += by;
            }
        }
    }
    // Of two boxes that meet, the one holding the other's start gives way;
    // of two starting together, the wider; of two alike, a centred one
    // before one aligned to an edge, else neither.
    std::vector<std::pair<double, double>> extents;
    std::vector<std::pair<int, int>> boxes;
    for (const Prepared* p : texts) {
        extents.push_back(widest_extent(*p));
        boxes.emplace_back(p->x, -p->width);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        Prepared& e = *texts[i];
        if (e.width <= 0) continue;
        int left = e.x, right = e.x + e.width;
        const double centre = e.x + e.width / 2.0;
        for (std::size_t j = 0; j < texts.size(); ++j) {
            const auto [n_left, n_right] = extents[j];
            if (j == i || !one_line(e, *texts[j]) || n_right <= left || n_left >= right) continue;
            const bool centred = e.e->align == Align::Center && texts[j]->e->align != Align::Center;
            if ((boxes[j] < boxes[i] || (boxes[j] == boxes[i] && !centred)) && !fixed(*texts[j])) continue;
            switch (e.e->align) {
            case Align::Left:
                if (n_left > e.x) right = std::min(right, static_cast<int>(std::floor(n_left)));
                break;
            case Align::Right:
                if (n_right < e.x + e.width) left = std::max(left, static_cast<int>(std::ceil(n_right)));
                break;
            case Align::Center: {
                if (n_left < centre && centre < n_right) break;  // no narrowing about the centre clears it
                const double half = n_right <= centre ? centre - n_right : n_left - centre;
                const int d = static_cast<int>(std::ceil(e.width / 2.0 - half));
                left = std::max(left, e.x + d);
                right = std::min(right, e.x + e.width - d);
                break;
            }
            }
        }
        if (left == e.x && right == e.x + e.width) continue;
        e.x = left;
        e.width = std::max(right - left, 1);
        if (e.e->kind == Element::Kind::String) e.left = aligned_left(e.font, e.shown, e.x, e.width, e.e->align);
    }
}

}  // namespace

// A text wider than its box is narrowed to fit it, down to kNarrowest; past
// that it is cut, and the mark says so.
static void put_fitted(PageWriter& page, int x, int y, const fonts::Font& font, std::string_view text,
                       std::uint32_t color, const Rect& box, std::vector<WidestCut>* cuts) {
    const int room = box.right - box.left;
    // The page measures in its own rounded font height: a text that fits by
    // one measure and not by the other keeps inside the box.
    const double wide_here = text_width(page_font(font), text);
    const int drawn = static_cast<int>(std::ceil(wide_here));
    if (room <= 0 || (x + fonts::text_width_mils(font, text) <= box.right && drawn <= room)) {
        if (room > 0 && x + wide_here > box.right + 1.0) x = box.right - drawn;
        page.text(x, y, font, text, color, &box);
        return;
    }
    // Measured as the page holds the font from here on, so that what the
    // page says of the narrowed text holds.
    const PageFont natural = page_font(font);
    const double wide = text_width(natural, text);
    const double average = natural_char_width(natural);
    const int narrowest = static_cast<int>(std::ceil(average * kNarrowest));
    const int fitting = static_cast<int>(std::floor(room * average / wide));
    if (fitting >= narrowest) {
        page.text(box.left, y, font, text, color, &box, fitting);
        return;
    }
    const PageFont narrow = page_font(font, narrowest);
    if (cuts) cuts->push_back({box.left, box.right, static_cast<int>(std::ceil(text_width(narrow, text)))});
    std::string cut(text);
    do {
        cut.pop_back();
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
    } while (!cut.empty() && text_width(narrow, cut) + text_width(narrow, std::string_view(&kCutMark, 1)) > room);
    cut += kCutMark;
    page.text(box.left, y, font, cut, color, &box, narrowest);
}

struct ReportRun::Impl {
    const Report& report;
    std::string dir;
    std::vector<std::string> own_list;
    std::vector<std::string>* list = nullptr;
    bool to_printer = false;
    bool open = false;
    PreparedBand form, header, footer;
    std::vector<PreparedBand> details;
    std::unique_ptr<PageWriter> page;
    std::unique_ptr<PageWriter> widest;  // the same page with every field at its widest
    std::vector<WidestCut> widest_cuts;
    int cursor = 0;  // next free y in the detail area
    int files = 0;
    int given = 0;  // pages 1 to given were printed and have gone
    bool counters = false;
    std::vector<std::string> created;

    explicit Impl(const Report& r) : report(r) {}

    PreparedBand prepare(const Band& band) {
        PreparedBand pb{&band, {}};
        const fonts::Font band_font = merge(report.font, band.font);
        for (const Element& e : band.elements) {
            Prepared p;
            p.e = &e;
            p.font = merge(band_font, e.font);
            p.line = fonts::line_height_mils(p.font);
            p.width = e.width;
            if (!e.picture.empty()) p.picture = rt::Picture::compile(e.picture);
            if ((e.kind == Element::Kind::Field || e.kind == Element::Kind::PageNumber) && p.width <= 0 && p.picture) {
                p.width = width_of(p.font, *p.picture);
            }
            if (e.kind == Element::Kind::String) {
                p.shown = std::string(shown_text(e.text, e.align));
                p.left = aligned_left(p.font, p.shown, e.x, p.width, e.align);
            }
            if (e.kind == Element::Kind::Image && !load_bitmap(e.text, p)) p.dib.clear();
            if (p.picture &&
                (e.kind == Element::Kind::PageNumber || (e.kind == Element::Kind::Field && (e.number || e.string))))
                p.widest = widest_value_of(p.font, e.picture, *p.picture);
            p.x = e.x;
            pb.elements.push_back(std::move(p));
        }
        give_way(pb.elements);
        return pb;
    }

    static void put_text(PageWriter& page, const Prepared& p, int ox, int oy, std::string_view text, int left,
                         std::vector<WidestCut>* cuts) {
        if (p.width > 0) {
            Rect box{ox + p.x, oy + p.e->y, ox + p.x + p.width, oy + p.e->y + p.line};
            put_fitted(page, ox + left, oy + p.e->y, p.font, text, p.e->color, box, cuts);
        } else {
            page.text(ox + left, oy + p.e->y, p.font, text, p.e->color);
        }
    }

    static std::string value_of(const Prepared& p, int page_no, bool widest) {
        const Element& e = *p.e;
        if (widest && p.widest) return *p.widest;
        if (e.kind == Element::Kind::PageNumber)
            return p.picture ? rt::format(*p.picture, static_cast<double>(page_no)) : std::to_string(page_no);
        if (e.number) {
            double v = e.number();
            if (p.picture) return rt::format(*p.picture, v);
            char buf[40];
            std::snprintf(buf, sizeof buf, "%.15g", v);
            return buf;
        }
        if (e.string) {
            std::string s = e.string();
            return p.picture ? rt::format(*p.picture, std::string_view(s)) : s;
        }
        return {};
    }

    void draw(const PreparedBand& band, int ox, int oy, int page_no) {
        draw(*page, band, ox, oy, page_no, nullptr);
        if (widest) draw(*widest, band, ox, oy, page_no, &widest_cuts);
    }

    // With cuts: the widest page, every field at its widest, and what it cuts.
    static void draw(PageWriter& page, const PreparedBand& band, int ox, int oy, int page_no,
                     std::vector<WidestCut>* cuts) {
        const bool widest = cuts != nullptr;
        for (const Prepared& p : band.elements) {
            const Element& e = *p.e;
            switch (e.kind) {
            case Element::Kind::String: put_text(page, p, ox, oy, p.shown, p.left, cuts); break;
            case Element::Kind::Field:
            case Element::Kind::PageNumber: {
                std::string v = value_of(p, page_no, widest);
                std::string_view shown = shown_text(v, e.align);
                put_text(page, p, ox, oy, shown, aligned_left(p.font, shown, p.x, p.width, e.align), cuts);
                break;
            }
            case Element::Kind::Memo: {
                if (!e.string) break;
                const std::vector<std::string> lines = wrap_lines(p.font, e.string(), e.width);
                for (std::size_t i = 0; i < lines.size(); ++i) {
                    const int top = static_cast<int>(i) * p.line;
                    if (e.height > 0 && top + p.line > e.height) break;
                    const int y = oy + e.y + top;
                    const int left = aligned_left(p.font, lines[i], e.x, e.width, e.align);
                    Rect clip{ox + e.x, y, ox + e.x + e.width, y + p.line};
                    page.text(ox + left, y, p.font, lines[i], e.color, e.width > 0 ? &clip : nullptr);
                }
                break;
            }
            case Element::Kind::Box:
                page.box({ox + e.x, oy + e.y, ox + e.x + e.width, oy + e.y + e.height}, e.thickness, e.color, e.fill);
                break;
            case Element::Kind::Line:
                page.line(ox + e.x, oy + e.y, ox + e.x + e.width, oy + e.y + e.height, e.thickness, e.color);
                break;
            case Element::Kind::Image:
                if (!p.dib.empty())
                    page.image({ox + e.x, oy + e.y, ox + e.x + e.width, oy + e.y + e.height}, p.dib, p.dib_width,
                               p.dib_height);
                break;
            case Element::Kind::Check: {
                const int side = e.height > 0 ? e.height : fonts::ascent_mils(p.font);
                const int x = ox + e.x, y = oy + e.y;
                page.box({x, y, x + side, y + side}, e.thickness, e.color);
                if (e.number && e.number() != 0) {
                    page.line(x, y, x + side, y + side, e.thickness, e.color);
                    page.line(x + side, y, x, y + side, e.thickness, e.color);
                }
                if (!e.text.empty()) page.text(x + side + side / 2, y, p.font, trim_right(e.text), e.color);
                break;
            }
            }
        }
    }
};

ReportRun::ReportRun(const Report& report) : impl_(std::make_unique<Impl>(report)) {}

ReportRun::~ReportRun() {
    // A run dropped without close() was given up: nothing is printed.
    if (!impl_->dir.empty()) spare_dirs().give_back(impl_->dir, impl_->given + 1, impl_->files);
}

bool ReportRun::landscape() const { return impl_->report.orientation == Orientation::Landscape; }
bool ReportRun::page_counters() const { return impl_->counters; }
const std::string& ReportRun::directory() const { return impl_->dir; }

bool ReportRun::open(std::vector<std::string>* page_list) {
    Impl& m = *impl_;
    if (m.open) return true;
    if (m.dir.empty()) m.dir = spare_dirs().take(&error_);
    if (m.dir.empty()) return false;
    if (!private_dir(m.dir)) {
        error_ = "the temporary directory for the pages " + m.dir + " is not private";
        return false;
    }
    m.to_printer = page_list == nullptr;
    m.list = page_list ? page_list : &m.own_list;
    print_on_close_ = m.to_printer;
    m.form = m.prepare(m.report.form);
    m.header = m.prepare(m.report.header);
    m.footer = m.prepare(m.report.footer);
    m.details.clear();
    for (const Band& b : m.report.details) m.details.push_back(m.prepare(b));
    m.open = true;
    page_ = 0;
    return true;
}

void ReportRun::print(std::size_t detail) {
    Impl& m = *impl_;
    if (!m.open || detail >= m.details.size()) return;
    const PreparedBand& band = m.details[detail];
    const int height = band.band->height;
    const int bottom = m.report.area_y + m.report.area_height;
    if (m.page && m.cursor > m.report.area_y && m.cursor + height > bottom) end_page();
    if (!m.page) {
        ++page_;
        m.page = std::make_unique<PageWriter>(m.report.page_width(), m.report.page_height());
        if (widest_sink()) m.widest = std::make_unique<PageWriter>(m.report.page_width(), m.report.page_height());
        m.draw(m.form, m.report.form.x, m.report.form.y, page_);
        m.draw(m.header, m.report.header.x, m.report.header.y, page_);
        m.cursor = m.report.area_y;
    }
    m.draw(band, m.report.area_x + band.band->x, m.cursor, page_);
    m.cursor += height;
}

void ReportRun::end_page() {
    Impl& m = *impl_;
    if (!m.page) return;
    m.draw(m.footer, m.report.footer.x, m.report.footer.y, page_);
    std::string bytes = m.page->finish();
    m.page.reset();
    if (m.widest) {
        if (widest_sink()) widest_sink()(m.report.title, m.widest->finish(), m.widest_cuts);
        m.widest.reset();
        m.widest_cuts.clear();
    }
    if (bytes.find(kPagePlaceholder) != std::string::npos) m.counters = true;
    std::string path = page_name(m.dir, ++m.files);
    // Written over a spare file when there is one, else in a new file; the
    // owner's alone either way, and never through a link.
    int fd = -1;
    off_t before = 0;
    if (spare_dirs().reuse(path)) {
        fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 && st.st_uid == own_uid() &&
            (st.st_mode & 077) == 0) {
            before = st.st_size;
        } else {
            if (fd >= 0) ::close(fd);
            fd = -1;
            ::unlink(path.c_str());
        }
    }
    if (fd < 0) fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = fd >= 0;
    for (std::size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<std::size_t>(n);
    }
    if (ok && before > static_cast<off_t>(bytes.size())) ok = ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    if (fd >= 0) ok = ::close(fd) == 0 && ok;
    if (!ok) {
        error_ = "cannot write the page image " + path;
        return;
    }
    m.list->push_back(std::move(path));
}

void ReportRun::close() {
    Impl& m = *impl_;
    if (!m.open) return;
    end_page();
    m.open = false;
    if (print_on_close_ && !m.list->empty()) {
        PrintJob job{m.report.title, *m.list, 1, landscape(), {}};
        if (!print_pages(job)) error_ = print_error();
    }
    print_on_close_ = false;
    if (m.to_printer) {
        // Printed pages are of no further use.
        spare_dirs().give_pages(m.dir, m.given + 1, m.files);
        m.given = m.files;
        m.own_list.clear();
    }
}

// ---------------------------------------------------------------- printing

namespace {
Printer* g_printer = nullptr;
std::string g_print_error;
std::string g_printed_to;
}  // namespace

void set_current_printer(Printer* printer) { g_printer = printer; }
Printer* current_printer() { return g_printer; }

bool print_pages(const PrintJob& job) {
    g_print_error.clear();
    g_printed_to.clear();
    if (job.pages.empty()) return true;
    if (!g_printer) {
        g_print_error = "No printer is set up.";
        return false;
    }
    if (g_printer->print(job)) {
        g_printed_to = job.printer.empty() ? g_printer->device_name() : job.printer;
        return true;
    }
    g_print_error = g_printer->error();
    if (g_print_error.empty()) g_print_error = "The printer did not take the job.";
    return false;
}

const std::string& print_error() { return g_print_error; }
const std::string& printed_to() { return g_printed_to; }

}  // namespace rt::report
