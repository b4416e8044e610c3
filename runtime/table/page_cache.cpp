// A pass finding rows by their ids from its key's index meets the table's
// pages in an order of the key's, not theirs. Kept by last use alone, as
// SQLite's own cache keeps them, a cache smaller than the table often
// holds just the pages not needed again soon (the key comes back to a page
// only after more others than it holds), and nearly every row is a read of
// the file. Here the pages asked for once and those asked for again are
// kept apart, each by last use, with the keys of some given up remembered:
// a page asked for again after it was given up moves the share of the
// cache towards its side. Where the key comes back soon it works as last
// use does; where late, it keeps a steady part of the table instead of
// none.
//
// Every other connection's cache keeps its pages by last use alone, but
// takes them, past the first few, from 2 MiB regions the kernel may back
// with huge pages: a large read would otherwise fault once per 4 KiB of
// fresh memory and miss the address cache on nearly every page it meets.
#include "runtime/table/page_cache.h"

#include <sqlite3.h>
#include <sys/mman.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <deque>
#include <new>
#include <utility>
#include <vector>

namespace rt::db {
namespace {

sqlite3_pcache_methods2 own;  // SQLite's
thread_local int pass_openings = 0;
thread_local std::uint64_t pages_read = 0;
std::atomic<std::int64_t> region_bytes{0};
std::atomic<std::uint64_t> region_changes{0};

struct Page {
    sqlite3_pcache_page page;  // its buffer and SQLite's extra follow this header
    unsigned key = 0;
    Page* prev = nullptr;   // in its list while unpinned
    Page* next = nullptr;
    bool pinned = true;
    bool again = false;  // asked for again since it came in
    bool in_region = false;
};

// Fixed-size slots carved from 2 MiB regions, each mapped only when the
// last is full and unmapped once none of its slots is in use, so memory
// is still taken as pages are read, in steps of a region.
class Slots {
public:
    static constexpr std::size_t kRegion = std::size_t{2} << 20;

    Slots() = default;
    Slots(const Slots&) = delete;
    Slots& operator=(const Slots&) = delete;
    ~Slots() {
        for (Region& r : regions_) unmap(r);
    }
    void size_to(std::size_t slot) { slot_ = (slot + 63) & ~std::size_t{63}; }
    std::size_t per_region() const { return kRegion / slot_; }

    void* take() {
        for (auto it = regions_.rbegin(); it != regions_.rend(); ++it) {
            Region& r = *it;
            if (r.free) {
                void* p = r.free;
                r.free = *static_cast<void**>(p);
                ++r.used;
                return p;
            }
            if (r.fresh < per_region()) {
                ++r.used;
                return r.base + slot_ * r.fresh++;
            }
        }
        char* base = map();
        if (!base) return nullptr;
        regions_.push_back(Region{base, 1, 1, nullptr});
        return base;
    }
    void give(void* p) {
        const auto at = reinterpret_cast<std::uintptr_t>(p) & ~(kRegion - 1);
        for (auto it = regions_.begin(); it != regions_.end(); ++it) {
            if (reinterpret_cast<std::uintptr_t>(it->base) != at) continue;
            if (--it->used == 0) {
                unmap(*it);
                regions_.erase(it);
            } else {
                *static_cast<void**>(p) = it->free;
                it->free = p;
            }
            return;
        }
    }

private:
    struct Region {
        char* base;
        std::size_t used;   // slots handed out
        std::size_t fresh;  // slots ever handed out, from the start
        void* free;         // slots given back, each holding the next
    };
    std::size_t slot_ = 0;
    std::vector<Region> regions_;

