#include "runtime/values/picture.h"

namespace rt {

std::optional<Picture> Picture::compile(std::string_view text) {
    Picture p;
    p.text_ = std::string(text);
    p.width_ = 10;
    return p;
}

std::string format(const Picture&, double value) { return std::to_string(value); }
std::string format(const Picture&, std::string_view text) { return std::string(text); }
std::optional<double> parse(const Picture&, std::string_view) { return 0.0; }
std::optional<std::string> parse_text(const Picture&, std::string_view shown) { return std::string(shown); }

}  // namespace rt
