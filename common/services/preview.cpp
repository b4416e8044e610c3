/*
 * Shows the page images of a finished report and records whether the user wants it printed. The
 * window works in one of two modes: a grid of thumbnails, or a single page in a scrolling image
 * control. Events in run change only the state, meaning the page, the grid size and the zoom
 * flags; CHANGEDISPLAY then brings that state into range and rebuilds, moves or refills the
 * controls to match. The answer leaves through GLOBALRESPONSE.
 */
#include "common/services/preview.h"

#include <algorithm>
#include <array>

#include "common/dictionary/program_data.h"
#include "common/services/preview_pages.h"
#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/report/print.h"

namespace {

namespace rp = reportpreview;
namespace def = rt::def;
using preview_pages::kGap;
using preview_pages::kToolbar;

constexpr long kBlack = 0x000000;
constexpr long kWhite = 0xFFFFFF;

// One line of the Zoom menu and how the zoomed page behaves under it. Scale 0 is never used as a
// factor: "No Zoom" leads to thumbnails, and the page width is worked out in CONFIGUREZOOMRATIO.
struct ZoomChoice {
    const char* menu;
    double scale;  // 0: no zoom, or the page width
    bool hscroll;
    const char* status;
};
// The order is shared with flags_, POPUPTEXT and the menu numbers counted down from
// rp::ZOOMNOZOOM. A choice added or moved here must be added or moved in each of them.
constexpr std::array<ZoomChoice, 7> kZooms{{
    {"No &Zoom", 0, false, "No Zoom"},
    {"Page &Width", 0, false, "Zoom (Page Width)"},
    {"&50 Percent", 0.5, true, "Zoom (50%)"},
    {"&75 Percent", 0.75, true, "Zoom (75%)"},
    {"&100 Percent", 1.0, true, "Zoom (100%)"},
    {"&200 Percent", 2.0, true, "Zoom (200%)"},
    {"&300 Percent", 3.0, true, "Zoom (300%)"},
}};
constexpr int kPageWidth = 1;

// One preview session, meant for a single call of run. The methods other than run use `w`, which
// is set only there.
class Preview {
public:
    Preview(std::vector<std::string>& pages, std::string caption_suffix)
        : pages_(pages), caption_suffix_(std::move(caption_suffix)) {}
    void run();

private:
    rt::WindowDef window();
    void CHANGEDISPLAY();
    void CREATETHUMBNAILS();
    void POSITIONTHUMBNAILS();
    void FILLTHUMBNAILS();
    void DESTROYTHUMBNAILS();
    void CREATEZOOMCONTROL();
    void CONFIGUREZOOMRATIO();
    void FILLZOOMCONTROL();
    void DESTROYZOOMCONTROL();
    void GETNEXTPAGE();
    void GETPREVPAGE();
    void CLEARZOOMVALUES();

    void choose_zoom(int index);  // 0 = no zoom .. 6 = 300 %
    int zoom_index() const;
    std::string zoom_popup() const;
    // "No Zoom" is the thumbnail mode, even when the grid is a single page.
    bool thumbnail_mode() const { return ZOOMNOZOOM != 0; }
    void enable_paging();
    void set_menu_disabled(int item, bool off);
    // Pages count from 1, so page 1 is pages_[0]. There is no range check: callers pass a page
    // between 1 and IMAGECOUNT.
    const std::string& page_file(std::int32_t page) const { return pages_[static_cast<std::size_t>(page - 1)]; }

    // A reference to the caller's list, which has to outlive the preview and keep its length
    // meanwhile, as IMAGECOUNT is taken once.
    std::vector<std::string>& pages_;
    std::string caption_suffix_;
    rt::Window* w = nullptr;

