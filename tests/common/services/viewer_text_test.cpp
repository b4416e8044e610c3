// The viewer's byte-level readings of page images: text extraction onto the
// 150 x 200 grid, and the page-counter fill-in, on metafiles made byte by
// byte so that malformed and edge-placed records can be shown.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/services/viewer.h"
#include "common/services/viewer_files.h"
#include "common/services/wmftotext.h"
#include "runtime/fonts/metrics.h"
#include "runtime/report/page_image.h"
#include "tests/support/tempdir.h"

namespace {

void put16(std::string& b, unsigned v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// A placeable metafile of a letter page in thousandths of an inch.
struct Wmf {
    int width = 8500, height = 11000;
    std::string records;

    void text(int x, int y, const std::string& chars, bool clipped = false) {
        std::string r;
        const std::size_t padded = chars.size() + (chars.size() % 2);
        put32(r, static_cast<std::uint32_t>((14 + (clipped ? 8 : 0) + padded) / 2));
        put16(r, 0x0A32);
        put16(r, static_cast<unsigned>(y));
        put16(r, static_cast<unsigned>(x));
        put16(r, static_cast<unsigned>(chars.size()));
        put16(r, clipped ? 4 : 0);
        if (clipped) r += std::string(8, '\0');
        r += chars;
        r.resize(r.size() + padded - chars.size(), '\0');
        records += r;
    }
    void raw(const std::string& r) { records += r; }
    std::string bytes() const {
        std::string b;
        put32(b, 0x9AC6CDD7);
        put16(b, 0);
        put16(b, 0);
        put16(b, 0);
        put16(b, static_cast<unsigned>(width));
        put16(b, static_cast<unsigned>(height));
        put16(b, 1000);
        put32(b, 0);
        put16(b, 0);
        std::string eof;
        put32(eof, 3);
        put16(eof, 0);
        put16(b, 1);
        put16(b, 9);
        put16(b, 0x300);
        put32(b, static_cast<std::uint32_t>((18 + records.size() + eof.size()) / 2));
        put16(b, 0);
        put32(b, 0);
        put16(b, 0);
        return b + records + eof;
    }
};

std::string at(int column, const std::string& s) { return std::string(static_cast<std::size_t>(column - 1), ' ') + s; }

TEST(WmfToText, TextLandsOnTheGridByItsPosition) {
    Wmf page;
    EXPECT_TRUE(WMFTOTEXT_ROWS(page.bytes()).empty());  // no text, no lines

    page.text(0, 0, "Top left");
    page.text(4250, 5500, "Middle  ");              // row 75.5, column 100.5: trailing blanks go
    page.text(1000, 1100, "AAAAAAAA");
    page.text(1000 + 43, 1100, "bb");               // one column on: later text wins
    page.text(8500 - 425, 2200, std::string(30, 'R'));  // from column 190: cut at 200
    page.text(1000, 3300, "Clipped", true);
    page.text(1000, 4400, std::string("Tab\there"));
    page.text(1000, 12000, "Below the page");
    page.text(9000, 1000, "Right of the page");
    EXPECT_EQ(WMFTOTEXT_ROWS(page.bytes()), (std::vector<std::string>{
                                                "Top left",
                                                at(24, "AbbAAAAA"),
                                                at(190, std::string(11, 'R')),
                                                at(24, "Clipped"),
                                                at(24, "Tab here"),
                                                at(100, "Middle"),
                                            }));
}

TEST(WmfToText, OnlyTheRecordWindowIsSeen) {
    Wmf page;
    page.text(0, 0, std::string(180, 'x') + std::string(70, 'y'));
    auto rows = WMFTOTEXT_ROWS(page.bytes());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], std::string(180, 'x') + std::string(6, 'y'));  // 200 bytes less the record's 14
}

