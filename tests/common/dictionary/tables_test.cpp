// The dictionary's tables in the table layer: every table created, reopened
// and round-tripped, and the key rules on real declarations.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/dictionary/catalog.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/users.h"
#include "runtime/table/table.h"
#include "runtime/values/fixed.h"
#include "tests/support/tempdir.h"

// A table declared as the dictionary's are, with an internal index after its keys.
#define FIXTURE_TABLE(T) T(FIXTURE, FIX, FIXTURE_Record, FIXTURE_FIELDS, FIXTURE_KEYS, VLM_NO_MEMOS, SHARED, NONE, 0)
// One list of fields serves both the record struct and the table declaration, so the two cannot
// drift apart. In the key list below, the minus before NUM makes that component descending, and
// INDEX in place of UNIQUE makes it an internal index.
#define FIXTURE_FIELDS(F) \
    F(NUM, LONG)          \
    F(NAME, STRING(20))
VLM_RECORD(FIXTURE_Record, FIXTURE_FIELDS)
#define FIXTURE_KEYS(K)                             \
    K(FIX, NM_KEY, UNIQUE, NOCASE, PRIMARY, NAME) \
    K(FIX, NUM_IDX, INDEX, NOCASE, NOPRIM, -NUM)
FIXTURE_TABLE(VLM_DECLARE_TABLE)
FIXTURE_TABLE(VLM_DEFINE_TABLE)

