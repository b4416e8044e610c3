// vlmsystm's discovery upload statistics, upload messages and message
// purge, driven as a person does from the frame's "Discover" menu (the
// statistics, which the frame keeps disabled, started directly). Fixture
// rows are written as the discovery client writes them, through vlmdbopen.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <thread>

#include "asset_forms/discovery.h"
#include "common/dictionary/discovery.h"
#include "common/dictionary/program_data.h"
#include "common/dictionary/users.h"
#include "common/services/signon.h"
#include "common/ui/browse.h"
#include "config/statistics.h"
#include "programs/vlmsystm/vlmsystm.h"
#include "purges/purges.h"
#include "runtime/core/runtime.h"
#include "runtime/core/window.h"
#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "runtime/testing/driver.h"
#include "runtime/testing/switch_watch.h"
#include "runtime/values/datetime.h"
#include "runtime/values/picture.h"
#include "tests/programs/seed.h"
#include "tests/programs/sign_on.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

using namespace std::chrono_literals;
using rt::testing::Driver;
using Handle = rt::testing::WindowHandle;
namespace button = rt::button;

constexpr int List = 1, Insert = 2, View = 3, Delete = 4, Tab1 = 6;
constexpr const char* kHwStats = "Asset Discovery Hardware Upload Statistics";
constexpr const char* kSwStats = "Asset Discovery Software Upload Statistics";
constexpr const char* kHwMessages = "Asset Discovery Hardware Upload Messages";
constexpr const char* kSwMessages = "Asset Discovery Software Upload Messages";
constexpr const char* kConfirm = "Asset Discovery Upload Message Purge Confirmation";

std::string tight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    while (!s.empty() && s.front() == ' ') s.erase(s.begin());
    return s;
}

std::string popup_text(const rt::testing::Shown& menu) {
    std::string s;
    for (const auto& item : menu.items) s += (s.empty() ? "" : "|") + std::string(item.enabled ? "" : "~") + item.text;
    return s;
}

// The discovery client's write: SQL through vlmdbopen, a process of its own.
void client(const std::filesystem::path& db, const std::string& sql) {
    const std::string cmd = std::string(VLMDBOPEN) + " '" + db.string() + "' \"" + sql + "\" 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::array<char, 4096> buf{};
    std::string out;
    while (std::size_t n = std::fread(buf.data(), 1, buf.size(), p)) out.append(buf.data(), n);
    const int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << out << "\n" << sql;
}

// Today of the driver's clock: 14 December 2026.
rt::Date day() { return rt::date(12, 14, 2026); }

class Discovery : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv(services::handover::kEnvironment);
        ui::reset_open_counts();
        seed::first_run();
        d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 12 / 14} + 9h);
    }

    void start() {
        vlmsystm::init();
        d.start(vlmsystm::_main);
        seed::signed_on(d);
    }
    Handle frame() { return d.window(vlmsystm::kFrameTitle); }
    Handle discover(const char* submenu, const char* item, const char* title) {
        if (submenu) frame().menu({"Discover", submenu, item});
        else frame().menu({"Discover", item});
        return d.window(title);
    }
    // The statistics lists, which no menu item starts.
    Handle statistics(void (*list)(), const char* title) {
        rt::start(list);
        d.run();
        return d.window(title);
    }

    static std::filesystem::path shared() { return rt::places::shared_database(); }
    static std::filesystem::path local() { return rt::places::workstation_database(); }
    // A table the client finds made: the layer makes it as a program would.
    static void made(const rt::TableDecl& t) { testsupport::opened(t).close(); }

    static std::string column(Handle& w, int c = 1) {
        std::string s;
        for (int r = 1; r <= w.rows(List); ++r) s += (r > 1 ? "," : "") + tight(w.cell(List, r, c));
        return s;
    }
    std::string sql(const std::filesystem::path& db, const std::string& query) { return fixture::rows(db, query); }

    void hw_message(const char* make, const char* model, rt::Date date, const char* cust = "C", const char* dept = "D") {
        client(shared(), "INSERT INTO FILEERHW (MAKE, MODEL, USRDATE, CUSTNAME, DEPTNAME, WKSID) VALUES ('" +
                             std::string(make) + "', '" + model + "', " + std::to_string(date) + ", '" + cust + "', '" +
                             dept + "', 'CL-" + make + "')");
    }
    void sw_message(const char* title, const char* make, const char* wks, rt::Date date) {
        client(shared(), "INSERT INTO FILEERSW (SWWKNAME, MAKE, WKSNAME, USRDATE, WKSID) VALUES ('" +
                             std::string(title) + "', '" + make + "', '" + wks + "', " + std::to_string(date) +
                             ", 'CL-" + wks + "')");
    }

    testsupport::TempWorkspace ws;
    Driver d;
};

