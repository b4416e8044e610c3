#pragma once
// The analyses of the call and ticket archives and of the open work: each
// process counts its source into a workstation work table and starts the
// report that prints it.

namespace service {

// Per department, customer, assignee and category: the share of each.
void BLDTMDPT();  // archived tickets
void BLDTMCUS();
void BLDARASN();
void BLDARCAT();
void BLDHPDPT();  // archived calls
void BLDHPCUS();
void BLDHPUSR();
void BLDHPCAT();

// The whole archive in one line: counts by priority and severity, days open.
void BLDASSUM();
void BLDHPSUM();

// The open work, read whole whatever its status or date: per assignee and
// category, and in one line by priority and severity.
void BLDOPASN();  // open and scheduled tickets
void BLDOPCAT();
void BLDOSSUM();
void BLDOHASN();  // open calls
void BLDOHCAT();
void BLDOHSUM();

// The archive's rows closed within a range of dates the person enters, in
// one line.
void BLDRGTK3();
void BLDRGCL3();

// The archive's rows closed within a range of dates the person enters: a
// list, a page each, and a page each of one user's.
void PRTRGTK1();
void PRTRGTK2();
void PRTRGTK4();
void PRTRGCL1();
void PRTRGCL2();
void PRTRGCL4();

// The reports the processes start.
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
