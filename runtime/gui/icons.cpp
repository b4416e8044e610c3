#include "runtime/gui/icons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>
#include <map>
#include <string>

namespace rt::gui {
namespace {

using Draw = std::function<void(QPainter&)>;

const QColor kInk(40, 48, 64);
const QColor kBlue(52, 101, 164);
const QColor kGreen(78, 154, 6);
const QColor kAmber(230, 160, 30);
const QColor kGrey(186, 189, 182);
const QColor kPaper(250, 250, 245);

void pen(QPainter& p, QColor c = kInk, double w = 1.6) {
    p.setPen(QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void monitor(QPainter& p) {
    pen(p);
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(4, 5, 24, 17), 2, 2);
    p.setBrush(kBlue);
    p.drawRect(QRectF(7, 8, 18, 11));
    p.setBrush(kGrey);
    p.drawRect(QRectF(13, 22, 6, 3));
    p.drawRoundedRect(QRectF(9, 25, 14, 3), 1, 1);
}

void document(QPainter& p, QColor mark) {
    pen(p);
    p.setBrush(kPaper);
    QPainterPath page;
    page.moveTo(7, 3);
    page.lineTo(20, 3);
    page.lineTo(26, 9);
    page.lineTo(26, 29);
    page.lineTo(7, 29);
    page.closeSubpath();
    p.drawPath(page);
    p.drawLine(QPointF(20, 3), QPointF(20, 9));
    p.drawLine(QPointF(20, 9), QPointF(26, 9));
    pen(p, mark, 2);
    for (int y = 13; y <= 25; y += 4) p.drawLine(QPointF(10, y), QPointF(23, y));
}

const std::map<std::string, Draw>& drawings() {
    static const std::map<std::string, Draw> m = {
        {"vlmasset", [](QPainter& p) {  // a tagged box
             pen(p);
             p.setBrush(kAmber);
             p.drawRect(QRectF(5, 11, 22, 17));
             p.drawLine(QPointF(5, 11), QPointF(10, 5));
             p.drawLine(QPointF(27, 11), QPointF(22, 5));
             p.drawLine(QPointF(10, 5), QPointF(22, 5));
             p.setBrush(kPaper);
             p.drawRect(QRectF(11, 16, 10, 6));
         }},
        {"vlmresrc", [](QPainter& p) {
             pen(p);
             p.setBrush(kGreen);
             p.drawEllipse(QRectF(4, 4, 24, 24));
             pen(p, kPaper, 3);
             p.drawLine(QPointF(10, 16), QPointF(15, 21));
             p.drawLine(QPointF(15, 21), QPointF(23, 11));
         }},
        {"vlmreqst", [](QPainter& p) { document(p, kBlue); }},
        {"vlmpurch", [](QPainter& p) {  // a cart
             pen(p);
             p.setBrush(kGrey);
             QPolygonF basket({QPointF(7, 9), QPointF(28, 9), QPointF(25, 20), QPointF(10, 20)});
             p.drawPolygon(basket);
             p.drawLine(QPointF(3, 5), QPointF(7, 9));
             p.setBrush(kInk);
             p.drawEllipse(QRectF(10, 23, 4, 4));
             p.drawEllipse(QRectF(21, 23, 4, 4));
         }},
        {"vlmserv1", [](QPainter& p) {  // a tower
             pen(p);
             p.setBrush(kGrey);
             p.drawRoundedRect(QRectF(9, 3, 14, 26), 1.5, 1.5);
             pen(p, kInk, 1.2);
             for (int y = 7; y <= 15; y += 4) p.drawLine(QPointF(12, y), QPointF(20, y));
             p.setBrush(kGreen);
             p.drawEllipse(QRectF(14.5, 22, 3, 3));
         }},
        {"vlmhubs1", [](QPainter& p) {  // a flat box with ports
             pen(p);
             p.setBrush(kGrey);
             p.drawRoundedRect(QRectF(3, 11, 26, 11), 1.5, 1.5);
             p.setBrush(kInk);
             for (int x = 6; x <= 22; x += 4) p.drawRect(QRectF(x, 15, 2.5, 3));
             p.setBrush(kGreen);
             p.drawEllipse(QRectF(25, 15, 2, 2));
         }},
        {"vlmwkst", [](QPainter& p) {
             monitor(p);
             pen(p);
             p.setBrush(kGrey);
             p.drawRect(QRectF(2, 26, 28, 4));
         }},
        {"vlmmontr", monitor},
        {"vlmmodem", [](QPainter& p) {
             pen(p);
             p.setBrush(kGrey);
             QPolygonF body({QPointF(4, 14), QPointF(28, 14), QPointF(26, 24), QPointF(6, 24)});
             p.drawPolygon(body);
             p.setBrush(kAmber);
             for (int x = 9; x <= 21; x += 4) p.drawEllipse(QRectF(x, 18, 2.5, 2.5));
             pen(p, kInk, 1.2);
             p.drawArc(QRectF(10, 3, 12, 12), 30 * 16, 120 * 16);
         }},
        {"vlmprint", [](QPainter& p) {
             pen(p);
             p.setBrush(kPaper);
             p.drawRect(QRectF(9, 3, 14, 9));
             p.setBrush(kGrey);
             p.drawRoundedRect(QRectF(3, 11, 26, 12), 2, 2);
             p.setBrush(kPaper);
             p.drawRect(QRectF(9, 19, 14, 10));
             p.setBrush(kGreen);
             p.drawEllipse(QRectF(24, 14, 2.5, 2.5));
         }},
        {"vlmwkssw", [](QPainter& p) {  // a disc
             pen(p);
             p.setBrush(kBlue);
             p.drawEllipse(QRectF(4, 4, 24, 24));
             p.setBrush(kPaper);
             p.drawEllipse(QRectF(13, 13, 6, 6));
         }},
        {"vlmcustm", [](QPainter& p) {  // a person
             pen(p);
             p.setBrush(kAmber);
             p.drawEllipse(QRectF(11, 4, 10, 10));
             p.setBrush(kBlue);
             p.drawChord(QRectF(5, 16, 22, 24), 0, 180 * 16);
         }},
        {"copy", [](QPainter& p) {  // two sheets, one over the other
             pen(p);
             p.setBrush(kPaper);
             p.drawRect(QRectF(4, 3, 16, 20));
             p.setBrush(kPaper);
             p.drawRect(QRectF(12, 9, 16, 20));
             pen(p, kBlue, 1.6);
             for (int y = 14; y <= 24; y += 5) p.drawLine(QPointF(15, y), QPointF(25, y));
         }},
        {"vlmclose", [](QPainter& p) {  // a door left open
             pen(p);
             p.setBrush(kGrey);
             p.drawRect(QRectF(6, 3, 20, 26));
             p.setBrush(kAmber);
             QPolygonF door({QPointF(6, 3), QPointF(17, 7), QPointF(17, 29), QPointF(6, 29)});
             p.drawPolygon(door);
             p.setBrush(kInk);
             p.drawEllipse(QRectF(13, 17, 2.5, 2.5));
         }},
        {"blank", nullptr},  // no picture, on purpose
        {"vlmadmin", [](QPainter& p) {  // a key
             pen(p);
             p.setBrush(kAmber);
             p.drawEllipse(QRectF(3, 9, 12, 12));
             p.setBrush(Qt::NoBrush);
             pen(p, kInk, 2.2);
             p.drawLine(QPointF(15, 15), QPointF(29, 15));
             p.drawLine(QPointF(25, 15), QPointF(25, 20));
             p.drawLine(QPointF(21, 15), QPointF(21, 19));
         }},
    };
    return m;
}

std::string base_name(std::string_view name) {
    auto slash = name.find_last_of("/\\");
    if (slash != std::string_view::npos) name.remove_prefix(slash + 1);
    auto dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(0, dot);
    std::string out;
    for (char c : name) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return out;
}

}  // namespace

QIcon icon_named(std::string_view name) {
    static std::map<std::string, QIcon> cache;
    std::string key = base_name(name);
    if (key.empty()) return {};
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    QIcon icon;
    if (auto d = drawings().find(key); d != drawings().end() && d->second) {
        for (int size : {16, 24, 32}) {
            QPixmap pm(size, size);
            pm.fill(Qt::transparent);
            QPainter p(&pm);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(size / 32.0, size / 32.0);
            d->second(p);
            p.end();
            icon.addPixmap(pm);
        }
    }
    cache[key] = icon;
    return icon;
}

}  // namespace rt::gui
