#pragma once
// The workstation's customer cache: built from the customer master at
// sign-on (BLDACUST) and merged back into it at exit (BLDSCUST). For now
// both do nothing; the callers already call them where the cache belongs.
void BLDACUST();
void BLDSCUST();
