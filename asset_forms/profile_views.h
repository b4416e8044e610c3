#pragma once
// The asset profile views. FORMWKST1, FORMPRTR1, FORMMODM1, FORMDEVC1 and
// FORMMNTR1 show one asset and change nothing; a list that calls them with
// a delete request deletes the asset through them, purged as its update
// form purges it. ILNDMNTR1, ILNDMODM1, ILNDPRTR1 and ILNDDEVC1 list the
// peripherals of the workstation whose client id was in CLIENTID when the
// list opened.
#include <cstdint>

#include "common/services/registry.h"

extern std::int32_t MDICONTROL_ILNDMNTR1;
extern std::int32_t MDICONTROL_ILNDMODM1;
extern std::int32_t MDICONTROL_ILNDPRTR1;
extern std::int32_t MDICONTROL_ILNDDEVC1;

// Called on their list's thread with GLOBALREQUEST 1, 2 or 3 and the
// asset in the table's record buffer.
void FORMWKST1();
void FORMPRTR1();
void FORMMODM1();
void FORMDEVC1();
void FORMMNTR1();

// Called on the workstation form's thread after it set CLIENTID.
void ILNDMNTR1();
void ILNDMODM1();
void ILNDPRTR1();
void ILNDDEVC1();

namespace assets {

enum class ViewKind { Workstation, Printer, Modem, Device, Monitor };

// The program a view form is built into: each draws the forms its own way.
using Build = services::Build;

// The view form of `kind` as `build` draws it; the procedures above are
// the assets program's.
void run_view_form(ViewKind kind, Build build);

// The peripheral list of `kind` (not a workstation) as `build` declares it,
// its rows viewed and deleted through that build's view forms.
void run_peripheral_list(ViewKind kind, Build build);

}  // namespace assets