// ---- the statistics ------------------------------------------------------------

TEST_F(Discovery, AMissingStatisticsTableIsMadeEmptyAndOffersOnlyTheRefusedInsert) {
    start();
    struct Case {
        void (*list)();
        const char* title;
        const char* form_title;
    };
    for (auto [list, title, form_title] : {Case{UPDHWSTAT, kHwStats, "Asset Discovery Hardware Statistics"},
                                           Case{UPDSWSTAT, kSwStats, kSwStats}}) {
        SCOPED_TRACE(title);
        auto w = statistics(list, title);
        EXPECT_EQ(w.rows(List), 0);
        EXPECT_TRUE(w.control(View).def.disabled);
        EXPECT_TRUE(w.control(Insert).def.hidden && w.control(Delete).def.hidden);
        w.right_click_row(List, 0);
        EXPECT_EQ(popup_text(d.answer_popup(1)), "&Insert|~&View|~&Delete");
        EXPECT_TRUE(d.has_window(form_title));
        auto box = d.answer_message(button::Ok);
        EXPECT_EQ(box.title, "Invalid Request");
        EXPECT_NE(box.text.find("inserts are not allowed"), std::string::npos);
        EXPECT_FALSE(d.pending());
        // A second start opens nothing while the list is open.
        statistics(list, title);
        EXPECT_EQ(d.titles().size(), 2u);
        w.close();
        statistics(list, title).close();
    }
    EXPECT_EQ(sql(shared(), "SELECT COUNT(*) FROM FILEVRHW"), "0");
    EXPECT_EQ(sql(local(), "SELECT COUNT(*) FROM IMPTVRSW"), "0");
}

