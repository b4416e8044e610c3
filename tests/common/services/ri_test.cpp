// Deletes, updates and key cascades through vlmasset's rule table, with a
// second station as a separate process.
#include <gtest/gtest.h>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/work_tables.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/services/ri.h"
#include "programs/vlmasset/ri_rules.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "tests/common/services/ri_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using rt::testing::Driver;
using rifix::Open;
namespace b = rt::button;

const char* const kChanged = "This record was changed by another station.";

class RiTest : public ::testing::Test {
protected:
    void SetUp() override { ri::install_rules(vlmasset::ri_rules()); }
    testsupport::TempWorkspace ws;
    Driver d;
};

void add_workstation(const char* name, const char* serial) {
    rifix::add(FILEWKST, {{WKS.WKSNAME, name}, {WKS.SERIALID, serial}, {WKS.ASSETID, 1}});
}

// A second station changes the row between our read and our write: result
// 2, the warning of the caller's kind, and the other station's row in the buffer.
TEST_F(RiTest, AChangeByAnotherStationReReadsTheRecordAndWarnsAsTheFormAsks) {
    struct Case {
        const rt::TableDecl* table;
        rt::FieldRef name_field;
        rt::FieldRef text_field;
        rt::FieldRef asset;
        std::uint8_t fromform;
        const char* title;
        const char* text;
    };
    const Case cases[] = {
        {&FILEWKST, WKS.WKSNAME, WKS.SERIALID, WKS.ASSETID, 0, "Update Operation Error", kChanged},
        {&FILEIPAD, IPA.DEVNAME, IPA.MAKE, IPA.ASSETID, 1, "Record Was Not Updated",
         "This record was changed by another station. Those changes will now be displayed. Use the Ditto Button or "
         "Ctrl+' to recall your changes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->label());
        std::int32_t result = -1;
        std::string after;
        d.start([&] {
            Open open{c.table};
            rifix::add(*c.table, {{c.name_field, "ALPHA"}, {c.text_field, "OURS0"}, {c.asset, 3}});
            ASSERT_TRUE(rifix::find(*c.table, c.name_field, "ALPHA"));
            ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(c.name_field, "ALPHA", c.text_field, "THEIRS")), 0);
            rt::table(*c.table).field(c.text_field).set("MINE");
            result = ri::RIUPDATE(*c.table, c.fromform);
            after = rifix::text(*c.table, c.text_field);
        });
        const auto box = d.answer_message(b::Ok);
        EXPECT_EQ(box.title, c.title);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(after, "THEIRS");
    }
}

// Inside the caller's transaction nothing is shown: the warning waits for
// the caller's roll-back. An update in a transaction of its own joins the
// caller's, and its failure makes the caller's commit fail.
TEST_F(RiTest, InsideTheCallersTransactionTheWarningWaitsForTheRollBack) {
    struct Case {
        const rt::TableDecl* table;
        rt::FieldRef name_field;
        rt::FieldRef text_field;
        bool commit_holds;
    };
    const Case cases[] = {
        {&FILEWKST, WKS.WKSNAME, WKS.SERIALID, true},  // a plain put: nothing written, nothing to undo
        {&FILECSDB, CDB.CNAME, CDB.EMAIL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->label());
        std::int32_t result = -1;
        bool pending_in_transaction = false, committed = false;
        std::string after;
        d.start([&] {
            Open open{c.table};
            rifix::add(*c.table, {{c.name_field, "ALPHA"}, {c.text_field, "OURS0"}});
            rifix::find(*c.table, c.name_field, "ALPHA");
            rifix::peer(ws.path(), rifix::peer_set(c.name_field, "ALPHA", c.text_field, "THEIRS"));
            {
                rt::Transaction tx({&rt::table(*c.table)});
                rt::table(*c.table).field(c.text_field).set("MINE");
                result = ri::RIUPDATE(*c.table, 0);
                pending_in_transaction = rt::in_transaction() && ri::warning_pending();
                after = rifix::text(*c.table, c.text_field);
                committed = tx.commit();
            }
            ri::show_pending_warning();
        });
        EXPECT_EQ(d.answer_message(b::Ok).text, kChanged);
        EXPECT_TRUE(pending_in_transaction);
        EXPECT_EQ(result, 2);
        EXPECT_EQ(after, "THEIRS");
        EXPECT_EQ(committed, c.commit_holds);
    }
}

