// Grids that never scroll by the user's hand are drawn by a light surface, not a table: the same
// pixels as a table of the same grid (its cells painted either way, scrolled by code or after the
// keys, with a selection and the focus), the planner's grids included, and the same mouse input.
#include <QApplication>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTest>
#include <QWheelEvent>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/program.h"
#include "program_windows.h"
#include "grid_cases.h"
#include "shell/grid_painter.h"
#include "shell/grid_surface.h"
#include "support.h"

namespace {

using namespace shelltest;
using forms::rt;
using Way = shell::GridCellPainter::Way;

// The widget as drawn with its cells painted that way, given the focus first when asked, else
// without it (a grid with the focus is ringed).
QImage drawn(QWidget* widget, Way way, bool focused) {
  if (focused) {
    widget->window()->activateWindow();
    widget->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_TRUE(widget->hasFocus());
  } else if (widget->hasFocus()) {
    widget->clearFocus();
    QApplication::processEvents();
  }
  // The cell painters among the widget's delegates (a table keeps the one it was made with too).
  std::vector<shell::GridCellPainter*> painters;
  for (QStyledItemDelegate* delegate : widget->findChildren<QStyledItemDelegate*>())
    if (auto* p = dynamic_cast<shell::GridCellPainter*>(delegate)) painters.push_back(p);
  EXPECT_FALSE(painters.empty());
  for (auto* p : painters) p->setWay(way);
  QImage image = widget->grab().toImage();
  for (auto* p : painters) p->setWay(Way::Quickly);
  return image;
}

// "" when the surface shows the table's pixels (either way of painting cells), else where not.
std::string sameAsTheTable(QWidget* table, QWidget* surface, bool focused = false) {
  std::string faults;
  for (const Way way : {Way::Quickly, Way::ThroughStyle}) {
    const QImage expected = drawn(table, way, focused), shown = drawn(surface, way, focused);
    const std::string how = way == Way::Quickly ? "quickly: " : "through the style: ";
    if (expected.size() != shown.size()) {
      faults += how + "sizes differ; ";
      continue;
    }
    const auto [differing, first] = differences(expected, shown);
    if (differing > 0)
      faults += how + std::to_string(differing) + " pixels differ, the first at " +
                std::to_string(first.x()) + "," + std::to_string(first.y()) + "; ";
  }
  return faults;
}

shell::GridSurface* surfaceOf(QWidget* widget) { return dynamic_cast<shell::GridSurface*>(widget); }

// Two grids of every kind of cell: one that never scrolls (drawn light) and one made with scroll
// bars (drawn by a table), which loses them once shown; more rows and columns than they show, in
// the grid's own colours, a row and a column hidden among the others, a fixed column.
class TwinGridsForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellTwinGridsForm";
  static constexpr int Rows = 40;
  forms::FlexGrid& table = add<forms::FlexGrid>("GridTable");
  forms::FlexGrid& light = add<forms::FlexGrid>("GridLight");
  std::vector<std::string> events;

  TwinGridsForm() : Form(FormName) {
    move(0, 0, 7200, 7200);
    table.move(120, 120, 6000, 3000);
    light.move(120, 3300, 6000, 3000);
    light.scrollBars = false;
    for (forms::FlexGrid* g : {&table, &light}) {
      g->setFixedRows(0);
      g->setFixedCols(1);
    }
  }
  void Form_Load() override {
    for (forms::FlexGrid* g : {&table, &light}) {
      fill(*g);
      g->onClick = [this, g] { log(*g, "click"); };
      g->onDblClick = [this, g] { log(*g, "dblclick"); };
      g->onMouseDown = [this, g](int button, int, double, double) {
        if (button == forms::RightButton) log(*g, "right");
      };
      g->onSelChange = [this, g] { log(*g, "selchange"); };
    }
  }
  void log(const forms::FlexGrid& g, const std::string& what) {
    events.push_back(what + " " + std::to_string(g.row()) + "," + std::to_string(g.col()) + "-" +
                     std::to_string(g.rowSel()));
  }

 private:
  static void fill(forms::FlexGrid& g) {
    fillWithEveryKindOfCell(g, Rows);
    g.setBackColor(forms::RGB(255, 255, 240));
    g.setForeColor(forms::RGB(20, 20, 90));
    g.backColorBkg = forms::RGB(230, 230, 200);
    g.gridColor = forms::RGB(90, 120, 200);
    g.setColWidth(2, 0);
    g.setRowHeight(3, 0);
  }
};