    // The zoomed page or, in the grid, the page of the first thumbnail. The page spin writes into
    // it directly.
    std::int32_t CURRENTPAGE = 1;
    std::int32_t IMAGECOUNT = 0;
    std::int32_t IMAGEWIDTH = 0, IMAGEHEIGHT = 0;
    double IMAGEASPECTRATIO = 1;
    std::int32_t PAGESACROSS = 1, PAGESDOWN = 1;
    // The grid for which controls exist now, as against PAGESACROSS and PAGESDOWN, which hold the
    // grid asked for. Zero means none, and so forces a rebuild.
    std::int32_t DISPLAYEDPAGESACROSS = 0, DISPLAYEDPAGESDOWN = 0;
    std::int32_t THUMBNAILSPRESENT = 0;
    bool ZOOMPRESENT = false;
    std::int32_t ZOOMNOZOOM = 0, ZOOMPAGEWIDTH = 0, ZOOM50 = 0, ZOOM75 = 0, ZOOM100 = 0, ZOOM200 = 0, ZOOM300 = 0;
    // Pointers to this object's own members: a copy of a Preview would switch the flags of the one
    // it was copied from.
    std::array<std::int32_t*, 7> flags_{&ZOOMNOZOOM, &ZOOMPAGEWIDTH, &ZOOM50, &ZOOM75, &ZOOM100, &ZOOM200, &ZOOM300};
    double ZOOMMODIFIER = 1;
    std::int32_t THUMBNAILWIDTH = 0, THUMBNAILHEIGHT = 0;
    double THUMBNAILASPECTRATIO = 0;
    std::int32_t TOTALXSEPARATION = 0, TOTALYSEPARATION = 0;
    int RETURNVALUE = 0;
    const std::string POPUPTEXT = "No Zoom|-|Page Width|50%|75%|100%|200%|300%";

