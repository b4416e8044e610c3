// The indexed driver driven as the procedures use it: open, write, read in
// key order, positions, keys with their rules, conflicts and transactions.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "runtime/core/thread_context.h"
#include "runtime/table/places.h"
#include "runtime/table/testing.h"
#include "runtime/table/together.h"
#include "runtime/table/view.h"
#include "runtime/testing/driver.h"
#include "runtime/values/codepage.h"
#include "runtime/values/fixed.h"
#include "tests/runtime/table/fixture.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tempdir.h"

namespace {

using fixture::fill;

int err() { return rt::table_error(); }

class TableTest : public ::testing::Test {
protected:
    void SetUp() override {
        wks.create();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
        wks.open();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
    }
    void TearDown() override {
        rt::rollback();
        wks.close();
        rt::detail::testing::set_thread(0);
    }
    void add(int id, const char* name, double ip = 0, const char* serial = "", int dept = 0) {
        fill(wks, id, name, ip, serial, dept);
        wks.add();
        ASSERT_EQ(err(), 0) << name << ": " << rt::table_error_text();
    }
    // Reads the rest of the key forwards (or backwards) and lists the ids.
    std::vector<int> read_all(bool forward = true) {
        std::vector<int> ids;
        for (forward ? wks.next() : wks.previous(); err() == 0; forward ? wks.next() : wks.previous())
            ids.push_back(static_cast<int>(wks.field("ASSETID").integer()));
        EXPECT_EQ(err(), rt::code::end_of_records);
        return ids;
    }

    testsupport::TempWorkspace ws;
    rt::Table wks{fixture::wks_decl()};
};

TEST(TableDecl, LayoutIsPackedInDeclarationOrderWithMemosAfterTheRecord) {
    auto& d = fixture::wks_decl();
    EXPECT_EQ(d.record_length(), 4 + 20 + 8 + 15 + 2 + 6 + 1 + 2 + 8);
    EXPECT_EQ(d.fields()[static_cast<std::size_t>(d.field_index("WKS:USRID"))].offset, 58);
    EXPECT_EQ(d.field_index("USRID"), d.field_index("WKS:USRID"));
    EXPECT_EQ(d.fields()[7].name, "RESERVED_56");
    EXPECT_EQ(d.fields()[static_cast<std::size_t>(d.field_index("NOTES"))].offset, d.record_length());
    EXPECT_TRUE(d.keys()[4].components[1].descending);
    EXPECT_FALSE(d.keys()[3].nocase);
    EXPECT_TRUE(d.keys()[2].nocase);

    rt::TableDecl archive = d.like({.label = "FILECLWK", .prefix = "CLW", .version = 2});
    EXPECT_EQ(archive.record_length(), d.record_length());
    EXPECT_EQ(archive.field_signature(), d.field_signature());
    EXPECT_EQ(archive.key_signature(), d.key_signature());
    EXPECT_EQ(archive.prefix(), "CLW");
}

// A declaration built at run time owns its names: copies and moves outlive
// the original and the specs it was built from.
TEST(TableDecl, CopiesAndMovesOfABuiltDeclarationStandAlone) {
    auto built = [] {
        std::string label = "FILETEMP", name = "A_LONG_FIELD_NAME_BEYOND_SHORT_STRINGS";
        return rt::TableDecl({.label = label, .prefix = "TMP"}, {rt::STRING(name, 10), rt::SHORT("N")},
                             {rt::make_key("NM_KEY", {name}, rt::unique), rt::make_key("N_IDX", {"-N"}, rt::internal)});
    };
    std::optional<rt::TableDecl> original(built());
    rt::TableDecl copy = *original;
    rt::TableDecl assigned = fixture::stp_decl();
    assigned = *original;
    const std::string signature = original->field_signature() + "/" + original->key_signature();
    original.reset();
    for (const rt::TableDecl* d : {&copy, &assigned}) {
        EXPECT_EQ(d->label(), "FILETEMP");
        EXPECT_EQ(d->field_signature() + "/" + d->key_signature(), signature);
        EXPECT_EQ(d->field_index("TMP:A_LONG_FIELD_NAME_BEYOND_SHORT_STRINGS"), 0);
        EXPECT_EQ(d->key_index("N_IDX"), 1);
        EXPECT_TRUE(d->keys()[1].internal);
        EXPECT_TRUE(d->keys()[1].components[0].descending);
    }
    rt::TableDecl moved = std::move(copy);
    EXPECT_EQ(moved.fields()[0].name, "A_LONG_FIELD_NAME_BEYOND_SHORT_STRINGS");
    EXPECT_EQ(moved.field_index("OTHER:N"), -1);  // another table's prefix
}

TEST(TableHandles, KeyAndFieldHandlesReachTheirTableAndNamesAreCheckedOnce) {
    testsupport::TempWorkspace ws;
    const rt::TableDecl& d = fixture::wks_decl();
    const rt::FieldRef serial = rt::field_ref(d, "WKS:SERIALID");
    const rt::Key by_name = rt::key_ref(d, "NM_KEY");
    EXPECT_EQ(serial, (rt::FieldRef{&d, d.field_index("SERIALID")}));
    EXPECT_EQ(by_name, (rt::Key{&d, 2}));
    EXPECT_EQ(by_name.decl().name, "NM_KEY");

    rt::Table t{d};
    t.create();
    t.open();
    fill(t, 1, "PC1", 0, "S1");
    t.add();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    t.clear();
    t.field("WKSNAME").set("pc1");
    t.get(by_name);
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(t.field(serial).text(), "S1");
    EXPECT_EQ(t.position(by_name), t.position(t.key("NM_KEY")));
    t.close();

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(rt::field_ref(d, "SERIAL"), "FILEWKST: no field SERIAL");
    EXPECT_DEATH(rt::key_ref(d, "XX_KEY"), "FILEWKST: no key XX_KEY");
#ifndef NDEBUG
    // A handle of another declaration, even of the same shape.
    rt::TableDecl other = d.like({.label = "FILECLWK", .prefix = "CLW"});
    rt::Table archive{other};
    EXPECT_DEATH(archive.field(serial), "FILECLWK has no field WKS:SERIALID");
    EXPECT_DEATH(archive.set(by_name), "FILECLWK has no key WKS:NM_KEY");
    EXPECT_DEATH(rt::View(archive, {}, by_name), "FILECLWK has no key WKS:NM_KEY");
#endif
}

TEST(TableBuffer, ClearGivesBlanksAndZerosAndFieldsConvertOnAssignment) {
    testsupport::TempWorkspace ws;
    rt::Table t{fixture::wks_decl()};
    t.clear();
    EXPECT_TRUE(t.field("WKSNAME").blank());
    EXPECT_EQ(t.field("WKSNAME").str(), std::string(20, ' '));
    EXPECT_EQ(t.field("ASSETID").integer(), 0);
    t.field("PORT").set(300);  // kept to the field's width
    EXPECT_EQ(t.field("PORT").integer(), 300 % 256);
    t.field("DEPTID").set(12.9);
    EXPECT_EQ(t.field("DEPTID").integer(), 12);
    t.field("PHONE").set(std::string_view("5551234567"));
    EXPECT_EQ(t.field("PHONE").integer(), 5551234567);
    t.field("WKSNAME").set("A name longer than twenty characters");
    EXPECT_EQ(t.field("WKSNAME").text(), "A name longer than t");
    t.field("NOTES").set("memo text");
    EXPECT_EQ(t.field("NOTES").text(), "memo text");
}

TEST(TableOpen, MissingThenCreatedThenAlreadyOpen) {
    testsupport::TempWorkspace ws;
    rt::Table t{fixture::wks_decl()};
    t.open();
    EXPECT_EQ(err(), rt::code::missing);
    EXPECT_FALSE(t.is_open());
    t.create();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    t.open();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    t.open();
    EXPECT_EQ(err(), rt::code::already_open);
    EXPECT_TRUE(t.is_open());
    t.close();
    EXPECT_FALSE(t.is_open());
    t.next();
    EXPECT_EQ(err(), rt::code::driver);
}

TEST(TableOpen, WorkstationTablesLiveInTheWorkstationDirectory) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl local{{.label = "FILETMUR", .prefix = "TUR", .place = rt::Place::workstation},
                                     {rt::STRING("USERID", 8)}};
    rt::Table t{local};
    t.create();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_TRUE(std::filesystem::exists(ws.path() / "local" / "vlman-local.db"));
    EXPECT_FALSE(std::filesystem::exists(ws.path() / "vlman.db"));
    EXPECT_EQ(t.file_name(), (ws.path() / "local" / "FILETMUR").string());
}

