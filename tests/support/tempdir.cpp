/*
 * Gives a test its own directory and, with TempWorkspace, makes it the working directory and
 * points the data directories into it. Teardown runs in reverse: tables are closed and the old
 * working directory is restored in the destructor body, and only then does the dir_ member delete
 * the tree.
 */
#include "tests/support/tempdir.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "runtime/core/secrets.h"
#include "runtime/table/testing.h"

namespace testsupport {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vlmtest-XXXXXX").string();
    // mkdtemp overwrites the X's in place, so it needs a writable, terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path_ = buf.data();
}

TempDir::~TempDir() {
    // With an error code remove_all reports failure without throwing, which a destructor must not
    // do.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

TempWorkspace::TempWorkspace() : previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(dir_.path() / "local");
    std::filesystem::current_path(dir_.path());
    setenv("VLMAN_LOCAL_DIR", (dir_.path() / "local").c_str(), 1);
    setenv("VLMAN_EXPORT_DIR", (dir_.path() / "export").c_str(), 1);
}

TempWorkspace::~TempWorkspace() {
    rt::detail::testing::close_every_table();
    rt::detail::testing::forget_secret_settings();
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    unsetenv("VLMAN_LOCAL_DIR");
    unsetenv("VLMAN_EXPORT_DIR");
}

std::string pdf_text(const std::filesystem::path& pdf) {
    std::string out;
    if (FILE* p = popen(("pdftotext -layout '" + pdf.string() + "' - 2>/dev/null").c_str(), "r")) {
        char buf[4096];
        while (std::size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
        pclose(p);
    }
    return out;
}

} // namespace testsupport
