#include "admin/procedures.h"

namespace admin {

std::span<const services::Procedure> procedures() { return {}; }

}  // namespace admin
