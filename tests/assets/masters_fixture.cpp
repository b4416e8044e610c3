/*
 * Fills a temporary workspace with two departments and one customer in each before a test, and
 * reads the result back with plain SQL. SetUp resets shared program state, installs the rules and
 * procedures, takes a use of the tables in kTables and only then calls department and customer,
 * whose rows all go through put. The rows are written through the runtime's table layer, while sql
 * and cache query the database files themselves. TearDown gives the table uses back.
 */
#include "tests/assets/masters_fixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "masters/customers.h"
#include "masters/upddepts.h"
#include "programs/vlmasset/ri_rules.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "tests/assets/asset_procedures.h"
#include "tests/runtime/table/raw_db.h"

namespace mastersfix {

namespace {

// SetUp and TearDown both walk this list, so the uses taken and released match. A table that
// department or customer writes to has to be listed here; FILECLRV, FILECLPT and FILECLRQ are
// listed although neither function adds rows to them.
const rt::TableDecl* const kTables[] = {
    &FILEDEPT, &FILECSDB, &FILECUST, &FILECSRV, &FILECLRV, &FILECSPT, &FILECLPT, &FILERQST, &FILECLRQ,
    &FILERRHW, &FILERRSW, &FILEPRSM, &FILEWKST, &FILEPRTR, &FILEMODM, &FILEMNTR, &FILEDEVC, &FILESWWK,
    &FILESYSM, &FILEHBAS, &FILECSPF, &FILECSAS, &FILEDPAS, &FILEIPAD, &FILEINAS,
};

// The assets procedures; what their windows start beyond them stands in as
// placeholders.
const services::Registry& registry() {
    // Built once, on the first call. A name is kept when no asset procedure carries it and it is
    // not in the list yet, so a procedure started from several places gets one placeholder.
    static const std::vector<services::Placeholder> names = [] {
        std::vector<services::Placeholder> n;
        for (const services::ByName& b : services::started_by_name())
            if (std::none_of(testsupport::asset_procedures().begin(), testsupport::asset_procedures().end(),
                             [&](const services::Procedure& p) { return p.name == b.name; }) &&
                std::find(n.begin(), n.end(), b.name) == n.end())
                n.push_back(b.name);
        return n;
    }();
    // Static, so the reference handed to services::install stays valid from one test to the next.
    static const services::Registry r({testsupport::asset_procedures()}, names);
    return r;
}

// Takes f by value and appends to that copy, so the caller's list is left as it was.
rifix::Fields with(rifix::Fields f, const rifix::Fields& more) {
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

std::string sql_on(const std::filesystem::path& db, const std::string& query) {
    return fixture::rows(db, query);
}

}  // namespace

void put(const rt::TableDecl& t, const rifix::Fields& fields) {
    // ASSERT_TRUE returns from put alone: the test is marked failed, but department or customer
    // goes on to its next row.
    ASSERT_TRUE(rifix::add(t, fields)) << t.label() << ": " << rt::table_error_text();
}

// The numbers derive from d, so a test can work out what to expect: department 2 gets phone
// 5550002, zip 62703 and account 9002.
void department(int d, const std::string& name, rt::Date today) {
    put(FILEDEPT, {{DEP.DNUM, d},
                   {DEP.DNAME, name},
                   {DEP.DPHONE, 5550000 + d},
                   {DEP.DCONTACT, "Head " + name},
                   {DEP.DADDR1, std::to_string(d) + " Hill Road"},
                   {DEP.DCITY, "Springfield"},
                   {DEP.DSTATE, "IL"},
                   {DEP.DZIP, 62701 + d},
                   {DEP.DACCTNUM, 9000 + d}});
    put(FILEDPAS, {{DAS.DNUM, d}, {DAS.DNAME, name}});
    // The system takes the department's number, which is what the SYSID of the hub assignment and
    // the profile in customer refers to.
    put(FILESYSM, {{SYS.SYSID, d}, {SYS.SYSNAME, "SYS" + std::to_string(d)}, {SYS.PRIMDEPT, name}});
    static_cast<void>(today);
}

// The department number and name are written as given, with no lookup, so they must match a
// department added earlier. Asset numbers are spaced by kind: customer 2 has workstation 2,
// printer 102, modem 202, monitor 302 and device 402, which stay distinct while c is below 100.
void customer(int c, const std::string& name, int d, const std::string& department, rt::Date today) {
    const std::string n = std::to_string(c);
    put(FILECSDB,
        {{CDB.CNUM, c}, {CDB.CNAME, name}, {CDB.DNUM, d}, {CDB.DNAME, department}, {CDB.CPHONE, 5551000 + c}});
    put(FILECUST,
        {{CUS.CNUM, c}, {CUS.CNAME, name}, {CUS.DNUM, d}, {CUS.DNAME, department}, {CUS.CPHONE, 5551000 + c}});
    // Generic because each table's fields have a type of their own but share these four names.
    // Tables that call them DNUM, DNAME, CNUM and CNAME are written out below.
    const auto copy = [&](const auto& t) {
        return rifix::Fields{{t.DEPTID, d}, {t.DEPTNAME, department}, {t.CUSTID, c}, {t.CUSTNAME, name}};
    };
    put(FILECSRV,
        with(copy(CSR),
             {{CSR.CALLNUM, 10 * c + 1}, {CSR.OPNDATE, today - 5}, {CSR.STATUS, "Open"}, {CSR.PROBDESC, "No sound"}}));
    put(FILECSPT, with(copy(CSP), {{CSP.SUPNUM, c}, {CSP.OPNDATE, today - 3}}));
    // The request number is the customer number, and the hardware and software lines repeat it to
    // belong to this request.
    put(FILERQST, with(copy(RQT), {{RQT.REQNUM, c}, {RQT.OPNDATE, today - 2}, {RQT.STATNUM, 3}}));
    put(FILERRHW, {{RHW.REQNUM, c}, {RHW.ITMNAME, "Disk"}});
    put(FILERRSW, {{RSW.REQNUM, c}, {RSW.ITMNAME, "Editor"}});
    put(FILEPRSM, {{PSM.PRNUM, c}, {PSM.DNUM, d}, {PSM.DNAME, department}, {PSM.CNAME, name}});
    put(FILEWKST, with(copy(WKS), {{WKS.ASSETID, c}, {WKS.WKSNAME, "PC" + n}}));
    put(FILEPRTR, with(copy(PRT), {{PRT.ASSETID, 100 + c}, {PRT.PRTNAME, "LP" + n}}));
    put(FILEMODM, with(copy(MOD), {{MOD.ASSETID, 200 + c}, {MOD.MODNAME, "MD" + n}}));
    put(FILEMNTR, with(copy(MTR), {{MTR.ASSETID, 300 + c}, {MTR.MTRNAME, "MT" + n}}));
    put(FILEDEVC, with(copy(DEV), {{DEV.ASSETID, 400 + c}, {DEV.DEVNAME, "DV" + n}}));
    // Holds the department but no customer; WKSID and WKSNAME both repeat the workstation's name,
    // such as PC2.
    put(FILESWWK, {{SWK.ASSETID, c},
                   {SWK.SWWKNAME, "Office"},
                   {SWK.WKSID, "PC" + n},
                   {SWK.WKSNAME, "PC" + n},
                   {SWK.DEPTID, d},
                   {SWK.DEPTNAME, department}});
    put(FILEHBAS, {{HBA.ASSETID, c},
                   {HBA.SYSID, d},
                   {HBA.HUBID, c},
                   {HBA.HUBPORT, 1},
                   {HBA.DNUM, d},
                   {HBA.DNAME, department},
                   {HBA.CNUM, c},
                   {HBA.CNAME, name}});
    put(FILECSPF, {{CPF.CNAME, name}, {CPF.CNUM, c}, {CPF.SYSID, d}, {CPF.DNUM, d}, {CPF.DNAME, department}});
    put(FILECSAS, {{CAS.CNAME, name}, {CAS.CNUM, c}, {CAS.DNUM, d}, {CAS.DNAME, department}});
    put(FILEIPAD, {{IPA.IPADDRESS, c},
                   {IPA.DEVNAME, "PC" + n},
                   {IPA.DNUM, d},
                   {IPA.DNAME, department},
                   {IPA.CNUM, c},
                   {IPA.CNAME, name}});
    put(FILEINAS, {{INA.INASSET, c}, {INA.DNUM, d}, {INA.DNAME, department}, {INA.CNUM, c}, {INA.CNAME, name}});
}

void Masters::SetUp() {
    dict::clear_program_data();
    ui::reset_open_counts();
    ri::install_rules(vlmasset::ri_rules());
    services::install(registry());
    USER_GROUP.USERID = "BOSS";
    for (const rt::TableDecl* t : kTables) services::take_use(*t);
    // Read once, so the rows and a test that compares with today_ agree even if midnight passes in
    // between.
    today_ = rt::today();
    department(1, "Finance", today_);
    department(2, "Library", today_);
    customer(1, "Ada Moss", 1, "Finance", today_);
    customer(2, "Ben Hale", 2, "Library", today_);
}

void Masters::TearDown() {
    for (const rt::TableDecl* t : kTables) services::release_use(*t);
}

// The two differ only in the file they open: the workspace's vlman.db here, the workstation's own
// database in cache.
std::string Masters::sql(const std::string& query) { return sql_on(ws.path() / "vlman.db", query); }
std::string Masters::cache(const std::string& query) { return sql_on(rt::places::workstation_database(), query); }

}  // namespace mastersfix
