// PRTASSWK: blank worksheets of the asset kinds, filled in by hand. The
// person picks a kind (or all) and a number of copies; each kind is one job
// straight to the printer.
#include "asset_forms/prtasswk.h"
#include "runtime/core/control_names.h"

#include <algorithm>
#include <string>
#include <vector>

#include "asset_forms/choices.h"
#include "common/dictionary/program_data.h"
#include "common/ui/blank_form.h"
#include "runtime/core/window.h"
#include "runtime/values/datetime.h"

namespace asset_forms {

namespace {

namespace def = rt::def;
using rt::report::Band;

// The detail bands of the report, in its order.
enum Detail : std::size_t { Servers, Hubs, Stations, Monitors, Printers, Modems, Devices, SystemLine, HubLine, Separator };

// Tops of the eight rows, about 312 apart, so boxes 208 high leave a gap of about 104. A column
// indexes this by entry and cannot have more than eight.
constexpr int kRows[] = {208, 521, 833, 1146, 1458, 1771, 2083, 2396};
constexpr int kBox = 1771, kBoxHigh = 208;
constexpr std::uint32_t kGrey = 0x808080, kWhite = 0xFFFFFF;

// An empty box to write in.
void blank(Band& b, int x, int y, int width = kBox, bool grey = false) {
    b.box(x, y, width, kBoxHigh).filled(grey ? kGrey : kWhite);
}

// One column of captioned boxes, a row each; a box may be narrower and carry
// its unit to the right.
struct Entry {
    // The caption also steers the drawing: an entry captioned exactly "Asset #:" gets a grey box.
    const char* caption;
    int width = kBox;
    const char* unit = nullptr;
};
// Entry i is placed on row i, so two columns given the same number of entries line up across the
// page.
void column(Band& b, int caption_x, int box_x, const std::vector<Entry>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const int y = kRows[i];
        b.string(e.caption, caption_x, y);
        blank(b, box_x, y, e.width, std::string_view(e.caption) == "Asset #:");
        // The unit sits 52 past the box's own width: a box of 833 at 3750 puts "MHz" at 4635.
        if (e.unit) b.string(e.unit, box_x + e.width + 52, y);
    }
}

constexpr int kLeftCaption = 104, kRightCaption = 2917, kRightBox = 3750;

// Only the left box position varies. At 938 a full box ends at 2709, still short of the right
// captions at 2917.
Band asset_band(int height, int left_box, const std::vector<Entry>& left, const std::vector<Entry>& right) {
    Band b;
    b.height = height;
    b.width = 6000;
    column(b, kLeftCaption, left_box, left);
    column(b, kRightCaption, kRightBox, right);
    return b;
}

// The six rows shared by the asset bands. Callers that change or extend them work on a copy.
const std::vector<Entry> kAssetLeft6 = {{"Asset #:"}, {"Name"}, {"Model:"}, {"Serial:"}, {"Make:"}, {"Vendor:"}};

// Uses all eight rows on both sides; the lowest box ends at 2396 + 208 = 2604, within the height
// of 2927.
Band servers() {
    std::vector<Entry> left = kAssetLeft6;
    left.insert(left.end(), {{"Cost:"}, {"Internal #:"}});
    return asset_band(2927, 729, left,
                      {{"Install:"}, {"CPU:"}, {"Clock:", 833, "MHz"}, {"RAM:", 833, "MB"}, {"Disk:", 833, "GB"},
                       {"IP Address:"}, {"Location:"}, {"Other:"}});
}

Band hubs() {
    std::vector<Entry> left = kAssetLeft6;
    // Index 3 must remain the serial number. Narrowed to 1250 the box ends at 1979, just before
    // the ports caption at 2031; at full width it would reach 2500 and cover it.
    left[3].width = 1250;  // "Serial:" leaves room for the ports
    Band b = asset_band(2313, 729, left,
                        {{"Install:"}, {"Cost:"}, {"Internal #:"}, {"IP Address:"}, {"Location:"}, {"Other:"}});
    b.string("Ports:", 2031, kRows[3]);
    blank(b, 2396, kRows[3], 313);
    return b;
}

// The left boxes start at 938 and the three boxes with units are narrower than the server's, so
// "MHz" lands at 4531.
Band stations() {
    std::vector<Entry> left = kAssetLeft6;
    left.insert(left.end(), {{"Cost:"}, {"Internal #:"}});
    return asset_band(2927, 938, left,
                      {{"Install:"}, {"CPU:"}, {"Clock:", 729, "MHz"}, {"RAM:", 729, "MB"}, {"Disk:", 729, "GB"},
                       {"IP Address:"}, {"Customer:"}, {"Department:"}});
}

Band monitors() {
    return asset_band(2448, 938, kAssetLeft6,
                      {{"Install:"}, {"Cost:"}, {"Internal #:"}, {"Customer:"}, {"Department:"}, {"Other:"}});
}

// Printers, modems and devices share one layout.
Band peripherals() {
    // Seven rows on the right against six on the left; the last box ends at 2291, inside the
    // height of 2448.
    return asset_band(2448, 938, kAssetLeft6,
                      {{"Install:"}, {"Cost:"}, {"Internal #:"}, {"IP Address:"}, {"Customer:"}, {"Department:"},
                       {"Other:"}});
}

Band system_line() {
    Band b;
    b.height = 458;
    b.width = 6000;
    b.string("Sysem:", 208, 104);
    blank(b, 729, 104);
    b.string("System:", 3135, 104);
    blank(b, 3646, 104);
    return b;
}

// Three boxes on one line, the first two shortened: they end at 1980 and 2813, ahead of the
// captions at 2083 and 2938.
Band hub_line() {
    Band b;
    b.height = 563;
    b.width = 6000;
    b.string("Hub:", 313, 104);
    blank(b, 938, 104, 1042);
    b.string("Port:", 2083, 104);
    blank(b, 2500, 104, 313);
    b.string("System:", 2938, 104);
    blank(b, 3750, 104);
    return b;
}

Band separator() {
    Band b;
    b.height = 219;
    b.width = 6000;
    b.line(0, 104, 6042, 104).pen(10);
    return b;
}

// Each kind: its routine's progress line and title, its asset band, and the
// list band with the times it prints per copy.
struct Kind {
    const char* message;
    const char* header;
    // Both this and list are positions in the report's details, so they depend on the order the
    // bands are listed there.
    Detail asset;
    Detail list;
    int lines;
};
// The order is that of the radio buttons: option 1 to 7 reads entry 0 to 6. Monitors have a line
// count of 0, so their list band is named but not printed.
constexpr Kind kKinds[] = {
    {"Print Server Assets Worksheets", "Server Assets Worksheets", Servers, SystemLine, 5},        // PRINT_SERVERS
    {"Print Hub Assets Worksheets", "Hub Assets Worksheets", Hubs, SystemLine, 1},                // PRINT_HUBS
    {"Print Workstation Worksheets", "Workstation Assets Worksheets", Stations, HubLine, 5},       // PRINT_STATIONS
    {"Print Monitor Assets Worksheets", "Monitor Assets Worksheets", Monitors, HubLine, 0},       // PRINT_MONITORS
    {"Print Printer Assets Worksheets", "Printer Assets Worksheets", Printers, HubLine, 5},       // PRINT_PRINTERS
    {"Print Modem Assets Worksheets", "Modem Assets Worksheets", Modems, HubLine, 5},             // PRINT_MODEMS
    {"Print Device Assets Worksheets", "Device Assets Worksheets", Devices, HubLine, 5},          // PRINT_DEVICES
};

class Worksheets {
public:
    // The report is built from this object while it is still being constructed. That works because
    // the fields it binds, and style_, are declared before report_. The bindings refer to this
    // object, so it must not be copied or moved.
    explicit Worksheets(const WorksheetStyle& style) : style_(style), report_(worksheet_report(*this, style)) {}

