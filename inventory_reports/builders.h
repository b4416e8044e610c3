#pragma once
// The hardware and software asset summaries' builders: one row per model or
// title with the number of assets bearing it, rebuilt on this workstation
// when the person says so.

void BLDHWAST();
void BLDSWAST();