class LightGrid : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    f = &showForm<TwinGridsForm>();
    // The table's grid loses its scroll bars as the other never had them.
    shell.input([this] {
      f->table.scrollBars = false;
      f->table.touch();
    });
    table = widgetOf<QTableView>(f->table);
    surface = surfaceOf(window(*f)->viewOf(&f->light)->widget());
    ASSERT_NE(table, nullptr);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(table->findChildren<QTableView*>().size(), 0);  // nothing held above its rows
  }
  // The same to both grids.
  void onBoth(const std::function<void(forms::FlexGrid&)>& what) {
    shell.input([&] {
      rt().event([&] {
        what(f->table);
        what(f->light);
      });
    });
  }
  TwinGridsForm* f = nullptr;
  QTableView* table = nullptr;
  shell::GridSurface* surface = nullptr;
};

TEST_F(LightGrid, ShowsTheTablesPixels) {
  std::string faults;
  const auto check = [&](const std::string& what, bool focused = false) {
    if (const std::string fault = sameAsTheTable(table, surface, focused); !fault.empty())
      faults += what + ": " + fault + "\n";
  };
  check("as shown");
  check("with the focus on its current cell", true);
  onBoth([](forms::FlexGrid& g) { rt().gridSelect(g, 6, 9, 2); });
  check("rows chosen by a drag");
  check("rows chosen by a drag, with the focus", true);
  onBoth([](forms::FlexGrid& g) { g.setTopRow(12); });
  check("a row brought to the top by code");
  onBoth([](forms::FlexGrid& g) { g.setTopRow(TwinGridsForm::Rows - 2); });
  check("the last rows brought to the top, as far as they fill the grid");
  onBoth([](forms::FlexGrid& g) { g.setTopRow(1); });
  check("back to the first rows");
  // The wheel turned down, then up by less, then down with Shift (a page).
  for (const auto& [notches, modifiers] : std::vector<std::pair<int, Qt::KeyboardModifiers>>{
           {-1, Qt::NoModifier}, {-2, Qt::NoModifier}, {1, Qt::NoModifier}, {-1, Qt::ShiftModifier}}) {
    for (QWidget* w : {table->viewport(), static_cast<QWidget*>(surface)}) {
      const QPointF at = QRectF(w->rect()).center();
      QWheelEvent turn(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, modifiers,
                       Qt::NoScrollPhase, false);
      QApplication::sendEvent(w, &turn);
    }
    check("the wheel turned " + std::to_string(notches) + (modifiers ? " with Shift" : ""));
  }
  onBoth([](forms::FlexGrid& g) { g.setTopRow(2); });
  // Keys move the current cell past the bottom, then the right edge, then back: the grid
  // follows it.
  for (const Qt::Key key :
       {Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_End, Qt::Key_Left, Qt::Key_Home, Qt::Key_Up}) {
    for (QWidget* w : {static_cast<QWidget*>(table), static_cast<QWidget*>(surface)}) {
      w->setFocus(Qt::TabFocusReason);
      QApplication::processEvents();
      QTest::keyClick(w, key);
    }
    check("after the key " + QKeySequence(key).toString().toStdString(), true);
  }
  EXPECT_EQ(f->light.row(), f->table.row());
  EXPECT_EQ(f->light.col(), 1);  // the first column after the fixed one
  EXPECT_EQ(faults, "");
}

