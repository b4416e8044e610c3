#include "assets/procedures.h"

#include "assets/asset_forms.h"
#include "assets/customers.h"
#include "assets/departments.h"
#include "assets/ipaddress.h"
#include "assets/registers.h"
#include "assets/systems.h"
#include "assets/reports.h"
#include "assets/workstations.h"

namespace assets {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDIPADR", UPDIPADR},   {"UPDWKSTAT", UPDWKSTAT},                            // lists
    {"UPDSERVR", UPDSERVR},   {"UPDNHUBS", UPDNHUBS}, {"UPDPRINTR", UPDPRINTR},   // registers
    {"UPDMODEM", UPDMODEM},   {"UPDDEVIC", UPDDEVIC}, {"UPDMONTR", UPDMONTR},
    {"UPDWKSSW", UPDWKSSW},   {"UPDNETSW", UPDNETSW},
    {"UPDSYST2", UPDSYST2},                                                        // assignments
    {"UPDDEPTS", UPDDEPTS},   {"UPDCUSTM", UPDCUSTM}, {"UPDCUSDB", UPDCUSDB},   // masters
    {"PRTSERVR", PRTSERVR},   {"PRTNHUBS", PRTNHUBS}, {"PRTWKSTAT", PRTWKSTAT},   // reports
    {"PRTPRNTR", PRTPRNTR},   {"PRTMODEM", PRTMODEM}, {"PRTDEVIC", PRTDEVIC},
    {"PRTWKSSW", PRTWKSSW},   {"PRTSVRSW", PRTSVRSW}, {"PRTMONTR", PRTMONTR},
    {"PRTIPADR", PRTIPADR},
    {"FORMPRTR", FORMPRTR},   {"FORMMODM", FORMMODM}, {"FORMDEVC", FORMDEVC},   // forms
    {"FORMMNTR", FORMMNTR},   {"FORMWKSW", FORMWKSW}, {"FORMNTSW", FORMNTSW},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace assets
