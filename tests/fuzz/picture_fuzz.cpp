// The picture compiler and the reading of what a person types: the first
// line is a picture, the rest is typed through it. Beyond not crashing, what
// a picture shows must read back as what it showed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "runtime/values/picture.h"

namespace {

bool shows_nothing_useful(const rt::Picture& pic, const std::string& shown) {
    return shown.empty() || shown == std::string(static_cast<std::size_t>(pic.width()), '#');
}

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    const std::size_t nl = in.find('\n');
    const auto pic = rt::Picture::compile(in.substr(0, nl));
    if (!pic) return 0;
    const std::string_view typed = nl == std::string_view::npos ? std::string_view{} : in.substr(nl + 1);
    if (pic->kind() == rt::Picture::Kind::String) {
        (void)rt::parse_text(*pic, typed);
        (void)rt::format(*pic, typed);
        return 0;
    }
    (void)rt::format(*pic, typed);

    // Through a double.
    if (const auto v = rt::parse(*pic, typed)) {
        const std::string shown = rt::format(*pic, *v);
        if (!shows_nothing_useful(*pic, shown)) {
            const auto back = rt::parse(*pic, shown);
            check(back.has_value());
            check(rt::format(*pic, *back) == shown);
        }
    }
    // Exactly, as text.
    if (const auto t = rt::parse_text(*pic, typed)) {
        const std::string shown = rt::format(*pic, std::string_view(*t));
        if (!shows_nothing_useful(*pic, shown)) {
            const auto back = rt::parse_text(*pic, shown);
            check(back.has_value());
            check(rt::format(*pic, std::string_view(*back)) == shown);
        }
    }
    return 0;
}
