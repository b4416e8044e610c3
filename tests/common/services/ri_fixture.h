#pragma once
// What the referential-integrity, cascade and customer-cache tests share:
// tables opened for a test, rows written without the procedures under test,
// and the other station (ri_peer) as a separate process.
#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "runtime/table/decl.h"

namespace rifix {

// Opens (creating) each table for the life of the object.
class Open {
public:
    Open(std::initializer_list<const rt::TableDecl*> tables);
    ~Open();

private:
    std::vector<const rt::TableDecl*> tables_;
};

// A field's value as text or number.
struct V {
    V(const char* s) : text(s), is_text(true) {}
    V(std::string s) : text(std::move(s)), is_text(true) {}
    V(std::int64_t n) : number(n) {}
    V(int n) : number(n) {}
    std::string text;
    std::int64_t number = 0;
    bool is_text = false;
};
using Fields = std::vector<std::pair<rt::FieldRef, V>>;

// Clears the buffer, sets the fields and adds the row; false on an error.
bool add(const rt::TableDecl& t, const Fields& fields);
// Reads into the buffer the first row (record order) whose field equals the value.
bool find(const rt::TableDecl& t, rt::FieldRef field, const V& value);
std::int64_t count(const rt::TableDecl& t, rt::FieldRef field, const V& value);
std::int64_t count(const rt::TableDecl& t);
std::int64_t number(const rt::TableDecl& t, rt::FieldRef field);
std::string text(const rt::TableDecl& t, rt::FieldRef field);

// The other station's commands, its table and fields named through their
// handles, so that a renamed field breaks the build and not the run. Values
// go as text, as on a command line.
using Command = std::vector<std::string>;
using Texts = std::vector<std::pair<rt::FieldRef, std::string>>;
// The first row whose `where` holds `is` gets `value` in `field`.
Command peer_set(rt::FieldRef where, std::string is, rt::FieldRef field, std::string value);
Command peer_delete(rt::FieldRef where, std::string is);
Command peer_add(const Texts& fields);
// Adds a row with `field` at `value`, holding the table `ms` milliseconds.
Command peer_addhold(rt::FieldRef field, std::string value, int ms);
// Takes `times` numbers from the company's `counter`, one a line in `out`.
Command peer_counter(rt::FieldRef counter, int times, const std::filesystem::path& out);

// The other station. Answers its exit code; `start` leaves it running.
int peer(const std::filesystem::path& dir, std::vector<std::string> args);
pid_t start_peer(const std::filesystem::path& dir, std::vector<std::string> args);
int wait_peer(pid_t pid);
bool wait_for_file(const std::filesystem::path& p);

}  // namespace rifix
