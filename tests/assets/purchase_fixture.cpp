/*
 * Prepares a small office with two vendors and one request marked for purchase, then lets the
 * program itself split that request into purchase requests 1 and 2, so the tests work on rows made
 * the real way. Set-up installs the rules and the procedure registry and creates the tables before
 * the first window starts. The helpers then start lists and forms, find their windows and hand
 * back handles, keeping the last update list opened as shared state. Stored results are read from
 * the database file through SQL.
 */
#include "tests/assets/purchase_fixture.h"

#include <sqlite3.h>

#include <algorithm>
#include <ctime>
#include <vector>

#include "assets/requests/requests.h"
#include "catalogues/vendors.h"
#include "common/dictionary/customers.h"
#include "common/dictionary/inventory.h"
#include "common/dictionary/layer.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/requests.h"
#include "common/dictionary/users.h"
#include "common/services/checkopen.h"
#include "common/services/registry.h"
#include "common/services/ri.h"
#include "common/ui/browse.h"
#include "programs/vlmasset/ri_rules.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/table.h"
#include "runtime/values/picture.h"
#include "tests/assets/asset_procedures.h"
#include "tests/runtime/table/raw_db.h"

namespace purchase_fixture {

namespace {

const rt::TableDecl* const kTables[] = {&FILEUSER, &FILESTUP, &FILEDEPT, &FILERQST, &FILECLRQ, &FILERRHW,
                                        &FILERRSW, &FILEVNDR, &FILEPRSM, &FILEPRDT, &FILEIVHW, &FILEIVSW,
                                        &FILECTHW, &FILECTSW, &FILETYHW, &FILETYSW};

// The built procedures, and every other name a window starts as a placeholder.
const services::Registry& registry() {
    static const std::vector<services::Placeholder> rest = [] {
        std::vector<services::Placeholder> names;
        const auto built = testsupport::asset_procedures();
        // A name becomes a placeholder once, and only when no built procedure already has it.
        for (const services::ByName& b : services::started_by_name())
            if (std::find(names.begin(), names.end(), b.name) == names.end() &&
                std::none_of(built.begin(), built.end(),
                             [&](const services::Procedure& p) { return p.name == b.name; }))
                names.push_back(b.name);
        return names;
    }();
    static const services::Registry r({testsupport::asset_procedures()}, rest);
    return r;
}

// Stores the record the caller has filled and clears the buffer for the next; a failed assertion
// returns from here only, not from SetUp.
void add(rt::Table& t) {
    t.add();
    ASSERT_EQ(rt::table_error(), 0) << rt::table_error_text();
    t.clear();
}

}  // namespace

// Noon keeps the day right even if the clock shifts by an hour, and -1 leaves mktime to decide on
// daylight saving. Year and month are rebased: March 2024 becomes 124 and 2.
std::chrono::system_clock::time_point at_noon(rt::Date d) {
    std::tm tm{};
    tm.tm_year = rt::year(d) - 1900;
    tm.tm_mon = rt::month(d) - 1;
    tm.tm_mday = rt::day(d);
    tm.tm_hour = 12;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

std::string shown_date(rt::Date d) { return rt::format(*rt::Picture::compile("@d1"), d); }

void PurchaseRequests::SetUp() {
    dict::clear_program_data();
    ui::reset_open_counts();
    ri::install_rules(vlmasset::ri_rules());
    services::install(registry());
    USER_GROUP.USRNUM = 1;
    USER_GROUP.USERID = "BOSS";
    USER_GROUP.UNAME = "Bo Boss";
    for (const rt::TableDecl* d : kTables) {
        rt::Table& t = rt::table(*d);
        t.create();
        services::take_use(*d);
        t.clear();
    }
    STP->CMPNAME = "Harbour Office";
    add(rt::table(FILESTUP));
    DEP->DNUM = 2;
    DEP->DNAME = "Library";
    DEP->DACCTNUM = 4242;
    add(rt::table(FILEDEPT));
    VNR->VNUM = 3;
    VNR->VNAME = "Acme Supply";
    VNR->VADDR1 = "9 Dock Street";
    VNR->VCITY = "Harbour";
    VNR->VSTATE = "ME";
    VNR->VZIP.set_units(12345);
    VNR->VPHONE.set_units(5551234567LL);
    VNR->VCONTACT = "Olga";
    add(rt::table(FILEVNDR));
    VNR->VNUM = 7;
    VNR->VNAME = "Parts Depot";
    add(rt::table(FILEVNDR));
    RQT->REQNUM = 8;
    RQT->CUSTNAME = "Ben Hale";
    RQT->CPHONE.set_units(5550000002LL);
    RQT->DEPTNAME = "Library";
    RQT->DEPTID = 2;
    RQT->STATUS = "Purchase";
    add(rt::table(FILERQST));
    struct Line {
        const rt::TableDecl* table;
        const char* name;
        int vendor, quantity;
        double price;
    };
    // Vendor 3 gets 2 x 10 + 1 x 35 = 55 and vendor 7 gets 7 x 1 = 7, the two totals checked at
    // the end of SetUp.
    for (const Line& l :
         {Line{&FILERRHW, "Desk", 3, 2, 10}, Line{&FILERRSW, "Office", 3, 1, 35}, Line{&FILERRHW, "Cable", 7, 7, 1}}) {
        rt::Table& t = rt::table(*l.table);
        FILERRHW_Record& r = *static_cast<FILERRHW_Record*>(dict::current_record(*l.table));
        r.REQNUM = 8;
        r.ITMNAME = l.name;
        r.VNUM = static_cast<std::int16_t>(l.vendor);
        r.VNAME = l.vendor == 3 ? "Acme Supply" : "Parts Depot";
        r.VITMNUM = "7001";
        r.ITMQTY = static_cast<std::int16_t>(l.quantity);
        r.ITMPRICE = l.price;
        r.ITMTOTAL = l.quantity * l.price;
        r.MAKE = "Zenith";
        r.ATNAME = "Workstation";
        add(t);
    }
    // Only the company profile stays open, as the frame holds it.
    for (const rt::TableDecl* d : kTables)
        if (d != &FILESTUP) services::release_use(*d);

    // The uses taken above are released by now, so this thread takes its own on the request table,
    // then fetches request 8 and sets REQNHOLD before the build runs.
    driver.start([] {
        rt::Table& rq = rt::table(FILERQST);
        services::TableUses uses{&FILERQST};
        rq.clear();
        RQT->REQNUM = 8;
        rq.get(RQT_RQ_KEY);
        REQNHOLD = 8;
        BLDPRQST();
    });
    driver.window("Create Purchase Requests").press(6);  // OK: purchases
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    ASSERT_EQ(sql("SELECT GROUP_CONCAT(PRNUM || ':' || GTOTAL, ' ') FROM FILEPRSM"), "1:55.0 2:7.0");
}

// Gives back the one use SetUp kept, before closing the tables.
void PurchaseRequests::TearDown() {
    services::release_use(FILESTUP);
    for (const rt::TableDecl* d : kTables) rt::table(*d).close();
}

std::string PurchaseRequests::sql(const std::string& query) {
    return fixture::rows(ws.path() / "vlman.db", query);
}

rt::testing::WindowHandle PurchaseRequests::open_list() {
    // A handle is not held across a close: the window it names is gone.
    if (driver.has_window(kList)) driver.window(kList).close();
    rt::start(UPDPRRQT);
    driver.run();
    list = driver.window(kList);
    return list;
}

rt::testing::WindowHandle PurchaseRequests::open_form(int number) {
    open_list();
    // Cells are padded, and stoi skips the leading blanks, so "     1" matches 1.
    for (int r = 1; r <= list.rows(ListControl); ++r)
        if (std::stoi(list.cell(ListControl, r, 1)) == number) {
            list.select_row(ListControl, r);
            list.press(ListChange);
            // Looked up by thread, because the form has the same title as the list.
            return driver.window_of_thread(list.thread());
        }
    // This marks the test failed without stopping it; the caller gets the list's handle back
    // instead of a form's.
    ADD_FAILURE() << "purchase request " << number << " is not listed";
    return list;
}

// Needs a request that the update list shows. Its lines are set to 'P' before the form opens, and
// the close must then go through without a question and leave status 'A'. The list is closed at
// the end, so none stays open behind the archive windows.
void PurchaseRequests::archive(int number) {
    sql("UPDATE FILEPRDT SET STATUS = 'P' WHERE PRNUM = " + std::to_string(number));
    auto f = open_form(number);
    f.press(Close);
    f.press(Save);
    ASSERT_FALSE(driver.pending()) << driver.pending()->text;
    ASSERT_EQ(sql("SELECT STATUS FROM FILEPRSM WHERE PRNUM = " + std::to_string(number)), "A");
    driver.window(kList).close();
}

rt::testing::WindowHandle PurchaseRequests::start_list(void (*procedure)(), const char* title) {
    rt::start(procedure);
    driver.run();
    return driver.window(title);
}

// One such title is the list alone; two mean the form is up as well.
bool PurchaseRequests::form_open() const {
    int n = 0;
    for (const std::string& t : driver.titles()) n += t == kList;
    return n > 1;
}

// Joins one column's cells with a blank and keeps their padding: "     1" and "    30" give "
// 1     30".
std::string PurchaseRequests::column(rt::testing::WindowHandle& l, int c) {
    std::string out;
    for (int r = 1; r <= l.rows(ListControl); ++r) out += (out.empty() ? "" : " ") + l.cell(ListControl, r, c);
    return out;
}

}  // namespace purchase_fixture