// Another station deletes ALPHA after this one read it and then read BETA:
// the failed re-read leaves no record to act on, so neither the update nor
// the delete touches BETA; the update warns as for a change by another station.
TEST_F(RiTest, ARecordAnotherStationDeletedIsNeitherWrittenNorTakenForAnother) {
    std::int32_t updated = -1, deleted = -1;
    bool reread = true;
    std::vector<std::string> left;
    d.start([&] {
        Open open{&FILEWKST};
        add_workstation("ALPHA", "S1");
        rifix::add(FILEWKST, {{WKS.WKSNAME, "BETA"}, {WKS.SERIALID, "S2"}, {WKS.ASSETID, 2}});
        rt::Table& t = rt::table(FILEWKST);
        ASSERT_TRUE(rifix::find(FILEWKST, WKS.WKSNAME, "ALPHA"));
        t.field(WKS.SERIALID).set("MINE");
        const std::string alpha = t.position();
        ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_delete(WKS.WKSNAME, "ALPHA")), 0);
        updated = ri::RIUPDATE(FILEWKST, 0);
        ASSERT_TRUE(rifix::find(FILEWKST, WKS.WKSNAME, "BETA"));  // the record last read
        reread = t.get_position(alpha);
        deleted = ri::RIDELETE(FILEWKST);
        t.clear();
        t.set();
        for (t.next(); rt::table_error() == 0; t.next())
            left.push_back(t.field(WKS.WKSNAME).text() + "/" + t.field(WKS.SERIALID).text());
    });
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_EQ(box.text, kChanged);
    box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Delete Operation Error");
    EXPECT_NE(box.text.find("FILEWKST"), std::string::npos) << box.text;
    EXPECT_EQ(updated, 1);  // not 2: there is no other station's version to show
    EXPECT_FALSE(reread);
    EXPECT_EQ(deleted, 1);
    EXPECT_EQ(left, std::vector<std::string>{"BETA/S2"});
}

TEST_F(RiTest, DeletesByRule) {
    d.start([&] {
        Open open{&FILEWKST, &FILECTHW, &FILETYHW, &FILECSDB};
        // Plain: deleted; already gone: warning 17.
        add_workstation("ALPHA", "S1");
        rifix::find(FILEWKST, WKS.WKSNAME, "ALPHA");
        EXPECT_EQ(ri::RIDELETE(FILEWKST), 0);
        EXPECT_EQ(rifix::count(FILEWKST), 0);
        EXPECT_EQ(ri::RIDELETE(FILEWKST), 1);
        // Restricted: refused while a model exists, deleted without one.
        rifix::add(FILECTHW, {{CHW.CATNUM, 5}, {CHW.CATNAME, "MAKER"}});
        rifix::add(FILECTHW, {{CHW.CATNUM, 6}, {CHW.CATNAME, "OTHER"}});
        rifix::add(FILETYHW, {{THW.CATNUM, 5}, {THW.TYNAME, "MODEL"}});
        rifix::find(FILECTHW, CHW.CATNUM, 5);
        EXPECT_EQ(ri::RIDELETE(FILECTHW), 1);
        rifix::find(FILECTHW, CHW.CATNUM, 6);
        EXPECT_EQ(ri::RIDELETE(FILECTHW), 0);
        EXPECT_EQ(rifix::count(FILECTHW), 1);
        // In a transaction.
        rifix::add(FILECSDB, {{CDB.CNUM, 1}, {CDB.CNAME, "CUSTOMER"}});
        rifix::find(FILECSDB, CDB.CNAME, "CUSTOMER");
        EXPECT_EQ(ri::RIDELETE(FILECSDB), 0);
        EXPECT_EQ(rifix::count(FILECSDB), 0);
        EXPECT_FALSE(rt::in_transaction());
        // A table without a delete procedure in this program.
        EXPECT_EQ(ri::RIDELETE(FILETMAS), 1);
    });
    EXPECT_EQ(d.answer_message(b::Ok).title, "Delete Operation Error");
    auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Referential Integrity Delete Error");
    EXPECT_NE(box.text.find("FILETYHW"), std::string::npos);
    EXPECT_EQ(d.answer_message(b::Ok).text, "The Procedure RIDELETE:FILETMAS has not been defined.");
}