TEST_F(TableTest, AddAndGetByKeyWithNotFoundAsItsOwnCode) {
    add(1, "PC1", 10001002003.0, "S1");
    add(2, "PC2", 10001002004.0, "S2");
    wks.clear();
    wks.field("WKSNAME").set("pc2");  // the name key ignores case
    wks.get(wks.key("NM_KEY"));
    ASSERT_EQ(err(), 0);
    EXPECT_EQ(wks.field("ASSETID").integer(), 2);
    EXPECT_EQ(wks.field("SERIALID").text(), "S2");
    wks.field("WKSNAME").set("PC9");
    wks.get(wks.key("NM_KEY"));
    EXPECT_EQ(err(), rt::code::not_found);
    EXPECT_EQ(rt::table_error_file(), "FILEWKST");
    wks.field("SERIALID").set("s1");  // the serial key is case-sensitive
    wks.get(wks.key("CS_KEY"));
    EXPECT_EQ(err(), rt::code::not_found);
}

TEST_F(TableTest, RecordsWithAllEmptyKeyFieldsAreLeftOutOfThatKey) {
    add(1, "PC1", 0, "", 0);
    add(2, "PC2", 0, "", 0);  // a second IP address 0 and blank serial: no clash
    add(3, "PC3", 10000000001.0, "S3", 0);
    wks.set(wks.key("IP_KEY"));
    EXPECT_EQ(read_all(), std::vector<int>{3});
    wks.set(wks.key("CS_KEY"));
    EXPECT_EQ(read_all(), std::vector<int>{3});
    wks.set(wks.key("DP_KEY"));  // DEPTID 0 with a non-empty ASSETID still counts
    EXPECT_EQ(read_all(), (std::vector<int>{3, 2, 1}));
    fill(wks, 4, "PC4");
    wks.get(wks.key("IP_KEY"));
    EXPECT_EQ(err(), rt::code::not_found);
    EXPECT_EQ(wks.records(), 3);
}

TEST_F(TableTest, DuplicateKeyIsRefusedAndNamedInDeclarationOrder) {
    add(1, "PC1", 10000000001.0, "S1");
    add(2, "PC2", 10000000002.0, "S2");
    // The record being changed does not clash with itself.
    wks.field("IPADDRESS").set(10000000001.0);
    wks.field("SERIALID").set("S1");
    EXPECT_EQ(wks.duplicate_key(), wks.key("IP_KEY").index);
    EXPECT_TRUE(wks.duplicate(wks.key("CS_KEY")));
    EXPECT_FALSE(wks.duplicate(wks.key("NM_KEY")));
    wks.put();
    EXPECT_EQ(err(), rt::code::duplicate);
    EXPECT_NE(rt::table_error_text().find("WKS:IP_KEY"), std::string::npos) << rt::table_error_text();
    fill(wks, 3, "pc1");  // differs only in case on a case-insensitive unique key
    wks.add();
    EXPECT_EQ(err(), rt::code::duplicate);
    EXPECT_NE(rt::table_error_text().find("WKS:NM_KEY"), std::string::npos);
    fill(wks, 4, "PC4", 0, "s1");  // the case-sensitive key takes another case
    wks.add();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(wks.records(), 3);
}

TEST_F(TableTest, CaseInsensitiveKeysOrderIgnoringCaseAndFoldTheCodePage) {
    add(1, "banana");
    add(2, "Apple");
    add(3, "cherry");
    add(4, "\xe9tude");   // é: after the plain letters
    add(5, "\xc9TUDE2");  // É
    wks.set(wks.key("NM_KEY"));
    EXPECT_EQ(read_all(), (std::vector<int>{2, 1, 3, 4, 5}));
    fill(wks, 6, "\xc9TUDE");
    wks.add();
    EXPECT_EQ(err(), rt::code::duplicate);
}

TEST_F(TableTest, DescendingComponentsReverseOnlyThemselves) {
    add(1, "A", 0, "", 2);
    add(2, "B", 0, "", 1);
    add(3, "C", 0, "", 2);
    add(4, "D", 0, "", 1);
    wks.set(wks.key("DP_KEY"));  // DEPTID ascending, ASSETID descending
    EXPECT_EQ(read_all(), (std::vector<int>{4, 2, 3, 1}));
    wks.set(wks.key("DP_KEY"));
    EXPECT_EQ(read_all(false), (std::vector<int>{1, 3, 2, 4}));
    wks.set(wks.key("DD_KEY"));  // both descending
    EXPECT_EQ(read_all(), (std::vector<int>{3, 1, 4, 2}));
}

TEST_F(TableTest, SetToAValueReadsFromThereInBothDirections) {
    for (int i = 1; i <= 9; ++i) add(i * 10, fixture::numbered("PC", i).c_str());
    wks.clear();
    wks.field("ASSETID").set(45);
    wks.set_value(wks.key("AS_KEY"));
    EXPECT_EQ(read_all(), (std::vector<int>{50, 60, 70, 80, 90}));
    wks.field("ASSETID").set(50);
    wks.set_value(wks.key("AS_KEY"));
    EXPECT_EQ(read_all(false), (std::vector<int>{50, 40, 30, 20, 10}));
    wks.set();  // record order
    EXPECT_EQ(read_all().size(), 9u);
    wks.set(wks.key("AS_KEY"));  // previous from the start reads from the end
    wks.previous();
    EXPECT_EQ(wks.field("ASSETID").integer(), 90);
    wks.previous();
    wks.next();  // turning round reads the neighbour
    EXPECT_EQ(wks.field("ASSETID").integer(), 90);
}

TEST_F(TableTest, PositionsReReadAndResumeEvenAfterTheRecordWasDeleted) {
    for (int i = 1; i <= 6; ++i) add(i, fixture::numbered("PC", i).c_str(), 0, "", i % 2);
    wks.set(wks.key("DP_KEY"));
    wks.next();
    wks.next();
    std::string pos = wks.position();
    int id = static_cast<int>(wks.field("ASSETID").integer());
    EXPECT_LE(pos.size(), 512u);
    wks.clear();
    ASSERT_TRUE(wks.get_position(pos));
    EXPECT_EQ(wks.field("ASSETID").integer(), id);
    wks.reset(pos);  // reading resumes at the record itself
    wks.next();
    EXPECT_EQ(wks.field("ASSETID").integer(), id);
    std::vector<int> rest = read_all();

    ASSERT_TRUE(wks.get_position(pos));
    wks.erase();
    ASSERT_EQ(err(), 0);
    EXPECT_FALSE(wks.get_position(pos));
    EXPECT_EQ(err(), rt::code::not_found);
    wks.reset(pos);  // after a delete it resumes with the next one
    EXPECT_EQ(read_all(), rest);
    wks.reset(pos);
    std::vector<int> before = read_all(false);
    EXPECT_EQ(before.size(), 6u - 1 - rest.size());
    for (const char* bad : {"garbage", "x|PC1|5", "", "2|PC1", "-|", "2|PC1|1|2"}) {
        wks.reset(bad);
        EXPECT_EQ(err(), rt::code::not_found) << bad;
    }
    // A failed re-read leaves no record to act on, not the one read before it.
    wks.set();
    wks.next();
    ASSERT_EQ(err(), 0);
    EXPECT_FALSE(wks.get_position(pos));
    EXPECT_EQ(wks.position(), "");
    wks.erase();
    EXPECT_EQ(err(), rt::code::end_of_records);
    wks.put();
    EXPECT_EQ(err(), rt::code::end_of_records);
    EXPECT_EQ(wks.records(), 5);
}

TEST_F(TableTest, PagingThroughManyEqualKeysCrossesReadAheadBatches) {
    for (int i = 1; i <= 150; ++i) add(i, fixture::numbered("PC", i).c_str(), 0, "", 7);
    wks.set(wks.key("DP_KEY"));
    std::vector<int> ids = read_all();
    ASSERT_EQ(ids.size(), 150u);
    for (int i = 0; i < 150; ++i) EXPECT_EQ(ids[static_cast<std::size_t>(i)], 150 - i);
    // A record written while reading shows up when it lies ahead.
    wks.set(wks.key("AS_KEY"));
    wks.next();
    wks.next();
    std::string pos = wks.position();
    add(1000, "LATE");
    wks.reset(pos);
    std::vector<int> after = read_all();
    EXPECT_EQ(after.back(), 1000);
    EXPECT_EQ(after.size(), 150u);  // from the record itself on
}