    std::vector<int> boxes_, images_;  // the thumbnail pairs, by thumbnail
    int zoom_image_ = 0;
};

rt::WindowDef Preview::window() {
    rt::WindowDef d;
    d.title = "Report Preview";
    d.title += caption_suffix_;
    d.at = rt::Rect{0, 0, 420, 300};
    d.flags = rt::Resizable | rt::SystemMenu | rt::Centered;
    d.status = {{-1, ""}, {90, ""}, {70, ""}};
    // Without these the two keys would not arrive in run as AlertKey events.
    d.alerts = {rt::key::PageUp, rt::key::PageDown};

    std::vector<rt::MenuItemDef> zooms;
    for (std::size_t i = 0; i < kZooms.size(); ++i) {
        auto item = def::item(kZooms[i].menu);
        item.check = true;
        zooms.push_back(item);
        if (i == 0 || i == 1) zooms.push_back(def::separator());
    }
    d.menus = {def::menu("&File", {def::item("&Print", "Print the report"),
                                   def::item("E&xit", "Exit without printing the report")}),
               def::menu("&View", {def::item("&Next Page(s)", "View the next page or pages of the report"),
                                   def::item("&Previous Page(s)"),
                                   def::item("&Jump to a page", "Jump to a specific page of the report"),
                                   def::item("&Change Display", "Change the number of pages displayed")}),
               def::menu("&Zoom", zooms)};

    // The toolbar: a strip of kToolbar units at the top of the client area.
    auto tool = [&](const char* icon, const char* tip, int x) {
        auto b = def::icon_button(icon, tip, tip);
        b.place(x, 2, 16, 14);
        d.add(b);
    };
    tool("print.ico", "Print this report", 2);
    tool("noprint.ico", "Exit without printing the report", 19);
    tool("zoom.ico", "Zoom in on a page of the report", 36);
    d.add(def::prompt("&Page:").place(60, 4, 22, 10));
    // The upper limit is a temporary one; run lowers it to the page count once that is known.
    auto page = def::spin("@n4", CURRENTPAGE, 1, 9999);
    d.add(page.place(84, 2, 30, 12));
    d.add(def::prompt("&Across:").place(122, 4, 28, 10));
    auto across = def::spin("@n2", PAGESACROSS, 1, preview_pages::kMaxGrid);
    across.status_text = "Select the number of thumbnails in a row";
    d.add(across.place(152, 2, 24, 12));
    d.add(def::prompt("&Down:").place(184, 4, 24, 10));
    auto down = def::spin("@n2", PAGESDOWN, 1, preview_pages::kMaxGrid);
    down.status_text = "Select the number of thumbnails in a column";
    d.add(down.place(210, 2, 24, 12));
    return d;
}

// With no menus in the window the call does nothing, so callers need not test for them.
void Preview::set_menu_disabled(int item, bool off) {
    if (auto* m = w->props().menus.empty() ? nullptr : w->menu_item(item)) m->disabled = off;
}

void Preview::CLEARZOOMVALUES() {
    for (auto* f : flags_) *f = 0;
}

// Leaves exactly one flag set; an index outside 0 to 6 is taken to the nearest end.
void Preview::choose_zoom(int index) {
    CLEARZOOMVALUES();
    *flags_[static_cast<std::size_t>(std::clamp(index, 0, 6))] = 1;
}

// The pop-up ticks the zoom in use, as the Zoom menu does.
std::string Preview::zoom_popup() const {
    // At 50 percent the result is "No Zoom|-|Page Width|+50%|75%|100%|200%|300%". The separator
    // fails the first test below, so item is not advanced for it and stays in step with
    // zoom_index.
    std::string text;
    int item = 0;
    for (std::size_t start = 0;;) {
        const std::size_t bar = POPUPTEXT.find('|', start);
        const std::string part = POPUPTEXT.substr(start, bar == std::string::npos ? bar : bar - start);
        if (!text.empty()) text += '|';
        if (part != "-" && item++ == zoom_index()) text += '+';
        text += part;
        if (bar == std::string::npos) return text;
        start = bar + 1;
    }
}

int Preview::zoom_index() const {
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (*flags_[i]) return static_cast<int>(i);
    return 0;
}

// The one place where state becomes display, called at the start and after each event that changed
// something. It works out what to create or destroy by itself, so callers only set the fields.
void Preview::CHANGEDISPLAY() {
    PAGESACROSS = std::clamp(PAGESACROSS, 1, preview_pages::kMaxGrid);
    PAGESDOWN = std::clamp(PAGESDOWN, 1, preview_pages::kMaxGrid);
    // std::clamp needs a lower bound no greater than the upper; the inner max keeps that true for
    // a report without pages.
    CURRENTPAGE = std::clamp(CURRENTPAGE, 1, std::max(1, IMAGECOUNT));
    w->begin_batch();
    if (thumbnail_mode()) {
        if (ZOOMPRESENT) DESTROYZOOMCONTROL();
        // Controls are built anew only for a different grid. Turning a page or resizing the window
        // reuses them, and the two calls below move and refill them. The new size must be stored
        // first, because POSITIONTHUMBNAILS reads it.
        if (DISPLAYEDPAGESACROSS != PAGESACROSS || DISPLAYEDPAGESDOWN != PAGESDOWN) {
            DESTROYTHUMBNAILS();
            CREATETHUMBNAILS();
            DISPLAYEDPAGESACROSS = PAGESACROSS;
            DISPLAYEDPAGESDOWN = PAGESDOWN;
        }
        POSITIONTHUMBNAILS();
        FILLTHUMBNAILS();
        w->set_status(3, "No Zoom");
    } else {
        if (THUMBNAILSPRESENT) DESTROYTHUMBNAILS();
        if (!ZOOMPRESENT) CREATEZOOMCONTROL();
        CONFIGUREZOOMRATIO();
        FILLZOOMCONTROL();
        // The thumbnails are gone, so the next return to the grid must create them even if its
        // size is unchanged.
        DISPLAYEDPAGESACROSS = DISPLAYEDPAGESDOWN = 0;
    }
    for (std::size_t i = 0; i < flags_.size(); ++i)
        if (auto* m = w->props().menus.empty() ? nullptr : w->menu_item(rp::ZOOMNOZOOM - static_cast<int>(i)))
            m->checked = *flags_[i] != 0;
    w->end_batch();
}

// Boxes and images are created in pairs, and the same index in boxes_ and images_ belongs to one
// thumbnail. The size of 1 by 1 is provisional until POSITIONTHUMBNAILS runs.
void Preview::CREATETHUMBNAILS() {
    const int n = PAGESACROSS * PAGESDOWN;
    for (int k = 0; k < n; ++k) {
        auto box = def::box();
        box.text_color = kBlack;
        box.fill_color = kWhite;
        boxes_.push_back(w->create(box.place(1, 1 + kToolbar, 1, 1)));
        auto image = def::image("");
        images_.push_back(w->create(image.place(1, 1 + kToolbar, 1, 1)));
    }
    THUMBNAILSPRESENT = n;
}

void Preview::POSITIONTHUMBNAILS() {
    const rt::Rect client = w->rect();
    auto cell = preview_pages::thumbnail_cell(client.w, client.h, DISPLAYEDPAGESACROSS, DISPLAYEDPAGESDOWN,
                                              IMAGEASPECTRATIO);
    TOTALXSEPARATION = cell.total_x;
    TOTALYSEPARATION = cell.total_y;
    THUMBNAILASPECTRATIO = cell.aspect;
    THUMBNAILWIDTH = cell.w;
    THUMBNAILHEIGHT = cell.h;
    for (std::size_t k = 0; k < images_.size(); ++k) {
        // Thumbnails fill the grid row by row: with three across, k = 4 is row 1, column 1, both
        // counted from 0. The max keeps the division defined when no grid is set.
        const int row = static_cast<int>(k) / std::max(1, DISPLAYEDPAGESACROSS);
        const int col = static_cast<int>(k) % std::max(1, DISPLAYEDPAGESACROSS);
        const rt::Rect r{1 + col * (THUMBNAILWIDTH + kGap), 1 + kToolbar + row * (THUMBNAILHEIGHT + kGap),
                         THUMBNAILWIDTH, THUMBNAILHEIGHT};
        // The box and its image get the same rectangle, in the definition as well as in the
        // current position, so the two stay in agreement.
        for (int n : {boxes_[k], images_[k]}) {
            auto& c = w->control(n);
            c.def.at = r;
            c.pos = r;
        }
        auto& box = w->control(boxes_[k]).def;
        box.text_color = kBlack;
        box.fill_color = kWhite;
    }
}

// Cells beyond the last page are hidden, not destroyed, so paging back can show them again. With
// five pages in a 2 by 2 grid starting at page 4, the first two cells show pages 4 and 5 and the
// other two are hidden.
void Preview::FILLTHUMBNAILS() {
    for (std::size_t k = 0; k < images_.size(); ++k) {
        const std::int32_t page = CURRENTPAGE + static_cast<std::int32_t>(k);
        if (page <= IMAGECOUNT) {
            w->control(images_[k]).def.text = page_file(page);
            w->unhide(boxes_[k]);
            w->unhide(images_[k]);
        } else {
            w->hide(boxes_[k]);
            w->hide(images_[k]);
        }
    }
    enable_paging();
    w->set_status(2, preview_pages::page_text(CURRENTPAGE, IMAGECOUNT, THUMBNAILSPRESENT));
}

// Next is possible while a page lies beyond those shown. The zoomed page
// follows the same rule, so that paging by the menu never sticks.
void Preview::enable_paging() {
    // run has already disabled both items for a report of one page or none; going on would enable
    // them again in some cases.
    if (IMAGECOUNT < 2) return;
    const std::int32_t shown = thumbnail_mode() ? THUMBNAILSPRESENT : 1;
    set_menu_disabled(rp::PREVIOUS, CURRENTPAGE == 1);
    // With five pages and four shown, page 1 leaves Next on, as 5 < 5 is false; from page 2 it is
    // off, as 5 < 6.
    set_menu_disabled(rp::NEXT, IMAGECOUNT < CURRENTPAGE + shown);
}

void Preview::DESTROYTHUMBNAILS() {
    for (std::size_t k = 0; k < images_.size(); ++k) {
        w->destroy(boxes_[k]);
        w->destroy(images_[k]);
    }
    // The numbers refer to destroyed controls, and run searches images_ for the field clicked, so
    // they must go too.
    boxes_.clear();
    images_.clear();
    THUMBNAILSPRESENT = 0;
}

void Preview::CREATEZOOMCONTROL() {
    auto image = def::image("");
    image.vscroll = true;
    image.fill_color = kWhite;
    // Placed at 1 by 1 just to exist; FILLZOOMCONTROL gives it the client area below the toolbar.
    zoom_image_ = w->create(image.place(0, kToolbar, 1, 1));
    ZOOMPRESENT = true;
}

void Preview::CONFIGUREZOOMRATIO() {
    const int i = zoom_index();
    // Page width is the client width over the image width: 420 over an image 840 wide gives 0.5.
    // As it depends on the window, it is worked out again on each refresh, a resize included.
    ZOOMMODIFIER = i == kPageWidth ? static_cast<double>(w->rect().w) / std::max(1, IMAGEWIDTH) : kZooms[static_cast<std::size_t>(i)].scale;
    w->control(zoom_image_).def.hscroll = kZooms[static_cast<std::size_t>(i)].hscroll;
    w->set_status(3, kZooms[static_cast<std::size_t>(i)].status);
}

// Needs the control from CREATEZOOMCONTROL and the factor from CONFIGUREZOOMRATIO, so
// CHANGEDISPLAY calls it last.
void Preview::FILLZOOMCONTROL() {
    const rt::Rect client = w->rect();
    auto& c = w->control(zoom_image_);
    const rt::Rect r{0, kToolbar, client.w, std::max(1, client.h - kToolbar)};
    c.def.at = r;
    c.pos = r;
    c.def.text = IMAGECOUNT > 0 ? page_file(CURRENTPAGE) : std::string();
    c.display_w = std::max(1, static_cast<int>(IMAGEWIDTH * ZOOMMODIFIER));
    c.display_h = std::max(1, static_cast<int>(IMAGEHEIGHT * ZOOMMODIFIER));
    // The scroll position is kept from page to page but may not pass the new end: an image 840
    // wide in a view of 420 allows 0 to 420, and one that fits goes back to 0.
    c.hpos = std::clamp(c.hpos, 0, std::max(0, c.display_w - r.w));
    c.vpos = std::clamp(c.vpos, 0, std::max(0, c.display_h - r.h));
    std::string s = "Page ";
    s += std::to_string(CURRENTPAGE);
    s += " of ";
    s += std::to_string(IMAGECOUNT);
    w->set_status(2, std::move(s));
    enable_paging();
}

void Preview::DESTROYZOOMCONTROL() {
    w->destroy(zoom_image_);
    zoom_image_ = 0;
    ZOOMPRESENT = false;
}

void Preview::GETNEXTPAGE() {
    // The mode is passed as well because THUMBNAILSPRESENT is 0 while a page is zoomed and gives
    // no step by itself.
    CURRENTPAGE = preview_pages::next_page(CURRENTPAGE, IMAGECOUNT, THUMBNAILSPRESENT, thumbnail_mode());
}

void Preview::GETPREVPAGE() {
    CURRENTPAGE = preview_pages::previous_page(CURRENTPAGE, THUMBNAILSPRESENT, thumbnail_mode());
}

void Preview::run() {
    rt::Window window_(window());
    // Points to a local of this function, so nothing may use it after run returns.
    w = &window_;
    window_.open();
    window_.props().min_w = 315;

    IMAGECOUNT = static_cast<std::int32_t>(pages_.size());
    // Only the first page is measured; its size and shape serve for the whole report, so pages of
    // another size would be scaled by the wrong figures.
    preview_pages::natural_size(pages_.empty() ? std::string() : pages_.front(), window_.def().font, IMAGEWIDTH,
                                IMAGEHEIGHT);
    IMAGEASPECTRATIO = static_cast<double>(IMAGEHEIGHT) / IMAGEWIDTH;
    CURRENTPAGE = 1;
    PAGESACROSS = PAGESDOWN = 1;
    // With one page or none there is nowhere to go, so the spins, the View menu and its items are
    // switched off together.
    if (IMAGECOUNT <= 1) {
        window_.disable(rp::CURRENTPAGE);
        window_.disable(rp::PAGESACROSS);
        window_.disable(rp::PAGESDOWN);
        for (int m : {rp::VIEWMENU, rp::NEXT, rp::PREVIOUS, rp::JUMP, rp::CHANGEDISPLAY}) set_menu_disabled(m, true);
    } else {
        auto& spin = window_.control(rp::CURRENTPAGE).def;
        spin.high = IMAGECOUNT;
        spin.status_text = "Enter a page number from 1 to ";
        spin.status_text += std::to_string(IMAGECOUNT);
    }
    // Opens in thumbnail mode with a grid of one, which shows the first page whole.
    choose_zoom(0);
    CHANGEDISPLAY();

    while (window_.accept()) {
        // A refresh is the default; branches that leave the state as it was clear the flag. `done`
        // exists because a break inside the switch does not leave the loop.
        bool refresh = true, done = false;
        const int field = window_.field();
        switch (window_.event()) {
        case rt::Event::Accepted:
            switch (field) {
            case rp::PRINTBUTTON: case rp::PRINT:
                RETURNVALUE = 1;
                done = true;
                break;
            case rp::EXITBUTTON: case rp::EXIT:
                done = true;
                break;
            case rp::NEXT: GETNEXTPAGE(); break;
            case rp::PREVIOUS: GETPREVPAGE(); break;
            case rp::JUMP: CURRENTPAGE = PREVIEW_JUMPTOPAGE(CURRENTPAGE, IMAGECOUNT); break;
            case rp::CHANGEDISPLAY: PREVIEW_SELECTDISPLAY(PAGESACROSS, PAGESDOWN); break;
            case rp::ZOOMBUTTON:
                // The pop-up counts its items from 1, so item 3 is index 2, 50 percent. Zero or
                // less means nothing was chosen, and the display is left alone.
                if (int item = rt::popup(zoom_popup()); item > 0) choose_zoom(item - 1);
                else refresh = false;
                break;
            // The spin has already stored the typed page, so a refresh is enough; CHANGEDISPLAY
            // brings it into range.
            case rp::CURRENTPAGE: break;
            // A new grid size makes sense only among thumbnails, so it also ends a zoom.
            case rp::PAGESACROSS: case rp::PAGESDOWN: choose_zoom(0); break;
            default:
                // Menu numbers run downwards, so the difference from the first one is the index
                // into kZooms.
                if (field <= rp::ZOOMNOZOOM && field >= rp::ZOOM300) {
                    choose_zoom(rp::ZOOMNOZOOM - field);
                } else if (ZOOMPRESENT && field == zoom_image_) {
                    // A click on the zoomed page goes back to the thumbnails, the reverse of the
                    // click handled next.
                    choose_zoom(0);
                } else if (auto it = std::find(images_.begin(), images_.end(), field); it != images_.end()) {
                    // The place in images_ is the distance from the first page shown: with page 3
                    // first, the third thumbnail is 3 + 2 = page 5, which then opens at page
                    // width.
                    CURRENTPAGE += static_cast<std::int32_t>(it - images_.begin());
                    choose_zoom(kPageWidth);
                } else {
                    refresh = false;
                }
            }
            break;
        case rt::Event::NewSelection:
            if (field == rp::PAGESACROSS || field == rp::PAGESDOWN) choose_zoom(0);
            else refresh = field == rp::CURRENTPAGE;
            break;
        case rt::Event::AlertKey:
            if (window_.keycode() == rt::key::PageUp) GETPREVPAGE();
            else if (window_.keycode() == rt::key::PageDown) GETNEXTPAGE();
            else refresh = false;
            break;
        // Nothing changes in the state, but the refresh fits thumbnails or zoomed page to the new
        // size.
        case rt::Event::Sized: break;
        default: refresh = false;
        }
        if (done) break;
        if (refresh) CHANGEDISPLAY();
    }
    window_.close();
    // Set on each way out: 1 when Print was chosen, otherwise 2, which includes closing the window
    // by its system menu.
    GLOBALRESPONSE = RETURNVALUE == 1 ? 1 : 2;
}

}  // namespace

