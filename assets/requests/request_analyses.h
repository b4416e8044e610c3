#pragma once
// The analyses of the resource request archive and the request and purchase
// request lists: reports started from the Reports menu.

void PRTOPNRQ();
void PRTCLORQ();
void PRTOPPRQ();
void PRTARPRQ();
