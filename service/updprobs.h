#pragma once
// The help desk's support categories: the list UPDPROBS and its form
// FORMPROB, with the buttons of the category's open calls and tickets.

// Started on its own thread from the frame.
void UPDPROBS();
// Called with GLOBALREQUEST 1, 2 or 3 on the category in the FILECTSS buffer.
void FORMPROB();
