#pragma once
// A family's first-page figures as its layout gives them, for
// decisiontest::shows(): the page header's literals and fields, the column
// captions, the rule and the first detail line.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/decision/harness.h"

namespace decisiontest::layout {

using decisiontest::Placed;
using B = Placed::Band;

struct Header {
    int date_caption, date, page_caption, page;
    int company, company_width;
    const char* title;
    int title_x, title_width;
    int company_y = 208, title_y = 521;
    int date_caption_y = 104, date_y = 104, page_y = 104;
};

inline std::vector<Placed> header(const Header& h) {
    return {{B::Header, "Date:", h.date_caption, h.date_caption_y, 10, true},
            {B::Header, "03/04/2026", h.date, h.date_y},
            {B::Header, "Page:", h.page_caption, h.page_y, 10, true},
            {B::Header, "1", h.page, h.page_y, 10, false, false, 313},
            {B::Header, kCompany, h.company, h.company_y, 14, true, false, h.company_width},
            {B::Header, h.title, h.title_x, h.title_y, 12, true, true, h.title_width}};
}

inline std::vector<Placed> operator+(std::vector<Placed> a, const std::vector<Placed>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline Placed caption(const char* text, int x, int y = 938) { return {B::Header, text, x, y, 10, true}; }
// A field of the first detail line: at x, or within x .. x + box when centred or right-aligned.
inline Placed field(const char* text, int x, int box = 0, int y = 208) {
    return {B::Detail, text, x, y, 10, false, false, box};
}
inline Placed rule(int from, int to) { return {B::Rule, nullptr, from, to}; }

struct Layout {
    const char* procedure;
    std::vector<Placed> want;
    Bands bands = {};
};

inline std::vector<const Layout*> pointers(const std::vector<Layout>& all) {
    std::vector<const Layout*> out;
    for (const Layout& l : all) out.push_back(&l);
    return out;
}

inline std::string name(const ::testing::TestParamInfo<const Layout*>& i) { return i.param->procedure; }

}  // namespace decisiontest::layout