TEST_F(RiTest, AManufacturersNewNumberReachesItsModelsOrNothingChanges) {
    std::vector<std::int64_t> counts;
    std::int32_t moved = -1, refused = -1;
    d.start([&] {
        Open open{&FILECTHW, &FILETYHW};
        rifix::add(FILECTHW, {{CHW.CATNUM, 5}, {CHW.CATNAME, "MAKER"}});
        rifix::add(FILETYHW, {{THW.CATNUM, 5}, {THW.TYNAME, "A"}});
        rifix::add(FILETYHW, {{THW.CATNUM, 5}, {THW.TYNAME, "B"}});
        rifix::add(FILETYHW, {{THW.CATNUM, 7}, {THW.TYNAME, "B"}});
        rifix::find(FILECTHW, CHW.CATNUM, 5);
        const ri::Snapshot snap = ri::RISNAP(FILECTHW);
        CHW->CATNUM = 9;
        moved = ri::RIUPDATE(FILECTHW, 0, snap);
        counts = {rifix::count(FILETYHW, THW.CATNUM, 9), rifix::count(FILETYHW, THW.CATNUM, 5),
                  rifix::count(FILETYHW, THW.CATNUM, 7)};
        // 9 to 7 would give two models "B" under 7: the write of the second
        // fails, and the manufacturer and every model keep 9.
        rifix::find(FILECTHW, CHW.CATNUM, 9);
        const ri::Snapshot again = ri::RISNAP(FILECTHW);
        CHW->CATNUM = 7;
        refused = ri::RIUPDATE(FILECTHW, 0, again);
        counts.push_back(rifix::count(FILETYHW, THW.CATNUM, 9));
        counts.push_back(rifix::count(FILECTHW, CHW.CATNUM, 9));
    });
    // The box waits for the person after the roll-back: another station can write meanwhile.
    EXPECT_EQ(rifix::peer(ws.path(), rifix::peer_set(CHW.CATNAME, "MAKER", CHW.CATNAME, "MAKER2")), 0);
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Update Operation Error");
    EXPECT_NE(box.text.find("FILETYHW"), std::string::npos);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{2, 0, 1, 2, 1}));
}

TEST_F(RiTest, APurchaseRequestsNewNumberReachesAllItsLines) {
    std::int32_t result = -1;
    std::vector<std::int64_t> counts;
    d.start([&] {
        Open open{&FILEPRSM, &FILEPRDT};
        rifix::add(FILEPRSM, {{PSM.PRNUM, 40}});
        for (const char* item : {"DISK", "CABLE", "SCREEN"})
            rifix::add(FILEPRDT, {{PDT.PRNUM, 40}, {PDT.ITMNAME, item}});
        rifix::add(FILEPRDT, {{PDT.PRNUM, 39}, {PDT.ITMNAME, "OTHER"}});
        rifix::find(FILEPRSM, PSM.PRNUM, 40);
        const ri::Snapshot snap = ri::RISNAP(FILEPRSM);
        PSM->PRNUM = 41;
        result = ri::RIUPDATE(FILEPRSM, 0, snap);
        counts = {rifix::count(FILEPRDT, PDT.PRNUM, 41), rifix::count(FILEPRDT, PDT.PRNUM, 40),
                  rifix::count(FILEPRDT, PDT.PRNUM, 39)};
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(counts, (std::vector<std::int64_t>{3, 0, 1}));
}

// Another station holds the table in a transaction for longer than the 2
// seconds a framed update waits: warning 34, nothing written.
TEST_F(RiTest, ATransactionThatCannotBeginWritesNothing) {
    std::int32_t result = -1;
    std::string stored;
    d.start([&] {
        Open open{&FILECSDB};
        rifix::add(FILECSDB, {{CDB.CNUM, 1}, {CDB.CNAME, "CUSTOMER"}, {CDB.EMAIL, "old"}});
        rifix::find(FILECSDB, CDB.CNAME, "CUSTOMER");
        const pid_t holder = rifix::start_peer(ws.path(), {"hold", "FILECSDB", "4000"});
        ASSERT_TRUE(rifix::wait_for_file(ws.path() / "held"));
        rt::table(FILECSDB).field(CDB.EMAIL).set("new");
        result = ri::RIUPDATE(FILECSDB, 0);
        rifix::wait_peer(holder);
        rifix::find(FILECSDB, CDB.CNAME, "CUSTOMER");
        stored = rifix::text(FILECSDB, CDB.EMAIL);
    });
    const auto box = d.answer_message(b::Ok);
    EXPECT_EQ(box.title, "Transaction Framing Error");
    EXPECT_NE(box.text.find("update transaction on FILECSDB"), std::string::npos) << box.text;
    EXPECT_EQ(result, 1);
    EXPECT_EQ(stored, "old");
}

// A rule of another program's table: deleting a manufacturer deletes its
// models first, in the same transaction.
TEST_F(RiTest, ACascadingDeleteRemovesTheDependentRowsFirst) {
    static constexpr ri::Link models{CIV.CATNUM, TIV.CATNUM, TIV_CAT_KEY};
    static constexpr ri::Rule rules[] = {
        {&FILECTIV, ri::Delete::cascade, CIV_CAT_KEY, ri::Update::plain, CIV_CAT_KEY, &models}};
    ri::install_rules(rules);
    std::vector<std::int64_t> counts;
    d.start([&] {
        Open open{&FILECTIV, &FILETYIV};
        rifix::add(FILECTIV, {{CIV.CATNUM, 3}, {CIV.CATNAME, "MAKER"}});
        for (const char* m : {"A", "B", "C"}) rifix::add(FILETYIV, {{TIV.CATNUM, 3}, {TIV.TYNAME, m}});
        rifix::add(FILETYIV, {{TIV.CATNUM, 4}, {TIV.TYNAME, "A"}});
        rifix::find(FILECTIV, CIV.CATNUM, 3);
        counts = {ri::RIDELETE(FILECTIV), rifix::count(FILECTIV), rifix::count(FILETYIV, TIV.CATNUM, 3),
                  rifix::count(FILETYIV, TIV.CATNUM, 4)};
    });
    EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 0, 0, 1}));
}

