#pragma once
// The purges and reactivations: each computes a cut-off date from today and
// a number of days, asks for confirmation, then runs its steps behind the
// "Processing Request" window. A row that cannot be changed is left as it
// was and the run goes on; at the end one box names what was left (the
// message purge leaves that to the program's choice).
void BLDPGARCH();
void BLDPGPRQ();
void BLDPGSOLU();
void BLDRASOLU();
void BLDRACUST();
void BLDPGMSG();
void BLDPGCUST();

namespace admin {
// The upload-message purge as a program runs it: with `tell_left`, the box at
// the end names the messages whose delete failed; without, they stay untold
// for the next purge to take.
struct MessagePurge {
    bool tell_left = true;
};
void purge_messages(MessagePurge options);
}  // namespace admin

namespace admin::confirmation {
// Control numbers of the confirmation window.
constexpr int OK = 6, CANCEL = 7;
}  // namespace admin::confirmation
