#pragma once
// Painting page images with Qt: on screen at any zoom (preview, viewer,
// thumbnails) and on a printer, a PDF file included.
#include <string>

class QImage;
class QPainter;
class QPrinter;
class QRectF;
class QSizeF;

namespace rt::report {
struct PageImage;
struct PrintJob;
}  // namespace rt::report

namespace rt::gui {

// Paints the whole page scaled into target (aspect as given by target).
void paint_page(QPainter& painter, const rt::report::PageImage& page, const QRectF& target);
// False, and nothing painted, when the file is not a readable page image.
bool paint_page_file(QPainter& painter, const std::string& file, const QRectF& target);

// The page's natural size in pixels at a resolution (96 dpi on screen).
QSizeF natural_size(const rt::report::PageImage& page, double dpi = 96);
// The page on white at a zoom of its natural size (1.0 = 100 %).
QImage render_page(const rt::report::PageImage& page, double zoom, double dpi = 96);

// Prints the pages of the job, in order, as one job on a printer already
// chosen (a print dialog's, or one set up by PagePrinter). Pages that cannot
// be read are left out. False when the printer cannot be started.
bool print_page_list(QPrinter& printer, const rt::report::PrintJob& job);

}  // namespace rt::gui
