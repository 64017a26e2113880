// The flex grid: content, formats, selection, mouse input and what a big fill costs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/unit/forms/allocations.h"
#include "tests/unit/forms/test_forms.h"

using namespace forms;

namespace {

// The shortest of `runs` runs of `work`, in seconds.
template <class F>
double bestOf(int runs, F work) {
  double best = 0;
  for (int i = 0; i < runs; ++i) {
    const auto start = std::chrono::steady_clock::now();
    work();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (i == 0 || s < best) best = s;
  }
  return best;
}

class Grid : public ::testing::Test {
 protected:
  void SetUp() override {
    formtest::resetRuntime();
    rt().start("A");
    form = &formtest::logForm("A");
    g = &form->add<FlexGrid>("Grid1");
  }
  void TearDown() override { formtest::resetRuntime(); }
  formtest::LogForm* form = nullptr;
  FlexGrid* g = nullptr;
};

TEST_F(Grid, ResizingKeepsTheContentThatRemains) {
  g->setCols(3);
  g->setRows(4);
  g->setTextMatrix(1, 2, "x");
  g->setTextMatrix(3, 0, "last");
  g->setRows(10);
  g->setCols(5);
  EXPECT_EQ(g->textMatrix(1, 2), "x");
  EXPECT_EQ(g->textMatrix(3, 0), "last");
  EXPECT_EQ(g->textMatrix(9, 4), "");
  g->setRows(3);
  g->setCols(2);
  EXPECT_EQ(g->rows(), 3);
  EXPECT_THROW(g->textMatrix(3, 0), RunTimeError);
  EXPECT_THROW(g->textMatrix(1, 2), RunTimeError);
  g->setCols(3);
  EXPECT_EQ(g->textMatrix(1, 2), "");  // dropped with its column
}

TEST_F(Grid, ClearedAndDroppedRowsComeBackEmptyAtTheNewWidth) {
  g->setCols(3);
  g->setRows(4);
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 3; ++c) {
      g->setTextMatrix(r, c, "a long text that needs storage of its own " + std::to_string(r));
      g->setCellBack(r, c, RGB(255, 255, 225));
    }
  g->clear();
  EXPECT_EQ(g->textMatrix(1, 1), "");
  EXPECT_EQ(g->cell(1, 1), nullptr);
  g->setTextMatrix(1, 1, "x");
  g->setRows(1);  // rows 1..3 dropped
  g->setCols(5);  // while they are spare
  g->setRows(4);
  for (int r = 1; r < 4; ++r)
    for (int c = 0; c < 5; ++c) {
      EXPECT_EQ(g->textMatrix(r, c), "") << r << "," << c;
      EXPECT_EQ(g->cell(r, c), nullptr) << r << "," << c;
    }
  g->setTextMatrix(3, 4, "last");
  g->addItem("one\ttwo\t\t\tfive");
  EXPECT_EQ(g->textMatrix(3, 4), "last");
  EXPECT_EQ(g->textMatrix(4, 4), "five");
  EXPECT_EQ(g->textMatrix(4, 2), "");
  g->removeItem(3);
  EXPECT_EQ(g->textMatrix(3, 0), "one");
  g->addItem("");
  EXPECT_EQ(g->cell(4, 4), nullptr);  // the removed row came back blank
}

TEST_F(Grid, CellColoursResolveToFixedOrGridDefaults) {
  g->setRows(3);
  g->setCols(3);
  g->setBackColor(White);
  g->setCellBack(2, 2, RGB(255, 255, 225));
  struct Case {
    int row, col;
    Color back;
  } cases[] = {
      {0, 0, ButtonFace}, {0, 2, ButtonFace}, {2, 0, ButtonFace}, {1, 1, White}, {2, 2, RGB(255, 255, 225)}};
  for (const Case& c : cases) EXPECT_EQ(g->cellBack(c.row, c.col), c.back) << c.row << "," << c.col;
  EXPECT_EQ(g->cell(1, 1), nullptr);  // nothing written: no cell
  EXPECT_NE(g->cell(2, 2), nullptr);
}

