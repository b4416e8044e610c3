#include "admin/procedures.h"

#include "admin/bldexport.h"
#include "admin/categories.h"
#include "admin/company.h"
#include "admin/departments.h"
#include "admin/listings.h"
#include "admin/purges.h"
#include "admin/users.h"
#include "desk/history.h"

namespace admin {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDUSERS", UPDUSERS},
    {"UPDSTUP", UPDSTUP},
    {"UPDDEPTS", UPDDEPTS},
    {"UPDCTIV", UPDCTIV},
    {"UPDCCPU", UPDCCPU},
    {"UPDCDEV", UPDCDEV},
    {"UPDSSCAT", UPDSSCAT},
    {"BLDEXPORT", BLDEXPORT},
    {"PRTUSERS", PRTUSERS},
    {"PRTDEPTS", PRTDEPTS},
    {"PRTCUSTM", PRTCUSTM},
    {"PRTVENDR", PRTVENDR},
    {"BLDPGARCH", BLDPGARCH},
    {"BLDPGPRQ", BLDPGPRQ},
    {"BLDPGSOLU", BLDPGSOLU},
    {"BLDRASOLU", BLDRASOLU},
    {"BLDRACUST", BLDRACUST},
    {"BLDPGMSG", BLDPGMSG},
    {"BLDPGCUST", BLDPGCUST},
    {"PRTACALL", PRTACALL},  // an archived call or ticket, in this program's look
    {"PRTASUPT", PRTASUPT},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace admin
