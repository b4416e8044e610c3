#include "assets/procedures.h"

#include "assets/catalogues.h"
#include "assets/inventory.h"
#include "assets/asset_forms.h"
#include "assets/ipaddress.h"
#include "assets/prtasswk.h"
#include "assets/registers.h"
#include "assets/systems.h"
#include "assets/reports.h"
#include "assets/requests/requests.h"
#include "assets/summaries.h"
#include "assets/workstations.h"

namespace assets {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDIPADR", UPDIPADR},   {"UPDWKSTAT", UPDWKSTAT},                            // lists
    {"UPDSERVR", UPDSERVR},   {"UPDNHUBS", UPDNHUBS}, {"UPDPRINTR", UPDPRINTR},   // registers
    {"UPDMODEM", UPDMODEM},   {"UPDDEVIC", UPDDEVIC}, {"UPDMONTR", UPDMONTR},
    {"UPDWKSSW", UPDWKSSW},   {"UPDNETSW", UPDNETSW},
    {"UPDSYST2", UPDSYST2},                                                        // assignments
    {"PRTSERVR", PRTSERVR},   {"PRTNHUBS", PRTNHUBS}, {"PRTWKSTAT", PRTWKSTAT},   // reports
    {"PRTPRNTR", PRTPRNTR},   {"PRTMODEM", PRTMODEM}, {"PRTDEVIC", PRTDEVIC},
    {"PRTWKSSW", PRTWKSSW},   {"PRTSVRSW", PRTSVRSW}, {"PRTMONTR", PRTMONTR},
    {"PRTIPADR", PRTIPADR},   {"PRTASSWK", PRTASSWK},
    {"UPDHRWARE", UPDHRWARE}, {"UPDSFWARE", UPDSFWARE},                            // inventory
    {"PRTHARDW", PRTHARDW},   {"PRTSOFTW", PRTSOFTW},
    {"UPDHARDW1", UPDHARDW1}, {"UPDSOFTW1", UPDSOFTW1},                            // catalogues
    {"FORMHWAP", FORMHWAP},   {"FORMSWAP", FORMSWAP},                              // profiles, summaries
    {"UPDHWAST", UPDHWAST},   {"UPDSWAST", UPDSWAST},
    {"PRTHWAST", PRTHWAST},   {"PRTSWAST", PRTSWAST},
    {"FORMPRTR", FORMPRTR},   {"FORMMODM", FORMMODM}, {"FORMDEVC", FORMDEVC},   // forms
    {"FORMMNTR", FORMMNTR},   {"FORMWKSW", FORMWKSW}, {"FORMNTSW", FORMNTSW},
    {"PRTASPRF", PRTASPRF},                                                     // the profile print
    {"UPDRESRQ", UPDRESRQ},                                                          // requests
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace assets