TEST_F(Grid, CurrentCellFormatsActOnTheSelectionWithRepeat) {
  g->setRows(5);
  g->setCols(4);
  g->setRow(1);
  g->setCol(1);
  g->setText("one");
  g->setCellBackColor(RGB(1, 2, 3));
  EXPECT_EQ(g->textMatrix(1, 1), "one");
  EXPECT_EQ(g->cellBack(1, 1), RGB(1, 2, 3));

  g->fillStyle = FlexGrid::Repeat;
  g->setRow(3);
  g->setCol(3);
  g->setRowSel(2);  // selection from (3,3) up to (2,1)
  g->setColSel(1);
  g->setText("all");
  g->setCellForeColor(RGB(9, 9, 9));
  for (int r = 2; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      EXPECT_EQ(g->textMatrix(r, c), "all");
      EXPECT_EQ(g->cellFore(r, c), RGB(9, 9, 9));
    }
  EXPECT_EQ(g->textMatrix(1, 1), "one");

  g->clear();
  EXPECT_EQ(g->textMatrix(2, 2), "");
  EXPECT_EQ(g->cellBack(1, 1), White);
  EXPECT_EQ(g->rows(), 5);
}

TEST_F(Grid, AddItemAndRemoveItemShiftRows) {
  g->setCols(3);
  g->setRows(1);
  g->addItem("a\tb\tc");
  g->addItem("x\ty");
  g->addItem("first", 1);
  EXPECT_EQ(g->rows(), 4);
  EXPECT_EQ(g->textMatrix(1, 0), "first");
  EXPECT_EQ(g->textMatrix(2, 2), "c");
  EXPECT_EQ(g->textMatrix(3, 1), "y");
  g->removeItem(1);
  EXPECT_EQ(g->textMatrix(1, 0), "a");
  EXPECT_EQ(g->rows(), 3);
  g->removeItem(2);
  EXPECT_THROW(g->removeItem(1), RunTimeError);  // the last row under the titles stays
}

TEST_F(Grid, CountersSeparateContentFromOtherChanges) {
  g->setRows(3);
  auto content = g->contentVersion(), any = g->version();
  g->setRow(2);
  EXPECT_EQ(g->contentVersion(), content);
  EXPECT_GT(g->version(), any);
  g->setTextMatrix(2, 1, "v");
  EXPECT_GT(g->contentVersion(), content);
  content = g->contentVersion();
  g->setTextMatrix(2, 1, "v");
  EXPECT_EQ(g->contentVersion(), content);
}

// A register of many rows writes each row when it is first needed, after the steps deferred on it
// before, as if every row had been written at once; the screen sees no change when one runs.
TEST_F(Grid, DeferredRowsAreWrittenWhenFirstNeededInTheirOrder) {
  g->setCols(3);
  g->setRows(6);
  std::vector<int> filled;
  g->deferRows(1, 5, [&](int r) {
    filled.push_back(r);
    g->setCellText(r, 0, "row " + std::to_string(r));
  });
  const auto beforeStep = g->contentVersion();
  g->deferRows(2, 9, [&](int r) { g->setCellBack(r, 1, RGB(1, 2, 3)); });  // cut to row 5
  EXPECT_GT(g->contentVersion(), beforeStep);  // rows on screen are to be read again
  EXPECT_TRUE(g->hasDeferredRows());
  EXPECT_TRUE(filled.empty());

  const auto content = g->contentVersion();
  EXPECT_EQ(g->textMatrix(3, 0), "row 3");
  EXPECT_EQ(g->cellBack(3, 1), RGB(1, 2, 3));
  EXPECT_EQ(g->cellBack(1, 1), g->backColor());  // row 1 is outside the second step
  EXPECT_EQ(g->textMatrix(1, 0), "row 1");
  EXPECT_EQ(g->contentVersion(), content);
  EXPECT_EQ(g->cell(0, 0), nullptr);  // the title row had no step

  // A write into a waiting row lands after its steps: they do not overwrite it later.
  g->setTextMatrix(4, 0, "typed");
  EXPECT_EQ(g->textMatrix(4, 0), "typed");
  EXPECT_GT(g->contentVersion(), content);
  EXPECT_EQ(filled, (std::vector<int>{3, 1, 4}));

  // Rows dropped forget their steps; rows grown again come back empty.
  g->setRows(5);
  g->setRows(6);
  EXPECT_EQ(g->textMatrix(5, 0), "");
  g->realizeRows();
  EXPECT_EQ(filled, (std::vector<int>{3, 1, 4, 2}));
  EXPECT_FALSE(g->hasDeferredRows());
  EXPECT_EQ(g->cellBack(2, 1), RGB(1, 2, 3));
}

