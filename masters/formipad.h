#pragma once
// FORMIPAD: views and changes one entry of the IP address registry; entries
// are born and die with their assets, so inserts and deletes are refused.
#include "common/ui/form.h"

// HISTORY::IPA:RECORD: the last validated Save of any FORMIPAD of the program.
extern ui::History HISTORY_IPA;

void FORMIPAD();
