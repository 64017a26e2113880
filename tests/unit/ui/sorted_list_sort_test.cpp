// Sorting a grid through the hidden list of keys: order, direction, rows left out or kept last,
// the list's content and the shading after the sort.
#include <gtest/gtest.h>

#include <map>

#include "forms/forms.h"
#include "ui/grid_shading.h"
#include "ui/sorted_list_sort.h"

namespace {

struct SortForm : forms::Form {
  SortForm() : Form("SortForm"), grid(add<forms::FlexGrid>("Grid1")), list(add<forms::ListBox>("List1")) {
    grid.setCols(3);
  }
  forms::FlexGrid& grid;
  forms::ListBox& list;
};

// Rows: record number in column 0, its key source in column 1; "-" marks no value (kept last),
// "x" leaves the row out.
std::vector<std::string> sortRows(const std::map<int, std::string>& keys, const std::vector<int>& rows,
                                  bool descending) {
  SortForm f;
  f.grid.setRows(static_cast<int>(rows.size()) + 1);
  for (std::size_t i = 0; i < rows.size(); ++i)
    f.grid.setTextMatrix(static_cast<int>(i) + 1, 0, std::to_string(rows[i]));
  ui::SortRequest rq;
  rq.grid = &f.grid;
  rq.list = &f.list;
  rq.descending = descending;
  std::vector<int> prepared;
  rq.prepare = [&](const std::vector<int>& n) { prepared = n; };
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    const std::string& k = keys.at(n);
    if (k == "x") return std::nullopt;
    if (k == "-") return ui::SortKey{"", true};
    return ui::SortKey{k};
  };
  rq.writeTitles = [&] { f.grid.setTextMatrix(0, 1, "Titre"); };
  rq.fillRow = [&](int row, int n) {
    f.grid.setTextMatrix(row, 0, std::to_string(n));
    f.grid.setTextMatrix(row, 1, keys.at(n));
  };
  ui::SortedListBoxSort(rq);
  EXPECT_EQ(prepared, rows);
  EXPECT_EQ(f.grid.textMatrix(0, 1), "Titre");
  std::vector<std::string> out;
  for (int r = 1; r < f.grid.rows(); ++r) {
    out.push_back(f.grid.textMatrix(r, 1));
    // The first data row and every second one after it are shaded.
    const bool shaded = f.grid.cell(r, 2) && f.grid.cell(r, 2)->back == ui::ShadeColour;
    EXPECT_EQ(shaded, r % 2 == 1) << r;
  }
  return out;
}

TEST(SortedListBoxSort, AscendingDescendingAndCaseInsensitive) {
  const std::map<int, std::string> keys{{1, "banane"}, {2, "Abricot"}, {3, "abricot"}, {4, "Cerise"},
                                        {5, ""},       {6, "0012"},    {7, "Églantine"}};
  const std::vector<int> rows{1, 2, 3, 4, 5, 6, 7};
  EXPECT_EQ(sortRows(keys, rows, false),
            (std::vector<std::string>{"", "0012", "Abricot", "abricot", "banane", "Cerise", "Églantine"}));
  // The exact reverse: equal keys come out in the reverse of their ascending order.
  EXPECT_EQ(sortRows(keys, rows, true),
            (std::vector<std::string>{"Églantine", "Cerise", "banane", "abricot", "Abricot", "0012", ""}));
}

TEST(SortedListBoxSort, RowsWithoutTheValueStayLastAndRowsWithoutAKeyGo) {
  const std::map<int, std::string> keys{{1, "20240105"}, {2, "-"}, {3, "20230101"}, {4, "x"}, {5, "-"}};
  const std::vector<int> rows{1, 2, 3, 4, 5};
  EXPECT_EQ(sortRows(keys, rows, false), (std::vector<std::string>{"20230101", "20240105", "-", "-"}));
  EXPECT_EQ(sortRows(keys, rows, true), (std::vector<std::string>{"20240105", "20230101", "-", "-"}));
}

TEST(SortedListBoxSort, NoKeyAtAllLeavesTitlesAndOneEmptyRow) {
  SortForm f;
  f.grid.setRows(3);
  f.grid.setTextMatrix(1, 0, "1");
  f.grid.setTextMatrix(2, 0, "2");
  f.grid.setTextMatrix(1, 1, "old");
  ui::SortRequest rq;
  rq.grid = &f.grid;
  rq.list = &f.list;
  rq.key = [](int) -> std::optional<ui::SortKey> { return std::nullopt; };
  rq.fillRow = [](int, int) { FAIL(); };
  ui::SortedListBoxSort(rq);
  EXPECT_EQ(f.grid.rows(), 2);
  EXPECT_EQ(f.grid.textMatrix(1, 1), "");
  EXPECT_EQ(f.list.listCount(), 0);
}

TEST(SortedListBoxSort, TheListKeepsTheKeysAndRecordNumbers) {
  SortForm f;
  f.grid.setRows(3);
  f.grid.setTextMatrix(1, 0, "8");
  f.grid.setTextMatrix(2, 0, "3");
  ui::SortRequest rq;
  rq.grid = &f.grid;
  rq.list = &f.list;
  rq.key = [](int n) { return std::optional<ui::SortKey>(ui::SortKey{n == 8 ? "b" : "a"}); };
  rq.fillRow = [&](int row, int n) { f.grid.setTextMatrix(row, 0, std::to_string(n)); };
  ui::SortedListBoxSort(rq);
  ASSERT_EQ(f.list.listCount(), 2);
  EXPECT_EQ(f.list.list(0), "a");
  EXPECT_EQ(f.list.itemData(0), 3);
  EXPECT_EQ(f.list.itemData(1), 8);
  EXPECT_EQ(f.grid.textMatrix(1, 0), "3");
}

TEST(Collation, FoldsCaseAndAccents) {
  EXPECT_EQ(ui::collationKey("Émile"), ui::collationKey("emile"));
  EXPECT_EQ(ui::collationKey("Œuf"), "OEUF");
  EXPECT_TRUE(ui::collateLess("", "a"));
  EXPECT_TRUE(ui::collateLess("ab", "abc"));
  EXPECT_TRUE(ui::collateLess("9", "a"));
  EXPECT_TRUE(ui::collateLess("10000", "2000"));  // texts, not numbers
  EXPECT_FALSE(ui::collateLess("B", "a"));
}

}  // namespace
