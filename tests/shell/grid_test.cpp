// Flex grids: drawn from the grid's cells through a model, mouse input reported as cells.
#include <QApplication>
#include <QHeaderView>
#include <QImage>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>

#include "shell/qt_bridge.h"
#include "support.h"

namespace {

using namespace shelltest;
using forms::rt;

class GridForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellGridForm";
  static constexpr int Rows = 8000, Cols = 35;
  forms::FlexGrid& grid = add<forms::FlexGrid>("MSFlexGrid1");
  std::vector<std::string> events;

  GridForm() : Form(FormName) {
    move(0, 0, 12000, 8000);
    grid.move(120, 120, 11000, 6000);
  }
  void Form_Load() override {
    grid.setRows(Rows);
    grid.setCols(Cols);
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c)
        grid.setTextMatrix(r, c,
                           r == 0 ? "Col " + std::to_string(c) : std::to_string(r) + "." + std::to_string(c));
    grid.setColWidth(0, 300);
    grid.setColWidth(4, 0);  // hidden
    grid.setCellBack(2, 1, forms::RGB(255, 0, 0));
    grid.setCellAlign(2, 2, forms::Align::Right);
    grid.onClick = [this] { log("click"); };
    grid.onDblClick = [this] { log("dblclick"); };
    grid.onMouseDown = [this](int button, int, double, double) {
      if (button == forms::RightButton) log("right");
    };
    grid.onSelChange = [this] { log("selchange"); };
  }
  void log(const std::string& what) {
    events.push_back(what + " " + std::to_string(grid.row()) + "," + std::to_string(grid.col()) + "-" +
                     std::to_string(grid.rowSel()));
  }
};

TEST_F(ShellTest, GridCellsAreDrawnFromTheGrid) {
  GridForm& f = showForm<GridForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  QAbstractItemModel* m = table->model();
  EXPECT_EQ(m->rowCount(), GridForm::Rows);
  EXPECT_EQ(m->columnCount(), GridForm::Cols);
  EXPECT_EQ(m->index(0, 3).data().toString(), "Col 3");
  EXPECT_EQ(m->index(7999, 34).data().toString(), "7999.34");
  EXPECT_EQ(m->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(255, 0, 0));
  // Fixed cells in the fixed colour, others in the grid's.
  EXPECT_EQ(m->index(0, 2).data(Qt::BackgroundRole).value<QBrush>().color(), QColor(212, 208, 200));
  EXPECT_TRUE(m->index(2, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignRight);
  EXPECT_TRUE(table->isColumnHidden(4));
  EXPECT_FALSE(table->isColumnHidden(3));
  EXPECT_EQ(table->columnWidth(0), 20);  // 300 twips at 96 dpi
  EXPECT_TRUE(table->horizontalHeader()->isHidden());

  // A change of content by code is drawn after the event and leaves the rows the user scrolled
  // to in place (bench/shell/grid_bench.cpp times it on this long grid).
  table->scrollTo(m->index(4000, 1), QAbstractItemView::PositionAtTop);
  const int scrolled = table->verticalScrollBar()->value();
  EXPECT_GT(scrolled, 0);
  shell.input([&f] {
    f.grid.setTextMatrix(5, 5, "modifié");
    f.grid.setColWidth(4, 900);
  });
  EXPECT_EQ(m->index(5, 5).data().toString(), "modifié");
  EXPECT_FALSE(table->isColumnHidden(4));
  EXPECT_EQ(table->verticalScrollBar()->value(), scrolled);
  // TopRow set by code scrolls.
  shell.input([&f] { rt().event([&f] { f.grid.setTopRow(100); }); });
  EXPECT_EQ(table->rowAt(0), 100);
}

TEST_F(ShellTest, GridMouseInputReachesTheGridAsCells) {
  GridForm& f = showForm<GridForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  QWidget* vp = table->viewport();
  auto centre = [&](int r, int c) { return table->visualRect(table->model()->index(r, c)).center(); };

  QTest::mouseClick(vp, Qt::LeftButton, {}, centre(3, 2));
  QTest::mouseDClick(vp, Qt::LeftButton, {}, centre(3, 2));
  QTest::mousePress(vp, Qt::RightButton, {}, centre(5, 1));
  QTest::mouseRelease(vp, Qt::RightButton, {}, centre(5, 1));
  // A drag from row 6 down to row 9 selects those rows.
  QTest::mousePress(vp, Qt::LeftButton, {}, centre(6, 1));
  QTest::mouseMove(vp, centre(8, 1));
  QTest::mouseRelease(vp, Qt::LeftButton, {}, centre(9, 1));

  EXPECT_EQ(f.grid.mouseRow, 9);
  // The fixed row stays in view above the scrolled rows, and answers clicks as row 0.
  table->scrollTo(table->model()->index(5000, 1), QAbstractItemView::PositionAtTop);
  auto* fixedRows = bandOf(table);
  ASSERT_NE(fixedRows, nullptr);
  EXPECT_TRUE(fixedRows->isVisible());
  EXPECT_EQ(fixedRows->model()->rowCount(), 1);
  EXPECT_LE(fixedRows->geometry().bottom(), table->viewport()->geometry().top());
  QTest::mouseClick(fixedRows, Qt::LeftButton, {}, fixedRows->cellRect(0, 3).center());

  const std::vector<std::string> expected{"click 3,2-3", "dblclick 3,2-3", "right 3,2-3", "selchange 6,1-9",
                                          "click 0,3-0"};
  EXPECT_EQ(f.events, expected);
  // The selection is drawn through the cells' colours.
  shell.input([&f] { rt().gridSelect(f.grid, 6, 9, 1); });
  auto* model = table->model();
  const QColor selected = model->index(7, 1).data(Qt::BackgroundRole).value<QBrush>().color();
  const QColor plain = model->index(10, 1).data(Qt::BackgroundRole).value<QBrush>().color();
  EXPECT_NE(selected, plain);
  EXPECT_EQ(f.activeControl(), &f.grid);
}

}  // namespace

