#include "assets/procedures.h"

#include "assets/customers.h"
#include "assets/departments.h"
#include "assets/ipaddress.h"
#include "assets/reports.h"
#include "assets/workstations.h"

namespace assets {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDIPADR", UPDIPADR},   {"UPDWKSTAT", UPDWKSTAT},                            // lists
    {"UPDDEPTS", UPDDEPTS},   {"UPDCUSTM", UPDCUSTM}, {"UPDCUSDB", UPDCUSDB},
    {"PRTSERVR", PRTSERVR},   {"PRTNHUBS", PRTNHUBS}, {"PRTWKSTAT", PRTWKSTAT},   // reports
    {"PRTPRNTR", PRTPRNTR},   {"PRTMODEM", PRTMODEM}, {"PRTDEVIC", PRTDEVIC},
    {"PRTWKSSW", PRTWKSSW},   {"PRTSVRSW", PRTSVRSW}, {"PRTMONTR", PRTMONTR},
    {"PRTIPADR", PRTIPADR},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace assets
