/*
 * Prints a register as a ruled table on landscape pages. GridPrintout runs the dialog, lets the
 * caller fill the rows, fits the column edges once, then prints row by row, each row's bottom rule
 * being the next row's top. The edges come from proportional shares that are widened or cut to
 * suit the texts. Every step works on the one runtime printer, whose current font both measures
 * and prints, so the font has to be set before the fitting.
 */
#include "ui/print_header.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "forms/runtime.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/farm_identity.h"
#include "store/files.h"

namespace ui {

std::string FarmLine() {
  const auto v = store::readValues(store::FarmIdentityFile, store::FarmIdentityValues);
  // Value numbers count from 1, the vector from 0.
  auto t = [&](std::size_t i) { return base::trim(v[i - 1].text); };
  // Name, farm number, then the address, postal code and town (value 3, the manager, is left out).
  return t(1) + " - N° exploitation : " + t(2) + "  " + t(4) + " " + t(5) + " " + t(6);
}

// Widths 1000 and 3000 of a table of 4000 on a usable 15000 have shares of 25 and 75, which gives
// the edges 200, 3850 and 15000.
std::vector<double> ColumnPositions(const std::vector<int>& widths, int tableWidth, double usable) {
  std::vector<double> x{200};
  for (int w : widths) {
    // A table width of 0 gives a share of 0 instead of a division by zero.
    const double share = tableWidth > 0 ? static_cast<double>(base::roundEven(w * 100.0 / tableWidth)) : 0;
    x.push_back(static_cast<double>(base::roundEven(x.back() + usable * share / 100 - 100)));
  }
  return x;
}

namespace {

// Room kept between a text and the rule on its right.
constexpr double kRightPad = 40;

bool Printed(const PrintTable& t, std::size_t c) {
  return !(t.skipFirstColumn && c == 0) && c < t.widths.size() && t.widths[c] > 0;
}

}  // namespace

// Starts each printed column at the larger of its nominal width and its text's need, then shrinks
// the widths if their sum passes `usable`. The result has one edge more than there are columns,
// which PrintRow relies on when it reads x[c + 1].
std::vector<double> FittedColumnPositions(const PrintTable& t, const forms::Font& font, double usable) {
  const std::vector<double> nominal = ColumnPositions(t.widths, t.tableWidth, usable);
  const std::size_t n = t.widths.size();
  forms::Font bold = font, regular = font;
  bold.bold = true;
  regular.bold = false;
  std::vector<double> width(n, 0), need(n, 0);
  for (std::size_t c = 0; c < n; ++c) {
    if (!Printed(t, c)) {
      // An unprinted column with a width still takes its room, so the next ones keep their place.
      // Its need equals its width, so it offers no slack.
      width[c] = t.widths[c] > 0 ? std::max(0.0, nominal[c + 1] - nominal[c]) : 0;
      need[c] = width[c];
      continue;
    }
    for (std::size_t r = 0; r < t.rows.size(); ++r)
      if (c < t.rows[r].size() && !t.rows[r][c].empty())
        need[c] = std::max(need[c], forms::textWidth(r == 0 ? bold : regular, " " + t.rows[r][c]));
    need[c] = need[c] > 0 ? std::ceil(need[c] + kRightPad) : 0;
    width[c] = std::max(need[c], nominal[c + 1] - nominal[c]);
  }
  double total = 0;
  for (double w : width) total += w;
  if (total > usable) {
    // First the room the columns have beyond their texts.
    double slack = 0;
    for (std::size_t c = 0; c < n; ++c) slack += width[c] - need[c];
    const double excess = total - usable;
    if (slack >= excess) {
      // Each column gives up the same fraction of its own slack. The excess is above 0 here, so
      // the slack that covers it is too, and the division is defined.
      for (std::size_t c = 0; c < n; ++c) width[c] -= (width[c] - need[c]) * excess / slack;
    } else {
      // Then the widest texts are cut: every column needing more than the cap gets the cap.
      std::vector<double> sorted = need;
      std::sort(sorted.begin(), sorted.end());
      double below = 0, cap = 0;
      // Needs of 2000, 6000 and 9000 in 12000: the cap starts at 4000, the 2000 is granted whole,
      // and the cap becomes 10000 / 2 = 5000. That is under 6000, so the search stops and the
      // widths are 2000, 5000 and 5000.
      for (std::size_t k = 0; k < n; ++k) {
        const double rest = static_cast<double>(n - k);
        cap = (usable - below) / rest;
        if (cap <= sorted[k]) break;
        below += sorted[k];
      }
      for (std::size_t c = 0; c < n; ++c) width[c] = std::min(need[c], cap);
    }
  }
  std::vector<double> x{nominal.front()};
  // Rounding down keeps the last edge within `usable` of the first one.
  for (double w : width) x.push_back(x.back() + std::floor(w));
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

double AverageCharWidth(const forms::Printer& p) {
  static const std::string sample = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  return p.textWidth(sample) / static_cast<double>(sample.size());
}

// The text as far as it fits in `room` twips: whole when it fits, else its start.
std::string Fitting(const forms::Printer& p, const std::string& text, double room) {
  if (p.textWidth(text) <= room) return text;
  std::size_t n = base::charCount(text);
  while (n > 0 && p.textWidth(base::leftChars(text, n)) > room) --n;
  return base::leftChars(text, n);
}

// One table row whose top is the rule at y0; returns its bottom, the next row's top.
double PrintRow(forms::Printer& p, const PrintTable& t, const std::vector<std::string>& cells, double y0,
                bool firstOnPage, const std::vector<double>& x) {
  // Only the text moves down below a page's top rule; the vertical rules still start at y0, so
  // they meet it.
  const double y = firstOnPage ? y0 + 10 : y0;
  for (std::size_t c = 0; c < t.widths.size(); ++c) {
    if (!Printed(t, c)) continue;
    p.currentX = x[c];
    p.currentY = y;
    const std::string text = c < cells.size() ? cells[c] : std::string();
    const double room = x[c + 1] - x[c] - kRightPad;
    // Without its leading blank, a cell too wide for its column keeps a little more of its text.
    if (t.wideCellsFromEdge && p.textWidth(" " + text) > room)
      p.print(Fitting(p, text, room), true);
    else
      p.print(Fitting(p, " " + text, room), true);
  }
  const double y1 = y + p.textHeight();
  // The rules run over the table's width, its last column's edge being its right border.
  p.line(x.front(), y1, x.back(), y1);
  for (double xc : x) p.line(xc, y0, xc, y1);
  return y1;
}

}  // namespace

double PrintPageHeader(forms::Printer& p, const PrintTable& t, int page, const std::vector<double>& x) {
  p.currentX = 0;
  p.currentY = 200;
  p.font.bold = true;
  p.print(t.farmLine);
  p.print(t.title, true);
  // The title was printed without ending its line, so the page number lands beside it. The
  // character width is taken once bold is set.
  p.currentX = PageNumberColumn * AverageCharWidth(p);
  p.print("Page " + base::str(page));
  p.print();
  const double y = p.currentY;
  p.line(x.front(), y, x.back(), y);
  return y;
}

bool GridPrintout(forms::CommonDialog& dialog, const PrintTable& t) { return GridPrintout(dialog, t, {}); }

bool GridPrintout(forms::CommonDialog& dialog, const PrintTable& t, const std::function<void()>& fill) {
  forms::Printer& p = forms::rt().printer();
  if (!PrintPageHeaderSetup(dialog, p)) return false;
  if (!t.fontName.empty()) p.font.name = t.fontName;
  try {
    // The rows must be in place before the fitting measures them and before `titles` refers to the
    // first one.
    if (fill) fill();
    const double usable = p.scaleWidth() - 400;
    const std::vector<double> x = FittedColumnPositions(t, p.font, usable);
    int page = 1;
    double y = PrintPageHeader(p, t, page, x);
    bool firstOnPage = true;
    const std::vector<std::string> none;
    const auto& titles = t.rows.empty() ? none : t.rows.front();
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
      // Row 0 counts as a row: page 1 holds the titles and 49 rows, page 2 the repeated titles and
      // rows 50 to 99.
      if (r > 0 && r % RowsPerPage == 0) {
        ++page;
        p.newPage();
        y = PrintPageHeader(p, t, page, x);
        y = PrintRow(p, t, titles, y, true, x);
        firstOnPage = false;
      }
      // The page heading leaves bold on, which is what prints the titles in bold.
      if (r > 0) p.font.bold = false;
      y = PrintRow(p, t, t.rows[r], y, firstOnPage, x);
      firstOnPage = false;
    }
    p.font.bold = false;
    p.endDoc();
    return true;
  } catch (const std::exception&) {
    // An exception thrown by `fill` ends here too, and bold is turned off as after a finished job.
    p.killDoc();
    p.font.bold = false;
    return false;
  }
}

}  // namespace ui
