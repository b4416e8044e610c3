#pragma once
// The solutions of one support category: the list UPDSOLUT and its form
// FORMSOLU, called from a category form with that category's number.
#include <cstdint>

void UPDSOLUT(std::int32_t category);
// Called by the list with GLOBALREQUEST 1, 2 or 3 on the solution in the
// FILESSDB buffer.
void FORMSOLU(std::int32_t category);