namespace {

using namespace shelltest;

// What the person dragged over is drawn as chosen, as the run time holds it: the pixels of the
// table, not only the colours the model answers.
TEST_F(ShellTest, ADraggedSelectionIsDrawn) {
  GridForm& f = showForm<GridForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  QWidget* vp = table->viewport();
  auto rect = [&](int r, int c) { return table->visualRect(table->model()->index(r, c)); };
  auto shown = [&](int r, int c) {
    const QImage image = vp->grab().toImage();
    return image.pixelColor(QPoint(rect(r, c).right() - 4, rect(r, c).center().y()));  // right of the text
  };
  const QColor highlight(0, 0, 128);

  QTest::mousePress(vp, Qt::LeftButton, {}, rect(3, 2).center());
  QTest::mouseMove(vp, rect(5, 2).center());
  QTest::mouseRelease(vp, Qt::LeftButton, {}, rect(6, 2).center());
  ASSERT_EQ(std::make_pair(f.grid.row(), f.grid.rowSel()), std::make_pair(3, 6));
  for (int r = 3; r <= 6; ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(shown(r, 2), highlight);
  }
  EXPECT_NE(shown(7, 2), highlight);
  EXPECT_NE(shown(2, 2), highlight);

  // A click elsewhere leaves one cell: the dragged rows are plain again.
  QTest::mouseClick(vp, Qt::LeftButton, {}, rect(9, 3).center());
  EXPECT_NE(shown(4, 2), highlight);

  // A grid whose rows are what is chosen shows the rows whole.
  f.grid.selectionMode = forms::FlexGrid::ByRow;
  QTest::mousePress(vp, Qt::LeftButton, {}, rect(6, 2).center());
  QTest::mouseRelease(vp, Qt::LeftButton, {}, rect(4, 2).center());
  for (int c : {1, 2, 3}) {
    SCOPED_TRACE(c);
    EXPECT_EQ(shown(4, c), highlight);
    EXPECT_EQ(shown(6, c), highlight);
    EXPECT_NE(shown(7, c), highlight);
  }
}

TEST_F(ShellTest, GridKeysMoveTheCurrentCellAndTheTableFollowsIt) {
  GridForm& f = showForm<GridForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(table->model()->index(3, 2)).center());
  for (int i = 0; i < 50; ++i) QTest::keyClick(table, Qt::Key_PageDown);
  QTest::keyClick(table, Qt::Key_Right);
  EXPECT_EQ(f.grid.row(), 503);
  EXPECT_EQ(f.grid.col(), 3);
  EXPECT_EQ(table->currentIndex(), table->model()->index(503, 3));
  EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->model()->index(503, 3)).center()));
}

}  // namespace

namespace {

using namespace shelltest;

class NarrowGridForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellNarrowGridForm";
  forms::FlexGrid& grid = add<forms::FlexGrid>("Grid1");

  NarrowGridForm() : Form(FormName) {
    move(0, 0, 6000, 3000);
    grid.move(120, 120, 5000, 2000);
  }
  void Form_Load() override {
    grid.setRows(3);
    grid.setCols(2);
    grid.setColWidth(0, 600);
    grid.setColWidth(1, 600);
    grid.setTextMatrix(0, 1, "Âge");
    grid.setTextMatrix(1, 1, "88888888888888");  // wider than its 40-pixel column
    grid.setTextMatrix(2, 1, "");
  }
};

