#include "admin/procedures.h"

#include "admin/company.h"
#include "admin/users.h"

namespace admin {
namespace {

constexpr services::Procedure kProcedures[] = {
    {"UPDUSERS", UPDUSERS},
    {"UPDSTUP", UPDSTUP},
};

}  // namespace

std::span<const services::Procedure> procedures() { return kProcedures; }

}  // namespace admin
