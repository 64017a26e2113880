/*
 * Holds the date, row, print and column-setting helpers that the movement windows share. Dates
 * become year-first keys, so that comparing two texts also compares two days, and the period rule
 * rests on that. For printing, a grid is copied row by row into a print table, each cell passing
 * first through the preparation its register chose.
 */
#include "movements/movement_rules.h"

#include <exception>

#include "base/codepage.h"
#include "base/convert.h"
#include "base/date_keys.h"
#include "ui/grid_shading.h"
#include "ui/print_header.h"

namespace movements {

std::string DateKey(std::string_view dateText) {
  std::string t(dateText);
  // Counted in characters, not bytes; an empty text becomes ten blanks and so gives a blank key.
  if (base::charCount(t) < 10) t += std::string(10 - base::charCount(t), ' ');
  return base::dateKey(t);
}

bool StayInPeriod(std::string_view start, std::string_view end, std::string_view since,
                  std::string_view until) {
  const std::string d = DateKey(since), a = DateKey(until);
  // For a period from 20240101, an end of 31/12/2023 gives 20231231 and is refused. A blank end
  // also sorts below the start, but its value is 0, so the stay is kept.
  if (a < start && base::val(a) > 0) return false;
  if (d > end) return false;
  return true;
}

void writeLotRow(forms::FlexGrid& grid, int row, const std::string& hidden, const store::LotRecord& lot) {
  grid.setTextMatrix(row, 0, hidden);
  // Lot 7 becomes "0007", the form under which Mvts_Lots_Histo looks up its lots; change both
  // together.
  grid.setTextMatrix(row, 1, base::format(lot.LotNo, "0000"));
  grid.setTextMatrix(row, 2, base::trim(lot.Name));
  grid.setTextMatrix(row, 3, base::trim(lot.Location1));
  grid.setTextMatrix(row, 4, base::trim(lot.Location2));
  grid.setTextMatrix(row, 5, lot.Since);
  grid.setTextMatrix(row, 6, lot.Until);
  grid.setTextMatrix(row, 7, base::trim(lot.Note));
}

// ---- printed registers ----------------------------------------------------------------------

bool RegisterPrint(forms::CommonDialog& dialog, forms::FlexGrid& grid, int gridWidth,
                   const RegisterLayout& layout) {
  ui::PrintTable t;
  t.farmLine = ui::FarmLine();
  t.title = layout.title;
  t.tableWidth = gridWidth;
  t.skipFirstColumn = true;
  for (int c = 0; c < layout.columns; ++c) t.widths.push_back(grid.colWidth(c));
  // The cells are prepared as the rows are taken: the window's grid keeps what was prepared.
  auto take = [&] {
    // Rows are rebuilt from nothing at each call, titles in row 0 included, into the same table
    // that GridPrintout was given.
    t.rows.clear();
    for (int r = 0; r < grid.rows(); ++r) {
      std::vector<std::string> row;
      row.reserve(static_cast<std::size_t>(layout.columns));
      for (int c = 0; c < layout.columns; ++c) {
        if (c > 0 && layout.prepare) layout.prepare(grid, r, c);
        row.push_back(grid.textMatrix(r, c));
      }
      t.rows.push_back(std::move(row));
    }
  };
  return ui::GridPrintout(dialog, t, take);
}

void blankWhiteCell(forms::FlexGrid& grid, int row, int col) {
  if (grid.cellFore(row, col) == forms::RGB(255, 255, 255)) grid.setTextMatrix(row, col, " ");
}

void padCellTo10(forms::FlexGrid& grid, int row, int col) {
  // The padded text is complete before the cell it came from is written. A cell already at 10
  // characters stays as it is, so printing twice adds nothing.
  const std::string& s = grid.textMatrix(row, col);
  const std::size_t n = base::charCount(s);
  if (n < 10) grid.setTextMatrix(row, col, std::string(10 - n, ' ') + s);
}

// ---- column settings ---------------------------------------------------------------------

int installedMvtsSetting(int k) {
  return (k >= 1 && k <= 6) || (k >= 13 && k <= 18) || k == 27 || k == 34 ? 1 : 0;
}

std::array<int, MvtsSettingsCount + 1> readMvtsSettings() {
  // One entry more than there are columns, so that column k sits at index k.
  std::array<int, MvtsSettingsCount + 1> v{};
  ui::ReadColumnSettings(MvtsColumnSettings, v);
  return v;
}

store::WriteResult writeMvtsSettings(const std::array<int, MvtsSettingsCount + 1>& values) {
  return ui::WriteColumnSettings(MvtsColumnSettings, values);
}

}  // namespace movements
