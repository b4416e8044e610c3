#pragma once
// The workstation reports by department and by customer, and the client
// software of one workstation.

// Started from the frame's Reports menu on threads of their own.
void BLDDPWKST();
void BLDCSWKST();
// One pass each, called by its driver with the department (FILEDEPT) or
// customer (FILECSDB) in the thread's record buffer.
void PRTDPWKST();
void PRTCSWKST();
// Called on its caller's thread with CLIENTHLD holding the workstation's name.
void PRTCLNTSW();