// Dark pixels in a rectangle of an image.
int darkPixels(const QImage& image, const QRect& r) {
  int n = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++n;
  return n;
}

TEST_F(ShellTest, ATextWiderThanItsCellIsCutAtTheEdgeNotElided) {
  NarrowGridForm& f = showForm<NarrowGridForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  const QImage shot = table->viewport()->grab().toImage();
  const QRect cell = table->visualRect(table->model()->index(1, 1)).adjusted(2, 1, -2, -1);
  ASSERT_GT(cell.width(), 20);
  const QRect left(cell.topLeft(), QSize(cell.width() / 2, cell.height()));
  const QRect right(QPoint(left.right() + 1, cell.top()), QSize(cell.width() / 2, cell.height()));
  // Digits run on to the right edge: the right half is as inked as the left (an ellipsis
  // would leave it nearly blank).
  EXPECT_GT(darkPixels(shot, left), 10);
  EXPECT_GT(darkPixels(shot, right) * 3, darkPixels(shot, left) * 2);
}

// A grid in colours of its own: its lines, the ground beyond its cells and its text colour are
// drawn as the grid names them, and change with it; its scroll bars keep the desktop's look.
TEST_F(ShellTest, AGridIsDrawnInTheColoursItNames) {
  NarrowGridForm& f = showForm<NarrowGridForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  struct Case {
    forms::Color lines, ground;
  } const cases[] = {{forms::RGB(200, 0, 200), forms::RGB(128, 128, 128)},
                     {forms::RGB(0, 160, 0), forms::RGB(250, 240, 200)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(shell::toQColor(c.lines).name().toStdString());
    shell.input([&f, c] {
      f.grid.gridColor = c.lines;
      f.grid.backColorBkg = c.ground;
      f.grid.setTextMatrix(2, 1, f.grid.textMatrix(2, 1) + "x");  // a change the window redraws
    });
    const QImage shot = table->viewport()->grab().toImage();
    const QRect cell = table->visualRect(table->model()->index(1, 1));
    // The lines just below and right of a cell, and the ground right of the last column.
    EXPECT_EQ(QColor(shot.pixel(cell.center().x(), cell.bottom() + 1)), shell::toQColor(c.lines));
    EXPECT_EQ(QColor(shot.pixel(cell.right() + 1, cell.center().y())), shell::toQColor(c.lines));
    EXPECT_EQ(QColor(shot.pixel(cell.right() + 20, cell.center().y())), shell::toQColor(c.ground));
    EXPECT_EQ(table->palette().color(QPalette::Text), shell::toQColor(f.grid.foreColor()));
    for (QScrollBar* bar : {table->horizontalScrollBar(), table->verticalScrollBar()})
      EXPECT_EQ(bar->palette().color(QPalette::Window), QApplication::palette(bar).color(QPalette::Window));
  }
}

// A grid opened without fixed rows, given a title row afterwards by code.
class TitledLaterForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellTitledLaterForm";
  forms::FlexGrid& grid = add<forms::FlexGrid>("Grid1");

  TitledLaterForm() : Form(FormName) {
    move(0, 0, 6000, 4000);
    grid.move(120, 120, 5000, 3000);
  }
  void Form_Load() override {
    grid.fixedRows = 0;
    grid.fixedCols = 0;
    grid.gridColor = forms::RGB(200, 0, 200);
    grid.backColorBkg = forms::RGB(250, 240, 200);
    grid.setRows(200);
    grid.setCols(20);
    for (int r = 0; r < 200; ++r)
      for (int c = 0; c < 20; ++c) grid.setTextMatrix(r, c, std::to_string(r) + "." + std::to_string(c));
  }
};

TEST_F(ShellTest, ATitleRowGivenLaterStaysAboveTheScrolledRowsInTheGridsColours) {
  TitledLaterForm& f = showForm<TitledLaterForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(bandOf(table), nullptr);  // nothing to hold above the rows yet
  table->horizontalScrollBar()->setValue(table->horizontalScrollBar()->maximum());
  const int sideways = table->horizontalScrollBar()->value();
  ASSERT_GT(sideways, 0);

  shell.input([&f] {
    f.grid.fixedRows = 1;
    f.grid.setTextMatrix(0, 0, "Titre");
  });
  table->verticalScrollBar()->setValue(150);
  auto* titles = bandOf(table);
  ASSERT_NE(titles, nullptr);
  EXPECT_TRUE(titles->isVisible());
  EXPECT_EQ(titles->model()->rowCount(), 1);
  EXPECT_LE(titles->geometry().bottom(), table->viewport()->geometry().top());
  EXPECT_EQ(titles->model()->index(0, 0).data().toString(), "Titre");
  EXPECT_EQ(titles->font(), table->font());
  // Scrolled sideways as the table: each column where the table has it.
  EXPECT_EQ(table->horizontalScrollBar()->value(), sideways);
  const int shown = table->columnAt(1);
  ASSERT_GT(shown, 0);
  EXPECT_EQ(titles->cellAt(QPoint(1, 1)).col, shown);
  EXPECT_EQ(titles->cellRect(0, shown).left(), table->columnViewportPosition(shown));
  // The colours named before the title row came are its colours too.
  EXPECT_EQ(titles->palette().color(QPalette::Base), QColor(250, 240, 200));
  const QImage shot = titles->grab().toImage();
  const QRect cell = titles->cellRect(0, shown);
  EXPECT_EQ(QColor(shot.pixel(cell.right(), cell.center().y())), QColor(200, 0, 200));
  // It follows the table sideways.
  table->horizontalScrollBar()->setValue(0);
  EXPECT_EQ(titles->cellAt(QPoint(1, 1)).col, 0);
  EXPECT_EQ(titles->cellRect(0, 1).left(), table->columnViewportPosition(1));
}

