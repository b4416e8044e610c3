// The file-upgrade library on a stored table of an older structure.
#include <gtest/gtest.h>

#include "runtime/table/table.h"
#include "runtime/table/upgrade.h"
#include "tests/runtime/table/upgrade_fixture.h"
#include "tests/support/tempdir.h"

namespace {

using fixture::new_devices;
using fixture::old_devices;

// Holds the status of the latest table call, so each check must come before the next call on a
// table.
int err() { return rt::table_error(); }

}  // namespace

namespace fixture {
// Leaves the table closed, so the caller can open or upgrade it through another declaration. The
// ASSERT macros return only from this helper, so a fatal failure here does not by itself stop the
// calling test.
void store_old(rt::Table& t) {
    t.create();
    t.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    for (int i = 1; i <= 3; ++i) {
        t.clear();
        t.field("ASSETID").set(i);
        t.field("COUNT").set(-1000 * i);
        t.field("NAME").set(fixture::numbered("Device", i));
        t.field("LOCATION").set(fixture::numbered("Printer room ", i));
        // The new structure has no GONE field and no alternate name leads to it, so this value has
        // nowhere to go in the upgrade.
        t.field("GONE").set("x");
        // Gives 12.34, 24.68 and 37.02, which all fit the two decimal places of the old SIZE.
        t.field("SIZE").set(12.34 * i);
        t.add();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
    }
    t.close();
}
}  // namespace fixture

namespace {
using fixture::store_old;

TEST(Upgrade, ConvertsByNameAndFormerNameWithTheAssignmentRules) {
    testsupport::TempWorkspace ws;
    rt::Table before{old_devices()};
    store_old(before);
    rt::Table dev{new_devices()};
    rt::upg_UsingFile("DEV", "FILEDEVC", dev, 5);
    // Needed before the upgrade: the old table has no TYPE field, so matching by name alone would
    // find no source for it.
    rt::upg_AlternateFieldName("DEV:TYPE", "DEV:LOCATION");
    dev.open();
    // The stored table is still version 4 while dev declares 5, so opening it fails until the
    // upgrade has run.
    EXPECT_EQ(err(), rt::code::layout);
    rt::upg_UpgradeFile(dev);
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    dev.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    ASSERT_TRUE(dev.get_position("-|2"));  // row ids are kept
    EXPECT_EQ(dev.field("ASSETID").integer(), 2);
    EXPECT_EQ(dev.field("COUNT").integer(), -2000);        // SHORT widened to LONG
    EXPECT_EQ(dev.field("NAME").text(), "Devi");            // STRING narrowed
    EXPECT_EQ(dev.field("TYPE").text(), "Printer room 2");  // the former name
    EXPECT_EQ(dev.field("ADDED").integer(), 0);             // a new field starts at 0
    EXPECT_DOUBLE_EQ(dev.field("SIZE").real(), 24.68);      // DECIMAL to REAL
    dev.clear();  // the keys were rebuilt, the new one too
    // The stored text is "Printer room 3"; the different letter case shows that the TY_KEY lookup
    // ignores case.
    dev.field("TYPE").set("printer ROOM 3");
    dev.get(dev.key("TY_KEY"));
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(dev.field("ASSETID").integer(), 3);
    dev.close();
    rt::upg_UpgradeFile(dev);  // nothing left to do
    EXPECT_EQ(err(), 0);
    before.open();  // the old declaration no longer fits
    EXPECT_EQ(err(), rt::code::layout);
}

TEST(Upgrade, LeavesAMissingTableMissingAndNeverTouchesANewerOne) {
    testsupport::TempWorkspace ws;
    rt::Table dev{new_devices()};
    rt::upg_UsingFile("DEV", "FILEDEVC", dev, 5);
    rt::upg_UpgradeFile(dev);
    EXPECT_EQ(err(), rt::code::missing);
    // Still missing after the upgrade call, which shows that the call did not create an empty
    // table.
    dev.open();
    EXPECT_EQ(err(), rt::code::missing);

    static const rt::TableDecl newer_decl = new_devices().like(
        {.label = "FILEDEVC", .prefix = "DEV", .version = 6});
    rt::Table newer{newer_decl};
    newer.create();
    dev.open();
    EXPECT_EQ(err(), rt::code::layout);
    EXPECT_NE(rt::table_error_text().find("newer"), std::string::npos);
    rt::upg_UpgradeFile(dev);
    EXPECT_EQ(err(), rt::code::layout);
    // Opening with the version 6 declaration succeeds only if the refused upgrade left the stored
    // structure alone.
    newer.open();
    EXPECT_EQ(err(), 0) << rt::table_error_text();
    newer.close();
}

TEST(Upgrade, ANarrowingThatRepeatsAUniqueKeyIsRefusedAndChangesNothing) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl wide{{.label = "FILECCPU", .prefix = "CPU", .version = 0},
                                    {rt::STRING("NAME", 10)},
                                    {rt::make_key("NM_KEY", {"NAME"}, rt::unique)}};
    static const rt::TableDecl narrow{{.label = "FILECCPU", .prefix = "CPU", .version = 1},
                                      {rt::STRING("NAME", 3)},
                                      {rt::make_key("NM_KEY", {"NAME"}, rt::unique)}};
    rt::Table w{wide};
    w.create();
    w.open();
    // Both names are distinct in ten characters, but cut to three they both become "ABC", which
    // the unique NM_KEY cannot hold twice.
    for (const char* n : {"ABC1", "ABC2"}) {
        w.field("NAME").set(n);
        w.add();
    }
    w.close();
    rt::Table n{narrow};
    rt::upg_UpgradeFile(n);
    EXPECT_EQ(err(), rt::code::layout);
    // The wide declaration must still open and find both rows, so the refusal came without a
    // partial conversion.
    w.open();
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(w.records(), 2);
    w.close();
}

}  // namespace
