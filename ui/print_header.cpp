#include "ui/print_header.h"

#include <exception>

#include "forms/runtime.h"
#include "base/convert.h"
#include "store/files.h"

namespace ui {

std::string FarmLine() {
  const auto v = store::readValues("ExplAdmin.fic", 19);
  auto t = [&](std::size_t i) { return base::trim(v[i - 1].text); };
  // Name, farm number, then the address, postal code and town (value 3, the manager, is left out).
  return t(1) + " - N° exploitation : " + t(2) + "  " + t(4) + " " + t(5) + " " + t(6);
}

std::vector<double> columnPositions(const std::vector<int>& widths, int tableWidth, double usable) {
  std::vector<double> x{200};
  for (int w : widths) {
    const double share =
        tableWidth > 0 ? static_cast<double>(base::roundEven(w * 100.0 / tableWidth)) : 0;
    x.push_back(static_cast<double>(base::roundEven(x.back() + usable * share / 100 - 100)));
  }
  return x;
}

bool PrintPageHeaderSetup(forms::CommonDialog& dialog, forms::Printer& printer) {
  if (!dialog.showPrinter()) return false;
  printer.copies = dialog.copies;
  printer.font.size = 8;
  printer.orientation = 2;
  return true;
}

namespace {

double averageCharWidth(const forms::Printer& p) {
  static const std::string sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return p.textWidth(sample) / static_cast<double>(sample.size());
}

// One table row whose top is the rule at y0; returns its bottom, the next row's top.
double printRow(forms::Printer& p, const PrintTable& t, const std::vector<std::string>& cells,
                double y0, bool firstOnPage, const std::vector<double>& x) {
  const double y = firstOnPage ? y0 + 10 : y0;
  for (std::size_t c = t.skipFirstColumn ? 1 : 0; c < t.widths.size(); ++c) {
    p.currentX = x[c];
    p.currentY = y;
    const std::string text = c < cells.size() ? cells[c] : std::string();
    if (t.wideCellsFromEdge && p.textWidth(text) > x[c + 1] - x[c])
      p.print(text, true);
    else
      p.print(" " + text, true);
  }
  const double y1 = y + p.textHeight();
  p.line(x.front(), y1, t.rulesEnd, y1);
  const double right = p.scaleWidth() - 400 + 200;
  for (double xc : x) p.line(xc, y0, xc, y1);
  p.line(right, y0, right, y1);
  return y1;
}

}  // namespace

double PrintPageHeader(forms::Printer& p, const PrintTable& t, int page,
                       const std::vector<double>& x) {
  p.currentX = 0;
  p.currentY = 200;
  p.font.bold = true;
  p.print(t.farmLine);
  p.print(t.title, true);
  p.currentX = PageNumberColumn * averageCharWidth(p);
  p.print("Page " + base::str(page));
  p.print();
  const double y = p.currentY;
  p.line(x.front(), y, t.rulesEnd, y);
  return y;
}

bool GridPrintout(forms::CommonDialog& dialog, const PrintTable& t) {
  return GridPrintout(dialog, t, {});
}

bool GridPrintout(forms::CommonDialog& dialog, const PrintTable& t,
                  const std::function<void()>& fill) {
  forms::Printer& p = forms::rt().printer();
  if (!PrintPageHeaderSetup(dialog, p)) return false;
  if (!t.fontName.empty()) p.font.name = t.fontName;
  try {
    if (fill) fill();
    const double usable = p.scaleWidth() - 400;
    const std::vector<double> x = columnPositions(t.widths, t.tableWidth, usable);
    int page = 1;
    double y = PrintPageHeader(p, t, page, x);
    bool firstOnPage = true;
    const std::vector<std::string> none;
    const auto& titles = t.rows.empty() ? none : t.rows.front();
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      if (r > 0 && r % RowsPerPage == 0) {
        ++page;
        p.newPage();
        y = PrintPageHeader(p, t, page, x);
        y = printRow(p, t, titles, y, true, x);
        firstOnPage = false;
      }
      if (r > 0) p.font.bold = false;
      y = printRow(p, t, t.rows[r], y, firstOnPage, x);
      firstOnPage = false;
    }
    p.font.bold = false;
    p.endDoc();
    return true;
  } catch (const std::exception&) {
    p.killDoc();
    p.font.bold = false;
    return false;
  }
}

}  // namespace ui