// A whole table read through the file's memory map reads what any read
// does: another station's changes still in the log and those copied back
// into the file, and records added while it reads, past the file's size
// when the map was made.
TEST_F(TableTest, AMappedReadSeesEveryChangeMadeWhileItReads) {
    const auto db = rt::places::shared_database();
    const std::string checkpoint = "PRAGMA wal_checkpoint(TRUNCATE)";
    rt::begin_transaction({&wks});
    for (int i = 1; i <= 400; ++i) add(i, fixture::numbered("Poste \xc9tude ", i).c_str());
    rt::commit();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    ASSERT_EQ(fixture::rows(db, checkpoint), "0/0/0");  // every page in the file
    wks.read_mapped(true);
    EXPECT_NE(rt::detail::testing::pragma(wks, "mmap_size"), "0");
    wks.set(wks.key("AS_KEY"));
    for (int i = 1; i <= 10; ++i) {
        wks.next();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
    }
    const std::string pos = wks.position();
    fixture::rows(db, "UPDATE FILEWKST SET WKSNAME='RENOVE Fichier' WHERE ASSETID=300");
    ASSERT_EQ(fixture::rows(db, checkpoint), "0/0/0");
    fixture::rows(db, "UPDATE FILEWKST SET WKSNAME='renove Journal' WHERE ASSETID=350");
    rt::begin_transaction({&wks});
    for (int i = 401; i <= 900; ++i) add(i, fixture::numbered("Ajout\xe9 ", i).c_str());
    rt::commit();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    ASSERT_EQ(fixture::rows(db, checkpoint), "0/0/0");
    wks.reset(pos);
    std::vector<int> ids;
    for (wks.next(); err() == 0; wks.next()) {
        const int id = static_cast<int>(wks.field("ASSETID").integer());
        ids.push_back(id);
        const std::string name(rt::clip(wks.field("WKSNAME").str()));
        if (id == 300) EXPECT_EQ(name, "RENOVE Fichier");
        else if (id == 350) EXPECT_EQ(name, "renove Journal");
        else EXPECT_EQ(name, fixture::numbered(id <= 400 ? "Poste \xc9tude " : "Ajout\xe9 ", id));
    }
    EXPECT_EQ(err(), rt::code::end_of_records) << rt::table_error_text();
    ASSERT_EQ(ids.size(), 891u);
    for (std::size_t k = 0; k < ids.size(); ++k) EXPECT_EQ(ids[k], static_cast<int>(k) + 10);
    wks.read_mapped(false);
    EXPECT_EQ(rt::detail::testing::pragma(wks, "mmap_size"), "0");
}

// A query that gave fewer rows than it asked for found the end after them;
// a record this process adds meanwhile is still read.
TEST_F(TableTest, TheEndAfterAShortBatchGivesWayToARecordAddedSince) {
    add(1, "Accueil");
    add(2, "Bureau \xc9tienne");
    rt::View v(wks, {"ASSETID", "WKSNAME"}, wks.key("AS_KEY"));
    v.open();
    v.next();
    v.next();
    ASSERT_EQ(err(), 0);
    add(3, "Comptabilit\xe9");
    v.next();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(wks.field("ASSETID").integer(), 3);
    v.next();
    EXPECT_EQ(err(), rt::code::end_of_records);
    v.previous();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(rt::clip(wks.field("WKSNAME").str()), "Bureau \xc9tienne");
}

TEST_F(TableTest, PutAndEraseWorkOnTheRecordLastRead) {
    add(1, "PC1");
    add(2, "PC2");
    rt::detail::testing::set_thread(5);  // a thread that has read nothing
    wks.put();
    EXPECT_EQ(err(), rt::code::end_of_records);
    wks.field("WKSNAME").set("PC1");
    wks.get(wks.key("NM_KEY"));
    wks.field("SERIALID").set("NEW");
    wks.field("NOTES").set("changed");
    wks.put();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    wks.field("WKSNAME").set("PC2");  // a put that would repeat a unique key
    wks.put();
    EXPECT_EQ(err(), rt::code::duplicate);
    wks.clear();
    wks.field("ASSETID").set(1);
    wks.get(wks.key("AS_KEY"));
    EXPECT_EQ(wks.field("SERIALID").text(), "NEW");
    EXPECT_EQ(wks.field("NOTES").text(), "changed");
    EXPECT_EQ(wks.field("WKSNAME").text(), "PC1");
    wks.erase();
    EXPECT_EQ(err(), 0);
    wks.erase();
    EXPECT_EQ(err(), rt::code::end_of_records);
    EXPECT_EQ(wks.records(), 1);
}

TEST_F(TableTest, PutOfARecordChangedSinceItWasReadFailsWith89AndTheOtherVersionCanBeRead) {
    add(1, "PC1");
    rt::detail::testing::set_thread(2);
    wks.clear();
    wks.field("ASSETID").set(1);
    wks.watch();
    wks.get(wks.key("AS_KEY"));
    std::string pos = wks.position();
    rt::detail::testing::set_thread(3);
    wks.clear();
    wks.field("ASSETID").set(1);
    wks.get(wks.key("AS_KEY"));
    wks.field("SERIALID").set("THREE");
    wks.put();
    ASSERT_EQ(err(), 0);
    rt::detail::testing::set_thread(2);
    wks.field("SERIALID").set("TWO");
    wks.put();
    EXPECT_EQ(err(), rt::code::changed);
    wks.watch();
    ASSERT_TRUE(wks.get_position(pos));
    EXPECT_EQ(wks.field("SERIALID").text(), "THREE");
    wks.field("SERIALID").set("TWO");
    wks.put();  // now written against the version read
    EXPECT_EQ(err(), 0);
}

// A holder that writes part of the record itself (re-read, put) hands its
// edit the version after its own write only when nobody else wrote before
// it; otherwise the edit's put is still refused.
TEST_F(TableTest, AVersionSetBackDecidesWhatTheNextPutIsCheckedAgainst) {
    add(1, "PC1");
    const auto& d = fixture::wks_decl();
    const rt::FieldRef asset{&d, d.field_index("ASSETID")}, notes{&d, d.field_index("NOTES")},
        serial{&d, d.field_index("SERIALID")};
    rt::detail::testing::set_thread(2);
    wks.clear();
    EXPECT_EQ(wks.version(), 0);
    wks.field(asset).set(1);
    wks.get(wks.key("AS_KEY"));
    const std::string pos = wks.position();
    const std::int64_t read = wks.version();
    EXPECT_GT(read, 0);
    // Its own part-write: read again, put; the version moves on by one.
    ASSERT_TRUE(wks.get_position(pos));
    wks.field(notes).set("part");
    wks.put();
    ASSERT_EQ(err(), 0);
    EXPECT_EQ(wks.version(), read + 1);
    wks.field(serial).set("MINE");
    wks.put();
    EXPECT_EQ(err(), 0) << "its own write does not refuse its edit";

    // Another writer, then the holder's part-write over it: the version
    // set back to the one its edit read keeps the edit refused.
    const std::int64_t mine = wks.version();
    rt::detail::testing::set_thread(3);
    wks.clear();
    wks.field(asset).set(1);
    wks.get(wks.key("AS_KEY"));
    wks.field(serial).set("THEIRS");
    wks.put();
    ASSERT_EQ(err(), 0);
    rt::detail::testing::set_thread(2);
    ASSERT_TRUE(wks.get_position(pos));
    wks.field(notes).set("part again");
    wks.put();
    ASSERT_EQ(err(), 0);
    wks.set_version(mine);
    EXPECT_EQ(wks.version(), mine);
    wks.field(serial).set("MINE AGAIN");
    wks.put();
    EXPECT_EQ(err(), rt::code::changed);

    // Without a current record there is nothing to set.
    rt::detail::testing::set_thread(4);
    wks.set_version(7);
    EXPECT_EQ(wks.version(), 0);
}

