#pragma once
// The analyses of the call and ticket archives: each process counts the
// archive into a workstation work table and starts the report that prints it.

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

}  // namespace service
