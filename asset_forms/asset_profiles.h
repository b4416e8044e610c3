#pragma once
// The asset profiles of a customer (FORMCSAS) and of a department
// (FORMDPAS): the counts of the customer's or department's workstations,
// monitors, printers, modems and devices, stored in its profile row, and
// the ten lists limited to its assets (UPDWKSTAT2 ... UPDMONTR2 for the
// customer, UPDWKSTAT3 ... UPDMONTR3 for the department). A list shows the
// assets of the profile row its caller's thread holds when it opens.
#include <cstdint>

#include "asset_forms/profile_views.h"

// Started on a new thread after the caller set CUSTNUM, CUSTNAME, DEPTNUM
// and DEPTNAME (the customer's) or DEPTNUM and DEPTNAME (the department's).
void FORMCSAS();
void FORMDPAS();

// Called by the profiles on their own thread.
void UPDWKSTAT2();
void UPDPRINTR2();
void UPDMODEM2();
void UPDDEVIC2();
void UPDMONTR2();
void UPDWKSTAT3();
void UPDPRINTR3();
void UPDMODEM3();
void UPDDEVIC3();
void UPDMONTR3();

namespace asset_forms {

enum class ProfileOf { Customer, Department };

// The profile as the choices draw it; FORMCSAS and FORMDPAS are on the
// plain choices.
void run_asset_profile(ProfileOf of, const asset_forms::Choices& choices);
// One of its lists, whose rows open the view forms the choices draw; the
// lists above are on the plain choices.
void run_profile_list(ViewKind kind, ProfileOf of, const asset_forms::Choices& choices);
// UPDWKSTAT, UPDPRINTR, UPDMODEM and UPDDEVIC where the devices' profiles are
// chosen: the same lists over every row of the table, on the registers'
// counters.
void run_device_profiles(ViewKind kind, const asset_forms::Choices& choices);

}  // namespace asset_forms
