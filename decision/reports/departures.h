#pragma once
// The two departures from the kind that most members take: the table's memo
// read with each record, and the company name kept from the sign-on (the
// profile opened through its counter, not read).
#include <utility>

#include "common/ui/report_list.h"

namespace decision::reports {

inline ui::ListReport signed_on(ui::ListReport member, rt::FieldRef memo) {
    member.company = ui::Company::SignOn;
    member.memo = memo;
    return member;
}

}  // namespace decision::reports
