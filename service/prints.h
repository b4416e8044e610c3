#pragma once
// The one-page printouts of the call and ticket forms, each started on a
// thread of its own and printing the record buffer it started with.
void PRTHCALL();
void PRTSUPRT();
void PRTSCHED();
