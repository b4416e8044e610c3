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

namespace service::admin {
// FORMPROB as the administration program carries it: no buttons for the
// category's calls, tickets or archives, "&OK" and "&Cancel" as controls 9
// and 10, the action message in 11; a deleted category leaves its solutions.
void FORMPROB();
}  // namespace service::admin
