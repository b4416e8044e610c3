// Page images are untrusted input: the report engine's reader and the
// viewer's text extraction read every byte string without a fault.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "common/services/wmftotext.h"
#include "runtime/report/page_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto page = rt::report::read_page(bytes)) (void)rt::report::page_texts(*page);
    (void)WMFTOTEXT_ROWS(bytes);
    return 0;
}
