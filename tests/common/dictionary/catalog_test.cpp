// The table-wide properties of the dictionary against the lists of the
// shared file format: key case, primary keys, protection, places, versions, memos.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "common/dictionary/catalog.h"
#include "common/dictionary/devices.h"

namespace {

// The predicate is a plain function pointer, so only lambdas without captures can be passed. The
// result is a sorted set, so the comparisons below do not depend on the order in which the
// dictionary lists its tables.
std::set<std::string> labels_where(bool (*pred)(const rt::TableDecl&)) {
    std::set<std::string> s;
    for (const rt::TableDecl* t : dict::all_tables())
        if (pred(*t)) s.insert(std::string(t->label()));
    return s;
}

// The checks inside the loop are EXPECTs, so one bad table does not hide the next, and the trace
// names the table at fault. The sets of labels, prefixes and internal indexes grow over the whole
// loop, the count of primary keys starts again for each table.
TEST(DictionaryCatalog, LabelsAndPrefixesAreUniqueAndKeysWellFormed) {
    std::set<std::string> labels, prefixes, internal;
    for (const rt::TableDecl* t : dict::all_tables()) {
        SCOPED_TRACE(t->label());
        // emplace gives false in second when the value is already in the set, so the second table
        // to use a label or a prefix fails here.
        EXPECT_TRUE(labels.emplace(t->label()).second);
        EXPECT_TRUE(prefixes.emplace(t->prefix()).second);
        // Internal indexes are left out of this limit: a table may have eleven ordinary keys and
        // further internal indexes beside them.
        EXPECT_LE(std::count_if(t->keys().begin(), t->keys().end(), [](const auto& k) { return !k.internal; }), 11);
        EXPECT_LE(t->memos().size(), 2u);
        int primaries = 0;
        for (const rt::TableDecl::Key& k : t->keys()) {
            EXPECT_FALSE(k.components.empty()) << k.name;
            // A component holds the index of its field. The bound is the number of record fields
            // and not of all fields, and as memos come after the record fields, a memo cannot be
            // part of a key.
            for (const auto& c : k.components)
                EXPECT_LT(c.field, static_cast<int>(t->record_fields().size())) << k.name;
            // The flag adds 0 or 1; the sum is checked once all keys of the table are seen.
            primaries += k.primary;
            // The rest of the loop body applies to internal indexes only.
            if (!k.internal) continue;
            // The prefix is needed because index names repeat from table to table: DEPT_IX stands
            // in CSR as well as in CSP.
            internal.insert(std::string(t->prefix()) + ":" + std::string(k.name));
            // An internal index may neither refuse a record as a duplicate nor serve as the
            // primary key.
            EXPECT_FALSE(k.unique || k.primary) << k.name;
            // One field: a look-up by a field no key leads with.
            if (k.components.size() == 1) continue;
            // More: it begins with a key's first field and covers that key's order.
            bool covers = false;
            // Only an ordinary key of exactly one field counts. An internal index over fields A
            // and B passes if the table has a key on A alone; a key on A and C would not do.
            for (const rt::TableDecl::Key& key : t->keys())
                covers = covers || (!key.internal && key.components.size() == 1 &&
                                    key.components[0].field == k.components[0].field);
            // The exception for filters needs both marks: a name that ends in _FILTER and
            // case-sensitive order. An index with such a name that ignores case must still have a
            // covering key.
            const bool filter = std::string_view(k.name).ends_with("_FILTER") && !k.nocase;
            EXPECT_TRUE(covers || filter) << k.name;
        }
        // No primary key at all is allowed; FILEDEVC is such a table.
        EXPECT_LE(primaries, 1);
    }
    // The whole set is compared, so an internal index that is added, dropped or renamed in any
    // table fails here until this list is changed with it.
    EXPECT_EQ(internal,
              (std::set<std::string>{
                  "IPA:IP_LIST",   "IPA:NM_LIST",   "PSV:SYS_LIST",  "CDB:NM_LIST",   "THI:NM_LIST",   "CSR:DEPT_IX",   "CSP:DEPT_IX",   "RQT:DEPT_IX",   "PSM:DEPT_IX",
                  "WKS:DEPT_IX",   "WKS:CUST_IX",   "PRT:DEPT_IX",   "PRT:CUST_IX",   "MOD:DEPT_IX",   "MOD:CUST_IX",
                  "MTR:DEPT_IX",   "MTR:CUST_IX",   "DEV:DEPT_IX",   "DEV:CUST_IX",   "SWK:DEPT_IX",   "SYS:PRIM_IX",
                  "HBA:DEPT_IX",   "HBA:CUST_IX",   "HBA:SYSID_IX",  "CPF:DEPT_IX",   "IPA:DEPT_IX",   "IPA:CUST_IX",
                  "INA:DEPT_IX",   "INA:CUST_IX",   "SDB:CAT_LIST",  "EHW:WK_FILTER", "ESW:WK_FILTER", "SWK:WN_FILTER",
                  "WKS:DP_FILTER", "WKS:CS_FILTER", "MTR:WK_FILTER", "MOD:WK_FILTER", "PRT:WK_FILTER", "DEV:WK_FILTER",
                  "MTR:DP_FILTER", "MTR:CS_FILTER", "MOD:DP_FILTER", "MOD:CS_FILTER", "PRT:DP_FILTER", "PRT:CS_FILTER",
                  "DEV:DP_FILTER", "DEV:CS_FILTER", "HBA:CS_FILTER", "HBA:CN_FILTER", "HBA:TY_HB_FILTER", "CLV:CS_FILTER", "CLP:CS_FILTER", "CLV:PURGE_IX",
                  "CLP:PURGE_IX",  "SDB:PURGE_IX",  "CLQ:PURGE_IX",  "PSM:PURGE_IX",  "CDB:PURGE_IX",  "EHW:PURGE_IX",
                  "ESW:PURGE_IX",  "CSR:SYSID_IX",  "CSR:SYSNM_IX",  "CSP:SYSID_IX",  "CSP:SYSNM_IX",  "WKS:SYSID_IX",
                  "PRT:SYSID_IX",  "MOD:SYSID_IX",  "DEV:SYSID_IX",  "CPF:SYSID_IX"}));
    EXPECT_EQ(dict::find_table("FILEWKST")->prefix(), "WKS");
    // An unknown label gives a null pointer, so a caller with a label that may be wrong has to
    // test the result.
    EXPECT_EQ(dict::find_table("NOSUCH"), nullptr);
    // Registered under prefixes not formed from their labels.
    EXPECT_EQ(dict::find_table("FILETMHW")->prefix(), "THI");
    EXPECT_EQ(dict::find_table("FILETMSW")->prefix(), "TSI");
}

// Internal indexes are gathered along with the keys, since the loop asks only for the case flag.
// They have to be taken out again before the eight real keys can be compared.
TEST(DictionaryCatalog, EightKeysAreCaseSensitiveAnd33TablesHaveAPrimaryKey) {
    std::set<std::string> sensitive;
    int with_primary = 0;
    for (const rt::TableDecl* t : dict::all_tables()) {
        for (const rt::TableDecl::Key& k : t->keys())
            if (!k.nocase) sensitive.insert(std::string(t->prefix()) + ":" + std::string(k.name));
        // A table without a primary key gives null and adds 0.
        with_primary += t->primary_key() != nullptr;
    }
    // erase returns how many entries it removed. A result of 1 shows that the filter exists and is
    // case-sensitive, and it also clears the way for the exact comparison that follows.
    for (const char* filter : {"EHW:WK_FILTER", "ESW:WK_FILTER", "SWK:WN_FILTER", "WKS:DP_FILTER", "WKS:CS_FILTER",
                               "MTR:WK_FILTER", "MOD:WK_FILTER", "PRT:WK_FILTER", "DEV:WK_FILTER", "MTR:DP_FILTER",
                               "MTR:CS_FILTER", "MOD:DP_FILTER", "MOD:CS_FILTER", "PRT:DP_FILTER", "PRT:CS_FILTER",
                               "DEV:DP_FILTER", "DEV:CS_FILTER", "HBA:CS_FILTER", "HBA:CN_FILTER", "HBA:TY_HB_FILTER", "CLV:CS_FILTER",
                               "CLP:CS_FILTER"})
        EXPECT_EQ(sensitive.erase(filter), 1u) << filter;  // indexes of our own, no keys
    // A new key declared without the flag for ignoring case turns up here as an extra entry.
    EXPECT_EQ(sensitive, (std::set<std::string>{"USR:UR_KEY", "USR:UN_KEY", "TUR:UR_KEY", "TUR:UN_KEY",
                                                "RHW:RQ_KEY", "RSW:RQ_KEY", "ILC:NM_KEY", "ILC:ID_KEY"}));
    EXPECT_EQ(with_primary, 33);
}

TEST(DictionaryCatalog, DescendingComponentsAreWhereTheArchivesNeedThem) {
    const rt::TableDecl* clp = dict::find_table("FILECLPT");
    // key() takes the name with the table's prefix, as here, or without it, as for PR_KEY below.
    const rt::TableDecl::Key* date = clp->key("CLP:DATE_KEY");
    ASSERT_NE(date, nullptr);
    // Fatal, because the lines below read components by position up to the third.
    ASSERT_EQ(date->components.size(), 3u);
    // With every component descending, a plain forward walk gives the latest date first, and
    // SUPNUM decides last among equal entries.
    for (const auto& c : date->components) EXPECT_TRUE(c.descending);
    // The component's field number is a signed index into fields(), hence the cast before it is
    // used as a subscript.
    EXPECT_EQ(clp->fields()[static_cast<std::size_t>(date->components[0].field)].name, "OPNDATE");
    EXPECT_EQ(clp->fields()[static_cast<std::size_t>(date->components[2].field)].name, "SUPNUM");
    const rt::TableDecl::Key* pr = dict::find_table("FILETMCS")->key("PR_KEY");
    ASSERT_NE(pr, nullptr);
    EXPECT_TRUE(pr->components[0].descending);
    // Not unique, so several records with the same value can stand side by side under this key.
    EXPECT_FALSE(pr->unique);
    // FILECSPT has the same record struct as FILECLPT, but keys are declared per table, and here
    // the date ascends.
    EXPECT_FALSE(dict::find_table("FILECSPT")->key("DATE_KEY")->components[0].descending);
}

TEST(DictionaryCatalog, ProtectionPlacesVersionsAndMemos) {
    const std::set<std::string> encrypted = {
        "FILEUSER", "FILESTUP", "FILEDISC", "FILECCPU", "FILECDEV", "FILECSDB", "FILEDEPT",
        "FILEERHW", "FILEERSW", "FILEHBAS", "FILEINAS", "FILEIPAD", "FILEIVHW", "FILEIVSW",
        "FILEIVTY", "FILEVNDR", "FILEVRHW", "FILETMUR", "FILETMCM", "FILETMCS", "FILETMCT",
        "FILETMDP", "FILETMSM", "FILETMUS", "FILETYSS", "ILNDDEVC", "ILNDLGCL", "ILNDMNTR",
        "ILNDMODM", "ILNDPRTR", "ILNDUPSW", "ILNDWKST", "ILNDWKSW", "IMPTVRSW"};
    const std::set<std::string> password = {"FILECSAS", "FILECSPF", "FILEDPAS", "FILETMAS", "FILETMHW", "FILETMSW"};
    EXPECT_EQ(labels_where([](const rt::TableDecl& t) { return t.spec().protection == rt::Protection::encrypted; }),
              encrypted);
    EXPECT_EQ(labels_where([](const rt::TableDecl& t) { return t.spec().protection == rt::Protection::password; }),
              password);
    // This closes the count: 34 encrypted, 6 with a password and 31 with neither make 71, the
    // number of tables in the dictionary.
    EXPECT_EQ(labels_where([](const rt::TableDecl& t) { return t.spec().protection == rt::Protection::none; }).size(),
              31u);

    const std::set<std::string> workstation = {
        "FILECUST", "FILETMUR", "FILETMAS", "FILETMCM", "FILETMCS", "FILETMCT", "FILETMDP",
        "FILETMHW", "FILETMSM", "FILETMSW", "FILETMUS", "FILETYSS", "ILNDDEVC", "ILNDLGCL",
        "ILNDMNTR", "ILNDMODM", "ILNDPRTR", "ILNDUPSW", "ILNDWKST", "ILNDWKSW", "IMPTVRSW"};
    // Both directions are checked: a table that joins this place and one that leaves it each make
    // the sets differ.
    EXPECT_EQ(labels_where([](const rt::TableDecl& t) { return t.spec().place == rt::Place::workstation; }),
              workstation);

    const std::map<std::string, int> versions = {
        {"FILESWWK", 6}, {"FILEDEVC", 5}, {"FILEPRTR", 5}, {"FILESWNT", 5}, {"FILECUST", 3},
        {"FILEINAS", 3}, {"FILESRVR", 3}, {"FILECSDB", 2}, {"FILEMNTR", 2}, {"FILEMODM", 2},
        {"FILETMHW", 2}, {"FILETMUR", 2}, {"FILEWKST", 2}, {"ILNDWKST", 2}, {"ILNDWKSW", 2},
        {"ILNDUPSW", 2}, {"ILNDMNTR", 2}, {"ILNDMODM", 2}, {"ILNDPRTR", 2}, {"ILNDDEVC", 2},
        {"FILECLPT", 1}, {"FILECLRQ", 1}, {"FILECLRV", 1}, {"FILECSPT", 1}, {"FILECSRV", 1},
        {"FILEDEPT", 1}, {"FILEDISC", 1}, {"FILEERHW", 1}, {"FILEERSW", 1}, {"FILEHUBS", 1},
        {"FILEIPAD", 1}, {"FILEIVHW", 1}, {"FILEIVSW", 1}, {"FILEPHUB", 1}, {"FILEPRSM", 1},
        {"FILEPSVR", 1}, {"FILERQST", 1}, {"FILESTUP", 1}, {"FILESYSM", 1}, {"FILETMCS", 1},
        {"FILETMDP", 1}, {"FILETMSM", 1}, {"FILETMSW", 1}, {"FILEUSER", 1}, {"FILECCPU", 0},
        {"FILECDEV", 0}, {"FILECSAS", 0}, {"FILECSPF", 0}, {"FILECTHW", 0}, {"FILECTIV", 0},
        {"FILECTSW", 0}, {"FILEDPAS", 0}, {"FILEHBAS", 0}, {"FILEIVTY", 0}, {"FILEPRDT", 0},
        {"FILERRHW", 0}, {"FILERRSW", 0}, {"FILETMAS", 0}, {"FILETYHW", 0}, {"FILETYIV", 0},
        {"FILETYSW", 0}, {"FILEVNDR", 0}, {"FILETMCM", 1}, {"FILECTSS", 0}, {"FILESSDB", 0},
        {"FILETYSS", 1}, {"FILETMCT", 1}, {"FILETMUS", 1}, {"FILEVRHW", 1}, {"IMPTVRSW", 1},
        {"ILNDLGCL", 1}};
    // A map drops a repeated label without notice, so a label typed twice would leave 70 entries
    // and stop the test here.
    ASSERT_EQ(versions.size(), 71u);
    for (const auto& [label, version] : versions) EXPECT_EQ(dict::find_table(label)->version(), version) << label;

    std::map<std::string, int> memos;
    // Keyed by the qualified name, because PROBDESC, SUPDESC and REQDESC each occur in two tables.
    // Both tables of such a pair have the same width.
    for (const rt::TableDecl* t : dict::all_tables())
        for (const rt::TableDecl::Field& m : t->memos()) memos[t->qualified(m)] = m.width;
    EXPECT_EQ(memos, (std::map<std::string, int>{
                         {"CSR:PROBDESC", 500}, {"CLV:PROBDESC", 500}, {"CSP:SUPDESC", 500}, {"CLP:SUPDESC", 500},
                         {"CSS:SUPINFO", 1000}, {"CSS:SOLINFO", 1000}, {"RQT:REQDESC", 250}, {"CLQ:REQDESC", 250},
                         {"PSM:COMMENTS", 500}, {"SYS:NOTES", 250}}));
}

TEST(DictionaryCatalog, DriverMarkersAndTheFormerFieldName) {
    EXPECT_EQ(dict::GFLATFILE.spec().driver, rt::Driver::flat);
    EXPECT_EQ(dict::GINDEXFILE.spec().driver, rt::Driver::indexed);
    EXPECT_EQ(dict::GFLATFILE.record_length(), 1);
    EXPECT_EQ(dict::GINDEXFILE.record_length(), 1);
    // Fatal, because the next line takes the first entry by reference.
    ASSERT_EQ(dict::former_names().size(), 1u);
    const dict::FormerName& f = dict::former_names()[0];
    EXPECT_EQ(f.table, &FILEDEVC);
    // The present name must be found and the former one must not: the table itself does not answer
    // to the old name, which is known only through former_names().
    EXPECT_NE(FILEDEVC.field(f.field), nullptr);
    EXPECT_EQ(FILEDEVC.field(f.former), nullptr);
    EXPECT_STREQ(f.former, "LOCATION");
}

} // namespace
