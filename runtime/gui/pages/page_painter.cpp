/*
 * Draws stored page images through a QPainter, in the same way for screen and printer. paint_page
 * maps page units onto a target rectangle and draws the items in their stored order, so later
 * items cover earlier ones. render_page calls it on a white image sized by natural_size,
 * print_page_list calls it once per sheet, and paint_page_file calls it on a page read from disk.
 * Nothing is kept between calls, and the painter gets its own state back after each page.
 */
#include "runtime/gui/pages/page_painter.h"

#include <QByteArray>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPen>
#include <QPrinter>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "runtime/fonts/metrics.h"
#include "runtime/report/page_image.h"
#include "runtime/report/print.h"
#include "runtime/values/codepage.h"

namespace rt::gui {

namespace {

using rt::report::PageImage;
using rt::report::PageItem;

// Red sits in the lowest byte: 0x0000FF is pure red and 0xFF0000 pure blue. Bits above the 24th
// are ignored.
QColor colour(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QPen pen_of(const PageItem& it) {
    // Qt draws a pen of width 0 as a one-pixel line, so no width has to mean no pen. A box then
    // shows just its fill.
    if (it.pen_width <= 0) return QPen(Qt::NoPen);
    QPen pen(colour(it.color));
    pen.setWidthF(it.pen_width);
    // Flat caps stop at the end points; Qt's default square cap adds half the pen width at each
    // end.
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// A DIB with a file header in front, for Qt's BMP reader.
std::optional<QImage> dib_image(const std::string& dib) {
    // Keeps the fixed-offset reads below, the last of which ends at byte 36, inside the buffer.
    if (dib.size() < 40) return std::nullopt;
    const auto* p = reinterpret_cast<const uchar*>(dib.data());
    const std::uint32_t hsize = qFromLittleEndian<quint32>(p);
    if (hsize < 40 || hsize > dib.size()) return std::nullopt;
    const unsigned bpp = qFromLittleEndian<quint16>(p + 14);
    const std::uint32_t compression = qFromLittleEndian<quint32>(p + 16);
    std::uint32_t colours = qFromLittleEndian<quint32>(p + 32);
    // A count of zero means the full table for the depth: 256 entries at 8 bits. Deeper images
    // keep zero.
    if (colours == 0 && bpp <= 8) colours = 1u << bpp;
    // Also keeps colours * 4 from overflowing in the sum below.
    if (colours > 256) return std::nullopt;
    // Where the pixels start: after the header, four bytes per colour and, for the plain header
    // with compression 3, three masks. An 8-bit image with a full table gives 40 + 1024 = 1064,
    // stored below as file offset 1078.
    const std::size_t bits = hsize + colours * 4 + (hsize == 40 && compression == 3 ? 12 : 0);
    if (bits > dib.size()) return std::nullopt;
    QByteArray file(14, '\0');
    file[0] = 'B';
    file[1] = 'M';
    qToLittleEndian<quint32>(static_cast<quint32>(14 + dib.size()), file.data() + 2);
    qToLittleEndian<quint32>(static_cast<quint32>(14 + bits), file.data() + 10);
    file.append(dib.data(), static_cast<qsizetype>(dib.size()));
    QImage img;
    if (!img.loadFromData(file, "BMP")) return std::nullopt;
    return img;
}

void paint_text(QPainter& painter, const PageItem& it) {
    rt::fonts::Font probe{it.font.face, 10, it.font.weight >= 600, it.font.italic};
    // Just ratios of these metrics are used, so the probe's size does not matter. With 2048 units
    // per em and ascent plus descent of 2560, a cell height of 150 gives an em of 120.
    const rt::fonts::FaceMetrics& m = rt::fonts::metrics_of(probe);
    // A positive height is the cell height; a negative one the em.
    double em = it.font.height < 0 ? -it.font.height
                                   : it.font.height * double(m.units_per_em) / (m.ascent + m.descent);
    if (em <= 0) em = 139;  // ten points
    QFont font(QString::fromLatin1(rt::fonts::family_name(rt::fonts::family_of(it.font.face))));
    // The size is in page units, since paint_page has scaled the painter already, so text grows
    // with the zoom. Qt refuses a pixel size of 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
    font.setBold(probe.bold);
    font.setItalic(it.font.italic);
    font.setUnderline(it.font.underline);
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    painter.setFont(font);
    painter.setPen(colour(it.color));
    // it.y is the top of the cell, while drawText wants the baseline.
    const double baseline = it.y + em * m.ascent / m.units_per_em;
    const QString text = QString::fromUtf8(rt::to_utf8(it.text));
    // A narrowed font is the face squeezed across from the text's origin,
    // as wide as the engine measured it.
    const double across = rt::report::horizontal_scale(it.font);
    if (!it.clipped && across == 1) {
        painter.drawText(QPointF(it.x, baseline), text);
        return;
    }
    // The clip is set before any squeeze, so its rectangle stays in page units.
    painter.save();
    if (it.clipped)
        painter.setClipRect(QRectF(it.clip.left, it.clip.top, it.clip.right - it.clip.left,
                                   it.clip.bottom - it.clip.top),
                            Qt::IntersectClip);
    if (across != 1) {
        // Moving the origin first keeps the text's left edge in place; scaling first would put x
        // 1000 at 800 for a factor of 0.8.
        painter.translate(it.x, baseline);
        painter.scale(across, 1);
        painter.drawText(QPointF(0, 0), text);
    } else {
        painter.drawText(QPointF(it.x, baseline), text);
    }
    painter.restore();
}

}  // namespace

void paint_page(QPainter& painter, const PageImage& page, const QRectF& target) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Set before the transform, so target is read in the caller's coordinates and a clip the
    // caller has set still holds.
    painter.setClipRect(target, Qt::IntersectClip);
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width(), target.height() / page.height());
    // The last transform set is the first applied to a point: the page's corner moves to 0,0, is
    // scaled, then shifted to the target.
    painter.translate(-page.bounds.left, -page.bounds.top);
    for (const PageItem& it : page.items) {
        switch (it.kind) {
        case PageItem::Kind::Text:
            paint_text(painter, it);
            break;
        case PageItem::Kind::Line:
            painter.setPen(pen_of(it));
            painter.drawLine(QPointF(it.x, it.y), QPointF(it.x2, it.y2));
            break;
        case PageItem::Kind::Box:
            painter.setPen(pen_of(it));
            // The painter keeps its brush from item to item, so a box without a fill must clear
            // it.
            painter.setBrush(it.fill ? QBrush(colour(*it.fill)) : QBrush(Qt::NoBrush));
            painter.drawRect(QRectF(it.x, it.y, it.x2 - it.x, it.y2 - it.y));
            break;
        case PageItem::Kind::Image:
            // A picture that cannot be decoded is skipped and the rest of the page is still drawn.
            if (auto img = dib_image(it.dib))
                painter.drawImage(QRectF(it.x, it.y, it.x2 - it.x, it.y2 - it.y), *img);
            break;
        }
    }
    painter.restore();
}

bool paint_page_file(QPainter& painter, const std::string& file, const QRectF& target) {
    auto page = rt::report::read_page_file(file);
    if (!page) return false;
    paint_page(painter, *page, target);
    return true;
}

QSizeF natural_size(const PageImage& page, double dpi) {
    // A page without a resolution of its own is taken at the default. At 1000 units per inch and
    // 96 dpi, 8500 units make 816 pixels.
    const double inch = page.inch > 0 ? page.inch : rt::report::kUnitsPerInch;
    return {page.width() * dpi / inch, page.height() * dpi / inch};
}

QImage render_page(const PageImage& page, double zoom, double dpi) {
    const QSizeF size = natural_size(page, dpi) * zoom;
    // At least one pixel each way: an empty QImage cannot be painted on.
    QImage img(std::max(1, static_cast<int>(std::lround(size.width()))),
               std::max(1, static_cast<int>(std::lround(size.height()))), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter painter(&img);
    paint_page(painter, page, QRectF(0, 0, img.width(), img.height()));
    painter.end();
    return img;
}

bool print_page_list(QPrinter& printer, const rt::report::PrintJob& job) {
    if (job.pages.empty()) return true;
    printer.setDocName(QString::fromUtf8(rt::to_utf8(job.title)));
    printer.setCopyCount(std::max(1, job.copies));
    printer.setFullPage(true);
    // The paper follows the first readable page.
    for (const std::string& file : job.pages) {
        if (auto page = rt::report::read_page_file(file)) {
            const double inch = page->inch;
            const double w = page->width() / inch, h = page->height() / inch;
            // The size is given upright, short side first, and the turn comes from the job's
            // orientation below. An 11 by 8.5 page becomes 8.5 by 11 paper.
            printer.setPageSize(QPageSize(QSizeF(std::min(w, h), std::max(w, h)), QPageSize::Inch));
            break;
        }
    }
    printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(&printer)) return false;
    bool first = true;
    for (const std::string& file : job.pages) {
        auto page = rt::report::read_page_file(file);
        // Skipped before newPage, so an unreadable page leaves no blank sheet between its
        // neighbours.
        if (!page) continue;
        if (!first) printer.newPage();
        first = false;
        const QRectF paper = printer.pageLayout().fullRectPixels(printer.resolution());
        paint_page(painter, *page, QRectF(0, 0, paper.width(), paper.height()));
    }
    return painter.end();
}

}  // namespace rt::gui