// Mouse input reaches the run time as cells, as from a table, the surface scrolled or not.
TEST_F(LightGrid, ReportsTheMouseAsCells) {
  onBoth([](forms::FlexGrid& g) { rt().event([&g] { g.setRow(1); }); });
  using At = std::function<QPoint(int, int)>;  // a cell's centre on the widget clicked
  struct Case {
    const char* what;
    std::function<void(QWidget* w, const At& at)> act;
    std::vector<std::string> expected;
  } const cases[] = {
      {"a left click",
       [](QWidget* w, const At& at) { QTest::mouseClick(w, Qt::LeftButton, {}, at(4, 3)); },
       {"click 4,3-4"}},
      {"a double click",
       [](QWidget* w, const At& at) { QTest::mouseDClick(w, Qt::LeftButton, {}, at(6, 1)); },
       {"dblclick 6,1-6"}},
      {"a right press",
       [](QWidget* w, const At& at) {
         QTest::mousePress(w, Qt::RightButton, {}, at(7, 4));
         QTest::mouseRelease(w, Qt::RightButton, {}, at(7, 4));
       },
       {"right 6,1-6"}},
      {"a drag over rows",
       [](QWidget* w, const At& at) {
         QTest::mousePress(w, Qt::LeftButton, {}, at(8, 1));
         QTest::mouseMove(w, at(10, 1));
         QTest::mouseRelease(w, Qt::LeftButton, {}, at(11, 1));
       },
       {"selchange 8,1-11"}},
      {"a click once a row was brought to the top",
       [this](QWidget* w, const At& at) {
         onBoth([](forms::FlexGrid& g) { g.setTopRow(20); });
         QTest::mouseClick(w, Qt::LeftButton, {}, at(21, 6));
       },
       {"click 21,6-21"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (QWidget* w : {table->viewport(), static_cast<QWidget*>(surface)}) {
      SCOPED_TRACE(w == surface ? "on the surface" : "on the table");
      onBoth([](forms::FlexGrid& g) { g.setTopRow(1); });
      f->events.clear();
      const At at = [&](int r, int col) {
        return w == surface ? surface->cellRect(r, col).center()
                            : table->visualRect(table->model()->index(r, col)).center();
      };
      c.act(w, at);
      QApplication::processEvents();
      EXPECT_EQ(f->events, c.expected);
    }
  }
}

// A grid under a title row, and its twin without one whose first row is coloured as a title
// row is: the band that keeps the title in view shows what the twin's table shows of that row.
class TitledTwinsForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellTitledTwinsForm";
  forms::FlexGrid& titled = add<forms::FlexGrid>("GridTitled");
  forms::FlexGrid& twin = add<forms::FlexGrid>("GridTwin");

  TitledTwinsForm() : Form(FormName) {
    move(0, 0, 7200, 7200);
    titled.move(120, 120, 6000, 3000);
    twin.move(120, 3300, 6000, 3000);
  }
  void Form_Load() override {
    for (forms::FlexGrid* g : {&titled, &twin}) {
      g->setFixedRows(g == &titled ? 1 : 0);
      g->setFixedCols(1);
      fillWithEveryKindOfCell(*g, 40);
      g->setBackColor(forms::RGB(255, 255, 240));
      g->backColorBkg = forms::RGB(230, 230, 200);
      g->gridColor = forms::RGB(90, 120, 200);
      g->setColWidth(2, 0);
    }
    for (int c = 0; c < twin.cols(); ++c) {
      twin.setCellBack(0, c, titled.backColorFixed);
      twin.setCellFore(0, c, titled.foreColorFixed);
    }
    twin.setTopRow(0);
  }
};

TEST_F(ShellTest, TheTitleBandShowsWhatATableShowsOfItsRowsWhereverScrolledSideways) {
  TitledTwinsForm& f = showForm<TitledTwinsForm>();
  auto* titled = widgetOf<QTableView>(f.titled);
  auto* twin = widgetOf<QTableView>(f.twin);
  ASSERT_NE(titled, nullptr);
  ASSERT_NE(twin, nullptr);
  shell::GridSurface* band = bandOf(titled);
  ASSERT_NE(band, nullptr);
  ASSERT_TRUE(band->isVisible());
  ASSERT_EQ(band->width(), twin->viewport()->width());
  ASSERT_GT(titled->horizontalScrollBar()->maximum(), 1);
  std::string faults;
  const int most = titled->horizontalScrollBar()->maximum();
  for (const int sideways : {0, most / 2, most, 1, 0}) {
    titled->horizontalScrollBar()->setValue(sideways);
    twin->horizontalScrollBar()->setValue(sideways);
    QApplication::processEvents();
    for (const Way way : {Way::Quickly, Way::ThroughStyle}) {
      auto* twinPainter = dynamic_cast<shell::GridCellPainter*>(twin->itemDelegate());
      ASSERT_NE(twinPainter, nullptr);
      for (auto* p : {twinPainter, band->cellPainter()}) p->setWay(way);
      const QImage shown = band->grab().toImage();
      const QImage expected = twin->viewport()->grab(band->rect()).toImage();
      for (auto* p : {twinPainter, band->cellPainter()}) p->setWay(Way::Quickly);
      const auto [differing, first] = differences(expected, shown);
      if (differing > 0)
        faults += "at " + std::to_string(sideways) +
                  (way == Way::Quickly ? " quickly: " : " through the style: ") + std::to_string(differing) +
                  " pixels differ, the first at " + std::to_string(first.x()) + "," +
                  std::to_string(first.y()) + "; ";
    }
  }
  EXPECT_EQ(faults, "");
  // The wheel over the band does not scroll it: the turn goes on to what lies under it.
  const QPointF at = QRectF(band->rect()).center();
  QWheelEvent turn(at, band->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(band, &turn);
  EXPECT_FALSE(turn.isAccepted());
  EXPECT_EQ(band->cellAt(band->cellRect(0, 3).center()).row, 0);
}

// The grid's cells, sizes, colours, font, current cell and selection copied into another grid.
void copyGrid(const forms::FlexGrid& from, forms::FlexGrid& to) {
  to.setFont(from.font());
  to.setBackColor(from.backColor());
  to.setForeColor(from.foreColor());
  to.backColorBkg = from.backColorBkg, to.gridColor = from.gridColor;
  to.backColorFixed = from.backColorFixed, to.foreColorFixed = from.foreColorFixed;
  to.defaultColWidth = from.defaultColWidth, to.defaultRowHeight = from.defaultRowHeight;
  to.selectionMode = from.selectionMode, to.highLight = from.highLight;
  to.setRows(from.rows());
  to.setCols(from.cols());
  to.setFixedRows(from.fixedRows);
  to.setFixedCols(from.fixedCols);
  for (int c = 0; c < from.cols(); ++c) {
    to.setColWidth(c, from.colWidth(c));
    to.setColAlignment(c, from.colAlignment(c));
  }
  for (int r = 0; r < from.rows(); ++r) {
    to.setRowHeight(r, from.rowHeight(r));
    for (int c = 0; c < from.cols(); ++c) {
      to.setTextMatrix(r, c, from.textMatrix(r, c));
      if (const forms::Cell* cell = from.cell(r, c)) {
        if (cell->back) to.setCellBack(r, c, *cell->back);
        if (cell->fore) to.setCellFore(r, c, *cell->fore);
        if (cell->align) to.setCellAlign(r, c, *cell->align);
        if (cell->bold) to.setCellBold(r, c, *cell->bold);
      }
    }
  }
  to.setRow(from.row());
  to.setCol(from.col());
  to.setRowSel(from.rowSel());
  to.setColSel(from.colSel());
  to.setTopRow(from.topRow());
  to.move(0, 0, from.width(), from.height());
}

class TwinForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellPlannerTwinForm";
  forms::FlexGrid& grid = add<forms::FlexGrid>("Grid1");
  TwinForm() : Form(FormName) {
    move(0, 0, 16000, 12000);
    grid.setFixedRows(0);  // as the planner's: no band of fixed rows over the table
    grid.setFixedCols(0);
  }
};

// The planner of the herd of the journeys, as it opens.
class PlannerOfAHerd : public ProgramWindows {
 protected:
  PlannerOfAHerd() {
    herd = std::filesystem::path(TELMARO_SOURCE_DIR) / "tests/journeys/register2/data/herd120";
  }
};

// Its nine grids in view are drawn light, every day of a month in sight, with the pixels a table
// of the same grid shows.
TEST_F(PlannerOfAHerd, ItsGridsAreDrawnLightWithATablesPixels) {
  forms::Form* planner = rt().find(app::StartupForm);
  shell::FormWindow* w = shell.windowOf(app::StartupForm);
  ASSERT_NE(planner, nullptr);
  ASSERT_NE(w, nullptr);
  rt().registerForm<TwinForm>();
  shell.input([] { rt().form(TwinForm::FormName).Show(); });
  auto& twin = dynamic_cast<TwinForm&>(*rt().find(TwinForm::FormName));
  int light = 0;
  std::string faults;
  for (forms::Control* c : planner->controls()) {
    auto* g = dynamic_cast<forms::FlexGrid*>(c);
    shell::ControlView* v = g ? w->viewOf(c) : nullptr;
    if (!v || !v->widget() || !v->widget()->isVisible()) continue;  // the months out of view wait
    const std::string name = g->name() + "(" + std::to_string(g->index()) + ")";
    shell::GridSurface* surface = surfaceOf(v->widget());
    if (!surface) {
      faults += name + " is drawn by a table\n";
      continue;
    }
    ++light;
    const QRect lastDay = surface->cellRect(g->rows() - 1, 0);
    if (lastDay.isEmpty() || !surface->contentsRect().contains(lastDay.bottomLeft()))
      faults += name + " does not show its last row\n";
    shell.input([g, &twin] {
      copyGrid(*g, twin.grid);
      twin.grid.scrollBars = false;
      twin.grid.touch();
    });
    auto* table = qobject_cast<QTableView*>(shell.windowOf(TwinForm::FormName)->viewOf(&twin.grid)->widget());
    ASSERT_NE(table, nullptr);
    if (const std::string fault = sameAsTheTable(table, surface); !fault.empty())
      faults += name + ": " + fault + "\n";
  }
  shell.input([&twin] { twin.Unload(); });
  EXPECT_EQ(light, 9);
  EXPECT_EQ(faults, "");
}

}  // namespace
