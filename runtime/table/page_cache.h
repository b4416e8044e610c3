// SQLite's page caches: by last use for every connection but a long pass's,
// whose cache keeps the pages read again over the pages read once. A large
// cache takes its pages from regions of memory mapped for it.
#pragma once

#include <cstdint>

namespace rt::db {

// Takes effect only before SQLite is initialised; later, every connection
// keeps SQLite's own cache. True when these are in place.
bool install_page_caches();

// Pages the long passes' caches on this thread have read in so far.
std::uint64_t pass_pages_read();

// Bytes of the regions the process's caches hold mapped, touched or not.
std::int64_t page_region_bytes();
// Regions mapped and unmapped so far, each counted once.
std::uint64_t page_region_changes();

// Connections opened on this thread while one lives are a long pass's.
class PassCacheScope {
public:
    PassCacheScope();
    ~PassCacheScope();
    PassCacheScope(const PassCacheScope&) = delete;
    PassCacheScope& operator=(const PassCacheScope&) = delete;
};

}  // namespace rt::db
