// The desktop program's windows on the large farm (8,000 animals over twenty years), timed where
// the farmer sees them: each sample is a new run of the program, started on the farm as the
// program starts, its main window painted, then a module window opened by its click in the main
// window (the lot list by its item in the movements window), timed from the click to the last
// paint of the window, closed, and opened again (warm). Beside each window its yardstick, in the
// same run: the files it read from the data folder, read again whole into newly allocated memory.
// Start-up (from the start of the run to the painted main window) is held against twice the start
// of an empty Qt window plus reading the files the main window read.
//
//   bench_shell_windows [--runs N] [--windows Sanitaire,Lait,...] [--against OTHER_BENCH_SHELL_WINDOWS]
//                       [--farm FOLDER] [--memory]
//
// With --memory, each run instead opens the six registers one after the other, keeps them open, then
// closes them all: the program's memory (resident) once the main window is painted, at its peak with
// the six open, and once they are closed, beside the bytes of the files they read.
// With --against, every sample of the other build (last round's) runs beside this one's, in turn.
// With --farm, the farm is that folder's (written there first when it holds none) and is kept.
#include <malloc.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/agenda.h"
#include "app/program.h"
#include "bench/shell/opened_files.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "movements/mouvements.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/shell.h"
#include "store/files.h"
#include "store/slot.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0, Clock::time_point t1) {
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}
// The processor time the program spent so far (its threads together), in ms: on a machine busy
// with other work, the part of an opening that is the program's own.
double cpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
std::int64_t nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// An application that notes when a window other than the main one (or the main one, while the
// program starts) last finished painting. A repaint of nothing but the main window's clock line,
// which the clock rewrites every second, is not noted: the window was painted before it.
class PaintClock : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type != QEvent::Paint && type != QEvent::UpdateRequest) || !receiver->isWidgetType())
      return QApplication::notify(receiver, event);
    auto* widget = static_cast<QWidget*>(receiver);
    QWidget* top = widget->window();
    const bool noted = watched == nullptr ? top != ignored : top == watched;
    if (type == QEvent::Paint) {
      const bool done = QApplication::notify(receiver, event);
      ++paints_;
      if (clock && widget->window() == clock->window() &&
          QRect(clock->mapTo(top, QPoint()), clock->size())
              .contains(static_cast<QPaintEvent*>(event)->rect().translated(widget->mapTo(top, QPoint()))))
        ++clockPaints_;
      else if (noted)
        lastPaint = Clock::now();
      return done;
    }
    // The paints of an update request are noted one by one; the request itself, when it painted
    // something besides the clock or flushed what was painted before.
    const int paints = std::exchange(paints_, 0), clockPaints = std::exchange(clockPaints_, 0);
    const bool done = QApplication::notify(receiver, event);
    if (noted && (paints_ == 0 || paints_ > clockPaints_)) lastPaint = Clock::now();
    paints_ += paints, clockPaints_ += clockPaints;
    return done;
  }
  // Paints of `ignored`'s windows are not noted (nullptr: every window's); with `watched`, only
  // those of that window.
  QWidget* ignored = nullptr;
  QWidget* watched = nullptr;
  // The main window's clock line.
  QPointer<QWidget> clock;
  Clock::time_point lastPaint{};

 private:
  int paints_ = 0, clockPaints_ = 0;
};

PaintClock* paintClock() { return static_cast<PaintClock*>(QCoreApplication::instance()); }

// Runs the events until no window painted for `quiet` ms (and at least once after `since`);
// the time of the last paint.
Clock::time_point lastPaintAfter(Clock::time_point since, int quiet = 400, int limit = 30000) {
  const auto start = Clock::now();
  for (;;) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    const auto now = Clock::now();
    const auto last = paintClock()->lastPaint;
    if (last > since && msSince(last, now) >= quiet) return last;
    if (msSince(start, now) > limit) return last > since ? last : now;
    QEventLoop loop;
    QTimer::singleShot(5, &loop, &QEventLoop::quit);
    loop.exec();
  }
}