TEST_F(Discovery, StatisticsRowsAreListedRefuseDeletesAndAViewWritesNothing) {
    made(FILEVRHW);
    made(IMPTVRSW);
    for (auto [db, client_id, date] : {std::tuple{"PAYROLL", "CL-2", 3}, std::tuple{"ASSETS", "CL-9", 1},
                                       std::tuple{"PAYROLL", "CL-1", 2}})
        client(shared(), "INSERT INTO FILEVRHW (DBASE, READ, FOUND, WRITE, REJECT, WKSID, USRDATE) VALUES ('" +
                             std::string(db) + "', 12, 0, 9, 3, '" + client_id + "', " +
                             std::to_string(day() - date) + ")");
    client(local(), "INSERT INTO IMPTVRSW (DBASE, READ, [DELETE], USRDATE) VALUES ('SOFTWARE', 40, 2, " +
                        std::to_string(day()) + ")");
    for (const char* t : {"FILEVRHW"})
        sql(shared(), std::string("CREATE TRIGGER no_write BEFORE UPDATE ON ") + t +
                          " BEGIN SELECT RAISE(ABORT, 'written'); END");
    start();
    auto w = statistics(UPDHWSTAT, kHwStats);
    // The same database for two clients: side by side.
    EXPECT_EQ(column(w), "ASSETS,PAYROLL,PAYROLL");
    EXPECT_EQ(column(w, 8), "CL-9,CL-1,CL-2");
    EXPECT_EQ(tight(w.cell(List, 1, 3)), "");  // FOUND 0: blank
    w.press(Tab1 + 1);                          // By Date: the oldest first
    EXPECT_EQ(column(w, 8), "CL-2,CL-1,CL-9");
    w.press(Tab1 + 2);  // By Client ID
    EXPECT_EQ(column(w, 8), "CL-1,CL-2,CL-9");
    w.select_row(List, 2);
    w.key(List, rt::key::Delete);
    auto box = d.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Invalid Request");
    EXPECT_NE(box.text.find("deletions are not allowed"), std::string::npos) << box.text;
    EXPECT_EQ(w.rows(List), 3);
    w.press(View);
    auto f = d.window("View Hardware Upload Statistics");
    EXPECT_EQ(tight(f.text(4)), "PAYROLL");
    f.press(21);  // OK, unchanged: the trigger would refuse any write
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(tight(w.cell(List, w.control(List).selected, 8)), "CL-2");
    EXPECT_EQ(sql(shared(), "SELECT COUNT(*) FROM FILEVRHW"), "3");
    w.close();

    auto s = statistics(UPDSWSTAT, kSwStats);
    EXPECT_EQ(column(s), "SOFTWARE");
    EXPECT_EQ(tight(s.cell(List, 1, 5)), "2");
    s.press(View);
    auto sf = d.window("Viewing Software Upload Statistics");
    EXPECT_EQ(sf.control(11).def.text, "&REJECT:");
    sf.press(22);  // Cancel
    EXPECT_FALSE(d.pending());
}

// ---- the messages ------------------------------------------------------------------

TEST_F(Discovery, EveryMessageIsListedTheOldestFirstByDateAndBlanksFirst) {
    made(FILEERHW);
    made(FILEERSW);
    hw_message("ZENITH", "Z1", day() - 1, "Ada", "Finance");
    hw_message("ACME", "B2", day() - 5, "", "Sales");
    hw_message("ACME", "A1", day() - 5, "Bo", "");
    sw_message("Editor", "Quill", "PC-2", day() - 2);
    sw_message("Atlas", "Quill", "PC-1", day() - 2);
    sw_message("Atlas", "Apex", "PC-3", day() - 2);
    start();
    auto h = discover("Discovery Upload Messages", "Hardware Upload Messages", kHwMessages);
    EXPECT_EQ(h.rows(List), 3);  // every workstation's
    h.press(Tab1 + 4);           // By Date
    EXPECT_EQ(column(h, 2), "A1,B2,Z1");
    h.press(Tab1 + 2);  // By Customer
    EXPECT_EQ(column(h, 7), ",Ada,Bo");
    h.press(Tab1 + 3);  // By Department
    EXPECT_EQ(column(h, 8), ",Finance,Sales");
    h.key(List, rt::key::Insert);
    EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
    h.key(List, rt::key::Delete);
    EXPECT_EQ(d.answer_message(button::Ok).title, "Invalid Request");
    EXPECT_EQ(h.rows(List), 3);
    frame().menu({"Discover", "Discovery Upload Messages", "Hardware Upload Messages"});
    EXPECT_EQ(d.titles().size(), 2u);

    auto s = discover("Discovery Upload Messages", "Software Upload Messages", kSwMessages);
    s.press(Tab1 + 3);  // By Date: ties by make, title, workstation
    EXPECT_EQ(column(s, 5), "PC-3,PC-1,PC-2");
    s.press(View);
    EXPECT_TRUE(d.has_window("Viewing Software Upload Messages"));
    d.window("Viewing Software Upload Messages").close();
    EXPECT_EQ(sql(shared(), "SELECT COUNT(*) FROM FILEERSW"), "3");
}

// ---- the purge -------------------------------------------------------------------------

