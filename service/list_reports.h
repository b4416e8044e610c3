#pragma once
// The help desk's list reports, each started from the frame's Reports menu
// on a thread of its own and previewed before it prints.

// Every open or archived call and ticket, by priority, then severity, then number.
void PRTOPNCL();
void PRTCLOCL();
void PRTOPNTK();
void PRTCLOTK();
// The signed-on user's open and scheduled tickets, by priority.
void PRTWKSHT();
// The workstation's active customers with their department and phone.
void PRTACUST();
