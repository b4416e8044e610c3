#pragma once
// PRTREQFM: blank resource request forms, as many copies as asked, straight
// to the printer.

namespace decision {

void PRTREQFM();

}  // namespace decision