    // Aligned to its size, as a huge page must be: twice as much is mapped
    // and the ends cut off.
    static char* map() {
        void* m = mmap(nullptr, 2 * kRegion, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (m == MAP_FAILED) return nullptr;
        const auto start = reinterpret_cast<std::uintptr_t>(m);
        const auto base = (start + kRegion - 1) & ~(kRegion - 1);
        if (base > start) munmap(m, base - start);
        if (const std::uintptr_t tail = start + 2 * kRegion - (base + kRegion))
            munmap(reinterpret_cast<void*>(base + kRegion), tail);
        auto* p = reinterpret_cast<char*>(base);
        (void)madvise(p, kRegion, MADV_HUGEPAGE);  // without huge pages it still works, page by page
        region_bytes += static_cast<std::int64_t>(kRegion);
        ++region_changes;
        return p;
    }
    static void unmap(Region& r) {
        munmap(r.base, kRegion);
        region_bytes -= static_cast<std::int64_t>(kRegion);
        ++region_changes;
    }
};

// Unpinned pages, the least recently used first.
struct List {
    Page ends;
    List() { ends.prev = ends.next = &ends; }
    List(const List&) = delete;
    List& operator=(const List&) = delete;
    void push(Page* p) {
        p->prev = ends.prev;
        p->next = &ends;
        ends.prev->next = p;
        ends.prev = p;
    }
    Page* oldest() { return ends.next == &ends ? nullptr : ends.next; }
    static void unlink(Page* p) {
        p->prev->next = p->next;
        p->next->prev = p->prev;
    }
};

// Page numbers to values by open addressing: a look-up reads this table
// only, never the pages, each of which lies in a block of its own.
template <class V>
class KeyMap {
public:
    std::size_t size() const { return size_; }
    V* find(unsigned key) {
        for (std::size_t i = home(key);; i = (i + 1) & mask()) {
            Slot& s = slots_[i];
            if (!s.used) return nullptr;
            if (s.key == key) return &s.value;
        }
    }
    void put(unsigned key, V value) {  // a key not in it
        if ((size_ + 1) * 2 > slots_.size()) grow();
        std::size_t i = home(key);
        while (slots_[i].used) i = (i + 1) & mask();
        slots_[i] = Slot{key, true, value};
        ++size_;
    }
    void erase(unsigned key) {
        std::size_t i = home(key);
        while (slots_[i].used && slots_[i].key != key) i = (i + 1) & mask();
        if (!slots_[i].used) return;
        // Those after it in its run move back where a look-up would stop short of them.
        for (std::size_t j = i;;) {
            j = (j + 1) & mask();
            if (!slots_[j].used) break;
            const std::size_t h = home(slots_[j].key);
            if (i <= j ? (i < h && h <= j) : (i < h || h <= j)) continue;
            slots_[i] = slots_[j];
            i = j;
        }
        slots_[i] = Slot{};
        --size_;
    }
    void clear() {
        slots_.assign(kFirst, Slot{});
        size_ = 0;
        shift_ = 32 - std::countr_zero(kFirst);
    }
    template <class F>
    void each(F f) {
        for (Slot& s : slots_)
            if (s.used) f(s.key, s.value);
    }

private:
    static constexpr std::size_t kFirst = 64;
    struct Slot {
        unsigned key = 0;
        bool used = false;
        V value{};
    };
    std::vector<Slot> slots_ = std::vector<Slot>(kFirst);
    std::size_t size_ = 0;
    unsigned shift_ = 32 - std::countr_zero(kFirst);
    std::size_t mask() const { return slots_.size() - 1; }
    // Multiplied, not masked: a table's pages are numbered in runs, and runs
    // of taken slots make a look-up of an absent page walk the whole run.
    std::size_t home(unsigned key) const { return (key * 2654435769u) >> shift_; }
    void grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        --shift_;
        size_ = 0;
        for (Slot& s : old)
            if (s.used) put(s.key, s.value);
    }
};

// Keys of pages given up, the oldest first. Forgetting one leaves its entry
// in `order`, passed over when it comes first.
struct Ghosts {
    KeyMap<std::uint64_t> at;  // key: the number of its entry in `order`
    std::deque<std::pair<unsigned, std::uint64_t>> order;
    std::uint64_t next = 0;
    std::size_t size() const { return at.size(); }
    bool has(unsigned key) { return at.find(key) != nullptr; }
    bool live(const std::pair<unsigned, std::uint64_t>& e) {
        const std::uint64_t* n = at.find(e.first);
        return n && *n == e.second;
    }
    void add(unsigned key) {
        at.erase(key);
        at.put(key, next);
        order.emplace_back(key, next++);
        if (order.size() > 2 * at.size() + 64) {
            std::deque<std::pair<unsigned, std::uint64_t>> kept;
            for (const auto& e : order)
                if (live(e)) kept.push_back(e);
            order.swap(kept);
        }
    }
    void erase(unsigned key) { at.erase(key); }
    void drop_oldest() {
        while (!order.empty()) {
            const auto e = order.front();
            order.pop_front();
            if (live(e)) return at.erase(e.first);
        }
    }
    void clear() {
        at.clear();
        order.clear();
    }
};

struct Cache {
    sqlite3_pcache* inner = nullptr;  // SQLite's own cache, which does the work, for temporary databases
    bool plain = false;               // by last use alone, as SQLite's own: every connection but a pass's
    int page_size = 0;
    int extra = 0;
    Slots slots;
    unsigned on_heap = 0;  // pages in blocks of their own, kept ones too
    void* spare_heap = nullptr;  // blocks of dropped pages, each holding the next
    void* spare_slots = nullptr;
    unsigned spares = 0;
    unsigned max = 0;
    unsigned count = 0;
    unsigned pinned = 0;
    KeyMap<Page*> pages;
    List once, again;          // unpinned pages of each side
    unsigned in_once = 0;      // pages of each side, pinned or not
    unsigned in_again = 0;
    Ghosts gone_once, gone_again;
    unsigned target = 0;  // the pages the once side may keep before the other gives up any