    void run() {
        ASSWKSHT = 0;
        COUNT1 = COUNT2 = 0;
        MESSAGE1_HLD.clear();
        HEADER1.clear();
        SHOW_OPTIONS();
    }

    // The locals the report and the windows show.
    std::uint8_t ASSWKSHT = 0;  // 1..7 a kind, 8 all, 0 none
    // COUNT1 is the number of copies asked for, COUNT2 the copies done in the current job.
    std::int16_t COUNT1 = 0, COUNT2 = 0;
    std::string HEADER1, MESSAGE1_HLD;
    std::int32_t REPORT_DATE = 0, REPORT_TIME = 0;

private:
    enum Control : int { kGroup = 1, kCount = 11, kOk = 13, kCancel = 14 };

    void SHOW_OPTIONS() {
        COUNT1 = 1;
        COUNT2 = 0;
        ASSWKSHT = 0;
        rt::WindowDef d;
        d.title = "Assets Management Worksheets";
        d.at = rt::Rect{0, 0, style_.options_width, style_.options_height};
        d.font = {style_.window_font, 8};
        d.icon = style_.icon;
        d.flags = rt::MdiChild | rt::SystemMenu | rt::Centered;
        auto group = def::option("Asset Worksheets", rt::Use::byte(&ASSWKSHT)).place(6, 4, style_.options_width - 12, 48);
        group.font = rt::fonts::Font{"Times New Roman", 10};
        rt::add(d, kGroup, group);
        const char* radios[] = {"Servers", "Hubs", "Workstations", "Monitors", "Printers", "Modems", "Devices", "All Assets"};
        // Four columns as wide as their longest caption, the spare width shared out.
        const int widths[] = {42, 42, 56, 46};
        // 186 is the sum of the four widths and 20 the side margins. An options width of 226 gives
        // (226 - 206) / 4 = 5 extra per column; a narrower window gives 0, never a negative width.
        const int spare = std::max(0, (style_.options_width - 20 - 186) / 4);
        // Eight buttons in two rows of four. At i = 4, "Printers", x returns to 10, y becomes 34
        // and the button's value is 5, the number PRT_WORKSHEETS looks up.
        for (int i = 0, x = 10; i < 8; ++i) {
            const int c = i % 4;
            if (c == 0) x = 10;
            d.add(def::radio(radios[i], kGroup, std::to_string(i + 1))
                      .place(x, 18 + 16 * (i / 4), widths[c] + spare - 2, 10));
            x += widths[c] + spare;
        }
        d.add(def::prompt("How Many?").place(12, 60));
        auto count = def::spin("@N_3", rt::Use::short_(&COUNT1), 1, 999);
        count.align = rt::Align::Right;
        rt::add(d, kCount, count.place(60, 58, 36, 12));
        d.add(def::line().place(6, 76, style_.options_width - 12, 1));
        auto ok = def::button("&OK").place(style_.options_width - 104, 84, 45, 14);
        ok.default_button = true;
        rt::add(d, kOk, ok);
        rt::add(d, kCancel, def::button("&Cancel").place(style_.options_width - 54, 84, 45, 14));
        rt::Window w(std::move(d));
        w.open();
        // OK prints while this window is still open and then posts the close; Cancel posts the
        // close alone. The loop ends when accept returns false.
        while (w.accept()) {
            if (w.event() != rt::Event::Accepted) continue;
            if (w.field() == kOk) {
                PRT_WORKSHEETS();
                w.post(rt::Event::CloseWindow);
            } else if (w.field() == kCancel) {
                w.post(rt::Event::CloseWindow);
            }
        }
        w.close();
    }

