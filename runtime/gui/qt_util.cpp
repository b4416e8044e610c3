/*
 * Stateless functions translate model values into Qt's and Qt input back into the model's. Text
 * crosses as UTF-8 or as single code points, with the code page mapping left to the codepage
 * helpers. A key press can be read two ways: key_code gives a code with modifier bits, key_char
 * the printable byte, and key_code falls back on key_char for keys it doesn't list.
 */
#include "runtime/gui/qt_util.h"

#include <QKeyEvent>

#include <algorithm>

#include "runtime/core/events.h"
#include "runtime/values/codepage.h"

namespace rt::gui {

QString qs(std::string_view cp1252) { return QString::fromStdString(to_utf8(cp1252)); }

std::optional<std::string> cp(const QString& text) { return from_utf8(text.toStdString()); }

std::string cp_lossy(const QString& text) {
    std::string out;
    // Going by code points, not UTF-16 units, makes an emoji one '?' instead of two.
    for (char32_t c : text.toUcs4()) out += to_cp1252(c).value_or('?');
    return out;
}

QFont qfont(const fonts::Font& font) {
    QFont f(QString::fromLatin1(fonts::family_name(fonts::family_of(font.face))));
    // Qt rejects pixel sizes of zero or less, so the size is held to at least 1.
    f.setPixelSize(std::max(1, fonts::em_pixels(font)));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setStyleStrategy(QFont::PreferMatch);
    return f;
}

std::optional<QColor> qcolor(long bgr) {
    // Every negative value means no colour, not just -1.
    if (bgr < 0) return std::nullopt;
    // Red is the low byte: 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                  static_cast<int>((bgr >> 16) & 0xFF));
}

int key_code(const QKeyEvent& e) {
    int k = e.key();
    int code = 0;
    bool pad = e.modifiers() & Qt::KeypadModifier;
    // Letters use their capital's code whatever the case typed; Shift shows only in its modifier
    // bit.
    if (k >= Qt::Key_A && k <= Qt::Key_Z) code = 'A' + (k - Qt::Key_A);
    else if (k >= Qt::Key_0 && k <= Qt::Key_9) code = (pad ? key::Pad0 : '0') + (k - Qt::Key_0);
    else if (pad && k == Qt::Key_Asterisk) code = key::PadMultiply;
    else if (pad && k == Qt::Key_Plus) code = key::PadAdd;
    else if (pad && k == Qt::Key_Minus) code = key::PadSubtract;
    else if (pad && (k == Qt::Key_Period || k == Qt::Key_Comma)) code = key::PadPoint;
    else if (pad && k == Qt::Key_Slash) code = key::PadDivide;
    else if (k >= Qt::Key_F1 && k <= Qt::Key_F12) code = key::F1 + (k - Qt::Key_F1);
    else {
        switch (k) {
        case Qt::Key_Return: case Qt::Key_Enter: code = key::Enter; break;
        case Qt::Key_Escape: code = key::Esc; break;
        // Qt reports Shift+Tab as Backtab; the Shift bit added below keeps it apart from Tab.
        case Qt::Key_Tab: case Qt::Key_Backtab: code = key::Tab; break;
        case Qt::Key_Backspace: code = key::Backspace; break;
        case Qt::Key_Space: code = key::Space; break;
        case Qt::Key_PageUp: code = key::PageUp; break;
        case Qt::Key_PageDown: code = key::PageDown; break;
        case Qt::Key_End: code = key::End; break;
        case Qt::Key_Home: code = key::Home; break;
        case Qt::Key_Left: code = key::Left; break;
        case Qt::Key_Up: code = key::Up; break;
        case Qt::Key_Right: code = key::Right; break;
        case Qt::Key_Down: code = key::Down; break;
        case Qt::Key_Insert: code = key::Insert; break;
        case Qt::Key_Delete: code = key::Delete; break;
        case Qt::Key_Apostrophe: code = key::Quote; break;
        default: {
            // Other characters keep their code page byte as their code.
            char c = key_char(e);
            if (c) code = key::of_char(c);
        }
        }
    }
    // Leaving before the modifiers are added makes Shift pressed alone give 0, not a bare modifier
    // bit.
    if (!code) return 0;
    auto m = e.modifiers();
    if (m & Qt::ShiftModifier) code |= key::Shift;
    if (m & Qt::ControlModifier) code |= key::Ctrl;
    if (m & Qt::AltModifier) code |= key::Alt;
    return code;
}

char key_char(const QKeyEvent& e) {
    auto t = e.text().toUcs4();
    // Empty or longer text, control characters and DEL yield 0, so Enter has a code but no
    // character.
    if (t.size() != 1 || t[0] < 32 || t[0] == 127) return 0;
    return to_cp1252(t[0]).value_or(0);
}

QString caption(std::string_view cp1252) { return qs(cp1252); }

bool symbol_face(const fonts::Font& font) {
    std::string face;
    // Folds ASCII capitals only, independent of locale.
    for (char c : font.face) face += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return face == "symbol";
}

QString symbol_text(std::string_view cp1252) {
    QString out;
    for (char c : cp1252) {
        // The cast below matters where char is signed: byte 0xD6 would compare as -42.
        if (c == 'p') out += QChar(0x03C0);
        else if (static_cast<unsigned char>(c) == 0xD6) out += QChar(0x221A);
        else out += qs(std::string_view(&c, 1));
    }
    return out;
}

}  // namespace rt::gui