void REPORTPREVIEW(std::vector<std::string>& pages, const std::string& caption_suffix) {
    Preview(pages, caption_suffix).run();
}

std::int32_t PREVIEW_JUMPTOPAGE(std::int32_t current, std::int32_t total) {
    total = std::max(1, total);
    // The spin edits this copy, so Cancel or closing the window returns `current` untouched; only
    // OK carries the typed page into the result.
    int JUMPPAGE = std::clamp(current, 1, total);
    rt::WindowDef d;
    d.title = "Jump to a Report Page";
    d.at = rt::Rect{0, 0, 124, 46};
    d.flags = rt::Modal | rt::Centered | rt::SystemMenu;
    d.add(def::prompt("&Page:").place(10, 10, 26, 10));
    auto spin = def::spin("@n5", JUMPPAGE, 1, total);
    spin.status_text = "Select a page of the report";
    d.add(spin.place(40, 8, 40, 12));
    auto ok = def::button("OK");
    ok.default_button = true;
    ok.status_text = "Jump to the selected page";
    d.add(ok.place(8, 28, 50, 14));
    auto cancel = def::button("Cancel");
    cancel.status_text = "Cancel this selection";
    d.add(cancel.place(66, 28, 50, 14));

    std::int32_t result = current;
    rt::Window w(d);
    w.open();
    while (w.accept()) {
        if (w.event() != rt::Event::Accepted) continue;
        if (w.field() == reportpreview::JUMP_OK) {
            result = std::clamp(JUMPPAGE, 1, total);  // a spin of one page takes any typed value
            break;
        }
        if (w.field() == reportpreview::JUMP_CANCEL) break;
    }
    w.close();
    return result;
}

