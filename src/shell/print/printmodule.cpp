// The print module: the only code of the program that links Qt's print
// support. See shell/ui/printmodule.h.
#include "platform/programmodule.h"
#include "shell/ui/printmodule.h"

#include <QLocale>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTextDocument>

#include <type_traits>

namespace {

// Document units are logical pixels, 96 to the inch.
constexpr double PixelsPerInch = 96;

QPrinter *newPrinter()
{
  // Printers are created and deleted only here, so each one is freed by the same module that
  // allocated it.
  return new QPrinter;
}

void deletePrinter(QPrinter *printer)
{
  delete printer;
}

bool askPrint(QWidget *owner, QPrinter &printer)
{
  QPrintDialog dialog(&printer, owner);
  dialog.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
  // True only when the user accepts; the dialog is shown in Turkish.
  return dialog.exec() == QDialog::Accepted;
}

void printerSetup(QWidget *owner, QPrinter &printer)
{
  QPageSetupDialog dialog(&printer, owner);
  dialog.setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
  // The result is ignored because the dialog changes the printer's settings directly.
  dialog.exec();
}

void printDocument(QPrinter &printer, QTextDocument &doc, double lineWidth)
{
  QPainter painter(&printer);
  // If the painter cannot begin on the printer, nothing is printed.
  if (!painter.isActive())
    return;
  const QRectF page = printer.pageRect(QPrinter::DevicePixel);
  // Device pixels per document pixel: at 600 dpi this is 6.25.
  const double naturalScale = printer.logicalDpiX() / PixelsPerInch;
  doc.setDocumentMargin(0);
  // With no fixed width, idealWidth gives the width of the unwrapped lines.
  doc.setTextWidth(-1);
  const double pageWidthDoc = page.width() / naturalScale;
  // The layout width is never less than the page width. A document wider than the page shrinks to
  // fit, up to lineWidth: a page 768 wide, an ideal width of 1000 and a lineWidth of 900 give 900.
  const double layoutWidth = qMax(pageWidthDoc, qMin(doc.idealWidth(), lineWidth));
  const double scale = page.width() / layoutWidth;
  // The page height in document units, so each page holds exactly the slice that fits once it is
  // scaled.
  const QSizeF pageSizeDoc(layoutWidth, page.height() / scale);
  doc.setPageSize(pageSizeDoc);
  const int pages = doc.pageCount();
  for (int i = 0; i < pages; ++i) {
    if (i > 0)
      printer.newPage();
    painter.save();
    painter.scale(scale, scale);
    const QRectF view(0, i * pageSizeDoc.height(), pageSizeDoc.width(), pageSizeDoc.height());
    // Moves page i's slice to the top of the sheet before it is drawn.
    painter.translate(0, -view.top());
    doc.drawContents(&painter, view);
    painter.restore();
  }
}

// The order of these entries must follow the fields of PrintEntries.
constexpr vz::PrintEntries entries{newPrinter, deletePrinter, askPrint, printerSetup, printDocument};

} // namespace

extern "C" Q_DECL_EXPORT quint32 vz_print_interface()
{
  return vz::PrintInterfaceVersion;
}

extern "C" Q_DECL_EXPORT const vz::PrintEntries *vz_print_entries()
{
  return &entries;
}

static_assert(std::is_same_v<decltype(&vz_print_interface), vz::ModuleInterfaceEntry>,
              "the program asks the interface version through ModuleInterfaceEntry");
static_assert(std::is_same_v<decltype(&vz_print_entries), vz::PrintEntriesEntry>,
              "the program calls the entry point through PrintEntriesEntry");
