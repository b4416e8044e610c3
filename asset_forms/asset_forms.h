#pragma once
// The update forms of the asset registers other than the workstation's.
// Each is called on its register's thread with GLOBALREQUEST 1, 2 or 3 and
// its table's record buffer holding the record (change, delete) or cleared
// (insert); it answers GLOBALRESPONSE.

// Network servers and hubs.
void FORMSRVR();
void FORMHUBS();

// Printers, modems and other network devices.
void FORMPRTR();
void FORMMODM();
void FORMDEVC();

// Monitors.
void FORMMNTR();

// Software: an installation on a workstation, a product on a server.
void FORMWKSW();
void FORMNTSW();

// The profile of the asset a form shows (ASTYHOLD 1 to 8), printed on the
// form's thread; a discovered client's with its peripherals.
void PRTASPRF();
