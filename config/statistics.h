#pragma once
// The discovery upload statistics: the lists UPDHWSTAT (FILEVRHW) and
// UPDSWSTAT (IMPTVRSW), each started on its own thread, and their view
// forms FORMHSTAT and FORMSSTAT, called by them with GLOBALREQUEST 1, 2 or 3.
#include <cstdint>

#include "common/ui/form.h"

// HISTORY::VHW:RECORD and HISTORY::IVS:RECORD.
extern ui::History HISTORY_VHW;
extern ui::History HISTORY_IVS;

void UPDHWSTAT();
void UPDSWSTAT();
void FORMHSTAT();
void FORMSSTAT();
