#pragma once
// The data set the decision-support reports' golden pages are printed from,
// written through the table layer into the current workspace: a fixed
// company, and per table group a function that writes its rows. The rows
// are chosen for the reports' edge cases (texts longer than their pictures,
// numbers 0, addresses that sort by group, names differing only in case,
// duplicates where a key admits them). A group of new reports adds its
// function here and a call in write_all().
#include <functional>

namespace rt {
class TableDecl;
}

namespace decisiontest {

inline constexpr const char* kCompany = "Northwind Computing Services";
inline constexpr const char* kRenamed = "Southwind Support Group";
inline constexpr const char* kUser = "VLMAN";
inline constexpr const char* kPassword = "Secret1";

// The program's first run: the company and its first user.
void first_run();
// Every group's rows.
void write_all();

// One row that `fill` writes into the cleared buffer; a row the layer
// refuses fails the test that writes the fixture.
void add(const rt::TableDecl& table, const std::function<void()>& fill);

// Stored IP number of a dotted address: three decimal digits per group.
double ip(int a, int b, int c, int d);

// Groups (fixture_assets.cpp).
void servers();
void hubs();
void workstations();
// Server and workstation software (fixture_software.cpp).
void software();

// The inventories and the vendors (fixture_inventory.cpp).
void inventory();

// Groups (fixture_peripherals.cpp).
void monitors();
void printers();
void modems();
void devices();

// Groups (fixture_masters.cpp).
void departments();
void customers();
void ip_addresses();
void internal_numbers();

// Groups (fixture_profiles.cpp).
void server_profiles();
void hub_profiles();
void customer_systems();
void hub_assignments();
void systems();

// Groups (fixture_desk.cpp): open and archived calls and tickets.
void calls();
void tickets();

// Groups (fixture_requests.cpp): resource requests and purchase request headers.
void requests();
void purchases();

}  // namespace decisiontest