// The bytes of the files read again whole, each into a block of its own newly allocated, read the
// way the store reads a block of slots (SlotFile::readBlock: the block's pages taken at once, the
// bytes read into it, never filled first); the ms it took. Only the files of the data folder count.
double readAgain(const std::set<std::string>& files, std::int64_t& bytes) {
  malloc_trim(0);
  bytes = 0;
  std::vector<store::SlotBytes> kept;
  const auto t0 = Clock::now();
  for (const std::string& f : files) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(f, ec);
    const std::string relative = std::filesystem::path(f).lexically_relative(store::root()).string();
    if (ec || size > static_cast<std::uintmax_t>(std::numeric_limits<std::int32_t>::max()) ||
        store::pathOf(relative) != std::filesystem::path(f))
      continue;
    kept.push_back(store::SlotFile(relative, 1).readBlock(1, static_cast<std::int32_t>(size)));
    bytes += static_cast<std::int64_t>(size);
  }
  const auto t1 = Clock::now();
  return msSince(t0, t1);
}

// The main window's menu item of that caption, clicked with the mouse.
bool clickMainMenu(shell::FormWindow& main, const QString& caption) {
  QMenuBar* bar = main.menuBar();
  for (QAction* a : bar->actions()) {
    if (a->text() != caption) continue;
    const QPoint at = bar->actionGeometry(a).center();
    const QPointF local(at), global(bar->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(bar, &press);
    QApplication::sendEvent(bar, &release);
    return true;
  }
  return false;
}

struct Window {
  const char* name;     // as the report names it
  const char* form;     // the window's form
  const char* caption;  // the main window's menu item that shows it (nullptr: the lot list)
};
const Window kWindows[] = {
    {"Identification", "Identification", "[Identification]"},
    {"Repro", "Repro", "[Repro]"},
    {"Sanitaire", "Sanitaire", "[Sanitaire]"},
    {"Lait", "Lait", "[Lait]"},
    {"Viande", "Viande", "[Viande]"},
    {"Mouvements", "Mouvements", "[Mouvements]"},
    {"Liste du lot", "Mouvements_Lot0", nullptr},
};

// The resident memory of the process in bytes: now (VmRSS) or its peak so far (VmHWM).
std::int64_t residentBytes(const char* field = "VmRSS:") {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field, 0) == 0) return std::atoll(line.c_str() + std::strlen(field)) * 1024;
  return 0;
}

// The bytes the allocator hands out now (what the program holds, whatever the pages it keeps).
std::int64_t allocatedBytes() { return static_cast<std::int64_t>(mallinfo2().uordblks); }

// The six registers opened one after the other from the main window, kept open, then closed:
// prints "startRss startHeap peakRss bytesRead afterRss afterHeap" on one line.
int measureMemory(shell::Shell& frontend, shell::FormWindow& main) {
  paintClock()->ignored = &main;
  const std::int64_t startRss = residentBytes(), startHeap = allocatedBytes();
  bench_shell::takeOpenedFiles();
  std::vector<shell::FormWindow*> open;
  for (const Window& w : kWindows) {
    if (!w.caption) continue;
    const auto t0 = Clock::now();
    if (!clickMainMenu(main, QString::fromUtf8(w.caption))) return 1;
    lastPaintAfter(t0);
    shell::FormWindow* shown = frontend.windowOf(w.form);
    if (!shown || !shown->isVisible()) {
      std::fprintf(stderr, "bench_shell_windows: the window %s did not open\n", w.form);
      return 1;
    }
    open.push_back(shown);
  }
  const std::int64_t peakRss = residentBytes("VmHWM:");
  std::int64_t bytes = 0;
  for (const std::string& f : bench_shell::takeOpenedFiles()) {
    std::error_code ec;
    bytes += static_cast<std::int64_t>(std::filesystem::file_size(f, ec));
  }
  for (auto it = open.rbegin(); it != open.rend(); ++it) {
    (*it)->close();
    lastPaintAfter(Clock::now(), 200, 2000);
  }
  std::printf("%lld %lld %lld %lld %lld %lld\n", static_cast<long long>(startRss),
              static_cast<long long>(startHeap), static_cast<long long>(peakRss),
              static_cast<long long>(bytes), static_cast<long long>(residentBytes()),
              static_cast<long long>(allocatedBytes()));
  std::fflush(stdout);
  forms::rt().setFrontend(nullptr);
  std::_Exit(0);
}

