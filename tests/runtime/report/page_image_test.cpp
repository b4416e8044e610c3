/*
 * Writes page images with PageWriter and reads each in two ways: through the viewer helpers, which
 * look at raw byte positions, and through read_page, which parses the records. The tests require
 * both to agree on the texts, long texts to survive being split, and the page-count placeholder to
 * be found wherever it lands. sample_page is the known good image; the last test damages copies of
 * it one change at a time and expects each to be refused.
 */
#include "runtime/report/page_image.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/fonts/metrics.h"
#include "tests/runtime/report/viewer_reads.h"

using rt::report::PageWriter;

namespace {

const rt::fonts::Font kArial{"Arial", 10, false, false};

// Its four texts, one line and one box are counted by the first test, and the malformed cases need
// its text and select records, so changes here reach both.
std::string sample_page() {
    PageWriter w(11000, 8500);
    w.text(208, 104, kArial, "Date:");
    rt::fonts::Font bold = kArial;
    bold.bold = true;
    bold.points = 14;
    w.text(2646, 208, bold, "Company Name");
    w.line(208, 1146, 9791, 1146, 10);
    w.box({100, 2000, 3000, 2500}, 10, rt::report::kBlack, 0xEEEEEE);
    // The box is 1000 wide, too narrow for the text, which forces the writer to cut it.
    rt::report::Rect clip{500, 3000, 1500, 3200};
    w.text(500, 3000, kArial, "Clipped text that is far too long for its box", rt::report::kBlack, &clip);
    w.text(700, 4000, kArial, "Z");  // a one-character last text
    return w.finish();
}

// Writes the low byte first. The offset counts from 0, while the viewer helpers count from 1:
// put16 at 20 and get16 at 21 meet the same field.
void put16(std::string& s, std::size_t at, unsigned v) {
    s[at] = static_cast<char>(v & 0xFF);
    s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}

}  // namespace

TEST(PageImage, HeaderAndTextsAsTheViewerReadsThem) {
    const std::string b = sample_page();
    // Bounding box at 7..14, header size at 25, metafile size at 29.
    EXPECT_EQ(viewer::get16(b, 7), 0u);
    EXPECT_EQ(viewer::get16(b, 9), 0u);
    EXPECT_EQ(viewer::get16(b, 11), 11000u);
    EXPECT_EQ(viewer::get16(b, 13), 8500u);
    EXPECT_EQ(viewer::get16(b, 25), 9u);
    // The stored size counts 16-bit words and leaves out the 22-byte header in front, so doubling
    // it and adding 22 gives the whole image.
    EXPECT_EQ(2 * std::size_t{viewer::get32(b, 29)} + 22, b.size());

    const auto seen = viewer::texts(b);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0].chars, "Date:");
    EXPECT_EQ(seen[0].x, 208);
    EXPECT_EQ(seen[0].y, 104);
    EXPECT_EQ(seen[1].chars, "Company Name");
    // Clipped text: characters past the box are not written at all.
    EXPECT_EQ(seen[2].chars.substr(0, 7), "Clipped");
    EXPECT_LT(seen[2].chars.size(), 20u);
    // The cut must not be too early either: the kept characters fill more than 900 of the box's
    // 1000.
    EXPECT_GT(rt::fonts::text_width_mils(kArial, seen[2].chars), 1000 - 100);
    EXPECT_EQ(seen[3].chars, "Z");  // the last text is not lost to the 23-byte stop

    std::string error;
    auto page = rt::report::read_page(b, &error);
    ASSERT_TRUE(page) << error;
    EXPECT_EQ(page->inch, 1000);
    EXPECT_EQ(page->width(), 11000);
    auto texts = rt::report::page_texts(*page);
    ASSERT_EQ(texts.size(), 4u);
    for (std::size_t i = 0; i < texts.size(); ++i) {
        EXPECT_EQ(texts[i].text, seen[i].chars);
        EXPECT_EQ(texts[i].x, seen[i].x);
    }
    const rt::report::PageItem* heading = nullptr;
    int lines = 0, boxes = 0;
    for (const auto& it : page->items) {
        if (it.kind == rt::report::PageItem::Kind::Text && it.text == "Company Name") heading = &it;
        lines += it.kind == rt::report::PageItem::Kind::Line;
        // A box with neither pen nor fill would leave no mark, so it is not counted.
        boxes += it.kind == rt::report::PageItem::Kind::Box && (it.pen_width > 0 || it.fill);
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->font.face, "Arial");
    EXPECT_EQ(heading->font.weight, 700);
    // 14 * 1000 / 72 is 194.4, cut to 194. The minus sign is the Windows way of giving character
    // height rather than cell height.
    EXPECT_EQ(heading->font.height, -194);  // 14 points in thousandths of an inch
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(boxes, 1);
}

