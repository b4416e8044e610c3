#pragma once
// A private temporary directory for one test, removed when it goes out of scope.
// Tests that touch the file system or the environment's data directories work
// inside one so that `ctest -j` can run them side by side.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Makes a fresh temporary directory the current working directory and points
// the workstation and export directories inside it; restores all on exit,
// closing every table still open on its databases and forgetting the secret
// settings a program run here kept.
class TempWorkspace {
public:
    TempWorkspace();
    ~TempWorkspace();
    TempWorkspace(const TempWorkspace&) = delete;
    TempWorkspace& operator=(const TempWorkspace&) = delete;

    const std::filesystem::path& path() const { return dir_.path(); }

private:
    TempDir dir_;
    std::filesystem::path previous_;
};

// The text of a PDF file as pdftotext lays it out; empty without the tool.
std::string pdf_text(const std::filesystem::path& pdf);

} // namespace testsupport