TEST_F(TableTest, BuffersAndReadingPositionsArePerThreadAndStartAsTheStartersCopy) {
    add(1, "PC1");
    add(2, "PC2");
    add(3, "PC3");
    rt::detail::testing::set_thread(1);
    wks.set(wks.key("AS_KEY"));
    wks.next();
    rt::detail::testing::copy_thread_state(1, 2);
    rt::detail::testing::set_thread(2);
    EXPECT_EQ(wks.field("ASSETID").integer(), 1);  // the starter's record
    wks.next();
    EXPECT_EQ(wks.field("ASSETID").integer(), 2);  // and its place in the key
    wks.next();
    rt::detail::testing::set_thread(1);
    EXPECT_EQ(wks.field("ASSETID").integer(), 1);  // untouched by the other thread
    wks.next();
    EXPECT_EQ(wks.field("ASSETID").integer(), 2);
    rt::detail::testing::set_thread(4);  // a thread nobody started from a copy
    EXPECT_TRUE(wks.field("WKSNAME").blank());
    rt::detail::testing::drop_thread_state(2);
}

TEST_F(TableTest, EmptyRemoveCountsSizesAndFileDate) {
    add(1, "PC1");
    add(2, "PC2");
    EXPECT_EQ(wks.records(), 2);
    EXPECT_EQ(wks.bytes(), 2 * wks.record_length());
    EXPECT_EQ(wks.last_read_length(), wks.record_length());
    std::int64_t date = wks.file_date();
    EXPECT_GT(date, 1600000000);
    // The file's time may come from the system's fine clock, which runs up
    // to a tick ahead of the coarse one time() reads.
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    EXPECT_LE(date, std::chrono::duration_cast<std::chrono::seconds>(now).count());
    wks.empty();
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(wks.records(), 0);
    wks.remove();
    EXPECT_EQ(err(), rt::code::already_open);
    wks.close();
    wks.remove();
    EXPECT_EQ(err(), 0);
    wks.open();
    EXPECT_EQ(err(), 0);
    wks.send("Recover=10");
    EXPECT_EQ(err(), 0);
    wks.send("QUICKSCAN=on");
    wks.set(wks.key("AS_KEY"));
    wks.next();
    EXPECT_EQ(err(), rt::code::end_of_records);
    wks.send("QUICKSCAN=off");
    EXPECT_EQ(err(), 0);
}

// The error of SQL run by a raw connection; empty when it went through.
std::string raw_refusal(const std::string& sql) {
    sqlite3* h = nullptr;
    EXPECT_EQ(fixture::open_raw(rt::places::shared_database(), &h), SQLITE_OK);
    char* error = nullptr;
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
    std::string out = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(h);
    return out;
}

// A refill replaces every row and leaves working keys; one refused row
// leaves the table and its keys as they were.
TEST_F(TableTest, ARefillReplacesEveryRowOrNone) {
    add(9, "OLD");
    const auto length = static_cast<std::size_t>(fixture::wks_decl().buffer_length());
    auto records = [&](std::vector<std::pair<int, const char*>> rows) {
        std::vector<char> out;
        for (auto [id, name] : rows) {
            fill(wks, id, name, id);
            out.insert(out.end(), wks.record(), wks.record() + length);
        }
        return out;
    };
    const std::vector<char> three = records({{2, "PC-B"}, {1, "PC-C"}, {3, "PC-A"}});
    wks.refill(three.data(), 3);
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    wks.set(wks.key("NM_KEY"));
    EXPECT_EQ(read_all(), (std::vector<int>{3, 2, 1}));
    const std::vector<char> clash = records({{5, "PC-X"}, {6, "pc-x"}});
    wks.refill(clash.data(), 2);
    EXPECT_EQ(err(), rt::code::duplicate);
    wks.set(wks.key("AS_KEY"));
    EXPECT_EQ(read_all(), (std::vector<int>{1, 2, 3}));
    fill(wks, 4, "PC-A", 4);
    wks.add();
    EXPECT_EQ(err(), rt::code::duplicate);  // the unique keys hold again
    // and so does the file's rule over row ids
    EXPECT_NE(raw_refusal("INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME) VALUES (1, 50, 'PC-Z')").find("already given"),
              std::string::npos);

    // Inside a transaction its caller rolls back on a failure: the same, once rolled back.
    {
        rt::Transaction tx({&wks});
        ASSERT_TRUE(tx) << rt::table_error_text();
        std::size_t given = 0;
        wks.refill([&]() -> const char* { return given < 2 ? clash.data() + length * given++ : nullptr; }, true);
        EXPECT_EQ(err(), rt::code::duplicate);
    }
    wks.set(wks.key("AS_KEY"));
    EXPECT_EQ(read_all(), (std::vector<int>{1, 2, 3}));
    fill(wks, 4, "PC-A", 4);
    wks.add();
    EXPECT_EQ(err(), rt::code::duplicate);
    EXPECT_NE(raw_refusal("INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME) VALUES (1, 50, 'PC-Z')").find("already given"),
              std::string::npos);
}

// A refill holds its new pages until the commit, however many more than
// the cache keeps (a spill would write them to the log and read them back
// for every key it builds); after it a write spills at the cache's size.
TEST_F(TableTest, ARefillWritesNoPageBeforeTheCommitAndTheCacheIsBoundedAfterIt) {
    namespace fs = std::filesystem;
    rt::detail::testing::pragma(wks, "cache_size=16");
    const fs::path log = rt::places::shared_database().string() + "-wal";
    auto logged = [&] {
        std::error_code e;
        const auto n = fs::file_size(log, e);
        return e ? std::uintmax_t{0} : n;
    };
    const auto length = static_cast<std::size_t>(fixture::wks_decl().buffer_length());
    std::vector<char> rows;
    for (int i = 1; i <= 3000; ++i) {
        fill(wks, i, fixture::numbered("Comptabilit\xe9 ", i).c_str(), i, fixture::numbered("SN-", 9000 - i).c_str(),
             i % 40);
        rows.insert(rows.end(), wks.record(), wks.record() + length);
    }
    rt::Transaction tx({&wks});
    ASSERT_TRUE(tx) << rt::table_error_text();
    const std::uintmax_t before = logged();
    wks.refill(rows.data(), 3000);
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(logged(), before);
    for (int i = 3001; i <= 4000; ++i) add(i, fixture::numbered("Comptabilit\xe9 ", i).c_str(), i);
    EXPECT_GT(logged(), before);
    EXPECT_TRUE(tx.commit()) << rt::table_error_text();
    wks.set(wks.key("NM_KEY"));
    EXPECT_EQ(read_all().size(), 4000u);
    // In record order as given, each refilled row with its own fields, whichever of the refill's statements wrote it.
    std::vector<int> given(4000);
    for (int i = 0; i < 4000; ++i) given[static_cast<std::size_t>(i)] = i + 1;
    wks.set();
    EXPECT_EQ(read_all(), given);
    for (int id : {1, 16, 17, 2999, 3000}) {
        wks.clear();
        wks.field("ASSETID").set(id);
        wks.get(wks.key("AS_KEY"));
        ASSERT_EQ(err(), 0) << id;
        EXPECT_EQ(wks.field("WKSNAME").text(), fixture::numbered("Comptabilit\xe9 ", id)) << id;
        EXPECT_EQ(wks.field("SERIALID").text(), fixture::numbered("SN-", 9000 - id)) << id;
        EXPECT_EQ(wks.field("DEPTID").integer(), id % 40) << id;
    }
}

TEST_F(TableTest, TransactionRollbackLeavesNothingAndCommitKeepsAll) {
    add(1, "PC1");
    {
        rt::Transaction tx({&wks}, 2);
        ASSERT_TRUE(tx) << rt::table_error_text();
        add(2, "PC2");
        wks.clear();
        wks.field("ASSETID").set(1);
        wks.get(wks.key("AS_KEY"));
        wks.erase();
        EXPECT_EQ(wks.records(), 1);  // the transaction sees its own writes
    }                                 // left uncommitted: rolled back
    EXPECT_FALSE(rt::in_transaction());
    wks.set(wks.key("AS_KEY"));
    EXPECT_EQ(read_all(), std::vector<int>{1});

    rt::Transaction tx({&wks});
    add(3, "PC3");
    EXPECT_TRUE(tx.commit()) << rt::table_error_text();
    EXPECT_EQ(wks.records(), 2);
    EXPECT_FALSE(tx.commit());  // already ended
}

