// ILNDWKSW1, ILNDMNTR1, ILNDMODM1, ILNDPRTR1, ILNDDEVC1 and FORMIWKSW of the
// help desk: the assets program's declarations in their help-desk build.
#include "asset_forms/discovery.h"
#include "asset_forms/profile_views.h"
#include "service/views.h"

namespace service {

using assets::Build;
using assets::ViewKind;

void ILNDWKSW1() { assets::run_client_software(Build::HelpDesk); }
void ILNDMNTR1() { assets::run_peripheral_list(ViewKind::Monitor, Build::HelpDesk); }
void ILNDMODM1() { assets::run_peripheral_list(ViewKind::Modem, Build::HelpDesk); }
void ILNDPRTR1() { assets::run_peripheral_list(ViewKind::Printer, Build::HelpDesk); }
void ILNDDEVC1() { assets::run_peripheral_list(ViewKind::Device, Build::HelpDesk); }
void FORMIWKSW() { assets::run_software_form(Build::HelpDesk); }

}  // namespace service
