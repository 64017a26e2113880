// Sorting a grid through the hidden list of keys: order, direction, rows left out or kept last,
// the list's content and the shading after the sort.
#include <gtest/gtest.h>

#include <algorithm>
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
// "x" leaves the row out. `sortedList`: the window's hidden list sorts what it is given.
std::vector<std::string> sortRows(const std::map<int, std::string>& keys, const std::vector<int>& rows,
                                  bool descending, bool sortedList) {
  SortForm f;
  f.list.sorted = sortedList;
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

// Every case runs over an unsorted hidden list and over a sorted one (the production windows'
// lists sort by text): the order comes from the keys, never from where the list put them.
class SortedListBoxSortOverList : public ::testing::TestWithParam<bool> {};

TEST_P(SortedListBoxSortOverList, AscendingDescendingAndCaseInsensitive) {
  const std::map<int, std::string> keys{{1, "banane"}, {2, "Abricot"}, {3, "abricot"},   {4, "Cerise"},
                                        {5, ""},       {6, "0012"},    {7, "Églantine"}, {8, "Fraise"}};
  const std::vector<int> rows{1, 2, 3, 4, 5, 6, 7, 8};
  EXPECT_EQ(sortRows(keys, rows, false, GetParam()),
            (std::vector<std::string>{"", "0012", "Abricot", "abricot", "banane", "Cerise", "Églantine",
                                      "Fraise"}));
  // The exact reverse: equal keys come out in the reverse of their ascending order.
  EXPECT_EQ(sortRows(keys, rows, true, GetParam()),
            (std::vector<std::string>{"Fraise", "Églantine", "Cerise", "banane", "abricot", "Abricot", "0012",
                                      ""}));
}

TEST_P(SortedListBoxSortOverList, RowsWithoutTheValueStayLastAndRowsWithoutAKeyGo) {
  const std::map<int, std::string> keys{{1, "20240105"}, {2, "-"}, {3, "20230101"},
                                        {4, "x"},        {5, "-"}, {6, "20240310"}};
  const std::vector<int> rows{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(sortRows(keys, rows, false, GetParam()),
            (std::vector<std::string>{"20230101", "20240105", "20240310", "-", "-"}));
  EXPECT_EQ(sortRows(keys, rows, true, GetParam()),
            (std::vector<std::string>{"20240310", "20240105", "20230101", "-", "-"}));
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

TEST_P(SortedListBoxSortOverList, TheListKeepsTheKeysAndRecordNumbersInTheOrderOfTheSort) {
  SortForm f;
  f.list.sorted = GetParam();
  f.grid.setRows(4);
  f.grid.setTextMatrix(1, 0, "8");
  f.grid.setTextMatrix(2, 0, "5");
  f.grid.setTextMatrix(3, 0, "3");
  ui::SortRequest rq;
  rq.grid = &f.grid;
  rq.list = &f.list;
  rq.key = [](int n) {
    // Record 5 has no value: its empty key stays after "a" and "b".
    return std::optional<ui::SortKey>(n == 5 ? ui::SortKey{"", true} : ui::SortKey{n == 8 ? "b" : "a"});
  };
  rq.fillRow = [&](int row, int n) { f.grid.setTextMatrix(row, 0, std::to_string(n)); };
  ui::SortedListBoxSort(rq);
  ASSERT_EQ(f.list.listCount(), 3);
  EXPECT_EQ(f.list.list(0), "a");
  EXPECT_EQ(f.list.itemData(0), 3);
  EXPECT_EQ(f.list.itemData(1), 8);
  EXPECT_EQ(f.list.list(2), "");
  EXPECT_EQ(f.list.itemData(2), 5);
  EXPECT_EQ(f.grid.textMatrix(1, 0), "3");
  EXPECT_EQ(f.grid.textMatrix(3, 0), "5");
}

// Keys that share their first eight bytes, or end within them, come out in the order of their
// collated texts, equal ones in the order of their rows.
TEST_P(SortedListBoxSortOverList, KeysAroundTheirEighthByteSortAsTheirTexts) {
  const std::vector<std::string> texts{"20240310",
                                       "2024031",
                                       "202403100",
                                       "20240310a",
                                       "20240310A",
                                       "2024031O",
                                       "abcdefghé",
                                       "abcdefgh",
                                       "ABCDEFGHe",
                                       "abcdefg",
                                       std::string("abcdefg\0", 8),
                                       std::string("abc\0d", 5),
                                       "abc",
                                       "",
                                       "Émile",
                                       "emile",
                                       "EMILE ",
                                       "zzzzzzzzzzzz",
                                       "zzzzzzzzzzzy"};
  std::map<int, std::string> keys;
  std::vector<int> rows;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    keys[static_cast<int>(i) + 1] = texts[i];
    rows.push_back(static_cast<int>(i) + 1);
  }
  std::vector<std::string> expected = texts;
  std::stable_sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    return ui::CollationKey(a) < ui::CollationKey(b);
  });
  EXPECT_EQ(sortRows(keys, rows, false, GetParam()), expected);
  EXPECT_EQ(expected.front(), "");
  EXPECT_EQ(expected.back(), "zzzzzzzzzzzz");
}

