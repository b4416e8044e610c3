#pragma once
// The workstation's customer cache FILECUST: the active part of the customer
// master, built at sign-on (BLDACUST, which also purges inactive customers
// when the company profile asks) and merged back into the master at every
// rebuild and at exit (BLDSCUST).
void BLDACUST();
void BLDSCUST();
