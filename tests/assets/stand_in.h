#pragma once
// What the asset form tests share: a stand-in of a register that calls its
// form as the register does (Insert; Change and Delete on the record whose
// asset id is typed into it), and the tables read through a connection of
// their own.
#include <filesystem>
#include <span>
#include <string>

#include "common/dictionary/decl.h"

namespace standin {

constexpr const char* kRegister = "Register";
constexpr int kAssetId = 1, kInsert = 2, kChange = 3, kDelete = 4;

// The register's table and form; a test may turn from one to the next.
struct Target {
    const rt::TableDecl* table = nullptr;
    void (*form)() = nullptr;
};
extern Target target;
// The tables the register holds open for its life, as registers do.
extern std::span<const rt::TableDecl* const> held;

// The register's window, on the thread that runs it.
void register_window();

// Each row of the query, its columns joined by '/', rows by ' '.
std::string sql(const std::filesystem::path& db, const std::string& query);

}  // namespace standin
