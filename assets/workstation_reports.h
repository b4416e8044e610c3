#pragma once
// The workstation reports by department and by customer.
#include "common/ui/report_list.h"

// Started from the frame's Reports menu on threads of their own.
void BLDDPWKST();
void BLDCSWKST();
// One pass each, run by its driver with the department (FILEDEPT) or
// customer (FILECSDB) in the thread's record buffer.
extern const ui::ListReport PRTDPWKST;
extern const ui::ListReport PRTCSWKST;
