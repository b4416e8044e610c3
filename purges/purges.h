#pragma once
// The purges and reactivations: each computes a cut-off date from today and
// a number of days, asks for confirmation, then runs its steps behind the
// "Processing Request" window. A row that cannot be changed is left as it
// was and the run goes on; at the end one box names what was left (the
// message purge leaves that to the program's choice).
#include <span>

#include "common/services/registry.h"

void BLDPGARCH();
void BLDPGPRQ();
void BLDPGSOLU();
void BLDRASOLU();
void BLDRACUST();
void BLDPGMSG();
void BLDPGCUST();

namespace purges {

struct Choices {
    // The purges and reactivations of the archives, the purchase requests,
    // the solutions and the customers, besides the upload messages'.
    bool archives = false;
    // The message purge's box at the end naming the messages whose delete
    // failed; without it, they stay untold for the next purge to take.
    bool tell_left = true;
};

// The purges chosen, by name.
std::span<const services::Procedure> procedures(const Choices& choices);

}  // namespace purges

namespace purges::confirmation {
// The controls of the confirmation window.
enum Control : int { OK = 6, CANCEL = 7 };
}  // namespace purges::confirmation
