/*
 * Turns the icon names of windows and message boxes into QIcons. icon_named() sets up the theme on
 * its first call, has loaded() read icons.txt, then answers from the cache or makes the icon from
 * the theme or an SVG file. Names and cache sit in one static Table, which is replaced when the
 * resource folder changes. Nothing locks it.
 */
#include "runtime/gui/icons.h"

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace rt::gui {
namespace {

std::optional<std::filesystem::path>& chosen_dir() {
    static std::optional<std::filesystem::path> dir;
    return dir;
}

struct Table {
    std::filesystem::path dir;
    std::map<std::string, std::string> pictures;  // name -> theme icon or own file
    // Null icons are kept too, so a picture that is not there is looked for only once.
    std::map<std::string, QIcon> made;
};

Table& table() {
    static Table t;
    return t;
}

// Drops the folder but keeps the extension: "res\print.ico" and "PRINT.ICO" share the key
// "PRINT.ICO". Only ASCII letters change case.
std::string key_of(std::string_view name) {
    auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    std::string out;
    for (char c : name) out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

// Qt finds no theme of its own on a bare X server or offscreen: Breeze is
// the one scripts/setup installs, and it stands behind the desktop's theme.
void use_theme() {
    static bool done = false;
    if (done) return;
    done = true;
    // Some platforms (offscreen) look for themes nowhere but in Qt's resources.
    QStringList paths = QIcon::themeSearchPaths();
    const char* xdg = std::getenv("XDG_DATA_DIRS");
    const QString dirs = xdg && *xdg ? QString::fromLocal8Bit(xdg) : QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& d : dirs.split(':', Qt::SkipEmptyParts))
        if (!paths.contains(d + "/icons")) paths << d + "/icons";
    QIcon::setThemeSearchPaths(paths);
    // hicolor is the bare fallback theme of the freedesktop standard, so it counts as having no
    // theme.
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == "hicolor") QIcon::setThemeName("breeze");
    QIcon::setFallbackThemeName("breeze");
}

Table& loaded() {
    Table& t = table();
    const std::filesystem::path dir = resource_dir() / "icons";
    if (t.dir == dir) return t;
    // Replacing the whole table also drops the icons made from the old folder. The folder is
    // remembered even if icons.txt cannot be read, so that is not tried again.
    t = Table{dir, {}, {}};
    std::ifstream in(dir / "icons.txt");
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::string name, picture;
        // A line with fewer than two words is skipped, words after the second are ignored, and a
        // later line for the same key wins.
        if (words >> name >> picture) t.pictures[key_of(name)] = picture;
    }
    return t;
}

bool ends_with(const std::string& s, std::string_view end) {
    return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

void set_resource_dir(const std::filesystem::path& dir) { chosen_dir() = dir; }

std::filesystem::path resource_dir() {
    if (chosen_dir()) return *chosen_dir();
    std::error_code ec;
    // Where the link cannot be read, "resources" is taken relative to the working directory.
    auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    std::filesystem::path beside = ec ? std::filesystem::path("resources") : self.parent_path() / "resources";
#ifdef VLM_BUILD_RESOURCES
    if (!std::filesystem::exists(beside, ec)) return VLM_BUILD_RESOURCES;
#endif
    return beside;
}

QIcon icon_named(std::string_view name) {
    use_theme();
    Table& t = loaded();
    const std::string key = key_of(name);
    if (key.empty()) return {};
    if (auto it = t.made.find(key); it != t.made.end()) return it->second;
    QIcon icon;
    if (auto p = t.pictures.find(key); p != t.pictures.end() && p->second != "-") {
        if (ends_with(p->second, ".svg")) {
            const auto file = t.dir / p->second;
            if (std::filesystem::exists(file)) icon = QIcon(QString::fromStdString(file.string()));
        } else {
            icon = QIcon::fromTheme(QString::fromStdString(p->second));
        }
    }
    t.made[key] = icon;
    return icon;
}

bool icon_resolves(std::string_view name) {
    Table& t = loaded();
    auto p = t.pictures.find(key_of(name));
    if (p == t.pictures.end()) return false;
    // Has to come before icon_named(), which gives the same null icon for "-" as for a missing
    // picture.
    if (p->second == "-") return true;
    const QIcon icon = icon_named(name);
    // Rendering is tried as well, because an icon can be non-null and still yield no pixmap.
    return !icon.isNull() && !icon.pixmap(32, 32).isNull();
}

QIcon box_icon(Icon kind) {
    switch (kind) {
    case Icon::Question: return icon_named("BOX:QUESTION");
    case Icon::Exclamation: return icon_named("BOX:EXCLAMATION");
    case Icon::Information: return icon_named("BOX:INFORMATION");
    case Icon::None: break;
    }
    return {};
}

}  // namespace rt::gui
