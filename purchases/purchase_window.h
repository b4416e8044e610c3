#pragma once
// The window pieces the purchase request's form and its archive view share:
// the request's header above the items, the list of its items and the icon
// buttons.
#include "common/dictionary/decl.h"
#include "common/ui/browse.h"
#include "runtime/core/window_def.h"

namespace purchases {

// A 22 x 16 button showing an icon, with its tip.
rt::ControlDef icon_button(int x, int y, const char* tip, const char* file);

// A label and, `gap` to its right, the field's value shown `w` wide.
void add_shown(rt::WindowDef& d, const char* label, rt::FieldRef field, const char* picture, int x, int y, int gap,
               int w);

// Controls 1 to 25: the group "Purchasing Information" with the request's
// numbers, opening, vendor and customer, and the rule under it.
void add_purchase_header(rt::WindowDef& d);

// The request's items in item order, limited to the request in PSM's
// buffer; the archive shows each item's received date where the open
// request shows its status. Controls and form are the caller's.
ui::BrowseDecl purchase_items(bool archived);

}  // namespace purchases
