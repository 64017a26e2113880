// A column added to the milk register as the README says, by one row in a copy of its table (the
// program's own register stays as the farmer knows it): the grid shows it with its title, width
// and alignment, its cells are written, a sort orders the rows by it, a search on its panel finds
// by it and the printout carries it; the columns after it keep what they did.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "base/date_keys.h"
#include "forms/forms.h"
#include "production/lait_grids.h"
#include "store/milk_records.h"
#include "ui/grid_columns.h"
#include "ui/narrowing_search.h"
#include "ui/sorted_list_sort.h"

namespace {

using M = store::MilkControlRecord;

struct RegisterForm : forms::Form {
  RegisterForm()
      : Form("MilkColumnsForm"), grid(add<forms::FlexGrid>("Grid1")), list(add<forms::ListBox>("List1")) {}
  forms::FlexGrid& grid;
  forms::ListBox& list;
};

// The register's table with "Début" (the first day of the control's period) put in before
// "Date Ctrl": the one row a newcomer writes.
std::vector<ui::GridColumn<M>> withPeriodStart(int& added) {
  std::vector<ui::GridColumn<M>> columns(milk::registerColumns().begin(), milk::registerColumns().end());
  auto at = columns.begin();
  while (at != columns.end() && std::string(at->title) != "Date Ctrl") ++at;
  added = static_cast<int>(at - columns.begin());
  columns.insert(at, {"Début",
                      1000,
                      forms::Align::Right,
                      ui::CellText<&M::PeriodStart>,
                      ui::DateKey<&M::PeriodStart>,
                      {8, ui::Meets::DatedPeriod},
                      {"   DEBUT", 1000}});
  return columns;
}

// Controls 1 to 3: periods starting on the 10th of March, January and February 2024 (none for
// control 4), each ending on the 20th of the month.
std::map<int, M> controls() {
  std::map<int, M> m;
  const char* starts[] = {"10/03/2024", "10/01/2024", "10/02/2024", "          "};
  const char* ends[] = {"20/03/2024", "20/01/2024", "20/02/2024", "20/04/2024"};
  for (int n = 1; n <= 4; ++n) {
    M r;
    r.RecNo = static_cast<std::int16_t>(n);
    r.ShownNationalNo = "FR 000000000" + std::to_string(n);
    r.PeriodStart = starts[n - 1];
    r.ControlDate = ends[n - 1];
    m[n] = r;
  }
  return m;
}

TEST(MilkRegisterColumns, AColumnAddedByOneRowReachesTheGridTheSortTheSearchAndThePrintout) {
  int added = 0;
  const std::vector<ui::GridColumn<M>> table = withPeriodStart(added);
  const ui::GridColumns<M> columns = table;
  const int controlDate = added + 1;
  std::map<int, M> records = controls();

  // The grid: one column more, the new one laid out as its row says, "Date Ctrl" after it.
  RegisterForm f;
  ui::LayOutGrid(f.grid, columns);
  ASSERT_EQ(f.grid.cols(), static_cast<int>(milk::registerColumns().size()) + 1);
  EXPECT_EQ(f.grid.textMatrix(0, added), "Début");
  EXPECT_EQ(f.grid.colWidth(added), 1000);
  EXPECT_EQ(f.grid.colAlignment(added), forms::Align::Right);
  EXPECT_EQ(f.grid.textMatrix(0, controlDate), "Date Ctrl");
  EXPECT_EQ(f.grid.textMatrix(0, f.grid.cols() - 1), "Observation");
  f.grid.setRows(5);
  for (int row = 1; row <= 4; ++row) ui::FillGridRow(f.grid, row, columns, records[row]);
  EXPECT_EQ(f.grid.textMatrix(1, added), "10/03/2024");
  EXPECT_EQ(f.grid.textMatrix(4, added), "");
  EXPECT_EQ(f.grid.textMatrix(1, controlDate), "20/03/2024");
  EXPECT_EQ(f.grid.textMatrix(1, 1), "FR 0000000001");

  // The sort on the new column: oldest start first, the control without a start last.
  ui::SortRequest rq{&f.grid, &f.list, false, static_cast<int>(columns.size()) - 1};
  rq.key = [&](int n) -> std::optional<ui::SortKey> { return ui::ColumnSortKey(columns, added, records[n]); };
  rq.writeTitles = [&] { ui::LayOutGrid(f.grid, columns); };
  rq.fillRow = [&](int row, int n) { ui::FillGridRow(f.grid, row, columns, records[n]); };
  ui::SortedListBoxSort(rq);
  std::vector<std::string> order;
  for (int row = 1; row < f.grid.rows(); ++row) order.push_back(f.grid.textMatrix(row, 0));
  EXPECT_EQ(order, (std::vector<std::string>{"2", "3", "1", "4"}));
  EXPECT_EQ(f.grid.textMatrix(0, added), "Début");

  // The search: "Recherche" on the new column opens the period panel, and a period finds the
  // controls whose start lies in it; "Date Ctrl", one column further, still finds by its own date.
  const ui::ColumnSearch<M>* search = ui::SearchOfColumn(columns, added);
  ASSERT_NE(search, nullptr);
  EXPECT_EQ(search->panel, 8);
  const auto findIn = [&](int col, const char* from, const char* to) {
    ui::SearchAsked asked;
    asked.startKey = base::periodKey(from);
    asked.endKey = base::periodKey(to);
    const ui::SearchTest meets(ui::SearchOfColumn(columns, col)->meets, asked);
    std::vector<int> found;
    for (const auto& [n, r] : records)
      if (meets(ui::SearchedValue(columns, col, r))) found.push_back(n);
    return found;
  };
  EXPECT_EQ(findIn(added, "01/02/2024", "15/03/2024"), (std::vector<int>{1, 3}));
  EXPECT_EQ(findIn(controlDate, "01/02/2024", "15/03/2024"), (std::vector<int>{3}));
  EXPECT_EQ(ui::ColumnSearchPanel(columns, controlDate), 8);

  // The printout: the new column's title and cells in their place, before "DATE", as many
  // columns as the register prints plus one.
  const ui::PrintTable printed = ui::PrintedColumns(f.grid, columns);
  const ui::PrintTable today = ui::PrintedColumns(f.grid, milk::registerColumns());
  ASSERT_EQ(printed.widths.size(), today.widths.size() + 1);
  const auto& titles = printed.rows[0];
  const auto at =
      static_cast<std::size_t>(std::find(titles.begin(), titles.end(), "   DEBUT") - titles.begin());
  ASSERT_LT(at, titles.size());
  EXPECT_EQ(titles[at + 1], "    DATE");
  EXPECT_EQ(printed.widths[at], 1000);
  EXPECT_EQ(printed.rows[1][at], "10/01/2024");  // row 1 after the sort: control 2
  EXPECT_EQ(printed.rows[1][at + 1], "20/01/2024");
  EXPECT_EQ(printed.rows.size(), 5U);
}

}  // namespace