// There is no way to cancel: the spins write into the caller's variables as they change, and the
// values stay however the window is closed.
void PREVIEW_SELECTDISPLAY(std::int32_t& across, std::int32_t& down) {
    rt::WindowDef d;
    d.title = "Change the Report Display";
    d.at = rt::Rect{0, 0, 124, 72};
    d.flags = rt::Modal | rt::Centered | rt::SystemMenu;
    d.add(def::group("Pages Displayed").place(4, 2, 116, 46));
    d.add(def::group("Across").place(10, 12, 50, 30));
    d.add(def::spin("@n2", across, 1, preview_pages::kMaxGrid).place(16, 24, 36, 12));
    d.add(def::group("Down").place(64, 12, 50, 30));
    d.add(def::spin("@n2", down, 1, preview_pages::kMaxGrid).place(70, 24, 36, 12));
    auto ok = def::button("OK");
    ok.default_button = true;
    ok.key = rt::key::Enter;
    d.add(ok.place(37, 53, 50, 14));

    rt::Window w(d);
    w.open();
    while (w.accept())
        if (w.event() == rt::Event::Accepted && w.field() == reportpreview::SELECT_OK) break;
    w.close();
    // Applied after any kind of exit, so the caller gets a usable grid size even from typed values
    // outside the limits.
    across = std::clamp(across, 1, preview_pages::kMaxGrid);
    down = std::clamp(down, 1, preview_pages::kMaxGrid);
}

void tell_printed(const std::string& title) {
    const std::string& where = rt::report::printed_to();
    // No destination on record means no message, so this can be called without a test beforehand.
    if (where.empty()) return;
    rt::notice((title.empty() ? std::string("Printed") : "Printed \"" + title + "\"") + " to " + where);
}

// The reason goes on a second line and is left out when `why` is empty; without a title the text
// speaks of "The report".
void tell_not_printed(const std::string& title, const std::string& why) {
    std::string text = title.empty() ? std::string("The report") : "The report \"" + title + "\"";
    text += " was not printed.";
    if (!why.empty()) text += "\n" + why;
    rt::message(text, "Print Error", rt::Icon::Exclamation, rt::button::Ok);
}
