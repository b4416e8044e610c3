// Views with typed filters, query plans of keyset reads, and waiting on a
// database another connection holds.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

#include "runtime/table/places.h"
#include "runtime/table/testing.h"
#include "runtime/table/upgrade.h"
#include "runtime/table/view.h"
#include "runtime/values/codepage.h"
#include "tests/runtime/table/fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using fixture::fill;

int err() { return rt::table_error(); }

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        wks.create();
        wks.open();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        const char* names[] = {"alpha", "Bravo", "charlie", "Delta", ("\xe9" "cho"), "Foxtrot"};
        for (int i = 0; i < 6; ++i) {
            fill(wks, i + 1, names[i], 0, fixture::numbered("S", i).c_str(), i % 3);
            wks.field("NOTES").set(fixture::numbered("note ", i));
            wks.add();
            ASSERT_EQ(err(), 0) << rt::table_error_text();
        }
    }
    void TearDown() override { wks.close(); }

    std::vector<std::string> names(rt::View& v, bool forward = true) {
        std::vector<std::string> out;
        for (forward ? v.next() : v.previous(); err() == 0; forward ? v.next() : v.previous())
            out.push_back(wks.field("WKSNAME").text());
        EXPECT_EQ(err(), rt::code::end_of_records);
        return out;
    }

    testsupport::TempWorkspace ws;
    rt::Table wks{fixture::wks_decl()};
};

TEST_F(ViewTest, FilterOrderAndProjection) {
    rt::View v(wks, {"WKSNAME", "DEPTID"}, wks.key("NM_KEY"),
               rt::where::any_of({rt::where::eq(wks.field("DEPTID"), std::int64_t{1}),
                                  rt::where::starts_with(wks.field("WKSNAME"), "CH", true)}));
    v.open();
    ASSERT_EQ(err(), 0);
    wks.field("SERIALID").set("KEEP");
    EXPECT_EQ(v.count(), 3);
    EXPECT_EQ(names(v), (std::vector<std::string>{"Bravo", "charlie", "\xe9" "cho"}));
    EXPECT_EQ(wks.field("SERIALID").text(), "KEEP");  // not projected: left alone
    v.set();
    EXPECT_EQ(names(v, false), (std::vector<std::string>{"\xe9" "cho", "charlie", "Bravo"}));
    rt::View accented(wks, {"WKSNAME"}, wks.key("NM_KEY"), rt::where::starts_with(wks.field("WKSNAME"), "\xc9" "C", true));
    accented.open();
    EXPECT_EQ(names(accented), (std::vector<std::string>{"\xe9" "cho"}));
}

// A long pass reads through a connection of its own, which sees what this
// process committed meanwhile; with the last such view its cached pages go.
// The next pass reads what another station changed meanwhile, its index
// rebuilt at another page of the file.
TEST_F(ViewTest, APassReadsThroughItsOwnConnectionWhileItLasts) {
    std::int64_t reading = 0;
    {
        rt::View pass(wks, {"WKSNAME"}, wks.key("NM_KEY"));
        pass.read_apart();
        pass.open();
        EXPECT_TRUE(rt::detail::testing::reads_apart(wks));
        pass.next();
        pass.next();
        EXPECT_EQ(wks.field("WKSNAME").text(), "Bravo");
        fill(wks, 7, "BRAVO Two", 0, "S7", 0);
        wks.add();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        EXPECT_EQ(names(pass), (std::vector<std::string>{"BRAVO Two", "charlie", "Delta", "Foxtrot", "\xe9" "cho"}));
        reading = rt::detail::testing::pass_cache_bytes(wks);
    }
    EXPECT_FALSE(rt::detail::testing::reads_apart(wks));
    EXPECT_LT(rt::detail::testing::pass_cache_bytes(wks), reading);
    EXPECT_LT(rt::detail::testing::pass_cache_bytes(wks), 8192);
    const auto db = rt::places::shared_database();
    const std::string index = fixture::rows(db, "SELECT sql FROM sqlite_schema WHERE name='FILEWKST:NM_KEY'");
    ASSERT_FALSE(index.empty());
    fixture::rows(db, "UPDATE FILEWKST SET WKSNAME='Alpha \xc9t\xe9' WHERE WKSNAME='alpha';"
                      "DELETE FROM FILEWKST WHERE WKSNAME='Delta';"
                      "DROP INDEX \"FILEWKST:NM_KEY\"; CREATE TABLE station_notes (note TEXT);" +
                          index);
    rt::View again(wks, {"WKSNAME"}, wks.key("NM_KEY"), rt::where::eq(wks.field("DEPTID"), std::int64_t{0}));
    again.read_apart();
    EXPECT_EQ(again.count(), 2);
    again.open();
    EXPECT_EQ(names(again), (std::vector<std::string>{"Alpha \xc9t\xe9", "BRAVO Two"}));
}

