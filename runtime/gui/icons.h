#pragma once
// Icons named by the window definitions ("VLMSERV1.ICO", "Vlmreqst.ico"),
// drawn here as simple neutral pictograms. A name we do not know gives a null
// icon: the button or window then shows none.
#include <QIcon>

#include <string_view>

namespace rt::gui {

QIcon icon_named(std::string_view name);

}  // namespace rt::gui
