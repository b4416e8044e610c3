/*
 * Shows a report's page images in a preview window and lets the user page, zoom, mark, delete,
 * print and save them. DISPLAY sets up the state and runs the event loop; its handlers change the
 * current page, grid or zoom text, and CHANGEDISPLAY then redraws from these. The caller's page
 * list is used in place through IMAGEQUEUE, with MARKQUEUE running parallel to it. Printing and
 * saving both work on TEMPIMAGEQUEUE, a chosen selection of pages. Most methods need
 * PREVIEWWINDOW, which is set while DISPLAY runs.
 */
#include "common/services/viewer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "common/services/preview.h"
#include "common/services/preview_pages.h"
#include "common/services/viewer_files.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/report/report.h"

namespace {

namespace tv = tinreportviewer;
namespace def = rt::def;
namespace fs = std::filesystem;
using preview_pages::kGap;
using preview_pages::kToolbar;

constexpr long kBlack = 0x000000;
constexpr long kWhite = 0xFFFFFF;
constexpr const char* kNoZoom = "No Zoom";

std::string rtrim(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return std::string(s);
}

std::string page_of(std::int32_t page, std::int32_t count) {
    std::string s = "Page ";
    s += std::to_string(page);
    s += " of ";
    s += std::to_string(count);
    return s;
}

// "Page n of m" centred in the placeholder's width; the odd blank goes right.
std::string counter_text(std::int32_t page, std::int32_t count) {
    // The result has exactly the placeholder's width, because it overwrites the placeholder
    // without moving other bytes. With a width of 20, "Page 3 of 9" has 11 characters and gets 4
    // blanks on the left and 5 on the right; a longer text is cut.
    const std::size_t width = rt::report::kPagePlaceholder.size();
    std::string text = page_of(page, count);
    if (text.size() > width) text.resize(width);
    const std::size_t left = (width - text.size()) / 2;
    std::string out(left, ' ');
    out += text;
    out.resize(width, ' ');
    return out;
}

// Fills the first page counter of one page image in place. The placeholder is
// looked for in windows of kScanWindow bytes every kScanStep bytes.
void fill_counter(const std::string& file, std::int32_t page, std::int32_t count) {
    // Read whole (a page image is a few kilobytes) and scanned in memory:
    // a seek and a read for every window cost a report of a page or two
    // more than making it.
    const int fd = ::open(file.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // A page that cannot be opened, or is no plain file, keeps its placeholder; the preview goes
    // on without an error.
    if (fd < 0) return;
    struct stat st {};
    std::string bytes;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        bytes.resize(static_cast<std::size_t>(st.st_size));
        std::size_t got = 0;
        while (got < bytes.size()) {
            const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        // Keeps the bytes really read, should the file have ended early or a read failed.
        bytes.resize(got);
    }
    // A placeholder is found when it lies wholly inside one window, so neighbouring windows must
    // overlap by at least its length less one byte for none to slip between them.
    for (std::size_t start = 0; start < bytes.size(); start += rt::report::kScanStep) {
        const std::size_t n = std::min(bytes.size() - start, rt::report::kScanWindow);
        const std::string_view seen(bytes.data() + start, n);
        if (auto at = seen.find(rt::report::kPagePlaceholder); at != std::string_view::npos) {
            const std::string text = counter_text(page, count);
            const std::size_t put = std::min(text.size(), n - at);
            ssize_t w;
            do w = ::pwrite(fd, text.data(), put, static_cast<off_t>(start + at));
            while (w < 0 && errno == EINTR);
            break;
        }
        // A window shorter than the full size has reached the end of the file; later ones would
        // repeat its tail.
        if (n < rt::report::kScanWindow) break;
    }
    ::close(fd);
}

}  // namespace

// ---------------------------------------------------------------- display

void TINREPORTVIEWER::DISPLAY(rt::report::ReportRun& report, std::vector<std::string>& pages, std::string_view title,
                              std::string_view zoom, bool maximise, std::string_view job) {
    rt::busy(true);
    // Pointers to the caller's objects, not copies: both must live until DISPLAY returns, and
    // pages deleted in the preview vanish from the caller's list too.
    IMAGEQUEUE = &pages;
    PREVIEWREPORT = &report;
    RETURNVALUE = 0;
    REPORTTITLE = rtrim(title);
    JOBTITLE = job.empty() ? REPORTTITLE : rtrim(job);
    CURRENTPAGE = 1;
    PAGESACROSS = PAGESDOWN = 1;
    // Zero matches no real grid, so the first switch to thumbnails is sure to build the controls.
    DISPLAYEDPAGESACROSS = DISPLAYEDPAGESDOWN = 0;
    THUMBNAILSPRESENT = 0;
    ZOOMCONTROLPRESENT = false;
    boxes_.clear();
    images_.clear();
    SAVELANDSCAPE = report.landscape();
    auto* printer = rt::report::current_printer();
    CURRENTPRINTER = printer ? printer->device_name() : std::string();
    // Sizes the marks from IMAGEQUEUE, which therefore has to be set before.
    MARKQUEUEINIT();
    rt::busy(false);

    rt::WindowDef d;
    d.title = "Report Preview";
    d.at = rt::Rect{0, 0, 460, 300};
    d.flags = rt::Resizable | rt::SystemMenu | rt::Centered | (maximise ? rt::Maximised : 0u);
    d.status = {{150, ""}, {50, ""}, {50, ""}, {50, ""}, {-1, ""}};
    d.alerts = {rt::key::Right, rt::key::Left, rt::key::Down, rt::key::Up, rt::key::PageDown, rt::key::PageUp};
    struct Tool {
        const char* icon;
        const char* message;
        const char* tip;
    };
    // Buttons are numbered in the order of this list, and the tv constants tested in the loop have
    // to match it. The last two differ in their texts, not in their icon.
    static constexpr Tool tools[] = {
        {"print.ico", "Print The Report", "Print The Report"},
        {"noprint.ico", "Exit Without Printing Report", "Exit Without Printing Report"},
        {"printone.ico", "Print Current Page Only", "Print Current Page Only"},
        {"first.ico", "Go To First Page", "Go To First Page"},
        {"back.ico", "Previous Page", "Previous Page"},
        {"play.ico", "Next Page", "Next Page"},
        {"last.ico", "Go To Last Page", "Go To Last Page"},
        {"jumppage.ico", "Jump To Page ??", "Jump To Page ??"},
        {"tick.ico", "Mark Page For Printing", "Mark / Unmark Page For Printing"},
        {"cut.ico", "Delete Page", "Delete Page"},
        {"thumbnails.ico", "Display Thumbnails", "Display Thumbnails"},
        {"save.ico", "Save Current Page To File", "Save Current Page To File"},
        {"save.ico", "Save Pages To File", "Save Pages To File"},
    };
    int x = 2;
    for (const auto& t : tools) {
        auto b = def::button("");
        b.icon = t.icon;
        b.status_text = t.message;
        b.tip = t.tip;
        d.add(b.place(x, 2, 16, 14));
        // Each button is 16 wide with a gap of 1: the first stands at 2, the second at 19.
        x += 17;
    }
    // The combo is tied to ZOOMSTATUS, so the choice is already in that field when its event
    // arrives. Its list of choices comes later, from ZOOMQUEUEINIT.
    auto combo = def::combo("@s12", ZOOMSTATUS);
    combo.drop = 7;
    combo.status_text = combo.tip = "Zoom Control";
    d.add(combo.place(x + 4, 2, 70, 12));

    rt::Window w(d);
    // Points at a local window; the other methods reach the window through it, and it is reset
    // before DISPLAY returns.
    PREVIEWWINDOW = &w;
    w.open();
    if (!REPORTTITLE.empty()) w.props().title = REPORTTITLE;
    if (!maximise) {
        w.props().min_w = 345;
        w.props().min_h = 195;
    }
    IMAGECOUNT = static_cast<std::int32_t>(pages.size());
    // The first page alone gives the size and the ratio of height to width that are used for all
    // pages.
    preview_pages::natural_size(pages.empty() ? std::string() : pages.front(), w.def().font, IMAGEWIDTH, IMAGEHEIGHT);
    IMAGEASPECTRATIO = static_cast<double>(IMAGEHEIGHT) / IMAGEWIDTH;
    // Needs the open window's width and the image width, so it cannot run earlier.
    ZOOMQUEUEINIT();
    // The counters are written into the files before the first page is shown.
    CHECKFORPAGENUM();
    ZOOMSTATUS = std::string(zoom);
    ZOOMQUEUEFINDENTRY();
    CHANGEDISPLAY();
    enable_page_buttons();

    while (w.accept()) {
        // handled brings the page buttons up to date, refresh redraws the pages, done leaves the
        // loop. Cases that change the page, grid or zoom set refresh instead of drawing
        // themselves.
        bool handled = true, refresh = false, done = false;
        const int field = w.field();
        switch (w.event()) {
        case rt::Event::Accepted:
            switch (field) {
            case tv::PRINTBUTTON:
                if (PRINTREPORT() == 1) {
                    RETURNVALUE = 1;
                    done = true;
                } else {
                    RETURNVALUE = 0;
                    handled = false;  // the buttons stay as they were
                }
                break;
            case tv::EXITBUTTON:
                RETURNVALUE = 0;
                // Leaving without printing also keeps the report from printing when it is closed.
                report.set_print_on_close(false);
                done = true;
                break;
            case tv::JUMP:
                CURRENTPAGE = JUMPTOPAGE(CURRENTPAGE, IMAGECOUNT);
                refresh = true;
                break;
            case tv::PREVIEWTOP:
                // Jumps to the end page and then takes an ordinary paging step, so the paging
                // rules for the current mode and grid also settle where First and Last arrive.
                CURRENTPAGE = 1;
                GETPREVPAGE();
                refresh = true;
                break;
            case tv::PREVIEWBOTTOM:
                CURRENTPAGE = std::max(1, IMAGECOUNT);
                GETNEXTPAGE();
                refresh = true;
                break;
            case tv::PREVIOUS: GETPREVPAGE(); refresh = true; break;
            case tv::NEXT: GETNEXTPAGE(); refresh = true; break;
            case tv::PRINTSINGLE:
                if (CURRENTPAGE <= IMAGECOUNT) {
                    // PRINTOTHER prints whatever TEMPIMAGEQUEUE holds, here just the current page.
                    TEMPIMAGEQUEUE.assign(1, pages[static_cast<std::size_t>(CURRENTPAGE - 1)]);
                    PRINTOTHER();
                }
                break;
            case tv::CHANGEDISPLAY:
                // The dialog changes the grid through its two references. Setting the zoom to "No
                // Zoom" is what turns the thumbnails on, and the changed grid makes CHANGEDISPLAY
                // rebuild them.
                SELECTDISPLAY(PAGESACROSS, PAGESDOWN);
                ZOOMSTATUS = kNoZoom;
                ZOOMQUEUEFINDENTRY();
                refresh = true;
                break;
            case tv::SAVECURRENT: SAVESINGLEPAGE(); break;
            case tv::SAVEALL: SAVEALLPAGES(); break;
            case tv::ZOOMSTATUS:
                ZOOMQUEUEFINDENTRY();
                refresh = true;
                break;
            case tv::PREVIEWDELETE:
                DELETEPAGE();
                refresh = true;
                break;
            case tv::PREVIEWMARK: MARKQUEUEMARKPAGE(); break;
            default:
                // A click on the zoomed page leads back to the thumbnails. The flag is tested
                // first, as zoom_image_ names a control just while the zoom control exists.
                if (ZOOMCONTROLPRESENT && field == zoom_image_) {
                    ZOOMSTATUS = kNoZoom;
                    ZOOMQUEUEFINDENTRY();
                    refresh = true;
                } else if (auto it = std::find(images_.begin(), images_.end(), field); it != images_.end()) {
                    // The image's place in the grid is its distance from the current page: with
                    // page 5 current, a click on the third image makes page 7 current and shows it
                    // at page width.
                    CURRENTPAGE += static_cast<std::int32_t>(it - images_.begin());
                    ZOOMSTATUS = "Page Width";
                    ZOOMQUEUEFINDENTRY();
                    refresh = true;
                } else {
                    handled = false;
                }
            }
            break;
        case rt::Event::AlertKey:
            switch (w.keycode()) {
            case rt::key::PageUp: GETPREVPAGE(); refresh = true; break;
            case rt::key::PageDown: GETNEXTPAGE(); refresh = true; break;
            case rt::key::Left: case rt::key::Right: case rt::key::Up: case rt::key::Down:
                // The arrow keys scroll the zoomed page in fixed steps and stop at its edges. With
                // an image 600 wide in a view of 460 the furthest position is 140, so a step right
                // from 104 ends at 140, not 156. An image smaller than the view stays at 0.
                if (ZOOMCONTROLPRESENT) {
                    auto& c = w.control(zoom_image_);
                    const int k = w.keycode();
                    if (k == rt::key::Left || k == rt::key::Right)
                        c.hpos = std::clamp(c.hpos + (k == rt::key::Left ? -52 : 52), 0,
                                            std::max(0, c.display_w - c.pos.w));
                    else
                        c.vpos = std::clamp(c.vpos + (k == rt::key::Up ? -51 : 51), 0,
                                            std::max(0, c.display_h - c.pos.h));
                }
                break;
            default: handled = false;
            }
            break;
        // Positions depend on the window's size, so a resize lays everything out again.
        case rt::Event::Sized: refresh = true; break;
        default: handled = false;
        }
        if (done) break;
        if (refresh) CHANGEDISPLAY();
        // Comes after the redraw, because it looks at the number of thumbnails the redraw may have
        // changed.
        if (handled) enable_page_buttons();
    }
    MARKQUEUEKILL();
    ZOOMQUEUEKILL();
    w.close();
    // Whatever the user printed was printed here; the report prints nothing more.
    report.set_print_on_close(false);
    PREVIEWWINDOW = nullptr;
}

// The zoom text itself is the mode switch: "No Zoom" means thumbnails, any other text one page in
// the zoom control. Trailing blanks do not count.
bool TINREPORTVIEWER::thumbnail_mode() const { return rtrim(ZOOMSTATUS) == kNoZoom; }

void TINREPORTVIEWER::enable_page_buttons() {
    auto& w = *PREVIEWWINDOW;
    // These four buttons act on a single page, so they are off while several are shown. A grid of
    // one by one counts as a single page.
    const bool off = THUMBNAILSPRESENT > 1 || IMAGECOUNT < 1;
    for (int n : {tv::PREVIEWMARK, tv::PREVIEWDELETE, tv::PRINTSINGLE, tv::SAVECURRENT}) {
        if (off) w.disable(n);
        else w.enable(n);
    }
}

void TINREPORTVIEWER::SELECTDISPLAY(std::int32_t& across, std::int32_t& down) { PREVIEW_SELECTDISPLAY(across, down); }

std::int32_t TINREPORTVIEWER::JUMPTOPAGE(std::int32_t current, std::int32_t total) {
    return PREVIEW_JUMPTOPAGE(current, total);
}

void TINREPORTVIEWER::ZOOMQUEUEINIT() {
    // The factor that makes the image as wide as the window: a window 460 wide and an image 920
    // wide give 0.5. The lower limit of 1 avoids a division by zero.
    const double page_width = static_cast<double>(PREVIEWWINDOW ? PREVIEWWINDOW->rect().w : 0) / std::max(1, IMAGEWIDTH);
    // Each entry holds its text, whether the page scrolls sideways, and its factor. "No Zoom" has
    // factor 0 since thumbnails take their size from the grid.
    ZOOMQUEUE = {{"No Zoom", 0, 0},        {"Page Width", 0, page_width}, {"Zoom (50%)", 1, 0.5},
                 {"Zoom (75%)", 1, 0.75},  {"Zoom (100%)", 1, 1.0},       {"Zoom (200%)", 1, 2.0},
                 {"Zoom (300%)", 1, 3.0}};
    // The combo takes its choices as one text with bars between them.
    std::string choices;
    for (const auto& z : ZOOMQUEUE) {
        if (!choices.empty()) choices += '|';
        choices += z.ZOOMAMOUNT;
    }
    if (PREVIEWWINDOW) PREVIEWWINDOW->control(tv::ZOOMSTATUS).def.text = choices;
}

void TINREPORTVIEWER::ZOOMQUEUEFINDENTRY() {
    // Begins with the last entry, so a text that matches none shows the page at 300%.
    zoom_entry_ = ZOOMQUEUE.empty() ? 0 : ZOOMQUEUE.size() - 1;
    const std::string want = rtrim(ZOOMSTATUS);
    for (std::size_t i = 0; i < ZOOMQUEUE.size(); ++i)
        if (rtrim(ZOOMQUEUE[i].ZOOMAMOUNT) == want) {
            zoom_entry_ = i;
            break;
        }
}

void TINREPORTVIEWER::ZOOMQUEUEKILL() { ZOOMQUEUE.clear(); }

void TINREPORTVIEWER::CHANGEDISPLAY() {
    auto& w = *PREVIEWWINDOW;
    // Grid and page may come from dialogs or from paging, so they are brought into range before
    // use. The page stays 1 even when the list is empty.
    PAGESACROSS = std::clamp(PAGESACROSS, 1, preview_pages::kMaxGrid);
    PAGESDOWN = std::clamp(PAGESDOWN, 1, preview_pages::kMaxGrid);
    CURRENTPAGE = std::clamp(CURRENTPAGE, 1, std::max(1, IMAGECOUNT));
    w.begin_batch();
    if (!thumbnail_mode()) {
        // Thumbnails and zoom control are not kept side by side: the one not needed is destroyed
        // before the other is filled.
        if (THUMBNAILSPRESENT) DESTROYTHUMBNAILS();
        if (!ZOOMCONTROLPRESENT) CREATEZOOMCONTROL();
        FILLZOOMCONTROL();
        // Forgets the grid that was shown, so a return to thumbnails builds the controls again.
        DISPLAYEDPAGESACROSS = DISPLAYEDPAGESDOWN = 0;
        MARKQUEUECHECK();
    } else {
        if (ZOOMCONTROLPRESENT) DESTROYZOOMCONTROL();
        // Controls are made anew just when the grid differs. Placing and filling run each time,
        // for a resized window or a new page.
        if (DISPLAYEDPAGESACROSS != PAGESACROSS || DISPLAYEDPAGESDOWN != PAGESDOWN) {
            DESTROYTHUMBNAILS();
            CREATETHUMBNAILS();
            DISPLAYEDPAGESACROSS = PAGESACROSS;
            DISPLAYEDPAGESDOWN = PAGESDOWN;
        }
        POSITIONTHUMBNAILS();
        FILLTHUMBNAILS();
        // In a grid of one the mark belongs to the page shown.
        if (THUMBNAILSPRESENT == 1) MARKQUEUECHECK();
        else w.set_status(4, "");  // no one page is current
    }
    w.set_status(2, ZOOMSTATUS);
    w.end_batch();
}

void TINREPORTVIEWER::CREATETHUMBNAILS() {
    auto& w = *PREVIEWWINDOW;
    // Makes one box and one image for each cell, at a size of 1 by 1 until POSITIONTHUMBNAILS
    // places them. The same index in boxes_ and images_ means the same cell, and the box is
    // created before its image.
    const int n = PAGESACROSS * PAGESDOWN;
    for (int k = 0; k < n; ++k) {
        auto box = def::box();
        box.text_color = kBlack;
        box.fill_color = kWhite;
        boxes_.push_back(w.create(box.place(1, 1 + kToolbar, 1, 1)));
        images_.push_back(w.create(def::image("").place(1, 1 + kToolbar, 1, 1)));
    }
    THUMBNAILSPRESENT = n;
}

void TINREPORTVIEWER::POSITIONTHUMBNAILS() {
    auto& w = *PREVIEWWINDOW;
    const rt::Rect client = w.rect();
    // Uses the grid the controls were built for, at least 1 by 1, so that the division into rows
    // further down cannot fail.
    const int across = std::max(1, DISPLAYEDPAGESACROSS);
    auto cell = preview_pages::thumbnail_cell(client.w, client.h, across, std::max(1, DISPLAYEDPAGESDOWN),
                                              IMAGEASPECTRATIO);
    TOTALXSEPARATION = cell.total_x;
    TOTALYSEPARATION = cell.total_y;
    THUMBNAILASPECTRATIO = cell.aspect;
    THUMBNAILWIDTH = cell.w;
    THUMBNAILHEIGHT = cell.h;
    for (std::size_t k = 0; k < images_.size(); ++k) {
        // Cells fill row by row: with 3 across, index 4 is row 1, column 1, both counted from 0.
        const int row = static_cast<int>(k) / across, col = static_cast<int>(k) % across;
        const rt::Rect r{1 + col * (THUMBNAILWIDTH + kGap), 1 + kToolbar + row * (THUMBNAILHEIGHT + kGap),
                         THUMBNAILWIDTH, THUMBNAILHEIGHT};
        // The box and its image share one rectangle, set both in the definition and as the live
        // position.
        for (int n : {boxes_[k], images_[k]}) {
            auto& c = w.control(n);
            c.def.at = r;
            c.pos = r;
        }
    }
}

void TINREPORTVIEWER::FILLTHUMBNAILS() {
    auto& w = *PREVIEWWINDOW;
    for (std::size_t k = 0; k < images_.size(); ++k) {
        // Cells show consecutive pages from the current one, and those past the end are hidden,
        // not destroyed. With 10 pages and page 9 current, a grid of two by two shows 9 and 10 and
        // hides the other two cells.
        const std::int32_t page = CURRENTPAGE + static_cast<std::int32_t>(k);
        if (page <= IMAGECOUNT) {
            w.control(images_[k]).def.text = (*IMAGEQUEUE)[static_cast<std::size_t>(page - 1)];
            w.unhide(boxes_[k]);
            w.unhide(images_[k]);
        } else {
            w.hide(boxes_[k]);
            w.hide(images_[k]);
        }
    }
    if (IMAGECOUNT >= 2) {
        if (CURRENTPAGE == 1) w.disable(tv::PREVIOUS);
        else w.enable(tv::PREVIOUS);
        // Next goes off once the last page is in view. With 10 pages and 4 cells that is from page
        // 7 on, as 7 + 4 exceeds 10, while page 6 still leaves one page to come.
        if (IMAGECOUNT < CURRENTPAGE + THUMBNAILSPRESENT) w.disable(tv::NEXT);
        else w.enable(tv::NEXT);
    }
    w.set_status(5, preview_pages::page_text(CURRENTPAGE, IMAGECOUNT, THUMBNAILSPRESENT));
}

// Both lists are filled in pairs, so one index serves for both. Harmless with empty lists, as on
// the first build.
void TINREPORTVIEWER::DESTROYTHUMBNAILS() {
    auto& w = *PREVIEWWINDOW;
    for (std::size_t k = 0; k < images_.size(); ++k) {
        w.destroy(boxes_[k]);
        w.destroy(images_[k]);
    }
    boxes_.clear();
    images_.clear();
    THUMBNAILSPRESENT = 0;
}

// Creates the white box and the scrolling image over it, again at a token size; FILLZOOMCONTROL
// gives them their place and page.
void TINREPORTVIEWER::CREATEZOOMCONTROL() {
    auto& w = *PREVIEWWINDOW;
    auto box = def::box();
    box.text_color = kBlack;
    box.fill_color = kWhite;
    zoom_box_ = w.create(box.place(0, kToolbar, 1, 1));
    auto image = def::image("");
    image.vscroll = image.hscroll = true;
    image.fill_color = kWhite;
    zoom_image_ = w.create(image.place(0, kToolbar, 1, 1));
    ZOOMCONTROLPRESENT = true;
}

void TINREPORTVIEWER::FILLZOOMCONTROL() {
    auto& w = *PREVIEWWINDOW;
    const rt::Rect client = w.rect();
    // The whole client area below the toolbar, at least 1 high even in a very small window.
    const rt::Rect r{0, kToolbar, client.w, std::max(1, client.h - kToolbar)};
    for (int n : {zoom_box_, zoom_image_}) {
        auto& c = w.control(n);
        c.def.at = r;
        c.pos = r;
    }
    auto& c = w.control(zoom_image_);
    // The scroll positions stay, so that paging keeps the view on the same part of the page.
    const int hpos = c.hpos, vpos = c.vpos;
    // With no pages left the image is emptied rather than read from the list.
    c.def.text = CURRENTPAGE <= IMAGECOUNT ? (*IMAGEQUEUE)[static_cast<std::size_t>(CURRENTPAGE - 1)] : std::string();
    w.set_status(5, page_of(CURRENTPAGE, IMAGECOUNT));
    // Relies on ZOOMQUEUEINIT and ZOOMQUEUEFINDENTRY having run; at() throws on an empty list.
    const ZoomEntry& z = ZOOMQUEUE.at(zoom_entry_);
    // The drawn size is the natural size times the factor: 600 wide at 75% gives 450. It does not
    // fall below 1.
    c.display_w = std::max(1, static_cast<int>(IMAGEWIDTH * z.ZOOMMODIFIER));
    c.display_h = std::max(1, static_cast<int>(IMAGEHEIGHT * z.ZOOMMODIFIER));
    // The kept positions may lie beyond a smaller zoom's edge, so they are limited to what can
    // still be scrolled.
    c.hpos = std::clamp(hpos, 0, std::max(0, c.display_w - r.w));
    c.vpos = std::clamp(vpos, 0, std::max(0, c.display_h - r.h));
    c.def.hscroll = z.ZOOMHSCROLL != 0;
    if (IMAGECOUNT >= 2) {
        if (CURRENTPAGE == 1) w.disable(tv::PREVIOUS);
        else w.enable(tv::PREVIOUS);
        if (CURRENTPAGE >= IMAGECOUNT) w.disable(tv::NEXT);
        else w.enable(tv::NEXT);
    }
}

// Hides the two controls before destroying them and resets their numbers, so that no later click
// is taken for the zoomed page.
void TINREPORTVIEWER::DESTROYZOOMCONTROL() {
    auto& w = *PREVIEWWINDOW;
    w.hide(zoom_box_);
    w.hide(zoom_image_);
    w.destroy(zoom_box_);
    w.destroy(zoom_image_);
    zoom_box_ = zoom_image_ = 0;
    ZOOMCONTROLPRESENT = false;
}

void TINREPORTVIEWER::GETNEXTPAGE() {
    CURRENTPAGE = preview_pages::next_page(CURRENTPAGE, IMAGECOUNT, THUMBNAILSPRESENT, thumbnail_mode());
}

void TINREPORTVIEWER::GETPREVPAGE() {
    CURRENTPAGE = preview_pages::previous_page(CURRENTPAGE, THUMBNAILSPRESENT, thumbnail_mode());
}

// ---------------------------------------------------------------- marks and pages

void TINREPORTVIEWER::MARKQUEUEINIT() {
    IMAGECOUNT = IMAGEQUEUE ? static_cast<std::int32_t>(IMAGEQUEUE->size()) : 0;
    // One mark for each page in list order, 1 for marked and 0 for not.
    MARKQUEUE.assign(static_cast<std::size_t>(IMAGECOUNT), 0);
    TEMPIMAGEQUEUE.clear();
    WORKIMAGEQUEUE.clear();
}

void TINREPORTVIEWER::MARKQUEUEKILL() {
    MARKQUEUE.clear();
    TEMPIMAGEQUEUE.clear();
    WORKIMAGEQUEUE.clear();
}

void TINREPORTVIEWER::MARKQUEUECHECK() {
    // Brings the mark button and the status text in line with the current page; without a window
    // there is nothing to show.
    if (!PREVIEWWINDOW) return;
    auto& w = *PREVIEWWINDOW;
    const auto i = static_cast<std::size_t>(CURRENTPAGE - 1);
    const bool marked = CURRENTPAGE >= 1 && i < MARKQUEUE.size() && MARKQUEUE[i] == 1;
    auto& mark = w.control(tv::PREVIEWMARK).def;
    // The button shows what a click will do, so a marked page gets the cross that unmarks it.
    mark.icon = marked ? "cross.ico" : "tick.ico";
    mark.status_text = marked ? "Unmark Page" : "Mark Page";
    w.set_status(4, marked ? "Marked" : "");
}

void TINREPORTVIEWER::MARKQUEUEMARKPAGE() {
    const auto i = static_cast<std::size_t>(CURRENTPAGE - 1);
    if (CURRENTPAGE < 1 || i >= MARKQUEUE.size()) return;
    MARKQUEUE[i] = MARKQUEUE[i] == 1 ? 0 : 1;
    // The running count decides whether the print and save dialogs offer the marked and unmarked
    // choices.
    PAGEMARKED += MARKQUEUE[i] == 1 ? 1 : -1;
    MARKQUEUECHECK();
}

// A page image the report engine made for this run: a plain file in the
// run's own directory. Anything else in the list is never removed from disk.
bool TINREPORTVIEWER::own_page(const std::string& file) const {
    if (!PREVIEWREPORT || PREVIEWREPORT->directory().empty()) return false;
    std::error_code ec;
    // symlink_status looks at the entry itself, so a link to a plain file does not pass.
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return false;
    // Compares the directories on disk, not their spelling. An error counts as not ours, and the
    // file then stays.
    return fs::equivalent(fs::path(file).parent_path(), PREVIEWREPORT->directory(), ec) && !ec;
}

void TINREPORTVIEWER::DELETEPAGE() {
    if (!IMAGEQUEUE || CURRENTPAGE < 1 || CURRENTPAGE > IMAGECOUNT) return;
    const auto i = static_cast<std::size_t>(CURRENTPAGE - 1);
    // The file goes first, while its name is still in the list. The page leaves the list even when
    // its file is not ours or could not be removed.
    if (own_page((*IMAGEQUEUE)[i])) {
        std::error_code ec;
        fs::remove((*IMAGEQUEUE)[i], ec);
    }
    IMAGEQUEUE->erase(IMAGEQUEUE->begin() + static_cast<std::ptrdiff_t>(i));
    // The mark goes with its page, or the marks of all later pages would shift by one.
    if (i < MARKQUEUE.size()) MARKQUEUE.erase(MARKQUEUE.begin() + static_cast<std::ptrdiff_t>(i));
    IMAGECOUNT = static_cast<std::int32_t>(IMAGEQUEUE->size());
    // Steps back to the page before the deleted one: after deleting page 3, page 2 is current.
    // Deleting page 1 stays at 1, which is then the former page 2. The caller redraws.
    if (CURRENTPAGE > 1) --CURRENTPAGE;
    // The count follows the marks themselves, a deleted marked page included.
    PAGEMARKED = static_cast<std::int32_t>(std::count(MARKQUEUE.begin(), MARKQUEUE.end(), 1));
}

// ---------------------------------------------------------------- page counters

void TINREPORTVIEWER::CHECKFORPAGENUM(std::vector<std::string>& pages, const rt::report::ReportRun* made_by) {
    IMAGEQUEUE = &pages;
    IMAGECOUNT = static_cast<std::int32_t>(pages.size());
    // For callers outside the preview. The files are scanned when the maker is unknown or says
    // that it printed counters, which spares reading each page of a report without them.
    if (!made_by || made_by->page_counters()) CHECKFORPAGENUM();
}

void TINREPORTVIEWER::CHECKFORPAGENUM() {
    if (!IMAGEQUEUE) return;
    for (std::int32_t i = 1; i <= IMAGECOUNT && i <= static_cast<std::int32_t>(IMAGEQUEUE->size()); ++i)
        fill_counter((*IMAGEQUEUE)[static_cast<std::size_t>(i - 1)], i, IMAGECOUNT);
}

// ---------------------------------------------------------------- choosing pages

void TINREPORTVIEWER::LOADTEMPIMAGEQUEUE() {
    // Copies the page list and takes out what the chosen option leaves out: 1 keeps all pages, 2
    // the marked, 3 the unmarked, anything else the range from PAGEFROM to PAGETO with both ends
    // included.
    TEMPIMAGEQUEUE = IMAGEQUEUE ? *IMAGEQUEUE : std::vector<std::string>();
    if (PRINTINGOPTION == 1) return;
    // Runs from the back, so an erased page does not shift those still to be tested, and the index
    // still fits both MARKQUEUE and the page number.
    for (auto i = static_cast<std::int32_t>(TEMPIMAGEQUEUE.size()); i >= 1; --i) {
        const auto k = static_cast<std::size_t>(i - 1);
        const bool marked = k < MARKQUEUE.size() && MARKQUEUE[k] == 1;
        bool drop;
        if (PRINTINGOPTION == 2) drop = !marked;
        else if (PRINTINGOPTION == 3) drop = marked;
        else drop = i < PAGEFROM || i > PAGETO;
        if (drop) TEMPIMAGEQUEUE.erase(TEMPIMAGEQUEUE.begin() + static_cast<std::ptrdiff_t>(k));
    }
}

namespace {
// Collated: the whole list once per copy; otherwise each page copies times in a row.
void multiply(std::vector<std::string>& out, const std::vector<std::string>& work, std::int32_t copies, bool collate) {
    // For pages A and B in two copies, collated gives A B A B and otherwise A A B B. A count below
    // 1 is taken as 1. The two lists must be different objects, since out is emptied before work
    // is read.
    copies = std::max(1, copies);
    out.clear();
    if (collate) {
        for (std::int32_t c = 0; c < copies; ++c) out.insert(out.end(), work.begin(), work.end());
    } else {
        for (const auto& p : work) out.insert(out.end(), static_cast<std::size_t>(copies), p);
    }
}
}  // namespace

void TINREPORTVIEWER::SETUPCOPIESCOLLATE() {
    // The selection is copied aside because multiply clears the list it writes to.
    WORKIMAGEQUEUE = TEMPIMAGEQUEUE;
    multiply(TEMPIMAGEQUEUE, WORKIMAGEQUEUE, PRINTCOPIES, PRINTCOLLATE == 1);
}

void TINREPORTVIEWER::SETUPCOPIESCOLLATE(std::vector<std::string>& pages) {
    // For a list of the caller's: a single copy leaves it untouched, otherwise it is replaced by
    // the multiplied one.
    if (PRINTCOPIES <= 1) return;
    WORKIMAGEQUEUE = pages;
    multiply(pages, WORKIMAGEQUEUE, PRINTCOPIES, PRINTCOLLATE == 1);
    WORKIMAGEQUEUE.clear();
}

// ---------------------------------------------------------------- printing

void TINREPORTVIEWER::PRINTOTHER() {
    if (TEMPIMAGEQUEUE.empty()) return;  // no page chosen: no job at all
    rt::report::PrintJob job;
    job.title = JOBTITLE;
    job.pages = TEMPIMAGEQUEUE;
    // The list already holds each page as often as it is wanted; passing the count as well would
    // multiply the copies twice.
    job.copies = 1;  // the copies are in the list
    job.landscape = SAVELANDSCAPE;
    job.printer = SELECTEDPRINTER;
    if (rt::report::print_pages(job)) return tell_printed(JOBTITLE);
    // The print dialog switches the busy state on before it calls this, so it is taken off ahead
    // of the error message.
    rt::busy(false);
    tell_not_printed(JOBTITLE, rt::report::print_error());
}

std::uint8_t TINREPORTVIEWER::PRINTREPORT() {
    // Each print dialog starts with all pages and the current printer. The result is 1 when the
    // user pressed OK and 0 otherwise; a job that failed has been reported by then and still gives
    // 1.
    PRINTINGOPTION = 1;
    SELECTEDPRINTER = CURRENTPRINTER;
    return range_dialog(true);
}

// The print and save dialogs: the same choice of pages, then either copies,
// collation and the printer, or the file.
std::uint8_t TINREPORTVIEWER::range_dialog(bool printing) {
    rt::WindowDef d;
    d.title = printing ? "Print Options" : "Save All Pages to File...";
    d.at = rt::Rect{0, 0, 212, printing ? 150 : 118};
    d.flags = rt::Modal | rt::Centered | rt::SystemMenu;
    const char* verb = printing ? "Print " : "Save ";
    auto message = [&](const char* what) {
        std::string s = verb;
        s += what;
        return s;
    };
    // The dialog's fields are tied directly to the members, so a choice of range or copies stays
    // changed after Cancel too.
    d.add(def::option(printing ? "Print Ranges" : "Save Ranges", rt::Use::byte(&PRINTINGOPTION)).place(4, 2, 204, 60));
    const char* radios[] = {"All Pages", "Marked Pages Only", "Unmarked Pages Only", "Range of Pages"};
    const char* messages[] = {"All Pages", "Marked Pages Only", "Unmarked Pages Only", "A Range Of Pages"};
    for (int i = 0; i < 4; ++i) {
        // The radio values 1 to 4 are the numbers LOADTEMPIMAGEQUEUE tests.
        auto r = def::radio(radios[i], tv::PRINTINGOPTION, std::to_string(i + 1));
        r.status_text = message(messages[i]);
        // Marked and unmarked pages start out disabled and are enabled after the window opens if
        // any page is marked.
        r.disabled = i == 1 || i == 2;
        d.add(r.place(12, 12 + 11 * i, 100, 10));
    }
    const double last = std::max(1, IMAGECOUNT);
    d.add(def::prompt("From:").place(116, 38, 22, 10));
    auto from = def::spin("@n5", PAGEFROM, 1, last);
    from.status_text = "Select Starting Page";
    d.add(from.place(140, 36, 40, 12));
    d.add(def::prompt("To:").place(116, 50, 22, 10));
    auto to = def::spin("@n5", PAGETO, 1, last);
    to.status_text = "Select Ending Page";
    d.add(to.place(140, 48, 40, 12));
    int y = 68;
    if (printing) {
        d.add(def::group("Copies / Collate").place(4, 66, 204, 28));
        d.add(def::prompt("Copies:").place(12, 78, 30, 10));
        auto copies = def::spin("@n3", PRINTCOPIES, 1, 100);
        copies.status_text = "Select Number Of Copies";
        d.add(copies.place(44, 76, 36, 12));
        auto collate = def::check("Collate", rt::Use::byte(&PRINTCOLLATE));
        collate.status_text = "Collate Report Copies";
        d.add(collate.place(100, 78, 60, 10));
        d.add(def::prompt("Current Printer:").place(4, 102, 60, 10));
        d.add(def::string("@s60", SELECTEDPRINTER).place(66, 102, 120, 10));
        auto choose = def::button("");
        choose.icon = "printone.ico";
        choose.status_text = choose.tip = "Select A Printer";
        d.add(choose.place(190, 99, 16, 14));
        y = 126;
    } else {
        d.add(def::prompt("File:").place(4, 72, 22, 10));
        d.add(def::string("@s100", TEMPFILENAME).place(28, 72, 158, 10));
        auto choose = def::button("");
        choose.icon = "open.ico";
        d.add(choose.place(190, 69, 16, 14));
        y = 94;
    }
    auto ok = def::button("OK");
    ok.default_button = true;
    d.add(ok.place(50, y, 50, 14));
    d.add(def::button("Cancel").place(112, y, 50, 14));
    // The two forms hold different controls ahead of the buttons, so OK and Cancel have different
    // numbers in each.
    const int OK = printing ? tv::PRINTOK : tv::SAVEOK;
    const int CANCEL = printing ? tv::PRINTCANCEL : tv::SAVECANCEL;

    rt::Window w(d);
    w.open();
    if (PAGEMARKED != 0) w.enable(tv::OPTIONPRINT_MARKED, tv::OPTIONPRINT_UNMARKED);
    // The span starts one before PAGEFROM to take in its prompt, so both prompts and both spins go
    // on and off together.
    auto range_spins = [&] {
        if (PRINTINGOPTION == 4) w.enable(tv::PAGEFROM - 1, tv::PAGETO);
        else w.disable(tv::PAGEFROM - 1, tv::PAGETO);
    };
    range_spins();
    std::uint8_t result = 0;
    while (w.accept()) {
        if (w.event() == rt::Event::Accepted) {
            const int field = w.field();
            if (printing && field == tv::SELECTNEWPRINTER) {
                // The printer dialog works on local copies. Just the printer is taken over; the
                // number of copies stays as set in this dialog.
                std::string printer = SELECTEDPRINTER;
                int copies = PRINTCOPIES;
                if (rt::printer_dialog("Select A Printer", printer, copies)) SELECTEDPRINTER = printer;
            } else if (!printing && field == tv::SELECTNEWFILE) {
                std::string file = TEMPFILENAME;
                if (rt::save_file_dialog("Save All Pages to File...", file, "Text File|*.TXT|All Files|*.*"))
                    TEMPFILENAME = file;
            } else if (field == OK && PRINTINGOPTION == 4 && PAGEFROM > PAGETO) {
                // A range that starts after its end holds no page: refused, the dialog stays.
                rt::message("Invalid Range of Pages - Please Re-Enter", "Processing Error", rt::Icon::Exclamation,
                            rt::button::Ok);
                w.select(tv::PAGEFROM);
            } else if (field == OK) {
                rt::busy(true);
                // The order matters: the pages are chosen first, then multiplied into copies, then
                // printed.
                LOADTEMPIMAGEQUEUE();
                if (printing) {
                    SETUPCOPIESCOLLATE();
                    PRINTOTHER();
                } else if (!TEMPIMAGEQUEUE.empty()) {
                    SAVEASTEXT();
                }
                rt::busy(false);
                // The pages have been dealt with here, so the report must not print them again
                // when it closes.
                if (printing && PREVIEWREPORT) PREVIEWREPORT->set_print_on_close(false);
                result = 1;
                break;
            } else if (field == CANCEL) {
                break;
            }
        }
        // Runs after each event that keeps the dialog open, so a click on a radio button switches
        // the range fields at once.
        range_spins();
    }
    w.close();
    return result;
}

// ---------------------------------------------------------------- saving

void TINREPORTVIEWER::tell_not_saved(const std::string& file, const std::string& why) {
    std::string text = "The file ";
    text += file;
    text += " could not be written.";
    if (!why.empty()) {
        text += "\n";
        text += why;
    }
    rt::message(text, "File Access Error", rt::Icon::Exclamation, rt::button::Ok);
}

// Writes the pages in TEMPIMAGEQUEUE to TEMPFILENAME, so callers set both first. A failure is
// shown to the user before false is returned.
bool TINREPORTVIEWER::SAVEASTEXT() {
    std::string why;
    if (viewer_files::save_as_text(TEMPFILENAME, TEMPIMAGEQUEUE, &why)) return true;
    tell_not_saved(TEMPFILENAME, why);
    return false;
}

void TINREPORTVIEWER::SAVESINGLEPAGE() {
    if (!IMAGEQUEUE || CURRENTPAGE < 1 || CURRENTPAGE > IMAGECOUNT) return;
    // The dialog starts from the last file name, which is replaced once the user confirms a new
    // one.
    std::string file = TEMPFILENAME;
    if (!rt::save_file_dialog("Save Current Page to File...", file,
                              "Text File|*.TXT|Windows MetaFile|*.WMF|All Files|*.*"))
        return;
    TEMPFILENAME = file;
    const std::string& page = (*IMAGEQUEUE)[static_cast<std::size_t>(CURRENTPAGE - 1)];
    // The chosen name's extension decides, not ".WMF" anywhere in the name.
    std::string ext = fs::path(file).extension().string();
    // Raises plain ASCII letters alone, so ".wmf" and ".Wmf" are recognised whatever the locale.
    for (char& c : ext) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // A metafile is a copy of the page image; every other extension, or none, gets the page as
    // text.
    if (ext == ".WMF") {
        std::string why;
        if (!viewer_files::copy_page(page, file, &why)) tell_not_saved(file, why);
    } else {
        TEMPIMAGEQUEUE.assign(1, page);
        SAVEASTEXT();
    }
}

void TINREPORTVIEWER::SAVEALLPAGES() {
    // Proposes the same name each time; the file is written from within the dialog when OK is
    // pressed.
    TEMPFILENAME = "Save.txt";
    range_dialog(false);
}
