// The right click of a production herd list: the selected rows appended to the module window's
// selection grid, in order, each animal once, the grid shaded afterwards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/forms.h"
#include "ui/grid_shading.h"
#include "ui/herd_rows.h"

namespace {

struct HerdForm : forms::Form {
  HerdForm()
      : Form("HerdRowsForm"), list(add<forms::FlexGrid>("Grid1")), target(add<forms::FlexGrid>("Grid2")) {
    list.setCols(4);
    target.setCols(4);
    // Five animals, numbers 11 .. 15, a name and a hidden last column.
    list.setRows(6);
    for (int r = 1; r <= 5; ++r) {
      list.setTextMatrix(r, 0, std::to_string(10 + r));
      list.setTextMatrix(r, 1, "FR 00" + std::to_string(r));
      list.setTextMatrix(r, 2, "Bête " + std::to_string(r));
      list.setTextMatrix(r, 3, std::to_string(100 + r));
    }
  }
  // Selects from row `from` to row `to`, as a mouse drag does.
  void select(int from, int to) {
    list.setRow(from);
    list.setRowSel(to);
  }
  std::vector<std::string> animals() const {
    std::vector<std::string> v;
    for (int r = 1; r < target.rows(); ++r) v.push_back(target.textMatrix(r, 0));
    return v;
  }
  forms::FlexGrid& list;
  forms::FlexGrid& target;
};

using Animals = std::vector<std::string>;

TEST(CopyHerdRows, RowsFillTheEmptyRowThenFollowInOrderWithEveryColumn) {
  struct Case {
    int from, to;
    Animals expected;
  } cases[] = {{3, 5, {"13", "14", "15"}}, {5, 3, {"13", "14", "15"}}, {2, 2, {"12"}}};
  for (const auto& c : cases) {
    HerdForm f;
    f.select(c.from, c.to);
    EXPECT_EQ(ui::CopyHerdRows(f.list, f.target), static_cast<int>(c.expected.size()));
    EXPECT_EQ(f.animals(), c.expected) << c.from << "-" << c.to;
    EXPECT_EQ(f.target.textMatrix(1, 3), f.list.textMatrix(std::min(c.from, c.to), 3));
    EXPECT_EQ(f.target.row(), f.target.rows() - 1);
    // The list's selection is reduced to the row where it ended.
    EXPECT_EQ(f.list.row(), c.to);
    EXPECT_EQ(f.list.rowSel(), c.to);
  }
}

TEST(CopyHerdRows, AnAnimalAlreadyInTheGridIsNotAddedAgain) {
  HerdForm f;
  f.select(2, 3);
  ui::CopyHerdRows(f.list, f.target);
  f.select(1, 4);
  EXPECT_EQ(ui::CopyHerdRows(f.list, f.target), 2);
  EXPECT_EQ(f.animals(), (Animals{"12", "13", "11", "14"}));
  f.select(3, 3);
  EXPECT_EQ(ui::CopyHerdRows(f.list, f.target), 0);
  EXPECT_EQ(f.target.rows(), 5);
}

TEST(CopyHerdRows, TitleRowOrEmptyRowCopiesNothing) {
  HerdForm f;
  f.list.setTextMatrix(5, 0, " ");
  for (const auto& [from, to] : {std::pair{2, 5}, std::pair{0, 0}}) {
    f.select(from, to);
    EXPECT_EQ(ui::CopyHerdRows(f.list, f.target), 0);
    EXPECT_EQ(f.target.rows(), 2);
    EXPECT_EQ(f.target.textMatrix(1, 0), "");
  }
}

TEST(CopyHerdRows, TargetPaintedWhiteWithOddRowsShaded) {
  HerdForm f;
  f.target.setCellBack(1, 2, forms::RGB(0, 0, 100));
  f.select(1, 4);
  ui::CopyHerdRows(f.list, f.target);
  for (int r = 1; r <= 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(f.target.cellBack(r, c), r % 2 == 1 ? ui::ShadeColour : forms::RGB(255, 255, 255))
          << r << "," << c;
}

}  // namespace
