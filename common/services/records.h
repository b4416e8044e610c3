#pragma once
// Table operations on the dictionary's tables that answer whether they went
// through, for code that reads or writes a record or two (the sign-on, the
// frame, the password window) and needs nothing else of the table layer.
#include <string>

namespace rt {
class TableDecl;
struct Key;
}  // namespace rt
namespace dict {
using TableDecl = rt::TableDecl;
using KeyRef = rt::Key;
}  // namespace dict

namespace services::records {

void clear(const rt::TableDecl& t);
// The first record in record order into the buffer (cleared first); false
// when there is none.
bool read_first(const rt::TableDecl& t);
// By the key value in the buffer; false when not found.
bool get(const rt::Key& key);
bool put(const rt::TableDecl& t);
bool add(const rt::TableDecl& t);
// Each answers true when the table is open afterwards (already open counts).
bool open(const rt::TableDecl& t, int mode);
bool create(const rt::TableDecl& t);
void close(const rt::TableDecl& t);
// A field of the running thread's buffer by name, without trailing blanks.
std::string text(const rt::TableDecl& t, const char* field);
std::string file_name(const rt::TableDecl& t);

}  // namespace services::records
