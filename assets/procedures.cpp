#include "assets/procedures.h"

#include <vector>

#include "assets/asset_forms.h"
#include "assets/asset_profiles.h"
#include "assets/catalogues.h"
#include "assets/customers.h"
#include "assets/departments.h"
#include "assets/discovery.h"
#include "assets/history.h"
#include "assets/internal_assets.h"
#include "assets/inventory.h"
#include "assets/ipaddress.h"
#include "assets/profiles.h"
#include "assets/profile_views.h"
#include "assets/prtasswk.h"
#include "assets/registers.h"
#include "assets/systems.h"
#include "assets/reports.h"
#include "assets/requests/request_analyses.h"
#include "assets/requests/request_archive.h"
#include "assets/requests/request_reports.h"
#include "assets/requests/requests.h"
#include "assets/summaries.h"
#include "assets/vendors.h"
#include "assets/workstation_reports.h"
#include "assets/workstations.h"

namespace assets {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDIPADR", UPDIPADR},   {"UPDWKSTAT", UPDWKSTAT}, {"UPDINAST", UPDINAST},   // lists
    {"UPDSERVR", UPDSERVR},   {"UPDNHUBS", UPDNHUBS}, {"UPDPRINTR", UPDPRINTR},   // registers
    {"UPDMODEM", UPDMODEM},   {"UPDDEVIC", UPDDEVIC}, {"UPDMONTR", UPDMONTR},
    {"UPDWKSSW", UPDWKSSW},   {"UPDNETSW", UPDNETSW},
    {"UPDSYST2", UPDSYST2},   {"UPDSYST1", UPDSYST1},                            // assignments
    {"UPDHBDEV", UPDHBDEV},   {"UPDNETS1", UPDNETS1},
    {"UPDDEPTS", UPDDEPTS},   {"UPDCUSTM", UPDCUSTM}, {"UPDCUSDB", UPDCUSDB},   // masters
    {"UPDCSPRF", UPDCSPRF},   {"FORMCSPF", FORMCSPF}, {"FORMSYDV", FORMSYDV},   // system profiles
    {"UPDCSWKS", UPDCSWKS},   {"UPDCSPRT", UPDCSPRT}, {"UPDCSMDM", UPDCSMDM},
    {"UPDCSDEV", UPDCSDEV},
    {"ILNDWKSW1", ILNDWKSW1}, {"UPDHWMSG1", UPDHWMSG1}, {"UPDSWMSG1", UPDSWMSG1},  // a workstation's lists
    {"ILNDMNTR1", ILNDMNTR1}, {"ILNDMODM1", ILNDMODM1}, {"ILNDPRTR1", ILNDPRTR1},
    {"ILNDDEVC1", ILNDDEVC1},
    {"FORMWKST1", FORMWKST1}, {"FORMPRTR1", FORMPRTR1}, {"FORMMODM1", FORMMODM1},   // profile views
    {"FORMDEVC1", FORMDEVC1}, {"FORMMNTR1", FORMMNTR1},
    {"FORMCSAS", FORMCSAS},   {"FORMDPAS", FORMDPAS},                              // asset profiles
    {"UPDWKSTAT2", UPDWKSTAT2}, {"UPDPRINTR2", UPDPRINTR2}, {"UPDMODEM2", UPDMODEM2},
    {"UPDDEVIC2", UPDDEVIC2}, {"UPDMONTR2", UPDMONTR2},
    {"UPDWKSTAT3", UPDWKSTAT3}, {"UPDPRINTR3", UPDPRINTR3}, {"UPDMODEM3", UPDMODEM3},
    {"UPDDEVIC3", UPDDEVIC3}, {"UPDMONTR3", UPDMONTR3},
    {"PRTASSWK", PRTASSWK},                                                     // worksheets
    {"BLDDPWKST", BLDDPWKST}, {"BLDCSWKST", BLDCSWKST}, {"PRTCLNTSW", PRTCLNTSW},  // workstation reports
    {"UPDHRWARE", UPDHRWARE}, {"UPDSFWARE", UPDSFWARE},                            // inventory
    {"PRTHARDW", PRTHARDW},   {"PRTSOFTW", PRTSOFTW},
    {"UPDHARDW1", UPDHARDW1}, {"UPDSOFTW1", UPDSOFTW1},                            // catalogues
    {"FORMHWAP", FORMHWAP},   {"FORMSWAP", FORMSWAP},                              // profiles, summaries
    {"UPDHWAST", UPDHWAST},   {"UPDSWAST", UPDSWAST},
    {"PRTHWAST", PRTHWAST},   {"PRTSWAST", PRTSWAST},
    {"FORMPRTR", FORMPRTR},   {"FORMMODM", FORMMODM}, {"FORMDEVC", FORMDEVC},   // forms
    {"FORMMNTR", FORMMNTR},   {"FORMWKSW", FORMWKSW}, {"FORMNTSW", FORMNTSW},
    {"FORMSRVR", FORMSRVR},   {"FORMHUBS", FORMHUBS},
    {"PRTASPRF", PRTASPRF},                                                     // the profile print
    {"UPDRESRQ", UPDRESRQ},   {"UPDPRRQT", UPDPRRQT},                            // requests
    {"ARCHRSRQ", ARCHRSRQ},   {"ARCHRSRQ2", ARCHRSRQ2}, {"DISPREQT", DISPREQT},  // the request archive
    {"DISPREQT2", DISPREQT2}, {"PRTREQST", PRTREQST}, {"PRTREQHW", PRTREQHW},    // request prints
    {"PRTREQSW", PRTREQSW},   {"PRTARQST", PRTARQST},
    {"BLDTMDPT", BLDTMDPT},   {"BLDTMCUS", BLDTMCUS}, {"BLDRQSUM", BLDRQSUM},    // request analyses
    {"PRTDPANL", PRTDPANL},   {"PRTCSANL", PRTCSANL}, {"PRTRSMAL", PRTRSMAL},
    {"FORMPRQT", FORMPRQT},   {"BLDPNOTE", BLDPNOTE}, {"PRTPRQST", PRTPRQST},   // purchase requests
    {"ARCHPRRQ", ARCHPRRQ},   {"ARCHPRRQ1", ARCHPRRQ1}, {"ARCHPRRQ3", ARCHPRRQ3},  // their archive
    {"DISPPRQT", DISPPRQT},   {"DISPNOTE", DISPNOTE}, {"DISPPRDT", DISPPRDT},
    {"PRTAPRQT", PRTAPRQT},
    {"UPDVENDR", UPDVENDR},   {"FORMVNDR", FORMVNDR},                            // vendors
    {"ARCHHPDK3", ARCHHPDK3}, {"ARCHSSPT3", ARCHSSPT3},                            // a customer's archives
    {"DISPDESK", DISPDESK},   {"DISPSUPT", DISPSUPT}, {"PRTACALL", PRTACALL}, {"PRTASUPT", PRTASUPT},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The list reports are rows of their tables, which register them.
    static const std::vector<services::Procedure> all =
        services::joined({kProcedures, asset_lists().procedures(), request_lists().procedures()});
    return all;
}

}  // namespace assets
