#pragma once
// Hooks for tests of the table layer: simulate procedure threads until the
// scheduler drives them.
#include <cstdint>
#include <string>
#include <vector>

namespace rt {
class Table;
}

namespace rt::detail::testing {
void set_thread(int thread);  // 0: back to the scheduler's number
void copy_thread_state(int parent, int child);
void drop_thread_state(int thread);
// Steps a statement and leaves it open, as no operation does.
void leave_statement_open(Table& table);
// The value of an SQLite pragma on the open table's connection.
std::string pragma(Table& table, const std::string& name);
// The query plan of the last query a read of the table ran (one line a step).
std::vector<std::string> last_read_plan(Table& table);
// Rows the queries of views over the table fetched so far, on every thread
// (rows served again from those read ahead are not counted twice).
std::int64_t view_reads(Table& table);
// Whether long passes read through their connection on the table's database now.
bool reads_apart(Table& table);
// The page cache setting of the table's connection (PRAGMA cache_size), so
// that a benchmark's own connection can match it.
std::int64_t cache_size(Table& table);
// The same of the connection the passes share; 0 while no pass reads.
std::int64_t pass_cache_size(Table& table);
// The bytes that connection's page cache holds, read or not.
std::int64_t pass_cache_bytes(Table& table);
// A test's workspace goes away: every table open on it is closed and the
// connections to its files dropped, whatever the windows it left held.
void close_every_table();
}  // namespace rt::detail::testing
