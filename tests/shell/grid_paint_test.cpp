// How grids are painted: the quick painter of plain cells gives the very pixels the style gives,
// on grids of every kind of cell and on the registers of real herds; a window that comes forward
// and gives its grid the focus repaints the current cell, not every cell.
#include <QApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "movements/mouvements.h"
#include "program_windows.h"
#include "grid_cases.h"
#include "shell/grid_painter.h"
#include "support.h"

namespace {

using namespace shelltest;
using forms::rt;
using Way = shell::GridCellPainter::Way;

// The cell painters of a grid's table and of the band that keeps its fixed rows in view.
std::vector<shell::GridCellPainter*> paintersOf(QTableView* table) {
  std::vector<shell::GridCellPainter*> all;
  auto* painter = dynamic_cast<shell::GridCellPainter*>(table->itemDelegate());
  EXPECT_NE(painter, nullptr);
  if (painter) all.push_back(painter);
  if (shell::GridSurface* band = bandOf(table)) all.push_back(band->cellPainter());
  return all;
}

// The grid's table as drawn one way or the other (the band and the scroll bars with it).
QImage drawn(QTableView* table, Way way) {
  for (auto* painter : paintersOf(table)) painter->setWay(way);
  QImage image = table->grab().toImage();
  for (auto* painter : paintersOf(table)) painter->setWay(Way::Quickly);
  return image;
}

// "" when the quick painter draws the table as the style does, else where they first differ.
std::string sameAsTheStyle(QTableView* table) {
  const QImage quick = drawn(table, Way::Quickly), style = drawn(table, Way::ThroughStyle);
  if (quick.size() != style.size()) return "sizes differ";
  const auto [differing, first] = differences(quick, style);
  if (differing == 0) return "";
  // The cell there, in the band of the fixed rows or among the others.
  shell::GridSurface::Cell cell;
  if (QWidget* vp = table->viewport(); vp->rect().contains(vp->mapFrom(table, first))) {
    const QModelIndex i = table->indexAt(vp->mapFrom(table, first));
    cell = {i.row(), i.column()};
  }
  if (shell::GridSurface* band = bandOf(table);
      band && band->isVisible() && band->rect().contains(band->mapFrom(table, first)))
    cell = band->cellAt(band->mapFrom(table, first));
  return std::to_string(differing) + " pixels differ, the first at " + std::to_string(first.x()) + "," +
         std::to_string(first.y()) + " (cell " + std::to_string(cell.row) + "," + std::to_string(cell.col) +
         ")";
}

// Scrolls the table to its first rows, the middle and the end, from its first column and scrolled
// sideways, and holds the drawing to the style's at each place.
std::string sameAsTheStyleWherever(QTableView* table) {
  std::string faults;
  QScrollBar* down = table->verticalScrollBar();
  QScrollBar* across = table->horizontalScrollBar();
  const std::set<int> rows{down->minimum(), (down->minimum() + down->maximum()) / 2, down->maximum()};
  const std::set<int> columns{across->minimum(), across->maximum()};
  for (const int v : rows)
    for (const int h : columns) {
      down->setValue(v);
      across->setValue(h);
      QApplication::processEvents();
      if (const std::string fault = sameAsTheStyle(table); !fault.empty())
        faults += "scrolled to " + std::to_string(v) + "," + std::to_string(h) + ": " + fault + "; ";
    }
  down->setValue(down->minimum());
  across->setValue(across->minimum());
  return faults;
}

// Grids of every kind of cell, their title row and column fixed; the second draws them in a
// larger font of another family.
class CellCasesForm : public forms::Form {
 public:
  static constexpr const char* FormName = "ShellCellCasesForm";
  static constexpr int Rows = 240;
  forms::FlexGrid& grid = add<forms::FlexGrid>("Grid1");
  forms::FlexGrid& large = add<forms::FlexGrid>("Grid2");