namespace {

// A value in every field that differs from field to field.
void fill(const rt::TableDecl& t, char* rec) {
    // Reserved bytes and memos are skipped below, so they keep the cleared state and can be
    // compared after reading.
    dict::clear_record(t, rec);
    for (const rt::TableDecl::Field& f : t.record_fields()) {
        const int n = t.index_of(f) + 1;
        char* p = rec + f.offset;
        // The values are picked to show damage. With n = 3 a SHORT holds -3, which needs its sign,
        // a LONG 100003, which does not fit in 16 bits, and a REAL 3.25, which binary holds
        // exactly. A string starts with a byte above 127, so a change of character set on the way
        // would be noticed.
        switch (f.type) {
        case rt::FieldType::BYTE: rt::store<std::uint8_t>(p, static_cast<std::uint8_t>(n)); break;
        case rt::FieldType::SHORT: rt::store<std::int16_t>(p, static_cast<std::int16_t>(-n)); break;
        case rt::FieldType::LONG: rt::store<std::int32_t>(p, 100000 + n); break;
        case rt::FieldType::REAL: rt::store<double>(p, n + 0.25); break;
        case rt::FieldType::DECIMAL: rt::pack_decimal(p, f.width, n); break;
        case rt::FieldType::STRING: rt::put_string(p, f.width, std::string("\xe9") + std::to_string(n)); break;
        case rt::FieldType::RESERVED:
        case rt::FieldType::MEMO: break;
        }
    }
}

TEST(DictionaryTables, EveryTableIsCreatedReopenedAndRoundTripsARecord) {
    testsupport::TempWorkspace ws;
    for (const rt::TableDecl* t : dict::all_tables()) {
        SCOPED_TRACE(t->label());
        rt::Table& table = rt::table(*t);
        // create() makes the table and open() is still needed before a record can be added. The
        // error is read after each step, since it is reported through table_error() and not by the
        // call.
        table.create();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        table.open();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();

        fill(*t, table.record());
        // A copy taken before the add, so the later comparison does not depend on the buffer,
        // which is cleared and read into again.
        std::vector<char> written(table.record(), table.record() + t->record_length());
        // Memos lie outside the copied record bytes, so they are filled to their full width here
        // and compared as text after reading.
        for (const rt::TableDecl::Field& m : t->memos())
            table.field(m.name).set(std::string(static_cast<std::size_t>(m.width), 'm'));
        table.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        table.close();

        table.open();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        // Wipes the buffer, so that a match below can come only from what next() read.
        table.clear();
        // set() without a key starts at the beginning of the table; the record itself arrives with
        // next().
        table.set();
        table.next();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
        EXPECT_EQ(std::memcmp(table.record(), written.data(), written.size()), 0);
        for (const rt::TableDecl::Field& m : t->memos())
            EXPECT_EQ(table.field(m.name).text(), std::string(static_cast<std::size_t>(m.width), 'm'));
        EXPECT_EQ(table.records(), 1);
        table.close();
    }
}

// Fills a workstation whose unique keys other than the IP address differ per number.
void workstation(int n, double ip) {
    // The table has one record buffer, so whatever the last call left in it has to go first.
    dict::clear_record(FILEWKST, &*WKS);
    WKS->WKSNAME = "WS" + std::to_string(n);
    WKS->ASSETID = n;
    WKS->SERIALID = "SER" + std::to_string(n);
    WKS->IPADDRESS = ip;
}

TEST(DictionaryTables, WorkstationsWithoutAddressStandSideBySideAndADuplicateAddressIsNamed) {
    testsupport::TempWorkspace ws;
    rt::Table& t = rt::table(FILEWKST);
    t.create();
    t.open();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    // Two workstations with the address 0 are both accepted although the address key refuses
    // duplicates: a zero address does not enter that key.
    workstation(1, 0);
    t.add();
    EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
    workstation(2, 0);
    t.add();
    EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
    // Larger than a 32-bit integer can hold, but exact in a double.
    workstation(3, 10000000001.0);
    t.add();
    EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();

    workstation(4, 10000000001.0);
    t.add();
    EXPECT_EQ(rt::table_error(), rt::code::duplicate);
    // The text must name the key that was violated, since a workstation has several unique ones.
    EXPECT_NE(rt::table_error_text().find("WKS:IP_KEY"), std::string::npos) << rt::table_error_text();
    // The refused add leaves no record behind.
    EXPECT_EQ(t.records(), 3);

    // Only the one with an address is listed through the address key.
    int listed = 0;
    t.set(WKS_IP_KEY);
    // The walk ends when next() reports an error, which is also how the end of the table is told.
    for (t.next(); rt::table_error() == 0; t.next()) {
        ++listed;
        EXPECT_EQ(t.field(WKS.SERIALID).text(), "SER3");
    }
    EXPECT_EQ(listed, 1);
#ifndef NDEBUG
    // This style runs the test program again for each death check. The checks stand only in builds
    // without NDEBUG.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(t.field(MTR.USRID), "FILEWKST has no field MTR:USRID");
    EXPECT_DEATH(t.get(MTR_NM_KEY), "FILEWKST has no key MTR:NM_KEY");
#endif
    t.close();
}

TEST(DictionaryTables, UserIdKeyKeepsCaseWhileACaseFreeKeyRefusesIt) {
    testsupport::TempWorkspace ws;
    rt::Table& usr = rt::table(FILEUSER);
    usr.create();
    usr.open();
    // The two ids differ only in case, and both adds have to succeed.
    for (const auto& [num, id] : {std::pair{1, "ANN"}, std::pair{2, "ann"}}) {
        dict::clear_record(FILEUSER, &*USR);
        USR->USRNUM = num;
        USR->USERID = id;
        USR->UNAME = std::string("User ") + id;
        usr.add();
        EXPECT_EQ(rt::table_error(), 0) << id << ": " << rt::table_error_text();
    }
    dict::clear_record(FILEUSER, &*USR);
    // get() looks up the value that stands in the key's field of the buffer. "Ann" equals neither
    // stored id, so nothing is found.
    USR->USERID = "Ann";
    usr.get(USR_UN_KEY);
    EXPECT_EQ(rt::table_error(), rt::code::not_found);
    USR->USERID = "ann";
    usr.get(USR_UN_KEY);
    ASSERT_EQ(rt::table_error(), 0);
    // The number proves that the exact spelling was found and not the record of "ANN".
    EXPECT_EQ(USR->USRNUM, 2);
    usr.close();

    rt::Table& stp = rt::table(FILESTUP);
    stp.create();
    stp.open();
    dict::clear_record(FILESTUP, &*STP);
    STP->CMPNUM = 1;
    STP->CMPNAME = "Example Company";
    stp.add();
    EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
    // The number changes too, so the name alone can cause the duplicate.
    STP->CMPNUM = 2;
    STP->CMPNAME = "EXAMPLE COMPANY";
    stp.add();
    EXPECT_EQ(rt::table_error(), rt::code::duplicate);
    EXPECT_NE(rt::table_error_text().find("STP:NM_KEY"), std::string::npos) << rt::table_error_text();
    stp.close();
}

TEST(DictionaryTables, ArchivedTicketsListNewestFirst) {
    testsupport::TempWorkspace ws;
    rt::Table& clp = rt::table(FILECLPT);
    clp.create();
    clp.open();
    struct Ticket {
        int number, date, time;
    };
    // Entered out of order on purpose. By descending date, 160002 comes first with tickets 3 and
    // 2, where the later time 900 goes before 100; then follow 160000 with ticket 1 and 159999
    // with ticket 4.
    for (const Ticket& k : {Ticket{1, 160000, 500}, Ticket{2, 160002, 100}, Ticket{3, 160002, 900}, Ticket{4, 159999, 1}}) {
        dict::clear_record(FILECLPT, &*CLP);
        CLP->SUPNUM = k.number;
        CLP->OPNDATE = k.date;
        CLP->OPNTIME = k.time;
        clp.add();
        ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    std::vector<int> order;
    clp.set(CLP_DATE_KEY);
    for (clp.next(); rt::table_error() == 0; clp.next()) order.push_back(CLP->SUPNUM);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 1, 4}));
    clp.close();
}

