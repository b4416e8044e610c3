#pragma once
// The data set the decision-support reports' golden pages are printed from,
// written through the table layer into the current workspace: a fixed
// company, and per table group a function that writes its rows. The rows
// are chosen for the reports' edge cases (texts longer than their pictures,
// numbers 0, addresses that sort by group, names differing only in case,
// duplicates where a key admits them). A group of new reports adds its
// function here and a call in write_all().
namespace decisiontest {

inline constexpr const char* kCompany = "Northwind Computing Services";
inline constexpr const char* kRenamed = "Southwind Support Group";
inline constexpr const char* kUser = "VLMAN";
inline constexpr const char* kPassword = "Secret1";

// The program's first run: the company and its first user.
void first_run();
// Every group's rows.
void write_all();

// Stored IP number of a dotted address: three decimal digits per group.
double ip(int a, int b, int c, int d);

// Groups (fixture_assets.cpp).
void servers();
void hubs();
void workstations();

// Groups (fixture_profiles.cpp).
void server_profiles();
void hub_profiles();

}  // namespace decisiontest
