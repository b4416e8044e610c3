#include "tests/assets/masters_fixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

#include "masters/customers.h"
#include "masters/upddepts.h"
#include "tests/assets/asset_procedures.h"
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
#include "programs/vlmasset/ri_rules.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "tests/runtime/table/raw_db.h"

namespace mastersfix {

namespace {

const rt::TableDecl* const kTables[] = {
    &FILEDEPT, &FILECSDB, &FILECUST, &FILECSRV, &FILECLRV, &FILECSPT, &FILECLPT, &FILERQST, &FILECLRQ,
    &FILERRHW, &FILERRSW, &FILEPRSM, &FILEWKST, &FILEPRTR, &FILEMODM, &FILEMNTR, &FILEDEVC, &FILESWWK,
    &FILESYSM, &FILEHBAS, &FILECSPF, &FILECSAS, &FILEDPAS, &FILEIPAD, &FILEINAS,
};

// The assets procedures; what their windows start beyond them stands in as
// placeholders.
const services::Registry& registry() {
    static const std::vector<services::Placeholder> names = [] {
        std::vector<services::Placeholder> n;
        for (const services::ByName& b : services::started_by_name())
            if (std::none_of(testsupport::asset_procedures().begin(), testsupport::asset_procedures().end(),
                             [&](const services::Procedure& p) { return p.name == b.name; }) &&
                std::find(n.begin(), n.end(), b.name) == n.end())
                n.push_back(b.name);
        return n;
    }();
    static const services::Registry r({testsupport::asset_procedures()}, names);
    return r;
}

rifix::Fields with(rifix::Fields f, const rifix::Fields& more) {
    f.insert(f.end(), more.begin(), more.end());
    return f;
}

std::string sql_on(const std::filesystem::path& db, const std::string& query) {
    return fixture::rows(db, query);
}

}  // namespace

void put(const rt::TableDecl& t, const rifix::Fields& fields) {
    ASSERT_TRUE(rifix::add(t, fields)) << t.label() << ": " << rt::table_error_text();
}

void department(int d, const std::string& name, rt::Date today) {
    put(FILEDEPT, {{"DNUM", d}, {"DNAME", name}, {"DPHONE", 5550000 + d}, {"DCONTACT", "Head " + name},
                   {"DADDR1", std::to_string(d) + " Hill Road"}, {"DCITY", "Springfield"}, {"DSTATE", "IL"},
                   {"DZIP", 62701 + d}, {"DACCTNUM", 9000 + d}});
    put(FILEDPAS, {{"DNUM", d}, {"DNAME", name}});
    put(FILESYSM, {{"SYSID", d}, {"SYSNAME", "SYS" + std::to_string(d)}, {"PRIMDEPT", name}});
    static_cast<void>(today);
}

void customer(int c, const std::string& name, int d, const std::string& department, rt::Date today) {
    const std::string n = std::to_string(c);
    put(FILECSDB, {{"CNUM", c}, {"CNAME", name}, {"DNUM", d}, {"DNAME", department}, {"CPHONE", 5551000 + c}});
    put(FILECUST, {{"CNUM", c}, {"CNAME", name}, {"DNUM", d}, {"DNAME", department}, {"CPHONE", 5551000 + c}});
    const rifix::Fields copy = {{"DEPTID", d}, {"DEPTNAME", department}, {"CUSTID", c}, {"CUSTNAME", name}};
    put(FILECSRV, with(copy, {{"CALLNUM", 10 * c + 1}, {"OPNDATE", today - 5}, {"STATUS", "Open"},
                              {"PROBDESC", "No sound"}}));
    put(FILECSPT, with(copy, {{"SUPNUM", c}, {"OPNDATE", today - 3}}));
    put(FILERQST, with(copy, {{"REQNUM", c}, {"OPNDATE", today - 2}, {"STATNUM", 3}}));
    put(FILERRHW, {{"REQNUM", c}, {"ITMNAME", "Disk"}});
    put(FILERRSW, {{"REQNUM", c}, {"ITMNAME", "Editor"}});
    put(FILEPRSM, {{"PRNUM", c}, {"DNUM", d}, {"DNAME", department}, {"CNAME", name}});
    put(FILEWKST, with(copy, {{"ASSETID", c}, {"WKSNAME", "PC" + n}}));
    put(FILEPRTR, with(copy, {{"ASSETID", 100 + c}, {"PRTNAME", "LP" + n}}));
    put(FILEMODM, with(copy, {{"ASSETID", 200 + c}, {"MODNAME", "MD" + n}}));
    put(FILEMNTR, with(copy, {{"ASSETID", 300 + c}, {"MTRNAME", "MT" + n}}));
    put(FILEDEVC, with(copy, {{"ASSETID", 400 + c}, {"DEVNAME", "DV" + n}}));
    put(FILESWWK, {{"ASSETID", c}, {"SWWKNAME", "Office"}, {"WKSID", "PC" + n}, {"WKSNAME", "PC" + n},
                   {"DEPTID", d}, {"DEPTNAME", department}});
    put(FILEHBAS, {{"ASSETID", c}, {"SYSID", d}, {"HUBID", c}, {"HUBPORT", 1}, {"DNUM", d}, {"DNAME", department},
                   {"CNUM", c}, {"CNAME", name}});
    put(FILECSPF, {{"CNAME", name}, {"CNUM", c}, {"SYSID", d}, {"DNUM", d}, {"DNAME", department}});
    put(FILECSAS, {{"CNAME", name}, {"CNUM", c}, {"DNUM", d}, {"DNAME", department}});
    put(FILEIPAD, {{"IPADDRESS", c}, {"DEVNAME", "PC" + n}, {"DNUM", d}, {"DNAME", department}, {"CNUM", c},
                   {"CNAME", name}});
    put(FILEINAS, {{"INASSET", c}, {"DNUM", d}, {"DNAME", department}, {"CNUM", c}, {"CNAME", name}});
}

void Masters::SetUp() {
    dict::clear_program_data();
    MDICONTROL_UPDDEPTS = 0;
    MDICONTROL_UPDCUSTM = 0;
    ri::install_rules(vlmasset::ri_rules());
    services::install(registry());
    USER_GROUP.USERID = "BOSS";
    for (const rt::TableDecl* t : kTables) services::take_use(*t);
    today_ = rt::today();
    department(1, "Finance", today_);
    department(2, "Library", today_);
    customer(1, "Ada Moss", 1, "Finance", today_);
    customer(2, "Ben Hale", 2, "Library", today_);
}

void Masters::TearDown() {
    for (const rt::TableDecl* t : kTables) services::release_use(*t);
}

std::string Masters::sql(const std::string& query) { return sql_on(ws.path() / "vlman.db", query); }
std::string Masters::cache(const std::string& query) { return sql_on(rt::places::workstation_database(), query); }

}  // namespace mastersfix