TEST(DictionaryTables, AnInternalIndexOrdersWithoutBeingAKey) {
    ASSERT_EQ(FIXTURE.keys().size(), 2u);
    EXPECT_TRUE(FIX_NUM_IDX.decl().internal);
    EXPECT_FALSE(FIX_NUM_IDX.decl().unique);
    EXPECT_FALSE(FIX_NM_KEY.decl().internal);

    testsupport::TempWorkspace ws;
    rt::Table& t = rt::table(FIXTURE);
    t.create();
    t.open();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    for (const auto& [num, name] : {std::pair{5, "a"}, std::pair{9, "b"}, std::pair{5, "c"}}) {
        // Both fields are set each time, so no clearing is needed between the records.
        FIX->NUM = num;
        FIX->NAME = name;
        t.add();
        EXPECT_EQ(rt::table_error(), 0) << rt::table_error_text();
    }
    std::vector<int> order;
    t.set(FIX_NUM_IDX);
    for (t.next(); rt::table_error() == 0; t.next()) order.push_back(FIX->NUM);
    // Descending, and the value 5 appears twice because the index takes duplicates. Only NUM is
    // recorded, so the order of the two equal entries is left open.
    EXPECT_EQ(order, (std::vector<int>{9, 5, 5}));
    t.close();
}

// Works on the record buffers alone: no table is created or opened, so no workspace is needed.
TEST(DictionaryTables, AnOpenCallIsArchivedWholeWithItsMemo) {
    dict::clear_record(FILECSRV, &*CSR);
    CSR->CALLNUM = 77;
    CSR->CUSTNAME = "Ann Example";
    // A memo is not part of the record struct's bytes, so it is set through its field handle.
    rt::field(CSR.PROBDESC).set("The printer prints blank pages.");
    // The target comes first, the source second. The memo must travel along with the record, which
    // assigning the structs alone would not show.
    dict::copy_whole(FILECLRV, FILECSRV);
    EXPECT_EQ(CLV->CALLNUM, 77);
    EXPECT_EQ(CLV->CUSTNAME.str(), "Ann Example");
    EXPECT_EQ(rt::table(FILECLRV).field(CLV.PROBDESC).text(), "The printer prints blank pages.");
    EXPECT_EQ(CLV.PROBDESC.decl().type, rt::FieldType::MEMO);
    // Tables with different layouts end the program instead of copying. Unlike the checks on
    // foreign fields above, this one is expected in every build.
    EXPECT_DEATH(dict::copy_whole(FILECLRV, FILECSPT), "differ in layout");
}

} // namespace
