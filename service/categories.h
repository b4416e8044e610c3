#pragma once
// Support categories: the list UPDPROBS and the category form FORMPROB with
// its view-only twin FORMPROB2, opened from the call and ticket forms.
#include <cstdint>

extern std::int32_t MDICONTROL_UPDPROBS;

// Started on its own thread from the frame.
void UPDPROBS();
// Called with GLOBALREQUEST 1, 2 or 3 on the category in the FILECTSS buffer.
void FORMPROB();
// Called with GLOBALREQUEST 2 on the category a call or ticket names.
void FORMPROB2();
