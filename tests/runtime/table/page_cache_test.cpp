// The page caches: a long pass's, much smaller than its table, and an
// ordinary connection's, whose large cache lives in regions of its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "runtime/table/driver.h"
#include "runtime/table/page_cache.h"
#include "tests/support/tempdir.h"

namespace {

std::string name_of(std::int64_t id) {
    std::string k = std::to_string(id * 7919 % 99991);
    return "Caf\xe9 " + std::string(5 - k.size(), '0') + k;
}

std::string pad_of(std::int64_t id) { return "Row " + std::to_string(id) + std::string(180, '\xc9'); }

// Every row read along the name index, whose order has nothing to do with
// where the rows lie: their count, each one whole and in order.
void expect_rows(rt::db::Connection& c, int count) {
    auto* s = c.prepare("SELECT id, name, pad FROM t INDEXED BY t_name ORDER BY name");
    ASSERT_TRUE(s) << c.last().message;
    int n = 0;
    std::string last;
    while (s->step() == rt::db::Step::row) {
        const std::int64_t id = s->column_int(0);
        EXPECT_EQ(s->column_text(1), name_of(id));
        EXPECT_EQ(s->column_text(2), pad_of(id));
        EXPECT_LT(last, s->column_text(1));
        last = std::string(s->column_text(1));
        ++n;
    }
    s->reset();
    EXPECT_EQ(n, count);
}

void add_rows(rt::db::Connection& c, int count) {
    ASSERT_TRUE(c.exec("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, pad TEXT); CREATE INDEX t_name ON t(name)"))
        << c.last().message;
    ASSERT_TRUE(c.begin(false));
    auto* add = c.prepare("INSERT INTO t VALUES (?1, ?2, ?3)");
    ASSERT_TRUE(add);
    for (int id = 1; id <= count; ++id) {
        add->bind_int(1, id);
        add->bind_text(2, name_of(id));
        add->bind_text(3, pad_of(id));
        ASSERT_EQ(add->step(), rt::db::Step::done) << c.last().message;
        add->reset();
    }
    ASSERT_TRUE(c.commit()) << c.last().message;
}

// Reads and writes that need many times the pages it holds, pages moved
// and the file cut short by a vacuum, leave every row as written; its pages
// go when the pass gives them back.
TEST(PassPageCache, KeepsEveryRowThroughReadsAndWritesBeyondItsSize) {
    testsupport::TempDir dir;
    rt::db::Result r;
    std::unique_ptr<rt::db::Connection> c;
    {
        rt::db::PassCacheScope pass;
        c = rt::db::open_sqlite((dir / "pass.db").string(), {}, r);
    }
    ASSERT_TRUE(c) << r.message;
    ASSERT_TRUE(rt::db::install_page_caches());
    ASSERT_TRUE(c->exec("PRAGMA cache_size=16; PRAGMA auto_vacuum=FULL; VACUUM;")) << c->last().message;
    add_rows(*c, 3000);
    expect_rows(*c, 3000);

    ASSERT_TRUE(c->exec("DELETE FROM t WHERE id % 3 = 0")) << c->last().message;
    expect_rows(*c, 2000);
    ASSERT_TRUE(c->begin(false));
    ASSERT_TRUE(c->exec("UPDATE t SET pad = pad || 'x'"));
    c->rollback();
    expect_rows(*c, 2000);
    auto* check = c->prepare("PRAGMA integrity_check");
    ASSERT_TRUE(check && check->step() == rt::db::Step::row);
    EXPECT_EQ(check->column_text(0), "ok");
    check->reset();

    const std::int64_t held = c->cache_bytes();
    EXPECT_GT(held, 8 * 4096);
    c->shed_cache();
    EXPECT_LT(c->cache_bytes(), held / 2);
}

// A connection's cache keeps the pages read, those beyond its first
// megabytes from regions; held to a smaller size it still reads
// every row; shed or closed, it gives the regions back.
TEST(PageCache, KeepsPagesToItsSizeAndGivesItsRegionsBack) {
    testsupport::TempDir dir;
    rt::db::Result r;
    const std::int64_t before = rt::db::page_region_bytes();
    auto c = rt::db::open_sqlite((dir / "big.db").string(), {}, r);
    ASSERT_TRUE(c) << r.message;
    ASSERT_TRUE(rt::db::install_page_caches());
    add_rows(*c, 50000);
    expect_rows(*c, 50000);
    const std::int64_t held = c->cache_bytes();
    EXPECT_GT(held, 10 << 20);
    EXPECT_GT(rt::db::page_region_bytes(), before);
    expect_rows(*c, 50000);
    EXPECT_EQ(c->cache_bytes(), held);

    ASSERT_TRUE(c->exec("PRAGMA cache_size=100")) << c->last().message;
    EXPECT_LT(c->cache_bytes(), 110 * 4600);
    expect_rows(*c, 50000);
    EXPECT_LT(c->cache_bytes(), 110 * 4600);

    ASSERT_TRUE(c->exec("PRAGMA cache_size=-16384")) << c->last().message;
    expect_rows(*c, 50000);
    EXPECT_EQ(c->cache_bytes(), held);
    c->shed_cache();
    EXPECT_LT(c->cache_bytes(), 4 * 4600);
    EXPECT_EQ(rt::db::page_region_bytes(), before);

    expect_rows(*c, 50000);
    EXPECT_GT(rt::db::page_region_bytes(), before);
    c.reset();
    EXPECT_EQ(rt::db::page_region_bytes(), before);
}

// Another connection's commit makes SQLite drop every page a connection
// holds: reading the same pages again takes back the memory it kept, with
// no region mapped or unmapped, and closing gives it all back.
TEST(PageCache, KeepsItsMemoryAcrossResetsByAnotherConnectionsCommits) {
    testsupport::TempDir dir;
    rt::db::Result r;
    const std::int64_t before = rt::db::page_region_bytes();
    const std::string path = (dir / "shared.db").string();
    auto writer = rt::db::open_sqlite(path, {}, r);
    ASSERT_TRUE(writer) << r.message;
    ASSERT_TRUE(rt::db::install_page_caches());
    add_rows(*writer, 50000);
    ASSERT_TRUE(writer->exec("CREATE TABLE other(n INTEGER)")) << writer->last().message;
    writer->shed_cache();
    ASSERT_EQ(writer->journal(), rt::db::Journal::wal);

    auto reader = rt::db::open_sqlite(path, {}, r);
    ASSERT_TRUE(reader) << r.message;
    ASSERT_TRUE(reader->exec("PRAGMA cache_size=-65536")) << reader->last().message;
    expect_rows(*reader, 50000);
    const std::int64_t held = reader->cache_bytes();
    EXPECT_GT(held, 10 << 20);  // past the four regions' worth a cache keeps on the heap
    EXPECT_GT(rt::db::page_region_bytes(), before);

    constexpr std::int64_t kRegion = 2 << 20;
    std::uint64_t changes = 0;
    for (int round = 1; round <= 10; ++round) {
        ASSERT_TRUE(writer->exec("INSERT INTO other VALUES (" + std::to_string(round) + ")"))
            << writer->last().message;
        expect_rows(*reader, 50000);
        EXPECT_EQ(reader->cache_bytes(), held) << "round " << round;
        if (round == 1) changes = rt::db::page_region_changes();
        EXPECT_EQ(rt::db::page_region_changes(), changes) << "round " << round;
        EXPECT_GT(rt::db::page_region_bytes(), before);
        EXPECT_LE(rt::db::page_region_bytes() - before, held + kRegion) << "round " << round;
    }
    reader.reset();
    writer.reset();
    EXPECT_EQ(rt::db::page_region_bytes(), before);
}

}  // namespace
