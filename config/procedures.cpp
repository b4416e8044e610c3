#include "config/procedures.h"

#include "asset_forms/discovery.h"
#include "config/statistics.h"
#include "desk/history.h"

namespace config {
namespace {

using assets::Message;

constexpr services::Procedure kProcedures[] = {
    {"PRTACALL", PRTACALL}, {"PRTASUPT", PRTASUPT},  // an archived call or ticket, in this program's look
    {"UPDHWSTAT", UPDHWSTAT}, {"UPDSWSTAT", UPDSWSTAT}, {"FORMHSTAT", FORMHSTAT}, {"FORMSSTAT", FORMSSTAT},
    {"UPDHWMSG", [] { assets::run_every_message_list(Message::Hardware); }},
    {"UPDSWMSG", [] { assets::run_every_message_list(Message::Software); }},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace config
