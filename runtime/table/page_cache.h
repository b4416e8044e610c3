// SQLite's page caches: its own for every connection but a long pass's,
// whose cache keeps the pages read again over the pages read once.
#pragma once

#include <cstdint>

namespace rt::db {

// Takes effect only before SQLite is initialised; later, every connection
// keeps SQLite's own cache. True when the pass's are in place.
bool install_page_caches();

// Pages the long passes' caches on this thread have read in so far.
std::uint64_t pass_pages_read();

// Connections opened on this thread while one lives are a long pass's.
class PassCacheScope {
public:
    PassCacheScope();
    ~PassCacheScope();
    PassCacheScope(const PassCacheScope&) = delete;
    PassCacheScope& operator=(const PassCacheScope&) = delete;
};

}  // namespace rt::db
