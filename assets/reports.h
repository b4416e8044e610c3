#pragma once
// The asset list reports: one line per record of an asset table, in the
// order of its name key (the IP address report in address order), started
// from the frame's Reports menu on a thread of their own.
#include "common/ui/report.h"

void PRTSERVR();
void PRTNHUBS();
void PRTWKSTAT();
void PRTPRNTR();
void PRTMODEM();
void PRTDEVIC();
void PRTWKSSW();
void PRTSVRSW();
void PRTMONTR();
void PRTIPADR();
void PRTINAST();  // the internal asset numbers, in number order

namespace assets {
// The declaration of an asset list report by its procedure name ("PRTWKSTAT");
// aborts on another name.
ui::ReportDecl asset_report(std::string_view procedure);
}  // namespace assets