// A view held as opened reads the table as it stood then, while this
// process empties and refills it and another station deletes what is left;
// one held from later keeps its own state, and opening again takes the
// table as it stands.
TEST_F(ViewTest, AViewHeldAsOpenedReadsTheTableAsItStoodThen) {
    rt::View held(wks, {"WKSNAME"}, wks.key("NM_KEY"));
    ASSERT_TRUE(held.read_as_opened());
    held.open();
    held.next();
    EXPECT_EQ(wks.field("WKSNAME").text(), "alpha");
    wks.empty();
    fill(wks, 7, "Golf \334bersee", 0, "S7", 1);
    wks.add();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    rt::View later(wks, {"WKSNAME"}, wks.key("NM_KEY"), rt::where::eq(wks.field("DEPTID"), std::int64_t{1}));
    ASSERT_TRUE(later.read_as_opened());
    later.open();
    EXPECT_EQ(fixture::rows(rt::places::shared_database(), "DELETE FROM FILEWKST; SELECT count(*) FROM FILEWKST"), "0");
    EXPECT_EQ(held.count(), 6);
    EXPECT_EQ(names(held), (std::vector<std::string>{"Bravo", "charlie", "Delta", "Foxtrot", "\351cho"}));
    EXPECT_EQ(later.count(), 1);
    EXPECT_EQ(names(later), (std::vector<std::string>{"Golf \334bersee"}));
    held.close();
    held.open();
    EXPECT_EQ(names(held), (std::vector<std::string>{}));
}

TEST_F(ViewTest, FiltersCompareTypedValuesNeverText) {
    // A value that looks like SQL is just a value.
    rt::View v(wks, {}, wks.key("AS_KEY"), rt::where::eq(wks.field("WKSNAME"), "x' OR '1'='1"));
    v.open();
    v.next();
    EXPECT_EQ(err(), rt::code::end_of_records);
    rt::View range(wks, {}, wks.key("AS_KEY"),
                   rt::where::all_of({rt::where::between(wks.field("ASSETID"), 2, 5),
                                      rt::where::negate(rt::where::eq(wks.field("DEPTID"), std::int64_t{0}))}));
    range.open();
    EXPECT_EQ(names(range), (std::vector<std::string>{"Bravo", "charlie", "\xe9" "cho"}));
}

TEST_F(ViewTest, PositionsOfAViewResumeReading) {
    rt::View v(wks, {"WKSNAME"}, wks.key("DP_KEY"), rt::where::ne(wks.field("DEPTID"), std::int64_t{2}));
    v.open();
    v.next();
    v.next();
    std::string pos = v.position();
    std::string second = wks.field("WKSNAME").text();
    v.next();
    std::string third = wks.field("WKSNAME").text();
    v.reset(pos);
    v.next();
    EXPECT_EQ(wks.field("WKSNAME").text(), second);
    v.next();
    EXPECT_EQ(wks.field("WKSNAME").text(), third);
    ASSERT_TRUE(wks.get_position(pos));  // the table re-reads the record exactly
    EXPECT_EQ(wks.field("WKSNAME").text(), second);
    rt::View other(wks, {}, wks.key("AS_KEY"));
    other.open();
    other.reset(pos);  // a position of another order does not fit
    EXPECT_EQ(err(), rt::code::not_found);
}

// A list keeps a mark per row and makes positions from the few it needs:
// each mark makes its record's position, a record read again gives the same
// mark, another order's view makes nothing of it, and a view opened again
// has read nothing.
TEST_F(ViewTest, MarksMakeTheirRecordsPositionsWhenAsked) {
    rt::View v(wks, {"WKSNAME"}, wks.key("NM_KEY"));
    v.open();
    std::vector<std::string> marks, positions;
    for (v.next(); err() == 0; v.next()) {
        v.mark(marks.emplace_back());
        positions.push_back(v.position());
    }
    ASSERT_EQ(marks.size(), 6u);
    for (std::size_t i = 0; i < marks.size(); ++i) {
        EXPECT_EQ(v.position_of(marks[i]), positions[i]) << i;
        if (i) {
            EXPECT_NE(marks[i], marks[i - 1]);
        }
    }
    v.reset(positions[2]);
    v.next();
    std::string again;
    v.mark(again);
    EXPECT_EQ(again, marks[2]);
    rt::View other(wks, {}, wks.key("DP_KEY"));
    other.open();
    EXPECT_EQ(other.position_of(marks[2]), "");
    v.close();
    v.open();
    EXPECT_EQ(v.position(), "");
    v.mark(again);
    EXPECT_EQ(again, "");
}

