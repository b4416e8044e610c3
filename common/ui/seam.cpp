/*
 * Forwards each call unchanged to the start-up services, so callers need only the seam's header,
 * not the services' own.
 */
#include "common/ui/seam.h"

#include "common/services/checkopen.h"
#include "common/services/warnings.h"

namespace ui::seam {

void take_use(const dict::TableDecl& table) { services::take_use(table); }
void release_use(const dict::TableDecl& table) { services::release_use(table); }
void warning(int number, std::string_view text1) { STANDARDWARNING(number, text1); }

}  // namespace ui::seam