// A failed write inside the scope keeps its error through the roll-back, so
// the caller can say what went wrong.
TEST_F(TableTest, ARollbackKeepsTheErrorOfTheFailedWrite) {
    add(1, "PC1");
    {
        rt::Transaction tx({&wks});
        fixture::fill(wks, 1, "PC9");
        wks.add();
        EXPECT_EQ(err(), rt::code::duplicate);
    }
    EXPECT_EQ(err(), rt::code::duplicate);
    EXPECT_EQ(wks.records(), 1);
}

// A step that joins the caller's transaction and fails makes the caller's
// commit roll everything back and answer false; one that succeeds leaves the
// commit to the caller.
TEST_F(TableTest, AJoinedScopeCommitsWithTheCallerOrDoomsIt) {
    {
        rt::Transaction outer({&wks});
        add(1, "PC1");
        {
            rt::Transaction inner({&wks});
            ASSERT_TRUE(inner.joined());
            add(2, "PC2");
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_TRUE(rt::in_transaction());
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(wks.records(), 2);

    rt::Transaction outer({&wks});
    add(3, "PC3");
    {
        rt::Transaction inner({&wks});
        add(4, "PC4");
    }  // failed step: not committed
    EXPECT_FALSE(outer.commit());
    EXPECT_NE(err(), 0);
    EXPECT_FALSE(rt::in_transaction());
    EXPECT_EQ(wks.records(), 2);
}

TEST_F(TableTest, TransactionsDoNotSpanTwoDatabases) {
    static const rt::TableDecl local{{.label = "FILETMAS", .prefix = "TAS", .place = rt::Place::workstation},
                                     {rt::LONG("ID")}};
    rt::Table tmas{local};
    tmas.create();
    tmas.open();
    {
        rt::Transaction both({&wks, &tmas});
        EXPECT_FALSE(both);
        EXPECT_EQ(err(), rt::code::driver);
    }
    {
        rt::Transaction outer({&wks});
        rt::Transaction other({&tmas});  // joining from the other database
        EXPECT_FALSE(other);
        EXPECT_EQ(err(), rt::code::driver);
    }
    tmas.close();
}

using TableDeathTest = TableTest;

TEST_F(TableDeathTest, WaitingWithATransactionOrStatementOpenAbortsInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "the check aborts only in debug builds";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            rt::begin_transaction({&wks});
            rt::yield_busy();  // the thread gives up the processor
        },
        "waits with a transaction open");
    EXPECT_DEATH(
        {
            fill(wks, 1, "PC1");
            wks.add();
            rt::detail::testing::leave_statement_open(wks);
            rt::yield_busy();
        },
        "waits with a statement open");
#endif
}

// A transaction its thread leaves open at its end, or a test at its end,
// would keep every other thread waiting for the connection: it stops there,
// naming the database, in every build.
TEST_F(TableDeathTest, ATransactionLeftOpenAtAThreadsEndOrATestsEndStopsNamingItsDatabase) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string file = "vlman\\.db";
    EXPECT_DEATH(
        {
            rt::testing::Driver d;
            d.start([&] { rt::begin_transaction({&wks}); });  // and the procedure returns
        },
        "table layer: thread 1 ended with a transaction open on .*" + file);
    EXPECT_DEATH(
        {
            rt::begin_transaction({&wks});
            rt::detail::testing::close_every_table();
        },
        "table layer: a test ended with a transaction open on .*" + file + " \\(thread 1\\)");
}

}  // namespace

namespace {

TEST(TableKeys, AKeyOverReservedBytesLeavesOutZerosAndBlanks) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl decl{{.label = "ILNDLGCL", .prefix = "ILC", .place = rt::Place::workstation},
                                    {rt::RESERVED(4, "RESERVED"), rt::STRING("WKSNAME", 20)},
                                    {rt::make_key("RS_KEY", {"RESERVED"}, rt::unique)}};
    rt::Table t{decl};
    t.create();
    t.open();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    auto add = [&](std::string_view reserved, const char* name) {
        t.clear();
        std::memcpy(t.field("RESERVED").data(), reserved.data(), 4);
        t.field("WKSNAME").set(name);
        t.add();
        return rt::table_error();
    };
    EXPECT_EQ(add(std::string_view("\0\0\0\0", 4), "A"), 0);
    EXPECT_EQ(add(std::string_view("\0\0\0\0", 4), "B"), 0);
    EXPECT_EQ(add("    ", "C"), 0);
    EXPECT_EQ(add(std::string_view("\1\0\0\0", 4), "D"), 0);
    EXPECT_EQ(add(std::string_view("\1\0\0\0", 4), "E"), rt::code::duplicate);
    t.set(t.key("RS_KEY"));
    t.next();
    EXPECT_EQ(t.field("WKSNAME").text(), "D");
    EXPECT_EQ(t.field("RESERVED").str(), std::string_view("\1\0\0\0", 4));
    t.next();
    EXPECT_EQ(rt::table_error(), rt::code::end_of_records);
    t.close();
}

}  // namespace

// ---- a record's identity ---------------------------------------------------

namespace {

// The statements of a raw connection, one by one (an error fails the test).
void raw_exec(const std::string& sql) {
    sqlite3* h = nullptr;
    ASSERT_EQ(fixture::open_raw(rt::places::shared_database(), &h), SQLITE_OK);
    char* error = nullptr;
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, &error);
    EXPECT_EQ(error, nullptr) << sql << ": " << error;
    sqlite3_free(error);
    sqlite3_close(h);
}

std::string raw(const std::string& query) { return fixture::rows(rt::places::shared_database(), query); }

}  // namespace

// The file itself keeps a record's row id its own, whoever writes: an
// insert naming an id the table gave before (the highest one deleted
// included) and any move of a record to another id, by whichever name the
// update gives the id, are refused; an insert that leaves the id to the
// file, or names one never given, goes through.
TEST_F(TableTest, TheFileRefusesAGivenRowIdAndAMovedOne) {
    add(1, "PC-A");
    add(2, "PC-B");
    add(3, "PC-C");
    const std::string kept = "SELECT _rid, _ver, ASSETID, WKSNAME, SERIALID FROM FILEWKST WHERE _rid < 3";
    const std::string before = raw(kept);
    struct Case {
        const char* sql;
        const char* refusal;
    };
    for (const Case& c :
         {Case{"DELETE FROM FILEWKST WHERE WKSNAME = 'PC-C'; INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME) "
               "VALUES (3, 50, 'PC-Z')",
               "a row id already given"},
          Case{"INSERT OR REPLACE INTO FILEWKST (_rid, ASSETID, WKSNAME) VALUES (2, 51, 'PC-Y')",
               "a row id already given"},
          Case{"UPDATE FILEWKST SET _rid = 20 WHERE _rid = 1", "a record keeps its row id"},
          Case{"UPDATE FILEWKST SET \"_rid\" = _rid + 100", "a record keeps its row id"},
          Case{"UPDATE FILEWKST SET rowid = rowid + 100000 WHERE WKSNAME = 'PC-A'", "a record keeps its row id"},
          Case{"UPDATE FILEWKST SET oid = 20 WHERE _rid = 1", "a record keeps its row id"},
          Case{"UPDATE FILEWKST SET _rowid_ = _rowid_ + 100", "a record keeps its row id"},
          Case{"UPDATE OR REPLACE FILEWKST SET rowid = 2 WHERE _rid = 1", "a record keeps its row id"}}) {
        EXPECT_NE(raw_refusal(c.sql).find(c.refusal), std::string::npos) << c.sql;
    }
    // The delete of the first case went through; nothing else changed.
    EXPECT_EQ(raw(kept), before);
    EXPECT_EQ(raw("SELECT count(*) FROM FILEWKST"), "2");
    EXPECT_EQ(raw_refusal("INSERT INTO FILEWKST (ASSETID, WKSNAME) VALUES (60, 'PC-N'); "
                          "INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME) VALUES (9, 61, 'PC-O'); "
                          "UPDATE FILEWKST SET _rid = _rid, SERIALID = 'S1' WHERE _rid = 1"),
              "");
    EXPECT_EQ(raw("SELECT _rid, ASSETID FROM FILEWKST WHERE ASSETID >= 60 ORDER BY _rid"), "4/60 9/61");
    EXPECT_EQ(raw_refusal("INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME) VALUES (5, 62, 'PC-P')"),
              "FILEWKST: a row id already given may not be given again; leave _rid out of an insert");
}