// A mark holds the record's identity fields as read, so a list pays no
// digest per row: a change of case in a field every key ignores case of
// gives another mark of the same position, which same() takes for it; a
// change of case where a key heeds it, or another record, is not the same.
// Resuming past a mark reads on past its record, whether the view still
// stands after it or has read on.
TEST_F(ViewTest, MarksOfARecordAreTheSameWhenTheirPositionsAre) {
    rt::View v(wks, {"WKSNAME"}, wks.key("AS_KEY"));
    v.open();
    std::vector<std::string> marks, read;
    for (v.next(); err() == 0; v.next()) {
        v.mark(marks.emplace_back());
        read.push_back(wks.field("WKSNAME").text());
    }
    ASSERT_EQ(marks.size(), 6u);
    struct Case {
        const char* field;
        const char* value;
        bool same;
    } cases[] = {{"WKSNAME", "BRAVO", true}, {"SERIALID", nullptr, false}};  // none: the value in small letters
    for (const Case& c : cases) {
        ASSERT_TRUE(wks.get_position(v.position_of(marks[1]))) << c.field;
        const std::string value = c.value ? c.value : rt::lower(wks.field(c.field).text());
        ASSERT_NE(value, wks.field(c.field).text()) << c.field;
        wks.field(c.field).set(value);
        wks.put();
        ASSERT_EQ(err(), 0) << c.field;
        v.set();
        v.next();
        v.next();
        std::string again;
        v.mark(again);
        EXPECT_NE(again, marks[1]) << c.field;
        EXPECT_EQ(v.same(again, marks[1]), c.same) << c.field;
        EXPECT_EQ(v.position_of(again) == v.position_of(marks[1]), c.same) << c.field;
        EXPECT_FALSE(v.same(again, marks[2])) << c.field;
        marks[1] = again;
    }
    EXPECT_TRUE(v.same(marks[3], marks[3]));
    EXPECT_FALSE(v.same(marks[3], ""));

    v.resume_after(marks[1]);  // the view stands after it
    v.next();
    EXPECT_EQ(wks.field("WKSNAME").text(), read[2]);
    v.next();
    v.resume_after(marks[0]);  // read on since
    v.next();
    EXPECT_EQ(wks.field("WKSNAME").text(), "BRAVO");
    v.resume_after(marks[4]);
    v.previous();
    EXPECT_EQ(wks.field("WKSNAME").text(), read[3]);
}

TEST_F(ViewTest, KeysetReadsSeekTheIndexInEveryOrder) {
    for (int i = 10; i < 300; ++i) {
        fill(wks, i, fixture::numbered("N", i).c_str(), 10000000000.0 + i, fixture::numbered("Z", i).c_str(), i % 7);
        wks.add();
    }
    for (const char* key : {"AS_KEY", "NM_KEY", "CS_KEY", "DD_KEY", "DP_KEY", "IP_KEY"}) {
        for (bool forward : {true, false}) {
            wks.set(wks.key(key));
            for (int i = 0; i < 40; ++i) forward ? wks.next() : wks.previous();  // past the first batch
            ASSERT_EQ(err(), 0) << key;
            std::string plan;
            for (auto& line : rt::detail::testing::last_read_plan(wks)) plan += line + "\n";
            EXPECT_NE(plan.find("SEARCH"), std::string::npos) << key << forward << "\n" << plan;
            EXPECT_EQ(plan.find("SCAN"), std::string::npos) << key << forward << "\n" << plan;
            EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << key << forward << "\n" << plan;
        }
    }
}

// A list's page: the rows asked for and no more, resuming strictly past the
// edge row whether it is still there or not, in either direction.
TEST_F(ViewTest, APageReadFetchesTheRowsAskedForAndResumesPastItsEdge) {
    for (int i = 10; i < 60; ++i) {
        fill(wks, i, fixture::numbered("N", i).c_str());
        wks.add();
    }
    auto fetched = [&] { return rt::detail::testing::view_reads(wks); };
    rt::View page(wks, {"WKSNAME"}, wks.key("AS_KEY"));
    page.open();
    std::int64_t before = fetched();
    page.expect(5);
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        page.next();
        seen.push_back(wks.field("WKSNAME").text());
    }
    EXPECT_EQ(fetched() - before, 5);
    EXPECT_EQ(seen.back(),
              "\xe9"
              "cho");  // asset 5
    const std::string edge = page.position();

    for (bool gone : {false, true}) {
        if (gone) {
            ASSERT_TRUE(wks.get_position(edge));
            wks.erase();
            ASSERT_EQ(err(), 0);
        }
        rt::View next(wks, {"WKSNAME"}, wks.key("AS_KEY"));
        next.open();
        next.reset_after(edge);
        EXPECT_EQ(names(next).size(), 51u) << gone;  // asset 6, then 10 to 59
        next.reset_after(edge);
        next.expect(1);
        before = fetched();
        next.previous();
        EXPECT_EQ(wks.field("WKSNAME").text(), "Delta") << gone;
        EXPECT_EQ(fetched() - before, 1);
        next.reset_after(edge);
        next.next();
        EXPECT_EQ(wks.field("WKSNAME").text(), "Foxtrot") << gone;
    }
}