    void PRT_WORKSHEETS() {
        rt::WindowDef d;
        d.title = "Processing Request";
        d.at = rt::Rect{0, 0, 180, 28};
        d.icon = style_.icon;
        d.flags = rt::Centered;
        auto line = def::string("@s40", MESSAGE1_HLD).place(4, 9, 172, 10);
        line.align = rt::Align::Center;
        d.add(line);
        rt::Window w(std::move(d));
        // Lets print_kind refresh the progress line. It points at a local window, so it is cleared
        // below before that window goes away.
        processing_ = &w;
        w.open();
        w.display();
        // With nothing chosen the value is 0, neither test holds, and the window closes with no
        // job printed.
        if (ASSWKSHT >= 1 && ASSWKSHT <= 7) print_kind(kKinds[ASSWKSHT - 1]);
        if (ASSWKSHT == 8) PRINT_ALL();
        processing_ = nullptr;
        w.close();
    }

    void PRINT_ALL() {
        // Seven separate jobs, each with COUNT1 copies, not one job with mixed sheets.
        for (const Kind& k : kKinds) print_kind(k);
    }

    // PRINT_SERVERS ... PRINT_DEVICES: COUNT1 worksheets of the kind as one job.
    void print_kind(const Kind& k) {
        // Set before the window is displayed again, so the line shown names the kind about to
        // print.
        MESSAGE1_HLD = k.message;
        if (processing_) processing_->display();
        HEADER1 = k.header;
        // Needed for each kind: left at COUNT1 by the previous job, it would make the loop below
        // print nothing for the second kind of "All Assets".
        COUNT2 = 0;
        REPORT_DATE = rt::today();
        REPORT_TIME = rt::clock();
        ui::print_blank(report_, [&](rt::report::ReportRun& run) {
            // A copy is the asset band, its list lines and a separator. Two server copies come to
            // 2 × (1 + 5 + 1) = 14 bands.
            for (; COUNT2 < COUNT1; ++COUNT2) {
                run.print(k.asset);
                for (int i = 0; i < k.lines; ++i) run.print(k.list);
                run.print(Separator);
            }
        });
    }

