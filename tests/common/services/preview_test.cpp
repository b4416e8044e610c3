// The report preview driven as a person uses it: paging through thumbnails,
// the grid and page spins, jumping, zooming by menu, pop-up and click, and
// leaving with or without printing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/dictionary/program_data.h"
#include "common/services/preview.h"
#include "runtime/fonts/metrics.h"
#include "tests/common/services/viewer_fixture.h"

namespace {

namespace rp = reportpreview;
using rt::testing::Driver;
using rt::testing::WindowHandle;
using viewertest::Pages;

class Preview {
public:
    explicit Preview(int pages) : p(pages) {
        GLOBALRESPONSE = 0;
        d.start([this] {
            REPORTPREVIEW(p.list);
            returned = true;
        });
        w = d.window("Report Preview");
    }
    std::string text(int control) const {  // a spin's value without the picture's padding
        std::string t = w.text(control);
        return t.substr(std::min(t.size(), t.find_first_not_of(' ')));
    }
    std::vector<int> images() const { return viewertest::images(w, rp::FIRST_CREATED); }
    std::vector<int> shown() const { return p.numbers(viewertest::shown_pages(w, rp::FIRST_CREATED)); }
    bool disabled(int item) const { return w.window()->menu_item(item)->disabled; }
    bool checked(int item) const { return w.window()->menu_item(item)->checked; }
    void grid(int across, int down) {
        w.type(rp::PAGESACROSS, std::to_string(across));
        w.type(rp::PAGESDOWN, std::to_string(down));
    }

