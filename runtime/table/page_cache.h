// SQLite's page caches: its own for every connection but a long pass's,
// whose cache keeps the pages read again over the pages read once.
#pragma once

namespace rt::db {

// Takes effect only before SQLite is initialised; later, every connection
// keeps SQLite's own cache. True when the pass's are in place.
bool install_page_caches();

// Connections opened on this thread while one lives are a long pass's.
class PassCacheScope {
public:
    PassCacheScope();
    ~PassCacheScope();
    PassCacheScope(const PassCacheScope&) = delete;
    PassCacheScope& operator=(const PassCacheScope&) = delete;
};

}  // namespace rt::db
