// The code page: UTF-8 from outside is converted or refused, never misread;
// what converts comes back unchanged, and case folding stays in the page.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/values/codepage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    if (const auto cp = rt::from_utf8(in)) {
        if (rt::to_utf8(*cp) != in) std::abort();
    }
    // Every byte string is text of the code page.
    const std::string utf8 = rt::to_utf8(in);
    const auto back = rt::from_utf8(utf8);
    if (!back || *back != in) std::abort();
    if (rt::compare_nocase(in, rt::upper(in)) != 0 || rt::compare_nocase(rt::lower(in), in) != 0) std::abort();
    return 0;
}
