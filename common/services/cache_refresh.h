#pragma once
// How a workstation cache (the customers', the solutions') is refreshed at
// sign-on: rebuilt at once when it was never written, was last written
// before today or is empty; otherwise the user is asked in the "Process
// Confirmation" window, whose No writes the cache's marks back and keeps it.
#include <functional>
#include <string>

namespace rt {
class Table;
}

namespace services {

struct CacheRefresh {
    std::string icon;
    std::string found;                  // the window's first line: "Active ... Database Found"
    std::string date_picture = "@d3";   // of the last write under "Last Update:"
    std::function<bool()> empty;        // the cache holds no usable first row
    std::function<void()> rebuild;      // writes back first, then builds anew
    std::function<void()> write_back;
};

void refresh_cache(rt::Table& cache, const CacheRefresh& how);

}  // namespace services