// A page expected to hold every record (a short list read again) reads as
// any page does: the rows asked for and no more, in the key's order, the
// rest (were there more after all) on reading on.
TEST_F(ViewTest, APageExpectedToHoldEveryRecordReadsTheRowsAskedFor) {
    const std::vector<std::string> all{"alpha", "Bravo", "charlie", "Delta", "Foxtrot", "\xe9" "cho"};
    for (int asked : {8, 6, 4}) {
        rt::View page(wks, {"WKSNAME"}, wks.key("NM_KEY"));
        page.open();
        const std::int64_t before = rt::detail::testing::view_reads(wks);
        page.expect(asked, true);
        std::vector<std::string> seen;
        for (int i = 0; i < std::min(asked, 6); ++i) {
            page.next();
            ASSERT_EQ(err(), 0) << asked;
            seen.push_back(wks.field("WKSNAME").text());
        }
        EXPECT_EQ(rt::detail::testing::view_reads(wks) - before, std::min(asked, 6)) << asked;
        for (const auto& rest : names(page)) seen.push_back(rest);
        EXPECT_EQ(seen, all) << asked;
    }
}

// A view reads only its fields and its key's; the table's position in another
// key still names the whole record.
TEST_F(ViewTest, AfterAProjectedReadThePositionInAnotherKeyIsWhole) {
    rt::View v(wks, {"WKSNAME"}, wks.key("NM_KEY"));
    v.open();
    v.next();
    v.next();
    ASSERT_EQ(wks.field("WKSNAME").text(), "Bravo");
    const std::string by_serial = wks.position(wks.key("CS_KEY"));
    wks.set(wks.key("CS_KEY"));
    wks.next();  // somewhere else
    wks.reset(by_serial);
    wks.next();
    EXPECT_EQ(wks.field("WKSNAME").text(), "Bravo");
    EXPECT_EQ(wks.field("SERIALID").text(), "S1");
    wks.next();
    EXPECT_EQ(wks.field("SERIALID").text(), "S2");
}

// An internal index that begins with a key's fields covers that key: a view
// reading in the key's order finds its fields in the index alone. A stored
// table made before the index gets it from the upgrade.
TEST(CoveringIndex, ServesAViewInItsKeysOrderAndComesWithTheUpgrade) {
    testsupport::TempWorkspace ws;
    {
        rt::Table plain{fixture::wks_decl()};
        plain.create();
        plain.open();
        for (int i = 1; i <= 300; ++i) {
            fill(plain, i, fixture::numbered("N", i * 7 % 301).c_str(), 0, "", i % 5);
            plain.add();
        }
        plain.close();
    }
    static const rt::TableDecl covered{
        {.label = "FILEWKST", .prefix = "WKS", .version = 2},
        {rt::LONG("ASSETID"), rt::STRING("WKSNAME", 20), rt::REAL("IPADDRESS"), rt::STRING("SERIALID", 15),
         rt::SHORT("DEPTID"), rt::DECIMAL("PHONE", 6, 0), rt::BYTE("PORT"), rt::RESERVED(2), rt::STRING("USRID", 8),
         rt::MEMO("NOTES", 100)},
        {rt::make_key("AS_KEY", {"ASSETID"}, rt::unique), rt::make_key("IP_KEY", {"IPADDRESS"}, rt::unique),
         rt::make_key("NM_KEY", {"WKSNAME"}, rt::unique | rt::primary),
         rt::make_key("CS_KEY", {"SERIALID"}, rt::unique | rt::case_sensitive),
         rt::make_key("DP_KEY", {"DEPTID", "-ASSETID"}), rt::make_key("DD_KEY", {"-DEPTID", "-WKSNAME"}),
         rt::make_key("NM_LIST", {"WKSNAME", "DEPTID", "ASSETID"}, rt::internal),
         rt::make_key("DD_LIST", {"-DEPTID", "-WKSNAME", "SERIALID"}, rt::internal)}};
    rt::Table wks{covered};
    wks.open();
    EXPECT_EQ(err(), rt::code::layout);
    rt::upg_UpgradeFile(wks);
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    wks.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    struct Case {
        const char* key;
        std::vector<std::string> fields;
        bool forward;
    };
    for (const Case& c : {Case{"NM_KEY", {"WKSNAME", "DEPTID"}, true}, Case{"NM_KEY", {"ASSETID"}, false},
                          Case{"DD_KEY", {"SERIALID"}, true}, Case{"DD_KEY", {"WKSNAME"}, false}}) {
        rt::View v(wks, c.fields, wks.key(c.key));
        v.open();
        for (int i = 0; i < 40; ++i) c.forward ? v.next() : v.previous();  // past the first query
        ASSERT_EQ(err(), 0) << c.key;
        std::string plan;
        for (auto& line : rt::detail::testing::last_read_plan(wks)) plan += line + "\n";
        EXPECT_NE(plan.find("COVERING INDEX FILEWKST:" + std::string(c.key).substr(0, 2) + "_LIST"), std::string::npos)
            << c.key << c.forward << "\n"
            << plan;
        EXPECT_EQ(plan.find("TEMP B-TREE"), std::string::npos) << c.key << "\n" << plan;
    }
    // Reading in the order itself, every field: still in order, still one seek.
    wks.set(wks.key("NM_KEY"));
    std::string last;
    for (wks.next(); err() == 0; wks.next()) {
        EXPECT_LT(rt::compare_nocase(last, wks.field("WKSNAME").text()), 0);
        last = wks.field("WKSNAME").text();
    }
    EXPECT_EQ(err(), rt::code::end_of_records);
    wks.close();
    wks.open();  // the quick look at each index at opening reads the covering ones too
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    wks.close();
}