// Texts apart on the page stay apart on the grid, whichever is drawn first:
// one that would touch or cover its neighbour's characters moves right by
// what leaves one blank. Texts that meet on the page keep the grid's rule,
// later over earlier.
TEST(WmfToText, TextsApartOnThePageKeepABlankBetweenThem) {
    const rt::fonts::Font font{"Arial", 8};
    struct Text {
        int x;
        const char* chars;
    };
    struct Case {
        const char* what;
        std::vector<Text> texts;
        std::string row;
    };
    // Landscape: 55 thousandths a column. The address ends at 6586 on the
    // page, the system starts at 6700 (column 122, the address's last).
    const Case cases[] = {
        {"the later text right of the earlier",
         {{6000, "10.  1.  2.  3"}, {6700, "ALPHA-NET"}},
         at(109, "10.  1.  2.  3 ALPHA-NET")},
        {"the later text left of the earlier",
         {{6700, "ALPHA-NET"}, {6000, "10.  1.  2.  3"}},
         at(109, "10.  1.  2.  3 ALPHA-NET")},
        {"a right-aligned text's leading blanks",
         {{6000, "10.  1.  2.  3"}, {6600, "     42"}},
         at(109, "10.  1.  2.  3  42")},
        {"texts that meet on the page", {{1000, "iiiiiiii"}, {1197, "X"}}, at(18, "iiiiXiii")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        rt::report::PageWriter w(11000, 8500);
        for (const Text& t : c.texts) w.text(t.x, 1604, font, t.chars);
        EXPECT_EQ(WMFTOTEXT_ROWS(w.finish()), std::vector<std::string>{c.row});
    }
}

// A broken record ends the walk; what came before it stays.
TEST(WmfToText, AMalformedRecordEndsTheWalk) {
    std::vector<std::string> broken;
    {
        std::string r;  // size 0
        put32(r, 0);
        put16(r, 0x0A32);
        broken.push_back(r);
    }
    {
        std::string r;  // size beyond the file
        put32(r, 100000);
        put16(r, 0x0A32);
        broken.push_back(r);
    }
    {
        std::string r;  // more characters than the record holds
        put32(r, 8);
        put16(r, 0x0A32);
        put16(r, 0);
        put16(r, 0);
        put16(r, 40);
        put16(r, 0);
        put16(r, 0);
        put16(r, 0);
        broken.push_back(r);
    }
    for (const auto& r : broken) {
        Wmf page;
        page.text(0, 0, "Kept");
        page.raw(r);
        page.text(0, 2000, "Never reached");
        EXPECT_EQ(WMFTOTEXT_ROWS(page.bytes()), (std::vector<std::string>{"Kept"}));
    }
    // Truncated files and a header that says nothing sensible give nothing.
    Wmf page;
    page.text(0, 0, "Kept");
    const std::string whole = page.bytes();
    for (std::size_t n : {std::size_t{0}, std::size_t{10}, std::size_t{39}, whole.size() - 20})
        EXPECT_LE(WMFTOTEXT_ROWS(whole.substr(0, n)).size(), 1u);
    page.width = 0;
    EXPECT_TRUE(WMFTOTEXT_ROWS(page.bytes()).empty());
}

std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The placeholder is found when it lies wholly inside one of the 256-byte
// windows that start every 245 bytes; one counter per page is filled.
TEST(PageCounters, FilledInPlaceWhereAWindowHoldsThem) {
    testsupport::TempDir dir;
    auto file_with = [&](const std::string& name, std::size_t offset, int placeholders) {
        std::string b(600, '.');
        for (int i = 0; i < placeholders; ++i) b.replace(offset + 100 * static_cast<std::size_t>(i), 19, "Page xxxxx of xxxxx");
        std::ofstream(dir / name, std::ios::binary) << b;
        return (dir / name).string();
    };
    std::vector<std::string> list(12, (dir / "missing.wmf").string());  // unreadable pages are passed over
    list[6] = file_with("straddling.wmf", 250, 2);
    list[7] = file_with("across.wmf", 240, 1);
    TINREPORTVIEWER v;
    v.CHECKFORPAGENUM(list);
    const std::string seven = slurp(list[6]);
    EXPECT_EQ(seven.substr(250, 19), "   Page 7 of 12    ");
    EXPECT_EQ(seven.substr(350, 19), "Page xxxxx of xxxxx");
    EXPECT_EQ(seven.size(), 600u);
    EXPECT_EQ(slurp(list[7]).substr(240, 19), "Page xxxxx of xxxxx");  // no window holds it whole
}

// Saved pages may go where others can write: never through a symbolic link
// (its target stays as it was), and the file is the owner's alone.
TEST(SavedPages, OwnerOnlyAndNeverThroughALink) {
    testsupport::TempDir dir;
    Wmf w;
    w.text(1000, 1000, "Saved");
    const std::string page = (dir / "page00001.wmf").string();
    std::ofstream(page, std::ios::binary) << w.bytes();
    const mode_t old_mask = ::umask(022);
    const std::filesystem::path target = dir / "precious";
    std::ofstream(target) << "keep me";

    for (const char* name : {"saved.txt", "saved.wmf"}) {
        SCOPED_TRACE(name);
        const std::filesystem::path link = dir / (std::string("link-") + name);
        std::filesystem::create_symlink(target, link);
        std::string why;
        const bool wmf = std::string(name).ends_with(".wmf");
        EXPECT_FALSE(wmf ? viewer_files::copy_page(page, link.string(), &why)
                         : viewer_files::save_as_text(link.string(), {page}, &why));
        EXPECT_FALSE(why.empty());
        EXPECT_EQ(slurp(target), "keep me");

        const std::filesystem::path file = dir / name;
        ASSERT_TRUE(wmf ? viewer_files::copy_page(page, file.string(), &why)
                        : viewer_files::save_as_text(file.string(), {page}, &why))
            << why;
        EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
                  std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    }
    ::umask(old_mask);
}

}  // namespace
