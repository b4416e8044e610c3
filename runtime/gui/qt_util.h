#pragma once
// Conversions at the boundary between the window model and Qt: text in the
// code page, fonts of the metric tables, dialog units, colours and key codes.
#include <QColor>
#include <QFont>
#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "runtime/fonts/metrics.h"

class QKeyEvent;

namespace rt::gui {

// Windows-1252 model text to Qt and back; nullopt when the text holds a
// character outside the code page.
QString qs(std::string_view cp1252);
std::optional<std::string> cp(const QString& text);
// As cp(), with characters outside the code page replaced by '?'.
std::string cp_lossy(const QString& text);

// The installed family that stands in for the face, at the pixel size of the
// metric tables, so that text measures as the layout expects.
QFont qfont(const fonts::Font& font);

// A colour of the model (0x00BBGGRR, -1 = none).
std::optional<QColor> qcolor(long bgr);

// The model's key code of a key press (0 when it has none) and its character.
int key_code(const QKeyEvent& e);
char key_char(const QKeyEvent& e);

// '&' access keys of menu texts and captions as Qt reads them ("&&" literal).
QString caption(std::string_view cp1252);

// The symbol face draws some code page bytes as signs of its own ('p' as pi,
// 0xD6 as a root sign); texts in that face show those signs.
bool symbol_face(const fonts::Font& font);
QString symbol_text(std::string_view cp1252);

}  // namespace rt::gui