TEST_F(ViewTest, WritesWaitForAnotherConnectionAndGiveUpWith32) {
    rt::TableSettings s;
    s.busy_timeout_seconds = 0.3;
    rt::configure_tables(s);
    sqlite3* other = nullptr;
    ASSERT_EQ(fixture::open_raw(ws.path() / "vlman.db", &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto t0 = std::chrono::steady_clock::now();
    fill(wks, 99, "LOCKED");
    wks.add();
    EXPECT_EQ(err(), rt::code::locked);
    EXPECT_NE(rt::table_error_text().find("locked"), std::string::npos) << rt::table_error_text();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(250));
    rt::begin_transaction({&wks}, 0.2);
    EXPECT_EQ(err(), rt::code::locked);
    wks.set(wks.key("AS_KEY"));  // readers are not held up by a writer (WAL)
    wks.next();
    EXPECT_EQ(err(), 0);
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    fill(wks, 99, "LOCKED");
    wks.add();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    rt::configure_tables({});
}

}  // namespace

namespace {

void add_collation(sqlite3* h) {
    sqlite3_create_collation(h, "VLMNOCASE", SQLITE_UTF8, nullptr, [](void*, int la, const void* a, int lb, const void* b) {
        return rt::compare_nocase(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(la)),
                                  std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lb)));
    });
}