// One run of the program: prints "startup first warm bytes read startupBytes startupRead firstCpu
// warmCpu" (ms and bytes) on one line.
int runProgram(const std::string& folder, const std::string& windowName, std::int64_t spawnedNs, int argc,
               char** argv) {
  PaintClock qapp(argc, argv);
  QApplication::setApplicationName("TELMARO");
  shell::useProgramStyle();
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setCursorFlashTime(0);  // a blinking caret would paint for ever
  shell::speakFrench();
  std::filesystem::current_path(folder);
  forms::rt().setDeliveredFolder(
      (std::filesystem::path(QApplication::applicationDirPath().toStdString()) / ".." / "share" / "telmaro")
          .lexically_normal());
  shell::Shell frontend(app::StartupForm);
  forms::rt().setFrontend(&frontend);
  bench_shell::noteOpenedFiles(folder);
  bool opened = false;
  frontend.input([&] { opened = app::startProgram(folder); });
  if (!opened) return 1;
  if (shell::FormWindow* shown = frontend.windowOf(app::StartupForm))
    if (shell::ControlView* v = shown->viewOf(&forms::rt().form<app::Agenda>().Label2))
      paintClock()->clock = v->widget();
  const auto started = lastPaintAfter(Clock::time_point{});
  const double startup = msSince(Clock::time_point(std::chrono::nanoseconds(spawnedNs)), started);
  shell::FormWindow* main = frontend.windowOf(app::StartupForm);
  if (!main) return 1;
  const std::set<std::string> startFiles = bench_shell::takeOpenedFiles();
  if (windowName == "memory") return measureMemory(frontend, *main);

  const Window* w = nullptr;
  for (const Window& each : kWindows)
    if (windowName == each.name) w = &each;
  double first = 0, warm = 0, firstCpu = 0, warmCpu = 0;
  if (w) {
    paintClock()->ignored = main;
    std::function<bool()> click;
    if (w->caption) {
      click = [main, caption = QString::fromUtf8(w->caption)] { return clickMainMenu(*main, caption); };
    } else {
      // The lot list: the movements window open on the lot of 150 animals, then its item.
      clickMainMenu(*main, "[Mouvements]");
      lastPaintAfter(Clock::now());
      auto& m = forms::rt().form<movements::Mouvements>();
      frontend.input([&m] { m.Grid1.setRow(m.rowOfLot(1)); });
      lastPaintAfter(Clock::now(), 200);
      paintClock()->ignored = frontend.windowOf("Mouvements");
      bench_shell::takeOpenedFiles();
      click = [&frontend, &m] {
        frontend.input([&m] { m.MenuFlotAnimLot_Click(); });  // the item of its pop-up menu
        return true;
      };
    }
    for (double* t : {&first, &warm}) {
      const auto t0 = Clock::now();
      const double cpu0 = cpuMs();
      if (!click()) return 1;
      const auto painted = lastPaintAfter(t0);
      // The processor time up to the last paint: the quiet wait after it costs next to nothing.
      (t == &first ? firstCpu : warmCpu) = cpuMs() - cpu0;
      *t = msSince(t0, painted);
      shell::FormWindow* shown = frontend.windowOf(w->form);
      if (!shown || !shown->isVisible()) {
        std::fprintf(stderr, "bench_shell_windows: the window %s did not open (%s)\n", w->form,
                     t == &first ? "first" : "warm");
        return 1;
      }
      if (t == &first) {
        shown->close();
        lastPaintAfter(Clock::now(), 200, 2000);
      }
    }
  }
  const std::set<std::string> files = bench_shell::takeOpenedFiles();
  std::int64_t bytes = 0, startBytes = 0;
  const double read = readAgain(files, bytes);
  const double startRead = readAgain(startFiles, startBytes);
  std::printf("%.3f %.3f %.3f %lld %.3f %lld %.3f %.3f %.3f\n", startup, first, warm,
              static_cast<long long>(bytes), read, static_cast<long long>(startBytes), startRead, firstCpu,
              warmCpu);
  std::fflush(stdout);
  forms::rt().setFrontend(nullptr);
  std::_Exit(0);  // as the program ends: the windows and the farm's memory go with the process
}

