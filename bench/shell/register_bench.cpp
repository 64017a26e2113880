// The desktop shell opening a register of the large farm (8,000 animals, and a quarter of it):
// the time from the click that shows the window to the window painted, its grids drawn. Each
// round closes the window first, as a person does before opening it again, and gives the memory
// the closed window freed back to the system: each opening then reads its files into fresh
// memory, as the first opening after the program starts does (without it, the memory allocator
// hands the last round's pages back and the rounds time only openings after the first).
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QApplication>
#include <QFile>
#include <QPixmap>
#include <string>

#include "base/mapped_blocks.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "health/sanitaire.h"
#include "repro/repro.h"
#include "session/session.h"
#include "shell/form_window.h"
#include "shell/shell.h"

namespace {

shell::Shell& theShell() {
  static shell::Shell shell("BenchMain");
  static const bool started = [] {
    session::reset();
    session::g_RefDate = "15/03/2024";
    session::g_ShowExited = 1;
    forms::rt().setFrontend(&shell);
    return true;
  }();
  benchmark::DoNotOptimize(started);
  return shell;
}

// Shows the form as its menu's click does, and waits until its window is painted whole.
template <class Form>
void openRegister(benchmark::State& state) {
  bench_support::useLargeFarm(static_cast<int>(state.range(0)));
  shell::Shell& shell = theShell();
  for (auto _ : state) {
    shell.input([] { forms::rt().form<Form>().Show(); });
    QApplication::processEvents();
    shell::FormWindow* window = shell.windowOf(Form::FormName);
    if (!window) {
      state.SkipWithError("the window did not open");
      break;
    }
    benchmark::DoNotOptimize(window->grab());
    state.PauseTiming();
    shell.input([] { forms::rt().form<Form>().Unload(); });
    QApplication::processEvents();
    malloc_trim(0);
    base::giveBackKeptBlocks();
    state.ResumeTiming();
  }
}

void BM_OpenReproRegister(benchmark::State& state) { openRegister<repro::Repro>(state); }
BENCHMARK(BM_OpenReproRegister)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

void BM_OpenHealthRegister(benchmark::State& state) { openRegister<health::Sanitaire>(state); }
BENCHMARK(BM_OpenHealthRegister)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const QString screen = shell::useDesktopSizedOffscreenScreen();
  QApplication app(argc, argv);
  shell::useProgramStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  if (!screen.isEmpty()) QFile::remove(screen);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
