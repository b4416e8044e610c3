// The comma-separated, text and raw-byte drivers read any file: each record
// is read within its field's bounds, and the reading ends.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "runtime/table/table.h"

namespace {

// The same input goes through text, whole number, real and decimal fields, so one run tries
// several conversions.
const rt::TableDecl kCsv{{.label = "FUZZCSV", .prefix = "FZC", .place = rt::Place::named, .driver = rt::Driver::csv},
                         {rt::STRING("NAME", 20), rt::LONG("NUM"), rt::REAL("COST"), rt::DECIMAL("ZIP", 5, 0),
                          rt::STRING("NOTE", 8)}};
const rt::TableDecl kText{
    {.label = "FUZZTXT", .prefix = "FZT", .place = rt::Place::named, .driver = rt::Driver::ascii},
    {rt::STRING("LINE", 40)}};
const rt::TableDecl kRaw{{.label = "FUZZRAW", .prefix = "FZR", .place = rt::Place::named, .driver = rt::Driver::raw},
                         {rt::STRING("BYTES", 16)}};

// The folder is made at the first call and its path kept for the life of the process, so later
// inputs overwrite one file.
const std::string& file() {
    static const std::string path = [] {
        char dir[] = "/tmp/vlm-fuzz-XXXXXX";
        if (!::mkdtemp(dir)) std::abort();
        return std::string(dir) + "/input";
    }();
    return path;
}

// A refused open is an accepted outcome; a reading that never reports an error is not. For 3
// bytes, n runs from 0 to 4: five reads, enough for three one-byte records and the read that meets
// the end.
void read_all(const rt::TableDecl& decl, std::size_t size) {
    rt::Table t{decl};
    t.set_name(file());
    t.open(0x40);
    if (rt::table_error() != rt::code::none) return;
    (void)t.records();
    t.set();
    // No more records than bytes, and one more read to see the end.
    for (std::size_t n = 0; n <= size + 1; ++n) {
        t.next();
        if (rt::table_error() != rt::code::none) break;
        if (t.last_read_length() > t.record_length()) std::abort();
    }
    // No error after all those reads means the driver never came to the end of the file.
    if (rt::table_error() == rt::code::none) std::abort();
    t.close();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(file().c_str(), "wb");
    if (!f) std::abort();
    // Opening with "wb" has already emptied the file, so an input of no bytes needs no write.
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    for (const rt::TableDecl* decl : {&kCsv, &kText, &kRaw}) read_all(*decl, size);
    return 0;
}