  CellCasesForm() : Form(FormName) {
    move(0, 0, 14000, 9000);
    grid.move(120, 120, 7000, 4000);
    large.move(120, 4300, 13000, 4000);
    forms::Font font;
    font.name = "Arial";
    font.size = 11;
    large.setFont(font);
  }
  void Form_Load() override {
    for (forms::FlexGrid* g : {&grid, &large}) fillWithEveryKindOfCell(*g, Rows);
  }
};

TEST_F(ShellTest, PlainCellsArePaintedWithTheStylesPixels) {
  CellCasesForm& f = showForm<CellCasesForm>();
  for (forms::FlexGrid* g : {&f.grid, &f.large}) {
    SCOPED_TRACE(g->name());
    auto* table = widgetOf<QTableView>(*g);
    ASSERT_NE(table, nullptr);
    // As the window shows them.
    EXPECT_EQ(sameAsTheStyleWherever(table), "");
    // Rows chosen by a drag (drawn in the highlight), and the current cell of a table with the
    // focus (its focus frame).
    shell.input([g] { rt().gridSelect(*g, 6, 14, 3); });
    window(f)->activateWindow();
    table->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(sameAsTheStyleWherever(table), "");
  }
}

// The registers of real herds, as the farmer opens them from the main window (the lot list from
// the movements window), at their first rows, their middle and their end, with rows chosen:
// the herd of 120 animals of the journeys, and the farm TELMARO_GRID_PAINT_HERD names when it
// is set (the 20-year farm of bench/, written by bench_shell_windows --farm, for instance).
class RegistersOfAHerd : public ProgramWindows {
 protected:
  RegistersOfAHerd() {
    const char* other = std::getenv("TELMARO_GRID_PAINT_HERD");
    herd = other && *other
               ? std::filesystem::path(other)
               : std::filesystem::path(TELMARO_SOURCE_DIR) / "tests/journeys/register2/data/herd120";
  }

  // What differs in the grids of the window of that form.
  std::string gridsOf(const std::string& form) {
    forms::Form* f = rt().find(form);
    shell::FormWindow* w = shell.windowOf(form);
    if (!f || !w || !w->isVisible()) return form + " did not open; ";
    std::string faults;
    for (forms::Control* c : f->controls()) {
      auto* g = dynamic_cast<forms::FlexGrid*>(c);
      shell::ControlView* v = g ? w->viewOf(c) : nullptr;
      auto* table = v ? qobject_cast<QTableView*>(v->widget()) : nullptr;
      if (!table || !table->isVisible()) continue;
      std::string fault = sameAsTheStyleWherever(table);
      if (g->rows() > g->fixedRows + 3) {
        shell.input([g] { rt().gridSelect(*g, g->fixedRows + 1, g->fixedRows + 3, g->fixedCols); });
        fault += sameAsTheStyleWherever(table);
      }
      if (!fault.empty()) faults += form + "." + g->name() + ": " + fault;
    }
    return faults;
  }
};

TEST_F(RegistersOfAHerd, TheirGridsArePaintedWithTheStylesPixels) {
  std::string faults;
  for (const char* form : {"Identification", "Repro", "Sanitaire", "Lait", "Viande", "Mouvements"}) {
    shell.input([form] { rt().event([form] { rt().form(form).Show(); }); });
    faults += gridsOf(form);
    if (std::string(form) == "Mouvements") {
      auto& m = rt().form<movements::Mouvements>();
      shell.input([&m] {
        rt().event([&m] {
          m.Grid1.setRow(m.rowOfLot(1));
          m.MenuFlotAnimLot_Click();
        });
      });
      faults += gridsOf("Mouvements_Lot0");
    }
  }
  EXPECT_EQ(faults, "");
}

// A window shown, then brought forward again and its grid given the focus, as the window manager
// does with a window that opens: only the current cell is painted again (it takes the focus
// frame), and the screen then shows what painting the whole grid again shows.
TEST_F(ShellTest, AGridIsNotPaintedAgainWhenItsWindowComesForwardAndTakesTheFocus) {
  CellCasesForm& f = showForm<CellCasesForm>();
  shell::FormWindow* w = window(f);
  auto* table = widgetOf<QTableView>(f.grid);
  ASSERT_NE(table, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  QWidget other;
  other.resize(200, 100);
  other.show();
  other.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QApplication::processEvents();

  struct PaintedArea : QObject {
    long long area = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::Paint)
        for (const QRect& r : static_cast<QPaintEvent*>(e)->region()) area += 1LL * r.width() * r.height();
      return false;
    }
  } painted;
  table->viewport()->installEventFilter(&painted);
  w->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(w));
  table->setFocus(Qt::ActiveWindowFocusReason);
  QApplication::processEvents();
  ASSERT_TRUE(table->hasFocus());
  const QRect current = table->visualRect(table->currentIndex());
  ASSERT_FALSE(current.isEmpty());
  EXPECT_LE(painted.area, 2LL * current.width() * current.height());
  table->viewport()->removeEventFilter(&painted);

  auto onScreen = [&] {
    const QPoint at = table->mapTo(w, QPoint(0, 0));
    return w->screen()->grabWindow(w->winId(), at.x(), at.y(), table->width(), table->height()).toImage();
  };
  const QImage shown = onScreen();
  table->update();
  table->viewport()->update();
  QApplication::processEvents();
  EXPECT_TRUE(shown == onScreen()) << "the screen kept cells a full paint draws otherwise";
}

}  // namespace
