/*
 * Judges a workstation cache by the date of its file and hands the work to the callbacks in
 * CacheRefresh. refresh_cache settles the clear cases itself and turns to confirm only for a
 * filled cache written today, where the answer picks the callback. The file time goes through
 * local time first, so that "today" means the workstation's own day.
 */
#include "common/services/cache_refresh.h"

#include <ctime>

#include "runtime/core/dialogs.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/datetime.h"

namespace services {
namespace {

// 1 Yes, 2 No, 0 closed.
int confirm(const CacheRefresh& how, rt::Date date, rt::Time time) {
    namespace def = rt::def;
    std::string line3 = how.found, line4 = "Do You Want to Refresh this Database",
                line5 = "Press Yes to Refresh or No to Cancel";
    int tpsdate = date, tpstime = time;
    rt::WindowDef w;
    w.title = "Process Confirmation";
    w.at = rt::Rect{0, 0, 200, 74};
    w.icon = how.icon;
    w.flags = rt::Centered;
    w.font = {"MS Sans Serif", 8};
    w.add(def::string("@s40", line3).place(8, 6, 184, 10));
    w.add(def::string("@s40", line4).place(8, 16, 184, 10));
    w.add(def::string("@s40", line5).place(8, 26, 184, 10));
    w.add(def::prompt("Last Update:").place(8, 40, 44, 10));
    w.add(def::string(how.date_picture, tpsdate).place(54, 40, 70, 10));
    w.add(def::string("@t3", tpstime).place(126, 40, 60, 10));
    auto yes = def::button("&Yes");
    yes.default_button = true;
    const int yes_n = w.add(yes.place(50, 56, 45, 14));
    const int no_n = w.add(def::button("&No").place(105, 56, 45, 14));
    rt::Window win(std::move(w));
    // Stays 0 when the window is closed without a button; the caller then neither rebuilds nor
    // writes back.
    int answer = 0;
    win.open();
    while (win.accept()) {
        if (win.event() == rt::Event::OpenWindow) win.select(yes_n);
        if (win.event() != rt::Event::Accepted) continue;
        if (win.field() == yes_n) answer = 1;
        else if (win.field() == no_n) answer = 2;
        else continue;
        win.post(rt::Event::CloseWindow);
    }
    win.close();
    return answer;
}

}  // namespace

void refresh_cache(rt::Table& cache, const CacheRefresh& how) {
    const std::int64_t written = cache.file_date();
    if (written == 0) {
        how.rebuild();
        return;
    }
    const std::time_t seconds = static_cast<std::time_t>(written);
    std::tm tm{};
    localtime_r(&seconds, &tm);
    const rt::Date tpsdate = rt::date(tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900);
    // tm_sec can be 60 in a leap second, so it is held to 59.
    const rt::Time tpstime = rt::time_of(tm.tm_hour, tm.tm_min, tm.tm_sec > 59 ? 59 : tm.tm_sec);
    // Whole days count, not hours: a write at 23:59 is old two minutes later. A file dated ahead
    // of today gives a negative difference and is not old. empty() is asked only when the date has
    // not already decided.
    if (rt::today() - tpsdate >= 1 || how.empty()) {
        how.rebuild();
        return;
    }
    switch (confirm(how, tpsdate, tpstime)) {
    case 1: how.rebuild(); break;
    case 2:
        rt::beep();
        how.write_back();
        break;
    default: break;
    }
}

}  // namespace services
