#pragma once
// The engine's calls into the start-up services (CHECKOPEN through the use
// counters, STANDARDWARNING), kept behind one seam while those services land.
#include <string_view>

namespace dict {
struct TableDecl;
}

namespace ui::seam {

void take_use(const dict::TableDecl& table);
void release_use(const dict::TableDecl& table);
void warning(int number, std::string_view text1 = {});

}  // namespace ui::seam