// The installed table is checked whole: what a handle cannot rule out is a
// key or field of another table, or a link that cannot be read.
TEST(RiRules, VlmassetsTableIsSoundAndFaultsOfATableAreNamed) {
    EXPECT_EQ(ri::check_rules(vlmasset::ri_rules()), std::vector<std::string>{});

    static constexpr ri::Link other_parent{CSW.CATNUM, THW.CATNUM, THW_CAT_KEY};
    static constexpr ri::Link mixed{CIV.CATNUM, THW.CATNUM, TSW_CAT_KEY};
    static constexpr ri::Link not_led{CPU.CATNUM, THW.TYNUM, THW_CAT_KEY};
    static constexpr ri::Link by_name{CDV.CATNAME, CHW.CATNAME, CHW_NM_KEY};
    static constexpr ri::Rule faulty[] = {
        {&FILEWKST, ri::Delete::plain, PRT_NM_KEY, ri::Update::plain, WKS_NM_KEY},
        {&FILEWKST, ri::Delete::plain, {}, ri::Update::plain, MOD_NM_KEY},
        {&FILECTHW, ri::Delete::restricted, CHW_CAT_KEY, ri::Update::plain, {}, &other_parent, true},
        {&FILECTSW, ri::Delete::cascade, {}, ri::Update::plain, {}},
        {&FILECTIV, ri::Delete::restricted, {}, ri::Update::plain, {}, &mixed},
        {&FILECCPU, ri::Delete::restricted, {}, ri::Update::plain, {}, &not_led},
        {&FILECDEV, ri::Delete::none, {}, ri::Update::plain, {}, &by_name, true},
    };
    EXPECT_EQ(ri::check_rules(faulty), (std::vector<std::string>{
                                           "FILEWKST: delete key PRT:NM_KEY of another table",
                                           "FILEWKST: a second rule for the table",
                                           "FILEWKST: update key MOD:NM_KEY of another table",
                                           "FILECTHW: link field CATNUM of another table",
                                           "FILECTSW: a restricted, cascading or key-cascading rule without a link",
                                           "FILECTIV: link key TSW:CAT_KEY of another table than its field CATNUM",
                                           "FILECCPU: link key THW:CAT_KEY is not led by TYNUM",
                                           "FILECDEV: link fields that are not whole numbers",
                                       }));
#ifndef NDEBUG
    // A debug build refuses to start on such a table.
    EXPECT_DEATH(ri::install_rules(faulty), "delete key PRT:NM_KEY of another table");
#endif
}

}  // namespace
