// The asset tables' maps and the document counter.
#include <gtest/gtest.h>

#include <string>

#include "common/dictionary/devices.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/users.h"
#include "common/steps/asset_tables.h"
#include "common/steps/counters.h"
#include "runtime/table/table.h"
#include "tests/support/tempdir.h"

namespace {

// Every asset table's map names its own fields; the fields a table lacks
// are left out, never taken from a field of another name.
TEST(AssetTables, EachMapNamesItsTablesFieldsAndLeavesOutWhatItLacks) {
    steps::check_asset_tables();
    struct Case {
        const rt::TableDecl* table;
        const char* kind;
        rt::FieldRef name;
        bool ip, customer, client;
    };
    const Case cases[] = {
        {&FILESRVR, "Server", SVR.SVRNAME, true, false, false},
        {&FILEHUBS, "Hub", HUB.HUBNAME, true, false, false},
        {&FILEWKST, "Workstation", WKS.WKSNAME, true, true, true},
        {&FILEMNTR, "Monitor", MTR.MTRNAME, false, true, true},
        {&FILEPRTR, "Printer", PRT.PRTNAME, true, true, true},
        {&FILEMODM, "Modem", MOD.MODNAME, true, true, true},
        {&FILEDEVC, "Device", DEV.DEVNAME, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table->label());
        const steps::AssetFields& m = steps::asset_fields(*c.table);
        EXPECT_STREQ(m.kind, c.kind);
        EXPECT_EQ(m.NAME, c.name);
        for (const rt::FieldRef& f : {m.ASSETID, m.MAKE, m.MODEL, m.SERIALID, m.INASSET, m.SYSNAME, m.DEPTID, m.DEPTNAME})
            EXPECT_EQ(f.table, c.table);
        EXPECT_EQ(m.ASSETID.decl().name, "ASSETID");
        EXPECT_EQ(m.DEPTNAME.decl().name, "DEPTNAME");
        EXPECT_EQ(m.IPADDRESS.has_value(), c.ip);
        EXPECT_EQ(m.CUSTID.has_value(), c.customer);
        EXPECT_EQ(m.CUSTNAME.has_value(), c.customer);
        EXPECT_EQ(m.WKSID.has_value(), c.client);
        if (c.customer) {
            EXPECT_EQ(m.CUSTNAME->decl().name, "CUSTNAME");
        }
    }
    EXPECT_EQ(*steps::asset_fields(FILEWKST).IPADDRESS, WKS.IPADDRESS);
}

// A table registered with a field it does not have is named with the field.
TEST(AssetTables, AMissingFieldIsNamedWithItsTable) {
    std::string problem;
    EXPECT_FALSE(steps::build_asset_fields({&FILEMNTR, "Monitor", "MTRNAME"}, problem));
    EXPECT_EQ(problem, "FILEMNTR has no field IPADDRESS");
    EXPECT_FALSE(steps::build_asset_fields({&FILEHUBS, "Hub", "HUBNAME", steps::AssetTable::client}, problem));
    EXPECT_EQ(problem, "FILEHUBS has no field CUSTID");
    EXPECT_FALSE(steps::build_asset_fields({&FILEWKST, "Workstation", "WKSNAM"}, problem));
    EXPECT_EQ(problem, "FILEWKST has no field WKSNAM");
}

// Each number is written before it is given; inside a caller's transaction
// it holds only when that one commits; no profile row, no number.
TEST(DocumentCounter, TakesTheNextNumberInATransactionOfItsOwnOrTheCallers) {
    testsupport::TempWorkspace ws;
    rt::Table& stp = rt::table(FILESTUP);
    stp.create();
    stp.open();
    EXPECT_FALSE(steps::next_number(STP.COUNTAST));  // no company profile yet
    stp.clear();
    STP->COUNTAST = 100;
    STP->COUNTRQT = 7;
    stp.add();
    ASSERT_EQ(rt::table_error(), 0);
    EXPECT_EQ(steps::next_number(STP.COUNTAST), 101);
    EXPECT_EQ(steps::next_number(STP.COUNTAST), 102);
    EXPECT_EQ(steps::next_number(STP.COUNTRQT), 8);
    {
        rt::Transaction outer({&stp});
        ASSERT_TRUE(outer);
        EXPECT_EQ(steps::next_number(STP.COUNTAST), 103);
    }  // rolled back, and the number with it
    EXPECT_EQ(steps::next_number(STP.COUNTAST), 103);
    stp.clear();
    stp.set();
    stp.next();
    EXPECT_EQ(STP->COUNTAST, 103);
    EXPECT_EQ(STP->COUNTRQT, 8);
    stp.close();
}

}  // namespace