TEST_F(Discovery, ThePurgeDeletesWhatIsOnOrBeforeTheCutOffShown) {
    made(FILEERHW);
    made(FILEERSW);
    made(FILEDISC);
    client(shared(), "INSERT INTO FILEDISC (PURGE) VALUES (30)");
    hw_message("OLD", "M", day() - 30);
    hw_message("KEPT", "M", day() - 29);
    hw_message("LATER", "M", day() + 3);
    sw_message("OLD", "M", "PC", day() - 31);
    sw_message("KEPT", "M", "PC", day() - 29);
    start();
    discover(nullptr, "Discovery Messages Purge", kConfirm);
    auto w = d.window(kConfirm);
    EXPECT_EQ(tight(w.text(3)), rt::format(*rt::Picture::compile("@d3"), static_cast<double>(day() - 30)));
    // Changed by another connection while shown, and midnight passes: the
    // cut-off confirmed stands.
    client(shared(), "UPDATE FILEDISC SET PURGE = 0");
    d.set_now(std::chrono::sys_days{std::chrono::year{2026} / 12 / 15} + 1h);
    d.watch("Processing Request");
    w.press(purges::confirmation::OK);
    EXPECT_FALSE(d.pending());
    std::string steps;
    for (const std::string& shown : d.watched()) steps += shown + ";";
    const auto hardware = steps.find("Hardware Message Purge In Progress");
    ASSERT_NE(hardware, std::string::npos) << steps;
    EXPECT_LT(hardware, steps.find("Software Message Purge In Progress")) << steps;
    EXPECT_FALSE(d.has_window(kConfirm));
    EXPECT_FALSE(d.has_window("Processing Request"));
    EXPECT_EQ(sql(shared(), "SELECT MAKE FROM FILEERHW ORDER BY MAKE"), "KEPT LATER");
    EXPECT_EQ(sql(shared(), "SELECT SWWKNAME FROM FILEERSW"), "KEPT");
}

// A pass whose table cannot be read says so and deletes nothing there; the
// other pass still runs. A message whose delete fails stays, untold, and the
// next purge takes it.
TEST_F(Discovery, AnUnreadTableEndsItsPassAndAHeldMessageStaysUntold) {
    made(FILEERHW);
    made(FILEERSW);
    hw_message("OLD", "M", day() - 1);
    hw_message("HELD", "M", day() - 1);
    sw_message("OLD", "M", "PC", day() - 1);
    start();
    discover(nullptr, "Discovery Messages Purge", kConfirm);
    rt::table(FILEERHW).close();  // gone from under the purge, which holds it
    d.window(kConfirm).press(purges::confirmation::OK);
    auto box = d.answer_message(button::Ok);
    EXPECT_EQ(box.title, "Record Retrieval Error");
    EXPECT_NE(box.text.find("FILEERHW"), std::string::npos) << box.text;
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(d.has_window("Processing Request"));
    EXPECT_EQ(sql(shared(), "SELECT COUNT(*) FROM FILEERHW"), "2");
    EXPECT_EQ(sql(shared(), "SELECT COUNT(*) FROM FILEERSW"), "0");

    sql(shared(),
        "CREATE TRIGGER held BEFORE DELETE ON FILEERHW WHEN OLD.MAKE = 'HELD' "
        "BEGIN SELECT RAISE(ABORT, 'held'); END");
    discover(nullptr, "Discovery Messages Purge", kConfirm).press(purges::confirmation::OK);
    EXPECT_FALSE(d.pending());  // no box names it
    EXPECT_EQ(sql(shared(), "SELECT MAKE FROM FILEERHW"), "HELD");
    sql(shared(), "DROP TRIGGER held");
    discover(nullptr, "Discovery Messages Purge", kConfirm).press(purges::confirmation::OK);
    EXPECT_EQ(sql(shared(), "SELECT COUNT(*) FROM FILEERHW"), "0");
}

