#pragma once
// The category tables of this program: general inventory manufacturers and
// their models, CPU and device categories (one name each, numbered when
// added), and the support categories with their solutions.
#include <cstdint>

// Started on their own threads from the frame.
void UPDCTIV();
void UPDCCPU();
void UPDCDEV();
void UPDSSCAT();
// Called by their lists with GLOBALREQUEST 1, 2 or 3.
void FORMCTIV();
void FORMCCPU();
void FORMCDEV();
// One manufacturer's models, called from its form with its number, which
// they keep for as long as they are open.
void UPDTYPIV(std::int32_t manufacturer);
void FORMTYIV(std::int32_t manufacturer);
