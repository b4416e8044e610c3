/*
 * Moves report pages to disk through tables declared here. One path appends the text lines of the
 * pages to a single ascii table; the other carries raw blocks of up to 256 bytes from file to
 * file. Both read the table layer's error state after creating, opening and adding, and the first
 * error ends the work.
 */
#include "common/services/viewer_files.h"

#include <cstring>
#include <filesystem>

#include "common/services/wmftotext.h"
#include "runtime/table/table.h"

namespace {

const rt::TableDecl TINRVTXTFILE{
    {.label = "TINRVTXTFILE", .prefix = "TXT", .place = rt::Place::named, .driver = rt::Driver::ascii},
    {rt::STRING("LINE", 220)}};
const rt::TableDecl TINRVMETAFILE{
    {.label = "TINRVMETAFILE", .prefix = "MET", .place = rt::Place::named, .driver = rt::Driver::raw},
    {rt::STRING("METALINE", 256)}};

bool ok(std::string* error) {
    if (rt::table_error() == rt::code::none) return true;
    if (error) *error = rt::table_error_text();
    return false;
}

}  // namespace

namespace viewer_files {

bool save_as_text(const std::string& file, const std::vector<std::string>& pages, std::string* error) {
    if (file.empty()) return false;
    rt::Table text(TINRVTXTFILE);
    text.set_name(file);
    text.create();
    if (!ok(error)) return false;
    text.open();
    if (!ok(error)) return false;
    bool good = true;
    // A false from WMFTOTEXT means a failed write, and only then does ok run to fetch the reason.
    // An unreadable page counts as true and adds no lines.
    for (std::size_t i = 0; good && i < pages.size(); ++i) good = WMFTOTEXT(pages[i], text) || ok(error);
    text.close();
    return good;
}

bool copy_page(const std::string& from, const std::string& to, std::string* error) {
    std::error_code ec;
    if (std::filesystem::equivalent(from, to, ec)) return true;  // the page is already that file
    rt::Table source(TINRVMETAFILE), copy(TINRVMETAFILE);
    source.set_name(from);
    source.open(0x40);
    if (!ok(error)) return false;
    copy.set_name(to);
    copy.create();
    bool good = ok(error);
    if (good) {
        copy.open();
        good = ok(error);
    }
    source.set();
    while (good) {
        source.next();
        if (rt::table_error() == rt::code::end_of_records) break;
        if (!ok(error)) {
            good = false;
            break;
        }
        std::memcpy(copy.record(), source.record(), static_cast<std::size_t>(copy.record_length()));
        // Only the length last read is added, so a 600-byte file goes out as 256, 256 and 88
        // bytes.
        copy.add(source.last_read_length());
        good = ok(error);
    }
    if (copy.is_open()) copy.close();
    source.close();
    return good;
}

}  // namespace viewer_files
