#pragma once
// The asset profile views. FORMWKST1, FORMPRTR1, FORMMODM1, FORMDEVC1 and
// FORMMNTR1 show one asset and change nothing; a list that calls them with
// a delete request deletes the asset through them, purged as its update
// form purges it. ILNDMNTR1, ILNDMODM1, ILNDPRTR1 and ILNDDEVC1 list the
// peripherals of the workstation whose client id was in CLIENTID when the
// list opened.
#include <cstdint>

namespace asset_forms {
struct Choices;
}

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

namespace asset_forms {

enum class ViewKind { Workstation, Printer, Modem, Device, Monitor };

// The view form of `kind` as the choices draw it; the procedures above are
// on the plain choices.
void run_view_form(ViewKind kind, const asset_forms::Choices& choices);

// The peripheral list of `kind` (not a workstation) as the choices declare
// it, its rows viewed and deleted through the view forms they draw.
void run_peripheral_list(ViewKind kind, const asset_forms::Choices& choices);

}  // namespace asset_forms