INSTANTIATE_TEST_SUITE_P(HiddenList, SortedListBoxSortOverList, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "Sorted" : "Unsorted";
                         });

// A window that kept the record numbers of the rows it wrote hands them over: the grid's rows,
// still waiting to be written, are not read.
TEST(SortedListBoxSort, RecordNumbersKeptByTheWindowSpareTheGrid) {
  SortForm f;
  f.grid.setRows(4);
  bool read = false;
  f.grid.deferRows(1, 3, [&read](int) { read = true; });
  const std::vector<int> kept{7, 9, 8};
  ui::SortRequest rq;
  rq.grid = &f.grid;
  rq.list = &f.list;
  rq.recNos = &kept;
  std::vector<int> prepared, filled;
  rq.prepare = [&](const std::vector<int>& n) { prepared = n; };
  rq.key = [](int n) { return std::optional<ui::SortKey>(ui::SortKey{std::to_string(10 - n)}); };
  rq.fillRow = [&](int, int n) { filled.push_back(n); };
  ui::SortedListBoxSort(rq);
  EXPECT_FALSE(read);
  EXPECT_EQ(prepared, kept);
  EXPECT_EQ(filled, (std::vector<int>{9, 8, 7}));
  EXPECT_EQ(f.grid.rows(), 4);
}

// Rows written when shown, and the sorted rows' numbers kept for the next sort: they hold until
// something changes the grid's rows or texts, and only then is column 0 read again.
TEST(SortedListBoxSort, KeptRowsHoldUntilTheGridChanges) {
  SortForm f;
  f.grid.setRows(4);
  for (int r = 1; r <= 3; ++r) f.grid.setTextMatrix(r, 0, std::to_string(r));
  ui::KeptRows kept;
  std::vector<int> filled;
  auto sort = [&] {
    ui::SortRequest rq;
    rq.grid = &f.grid;
    rq.list = &f.list;
    rq.kept = &kept;
    rq.key = [](int n) { return std::optional<ui::SortKey>(ui::SortKey{std::to_string(10 - n)}); };
    rq.fillRow = [&f, &filled](int row, int n) {
      filled.push_back(n);
      f.grid.setCellText(row, 0, std::to_string(n));
      f.grid.setCellText(row, 1, "r" + std::to_string(n));
    };
    rq.fillWhenShown = true;
    ui::SortedListBoxSort(rq);
  };
  sort();
  EXPECT_TRUE(filled.empty());  // nothing written until shown
  EXPECT_EQ(f.grid.textMatrix(2, 1), "r2");
  EXPECT_EQ(filled, (std::vector<int>{2}));
  ASSERT_NE(kept.of(f.grid), nullptr);
  EXPECT_EQ(*kept.of(f.grid), (std::vector<int>{3, 2, 1}));

  // A row written when shown, or a colour, changes nothing kept; a text written does.
  f.grid.setCellBack(1, 1, forms::RGB(0, 0, 100));
  EXPECT_NE(kept.of(f.grid), nullptr);
  f.grid.setTextMatrix(1, 0, "5");
  EXPECT_EQ(kept.of(f.grid), nullptr);

  // The next sort then reads the grid as it now stands (rows 5, 2, 1), not the numbers kept.
  f.grid.realizeRows();
  filled.clear();
  sort();
  f.grid.realizeRows();
  EXPECT_EQ(filled, (std::vector<int>{5, 2, 1}));
}

TEST(Collation, FoldsCaseAndAccents) {
  EXPECT_EQ(ui::CollationKey("Émile"), ui::CollationKey("emile"));
  EXPECT_EQ(ui::CollationKey("Œuf"), "OEUF");
  EXPECT_TRUE(ui::CollateLess("", "a"));
  EXPECT_TRUE(ui::CollateLess("ab", "abc"));
  EXPECT_TRUE(ui::CollateLess("9", "a"));
  EXPECT_TRUE(ui::CollateLess("10000", "2000"));  // texts, not numbers
  EXPECT_FALSE(ui::CollateLess("B", "a"));
}

}  // namespace
