#include "service/procedures.h"

namespace service {

std::span<const services::Procedure> procedures() { return {}; }

}  // namespace service
