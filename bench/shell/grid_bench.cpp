// The desktop shell redrawing a long grid (8,000 rows of 35 columns) after a handler changed a
// cell and a column width: the time between the event and the redrawn window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <string>

#include "forms/forms.h"
#include "shell/shell.h"

namespace {

class LongGridForm : public forms::Form {
 public:
  static constexpr const char* FormName = "BenchGridForm";
  static constexpr int Rows = 8000, Cols = 35;
  forms::FlexGrid& grid = add<forms::FlexGrid>("MSFlexGrid1");

  LongGridForm() : Form(FormName) {
    move(0, 0, 12000, 8000);
    grid.move(120, 120, 11000, 6000);
  }
  void Form_Load() override {
    grid.setRows(Rows);
    grid.setCols(Cols);
    for (int r = 0; r < Rows; ++r)
      for (int c = 0; c < Cols; ++c) grid.setTextMatrix(r, c, std::to_string(r) + "." + std::to_string(c));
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

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
