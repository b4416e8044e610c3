#pragma once
// The analyses of the resource request archive: reports started from the
// Reports menu.

// The archive counted by department, by customer and in one summary line:
// each process rebuilds its work table and starts its report.
void BLDTMDPT();
void BLDTMCUS();
void BLDRQSUM();
void PRTDPANL();
void PRTCSANL();
void PRTRSMAL();