// The purge gives up the write lock between its batches: the discovery
// client, writing while the purge is between two of them, goes through at
// once (were the lock held, the client would wait in vain, the purge being
// stopped behind it).
TEST_F(Discovery, AnotherStationsWriteBetweenTwoBatchesGoesThrough) {
    made(FILEERHW);
    made(FILEERSW);
    constexpr int kOld = 20000;
    client(shared(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                         std::to_string(kOld) +
                         ") INSERT INTO FILEERHW (MAKE, MODEL, USRDATE, WKSID) SELECT 'OLD', 'M' || i, " +
                         std::to_string(day() - 40) + ", 'CL-' || i FROM n");
    // A batch ends after holding the lock for half the busy time-out: a
    // short one makes many batches of a table this size.
    const rt::TableSettings before = rt::table_settings();
    rt::TableSettings quick = before;
    quick.busy_timeout_seconds = 0.01;
    rt::configure_tables(quick);
    start();
    auto w = discover(nullptr, "Discovery Messages Purge", kConfirm);
    const int purge = w.thread();
    std::string left_when_written;
    {
        const rt::testing::SwitchWatch watch([&](int thread) {
            if (thread != purge || rt::in_transaction() || !left_when_written.empty()) return;
            const std::string left = sql(shared(), "SELECT COUNT(*) FROM FILEERHW WHERE MAKE = 'OLD'");
            if (left == "0" || left == std::to_string(kOld)) return;  // before the first batch or after the last
            left_when_written = left;
            hw_message("NEW", "M", day());
        });
        w.press(purges::confirmation::OK);
    }
    rt::configure_tables(before);
    EXPECT_FALSE(d.pending());
    EXPECT_FALSE(left_when_written.empty()) << "the purge never stood between two batches";
    EXPECT_EQ(sql(shared(), "SELECT MAKE FROM FILEERHW"), "NEW");
}

// The discovery client uploads all through the purge, a process of its own
// writing whenever it gets the lock. Every message on or before the cut-off
// goes, by its date: one of no date counts as the oldest, and one dated so
// long ago that its age overflows 16 bits goes too. Younger ones, ones
// dated ahead and every upload made meanwhile stay.
TEST_F(Discovery, ThePurgeTakesTheOldWhileAnotherStationUploads) {
    made(FILEERHW);
    made(FILEERSW);
    made(FILEDISC);
    client(shared(), "INSERT INTO FILEDISC (PURGE) VALUES (30)");
    constexpr int kOld = 6000;
    for (const char* table : {"FILEERHW (MAKE, MODEL", "FILEERSW (SWWKNAME, MAKE"})
        client(shared(), "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
                             std::to_string(kOld) + ") INSERT INTO " + table +
                             ", USRDATE, WKSID) SELECT CASE i % 2 WHEN 1 THEN 'OLD' ELSE 'KEPT' END, 'Modèle ' || i, "
                             "CASE i % 2 WHEN 1 THEN " +
                             std::to_string(day() - 30) + " - i % 701 ELSE " + std::to_string(day() - 29) +
                             " + i % 29 END, 'CL-' || i FROM n");
    hw_message("BLANK", "M", 0);
    hw_message("AGES", "OVERFLOW", day() - 40000);
    hw_message("AHEAD", "M", day() + 3);
    const rt::TableSettings before = rt::table_settings();
    rt::TableSettings quick = before;
    quick.busy_timeout_seconds = 0.02;  // short holds: many transactions
    rt::configure_tables(quick);
    start();

    const std::filesystem::path stop = ws.path() / "stop-uploads";
    const std::string upload = std::string(VLMDBOPEN) + " '" + shared().string() +
                               "' \"INSERT INTO FILEERHW (MAKE, MODEL, USRDATE, WKSID) VALUES ('NEW', 'M' || $n, " +
                               std::to_string(day()) + ", 'CL-NEW')\" >/dev/null";
    FILE* station =
        popen(("n=0; while [ ! -e '" + stop.string() + "' ]; do n=$((n + 1)); " + upload + " || exit 1; done; echo $n")
                  .c_str(),
              "r");
    ASSERT_NE(station, nullptr);
    auto uploaded = [&] { return std::stoi(sql(shared(), "SELECT COUNT(*) FROM FILEERHW WHERE MAKE = 'NEW'")); };
    for (int waited = 0; uploaded() == 0 && waited < 500; ++waited) std::this_thread::sleep_for(10ms);
    const int before_purge = uploaded();

    auto w = discover(nullptr, "Discovery Messages Purge", kConfirm);
    const int purge = w.thread();
    int during = 0;
    // Between two of the purge's transactions, once it has taken some of
    // the old and not all, at least one upload lands.
    {
        const rt::testing::SwitchWatch watch([&](int thread) {
            if (thread != purge || rt::in_transaction() || during > before_purge) return;
            const std::string old = sql(shared(), "SELECT COUNT(*) FROM FILEERHW WHERE MAKE = 'OLD'");
            if (old == "0" || old == std::to_string(kOld / 2)) return;
            for (int waited = 0; (during = uploaded()) <= before_purge && waited < 500; ++waited)
                std::this_thread::sleep_for(10ms);
        });
        w.press(purges::confirmation::OK);
    }
    rt::configure_tables(before);
    std::FILE* f = std::fopen(stop.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    int written = 0;
    ASSERT_EQ(std::fscanf(station, "%d", &written), 1);
    ASSERT_EQ(pclose(station), 0) << "an upload failed";

    EXPECT_FALSE(d.pending());
    EXPECT_GT(during, before_purge) << "no upload landed during the purge";
    EXPECT_EQ(uploaded(), written);
    EXPECT_EQ(sql(shared(), "SELECT MAKE, COUNT(*) FROM FILEERHW WHERE MAKE <> 'NEW' GROUP BY MAKE ORDER BY MAKE"),
              "AHEAD/1 KEPT/" + std::to_string(kOld / 2));
    EXPECT_EQ(sql(shared(), "SELECT SWWKNAME, COUNT(*) FROM FILEERSW GROUP BY SWWKNAME"),
              "KEPT/" + std::to_string(kOld / 2));
}

// No retention record, or one of 0 days: the cut-off is today; Cancel beeps
// and deletes nothing; empty tables run both steps and close the windows.
TEST_F(Discovery, WithoutARecordTheCutOffIsTodayAndCancelDeletesNothing) {
    made(FILEERHW);
    made(FILEERSW);
    made(FILEDISC);
    hw_message("TODAY", "M", day());
    hw_message("TOMORROW", "M", day() + 1);
    start();
    auto w = discover(nullptr, "Discovery Messages Purge", kConfirm);
    const std::string today = rt::format(*rt::Picture::compile("@d3"), static_cast<double>(day()));
    EXPECT_EQ(tight(w.text(3)), today);
    const int beeps = d.beeps();
    w.press(purges::confirmation::CANCEL);
    EXPECT_EQ(d.beeps(), beeps + 1);
    EXPECT_FALSE(d.has_window(kConfirm));
    EXPECT_EQ(sql(shared(), "SELECT COUNT(*) FROM FILEERHW"), "2");
    client(shared(), "INSERT INTO FILEDISC (PURGE) VALUES (0)");
    w = discover(nullptr, "Discovery Messages Purge", kConfirm);
    EXPECT_EQ(tight(w.text(3)), today);
    w.press(purges::confirmation::OK);
    EXPECT_FALSE(d.pending());
    EXPECT_EQ(sql(shared(), "SELECT MAKE FROM FILEERHW"), "TOMORROW");
    client(shared(), "DELETE FROM FILEERHW");
    d.watch("Processing Request");
    discover(nullptr, "Discovery Messages Purge", kConfirm).press(purges::confirmation::OK);
    EXPECT_FALSE(d.pending());
    std::string steps;
    for (const std::string& shown : d.watched()) steps += shown + ";";
    EXPECT_NE(steps.find("Software Message Purge In Progress"), std::string::npos) << steps;
    EXPECT_EQ(d.titles().size(), 1u);
}

}  // namespace
