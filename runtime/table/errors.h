#pragma once
// Error codes of the table layer. Every operation sets one for the running
// thread, with a text; nothing is thrown, and nothing asked of them is dropped.
#include <string>

namespace rt::code {
constexpr int none = 0;
constexpr int missing = 2;           // the table does not exist
constexpr int locked = 32;           // busy beyond the time-out
constexpr int end_of_records = 33;   // no (more) records to read; no current record
constexpr int invalid_file = 36;     // stored table does not fit the declaration
constexpr int duplicate = 40;        // a unique key would be repeated
constexpr int bad_key = 46;          // an index was found damaged
constexpr int layout = 47;           // stored field list differs from the declaration
constexpr int already_open = 52;
constexpr int bad_record = 88;       // stored table unreadable as declared
constexpr int changed = 89;          // record changed by another station since read
constexpr int driver = 90;           // file-system or database error; text has the driver's message
constexpr int not_found = 100;       // get by key or position found no record (the layer's own)
}  // namespace rt::code

namespace rt {

// The code and text of the running thread's last table operation.
[[nodiscard]] int table_error();
[[nodiscard]] const std::string& table_error_text();
// For code 90: the driver's own result code (0 otherwise).
[[nodiscard]] int table_driver_error();
// For code 40 from an add or put: the index (declaration order) of the key
// the record clashed on; -1 otherwise.
[[nodiscard]] int table_error_key();
// The label (or file name) of the table of the last operation.
[[nodiscard]] const std::string& table_error_file();

// The standard text of a code.
[[nodiscard]] std::string table_error_message(int code);

}  // namespace rt
