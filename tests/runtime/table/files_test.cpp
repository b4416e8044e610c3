// The comma-separated, text and raw-byte drivers.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "runtime/table/places.h"
#include "runtime/table/table.h"
#include "tests/support/tempdir.h"

namespace {

int err() { return rt::table_error(); }

// Returns the file's bytes untranslated, so that a test can tell \r\n from \n. A file that cannot
// be opened gives an empty string, the same as an empty file.
std::string slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(CsvFile, WritesRfc4180InUtf8AndReadsItBack) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl decl{{.label = "EXPTCUST", .prefix = "EXP", .place = rt::Place::named,
                                     .driver = rt::Driver::csv},
                                    {rt::STRING("NAME", 30), rt::LONG("NUM"), rt::REAL("COST"), rt::DECIMAL("ZIP", 5, 0)}};
    rt::Table t{decl};
    auto path = rt::places::export_dir() / "EXPTCUST.CSV";
    t.set_name(path.string());
    t.open();
    EXPECT_EQ(err(), rt::code::missing);
    t.create();
    t.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    // One name for each case of quoting: none, a comma, quotes, a line break, and a byte above
    // 127. In the table \xe9 is one byte; the file must hold the two bytes c3 a9 for it, and
    // reading must turn them back into one.
    const char* names[] = {"Plain", "Comma, Inc.", "Say \"hi\"", "Two\nlines", "Caf\xe9"};
    for (int i = 0; i < 5; ++i) {
        t.clear();
        t.field("NAME").set(names[i]);
        t.field("NUM").set(i - 1);
        t.field("COST").set(12.5);
        // Nine digits reach the file whole from a DECIMAL declared with 5, so that 5 does not
        // count digits.
        t.field("ZIP").set(123456789);
        t.add();
        ASSERT_EQ(err(), 0);
    }
    t.close();
    // Only a field holding a comma, a quote or a line break is quoted, and a quote inside is
    // doubled. Records end in \r\n, while the \n inside a name stays as it is, so a reader must
    // not split records at each line break.
    EXPECT_EQ(slurp(path),
              "Plain,-1,12.5,123456789\r\n\"Comma, Inc.\",0,12.5,123456789\r\n\"Say \"\"hi\"\"\",1,12.5,123456789\r\n"
              "\"Two\nlines\",2,12.5,123456789\r\nCaf\xc3\xa9,3,12.5,123456789\r\n");
    EXPECT_EQ(std::filesystem::status(path.parent_path()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    t.open();
    EXPECT_EQ(t.records(), 5);
    t.set();
    for (int i = 0; i < 5; ++i) {
        t.next();
        ASSERT_EQ(err(), 0);
        EXPECT_EQ(t.field("NAME").text(), names[i]);
        EXPECT_EQ(t.field("NUM").integer(), i - 1);
    }
    t.next();
    EXPECT_EQ(err(), rt::code::end_of_records);
    t.close();
    t.remove();
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The ascii driver takes a line as a record, the raw one a block as long as the record, here 8
// bytes. Both report through last_read_length() how much the file gave, which the fixed-length
// field alone does not show.
TEST(TextAndRawFiles, LinesAndBytesWithTheLengthOfEachRead) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl text{{.label = "TINRVTXTFILE", .prefix = "TXT", .place = rt::Place::named,
                                     .driver = rt::Driver::ascii},
                                    {rt::STRING("LINE", 20)}};
    rt::Table lines{text};
    lines.set_name((ws.path() / "page.txt").string());
    lines.create();
    lines.open();
    for (const char* l : {"first line", "", "third"}) {
        lines.field("LINE").set(l);
        lines.add();
    }
    lines.set();
    lines.next();
    EXPECT_EQ(lines.field("LINE").text(), "first line");
    // Counts the ten characters of the line, neither its line end nor the rest of the 20-character
    // field.
    EXPECT_EQ(lines.last_read_length(), 10);
    lines.next();
    EXPECT_TRUE(lines.field("LINE").blank());
    lines.close();
    // Lines end in a bare \n here, unlike the \r\n of the csv driver.
    EXPECT_EQ(slurp(ws.path() / "page.txt"), "first line\n\nthird\n");

    static const rt::TableDecl raw{{.label = "TINRVMETAFILE", .prefix = "MET", .place = rt::Place::named,
                                    .driver = rt::Driver::raw},
                                   {rt::STRING("METALINE", 8)}};
    rt::Table bytes{raw};
    bytes.set_name((ws.path() / "page.wmf").string());
    bytes.create();
    bytes.open();
    bytes.field("METALINE").set(std::string_view("ABCDEFGH"));
    bytes.add();
    bytes.field("METALINE").set(std::string_view("XYZ"));
    // Writes only the first 3 bytes of the 8-byte record, so the file holds 8 + 3 = 11.
    bytes.add(3);
    EXPECT_EQ(bytes.bytes(), 11);
    bytes.set();
    bytes.next();
    EXPECT_EQ(bytes.last_read_length(), 8);
    // The last block is short: 3 bytes are left, which is a good read and not yet the end. Only
    // the read after it, finding nothing, reports the end.
    bytes.next();
    EXPECT_EQ(bytes.last_read_length(), 3);
    EXPECT_EQ(bytes.field("METALINE").str().substr(0, 3), "XYZ");
    bytes.next();
    EXPECT_EQ(err(), rt::code::end_of_records);
    EXPECT_GT(bytes.file_date(), 0);
    bytes.close();
}

}  // namespace

namespace {

// The directories are worked out anew at each call, so changing the environment between calls
// changes the answer. VLMAN_LOCAL_DIR comes before XDG_DATA_HOME, and that before HOME.
TEST(Places, WorkstationAndExportDirectoriesFollowTheEnvironment) {
    testsupport::TempDir dir;
    // Puts a variable back as it was when the test leaves its scope, so that later tests in this
    // process see the environment they expect.
    struct Env {
        const char* name;
        // A copy, since the text getenv() points to may change with the next setenv().
        std::string saved;
        // Tells a variable that was unset from one set to an empty string; the destructor must
        // unset the first and not set it to empty.
        bool had;
        explicit Env(const char* n) : name(n), had(std::getenv(n) != nullptr) {
            if (had) saved = std::getenv(n);
        }
        ~Env() {
            if (had) setenv(name, saved.c_str(), 1);
            else unsetenv(name);
        }
    } local("VLMAN_LOCAL_DIR"), xdg("XDG_DATA_HOME"), home("HOME"), exp("VLMAN_EXPORT_DIR");

    // Cleared so that only HOME decides; a value left over from the caller's environment would win
    // over it.
    unsetenv("VLMAN_LOCAL_DIR");
    unsetenv("XDG_DATA_HOME");
    unsetenv("VLMAN_EXPORT_DIR");
    setenv("HOME", dir.path().c_str(), 1);
    EXPECT_EQ(rt::places::workstation_dir(), dir.path() / ".local" / "share" / "vlman");
    EXPECT_EQ(rt::places::export_dir(), dir.path() / ".local" / "share" / "vlman" / "export");
    EXPECT_EQ(std::filesystem::status(rt::places::export_dir()).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    setenv("XDG_DATA_HOME", (dir.path() / "xdg").c_str(), 1);
    EXPECT_EQ(rt::places::workstation_dir(), dir.path() / "xdg" / "vlman");
    setenv("VLMAN_LOCAL_DIR", (dir.path() / "ws").c_str(), 1);
    setenv("VLMAN_EXPORT_DIR", (dir.path() / "out").c_str(), 1);
    EXPECT_EQ(rt::places::workstation_database(), dir.path() / "ws" / "vlman-local.db");
    EXPECT_EQ(rt::places::export_dir(), dir.path() / "out");
    EXPECT_EQ(std::filesystem::status(dir.path() / "ws").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
    EXPECT_FALSE(rt::places::on_network_filesystem(dir.path()));
}

// The workstation directory and the default export directory are checked at
// every start, not only when made: ours but open to others is narrowed to
// the owner; another user's, or no directory, is a problem the program stops
// on. A directory the site names for exports is left as it is.
TEST(Places, PrivateDirectoriesAreCheckedAtEveryStart) {
    testsupport::TempWorkspace ws;
    namespace fs = std::filesystem;
    const auto rights = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    const fs::path local = ws.path() / "local";
    // Rights 0775 here and 0777 on export below: one call of export_dir() must narrow both to
    // 0700.
    fs::permissions(local, fs::perms::owner_all | fs::perms::group_all | fs::perms::others_read |
                               fs::perms::others_exec);
    unsetenv("VLMAN_EXPORT_DIR");
    fs::create_directories(local / "export");
    fs::permissions(local / "export", fs::perms::all);
    EXPECT_EQ(rt::places::export_dir(), local / "export");
    EXPECT_EQ(rights(local), fs::perms::owner_all);
    EXPECT_EQ(rights(local / "export"), fs::perms::owner_all);
    EXPECT_EQ(rt::places::workstation_dir_problem(), "");

    const fs::path shared = ws.path() / "shared-exports";
    fs::create_directories(shared);
    fs::permissions(shared, fs::perms::owner_all | fs::perms::group_all);
    setenv("VLMAN_EXPORT_DIR", shared.c_str(), 1);
    EXPECT_EQ(rt::places::export_dir(), shared);
    EXPECT_EQ(rights(shared), fs::perms::owner_all | fs::perms::group_all);

    const fs::path not_a_dir = ws.path() / "file";
    std::ofstream(not_a_dir) << "x";
    setenv("VLMAN_LOCAL_DIR", not_a_dir.c_str(), 1);
    EXPECT_NE(rt::places::workstation_dir_problem().find("is not a directory"), std::string::npos);
    setenv("VLMAN_LOCAL_DIR", local.c_str(), 1);
    if (::geteuid() == 0) {  // only root can give a directory away
        ASSERT_EQ(::chown(local.c_str(), 65534, 65534), 0);
        EXPECT_NE(rt::places::workstation_dir_problem().find("belongs to another user"), std::string::npos);
        // Still 0700, so the problem reported comes from the owner and not from open rights.
        EXPECT_EQ(rights(local), fs::perms::owner_all);
    }
}

// Found by the fuzzer: a number past 64 bits in a LONG column is read as 0,
// never converted out of range.
TEST(CsvFile, ANumberPastSixtyFourBitsReadsAsZero) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl decl{{.label = "IMPTWIDE", .prefix = "IMW", .place = rt::Place::named,
                                     .driver = rt::Driver::csv},
                                    {rt::STRING("NAME", 10), rt::LONG("NUM"), rt::SHORT("SMALL")}};
    const auto path = ws.path() / "wide.csv";
    // The first number has far more than the 19 digits a 64-bit integer can hold; the second, in
    // exponent form, is out of range for a SHORT. Converting such a double to an integer is
    // undefined in C++.
    std::ofstream(path) << "Pl,123433333333333333333333333333333333333356789,-1e300\r\n";
    rt::Table t{decl};
    t.set_name(path.string());
    t.open();
    t.set();
    t.next();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(t.field("NUM").integer(), 0);
    EXPECT_EQ(t.field("SMALL").integer(), 0);
    t.close();
}

// Added records are buffered: they are in the file whenever it is read or
// measured, and a write that fails is reported, at the latest by the close.
TEST(CsvFile, BufferedRecordsAreThereWhenReadAndAFailedWriteIsReported) {
    testsupport::TempWorkspace ws;
    static const rt::TableDecl decl{{.label = "EXPTBUFF", .prefix = "EXB", .place = rt::Place::named,
                                     .driver = rt::Driver::csv},
                                    {rt::STRING("NAME", 10), rt::LONG("NUM")}};
    const auto path = ws.path() / "buffered.csv";
    rt::Table t{decl};
    t.set_name(path.string());
    t.create();
    t.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    // A failed ASSERT inside the lambda leaves only the lambda, and the test goes on with the next
    // call.
    auto add = [&](int n) {
        t.clear();
        t.field("NAME").set("Row");
        t.field("NUM").set(n);
        t.add();
        ASSERT_EQ(err(), 0) << rt::table_error_text();
    };
    for (int n = 1; n <= 3; ++n) add(n);
    EXPECT_EQ(t.records(), 3);
    // A record such as Row,1 takes 5 characters and \r\n, 7 bytes, so three make 21, buffered or
    // not.
    EXPECT_EQ(t.bytes(), 3 * 7);
    t.set();
    t.next();
    EXPECT_EQ(t.field("NUM").integer(), 1);
    add(4);  // after a read: at the end
    t.set();
    int read = 0;
    // Stops at any error, not just at the end, so the count after the loop shows that all four
    // were read.
    for (t.next(); err() == 0; t.next()) EXPECT_EQ(t.field("NUM").integer(), ++read);
    EXPECT_EQ(read, 4);
    t.close();
    EXPECT_EQ(err(), 0);
    EXPECT_EQ(slurp(path), "Row,1\r\nRow,2\r\nRow,3\r\nRow,4\r\n");

    // A device that takes nothing: the buffered records cannot be written.
    rt::Table full{decl};
    // /dev/full opens like a file but refuses every write for lack of space, so open() succeeds
    // and the failure shows later.
    full.set_name("/dev/full");
    full.open();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    full.clear();
    full.field("NAME").set("Lost");
    // The error is not checked here, as the record may still wait in the buffer; close() has to
    // write it and so must report.
    full.add();
    full.close();
    EXPECT_EQ(err(), rt::code::driver);
    EXPECT_NE(rt::table_error_text().find("Cannot write"), std::string::npos) << rt::table_error_text();
}

// Exports may be written where others can write too: a file is created only
// as a plain file of this user, owner-only, never through a symbolic link,
// and an existing link is written through by no later operation either.
TEST(CsvFile, ExportsAreOwnerOnlyAndNeverWrittenThroughALink) {
    testsupport::TempWorkspace ws;
    namespace fs = std::filesystem;
    static const rt::TableDecl decl{{.label = "EXPTLINK", .prefix = "EXL", .place = rt::Place::named,
                                     .driver = rt::Driver::csv},
                                    {rt::STRING("NAME", 10)}};
    // With 022 a file made with the usual rights would be 0644; the owner-only result must
    // therefore come from the driver.
    const mode_t old_mask = ::umask(022);
    const fs::path target = ws.path() / "precious";
    std::ofstream(target) << "keep me";
    const fs::path link = ws.path() / "link.csv";
    fs::create_symlink(target, link);

    rt::Table t{decl};
    t.set_name(link.string());
    t.create();
    EXPECT_NE(err(), 0);
    t.open();  // read only through a link
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    t.field("NAME").set("X");
    t.add();
    EXPECT_NE(err(), 0);
    t.empty();
    EXPECT_NE(err(), 0);
    t.close();
    EXPECT_EQ(slurp(target), "keep me");

    const fs::path file = ws.path() / "plain.csv";
    // An older export, readable by all: create() must empty it and also narrow its rights from
    // 0644 to 0600.
    std::ofstream(file) << "old";
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
    t.set_name(file.string());
    t.create();
    ASSERT_EQ(err(), 0) << rt::table_error_text();
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::file_size(file), 0u);
    ::umask(old_mask);
}

}  // namespace