    // Static because it runs during construction; it takes the object for the addresses of the
    // bound fields, whose values are set later by print_kind.
    static rt::report::Report worksheet_report(const Worksheets& w, const WorksheetStyle& s) {
        rt::report::Report r;
        r.title = "PRTSVRAS";
        r.area_x = 1000;
        r.area_y = 2000;
        r.area_width = 6000;
        r.area_height = 7000;
        r.font = {s.report_font, 10, false, false};
        Band& h = r.header;
        h.x = 1000;
        h.y = 500;
        h.width = 6010;
        h.height = 1583;
        h.field(rt::report::bind_number(w.REPORT_DATE), s.date_picture, 208, 104);
        h.field(rt::report::bind_number(w.REPORT_TIME), "@t3", 5313, 104).at(690);
        // Read through a lambda, so the company name is the one current when the header prints.
        h.field([] { return COMPNAME.str(); }, "@s40", s.company.x, s.company.y)
            .at(s.company.width)
            .center()
            .points(14)
            .bold();
        h.field(rt::report::bind_text(w.HEADER1), "@s40", s.title.x, s.title.y)
            .at(s.title.width)
            .center()
            .points(s.title_points)
            .bold()
            .italic();
        h.line(0, 1146, 6042, 1146).pen(10);
        // Must match Detail entry for entry. The shared peripheral layout is listed three times so
        // that Printers, Modems and Devices each keep an index of their own.
        r.details = {servers(), hubs(), stations(), monitors(), peripherals(), peripherals(), peripherals(),
                     system_line(), hub_line(), separator()};
        return r;
    }

    WorksheetStyle style_;
    rt::report::Report report_;
    // Not owned, and null except while PRT_WORKSHEETS has its window open.
    rt::Window* processing_ = nullptr;
};

}  // namespace

// The temporary lives until run returns, which covers the dialog and the printing started from it.
void print_worksheets(const WorksheetStyle& style) { Worksheets(style).run(); }

}  // namespace asset_forms

void PRTASSWK() { asset_forms::print_worksheets(asset_forms::kPlain.worksheets); }