TEST(PageImage, LongTextIsSplitIntoRecordsTheViewerSeesWhole) {
    std::string text;
    // Ten words of 6 characters and fifty of 7, blanks included, make 410 characters, too many for
    // one record.
    for (int i = 0; i < 60; ++i) text += "word" + std::to_string(i) + " ";
    PageWriter w(8500, 11000);
    w.text(100, 500, kArial, text);
    const std::string b = w.finish();

    auto page = rt::report::read_page(b);
    ASSERT_TRUE(page);
    std::string joined;
    int last_x = -1;
    for (const auto& r : page->records) {
        if (r.function == 0x0A32) {
            // Record sizes are in 16-bit words, so twice the count is the length in bytes.
            EXPECT_LE(r.words * 2, 200u);
        }
    }
    const auto seen = viewer::texts(b);
    ASSERT_GT(seen.size(), 1u);
    for (const auto& t : seen) {
        // Strictly growing positions show that the pieces come in reading order.
        EXPECT_GT(t.x, last_x);
        last_x = t.x;
        joined += t.chars;
    }
    // No character is lost or doubled at a cut, blanks included.
    EXPECT_EQ(joined, text);
    // The second piece starts where the first one ends.
    EXPECT_EQ(seen[1].x, 100 + rt::fonts::text_width_mils(kArial, seen[0].chars));
}

TEST(PageImage, PlaceholderLiesInsideOneScanWindowAtEveryOffset) {
    // Texts of growing length before the placeholder move it through every
    // offset modulo 245.
    std::set<std::size_t> residues;
    int padded = 0;
    // Records are whole 16-bit words long, so a longer text in front moves the placeholder by even
    // steps only. The one-byte prefix supplies the odd offsets, and the optional 150-character
    // text adds further shifts.
    for (int n = 1; n <= 186; ++n) {
        for (int more : {0, 150}) {
            for (const char* prefix : {"", "P"}) {
                PageWriter w(8500, 11000);
                w.text(100, 100, kArial, std::string(static_cast<std::size_t>(n), 'a'));
                if (more) w.text(100, 200, kArial, std::string(static_cast<std::size_t>(more), 'b'));
                w.text(100, 300, kArial, std::string(prefix) + "Page xxxxx of xxxxx");
                const std::string b = w.finish();
                const std::size_t actual = b.find("Page xxxxx of xxxxx");
                ASSERT_NE(actual, std::string::npos);
                // The plain search gives the true place; the viewer's own search must arrive at
                // the same one.
                EXPECT_EQ(viewer::find_placeholder(b), actual) << "prefix " << n;
                auto page = rt::report::read_page(b);
                ASSERT_TRUE(page) << n;
                const auto texts = rt::report::page_texts(*page);
                EXPECT_NE(texts.back().text.find("Page xxxxx of xxxxx"), std::string::npos);
                int fillers = 0;
                for (const auto& r : page->records) fillers += r.function == 0x0102;
                padded += fillers > 1;  // one is the page's own set-up
                // Each extra filler record is 8 bytes. With three fillers and the placeholder at
                // 500, two are extra, so it would have been at 484, which leaves 239.
                residues.insert((actual - 8 * static_cast<std::size_t>(fillers - 1)) % 245);  // where it would have been
            }
        }
    }
    // At least one page needed padding; otherwise the fillers would have gone untested.
    EXPECT_GT(padded, 0);
    // All remainders from 0 to 244 were met. Without this check a change in record layout could
    // quietly leave some offsets untried.
    EXPECT_EQ(residues.size(), 245u);
}

