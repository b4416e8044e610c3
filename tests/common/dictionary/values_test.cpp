// Program-wide data, value conventions and copies between differing layouts.
#include <gtest/gtest.h>

#include <cstring>

#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/users.h"
#include "common/dictionary/values.h"
#include "runtime/values/datetime.h"

namespace {

// Checks the program-wide records and the dict helpers that work on them: clearing, the numeric
// form of IP addresses, audit stamps and copies matched by field name. Records declared in a test
// are cleared before use. USER_GROUP and the time source are shared by the whole program, so the
// test that sets them also resets them. The opening checks read the program data before any
// clearing here, so they depend on no earlier test leaving values behind.
TEST(DictionaryProgramData, StartsBlankAndUserGroupIsTheFirst70BytesOfAUser) {
    EXPECT_EQ(UNAME_HLD.raw(), std::string(40, ' '));
    EXPECT_TRUE(CLIENTID.blank());
    EXPECT_TRUE(USER_GROUP.UNAME.blank());
    EXPECT_EQ(USER_GROUP.USRNUM, 0);
    EXPECT_EQ(GLOBALREQUEST, 0);
    EXPECT_EQ(dict::USED(FILEUSER), 0);

    ++dict::USED(FILEUSER);
    COMPNAME = "Example Company";
    dict::clear_program_data();
    EXPECT_EQ(dict::USED(FILEUSER), 0);
    EXPECT_TRUE(COMPNAME.blank());

    static_assert(sizeof(UserGroup) == 70);
    // Offset 62 leaves USRID the last 8 of the 70 bytes.
    EXPECT_EQ(dict::user_group_decl().field("USRID")->offset, 62);
    EXPECT_EQ(dict::user_group_decl().field("UNAME")->offset, USR.UNAME.decl().offset);
}

TEST(DictionaryValues, IpAddressesAreTwelveDigitNumbers) {
    struct Case {
        const char* text;
        double held;
    };
    const Case cases[] = {
        {"10.1.2.3", 10001002003.0},
        {"255.255.255.255", 255255255255.0},
        {"10.0.0.1", 10000000001.0},
        {"0.0.0.1", 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(dict::ip_from_text(c.text), c.held);
        EXPECT_EQ(dict::ip_text(c.held), c.text);
    }
    EXPECT_EQ(dict::ip_text(0), "");
    EXPECT_EQ(dict::ip_parts(10256000001.0), std::nullopt);  // a part above 255
    EXPECT_EQ(dict::ip_parts(-1), std::nullopt);
    for (const char* bad : {"10.0.0", "10.0.0.256", "10.0.0.1.", "a.b.c.d", "10..0.1", "1000.0.0.1"})
        EXPECT_EQ(dict::ip_from_text(bad), std::nullopt) << bad;
    // Building from parts reports a part out of range as 0, where parsing text gives nullopt.
    EXPECT_EQ(dict::ip_value(1, 2, 3, 300), 0);
}

TEST(DictionaryValues, AuditStampTakesTheSignedOnUserInEachForm) {
    // A fixed clock keeps the stamp and the later today() and clock() calls from straddling a tick
    // or midnight.
    rt::set_time_source([] { return std::chrono::system_clock::time_point{} + std::chrono::hours(24 * 20000 + 10); });
    dict::clear_program_data();
    USER_GROUP.USRNUM = 7;
    USER_GROUP.USERID = "ANN";
    USER_GROUP.UNAME = "Ann Example";

    FILEWKST_Record wks;
    dict::clear_record(FILEWKST, &wks);
    dict::stamp_audit(FILEWKST, &wks);
    EXPECT_EQ(wks.USRDATE, rt::today());
    EXPECT_EQ(wks.USRTIME, rt::clock());
    // Rules out a match of two zero dates above.
    EXPECT_NE(wks.USRDATE, 0);
    EXPECT_EQ(wks.USRID.str(), "ANN");

    FILEIVHW_Record ihw;  // USRID holds the name
    dict::clear_record(FILEIVHW, &ihw);
    dict::stamp_audit(FILEIVHW, &ihw);
    EXPECT_EQ(ihw.USRID.str(), "Ann Example");

    FILESYSM_Record sys;  // USRID holds the number, USRNAME the name
    dict::clear_record(FILESYSM, &sys);
    dict::stamp_audit(FILESYSM, &sys);
    EXPECT_EQ(sys.USRID, 7);
    EXPECT_EQ(sys.USRNAME.str(), "Ann Example");
    rt::set_time_source({});
    dict::clear_program_data();
}

TEST(DictionaryValues, CacheToMasterCopiesByNameKeepingFaxAndExtensionApart) {
    FILECUST_Record cus;
    dict::clear_record(FILECUST, &cus);
    cus.CNUM = 1234;
    cus.CNAME = "Ann Example";
    cus.CEXTEND = 42;
    // This exceeds 4294967295, so a copy passing through a 32-bit integer would change it.
    cus.CFAX.set_units(5551234567);
    FILECSDB_Record cdb;
    dict::clear_record(FILECSDB, &cdb);
    // The destination comes first, then the source.
    EXPECT_GT(dict::copy_by_name(FILECSDB, &cdb, FILECUST, &cus), 30);
    EXPECT_EQ(cdb.CNUM, 1234);
    EXPECT_EQ(cdb.CNAME.str(), "Ann Example");
    EXPECT_EQ(cdb.CEXTEND, 42);
    EXPECT_EQ(cdb.CFAX.units(), 5551234567);
}

TEST(DictionaryValues, CopyByNameConvertsBetweenTypes) {
    // STP:CMPZIP is a LONG, CUS:CZIP a DECIMAL(5,0); names and types differ by table.
    FILESTUP_Record stp;
    dict::clear_record(FILESTUP, &stp);
    stp.CMPNUM = 3;
    stp.CMPNAME = "A company name longer than the user record holds it";
    FILEUSER_Record usr;
    dict::clear_record(FILEUSER, &usr);
    dict::copy_by_name(FILEUSER, &usr, FILESTUP, &stp);
    EXPECT_EQ(usr.CMPNUM, 3);
    // The 51-character name is cut to 40, ending in "user reco".
    EXPECT_EQ(usr.CMPNAME.str(), std::string("A company name longer than the user record holds it").substr(0, 40));
    EXPECT_TRUE(usr.UNAME.blank());  // not in the source: left as it was
}

} // namespace
