// soak --check on a data directory: the stored rows judged alone when no
// journals are kept (and the checks left out said), the journals used when
// they are there, and a directory damaged by hand refused with what was found.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "common/dictionary/catalog.h"
#include "runtime/table/table.h"
#include "tests/runtime/table/raw_db.h"
#include "tests/support/tables.h"
#include "tests/support/tempdir.h"

namespace {

struct Checked {
    int status = -1;
    std::string out;
};

Checked soak(const std::string& args) {
    Checked r;
    const std::string cmd = std::string(SOAK) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    for (std::size_t n; p && (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.out.append(buf, n);
    const int st = p ? pclose(p) : -1;
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

Checked check(const std::filesystem::path& dir) { return soak("--check '" + dir.string() + "'"); }

class SoakCheck : public ::testing::Test {
protected:
    void SetUp() override {
        for (const rt::TableDecl* d : dict::all_tables())
            if (d->spec().place == rt::Place::shared && d->spec().driver == rt::Driver::indexed)
                testsupport::opened(*d).close();
        rt::release_databases();
        sql("INSERT INTO FILESTUP(COUNTAST) VALUES (2);"
            "INSERT INTO FILEWKST(ASSETID, WKSNAME, WKSID, SERIALID) VALUES (1, 'Poste Élodie', 'Poste Élodie', 'S-1');"
            "INSERT INTO FILEWKST(ASSETID, WKSNAME, WKSID, SERIALID) VALUES (2, 'PC-B', 'PC-B', 'S-2');"
            "INSERT INTO FILESWWK(WKSNAME, SERIALID, SWWKNAME) VALUES ('Poste Élodie', 'LIC-1', 'Office Suite')");
    }
    void sql(const std::string& text) { fixture::rows(ws.path() / "vlman.db", text); }

    testsupport::TempWorkspace ws;
};

TEST_F(SoakCheck, SoundDirectoryPassesAndSaysWhatNeedsJournals) {
    const Checked r = check(ws.path());
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("skipped without journals: the registers"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("invariant failures: 0"), std::string::npos) << r.out;
}

TEST_F(SoakCheck, DamagedByHandFailsNamingWhatItFound) {
    sql("DELETE FROM FILEWKST WHERE WKSNAME = 'PC-B';"  // its installation stays
        "INSERT INTO FILESWWK(WKSNAME, SERIALID, SWWKNAME) VALUES ('PC-B', 'LIC-2', 'Office Suite');"
        "INSERT INTO FILEPRTR(ASSETID, PRTNAME, SERIALID) VALUES (1, 'Laser Süd', 'P-1')");  // a workstation's number
    const Checked r = check(ws.path());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_NE(r.out.find("workstation software LIC-2 without its workstation PC-B"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("asset number 1 given 2 times"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("invariant failures: 2"), std::string::npos) << r.out;
}

// With a journal kept, what a station saw saved is held against the rows.
TEST_F(SoakCheck, KeptJournalsAreChecked) {
    std::ofstream(ws.path() / "1G0.journal") << "1G0 1 begin add PC-LOST model=Desk_200\n1G0 1 end add PC-LOST ok\n"
                                             << "1G0 2 begin add PC-B model=Desk_200\n1G0 2 end add PC-B ok\n";
    const Checked r = check(ws.path());
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.out.find("skipped"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1G0 1 add PC-LOST: saved, then lost"), std::string::npos) << r.out;
}

TEST(SoakHelp, HelpPrintsTheUsageAndExitsZero) {
    const Checked r = soak("--help");
    EXPECT_EQ(r.status, 0) << r.out;
    EXPECT_EQ(r.out.rfind("usage: soak [--stations N]", 0), 0u) << r.out;
}

// Two stations changed one workstation, each from the version it read (no
// stamp yet): both saved is a lost update, the later having overwritten the
// earlier unseen; the second refused is how it should go.
TEST_F(SoakCheck, TwoChangesSavedFromOneVersionAreALostUpdate) {
    sql("DELETE FROM FILESWWK; DELETE FROM FILEWKST WHERE WKSNAME = 'Poste Élodie';"
        "UPDATE FILEWKST SET WKSNAME = 'Accueil-Étage' WHERE WKSNAME = 'PC-B'");
    struct Case {
        const char* second;  // the second change's end
        const char* stored;  // the stamp the row holds
        int status;
    };
    for (const Case& c : {Case{"ok", "S2G0N1", 1}, Case{"refused Record_Was_Not_Updated", "S1G0N2", 0}}) {
        SCOPED_TRACE(c.second);
        sql(std::string("UPDATE FILEWKST SET COMMENTS = '") + c.stored + "'");
        std::ofstream(ws.path() / "1G0.journal")
            << "1G0 1 begin add Accueil-Étage model=Desk_200\n1G0 1 end add Accueil-Étage ok\n"
            << "1G0 2 begin change Accueil-Étage stamp=S1G0N2 read=-\n1G0 2 end change Accueil-Étage ok\n";
        std::ofstream(ws.path() / "2G0.journal")
            << "2G0 1 begin change Accueil-Étage stamp=S2G0N1 read=-\n2G0 1 end change Accueil-Étage " << c.second
            << "\n";
        const Checked r = check(ws.path());
        EXPECT_EQ(r.status, c.status) << r.out;
        const bool lost = r.out.find("Accueil-Étage: lost update: 1G0 2 change and 2G0 1 change both saved over the "
                                     "version holding no stamp") != std::string::npos;
        EXPECT_EQ(lost, c.status == 1) << r.out;
        EXPECT_NE(r.out.find(c.status == 1 ? "invariant failures: 1" : "invariant failures: 0"), std::string::npos)
            << r.out;
    }
}

}  // namespace
