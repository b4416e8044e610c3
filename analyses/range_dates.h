#pragma once
// The range of closing dates the archive summaries and reports ask for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace analyses {

// Both ends included; for the reports of one user, that user's name.
struct DateRange {
    std::int64_t from = 0, to = 0;
    std::string user;
    bool holds(std::int64_t date) const { return from <= date && date <= to; }
};

struct RangeWindow {
    const char* title;
    const char* icon;
    const char* prompt = "Please Enter Range of Closing Dates";
    const std::vector<std::string>* users = nullptr;  // the names offered, when one user is to be chosen
    const char* buttons_face = "Times New Roman";     // of OK and Cancel
};

// The options window, both dates at yesterday; nothing when cancelled.
std::optional<DateRange> ask_range(const RangeWindow& window);

// "From:" date " -To:" date, the title line of a summary over the range.
std::string range_title(const DateRange& range);

}  // namespace analyses
