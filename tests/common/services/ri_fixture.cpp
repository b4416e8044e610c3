/*
 * Rows go in and out through the table layer directly, and a second process can be run against the
 * same database. Each table has one record buffer that the helpers share: add and a successful
 * find leave a row there, and number and text read whatever it holds at that moment. The peer_
 * functions that return a Command only build argument lists; start_peer puts the program and
 * directory in front and launches it.
 */
#include "tests/common/services/ri_fixture.h"

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <thread>

#include "common/dictionary/layer.h"
#include "common/services/checkopen.h"
#include "runtime/table/table.h"
#include "runtime/table/view.h"

extern char** environ;

namespace rifix {
namespace {

void set(rt::Field f, const V& v) {
    if (v.is_text) f.set(std::string_view(v.text));
    else f.set(v.number);
}

rt::Predicate eq(rt::Table& t, rt::FieldRef field, const V& v) {
    return v.is_text ? rt::where::eq(t.field(field), std::string_view(v.text)) : rt::where::eq(t.field(field), v.number);
}

}  // namespace

// The list is kept so that the destructor releases exactly the tables taken here.
Open::Open(std::initializer_list<const rt::TableDecl*> tables) : tables_(tables) {
    for (auto* t : tables_) services::take_use(*t);
}

Open::~Open() {
    for (auto* t : tables_) services::release_use(*t);
}

bool add(const rt::TableDecl& t, const Fields& fields) {
    rt::Table& x = rt::table(t);
    x.clear();
    for (auto& [name, v] : fields) set(x.field(name), v);
    x.add();
    return rt::table_error() == 0;
}

// The view only locates the first match; get_position then reads that row into the table's buffer.
// With no match, next leaves a table error and the read is skipped.
bool find(const rt::TableDecl& t, rt::FieldRef field, const V& value) {
    rt::Table& x = rt::table(t);
    rt::View v(x, {}, x.order(), eq(x, field, value));
    v.open();
    v.set();
    v.next();
    if (rt::table_error() != 0) return false;
    return x.get_position(v.position());
}

std::int64_t count(const rt::TableDecl& t, rt::FieldRef field, const V& value) {
    rt::Table& x = rt::table(t);
    rt::View v(x, {}, x.order(), eq(x, field, value));
    v.open();
    v.set();
    std::int64_t n = 0;
    // Running out of matching rows sets the table error, which ends the loop.
    for (v.next(); rt::table_error() == 0; v.next()) ++n;
    return n;
}

std::int64_t count(const rt::TableDecl& t) { return rt::table(t).records(); }
std::int64_t number(const rt::TableDecl& t, rt::FieldRef field) { return rt::table(t).field(field).integer(); }
std::string text(const rt::TableDecl& t, rt::FieldRef field) { return rt::table(t).field(field).text(); }

namespace {
std::string label(rt::FieldRef f) { return std::string(f.table->label()); }
std::string name(rt::FieldRef f) { return std::string(f.decl().name); }
}  // namespace

Command peer_set(rt::FieldRef where, std::string is, rt::FieldRef field, std::string value) {
    return {"set", label(where), name(where), std::move(is), name(field), std::move(value)};
}

Command peer_delete(rt::FieldRef where, std::string is) { return {"delete", label(where), name(where), std::move(is)}; }

// The label comes from the first pair, so the list must not be empty and its fields must belong to
// one table.
Command peer_add(const Texts& fields) {
    Command c{"add", label(fields.front().first)};
    for (const auto& [field, value] : fields) {
        c.push_back(name(field));
        c.push_back(value);
    }
    return c;
}

Command peer_addhold(rt::FieldRef field, std::string value, int ms) {
    return {"addhold", label(field), name(field), std::move(value), std::to_string(ms)};
}

// No table label is passed, because the peer looks the name up in FILESTUP.
Command peer_counter(rt::FieldRef counter, int times, const std::filesystem::path& out) {
    return {"counter", name(counter), std::to_string(times), out.string()};
}

pid_t start_peer(const std::filesystem::path& dir, std::vector<std::string> args) {
    std::vector<std::string> all{RI_PEER, dir.string()};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers refer to the strings in all, which must stay unchanged until the spawn; the
    // closing null marks the end of the arguments.
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, RI_PEER, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    return pid;
}

int wait_peer(pid_t pid) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A peer ended by a signal has no exit code and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int peer(const std::filesystem::path& dir, std::vector<std::string> args) {
    return wait_peer(start_peer(dir, std::move(args)));
}

bool wait_for_file(const std::filesystem::path& p) {
    // 1000 tries 10 ms apart give up after about ten seconds.
    for (int i = 0; i < 1000; ++i) {
        if (std::filesystem::exists(p)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace rifix
