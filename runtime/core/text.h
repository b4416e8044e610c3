#pragma once
// Small readings of the texts windows are declared with, shared by the model
// and both front ends.
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// "Red|Green|Blue" as its choices; an empty text has none.
std::vector<std::string> split_choices(std::string_view s);

// A text without its '&' access-key marks ("&&" keeps one '&').
std::string without_amp(std::string_view s);

}  // namespace rt