// An empty Qt window: prints the ms from the start of the run to its first paint.
int runEmptyWindow(std::int64_t spawnedNs, int argc, char** argv) {
  PaintClock qapp(argc, argv);
  QApplication::setStyle("Fusion");
  QWidget window;
  window.resize(640, 480);
  window.show();
  const auto painted = lastPaintAfter(Clock::time_point{}, 200);
  std::printf("%.3f\n", msSince(Clock::time_point(std::chrono::nanoseconds(spawnedNs)), painted));
  std::fflush(stdout);
  std::_Exit(0);
}

// One sample of `program` for `window` ("" for start-up only, "-" for the empty window).
std::vector<double> sample(const QString& program, const std::string& folder, const std::string& window) {
  QProcess p;
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("TELMARO_BENCH_CHILD", "1");
  p.setProcessEnvironment(environment);
  const std::int64_t at = nowNs();
  p.start(program,
          {"--child", QString::fromStdString(window), QString::fromStdString(folder), QString::number(at)});
  if (!p.waitForFinished(120000) || p.exitCode() != 0) {
    std::cerr << "bench_shell_windows: " << program.toStdString() << " failed on " << window << '\n';
    return {};
  }
  std::istringstream out(p.readAllStandardOutput().toStdString());
  std::vector<double> values;
  for (double v; out >> v;) values.push_back(v);
  return values;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of the k-th values of the lines.
double column(const std::vector<std::vector<double>>& lines, std::size_t k) {
  std::vector<double> v;
  for (const auto& l : lines) v.push_back(l[k]);
  return median(v);
}

// A column of a printed table: its title, its width and the decimals of its figures.
struct Column {
  const char* title;
  int width;
  int decimals;
};

// A row of a printed table: its name, then its figures, one a column (fewer: the last left blank).
struct Row {
  std::string name;
  std::vector<double> figures;
};

// The table of the medians of `runs` runs, in `unit`, of `what`: the titles, then a line a row,
// its name `nameWidth` wide.
void printMedians(int runs, const char* unit, const char* what, const char* nameTitle, int nameWidth,
                  const std::vector<Column>& columns, const std::vector<Row>& rows) {
  std::printf("Medians of %d runs, %s (%s)\n", runs, unit, what);
  std::printf("%-*s", nameWidth, nameTitle);
  for (const Column& c : columns) std::printf(" %*s", c.width, c.title);
  std::printf("\n");
  for (const Row& r : rows) {
    std::printf("%-*s", nameWidth, r.name.c_str());
    for (std::size_t k = 0; k < r.figures.size() && k < columns.size(); ++k)
      std::printf(" %*.*f", columns[k].width, columns[k].decimals, r.figures[k]);
    std::printf("\n");
  }
}

// The memory runs of each program: the medians of their lines, in MB.
int reportMemory(const std::vector<QString>& programs, const std::string& folder, int runs) {
  std::vector<std::vector<std::vector<double>>> lines(programs.size());
  for (int run = 0; run < runs; ++run)
    for (std::size_t p = 0; p < programs.size(); ++p)
      if (auto line = sample(programs[p], folder, "memory"); line.size() == 6) lines[p].push_back(line);
  std::vector<Row> rows;
  for (std::size_t p = 0; p < programs.size(); ++p) {
    if (lines[p].empty()) continue;
    auto mb = [&](std::size_t k) { return column(lines[p], k) / 1e6; };
    rows.push_back({p == 0 ? "this" : "other",
                    {mb(0), mb(2), mb(3), mb(2) / mb(3), mb(4), mb(4) / mb(0), mb(1), mb(5)}});
  }
  const std::vector<Column> columns{{"start", 9, 1},     {"peak", 9, 1},      {"read", 9, 1},
                                    {"peak/read", 9, 2}, {"after", 7, 1},     {"after/st", 9, 2},
                                    {"heap st", 9, 1},   {"heap after", 9, 1}};
  printMedians(runs, "MB",
               "large farm of 8,000 animals; the six registers opened from the main window, then closed",
               "build", 12, columns, rows);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--child") {
    if (argc < 5) return 2;
    const std::string window = argv[2], folder = argv[3];
    const std::int64_t spawned = std::stoll(argv[4]);
    int qtArgc = 1;
    if (!qEnvironmentVariableIsSet("TELMARO_BENCH_CHILD")) return 2;
    if (window == "-") return runEmptyWindow(spawned, qtArgc, argv);
    return runProgram(folder, window, spawned, qtArgc, argv);
  }
  if (qEnvironmentVariableIsSet("TELMARO_BENCH_CHILD")) return 2;  // a sample never starts samples
  int runs = 5;
  std::vector<std::string> windows;
  QString other;
  std::string folder;
  bool memory = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--memory") memory = true;
    if (option == "--memory" || i + 1 == argc) continue;
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--against") other = QString::fromLocal8Bit(argv[i + 1]);
    if (option == "--farm") folder = std::filesystem::absolute(argv[i + 1]).string();
    if (option == "--windows") {
      std::stringstream list(argv[i + 1]);
      for (std::string name; std::getline(list, name, ',');) windows.push_back(name);
    }
    ++i;
  }
  if (windows.empty())
    for (const Window& w : kWindows) windows.push_back(w.name);
  QCoreApplication app(argc, argv);
  std::vector<QString> programs{QCoreApplication::applicationFilePath()};
  if (!other.isEmpty()) programs.push_back(other);
  if (folder.empty()) {
    folder = bench_support::temporaryFolder("telmaro-windows");
    bench_support::writeLargeFarm(folder, 8000);
  } else if (!std::filesystem::exists(std::filesystem::path(folder) / "Identite")) {
    std::filesystem::create_directories(folder);
    bench_support::writeLargeFarm(folder, 8000);
  }

  if (memory) return reportMemory(programs, folder, runs);

  // samples[program][window]: the lines of its runs; empty: the empty window's starts.
  std::vector<std::map<std::string, std::vector<std::vector<double>>>> samples(programs.size());
  std::vector<double> empty;
  for (int run = 0; run < runs; ++run) {
    if (auto e = sample(programs[0], folder, "-"); e.size() == 1) empty.push_back(e[0]);
    for (const std::string& w : windows)
      for (std::size_t p = 0; p < programs.size(); ++p)
        if (auto line = sample(programs[p], folder, w); line.size() == 9) samples[p][w].push_back(line);
  }

  std::vector<Column> columns{{"first", 9, 1},   {"warm", 9, 1},   {"yardstick", 9, 1}, {"MB", 6, 1},
                              {"first/y", 8, 2}, {"warm/y", 8, 2}, {"first cpu", 9, 1}, {"warm cpu", 8, 1}};
  if (programs.size() > 1)
    columns.insert(columns.end(),
                   {{"other first", 11, 1}, {"other warm", 10, 1}, {"first cpu", 9, 1}, {"warm cpu", 8, 1}});
  std::vector<Row> rows;
  for (const std::string& w : windows) {
    const auto& lines = samples[0][w];
    if (lines.empty()) continue;
    const double first = column(lines, 1), warm = column(lines, 2), read = column(lines, 4);
    Row row{w,
            {first, warm, read, column(lines, 3) / 1e6, first / read, warm / read, column(lines, 7),
             column(lines, 8)}};
    if (programs.size() > 1 && !samples[1][w].empty())
      for (std::size_t k : {1, 2, 7, 8}) row.figures.push_back(column(samples[1][w], k));
    rows.push_back(row);
  }
  printMedians(runs, "ms", "large farm of 8,000 animals; yardstick: the window's files read into new memory",
               "window", 15, columns, rows);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::vector<std::vector<double>> all;
    for (const auto& [w, lines] : samples[p]) all.insert(all.end(), lines.begin(), lines.end());
    if (all.empty()) continue;
    const double startup = column(all, 0), emptyStart = median(empty), read = column(all, 6);
    std::printf(
        "%s start-up %.1f ms against 2 x empty window %.1f + reading the main window's %.1f MB %.1f "
        "= %.1f ms: %.2f\n",
        p == 0 ? "this build:" : "other build:", startup, emptyStart, column(all, 5) / 1e6, read,
        2 * emptyStart + read, startup / (2 * emptyStart + read));
  }
  return 0;
}
