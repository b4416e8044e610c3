#include "admin/procedures.h"

#include <vector>

#include "admin/bldexport.h"
#include "admin/categories.h"
#include "admin/company.h"
#include "admin/departments.h"
#include "admin/listings.h"
#include "admin/users.h"
#include "desk/history.h"

namespace admin {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDUSERS", UPDUSERS}, {"UPDSTUP", UPDSTUP}, {"UPDDEPTS", UPDDEPTS}, {"UPDCTIV", UPDCTIV},
    {"UPDCCPU", UPDCCPU},   {"UPDCDEV", UPDCDEV}, {"UPDSSCAT", UPDSSCAT}, {"BLDEXPORT", BLDEXPORT},
    {"PRTACALL", PRTACALL},  // an archived call or ticket, in this program's look
    {"PRTASUPT", PRTASUPT},
};

}  // namespace

std::span<const services::Procedure> procedures() {
    // The listings are rows of their table, which registers them.
    static const std::vector<services::Procedure> all = services::joined({kProcedures, listings().procedures()});
    return all;
}

}  // namespace admin