    // As SQLite's own cache, which reuses a page once it holds one fewer than its size.
    unsigned capacity() const { return max > 1 ? max - 1 : 1; }

    Page* find(unsigned key) {
        Page** p = pages.find(key);
        return p ? *p : nullptr;
    }
    // Out of its side, its list and the hash; the memory stays for reuse.
    void take_out(Page* p) {
        pages.erase(p->key);
        if (p->pinned) --pinned;
        else List::unlink(p);
        --(p->again ? in_again : in_once);
    }
    // Kept for the next page while the cache is under its size: SQLite
    // drops every page when another connection commits, and the refill
    // would otherwise allocate each block again, and map and zero the
    // regions the drop had given back.
    void drop(Page* p) {
        take_out(p);
        --count;
        const bool in_region = p->in_region;
        p->~Page();
        if (count + spares < max) {
            void*& list = in_region ? spare_slots : spare_heap;
            *reinterpret_cast<void**>(p) = list;
            list = p;
            ++spares;
        } else {
            release(p, in_region);
        }
    }
    void release(void* block, bool in_region) {
        if (in_region) {
            slots.give(block);
        } else {
            --on_heap;
            sqlite3_free(block);
        }
    }
    // The kept blocks past `n` given back, those in regions first: a
    // region empties only once all of its slots are back.
    void release_spares_beyond(unsigned n) {
        while (spares > n) {
            const bool in_region = spare_slots != nullptr;
            void*& list = in_region ? spare_slots : spare_heap;
            void* block = list;
            list = *static_cast<void**>(block);
            --spares;
            release(block, in_region);
        }
    }
    // A cache stays on the heap until it holds four regions' worth: a huge
    // page is resident whole from its first use, and a region only partly
    // used would otherwise grow a middling cache by up to half.
    Page* make() {
        void* block = nullptr;
        bool in_region = false;
        if (spares) {
            in_region = spare_heap == nullptr;
            void*& list = in_region ? spare_slots : spare_heap;
            block = list;
            list = *static_cast<void**>(block);
            --spares;
        } else if (on_heap >= 4 * slots.per_region()) {
            in_region = (block = slots.take()) != nullptr;
        }
        if (!block) {
            block = sqlite3_malloc64(sizeof(Page) + static_cast<std::uint64_t>(page_size) +
                                     static_cast<std::uint64_t>(extra));
            if (!block) return nullptr;
            ++on_heap;
        }
        Page* p = new (block) Page;
        p->in_region = in_region;
        p->page.pBuf = p + 1;
        p->page.pExtra = static_cast<char*>(p->page.pBuf) + page_size;
        ++count;
        return p;
    }
    // An unpinned page to reuse, from the side the share says (else the
    // other), its key remembered when `remember`; null when every page is pinned.
    Page* give_up(bool from_once, bool remember) {
        Page* p = from_once ? once.oldest() : again.oldest();
        if (!p) p = from_once ? again.oldest() : once.oldest();
        if (!p) return nullptr;
        if (remember) (p->again ? gone_again : gone_once).add(p->key);
        take_out(p);
        return p;
    }
    sqlite3_pcache_page* bring_in(Page* p, unsigned key, bool asked_again) {
        p->key = key;
        p->pinned = true;
        ++pinned;
        p->again = asked_again;
        ++(asked_again ? in_again : in_once);
        *static_cast<void**>(p->page.pExtra) = nullptr;  // SQLite's mark of a page new to it
        pages.put(key, p);
        return &p->page;
    }
    void shrink_to(unsigned n) {
        while (count > n) {
            Page* p = once.oldest();
            if (!p) p = again.oldest();
            if (!p) break;
            drop(p);
        }
    }
    void forget_beyond(unsigned n) {
        while (gone_once.size() + gone_again.size() > n)
            gone_once.size() ? gone_once.drop_oldest() : gone_again.drop_oldest();
    }
};

Cache* of(sqlite3_pcache* c) { return reinterpret_cast<Cache*>(c); }
Page* of(sqlite3_pcache_page* p) { return reinterpret_cast<Page*>(p); }

int x_init(void*) { return own.xInit(own.pArg); }
void x_shutdown(void*) {
    if (own.xShutdown) own.xShutdown(own.pArg);
}

sqlite3_pcache* x_create(int page_size, int extra, int purgeable) {
    auto* c = new (std::nothrow) Cache;
    if (!c) return nullptr;
    if (!purgeable) {
        c->inner = own.xCreate(page_size, extra, purgeable);
        if (!c->inner) {
            delete c;
            return nullptr;
        }
    } else {
        c->plain = pass_openings == 0;
        c->page_size = page_size;
        c->extra = extra;
        c->slots.size_to(sizeof(Page) + static_cast<std::size_t>(page_size) + static_cast<std::size_t>(extra));
    }
    return reinterpret_cast<sqlite3_pcache*>(c);
}

void x_cachesize(sqlite3_pcache* pc, int n) {
    Cache* c = of(pc);
    if (c->inner) return own.xCachesize(c->inner, n);
    c->max = n > 0 ? static_cast<unsigned>(n) : 0;
    c->shrink_to(c->max);
    c->release_spares_beyond(c->max > c->count ? c->max - c->count : 0);
    c->forget_beyond(c->capacity());
    c->target = std::min(c->target, c->capacity());
}

int x_pagecount(sqlite3_pcache* pc) {
    Cache* c = of(pc);
    return c->inner ? own.xPagecount(c->inner) : static_cast<int>(c->count);
}

sqlite3_pcache_page* x_fetch(sqlite3_pcache* pc, unsigned key, int create) {
    Cache* c = of(pc);
    if (c->inner) return own.xFetch(c->inner, key, create);
    if (Page* p = c->find(key)) {
        // Asked for again only once given back: a page fetched twice
        // within one step is not.
        if (!p->pinned) {
            List::unlink(p);
            p->pinned = true;
            ++c->pinned;
            if (!p->again && !c->plain) {
                p->again = true;
                --c->in_once;
                ++c->in_again;
            }
        }
        return &p->page;
    }
    // As SQLite's own: with nearly every page in use, it may first write
    // changed ones out.
    if (create == 0 || (create == 1 && c->pinned >= c->max * 9 / 10)) return nullptr;
    if (c->plain) {
        Page* p = c->count >= c->capacity() ? c->give_up(true, false) : nullptr;
        if (!p && !(p = c->make())) return nullptr;
        return c->bring_in(p, key, false);
    }
    const unsigned cap = c->capacity();
    const bool was_once = c->gone_once.has(key);
    const bool was_again = !was_once && c->gone_again.has(key);
    bool remember = true;
    if (was_once) {
        const auto step = std::max<std::size_t>(c->gone_again.size() / c->gone_once.size(), 1);
        c->target = static_cast<unsigned>(std::min<std::size_t>(cap, c->target + step));
        c->gone_once.erase(key);
    } else if (was_again) {
        const auto step = std::max<std::size_t>(c->gone_once.size() / c->gone_again.size(), 1);
        c->target = c->target > step ? c->target - static_cast<unsigned>(step) : 0;
        c->gone_again.erase(key);
    } else if (c->in_once + c->gone_once.size() >= cap) {
        if (c->in_once < cap) c->gone_once.drop_oldest();
        else remember = false;
    } else if (c->in_once + c->in_again + c->gone_once.size() + c->gone_again.size() >= 2 * cap) {
        c->gone_again.drop_oldest();
    }
    Page* p = nullptr;
    if (c->count >= cap) {
        const bool from_once =
            !remember || (c->in_once > 0 && (c->in_once > c->target || (was_again && c->in_once == c->target)));
        p = c->give_up(from_once, remember);
    }
    if (!p && !(p = c->make())) return nullptr;
    ++pages_read;
    return c->bring_in(p, key, was_once || was_again);
}

void x_unpin(sqlite3_pcache* pc, sqlite3_pcache_page* pg, int discard) {
    Cache* c = of(pc);
    if (c->inner) return own.xUnpin(c->inner, pg, discard);
    Page* p = of(pg);
    if (discard || c->count > c->max) return c->drop(p);
    p->pinned = false;
    --c->pinned;
    (p->again ? c->again : c->once).push(p);
}

void x_rekey(sqlite3_pcache* pc, sqlite3_pcache_page* pg, unsigned old_key, unsigned key) {
    Cache* c = of(pc);
    if (c->inner) return own.xRekey(c->inner, pg, old_key, key);
    Page* p = of(pg);
    c->pages.erase(p->key);
    p->key = key;
    c->pages.put(key, p);
    c->gone_once.erase(key);
    c->gone_again.erase(key);
}

void x_truncate(sqlite3_pcache* pc, unsigned limit) {
    Cache* c = of(pc);
    if (c->inner) return own.xTruncate(c->inner, limit);
    std::vector<Page*> gone;
    c->pages.each([&](unsigned key, Page* p) {
        if (key >= limit) gone.push_back(p);
    });
    for (Page* p : gone) c->drop(p);
}

void x_destroy(sqlite3_pcache* pc) {
    Cache* c = of(pc);
    if (c->inner) {
        own.xDestroy(c->inner);
    } else {
        x_truncate(pc, 0);
        c->release_spares_beyond(0);
    }
    delete c;
}

// The pass gives its pages back: what it learnt of them goes too.
void x_shrink(sqlite3_pcache* pc) {
    Cache* c = of(pc);
    if (c->inner) return own.xShrink(c->inner);
    c->shrink_to(0);
    c->release_spares_beyond(0);
    c->gone_once.clear();
    c->gone_again.clear();
    c->target = 0;
}

}  // namespace

bool install_page_caches() {
    static const bool installed = [] {
        if (sqlite3_config(SQLITE_CONFIG_GETPCACHE2, &own) != SQLITE_OK || !own.xCreate) return false;
        static const sqlite3_pcache_methods2 methods = {
            1,        nullptr,   &x_init,     &x_shutdown, &x_create, &x_cachesize, &x_pagecount,
            &x_fetch, &x_unpin,  &x_rekey,    &x_truncate, &x_destroy, &x_shrink};
        return sqlite3_config(SQLITE_CONFIG_PCACHE2, &methods) == SQLITE_OK;
    }();
    return installed;
}

std::uint64_t pass_pages_read() { return pages_read; }

std::int64_t page_region_bytes() { return region_bytes.load(); }

std::uint64_t page_region_changes() { return region_changes.load(); }

PassCacheScope::PassCacheScope() { ++pass_openings; }
PassCacheScope::~PassCacheScope() { --pass_openings; }

}  // namespace rt::db