// A grid shown with its title row, then filled again without one and with another count of rows
// in the same change (as a form is prepared anew): its first row is an ordinary row, shown.
TEST_F(ShellTest, ARowNoLongerFixedIsShownWhenTheRowsChangeWithIt) {
  TitledLaterForm& f = showForm<TitledLaterForm>();
  shell.input([&f] { f.grid.setFixedRows(1); });
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(table->isRowHidden(0));  // drawn by the band above the rows
  for (const int rows : {12, 200}) {
    SCOPED_TRACE(rows);
    shell.input([&f, rows] {
      f.grid.setFixedRows(1);
      f.grid.setRows(rows + 1);
    });
    shell.input([&f, rows] {
      f.grid.setFixedRows(0);
      f.grid.setRows(rows);
      f.grid.setTextMatrix(0, 0, "premier");
    });
    EXPECT_FALSE(table->isRowHidden(0));
    EXPECT_GT(table->rowHeight(0), 0);
    EXPECT_EQ(table->model()->index(0, 0).data().toString(), "premier");
  }
}

}  // namespace

namespace {

using namespace shelltest;

// A career dossier: a long one-column grid with a title row, filled as the window loads, its
// current row left on its last line; the window is taller than a small screen's work area.
class DossierForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellDossierForm";
  forms::FlexGrid& grid = add<forms::FlexGrid>("Grid1");
  forms::CommandButton& next = add<forms::CommandButton>("Command1");

  DossierForm() : Form(FormName) {
    move(0, 0, 15960, 20000);
    next.move(12240, 240, 1695, 375);
    next.setCaption("Animal suivant");
    grid.move(2000, 735, 11910, 10000);
    grid.setCols(1);
    grid.setFixedCols(0);
    grid.setFixedRows(1);
  }
  void Form_Load() override {
    grid.setRows(120);
    grid.setColWidth(0, 11900);
    for (int r = 0; r < 120; ++r)
      grid.setTextMatrix(r, 0, r == 0 ? "  IDENTITE" : "  ligne " + std::to_string(r));
    grid.setRow(grid.rows() - 1);
  }
};

TEST_F(ShellTest, ADossierOpensAtItsFirstLinesAndTheWheelMovesOnlyTheGrid) {
  DossierForm& f = showForm<DossierForm>();
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  shell::FormWindow* w = window(f);
  ASSERT_NE(w, nullptr);
  w->activateWindow();
  table->setFocus(Qt::ActiveWindowFocusReason);
  QCoreApplication::processEvents();
  // The first lines show, and the scroll bars say so.
  EXPECT_EQ(table->verticalScrollBar()->value(), table->verticalScrollBar()->minimum());
  EXPECT_LT(table->rowAt(0), 5);
  EXPECT_EQ(w->scrollArea()->verticalScrollBar()->value(), 0);
  ASSERT_TRUE(w->scrollArea()->verticalScrollBar()->maximum() > 0) << "the window fits: nothing to show";
  // A wheel turn over the grid at the end of its rows, which the grid leaves unused, does not
  // move the window under it.
  table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
  const QPoint at = table->viewport()->rect().center();
  QWheelEvent turn(QPointF(at), QPointF(table->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w->scrollArea()->viewport(), &turn);
  EXPECT_EQ(w->scrollArea()->verticalScrollBar()->value(), 0);
  // Over the window's own ground, the wheel moves the window.
  const QPoint ground(10, 10);
  QWheelEvent beside(QPointF(ground), QPointF(w->canvas()->mapToGlobal(ground)), QPoint(), QPoint(0, -120),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w->scrollArea()->viewport(), &beside);
  EXPECT_GT(w->scrollArea()->verticalScrollBar()->value(), 0);
}

}  // namespace