TEST(PageImage, PlaceholderInALongTextIsNotCutBetweenRecords) {
    // A text record has 14 bytes before its characters, so after 170 of them a 200-byte record has
    // 16 left, too few for the 19 of the placeholder.
    std::string text(170, 'x');
    text += "Page xxxxx of xxxxx and more";
    PageWriter w(8500, 11000);
    w.text(100, 100, kArial, text);
    const std::string b = w.finish();
    const auto seen = viewer::texts(b);
    bool whole = false;
    for (const auto& t : seen) whole = whole || t.chars.find("Page xxxxx of xxxxx") != std::string::npos;
    EXPECT_TRUE(whole);
    const std::size_t at = viewer::find_placeholder(b);
    ASSERT_NE(at, std::string::npos);

    // The counter filled in place, as the viewer does, leaves a sound page.
    std::string filled = b;
    // The replacement is also 19 characters long, so no record size or later offset changes.
    filled.replace(at, 19, "   Page 7 of 12    ");
    auto page = rt::report::read_page(filled);
    ASSERT_TRUE(page);
    std::string all;
    // The pieces are joined first, since " and more" may stand in a record of its own.
    for (const auto& t : rt::report::page_texts(*page)) all += t.text;
    EXPECT_NE(all.find("   Page 7 of 12     and more"), std::string::npos) << all;
}

TEST(PageImage, MalformedImagesAreRefused) {
    const std::string good = sample_page();
    // The 22-byte header and the 18-byte metafile header come before it.
    const std::size_t first = 40;  // first record
    struct Case {
        const char* what;
        std::string bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", ""});
    // 30 bytes end inside the second header.
    cases.push_back({"truncated header", good.substr(0, 30)});
    {
        std::string b = good;
        b[0] = 'X';
        cases.push_back({"wrong key", b});
    }
    {
        std::string b = good;
        // Flipping one bit of the stored checksum is enough to make it disagree with the header.
        put16(b, 20, viewer::get16(b, 21) ^ 1);
        cases.push_back({"bad checksum", b});
    }
    {
        std::string b = good;
        // A reader that steps by the record's size would never get past a size of zero.
        b[first] = b[first + 1] = b[first + 2] = b[first + 3] = 0;
        cases.push_back({"zero-sized record", b});
    }
    {
        std::string b = good;
        put16(b, first, 0xFFFF);
        put16(b, first + 2, 0x7FFF);
        cases.push_back({"record size past the end", b});
    }
    {
        std::string b = good;
        // The size is in words, so doubling this value in 32 bits would wrap around.
        put16(b, 28, 0xFFFF);
        put16(b, 30, 0xFFFF);
        cases.push_back({"metafile size past the end", b});
    }
    {
        // The first text's character count set huge.
        std::string b = good;
        // Steps from record to record: the size in words is at byte 0 and the function at byte 4.
        // The walk has no end check, so it relies on sample_page holding a text record.
        std::size_t at = first;
        while (viewer::get16(b, at + 5) != 0x0A32) at += 2 * viewer::get32(b, at + 1);
        put16(b, at + 10, 0xFFFF);
        cases.push_back({"huge character count", b});
    }
    {
        // A select of an object index far past the table.
        std::string b = good;
        std::size_t at = first;
        while (viewer::get16(b, at + 5) != 0x012D) at += 2 * viewer::get32(b, at + 1);
        // The object index is the record's first parameter, right after the 6 bytes of size and
        // function.
        put16(b, at + 6, 0xFFF0);
        cases.push_back({"object index past the table", b});
    }
    {
        std::string b = good;
        // The end record has no parameters, so the image's last two bytes are its function number.
        put16(b, b.size() - 2, 0x0102);  // the end record made an ordinary one
        cases.push_back({"no end record", b});
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(rt::report::read_page(c.bytes, &error)) << c.what;
        // A refusal must also say why, not just return nothing.
        EXPECT_FALSE(error.empty()) << c.what;
    }
    // The untouched page is accepted, so each refusal above comes from its own change.
    EXPECT_TRUE(rt::report::read_page(good));
    // A file that cannot be opened gives an empty result, like a malformed one.
    EXPECT_FALSE(rt::report::read_page_file("/nonexistent/page.wmf"));
}