    Pages p;
    Driver d;
    WindowHandle w;
    bool returned = false;
};

TEST(Preview, OnePageDisablesPagingAndPrintAnswersOne) {
    Preview v(1);
    for (int item : {rp::VIEWMENU, rp::NEXT, rp::PREVIOUS, rp::JUMP, rp::CHANGEDISPLAY}) EXPECT_TRUE(v.disabled(item));
    for (int spin : {rp::CURRENTPAGE, rp::PAGESACROSS, rp::PAGESDOWN}) EXPECT_TRUE(v.w.control(spin).def.disabled);
    EXPECT_EQ(v.shown(), (std::vector<int>{1}));
    EXPECT_EQ(v.w.status(2), "Page 1 of 1");
    EXPECT_EQ(v.w.status(3), "No Zoom");
    v.w.menu({"File", "Print"});
    EXPECT_TRUE(v.returned);
    EXPECT_EQ(GLOBALRESPONSE, 1);
}

TEST(Preview, ExitButtonAndCloseBoxAnswerTwo) {
    {
        Preview v(2);
        v.w.press(rp::EXITBUTTON);
        EXPECT_TRUE(v.returned);
        EXPECT_EQ(GLOBALRESPONSE, 2);
    }
    {
        Preview v(2);
        v.w.close();
        EXPECT_TRUE(v.returned);
        EXPECT_EQ(GLOBALRESPONSE, 2);
    }
    Preview v(2);
    v.w.press(rp::PRINTBUTTON);
    EXPECT_EQ(GLOBALRESPONSE, 1);
}

TEST(Preview, GridPagingStopsAtTheEnds) {
    Preview v(10);
    EXPECT_EQ(v.w.control(rp::CURRENTPAGE).def.status_text, "Enter a page number from 1 to 10");
    v.grid(2, 2);
    EXPECT_EQ(v.shown(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(v.w.status(2), "Pages 1-4 of 10");
    EXPECT_TRUE(v.disabled(rp::PREVIOUS));

    // A grid from page 9: two thumbnails hidden, nothing further to go to.
    v.w.type(rp::CURRENTPAGE, "9");
    EXPECT_EQ(v.images().size(), 4u);
    EXPECT_EQ(v.shown(), (std::vector<int>{9, 10}));
    EXPECT_TRUE(v.disabled(rp::NEXT));
    EXPECT_FALSE(v.disabled(rp::PREVIOUS));
    EXPECT_EQ(v.w.status(2), "Pages 9-10 of 10");
    v.w.type(rp::CURRENTPAGE, "10");
    EXPECT_EQ(v.w.status(2), "Page 10 of 10");

    // Next from page 7 with four thumbnails would pass the end: it stays.
    v.w.type(rp::CURRENTPAGE, "7");
    v.w.key(rp::CURRENTPAGE, rt::key::PageDown);
    EXPECT_EQ(v.w.status(2), "Pages 7-10 of 10");
    v.w.type(rp::CURRENTPAGE, "3");
    v.w.menu({"View", "Previous Page(s)"});
    EXPECT_EQ(v.w.status(2), "Pages 1-4 of 10");
    v.w.key(rp::CURRENTPAGE, rt::key::PageDown);
    v.w.menu({"View", "Next Page(s)"});
    EXPECT_EQ(v.shown(), (std::vector<int>{9, 10}));

    // Typed beyond the spin's range: its bound.
    v.w.type(rp::CURRENTPAGE, "99");
    EXPECT_EQ(v.text(rp::CURRENTPAGE), "10");
    v.w.type(rp::PAGESACROSS, "0");
    EXPECT_EQ(v.text(rp::PAGESACROSS), "1");
    EXPECT_EQ(v.images().size(), 2u);
}

TEST(Preview, JumpTakesThePageOrKeepsItOnCancel) {
    Preview v(10);
    v.w.menu({"View", "Jump to a page"});
    auto jump = v.d.window("Jump to a Report Page");
    EXPECT_EQ(jump.text(rp::JUMPPAGE), "    1");
    jump.type(rp::JUMPPAGE, "6");
    jump.press(rp::JUMP_OK);
    EXPECT_EQ(v.w.status(2), "Page 6 of 10");
    EXPECT_EQ(v.shown(), (std::vector<int>{6}));

    v.w.menu({"View", "Jump to a page"});
    jump = v.d.window("Jump to a Report Page");
    EXPECT_EQ(jump.text(rp::JUMPPAGE), "    6");
    jump.type(rp::JUMPPAGE, "25");  // beyond the last page: the spin's bound
    EXPECT_EQ(jump.text(rp::JUMPPAGE), "   10");
    jump.press(rp::JUMP_CANCEL);
    EXPECT_EQ(v.w.status(2), "Page 6 of 10");
}

TEST(Preview, ZoomByMenuPopUpAndClicks) {
    Preview v(10);
    v.grid(2, 2);
    v.w.type(rp::CURRENTPAGE, "5");

    // Clicking the third thumbnail shows its page at the page width.
    v.w.press(v.images()[2]);
    ASSERT_EQ(v.images().size(), 1u);
    const auto& page = v.w.control(v.images()[0]);
    EXPECT_EQ(v.p.number(page.def.text), 7);
    EXPECT_EQ(v.w.status(2), "Page 7 of 10");
    EXPECT_EQ(v.w.status(3), "Zoom (Page Width)");
    EXPECT_EQ(page.display_w, v.w.window()->rect().w);
    EXPECT_FALSE(page.def.hscroll);
    EXPECT_TRUE(v.checked(rp::ZOOMPAGEWIDTH));

    v.w.menu({"Zoom", "200 Percent"});
    const int natural = v.w.control(v.images()[0]).display_w / 2;
    EXPECT_EQ(v.w.status(3), "Zoom (200%)");
    EXPECT_TRUE(v.w.control(v.images()[0]).def.hscroll);
    EXPECT_TRUE(v.checked(rp::ZOOM200));
    EXPECT_FALSE(v.checked(rp::ZOOMPAGEWIDTH));

    // The pop-up ticks the zoom in use: 100 %; closed without a choice it
    // changes nothing.
    v.w.press(rp::ZOOMBUTTON);
    auto popup = v.d.answer_popup(5);
    ASSERT_EQ(popup.items.size(), 8u);
    EXPECT_EQ(popup.items[5].text, "100%");
    for (std::size_t i = 0; i < popup.items.size(); ++i) EXPECT_EQ(popup.items[i].checked, i == 6) << i;
    EXPECT_EQ(v.w.status(3), "Zoom (100%)");
    EXPECT_EQ(v.w.control(v.images()[0]).display_w, natural);
    v.w.press(rp::ZOOMBUTTON);
    v.d.cancel_request();
    EXPECT_EQ(v.w.status(3), "Zoom (100%)");

    // Paging while zoomed goes one page at a time and stops at the last.
    v.w.key(rp::CURRENTPAGE, rt::key::PageDown);
    v.w.key(rp::CURRENTPAGE, rt::key::PageDown);
    v.w.key(rp::CURRENTPAGE, rt::key::PageDown);
    v.w.key(rp::CURRENTPAGE, rt::key::PageDown);
    EXPECT_EQ(v.w.status(2), "Page 10 of 10");
    EXPECT_TRUE(v.disabled(rp::NEXT));

    // A click on the page goes back to the grid, starting at that page.
    v.w.press(v.images()[0]);
    EXPECT_EQ(v.w.status(3), "No Zoom");
    EXPECT_EQ(v.shown(), (std::vector<int>{10}));
    EXPECT_EQ(v.images().size(), 4u);
    EXPECT_TRUE(v.checked(rp::ZOOMNOZOOM));
}

TEST(Preview, ChangeDisplayWhileZoomedWaitsForTheGrid) {
    Preview v(10);
    v.w.menu({"Zoom", "75 Percent"});
    v.w.menu({"View", "Change Display"});
    auto select = v.d.window("Change the Report Display");
    select.type(rp::INPUT_PAGESACROSS, "3");
    select.type(rp::INPUT_PAGESDOWN, "2");
    select.press(rp::SELECT_OK);
    EXPECT_EQ(v.w.status(3), "Zoom (75%)");
    EXPECT_EQ(v.images().size(), 1u);
    v.w.menu({"Zoom", "No Zoom"});
    EXPECT_EQ(v.shown(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(v.text(rp::PAGESACROSS), "3");
}

// The thumbnails keep the page's proportions: in a wide window the width is
// cut, in a narrow one the height; they follow the window's size.
TEST(Preview, ThumbnailsKeepThePageProportions) {
    Preview v(4);
    v.grid(2, 1);
    auto cell = [&](int k) { return v.w.control(v.images()[static_cast<std::size_t>(k)]).pos; };
    // The page's height / width in dialog units, which are not square.
    const auto base = rt::fonts::dialog_base(rt::fonts::Font{});
    const double page = (11.0 * 8 / base.cy) / (8.5 * 4 / base.cx);
    auto check = [&] {
        const rt::Rect win = v.w.window()->rect(), a = cell(0), b = cell(1);
        const int width = (win.w - 5) / 2, height = win.h - 18 - 2;
        EXPECT_EQ(a.x, 1);
        EXPECT_EQ(a.y, 19);
        EXPECT_EQ(b.x, 1 + a.w + 3);
        EXPECT_EQ(b.y, a.y);
        if (static_cast<double>(height) / width < page) {
            EXPECT_EQ(a.h, height);
            EXPECT_NEAR(a.w, height / page, 1.0);
        } else {
            EXPECT_EQ(a.w, width);
            EXPECT_NEAR(a.h, width * page, 1.0);
        }
    };
    check();
    v.w.resize(600, 300);
    EXPECT_LT(cell(0).w, (600 - 5) / 2);  // wide: the width is cut
    check();
    v.w.resize(320, 600);
    EXPECT_EQ(cell(0).w, (320 - 5) / 2);  // narrow and tall: the height is cut
    check();
    // A box under every image, of the same place.
    for (int n : v.images()) EXPECT_EQ(v.w.control(n - 1).def.kind, rt::ControlKind::Box);
    EXPECT_EQ(v.w.control(v.images()[0] - 1).pos, cell(0));
}

}  // namespace