TEST(TableErrors, StoredTablesThatDoNotFitAndFilesThatAreNoDatabase) {
    testsupport::TempWorkspace ws;
    {
        rt::Table wks{fixture::wks_decl()};
        wks.create();
    }
    rt::release_databases();
    sqlite3* other = nullptr;
    fixture::open_raw(ws.path() / "vlman.db", &other);
    add_collation(other);
    ASSERT_EQ(sqlite3_exec(other, "ALTER TABLE FILEWKST DROP COLUMN USRID", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(other);
    sqlite3_close(other);
    rt::Table wks{fixture::wks_decl()};
    wks.open();
    EXPECT_EQ(err(), rt::code::invalid_file) << rt::table_error_text();
    wks.create();  // made anew
    wks.open();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    wks.close();
    rt::release_databases();

    std::ofstream(ws.path() / "vlman.db", std::ios::trunc) << std::string(8192, 'x');
    wks.open();
    EXPECT_EQ(err(), rt::code::driver);
    EXPECT_NE(rt::table_error_text().find("not a database"), std::string::npos) << rt::table_error_text();
    EXPECT_NE(rt::table_driver_error(), 0);
}

TEST(TableErrors, AnOpenBusyBeyondTheTimeOutGives32AndRecoverWaitsLonger) {
    testsupport::TempWorkspace ws;
    rt::TableSettings s;
    s.rollback_journal = true;  // there a writer's commit keeps readers out
    s.busy_timeout_seconds = 0.2;
    rt::configure_tables(s);
    rt::Table wks{fixture::wks_decl()};
    wks.create();
    ASSERT_EQ(err(), 0);
    sqlite3* other = nullptr;
    fixture::open_raw(ws.path() / "vlman.db", &other);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    wks.open();
    EXPECT_EQ(err(), rt::code::locked) << rt::table_error_text();
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    wks.send("Recover=10");
    wks.open();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    release.join();
    sqlite3_close(other);
    wks.close();
    rt::configure_tables({});
}

}  // namespace

namespace {

// One department's rows in the order of a key some of them are left out
// of: a view of every row lists those too, where their blank values fall,
// and their positions re-read and resume like any other.
TEST_F(ViewTest, AViewOfEveryRowListsTheRowsItsKeyLeavesOut) {
    fill(wks, 7, "golf", 0, "", 1);
    wks.add();
    fill(wks, 8, "hotel", 0, "", 2);
    wks.add();
    const auto& d = fixture::wks_decl();
    const rt::FieldRef shown[] = {{&d, d.field_index("WKSNAME")}, {&d, d.field_index("SERIALID")}};
    const auto one_department = [&] { return rt::where::eq(wks.field("DEPTID"), std::int64_t{1}); };
    rt::View keyed(wks, wks.key("CS_KEY"), shown, one_department());
    keyed.open();
    EXPECT_EQ(names(keyed), (std::vector<std::string>{"Bravo",
                                                      "\xe9"
                                                      "cho"}));
    rt::View every(wks, wks.key("CS_KEY"), shown, one_department(), rt::View::Rows::all);
    every.open();
    EXPECT_EQ(names(every), (std::vector<std::string>{"golf", "Bravo",
                                                      "\xe9"
                                                      "cho"}));
    every.set();
    every.next();
    const std::string golf = every.position();
    ASSERT_TRUE(wks.get_position(golf));
    EXPECT_EQ(wks.field("ASSETID").integer(), 7);
    every.reset_after(golf);
    every.next();
    EXPECT_EQ(wks.field("WKSNAME").text(), "Bravo");
    every.reset(golf);
    EXPECT_EQ(names(every, false), (std::vector<std::string>{"golf"}));
}

TEST_F(ViewTest, ASweepDeletesWhatItsFilterKeepsBatchByBatchAndNothingOfARolledBackOne) {
    const auto not_one = [&] { return rt::where::ne(wks.field("DEPTID"), std::int64_t{1}); };
    auto left = [&] {
        rt::View all(wks, {"WKSNAME"}, wks.key("AS_KEY"));
        all.open();
        return names(all);
    };
    {
        rt::Sweep sweep(wks, not_one());
        rt::begin_transaction({&wks});
        EXPECT_EQ(sweep.erase(10), 4);
        rt::rollback();
    }
    EXPECT_EQ(left().size(), 6u);
    // A row added once the sweep began stays, though the filter keeps it.
    rt::Sweep sweep(wks, not_one());
    EXPECT_EQ(sweep.erase(3), 3);
    fill(wks, 9, "india", 0, "", 2);
    wks.add();
    EXPECT_EQ(sweep.erase(3), 1);
    EXPECT_EQ(sweep.erase(3), 0);
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(left(), (std::vector<std::string>{"Bravo",
                                                "\xe9"
                                                "cho",
                                                "india"}));
}

// Through the index: what the filter keeps at the start goes, batch by
// batch; one kept and added later stays.
TEST_F(ViewTest, ASweepThroughTheIndexTakesWhatItsFilterKeptAtItsStart) {
    auto left = [&] {
        rt::View all(wks, {"WKSNAME"}, wks.key("AS_KEY"));
        all.open();
        return names(all);
    };
    const std::string checkpoints = rt::detail::testing::pragma(wks, "wal_autocheckpoint");
    {
        rt::Sweep none(wks, rt::where::eq(wks.field("DEPTID"), std::int64_t{7}), rt::Sweep::Through::index);
        EXPECT_EQ(none.erase(10), 0);
        rt::Sweep sweep(wks, rt::where::eq(wks.field("DEPTID"), std::int64_t{2}), rt::Sweep::Through::index);
        EXPECT_EQ(sweep.erase(1), 1);
        fill(wks, 9, "India \xc9st", 0, "", 2);
        wks.add();
        EXPECT_EQ(sweep.erase(5), 1);
        EXPECT_EQ(sweep.erase(5), 0);
        EXPECT_EQ(err(), 0);
    }
    // Its short writes spaced the copies of the log out; the next writer
    // copies it as often as before.
    EXPECT_EQ(rt::detail::testing::pragma(wks, "journal_mode"), "wal");
    EXPECT_EQ(rt::detail::testing::pragma(wks, "wal_autocheckpoint"), checkpoints);
    EXPECT_EQ(left(), (std::vector<std::string>{"alpha", "Bravo", "Delta", "\351cho", "India \xc9st"}));
}

// Departments of many devices each, named as people type them: a key
// with long runs of equal values, case folded, and an index of our own that
// holds what a list by name shows.
const rt::TableDecl& devices_decl() {
    static const rt::TableDecl d{
        {.label = "FILEDEVS", .prefix = "DVS", .version = 1},
        {rt::LONG("ASSETID"), rt::STRING("DEVNAME", 20), rt::STRING("DEPTNAME", 30), rt::STRING("MODEL", 40)},
        {rt::make_key("NM_KEY", {"DEVNAME"}, rt::unique), rt::make_key("DN_KEY", {"DEPTNAME"}),
         rt::make_key("RD_KEY", {"-DEPTNAME"}), rt::make_key("NM_LIST", {"DEVNAME", "DEPTNAME"}, rt::internal)}};
    return d;
}

// Department names that fold to the same key: accents, capitals, a blank at
// the end.
const char* const kRunDepartments[] = {"Comptabilit\xe9", "COMPTABILIT\xc9", "Sales", "sales ", "Workshop \xc9st"};

struct RunRow {
    std::string dept;  // folded
    int rid;
    std::string name;
};

// The names of `rows` in a department key's order, ties by row id.
std::vector<std::string> in_department_order(std::vector<RunRow> rows, bool descending) {
    std::stable_sort(rows.begin(), rows.end(), [&](const RunRow& a, const RunRow& b) {
        const int c = rt::compare_nocase(a.dept, b.dept);
        return descending ? (c > 0 || (c == 0 && a.rid > b.rid)) : (c < 0 || (c == 0 && a.rid < b.rid));
    });
    std::vector<std::string> names;
    for (const RunRow& r : rows) names.push_back(r.name);
    return names;
}

// The device names a view reads on to its end.
std::vector<std::string> names_to_end(rt::Table& dev, rt::View& v, bool forward) {
    std::vector<std::string> out;
    for (forward ? v.next() : v.previous(); err() == 0; forward ? v.next() : v.previous())
        out.push_back(dev.field("DEVNAME").text());
    EXPECT_EQ(err(), rt::code::end_of_records);
    return out;
}

// Reading on from a row inside a run of equal key values (past a batch, or
// from a position) takes up the run where it was, the rows past it next,
// in either direction, with a filter's values bound after the seek's.
TEST(Runs, AReadWithinARunOfEqualKeysResumesAtItsRow) {
    testsupport::TempWorkspace ws;
    rt::Table dev{devices_decl()};
    dev.create();
    dev.open();
    const auto& depts = kRunDepartments;
    std::vector<RunRow> rows;
    for (int i = 1; i <= 400; ++i) {
        dev.clear();
        dev.field("ASSETID").set(i);
        dev.field("DEVNAME").set(fixture::numbered("Printer ", i * 37 % 401));
        dev.field("DEPTNAME").set(depts[i % 5]);
        dev.field("MODEL").set(i % 4 ? "LaserJet 4" : "");
        dev.add();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        if (i % 4) rows.push_back({rt::fold(depts[i % 5]), i, dev.field("DEVNAME").text()});
    }
    auto read = [&](rt::View& v, bool forward) { return names_to_end(dev, v, forward); };
    const auto keeps = rt::where::ne(dev.field("MODEL"), "");
    for (const char* key : {"DN_KEY", "RD_KEY"}) {
        const bool descending = std::string(key) == "RD_KEY";
        const std::vector<std::string> expected = in_department_order(rows, descending);
        rt::View v(dev, {"DEVNAME"}, dev.key(key), keeps);
        v.open();
        EXPECT_EQ(read(v, true), expected) << key;
        v.set();
        EXPECT_EQ(read(v, false), std::vector<std::string>(expected.rbegin(), expected.rend())) << key;
        // From a position in the middle of the second run, then past it.
        v.set();
        for (int i = 0; i < 100; ++i) v.next();
        const std::string at = v.position();
        v.reset(at);
        EXPECT_EQ(read(v, true), std::vector<std::string>(expected.begin() + 99, expected.end())) << key;
        v.reset_after(at);
        EXPECT_EQ(read(v, false), std::vector<std::string>(expected.rbegin() + static_cast<long>(expected.size()) - 99,
                                                           expected.rend()))
            << key;
    }
}

// Thirty modems of two departments, one of them accented.
void add_modems(rt::Table& dev) {
    dev.create();
    dev.open();
    for (int i = 1; i <= 30; ++i) {
        dev.clear();
        dev.field("DEVNAME").set(fixture::numbered("Modem ", i));
        dev.field("DEPTNAME").set(i % 2 ? "Help Desk" : "Caf\xe9");
        dev.add();
    }
}

// A pass reads through a small page cache while it reads an index that
// holds what it shows, or the table in its order; one that finds its rows
// by their ids from its key's index widens it.
TEST(Runs, APassWidensItsCacheOnlyToFindRowsByTheirIds) {
    testsupport::TempWorkspace ws;
    rt::Table dev{devices_decl()};
    add_modems(dev);
    rt::View listed(dev, {"DEVNAME", "DEPTNAME"}, dev.key("NM_KEY"));
    listed.read_apart();
    listed.open();
    rt::View in_order(dev, {}, dev.order());
    in_order.read_apart();
    in_order.open();
    for (int i = 0; i < 30; ++i) listed.next(), in_order.next();
    ASSERT_EQ(err(), 0);
    EXPECT_EQ(rt::detail::testing::pass_cache_size(dev), -512);
    rt::View found(dev, {"DEVNAME", "MODEL"}, dev.key("NM_KEY"));
    found.read_apart();
    found.open();
    found.next();
    EXPECT_EQ(rt::detail::testing::pass_cache_size(dev), -4096);
}

// A view that runs a pass for each row it reads gives the shared connection
// the database's own cache while it lasts: the passes' look-ups keep it; a
// pass after the driver starts small again.
TEST(Runs, ADrivingViewGivesItsPassesTheDatabasesCache) {
    testsupport::TempWorkspace ws;
    rt::Table dev{devices_decl()};
    add_modems(dev);
    const std::int64_t own = rt::detail::testing::cache_size(dev);
    ASSERT_LT(own, -4096);
    {
        rt::View driver(dev, {"DEPTNAME"}, dev.key("NM_KEY"));
        driver.read_apart(rt::View::Apart::driving);
        driver.open();
        driver.next();
        EXPECT_EQ(rt::detail::testing::pass_cache_size(dev), own);
        for (int pass = 0; pass < 2; ++pass) {
            rt::View found(dev, {"DEVNAME", "DEPTNAME", "MODEL"}, dev.key("NM_KEY"),
                           rt::where::eq(dev.field("DEPTNAME"), "Caf\xe9"));
            found.read_apart();
            found.open();
            found.next();
            ASSERT_EQ(err(), 0);
            EXPECT_EQ(dev.field("DEPTNAME").text(), "Caf\xe9");
            EXPECT_EQ(rt::detail::testing::pass_cache_size(dev), own) << pass;
        }
    }
    rt::View after(dev, {"DEVNAME", "DEPTNAME"}, dev.key("NM_KEY"));
    after.read_apart();
    after.open();
    after.next();
    EXPECT_EQ(rt::detail::testing::pass_cache_size(dev), -512);
}

}  // namespace

namespace {

// Rows wide enough that a pass reads a few hundred of them a batch.
const rt::TableDecl& noted_devices_decl() {
    static const rt::TableDecl d{
        {.label = "FILEDVNT", .prefix = "DVN", .version = 1},
        {rt::LONG("ASSETID"), rt::STRING("DEVNAME", 20), rt::STRING("DEPTNAME", 30), rt::STRING("NOTES", 4000)},
        {rt::make_key("NM_KEY", {"DEVNAME"}, rt::unique), rt::make_key("DN_KEY", {"DEPTNAME"}),
         rt::make_key("RD_KEY", {"-DEPTNAME"})}};
    return d;
}

}  // namespace

// A pass that finds its rows by their ids reads a batch of them at a time
// in id order: over several batches, with runs of equal key values across
// their edges, either way, the rows still come in the key's order. A row
// another station changes while its batch waits is read as changed.
TEST(Runs, APassFindingRowsByIdsKeepsTheKeysOrderAcrossBatches) {
    testsupport::TempWorkspace ws;
    rt::Table dev{noted_devices_decl()};
    dev.create();
    dev.open();
    const auto& depts = kRunDepartments;
    std::vector<RunRow> rows;
    constexpr int kRows = 2500;
    for (int i = 1; i <= kRows; ++i) {
        dev.clear();
        dev.field("ASSETID").set(i);
        dev.field("DEVNAME").set(fixture::numbered("Printer ", i * 37 % 2503));
        dev.field("DEPTNAME").set(depts[i * 7 % 5]);
        // One in fifty as long as the field holds.
        const std::string note = fixture::numbered("Toner low at the front desk, call ", i);
        dev.field("NOTES").set(i % 50 ? note : note + std::string(4000 - note.size(), '.'));
        dev.add();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        rows.push_back({rt::fold(depts[i * 7 % 5]), i, dev.field("DEVNAME").text()});
    }
    auto read = [&](rt::View& v, bool forward) { return names_to_end(dev, v, forward); };
    std::vector<std::string> by_department;
    for (const char* key : {"DN_KEY", "RD_KEY"}) {
        const bool descending = std::string(key) == "RD_KEY";
        const std::vector<std::string> expected = in_department_order(rows, descending);
        if (!descending) by_department = expected;
        rt::View v(dev, {"DEVNAME", "NOTES"}, dev.key(key));
        v.read_apart();
        v.open();
        EXPECT_EQ(read(v, true), expected) << key;
        v.set();
        EXPECT_EQ(read(v, false), std::vector<std::string>(expected.rbegin(), expected.rend())) << key;
    }
    // Rows of a batch wait while another station changes one of them, past
    // the moment rows read ahead are trusted; then, nothing changed, again.
    rt::View v(dev, {"DEVNAME", "NOTES"}, dev.key("DN_KEY"));
    v.read_apart();
    v.open();
    for (int i = 0; i < 600; ++i) v.next();
    ASSERT_EQ(err(), 0);
    const std::string later = by_department[699];
    fixture::rows(rt::places::shared_database(),
                  "UPDATE FILEDVNT SET NOTES = 'Toner changed \xe0 the desk' WHERE DEVNAME = '" + later + "'");
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    for (int i = 600; i < 700; ++i) v.next();
    EXPECT_EQ(dev.field("DEVNAME").text(), later);
    EXPECT_EQ(dev.field("NOTES").text(), "Toner changed \xe0 the desk");
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
    EXPECT_EQ(read(v, true), std::vector<std::string>(by_department.begin() + 700, by_department.end()));
}
