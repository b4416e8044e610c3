#pragma once
// What a person reads a control by, for messages that name it.
#include <string>

namespace rt {

class Window;

// A button by its text, else its tip; a field by the nearest prompt left of
// it on its row ("&Vendor:" is Vendor), which is mostly the prompt before
// it; else by its status text; "This field" when nothing names it.
std::string field_label(const Window& w, int control);

}  // namespace rt
