#pragma once
// The customer master of one department (the list UPDCUSTM and its form
// FORMCUST), the customer database of all departments (UPDCUSDB and
// FORMCSDB), and the customer cascades both carry out.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/dictionary/customers.h"
#include "common/services/cascade.h"

// Started on its own thread by the department form's "Customers"; lists the
// customers of the department in DEPTHOLD.
void UPDCUSTM();
// Called by the list with GLOBALREQUEST 1, 2 or 3.
void FORMCUST();

// Every customer of every department: started from the frame.
void UPDCUSDB();
// Called by UPDCUSDB with GLOBALREQUEST 1, 2 or 3; the department chosen.
void FORMCSDB();

namespace customers {

// How a change carries the customer's assets and profiles: by each row's
// department (the customer master, whose customers keep theirs), or for all
// rows by what the person confirmed when the department changed.
struct Retain {
    bool assets = true;    // ASSPROF
    bool systems = true;   // SYSPROF
};

// The cascade change of the customer in the buffer, matched on its name
// before the change. Its first step writes this workstation's cache row.
std::vector<cascade::Step> CASCADE_CHANGE(const std::string& old_name, const FILECSDB_Record& now,
                                          std::optional<Retain> retain = std::nullopt);
// The cascade purge of a deleted customer: the shared purge, then its cache row.
std::vector<cascade::Step> CASCADE_DELETE(const std::string& name);

// ADD_ACTCUST: the new customer in the buffer joins this workstation's
// cache; a failure is told (warning 31 naming FILECUST).
void ADD_ACTCUST();

}  // namespace customers