TEST_F(Grid, RowsThatMoveOrAClearSettleWhatWaits) {
  struct Case {
    const char* what;
    std::function<void(FlexGrid&)> act;
    std::vector<std::string> column0;  // rows 1 to the last afterwards
  };
  const std::vector<Case> cases = {
      {"insert", [](FlexGrid& x) { x.addItem("new", 1); }, {"new", "r1", "r2", "r3"}},
      {"append", [](FlexGrid& x) { x.addItem("new"); }, {"r1", "r2", "r3", "new"}},
      {"remove", [](FlexGrid& x) { x.removeItem(1); }, {"r2", "r3"}},
      {"columns", [](FlexGrid& x) { x.setCols(4); }, {"r1", "r2", "r3"}},
      {"clear", [](FlexGrid& x) { x.clear(); }, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    g->setCols(2);
    g->setRows(1);
    g->setRows(4);
    g->deferRows(1, 3, [this](int r) { g->setCellText(r, 0, "r" + std::to_string(r)); });
    c.act(*g);
    ASSERT_EQ(g->rows(), int(c.column0.size()) + 1);
    for (std::size_t k = 0; k < c.column0.size(); ++k)
      EXPECT_EQ(g->textMatrix(int(k) + 1, 0), c.column0[k]) << k + 1;
    EXPECT_FALSE(g->hasDeferredRows());
  }
}

TEST_F(Grid, AStepMayReadAnotherWaitingRow) {
  g->setCols(2);
  g->setRows(4);
  // Each row shows the previous row's text with one more mark: row 3 reads row 2, which reads row 1.
  g->deferRows(1, 3, [this](int r) {
    const std::string before = r > 1 ? g->textMatrix(r - 1, 0) : "";
    g->setCellText(r, 0, before + "*");
  });
  EXPECT_EQ(g->textMatrix(3, 0), "***");
  EXPECT_FALSE(g->hasDeferredRows());
  EXPECT_EQ(g->textMatrix(1, 0), "*");
}

TEST_F(Grid, ClickMouseAndDragSelection) {
  g->setRows(10);
  g->setCols(3);
  std::vector<std::string> events;
  g->onClick = [&] { events.push_back("click " + std::to_string(g->row())); };
  g->onMouseDown = [&](int button, int, double, double) {
    events.push_back("down " + std::to_string(button) + " " + std::to_string(g->mouseRow));
  };
  g->onSelChange = [&] { events.push_back("sel " + std::to_string(g->rowSel())); };

  rt().gridClick(*g, 4, 2);
  EXPECT_EQ(g->row(), 4);
  EXPECT_EQ(g->col(), 2);
  EXPECT_EQ(g->rowSel(), 4);

  // A drag from row 7 up to row 5: rowSel stays above the current row.
  rt().gridSelect(*g, 7, 5, 0);
  EXPECT_EQ(g->row(), 7);
  EXPECT_EQ(g->rowSel(), 5);
  EXPECT_EQ(g->col(), 0);

  // A right button press does not move the current cell.
  rt().gridMouseDown(*g, 2, 1, RightButton);
  EXPECT_EQ(g->row(), 7);
  EXPECT_EQ(g->rowSel(), 5);
  EXPECT_EQ(g->mouseRow, 2);
  EXPECT_EQ(g->mouseCol, 1);
  EXPECT_EQ(events, (std::vector<std::string>{"click 4", "down 1 7", "sel 5", "down 2 2"}));

  rt().gridClick(*g, 99, 0);  // outside the grid: nothing
  EXPECT_EQ(g->row(), 7);

  rt().keyDown(*g, key::Down);
  EXPECT_EQ(g->row(), 8);
  EXPECT_EQ(g->rowSel(), 8);
}

TEST_F(Grid, BigFillCostsOnlyWhatIsWritten) {
  FlexGrid& big = form->add<FlexGrid>("Grid2");
  big.setCols(35);
  // The register's reload: empty the grid, then 8,000 rows of 35 shaded cells.
  constexpr int Rows = 8000, Cols = 35;
  auto fill = [&big] {
    big.setRows(1);
    big.setRows(Rows + 1);
    for (int r = 1; r <= Rows; ++r) {
      Color shade = r % 2 ? White : RGB(255, 255, 225);
      for (int c = 0; c < Cols; ++c) {
        big.setTextMatrix(r, c, "15/03/2024");
        big.setCellBack(r, c, shade);
      }
    }
  };
  // The first fill takes one block of cells per row written (and the grid's row table); a
  // refill writes into the storage it has and takes nothing.
  const std::size_t before = formtest::allocations();
  fill();
  const std::size_t first = formtest::allocations() - before;
  fill();
  const std::size_t again = formtest::allocations() - before - first;
  if (formtest::countsAllocations()) {
    EXPECT_GE(first, std::size_t{Rows});
    EXPECT_LE(first, std::size_t{Rows} + 64);
    EXPECT_EQ(again, 0U);
  }
  // Its speed, against the same cells written into a plain table of rows that already holds
  // them: the best of a few runs of each, so that a busy machine slows both alike. A refill that
  // did more than write each cell once (a pass over the grid per cell, a copy of a row) would be
  // hundreds of times the plain table's.
  std::vector<std::vector<Cell>> plain(Rows + 1, std::vector<Cell>(Cols));
  auto plainFill = [&plain] {
    for (int r = 1; r <= Rows; ++r) {
      Color shade = r % 2 ? White : RGB(255, 255, 225);
      for (Cell& c : plain[static_cast<std::size_t>(r)]) {
        c.text.clear();
        c.back.reset();
      }
      for (Cell& c : plain[static_cast<std::size_t>(r)]) {
        c.text = "15/03/2024";
        c.back = shade;
      }
    }
  };
  const double ratio = bestOf(5, fill) / bestOf(5, plainFill);
  EXPECT_EQ(plain[Rows][Cols - 1].text, "15/03/2024");
  EXPECT_LT(ratio, 25.0) << "a refill takes " << ratio << " times the plain table's";
  EXPECT_EQ(big.textMatrix(8000, 34), "15/03/2024");
  EXPECT_EQ(big.cellBack(2, 3), RGB(255, 255, 225));

  // Rows that hold nothing have no cells, also after a shrink and a regrowth.
  big.setRows(3);
  big.setRows(100000);
  EXPECT_EQ(big.cell(5, 3), nullptr);
  EXPECT_EQ(big.textMatrix(5, 3), "");
  EXPECT_EQ(big.cell(50000, 3), nullptr);
  big.setTextMatrix(50000, 3, "one");
  EXPECT_EQ(big.cell(50000, 4), nullptr);
  EXPECT_EQ(big.cell(50001, 3), nullptr);
  EXPECT_EQ(big.cellBack(5, 3), big.backColor());
}

}  // namespace
