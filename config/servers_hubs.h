#pragma once
// The servers and hubs of the organisation seen from the systems' side:
// this program's UPDSERVR and UPDNHUBS (the asset registers with its own
// buttons, texts and forms) and their forms FORMSYSVR and FORMSYHUB, which
// show an asset and start its system assignments, its network software or
// its port assignments; a hub may be deleted here.

// The asset program has its own procedures of the first two names.
namespace config {
void UPDSERVR();  // View, with Insert and Delete hidden; FORMSYSVR
void UPDNHUBS();  // refuses to open while OPN_FLAG1 is held; FORMSYHUB
}  // namespace config

void FORMSYSVR();
void FORMSYHUB();
