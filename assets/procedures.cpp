#include "assets/procedures.h"

#include "assets/discovery.h"
#include "assets/internal_assets.h"
#include "assets/ipaddress.h"
#include "assets/reports.h"
#include "assets/workstation_reports.h"
#include "assets/workstations.h"

namespace assets {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDIPADR", UPDIPADR},   {"UPDWKSTAT", UPDWKSTAT}, {"UPDINAST", UPDINAST},   // lists
    {"PRTSERVR", PRTSERVR},   {"PRTNHUBS", PRTNHUBS}, {"PRTWKSTAT", PRTWKSTAT},   // reports
    {"PRTPRNTR", PRTPRNTR},   {"PRTMODEM", PRTMODEM}, {"PRTDEVIC", PRTDEVIC},
    {"PRTWKSSW", PRTWKSSW},   {"PRTSVRSW", PRTSVRSW}, {"PRTMONTR", PRTMONTR},
    {"PRTIPADR", PRTIPADR},   {"PRTINAST", PRTINAST},
    {"BLDDPWKST", BLDDPWKST}, {"BLDCSWKST", BLDCSWKST}, {"PRTCLNTSW", PRTCLNTSW},  // workstation reports
    {"ILNDWKSW1", ILNDWKSW1}, {"UPDHWMSG1", UPDHWMSG1}, {"UPDSWMSG1", UPDSWMSG1},  // a workstation's lists
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace assets
