#pragma once
// BLDUPGRD: the upgrade pass. Opens the tables that carry a structure
// version (which converts what is stored older), then reads FILECLPT through
// behind a progress window. GLOBALRESPONSE 1 when the read completed, 2 when
// cancelled or the table was empty.
#include <span>

namespace rt {
class TableDecl;
}

void BLDUPGRD();

namespace admin {
// The 34 tables the pass opens, in order.
std::span<const rt::TableDecl* const> upgraded_tables();
}  // namespace admin
