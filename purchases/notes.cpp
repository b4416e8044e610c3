// BLDPNOTE and DISPNOTE: a purchase request's notes, edited in the form's
// buffer or read only in the archive's view.
#include "common/dictionary/requests.h"
#include "common/ui/form.h"
#include "purchases/purchases.h"
#include "runtime/core/control_names.h"
#include "runtime/core/window.h"

namespace {

namespace def = rt::def;

// The notes of the purchase request in the buffer, and OK.
enum Control : int { kText = 1, kOk = 2 };

void notes_window(bool read_only) {
    rt::WindowDef d;
    d.title = "Purchase Request Notes";
    d.icon = "VLMPURCH.ICO";
    d.at = rt::Rect{0, 0, 240, 150};
    d.flags = rt::Modal | rt::Centered | rt::SystemMenu;
    auto text = def::text(ui::field_use(PSM.COMMENTS)).place(6, 6, 228, 116);
    text.readonly = read_only;
    rt::add(d, kText, text);
    auto ok = def::button("OK").place(190, 128, 44, 14);
    ok.default_button = true;
    rt::add(d, kOk, ok);
    rt::Window w(std::move(d));
    w.open();
    while (w.accept())
        if (w.event() == rt::Event::Accepted && w.field() == kOk) w.post(rt::Event::CloseWindow);
    w.close();
}

}  // namespace

// Edited in the form's buffer; the form stores them with its save or
// archiving.
void BLDPNOTE() { notes_window(false); }

// An archived purchase request's notes, read only.
void DISPNOTE() { notes_window(true); }
