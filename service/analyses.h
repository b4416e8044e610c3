#pragma once
// The analyses of the call and ticket archives and of the open work: each
// process counts its source into a workstation work table and starts the
// report that prints it.
#include <span>

#include "common/services/registry.h"

namespace service {

// The builders of the call and ticket archives and of the open work, and the
// archive's rows closed within a range of dates, as `build` names them. Each
// builder starts its report by name, so each program prints through its own
// report of that name: per department, customer, assignee and category (the
// share of each); the whole archive or the open work in one line (counts by
// priority and severity, days open); the rows closed within a range the
// person enters (a list, a page each, a page each of one user's, a summary).
// The decision-support program names the ticket analyses by department and
// customer BLDTMDPT2 and BLDTMCUS2, and their reports PRTDPANL2 and PRTCSANL2.
std::span<const services::Procedure> analyses(services::Build build);

// The archive's rows closed within a range of dates: a list, a page each,
// and a page each of one user's.
void PRTRGTK1();
void PRTRGTK2();
void PRTRGTK4();
void PRTRGCL1();
void PRTRGCL2();
void PRTRGCL4();

// The help desk's reports of its builders.
void PRTDPANL();
void PRTCSANL();
void PRTARASN();
void PRTARCAT();
void PRTHDPAN();
void PRTHCSAN();
void PRTHURAN();
void PRTHCTAN();
void PRTASANL();
void PRTHSMAL();
void PRTOPASN();
void PRTOPCAT();
void PRTOSANL();
void PRTOHASN();
void PRTOHCAT();
void PRTOHSUM();

}  // namespace service
