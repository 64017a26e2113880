#pragma once
// What the tests of how grids are painted share: a grid of every kind of cell, and where two
// pictures of a grid differ.
#include <QImage>
#include <QPoint>
#include <cstddef>
#include <string>
#include <vector>

#include "forms/grid.h"

namespace shelltest {

inline constexpr int kEveryKindOfCellColumns = 10;

// Texts of each length, accented and not, on one line and on two, with spaces before or after,
// in each alignment, in columns wide and narrow (some narrower than their texts), on shaded rows,
// in their own colours and weight, in rows higher and lower than their text; a title row and
// the last column hidden.
inline void fillWithEveryKindOfCell(forms::FlexGrid& g, int rows) {
  static const std::vector<std::string> texts = {"12",
                                                 "15/03/2024",
                                                 "Étoile",
                                                 "FR 4401 2345 67",
                                                 "  IDENTITE",
                                                 "reste  ",
                                                 "",
                                                 "1 250,50 €",
                                                 "une remarque bien trop longue pour sa colonne",
                                                 "deux\nlignes",
                                                 "tab\tulée",
                                                 "Bœuf — ½ ligne",
                                                 "W",
                                                 "iiii",
                                                 "Génisse de 2 ans",
                                                 "0"};
  const int widths[kEveryKindOfCellColumns] = {600, 300, 615, 960, 1005, 1500, 2250, 75, 1200, 0};
  g.setRows(rows);
  g.setCols(kEveryKindOfCellColumns);
  for (int c = 0; c < kEveryKindOfCellColumns; ++c) {
    g.setColWidth(c, widths[c]);
    g.setColAlignment(c, c % 3 == 0   ? forms::Align::Left
                         : c % 3 == 1 ? forms::Align::Right
                                      : forms::Align::Center);
  }
  for (int r = 0; r < rows; ++r) {
    if (r % 13 == 5) g.setRowHeight(r, 420);
    if (r % 17 == 9) g.setRowHeight(r, 150);
    for (int c = 0; c < kEveryKindOfCellColumns; ++c) {
      g.setTextMatrix(
          r, c,
          r == 0 ? "Titre " + std::to_string(c) : texts[static_cast<std::size_t>(r * 7 + c) % texts.size()]);
      if (r % 2 == 0 && r > 0 && c > 0) g.setCellBack(r, c, forms::RGB(224, 236, 255));
      if (r % 5 == 3) g.setCellFore(r, c, forms::RGB(180, 0, 0));
      if (r % 11 == 4 || (r == 0 && c % 2 == 1)) g.setCellBold(r, c, true);
      if (r % 7 == 2 && c == 4) g.setCellAlign(r, c, forms::Align::Center);
    }
  }
}

// How many pixels of two pictures of the same size differ, and the first that does.
struct Differences {
  int count = 0;
  QPoint first;
};
inline Differences differences(const QImage& a, const QImage& b) {
  Differences d;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && d.count++ == 0) d.first = QPoint(x, y);
  return d;
}

}  // namespace shelltest
