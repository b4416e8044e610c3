// Every view form of the suite, opened on a stored row as its list opens it
// (re-read, watched, request 2). Another station changes the row while the
// form is open; closing the form (Save where it has one) writes nothing:
// no box, and the row keeps the other station's version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "masters/upddepts.h"
#include "desk/history.h"
#include "asset_forms/profile_views.h"
#include "masters/profiles.h"
#include "assets/requests/request_archive.h"
#include "assets/requests/requests.h"
#include "common/dictionary/devices.h"
#include "common/dictionary/helpdesk.h"
#include "common/dictionary/network_assets.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/registries.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "desk/categories.h"
#include "service/uinfo.h"
#include "tests/assets/masters_fixture.h"

namespace {

using mastersfix::put;

struct ViewForm {
    const char* name;
    void (*form)();
    const rt::TableDecl* table;
    const char* match;  // the row: this field ...
    rifix::V value;     // ... holding this
    const char* other;  // the field the other station changes
};

std::string text(const rifix::V& v) { return v.is_text ? v.text : std::to_string(v.number); }

const rt::TableDecl* const kMore[] = {&FILEPRDT, &FILECTSS, &FILEUSER};

class ViewForms : public mastersfix::Masters {
protected:
    void SetUp() override {
        Masters::SetUp();
        for (const rt::TableDecl* t : kMore) services::take_use(*t);
        put(FILECLRQ, {{"REQNUM", 5}, {"CUSTNAME", "Ada Moss"}, {"DEPTID", 1}, {"DEPTNAME", "Finance"}});
        put(FILECLRV, {{"CALLNUM", 5}, {"CUSTNAME", "Ada Moss"}, {"DEPTID", 1}, {"DEPTNAME", "Finance"}});
        put(FILECLPT, {{"SUPNUM", 5}, {"CUSTNAME", "Ada Moss"}, {"DEPTID", 1}, {"DEPTNAME", "Finance"}});
        put(FILEPRDT, {{"PRNUM", 1}, {"RRNUM", 1}, {"ITMNAME", "Disk"}});
        put(FILECTSS, {{"CATNUM", 1}, {"CATNAME", "HARDWARE"}});
        put(FILEUSER, {{"USRNUM", 1}, {"USERID", "ADA"}, {"UNAME", "Ada Moss"}});
    }
    void TearDown() override {
        for (const rt::TableDecl* t : kMore) services::release_use(*t);
        Masters::TearDown();
    }
    std::string row(const ViewForm& v) {
        return sql(std::string("SELECT _ver, ") + v.other + " FROM " + std::string(v.table->label()) + " WHERE " + v.match +
                   "='" + text(v.value) + "'");
    }
};

TEST_F(ViewForms, ClosingAViewFormWritesNothingThoughAnotherStationChangedItsRow) {
    const std::vector<ViewForm> forms = {
        {"FORMDEPT", FORMDEPT, &FILEDEPT, "DNAME", "Finance", "DCONTACT"},
        {"FORMSYDV", FORMSYDV, &FILEHBAS, "ASSETID", 1, "CNAME"},
        {"FORMWKST1", FORMWKST1, &FILEWKST, "WKSNAME", "PC1", "CUSTNAME"},
        {"FORMPRTR1", FORMPRTR1, &FILEPRTR, "PRTNAME", "LP1", "CUSTNAME"},
        {"FORMMODM1", FORMMODM1, &FILEMODM, "MODNAME", "MD1", "CUSTNAME"},
        {"FORMDEVC1", FORMDEVC1, &FILEDEVC, "DEVNAME", "DV1", "CUSTNAME"},
        {"FORMMNTR1", FORMMNTR1, &FILEMNTR, "MTRNAME", "MT1", "CUSTNAME"},
        {"DISPREQT", DISPREQT, &FILECLRQ, "REQNUM", 5, "CUSTNAME"},
        {"DISPPRQT", DISPPRQT, &FILEPRSM, "PRNUM", 1, "CNAME"},
        {"DISPPRDT", DISPPRDT, &FILEPRDT, "PRNUM", 1, "ITMNAME"},
        {"DISPDESK", DISPDESK, &FILECLRV, "CALLNUM", 5, "CUSTNAME"},
        {"DISPSUPT", DISPSUPT, &FILECLPT, "SUPNUM", 5, "CUSTNAME"},
        {"FORMPROB2", FORMPROB2, &FILECTSS, "CATNUM", 1, "CATNAME"},
        {"FORMUINF", FORMUINF, &FILEUSER, "USERID", "ADA", "UNAME"},
    };
    for (const ViewForm& v : forms) {
        SCOPED_TRACE(v.name);
        const std::size_t opened = driver.titles().size();
        driver.start([&v] {
            ASSERT_TRUE(rifix::find(*v.table, v.match, v.value));
            rt::table(*v.table).watch();
            GLOBALREQUEST = request::Change;
            v.form();
        });
        ASSERT_EQ(driver.titles().size(), opened + 1);
        auto form = driver.active();
        const std::string title = form.title();
        ASSERT_EQ(rifix::peer(ws.path(), {"set", std::string(v.table->label()), v.match, text(v.value), v.other, "Theirs"}), 0);
        const std::string theirs = row(v);
        int save = 0;
        for (int c = 1; c <= form.window()->count(); ++c)
            if (form.control(c).def.default_button && !form.control(c).def.disabled && !form.control(c).def.hidden) save = c;
        if (save) form.press(save);
        else form.close();
        ASSERT_FALSE(driver.pending()) << driver.pending()->title << ": " << driver.pending()->text;
        EXPECT_FALSE(driver.has_window(title));
        EXPECT_EQ(row(v), theirs);
        EXPECT_NE(theirs.find("/Theirs"), std::string::npos) << theirs;
    }
}

}  // namespace