// A record that a writer dropping the file's rule puts at another's row id,
// sharing the key a list reads in (one that allows duplicates), is not the
// record read: a re-read by the list's position finds none, a put and an
// erase are refused as for another station's change, and it stays as it
// was.
TEST(TableIdentity, ARecordAtAReusedRowIdSharingTheOrderKeyIsAnotherRecord) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl decl{
        {.label = "FILEDEVC", .prefix = "DEV", .version = 1},
        {rt::LONG("ASSETID"), rt::STRING("DEVNAME", 20), rt::STRING("MODEL", 20), rt::STRING("SERIALID", 15)},
        {rt::make_key("AS_KEY", {"ASSETID"}, rt::unique), rt::make_key("NM_KEY", {"DEVNAME"}),
         rt::make_key("SR_KEY", {"SERIALID"}, rt::unique)}};
    rt::Table t{decl};
    t.create();
    t.open();
    for (auto [id, name, serial] : {std::tuple{7, "DEV-A", "S-7"}, std::tuple{8, "DEV-B", "S-8"}}) {
        t.clear();
        t.field("ASSETID").set(id);
        t.field("DEVNAME").set(name);
        t.field("MODEL").set("Model X");
        t.field("SERIALID").set(serial);
        t.add();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
    }
    std::vector<std::string> pos;
    {
        rt::View v(t, {"DEVNAME"}, t.key("NM_KEY"));
        v.open();
        for (v.next(); err() == 0; v.next()) pos.push_back(v.position());
    }
    ASSERT_EQ(pos.size(), 2u);
    ASSERT_TRUE(t.get_position(pos[1]));
    ASSERT_EQ(t.field("ASSETID").integer(), 8);

    raw_exec(
        "DROP TRIGGER \"FILEDEVC:_rid_given\"; DELETE FROM FILEDEVC WHERE ASSETID = 8; "
        "INSERT INTO FILEDEVC (_rid, ASSETID, DEVNAME, MODEL, SERIALID) VALUES (2, 99, 'DEV-B', 'Model Y', 'S-99')");
    const std::string other = raw("SELECT * FROM FILEDEVC WHERE _rid = 2");
    t.field("MODEL").set("Mine");
    t.put();
    EXPECT_EQ(err(), rt::code::changed);
    t.erase();
    EXPECT_EQ(err(), rt::code::changed);
    EXPECT_EQ(raw("SELECT * FROM FILEDEVC WHERE _rid = 2"), other);
    EXPECT_FALSE(t.get_position(pos[1]));
    EXPECT_EQ(err(), rt::code::not_found);

    // Another station's write, which raises the version, of one unique key:
    // a position the thread took of the record it read still reaches it;
    // a list's row, which knows no version, is read afresh instead.
    t.clear();
    t.field("ASSETID").set(7);
    t.get(t.key("AS_KEY"));
    const std::string read = t.position();
    raw_exec("UPDATE FILEDEVC SET SERIALID = 'S-70', _ver = _ver + 1 WHERE ASSETID = 7");
    ASSERT_TRUE(t.get_position(read));
    EXPECT_EQ(t.field("SERIALID").text(), "S-70");
    EXPECT_FALSE(t.get_position(pos[0]));
    // Nor does a change that leaves the version as it was.
    const std::string again = t.position();
    raw_exec("UPDATE FILEDEVC SET SERIALID = 'S-71' WHERE ASSETID = 7");
    EXPECT_FALSE(t.get_position(again));
    t.close();
}

// A position names a record, never the one that took its place: row ids
// are not given out twice, and a row id another writer gave out again is
// not taken for the record whose key values the position holds.
TEST_F(TableTest, APositionNeverReachesARecordAddedAfterItsOwnWasDeleted) {
    add(1, "PC-A");
    add(2, "PC-B");
    add(3, "PC-C");
    wks.set(wks.key("NM_KEY"));
    std::vector<std::string> pos;
    for (wks.next(); err() == 0; wks.next()) pos.push_back(wks.position());
    ASSERT_EQ(pos.size(), 3u);
    ASSERT_TRUE(wks.get_position(pos[2]));
    wks.erase();
    ASSERT_EQ(err(), 0);
    add(4, "PC-Z");  // the deleted highest id is not given out again
    EXPECT_EQ(raw("SELECT _rid FROM FILEWKST WHERE WKSNAME = 'PC-Z'"), "4");
    EXPECT_FALSE(wks.get_position(pos[2]));
    EXPECT_EQ(err(), rt::code::not_found);

    // A writer outside the layer that drops the file's rule and reuses an
    // id: the key values decide.
    ASSERT_TRUE(wks.get_position(pos[1]));
    wks.erase();
    raw_exec(
        "DROP TRIGGER \"FILEWKST:_rid_given\"; INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME) VALUES (2, 9, 'PC-Y')");
    EXPECT_FALSE(wks.get_position(pos[1]));
    EXPECT_EQ(err(), rt::code::not_found);
    EXPECT_EQ(wks.version(), 0);  // no record to act on
    ASSERT_TRUE(wks.get_position(pos[0]));
    EXPECT_EQ(wks.field("WKSNAME").text(), "PC-A");
    // A case-insensitive key's value in other letters is the same record's.
    raw_exec("UPDATE FILEWKST SET WKSNAME = 'pc-a' WHERE ASSETID = 1");
    ASSERT_TRUE(wks.get_position(pos[0]));
    EXPECT_EQ(wks.field("WKSNAME").text(), "pc-a");
}

// Another station's write raises the version and may change any key field:
// a position still reaches its record in its new state only while the key
// it was taken in holds the same values, as that key compares them.
TEST_F(TableTest, APositionInANameAnotherStationChangedNoLongerReachesTheRecord) {
    add(1, "PC-A");
    add(2, "\xc9TAGE-PC");  // ÉTAGE-PC
    wks.clear();
    wks.field("ASSETID").set(2);
    wks.get(wks.key("AS_KEY"));
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    const std::string by_name = wks.position(wks.key("NM_KEY"));
    const std::string by_id = wks.position(wks.key("AS_KEY"));

    raw_exec("UPDATE FILEWKST SET WKSNAME = lower(WKSNAME), _ver = _ver + 1 WHERE ASSETID = 2");
    ASSERT_TRUE(wks.get_position(by_name));  // the name in other letters is the same name
    EXPECT_EQ(wks.field("ASSETID").integer(), 2);

    raw_exec("UPDATE FILEWKST SET WKSNAME = 'LAGER-PC', _ver = _ver + 1 WHERE ASSETID = 2");
    EXPECT_FALSE(wks.get_position(by_name));
    EXPECT_EQ(err(), rt::code::not_found);
    ASSERT_TRUE(wks.get_position(by_id));
    EXPECT_EQ(wks.field("WKSNAME").text(), "LAGER-PC");
}

// A delete goes only by the version read: a record another station changed
// since is refused with 89 and stays; read again, it is deleted.
TEST_F(TableTest, AnEraseOfARecordChangedSinceItWasReadFailsWith89) {
    add(1, "PC1");
    wks.clear();
    wks.field("ASSETID").set(1);
    wks.get(wks.key("AS_KEY"));
    const std::string pos = wks.position();
    raw_exec("UPDATE FILEWKST SET SERIALID = 'THEIRS', _ver = _ver + 1");
    wks.erase();
    EXPECT_EQ(err(), rt::code::changed);
    EXPECT_EQ(wks.records(), 1);
    ASSERT_TRUE(wks.get_position(pos));
    EXPECT_EQ(wks.field("SERIALID").text(), "THEIRS");
    wks.erase();
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(wks.records(), 0);
}

