#include "shell/print_job.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <algorithm>

#include "shell/qt_bridge.h"

namespace shell {

namespace {

void paintPage(QPainter& p, const forms::Page& page, double perTwip, double devicePerPoint) {
  for (const forms::LineShape& l : page.lines) {
    QPen pen(toQColor(l.color));
    // DrawWidth counts the printer's pixels; measured at 300 dpi so lines keep their weight.
    pen.setWidthF(std::max(1.0, l.width * devicePerPoint * 72.0 / 300.0));
    p.setPen(pen);
    const QPointF a(l.x1 * perTwip, l.y1 * perTwip), b(l.x2 * perTwip, l.y2 * perTwip);
    if (l.box) {
      const QRectF r = QRectF(a, b).normalized();
      if (l.filled) p.fillRect(r, toQColor(l.color));
      p.setBrush(Qt::NoBrush);
      p.drawRect(r);
    } else {
      p.drawLine(a, b);
    }
  }
  for (const forms::TextRun& t : page.texts) {
    QFont f = toPrinterFont(t.font);
    p.setFont(f);
    p.setPen(toQColor(t.color));
    // The run's position is the top of its line; Qt draws from the base line.
    const QFontMetricsF fm(f, p.device());
    p.drawText(QPointF(t.x * perTwip, t.y * perTwip + fm.ascent()), qs(t.text));
  }
}

}  // namespace

bool renderPrintJob(const forms::PrintJob& job, QPrinter& printer) {
  printer.setPageOrientation(job.landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
  if (printer.outputFormat() == QPrinter::PdfFormat) {
    // A file has no unprintable border: the page's corner is the origin of the twips.
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
  }
  if (job.copies > 1 && printer.outputFormat() != QPrinter::PdfFormat) printer.setCopyCount(job.copies);
  QPainter p;
  if (!p.begin(&printer)) return false;
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const double perTwip = printer.resolution() / 1440.0;
  const double devicePerPoint = printer.resolution() / 72.0;
  bool first = true;
  for (const forms::Page& page : job.pages) {
    if (!first) printer.newPage();
    first = false;
    paintPage(p, page, perTwip, devicePerPoint);
  }
  return p.end();
}

bool printJobToPdf(const forms::PrintJob& job, const QString& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(path);
  return renderPrintJob(job, printer);
}

}  // namespace shell
