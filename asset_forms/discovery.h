#pragma once
// One workstation's discovery upload messages (UPDHWMSG1, UPDSWMSG1 and
// their view forms FORMHMSG, FORMSMSG) and its client software (ILNDWKSW1
// and its form FORMIWKSW). The lists show the rows of the workstation whose
// context (CLIENTID, CLIENTHLD) was set when they opened.
#include <cstdint>

#include "asset_forms/profile_views.h"
#include "common/ui/form.h"

// HISTORY::EHW:RECORD and HISTORY::ESW:RECORD.
extern ui::History HISTORY_EHW;
extern ui::History HISTORY_ESW;

// Called on the caller's thread after it set CLIENTID.
void UPDHWMSG1();
void UPDSWMSG1();
// Called by their lists with GLOBALREQUEST 1, 2 or 3.
void FORMHMSG();
void FORMSMSG();

// Called on the caller's thread after it set CLIENTHLD.
void ILNDWKSW1();
void FORMIWKSW();

namespace asset_forms {

enum class Message { Hardware, Software };
// How the message forms are drawn: plain, or in the review look (Arial,
// bold prompts, the review icons).
enum class Look { Plain, Review };

ui::FormDecl message_form(Message kind, Look look);

// UPDHWMSG1 and UPDSWMSG1 as the choices declare them: in the review style
// they hide Insert and Delete and view through the review look of the forms.
void run_message_list(Message kind, const asset_forms::Choices& choices);

// UPDHWMSG and UPDSWMSG: the lists above over every workstation's
// messages, viewed through FORMHMSG and FORMSMSG.
void run_every_message_list(Message kind);

// The client-software list and its form as the choices declare them; the
// compact lists' form only shows or deletes an installation.
void run_client_software(const asset_forms::Choices& choices);
void run_software_form(const asset_forms::Choices& choices);

}  // namespace asset_forms