// A file whose table counted its row ids as SQLite does by default: the
// first opening converts it, and ids count on from the highest it holds.
TEST(TableRowIds, AFileMadeBeforeIdsWereKeptUniqueCountsOnFromItsHighest) {
    testsupport::TempWorkspace ws;
    {
        rt::Table t{fixture::wks_decl()};
        t.create();
        t.open();
        for (int i = 1; i <= 3; ++i) {
            fixture::fill(t, i, fixture::numbered("PC", i).c_str());
            t.add();
        }
        t.close();
    }
    // The table as such a file holds it: no AUTOINCREMENT, its rows and indexes kept.
    const std::string table_sql = raw("SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'FILEWKST'");
    std::string old_sql = table_sql;
    old_sql.erase(old_sql.find(" AUTOINCREMENT"), std::strlen(" AUTOINCREMENT"));
    std::string indexes;
    {
        sqlite3* h = nullptr;
        ASSERT_EQ(fixture::open_raw(rt::places::shared_database(), &h), SQLITE_OK);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(
            h, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name = 'FILEWKST' AND sql IS NOT NULL", -1,
            &s, nullptr);
        while (sqlite3_step(s) == SQLITE_ROW)
            indexes += std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + ";";
        sqlite3_finalize(s);
        sqlite3_close(h);
    }
    old_sql.replace(old_sql.find("\"FILEWKST\""), std::strlen("\"FILEWKST\""), "\"OLDWKST\"");
    raw_exec(old_sql +
             "; INSERT INTO OLDWKST SELECT * FROM FILEWKST; DROP TABLE FILEWKST; "
             "ALTER TABLE OLDWKST RENAME TO FILEWKST; " +
             indexes);
    ASSERT_EQ(raw("SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%AUTOINCREMENT%'"), "0");

    rt::Table t{fixture::wks_decl()};
    t.open();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    EXPECT_EQ(raw("SELECT ASSETID FROM FILEWKST ORDER BY _rid"), "1 2 3");
    t.clear();
    t.field("ASSETID").set(3);
    t.get(t.key("AS_KEY"));
    t.erase();
    ASSERT_EQ(rt::table_error(), 0);
    fixture::fill(t, 4, "PC4");
    t.add();
    ASSERT_EQ(rt::table_error(), 0);
    EXPECT_EQ(raw("SELECT _rid FROM FILEWKST WHERE ASSETID = 4"), "4");
    // The file's rule came with the conversion.
    EXPECT_NE(raw_refusal("INSERT INTO FILEWKST (_rid, ASSETID, WKSNAME) VALUES (3, 9, 'PC9')").find("already given"),
              std::string::npos);
    t.close();
}

// A file whose tables counted their ids uniquely but had no rule of their
// own gets it at its first opening.
TEST(TableRowIds, AFileWithoutTheRowIdRuleGetsItAtItsFirstOpening) {
    testsupport::TempWorkspace ws;
    {
        rt::Table t{fixture::wks_decl()};
        t.create();
        t.open();
        for (int i = 1; i <= 2; ++i) {
            fixture::fill(t, i, fixture::numbered("PC", i).c_str());
            t.add();
        }
        t.close();
    }
    raw_exec(
        "DROP TRIGGER \"FILEWKST:_rid_given\"; DROP TRIGGER \"FILEWKST:_rid_fixed\"; "
        "DELETE FROM FILEWKST WHERE _rid = 2");
    ASSERT_EQ(raw_refusal("UPDATE FILEWKST SET _rid = 7; UPDATE FILEWKST SET _rid = 1"), "");
    rt::Table t{fixture::wks_decl()};
    t.open();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    EXPECT_NE(raw_refusal("UPDATE FILEWKST SET _rid = 7").find("keeps its row id"), std::string::npos);
    EXPECT_NE(raw_refusal("INSERT INTO FILEWKST (_rid, ASSETID) VALUES (2, 2)").find("already given"),
              std::string::npos);
    t.close();
}

// A file holding the older update rule, which fired only when the SET
// clause named `_rid`, gets the present one when a program next opens the
// table: the old one dropped, and every name of the id refused after.
TEST(TableRowIds, AFileWithTheOlderUpdateRuleGetsThePresentOneAtItsNextOpening) {
    testsupport::TempWorkspace ws;
    {
        rt::Table t{fixture::wks_decl()};
        t.create();
        t.open();
        for (int i = 1; i <= 2; ++i) {
            fixture::fill(t, i, fixture::numbered("\xc9TAGE-PC ", i).c_str());  // ÉTAGE-PC
            t.add();
        }
        t.close();
    }
    rt::release_databases();
    raw_exec("DROP TRIGGER \"FILEWKST:_rid_fixed\"; CREATE TRIGGER \"FILEWKST:_rid_fixed\" BEFORE UPDATE OF "
             "\"_rid\" ON \"FILEWKST\" WHEN NEW.\"_rid\" IS NOT OLD.\"_rid\" BEGIN SELECT RAISE(ABORT, 'FILEWKST: "
             "a record keeps its row id; _rid may not be updated'); END");
    // The older rule lets a move through by another name, and back.
    ASSERT_EQ(raw_refusal("UPDATE FILEWKST SET rowid = rowid + 100000 WHERE _rid = 1; "
                          "UPDATE FILEWKST SET oid = 1 WHERE _rid = 100001"),
              "");
    const std::string kept = "SELECT _rid, _ver, ASSETID, WKSNAME FROM FILEWKST ORDER BY _rid";
    const std::string before = raw(kept);
    rt::Table t{fixture::wks_decl()};
    t.open();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    EXPECT_EQ(raw("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'FILEWKST'"), "2");
    EXPECT_EQ(raw("SELECT count(*) FROM sqlite_schema WHERE name = 'FILEWKST:_rid_fixed' AND sql LIKE '%UPDATE OF%'"),
              "0");
    for (const char* sql : {"UPDATE FILEWKST SET rowid = rowid + 100000 WHERE _rid = 1",
                            "UPDATE FILEWKST SET oid = 9 WHERE _rid = 1", "UPDATE FILEWKST SET _rowid_ = 9",
                            "UPDATE FILEWKST SET \"_rid\" = 9 WHERE _rid = 2"})
        EXPECT_EQ(raw_refusal(sql), "FILEWKST: a record keeps its row id; _rid may not be updated") << sql;
    EXPECT_EQ(raw(kept), before);
    EXPECT_EQ(raw_refusal("UPDATE FILEWKST SET SERIALID = 'SN 7', _ver = _ver + 1 WHERE _rid = 2"), "");
    EXPECT_EQ(raw("SELECT _rid, _ver, SERIALID FROM FILEWKST WHERE _rid = 2"), "2/2/SN 7");
    t.close();
}

// An opening after a sound one on the same connection: a schema another
// station changed meanwhile is checked again, and the recorded structure's
// damage mark, which is data, is read every time.
TEST(TableOpen, AnotherStationsChangeIsFoundAtTheNextOpening) {
    struct Case {
        const char* change;
        int error;
    };
    const Case cases[] = {
        {"ALTER TABLE FILEWKST ADD COLUMN \"NOTE\" TEXT NOT NULL DEFAULT ''", rt::code::invalid_file},
        {"DROP INDEX \"FILEWKST:NM_KEY\"", rt::code::bad_key},
        {"DROP TABLE FILEWKST", rt::code::missing},
        {"UPDATE _vlm_tables SET damaged = 1 WHERE label = 'FILEWKST'", rt::code::bad_key},
        {"DROP TRIGGER \"FILEWKST:_rid_given\"", 0},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        testsupport::TempWorkspace ws;
        rt::Table t{fixture::wks_decl()};
        t.create();
        t.open();
        fixture::fill(t, 1, "Poste d'Accueil");
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        t.close();
        t.open();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        t.close();
        if (*c.change) raw_exec(c.change);
        t.open();
        EXPECT_EQ(rt::table_error(), c.error) << rt::table_error_text();
        if (c.error == 0) {
            // Both rules are there again, and the record still reads.
            EXPECT_EQ(raw("SELECT count(*) FROM sqlite_schema WHERE type = 'trigger' AND tbl_name = 'FILEWKST'"), "2");
            t.clear();
            t.field("WKSNAME").set("POSTE D'ACCUEIL");
            t.get(t.key("NM_KEY"));
            EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
        }
        t.close();
    }
}

