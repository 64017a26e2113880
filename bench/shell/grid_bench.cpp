// The desktop shell's grids on a long register (8,000 rows of 35 columns):
// - redrawing after a handler changed a cell and a column width: the time between the event and
//   the redrawn window;
// - painting the cells in view, as a window that opens or scrolls does, by the grid's own
//   painter and by the style (the way Qt's own delegate paints them), against the yardstick of
//   the same texts drawn by QPainter::drawText in the same rectangles, on the same grounds.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTableView>
#include <string>

#include "forms/forms.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/grid_painter.h"
#include "shell/shell.h"

namespace {

class LongGridForm : public forms::Form {
 public:
  static constexpr const char* FormName = "BenchGridForm";
  static constexpr int Rows = 8000, Cols = 35;
  forms::FlexGrid& grid = add<forms::FlexGrid>("MSFlexGrid1");

  LongGridForm() : Form(FormName) {
    move(0, 0, 16000, 8000);
    grid.move(120, 120, 15500, 6500);
  }
  // A register's cells: national numbers, names, dates, counts and amounts (right-aligned), a
  // code (centred), a remark too long for its column; the title row in bold, every other row
  // shaded.
  void Form_Load() override {
    grid.setRows(Rows);
    grid.setCols(Cols);
    for (int c = 0; c < Cols; ++c) {
      grid.setColWidth(c, c % 5 == 4 ? 1800 : 1050);
      grid.setColAlignment(c, c % 5 == 2   ? forms::Align::Right
                              : c % 5 == 3 ? forms::Align::Center
                                           : forms::Align::Left);
    }
    static const char* const names[] = {"Étoile", "Marguerite", "Noisette", "Bœuf gras", "Câline"};
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c) {
        std::string text;
        switch (c % 5) {
          case 0: text = "FR 44 " + std::to_string(1000000 + r * 37 + c); break;
          case 1: text = names[(r + c) % 5]; break;
          case 2: text = std::to_string((r * 131 + c) % 9000) + ",5"; break;
          case 3: text = std::to_string(1 + r % 28) + "/0" + std::to_string(1 + c % 9) + "/2024"; break;
          default: text = "vêlage facile, veau mâle de " + std::to_string(30 + r % 20) + " kg"; break;
        }
        grid.setTextMatrix(r, c, r == 0 ? "Colonne " + std::to_string(c) : text);
        if (r == 0) grid.setCellBold(r, c, true);
        if (r % 2 == 0 && r > 0 && c > 0) grid.setCellBack(r, c, forms::RGB(224, 236, 255));
      }
  }
};

void BM_RedrawAfterACellChange(benchmark::State& state) {
  shell::Shell shell("BenchMain");
  forms::rt().setFrontend(&shell);
  forms::rt().registerForm<LongGridForm>();
  shell.input([] { forms::rt().form(LongGridForm::FormName).Show(); });
  auto& f = static_cast<LongGridForm&>(*forms::rt().find(LongGridForm::FormName));
  int round = 0;
  for (auto _ : state) {
    ++round;
    shell.input([&f, round] {
      f.grid.setTextMatrix(5, 5, "modifié " + std::to_string(round));
      f.grid.setColWidth(4, round % 2 ? 900 : 0);
    });
  }
  shell.input([&f] { f.Unload(); });
  forms::rt().setFrontend(nullptr);
}
BENCHMARK(BM_RedrawAfterACellChange)->Unit(benchmark::kMillisecond);

// The long grid shown in the shell, its table, and an image of its viewport's size.
struct ShownGrid {
  shell::Shell shell{"BenchMain"};
  LongGridForm* form = nullptr;
  QTableView* table = nullptr;
  QImage image;
  ShownGrid() {
    forms::rt().setFrontend(&shell);
    if (!forms::rt().isRegistered(LongGridForm::FormName)) forms::rt().registerForm<LongGridForm>();
    shell.input([] { forms::rt().form(LongGridForm::FormName).Show(); });
    form = static_cast<LongGridForm*>(forms::rt().find(LongGridForm::FormName));
    shell::FormWindow* w = shell.windowOf(LongGridForm::FormName);
    table = w ? qobject_cast<QTableView*>(w->viewOf(&form->grid)->widget()) : nullptr;
    if (table) image = QImage(table->viewport()->size(), QImage::Format_ARGB32_Premultiplied);
  }
  ~ShownGrid() {
    if (form) shell.input([f = form] { f->Unload(); });
    forms::rt().setFrontend(nullptr);
  }
};

// Arg 0: the grid's own painter; 1: every cell through the style.
void BM_PaintTheCellsInView(benchmark::State& state) {
  ShownGrid shown;
  if (!shown.table) {
    state.SkipWithError("the grid did not open");
    return;
  }
  auto* painter = dynamic_cast<shell::GridCellPainter*>(shown.table->itemDelegate());
  painter->setWay(state.range(0) ? shell::GridCellPainter::Way::ThroughStyle
                                 : shell::GridCellPainter::Way::Quickly);
  for (auto _ : state) shown.table->viewport()->render(&shown.image);
  painter->setWay(shell::GridCellPainter::Way::Quickly);
}
BENCHMARK(BM_PaintTheCellsInView)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The yardstick: the texts of the same cells drawn by QPainter::drawText in the cells' rectangles,
// on their grounds.
void BM_DrawTheSameTextsPlainly(benchmark::State& state) {
  ShownGrid shown;
  if (!shown.table) {
    state.SkipWithError("the grid did not open");
    return;
  }
  QTableView* t = shown.table;
  const QRect area = t->viewport()->rect();
  const int top = t->rowAt(area.top()), bottom = t->rowAt(area.bottom());
  const int left = t->columnAt(area.left()), right = t->columnAt(area.right());
  for (auto _ : state) {
    QPainter p(&shown.image);
    p.setFont(t->font());
    for (int r = top; r <= bottom; ++r)
      for (int c = left; c <= right; ++c) {
        const QModelIndex i = t->model()->index(r, c);
        const QRect cell = t->visualRect(i);
        p.fillRect(cell, i.data(Qt::BackgroundRole).value<QBrush>());
        p.setPen(i.data(Qt::ForegroundRole).value<QBrush>().color());
        p.drawText(cell.adjusted(3, 0, -3, 0), i.data(Qt::TextAlignmentRole).toInt(), i.data().toString());
      }
  }
}
BENCHMARK(BM_DrawTheSameTextsPlainly)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  shell::useProgramStyle();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
