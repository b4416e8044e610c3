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

// One case of the table the test walks through: a form, the row it opens on and the field another
// station changes meanwhile. SetUp stores the rows the base fixture does not supply. For each case
// the test makes the row current, starts the form, lets a peer process write "Theirs" into the
// other field, and closes the form by its default button or by closing the window. The row is read
// through row() after the peer's write and again after closing; the two texts must be equal.
struct ViewForm {
    const char* name;
    void (*form)();
    const rt::TableDecl* table;
    rt::FieldRef match;  // the row: this field ...
    rifix::V value;      // ... holding this
    rt::FieldRef other;  // the field the other station changes
};

// Gives the value as text for both the SQL condition and the peer's arguments, so the number 5
// becomes "5".
std::string text(const rifix::V& v) { return v.is_text ? v.text : std::to_string(v.number); }
std::string name(rt::FieldRef f) { return std::string(f.decl().name); }

// SetUp takes these tables in use and TearDown releases them from the same list, which keeps the
// two in step when a table is added.
const rt::TableDecl* const kMore[] = {&FILEPRDT, &FILECTSS, &FILEUSER};

class ViewForms : public mastersfix::Masters {
protected:
    void SetUp() override {
        Masters::SetUp();
        // Comes before the put calls below, which write to these three tables among others.
        for (const rt::TableDecl* t : kMore) services::take_use(*t);
        put(FILECLRQ, {{CLQ.REQNUM, 5}, {CLQ.CUSTNAME, "Ada Moss"}, {CLQ.DEPTID, 1}, {CLQ.DEPTNAME, "Finance"}});
        put(FILECLRV, {{CLV.CALLNUM, 5}, {CLV.CUSTNAME, "Ada Moss"}, {CLV.DEPTID, 1}, {CLV.DEPTNAME, "Finance"}});
        put(FILECLPT, {{CLP.SUPNUM, 5}, {CLP.CUSTNAME, "Ada Moss"}, {CLP.DEPTID, 1}, {CLP.DEPTNAME, "Finance"}});
        put(FILEPRDT, {{PDT.PRNUM, 1}, {PDT.RRNUM, 1}, {PDT.ITMNAME, "Disk"}});
        put(FILECTSS, {{CSS.CATNUM, 1}, {CSS.CATNAME, "HARDWARE"}});
        put(FILEUSER, {{USR.USRNUM, 1}, {USR.USERID, "ADA"}, {USR.UNAME, "Ada Moss"}});
    }
    void TearDown() override {
        // Undone in reverse: the tables taken here are released before the base fixture tears down
        // its own part.
        for (const rt::TableDecl* t : kMore) services::release_use(*t);
        Masters::TearDown();
    }
    // Reads version and changed field as one text, such as "2/Theirs". With the version in it, a
    // write that stored the same data again would still show up.
    std::string row(const ViewForm& v) {
        return sql("SELECT _ver, " + name(v.other) + " FROM " + std::string(v.table->label()) + " WHERE " +
                   name(v.match) + "='" + text(v.value) + "'");
    }
};

TEST_F(ViewForms, ClosingAViewFormWritesNothingThoughAnotherStationChangedItsRow) {
    // The match field and value must find a stored row, either from SetUp above or from the base
    // fixture; a new form needs its row there first.
    const std::vector<ViewForm> forms = {
        {"FORMDEPT", FORMDEPT, &FILEDEPT, DEP.DNAME, "Finance", DEP.DCONTACT},
        {"FORMSYDV", FORMSYDV, &FILEHBAS, HBA.ASSETID, 1, HBA.CNAME},
        {"FORMWKST1", FORMWKST1, &FILEWKST, WKS.WKSNAME, "PC1", WKS.CUSTNAME},
        {"FORMPRTR1", FORMPRTR1, &FILEPRTR, PRT.PRTNAME, "LP1", PRT.CUSTNAME},
        {"FORMMODM1", FORMMODM1, &FILEMODM, MOD.MODNAME, "MD1", MOD.CUSTNAME},
        {"FORMDEVC1", FORMDEVC1, &FILEDEVC, DEV.DEVNAME, "DV1", DEV.CUSTNAME},
        {"FORMMNTR1", FORMMNTR1, &FILEMNTR, MTR.MTRNAME, "MT1", MTR.CUSTNAME},
        {"DISPREQT", DISPREQT, &FILECLRQ, CLQ.REQNUM, 5, CLQ.CUSTNAME},
        {"DISPPRQT", DISPPRQT, &FILEPRSM, PSM.PRNUM, 1, PSM.CNAME},
        {"DISPPRDT", DISPPRDT, &FILEPRDT, PDT.PRNUM, 1, PDT.ITMNAME},
        {"DISPDESK", DISPDESK, &FILECLRV, CLV.CALLNUM, 5, CLV.CUSTNAME},
        {"DISPSUPT", DISPSUPT, &FILECLPT, CLP.SUPNUM, 5, CLP.CUSTNAME},
        {"FORMPROB2", FORMPROB2, &FILECTSS, CSS.CATNUM, 1, CSS.CATNAME},
        {"FORMUINF", FORMUINF, &FILEUSER, USR.USERID, "ADA", USR.UNAME},
    };
    for (const ViewForm& v : forms) {
        // Names the form in a failure message, since all cases share the same checks.
        SCOPED_TRACE(v.name);
        const std::size_t opened = driver.titles().size();
        // These steps run inside the started procedure and in this order: the row is found and
        // watched and the request set before the form reads them. A failed ASSERT leaves just the
        // lambda, so no form opens and the title count below stops the test.
        driver.start([&v] {
            ASSERT_TRUE(rifix::find(*v.table, v.match, v.value));
            rt::table(*v.table).watch();
            GLOBALREQUEST = request::Change;
            v.form();
        });
        ASSERT_EQ(driver.titles().size(), opened + 1);
        auto form = driver.active();
        // Kept as a copy, because the window is gone when the title is looked up after closing.
        const std::string title = form.title();
        ASSERT_EQ(rifix::peer(ws.path(), rifix::peer_set(v.match, text(v.value), v.other, "Theirs")), 0);
        // Taken after the peer has finished and before the form closes, so a later difference can
        // come only from the closing.
        const std::string theirs = row(v);
        // Controls count from 1, so 0 means that no usable default button was found. Hidden and
        // disabled ones are passed over, and the last match wins.
        int save = 0;
        for (int c = 1; c <= form.window()->count(); ++c)
            if (form.control(c).def.default_button && !form.control(c).def.disabled && !form.control(c).def.hidden) save = c;
        if (save) form.press(save);
        else form.close();
        ASSERT_FALSE(driver.pending()) << driver.pending()->title << ": " << driver.pending()->text;
        EXPECT_FALSE(driver.has_window(title));
        EXPECT_EQ(row(v), theirs);
        // Proves that the peer's change really reached the row; without it the equality above
        // could hold for a row nobody touched.
        EXPECT_NE(theirs.find("/Theirs"), std::string::npos) << theirs;
    }
}

}  // namespace
