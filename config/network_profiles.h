#pragma once
// The servers and hubs of the system open in FORMSYSTM (SYSNHOLD): the lists
// UPDPSVR and UPDPHUB, called by its "Servers" and "Network Hubs" buttons,
// and their forms, which add a profile as a copy of a chosen asset, show one
// or delete one, and recount the system's profiles when they return.
#include <cstdint>

void UPDPSVR();
void UPDPHUB();
// Called by their list with GLOBALREQUEST 1, 2 (shown only) or 3; set
// SRVNHOLD (HUBNHOLD) to the system's count on every return.
void FORMPSVR();
void FORMPHUB();
