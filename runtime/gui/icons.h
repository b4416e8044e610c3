#pragma once
// Icons named by the window definitions ("VLMWKST.ICO", "print.ico") and the
// message boxes. The programs' resources hold the table that maps each name
// to an icon of the freedesktop icon theme (the desktop's own theme, else
// Breeze), to an SVG file of their own, or to no picture on purpose ("-"):
// icons/icons.txt. A name the table does not hold, or whose picture is not
// there, gives a null icon.
#include <QIcon>

#include <filesystem>
#include <string_view>

#include "runtime/core/front_end.h"

namespace rt::gui {

// The folder of the programs' resources (icons/, help/): by default the
// folder "resources" beside the running executable.
void set_resource_dir(const std::filesystem::path& dir);
std::filesystem::path resource_dir();

QIcon icon_named(std::string_view name);
// True when the table holds the name and its picture is there (or the table
// says it has none on purpose).
bool icon_resolves(std::string_view name);
// The picture a message box of this kind shows.
QIcon box_icon(Icon kind);

}  // namespace rt::gui