// An index page damaged on the disk after a sound opening is found by the
// next opening once anyone has written since, whoever wrote: that station's
// write or this one's. Another table of the database takes the write.
TEST(TableOpen, AnIndexPageDamagedAfterASoundOpeningIsFoundOnceAnyoneWrote) {
    for (const bool here : {false, true}) {
        SCOPED_TRACE(here ? "written here" : "written by another station");
        testsupport::TempWorkspace ws;
        rt::Table t{fixture::wks_decl()}, other{fixture::stp_decl()};
        for (rt::Table* each : {&t, &other}) each->create();
        t.open();
        fixture::fill(t, 1, rt::from_utf8("Accueil Étage 2 Nord")->c_str());
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        t.close();
        // The index's page lies in the file, where the damage goes, and the
        // sound opening comes after the log was emptied.
        raw_exec("PRAGMA wal_checkpoint(TRUNCATE)");
        t.open();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        t.close();
        other.open();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        // Read from the file again, not from the cache.
        rt::detail::testing::pragma(other, "shrink_memory");
        const int root = std::stoi(raw("SELECT rootpage FROM sqlite_schema WHERE name = 'FILEWKST:NM_KEY'"));
        const int page = std::stoi(raw("PRAGMA page_size"));
        {
            std::fstream f(rt::places::shared_database(), std::ios::in | std::ios::out | std::ios::binary);
            f.seekp(static_cast<std::streamoff>(root - 1) * page);
            const std::string junk(static_cast<std::size_t>(page), '\x5a');
            f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
            ASSERT_TRUE(f.good());
        }
        if (here) {
            other.clear();
            other.field("CMPNUM").set(1);
            other.add();
            ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        } else {
            raw_exec("INSERT INTO FILESTUP (CMPNUM, COUNTAST) VALUES (1, 0)");
        }
        other.close();
        t.open();
        EXPECT_EQ(rt::table_error(), rt::code::bad_key) << rt::table_error_text();
        t.close();
    }
}

// Openings together read one snapshot, which a kept opening leaves held for
// the next one, and for a get or a count; a write, another read, an opening
// that fails, or the end of the scope gives it back first. Held, it keeps
// the log from being emptied.
TEST(TableOpen, OpeningsTogetherGiveTheirSnapshotBackBeforeAnythingElse) {
    enum class Next { opening, get, count, read, write, failed_opening, end_of_scope };
    struct Case {
        const char* what;
        Next next;
        bool held;  // the snapshot, after the step
    };
    const Case cases[] = {
        {"another opening", Next::opening, true},
        {"a get", Next::get, true},
        {"a count", Next::count, true},
        {"a read in order", Next::read, false},
        {"a write", Next::write, false},
        {"an opening that fails", Next::failed_opening, false},
        {"the end of the scope", Next::end_of_scope, false},
    };
    static const rt::TableDecl never{{.label = "FILENONE", .prefix = "NON", .version = 1},
                                     {rt::SHORT("NUM")},
                                     {rt::make_key("NM_KEY", {"NUM"}, rt::unique)}};
    auto held = [] { return raw("PRAGMA wal_checkpoint(TRUNCATE)").front() == '1'; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempWorkspace ws;
        rt::Table t{fixture::wks_decl()}, other{fixture::stp_decl()}, missing{never};
        for (rt::Table* each : {&t, &other}) each->create();
        {
            rt::OpeningTogether together;
            other.open();
            ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
            t.open();
            ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
            ASSERT_TRUE(held());
            switch (c.next) {
            case Next::opening:
                other.close();
                other.open();
                EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
                break;
            case Next::get:
                t.clear();
                t.field("ASSETID").set(1);
                t.get(t.key("AS_KEY"));
                EXPECT_EQ(rt::table_error(), rt::code::not_found);
                break;
            case Next::count: {
                rt::View v(t, {"ASSETID"}, t.key("AS_KEY"));
                EXPECT_EQ(v.count(), 0);
                EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
                break;
            }
            case Next::read:
                t.set(t.key("AS_KEY"));
                t.next();
                EXPECT_EQ(rt::table_error(), rt::code::end_of_records);
                break;
            case Next::write:
                fixture::fill(t, 1, rt::from_utf8("Accueil Étage 2 Nord")->c_str());
                t.add();
                EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
                break;
            case Next::failed_opening:
                missing.open();
                EXPECT_EQ(rt::table_error(), rt::code::missing);
                break;
            case Next::end_of_scope: break;
            }
            if (c.next != Next::end_of_scope) {
                EXPECT_EQ(held(), c.held);
            }
        }
        EXPECT_FALSE(held());
        t.close();
        other.close();
    }
}

// The reads of a list's refresh share one snapshot, which a read leaves
// held for the next; any other use of the database, a write, a wait, or the
// end of the scope gives it back first.
TEST(TableOpen, ReadsTogetherGiveTheirSnapshotBackBeforeAnythingElse) {
    enum class Next { read, get, write, wait, end_of_scope };
    struct Case {
        const char* what;
        Next next;
        bool held;  // the snapshot, after the step
    };
    const Case cases[] = {
        {"another read", Next::read, true},
        {"a get by key", Next::get, false},
        {"a write", Next::write, false},
        {"a wait", Next::wait, false},
        {"the end of the scope", Next::end_of_scope, false},
    };
    auto held = [] { return raw("PRAGMA wal_checkpoint(TRUNCATE)").front() == '1'; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        testsupport::TempWorkspace ws;
        rt::Table t{fixture::wks_decl()};
        t.create();
        t.open();
        fixture::fill(t, 1, rt::from_utf8("Accueil Étage 2 Nord")->c_str());
        t.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        {
            rt::ReadingTogether together;
            rt::View v(t, {"ASSETID", "WKSNAME"}, t.key("AS_KEY"));
            v.open();
            v.next();
            ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
            ASSERT_TRUE(held());
            switch (c.next) {
            case Next::read:
                EXPECT_TRUE(t.get_position(v.position())) << rt::table_error_text();
                break;
            case Next::get:
                t.field("ASSETID").set(1);
                t.get(t.key("AS_KEY"));
                EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
                break;
            case Next::write:
                fixture::fill(t, 2, rt::from_utf8("ACCUEIL étage 3")->c_str());
                t.add();
                EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
                break;
            case Next::wait: rt::yield_busy(); break;
            case Next::end_of_scope: break;
            }
            if (c.next != Next::end_of_scope) {
                EXPECT_EQ(held(), c.held);
            }
        }
        EXPECT_FALSE(held());
        t.close();
    }
}

// Only a repeated unique key is a duplicate; a write refused for another
// reason fails with the database's own words.
TEST_F(TableTest, AWriteRefusedForAnotherReasonThanAUniqueKeyIsNoDuplicate) {
    add(1, "PC1");
    add(2, "PC2");
    raw_exec(
        "CREATE TRIGGER held BEFORE INSERT ON FILEWKST WHEN NEW.ASSETID = 9 BEGIN SELECT RAISE(ABORT, 'held by a "
        "rule'); END;"
        "CREATE TRIGGER kept BEFORE UPDATE ON FILEWKST WHEN NEW.SERIALID = 'X' BEGIN SELECT RAISE(ABORT, 'kept by a "
        "rule'); END");
    fill(wks, 9, "PC9");
    wks.add();
    EXPECT_EQ(err(), rt::code::driver);
    EXPECT_NE(rt::table_error_text().find("held by a rule"), std::string::npos) << rt::table_error_text();
    EXPECT_EQ(rt::table_error_key(), -1);
    fill(wks, 3, "pc1");
    wks.add();
    EXPECT_EQ(err(), rt::code::duplicate);
    EXPECT_EQ(rt::table_error_key(), 2);  // NM_KEY

    wks.clear();
    wks.field("ASSETID").set(1);
    wks.get(wks.key("AS_KEY"));
    wks.field("SERIALID").set("X");
    wks.put();
    EXPECT_EQ(err(), rt::code::driver);
    EXPECT_NE(rt::table_error_text().find("kept by a rule"), std::string::npos) << rt::table_error_text();
    wks.field("SERIALID").set("Y");
    wks.field("WKSNAME").set("PC2");
    wks.put();
    EXPECT_EQ(err(), rt::code::duplicate);

    // A site's own unique index is none of the table's keys: its refusal is
    // the database's, not a duplicate of key -1.
    raw_exec("CREATE UNIQUE INDEX site_users ON FILEWKST (USRID) WHERE USRID <> ''");
    fill(wks, 7, "PC7");
    wks.field("USRID").set("ANN");
    wks.add();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    auto refused = [] {
        EXPECT_EQ(err(), rt::code::driver);
        EXPECT_NE(rt::table_error_text().find("UNIQUE constraint failed: FILEWKST.USRID"), std::string::npos)
            << rt::table_error_text();
        EXPECT_EQ(rt::table_error_key(), -1);
    };
    fill(wks, 8, "PC8");
    wks.field("USRID").set("ANN");
    wks.add();
    refused();
    fill(wks, 2, "");
    wks.get(wks.key("AS_KEY"));
    wks.field("USRID").set("ANN");
    wks.put();
    refused();
}
