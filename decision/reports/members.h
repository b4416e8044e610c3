#pragma once
// What the call, ticket and request families share: the two departures from
// the kind that their members take (the table's memo read with each record,
// and the company name kept from the sign-on, the profile opened through its
// counter but not read), and the places of their header's date, page and
// company lines.
#include <utility>

#include "common/ui/report_list.h"

namespace decision::reports {

inline ui::ListReport signed_on(ui::ListReport member, rt::FieldRef memo) {
    member.company = ui::Company::SignOn;
    member.memo = memo;
    return member;
}

// "Date:" and the date, "Page:" and the page number, the company's box.
struct HeaderPlaces {
    int date_caption, date, page_caption, page, company, company_width;
};

inline ui::ListPage placed(ui::ListPage p, const HeaderPlaces& h) {
    p.date_caption_x = h.date_caption;
    p.date_x = h.date;
    p.page_caption_x = h.page_caption;
    p.page_x = h.page;
    p.company_x = h.company;
    p.company_width = h.company_width;
    return p;
}

}  // namespace decision::reports
