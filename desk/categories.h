#pragma once
// Support categories: the list, the category form with its view-only twin
// FORMPROB2 (opened from the call and ticket forms), each program's version
// of the form an option of one declaration.
#include <cstdint>

#include "common/services/registry.h"

// Called with GLOBALREQUEST 2 on the category a call or ticket names.
void FORMPROB2();

namespace desk {

// The category's open calls and tickets, which only the help desk's
// version of the form shows: procedures of that program.
struct OpenWork {
    const services::ByName* calls;
    const services::ByName* tickets;
};

// The category list, with `form` called by it with GLOBALREQUEST 1, 2 or 3.
void run_category_list(void (*form)());
// The help desk's form on the category in the FILECTSS buffer.
void run_category_form(const OpenWork& open);

}  // namespace desk

namespace desk::admin {
// FORMPROB as the administration program carries it: no buttons for the
// category's calls, tickets or archives, "&OK" and "&Cancel" as controls 9
// and 10, the action message in 11; a deleted category leaves its solutions.
void FORMPROB();
}  // namespace desk::admin
