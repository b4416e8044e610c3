// Every declaration against the figures of the shared file format.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "common/dictionary/catalog.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"

namespace {

// One field as the file format lists it. The type is the text that rt::type_name gives, and the
// offset is the one before any widening.
struct FieldFig {
    const char* name;
    const char* type;
    int offset;
};
// With same_as filled, the fields are taken from the figure of that label, while the length is
// still read from this entry.
struct LayoutFig {
    const char* label;
    int length;
    const char* same_as;
    std::vector<FieldFig> fields;
};

// The field list is a braced list with commas of its own, which the preprocessor would split into
// separate arguments; the variadic part takes them all and puts them back together. The comma at
// the end separates the entries of the vector.
#define LAYOUT(label, length, same, ...) LayoutFig{label, length, same, __VA_ARGS__},
const std::vector<LayoutFig> figures = {
#include "tests/common/dictionary/layout_figures.inc"
};
#undef LAYOUT

// Throws for an unknown label, so a wrong same_as ends the test with the label in the message. The
// loan is followed for one step only, so same_as has to name a figure that lists its own fields.
const LayoutFig& figure(const std::string& label) {
    for (const LayoutFig& f : figures)
        if (label == f.label) return f;
    throw std::runtime_error("no figure for " + label);
}

// The deliberate widenings, SHORT to LONG: each moves the fields after it 2 bytes on.
const std::set<std::string> expected_widenings = {
    "HBA:HUBID", "HBA:DEVID", "IPA:INASSET", "RQT:REQNUM", "CLQ:REQNUM", "CSP:REQNUM", "CLP:REQNUM",
    // work tables rebuilt by each run: their counts
    "TAS:COUNTSVR", "TAS:COUNTHUB", "TAS:COUNTWKS", "TAS:COUNTMTR", "TAS:COUNTPRT", "TAS:COUNTMOD", "TAS:COUNTDEV",
    "THI:ASGNQTY", "TSI:ASGNQTY",
    "TDP:OPN_ISSUE", "TDP:CLO_ISSUE", "TDP:DISP1", "TDP:DISP2", "TDP:DISP3", "TDP:DISP4", "TDP:DISP5",
    "TCS:OPN_ISSUE", "TCS:CLO_ISSUE", "TCS:DISP1", "TCS:DISP2", "TCS:DISP3", "TCS:DISP4", "TCS:DISP5",
    "TCT:OPN_ISSUE", "TCT:CLO_ISSUE", "TCT:DISP1", "TCT:DISP2", "TCT:DISP3", "TCT:DISP4", "TCT:DISP5",
    "TUS:OPN_ISSUE", "TUS:CLO_ISSUE", "TUS:DISP1", "TUS:DISP2", "TUS:DISP3", "TUS:DISP4", "TUS:DISP5",
    "TSM:OPN_ISSUE", "TSM:CLO_ISSUE", "TSM:TOTAL_DAYS", "TSM:DISP1", "TSM:DISP2", "TSM:DISP3", "TSM:DISP4",
    "TSM:DISP5", "TSM:DISP6", "TSM:DISP7", "TSM:DISP8", "TSM:DISP9", "TSM:DISP0",
};
// Beside them in the list: the export of the archived requests keeps its
// request numbers as wide as the archive.
const std::string kExportWidening = "ERQ:REQNUM";

// shift is the number of bytes by which widenings have moved the fields so far. FILERQST shows it:
// REQNUM grows from 2 to 4 bytes, so OPNDATE moves from 2 to 4 and the record from 470 to 472
// bytes.
TEST(DictionaryLayout, EveryTableMatchesTheFiguresWithItsWidenings) {
    ASSERT_EQ(figures.size(), 71u);
    // With 71 figures, 71 tables and each figure's label found below, no table is left without a
    // figure, provided no label is listed twice.
    ASSERT_EQ(dict::all_tables().size(), 71u);
    std::set<std::string> widened_seen;
    for (const LayoutFig& fig : figures) {
        SCOPED_TRACE(fig.label);
        const rt::TableDecl* t = dict::find_table(fig.label);
        ASSERT_NE(t, nullptr);
        const LayoutFig& base = *fig.same_as ? figure(fig.same_as) : fig;
        // Fatal, because the loop reads both lists with the same index.
        ASSERT_EQ(t->record_fields().size(), base.fields.size());
        int shift = 0;
        for (std::size_t i = 0; i < base.fields.size(); ++i) {
            const rt::TableDecl::Field& f = t->fields()[i];
            const FieldFig& want = base.fields[i];
            SCOPED_TRACE(want.name);
            EXPECT_EQ(f.name, want.name);
            // Checked before shift can grow, since a widened field stays where it was and moves
            // only those after it.
            EXPECT_EQ(f.offset, want.offset + shift);
            // The figure keeps the old type and the declaration has the new one, so both are named
            // here instead of being compared with each other.
            if (f.widened) {
                EXPECT_STREQ(want.type, "SHORT");
                EXPECT_EQ(f.type, rt::FieldType::LONG);
                widened_seen.insert(t->qualified(f));
                shift += 2;
            } else {
                EXPECT_STREQ(rt::type_name(f.type), want.type);
            }
            // A field ends where the next begins, and the last one at the record's end. shift
            // already counts this field's own widening: a SHORT at 0 with its neighbour at 2 gives
            // 2 + 2 = 4, the width of a LONG.
            const int end = i + 1 < base.fields.size() ? base.fields[i + 1].offset + shift : fig.length + shift;
            EXPECT_EQ(f.offset + f.width, end) << "width";
        }
        EXPECT_EQ(t->record_length(), fig.length + shift);
    }
    EXPECT_EQ(widened_seen, expected_widenings);
    std::set<std::string> listed;
    // The catalogue's own list of widenings must agree with the flags found in the declarations,
    // apart from the export, which is added to the expectation only after the flags were compared.
    for (const dict::Widening& w : dict::widenings()) listed.insert(w.table->qualified(*w.field));
    std::set<std::string> listed_expected = expected_widenings;
    listed_expected.insert(kExportWidening);
    EXPECT_EQ(listed, listed_expected);
}

TEST(DictionaryLayout, RecordStructsSitAtTheDeclaredOffsets) {
    // These fail at compile time, before any test can run.
    static_assert(sizeof(FILEWKST_Record) == 1162);
    static_assert(offsetof(FILEWKST_Record, USRID) == 1154);
    static_assert(offsetof(FILEWKST_Record, IPADDRESS) == 102);
    static_assert(sizeof(FILEUSER_Record) == 120);
    static_assert(sizeof(FILERQST_Record) == 472);  // REQNUM widened
    static_assert(offsetof(FILERQST_Record, OPNDATE) == 4);
    for (const rt::TableDecl* t : dict::all_tables()) {
        SCOPED_TRACE(t->label());
        int end = 0;
        for (const rt::TableDecl::Field& f : t->fields()) {
            // Each field must start where the one before it ended, so there are no gaps; unused
            // bytes need a RESERVED field of their own.
            EXPECT_EQ(f.offset, end) << f.name;
            end = f.offset + f.width;
            // Compares addresses, which works because record_fields() is the front part of the
            // same list as fields().
            if (&f == &t->record_fields().back()) {
                EXPECT_EQ(end, t->record_length());
            }
        }
        // For FILERQST the record ends at 472 and the memo of 250 bytes brings the buffer to 722.
        EXPECT_EQ(end, t->buffer_length());  // memos follow the record
    }
}

TEST(DictionaryLayout, SameLayoutTablesCopyWholeAndTheCustomerCacheDoesNot) {
    // One shared type is what lets a record be assigned from one table to the other without naming
    // its fields.
    static_assert(std::is_same_v<FILECLRV_Record, FILECSRV_Record>);
    static_assert(std::is_same_v<FILECLPT_Record, FILECSPT_Record>);
    static_assert(std::is_same_v<FILECLRQ_Record, FILERQST_Record>);
    static_assert(std::is_same_v<FILETMUR_Record, FILEUSER_Record>);
    static_assert(!std::is_same_v<FILECSDB_Record, FILECUST_Record>);

    FILECSRV_Record csr;
    // Gives the fields not set below a known value before the whole record is compared byte by
    // byte.
    dict::clear_record(FILECSRV, &csr);
    csr.CALLNUM = 4711;
    csr.CUSTNAME = "Ann Example";
    FILECLRV_Record clv = csr;  // an archived call is the open call copied whole
    EXPECT_EQ(clv.CALLNUM, 4711);
    EXPECT_EQ(clv.CUSTNAME.str(), "Ann Example");
    EXPECT_EQ(std::memcmp(&clv, &csr, sizeof csr), 0);

    // The cache and the master hold the fax and the extension in opposite order.
    EXPECT_EQ(CUS.CEXTEND.decl().offset, 167);
    // The extension takes 2 bytes and the fax 6, so both orders end at 175. A plain byte copy
    // would fit in length and still put fax bytes into the extension.
    EXPECT_EQ(CUS.CFAX.decl().offset, 169);
    EXPECT_EQ(CDB.CFAX.decl().offset, 167);
    EXPECT_EQ(CDB.CEXTEND.decl().offset, 173);
}

TEST(DictionaryLayout, ClearedRecordsHoldBlanksAndZeros) {
    FILESTUP_Record stp;
    // Filled with a letter first, so that a field the clearing leaves out shows up.
    std::memset(&stp, 'x', sizeof stp);
    dict::clear_record(FILESTUP, &stp);
    EXPECT_TRUE(stp.CMPNAME.blank());
    // raw() gives the full width with its padding.
    EXPECT_EQ(stp.CMPNAME.raw(), std::string(40, ' '));
    EXPECT_EQ(stp.COUNTAST, 0);
    EXPECT_EQ(stp.CMPPHONE.units(), 0);
    // Reserved bytes are cleared to zero, not to blanks.
    EXPECT_EQ(stp.RESERVED_181.bytes[0], 0);
}

TEST(DictionaryLayout, FieldsAndKeysAreFoundByName) {
    // The prefix is optional, but if given it must be the table's own: MTR:USRID gives null
    // although USRID exists here.
    EXPECT_EQ(FILEWKST.field("WKS:USRID"), FILEWKST.field("USRID"));
    EXPECT_EQ(FILEWKST.field("WKS:USRID")->offset, 1154);
    EXPECT_EQ(FILEWKST.field("MTR:USRID"), nullptr);
    EXPECT_EQ(FILEWKST.field("NOSUCH"), nullptr);
    EXPECT_EQ(FILEWKST.key("WKS:NM_KEY"), &WKS_NM_KEY.decl());
    // Keys are compared by address: the look-up returns the declaration itself, not a copy.
    EXPECT_EQ(FILEWKST.primary_key(), &WKS_NM_KEY.decl());
    EXPECT_EQ(FILEDEVC.primary_key(), nullptr);
    EXPECT_EQ(CLP_DATE_KEY.decl().name, "DATE_KEY");
    EXPECT_EQ(FILEWKST.key("MTR:NM_KEY"), nullptr);
}

// A handle names its own table's field, also where tables share one field list.
TEST(DictionaryLayout, FieldHandlesNameTheirTablesFields) {
    static_assert(WKS.USRID.table == &FILEWKST);
    EXPECT_EQ(&WKS.USRID.decl(), FILEWKST.field("USRID"));
    EXPECT_EQ(CLQ.REQNUM.table, &FILECLRQ);
    EXPECT_EQ(&CLQ.REQNUM.decl(), FILECLRQ.field("REQNUM"));
    EXPECT_EQ(&RQT.REQNUM.decl(), FILERQST.field("REQNUM"));
    // Handles are equal only if the table matches too, not just the field.
    EXPECT_FALSE(RQT.REQNUM == CLQ.REQNUM);
}

} // namespace
