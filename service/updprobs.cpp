/*
 * Joins the shared category list to its form, whose two extra buttons open calls and tickets by
 * procedure name.
 */
#include "service/updprobs.h"

#include "common/services/registry.h"
#include "desk/categories.h"

namespace {

const services::ByName UPDHDESK3{"UPDHDESK3", "Open Help Desk Calls"},
    UPDSSPRT3{"UPDSSPRT3", "Open Systems Support Tickets"};

}  // namespace

void UPDPROBS() { desk::run_category_list(FORMPROB); }

void FORMPROB() { desk::run_category_form({&UPDHDESK3, &UPDSSPRT3}); }
