// The desktop program's windows on the large farm (8,000 animals over twenty years), timed where
// the farmer sees them: on the screen of the X server. Each sample is a new run of the program,
// started on the farm as the program starts, its main window painted, then a module window opened
// by a click on its item in the main window (the lot list by its item in the pop-up menu of the
// lot's row in the movements window), closed, and opened again (warm). The click goes through the
// X server (XTest, as a person's mouse), and the time ends at the screen's last change: the pixels
// the server reports drawn (DAMAGE) are read back and compared with those shown before, and the
// opening is over once none changed for 400 ms. The main window's clock line, which changes every
// second, is not watched, nor the title bar of the movements window beneath the lot list, whose
// caption shows the time; the caret does not blink.
//
// Beside each window, in the same run:
//  - its floor: a minimal Qt program (Qt's own style) whose main window opens, from its menu bar
//    the same way, a window of the same size holding a table of 40 rows; first and warm opening;
//  - its read: the bytes the window really read from the data folder (counted by the program's
//    own `read` and `pread`, per file), read again into fresh memory, plain pages or huge pages, by
//    one reader or four side by side (as the program reads a block of megabytes), the fastest; the
//    line a window is held to is 1.5 x floor + read. The fastest by one reader, the former read,
//    stays beside it;
//  - the former yardstick, kept so that rounds can be paired: the same opening timed inside the
//    program (from the press of the mouse, as Qt hands it to the menu bar, to the window's last
//    paint), against every file the window opened, read whole into newly allocated memory.
// Start-up (from the start of the run to the screen's last change) is held against twice the
// start of an empty Qt window plus reading the files the main window read.
//
//   bench_shell_windows [--runs N] [--windows Sanitaire,Lait,...] [--against OTHER_BENCH_SHELL_WINDOWS]
//                       [--farm FOLDER] [--memory] [--former-order]
//
// With --memory, each run instead opens the six registers one after the other, keeps them open, then
// closes them all: the program's memory (resident) once the main window is painted, at its peak with
// the six open, and once they are closed and the program has rested (the freed memory goes back to
// the system then), beside the bytes of the files they read.
// With --against, every sample of the other build runs beside this one's, in turn: that build's
// bench_shell_windows, built from this file in its tree.
// The processes of a sample (this build's, the other's, the floor's) start one after the other, and
// each run turns their order by one: a process started just after another takes the memory that
// one gave back, which a virtual machine's host still backs, and opens its window faster than one
// started after a small process. With --former-order every sample runs them in the former order,
// this build, the other, then the floor, so that the figures pair with the earlier rounds'.
// With --farm, the farm is that folder's (written there first when it holds none) and is kept.
#include <fcntl.h>
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPointer>
#include <QSocketNotifier>
#include <QTableWidget>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/agenda.h"
#include "base/mapped_blocks.h"
#include "app/program.h"
#include "bench/shell/opened_files.h"
#include "bench/shell/screen.h"
#include "bench/support/large_farm.h"
#include "forms/forms.h"
#include "movements/mouvements.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/shell.h"
#include "store/files.h"
#include "store/slot.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using bench_shell::steadyNs;

double msSince(Clock::time_point t0, Clock::time_point t1) {
  return std::chrono::duration<double, std::milli>(t1 - t0).count();
}
double msBetween(std::int64_t t0, std::int64_t t1) { return static_cast<double>(t1 - t0) / 1e6; }
std::int64_t nsOf(Clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

// How long the screen must stay unchanged for an opening to be over (ms).
constexpr int kQuietMs = 400;
// How long the program is left to rest after its windows closed, before its memory is read: longer
// than the wait after which the program gives the memory its windows freed back to the system.
constexpr int kRestMs = 4000;

// ---- the program's side (a child run) -----------------------------------------------------

// An application that notes when a window other than the main one (or the main one, while the
// program starts) last finished painting, and when the opening's mouse press arrived, its window
// was first exposed and first painted. A repaint of nothing but the main window's clock line,
// which the clock rewrites every second, is not noted: the window was painted before it.
class PaintClock : public QApplication {
 public:
  using QApplication::QApplication;
  bool notify(QObject* receiver, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress && pressAt == 0) pressAt = steadyNs();
    if (type == QEvent::Show && receiver->isWidgetType() && shownAt == 0 && watching() &&
        static_cast<QWidget*>(receiver)->isWindow() && receiver != ignored && !qobject_cast<QMenu*>(receiver))
      shownAt = steadyNs();
    if (type == QEvent::Expose && receiver->isWindowType() && exposedAt == 0 && watching()) {
      auto* window = static_cast<QWindow*>(receiver);
      if (window->isExposed() && (ignored == nullptr || window != ignored->windowHandle()))
        exposedAt = steadyNs();
    }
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
      else if (noted) {
        lastPaint = Clock::now();
        if (firstPaintAt == 0 && watching()) firstPaintAt = nsOf(lastPaint);
      }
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
  // The opening's press, its window shown (mapped), first exposed and first painted (steady clock,
  // ns; 0: not yet).
  std::int64_t pressAt = 0, shownAt = 0, exposedAt = 0, firstPaintAt = 0;
  void startOpening() { pressAt = shownAt = exposedAt = firstPaintAt = 0; }

 private:
  bool watching() const { return pressAt != 0; }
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

// A line to the benchmark that started the run.
void say(const std::string& line) {
  std::fputs((line + "\n").c_str(), stdout);
  std::fflush(stdout);
}

// The next line from the benchmark, the program's events running meanwhile as they do on the desktop.
std::string awaitLine() {
  static std::string pending;
  for (;;) {
    if (const auto end = pending.find('\n'); end != std::string::npos) {
      std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      return line;
    }
    QEventLoop loop;
    QSocketNotifier ready(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&ready, &QSocketNotifier::activated, &loop, [&] {
      char buffer[256];
      const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (n <= 0) std::_Exit(3);  // the benchmark is gone
      pending.append(buffer, static_cast<std::size_t>(n));
      if (pending.find('\n') != std::string::npos) loop.quit();
    });
    loop.exec();
  }
}

std::string joined(std::initializer_list<double> values) {
  std::ostringstream out;
  out.precision(17);
  for (double v : values) out << ' ' << v;
  return out.str();
}

// The box of a widget on the screen, as "x y w h".
std::string screenBox(const QWidget* w) {
  if (!w) return " 0 0 0 0";
  const QPoint at = w->mapToGlobal(QPoint());
  return joined({double(at.x()), double(at.y()), double(w->width()), double(w->height())});
}

// The box of a window's title bar on the screen (the frame above its inside), as "x y w h".
std::string titleBarBox(const QWidget* w) {
  if (!w) return " 0 0 0 0";
  const QRect frame = w->frameGeometry(), inside = w->geometry();
  return joined(
      {double(frame.x()), double(frame.y()), double(frame.width()), double(inside.y() - frame.y())});
}

// Asks the benchmark to click there on the screen, timed; then says "painted" once the program
// saw its window painted after the press, then nothing for 200 ms: a window whose load shows
// nothing for longer than the benchmark waits for a still screen is waited for.
bool askClick(QPoint at) {
  say("click" + joined({double(at.x()), double(at.y())}));
  const auto asked = Clock::now();
  while (paintClock()->pressAt == 0) {
    if (msSince(asked, Clock::now()) > 30000) return false;
    QApplication::processEvents(QEventLoop::AllEvents, 5);
    QEventLoop loop;
    QTimer::singleShot(2, &loop, &QEventLoop::quit);
    loop.exec();
  }
  lastPaintAfter(Clock::time_point(std::chrono::nanoseconds(paintClock()->pressAt)), 200);
  say("painted");
  return true;
}

// The centre of the main window's menu item of that caption, on the screen.
QPoint mainMenuItem(shell::FormWindow& main, const QString& caption) {
  QMenuBar* bar = main.menuBar();
  for (QAction* a : bar->actions())
    if (a->text() == caption) return bar->mapToGlobal(bar->actionGeometry(a).center());
  return {-1, -1};
}

// Waits until the benchmark saw the opening it timed end on the screen; then says where the
// window's inside (its frame left out) stands on the screen and what the program saw of the opening (the
// press, the window's first exposure, its first and last paint).
bool openingSeen(const std::function<QWidget*()>& window) {
  if (awaitLine() != "next") return false;
  QWidget* w = window();
  if (!w || !w->isVisible()) return false;
  const QPoint inside = w->mapToGlobal(QPoint());
  PaintClock& p = *paintClock();
  say("shown" + joined({double(inside.x()), double(inside.y()), double(w->width()), double(w->height())}) +
      joined({double(p.pressAt), double(p.shownAt), double(p.exposedAt), double(p.firstPaintAt),
              double(nsOf(p.lastPaint))}));
  return true;
}

// The bytes of the files read again whole, each into a block of its own newly allocated, read the
// way the store reads a block of slots (SlotFile::readBlock: the block's pages taken at once, the
// bytes read into it, never filled first); the ms it took. Only the files of the data folder count.
// The former yardstick.
double readAgain(const std::set<std::string>& files, std::int64_t& bytes) {
  malloc_trim(0);
  base::giveBackKeptBlocks();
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

// As many bytes of each file as the window read from it, read again into one block of fresh memory
// (huge pages when `huge`: the system's transparent ones, asked for the block) by `readers` threads
// side by side, each reading its share of the bytes, cut on 2 MB of the block; the ms it took.
double readIntoFreshMemory(const std::map<std::string, std::int64_t>& read, bool huge, int readers) {
  constexpr std::size_t kHuge = std::size_t{2} << 20;
  std::size_t total = 0;
  for (const auto& [f, n] : read) total += static_cast<std::size_t>(n);
  if (total == 0) return 0;
  const std::size_t length = (total + kHuge - 1) / kHuge * kHuge + kHuge;
  const auto t0 = Clock::now();
  void* mapped = mmap(nullptr, length, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) return 0;
  char* block = static_cast<char*>(mapped);
  if (huge) {
    block = reinterpret_cast<char*>((reinterpret_cast<std::uintptr_t>(block) + kHuge - 1) / kHuge * kHuge);
    madvise(block, length - kHuge, MADV_HUGEPAGE);
  }
  // The bytes [from, to) of the files one after the other, read into the block at the same place.
  auto readShare = [&read, block](std::size_t from, std::size_t to) {
    std::size_t at = 0;
    for (const auto& [f, n] : read) {
      const std::size_t begin = std::max(from, at), end = std::min(to, at + static_cast<std::size_t>(n));
      if (begin < end) {
        const int fd = ::open(f.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
          for (std::size_t done = begin; done < end;) {
            const ssize_t got = ::pread(fd, block + done, end - done, static_cast<off_t>(done - at));
            if (got <= 0) break;
            done += static_cast<std::size_t>(got);
          }
          ::close(fd);
        }
      }
      at += static_cast<std::size_t>(n);
    }
  };
  std::vector<std::thread> others;
  std::size_t from = 0;
  for (int i = 0; i < readers; ++i) {
    const std::size_t to =
        i + 1 == readers ? total : std::min(total, (total / readers * (i + 1) + kHuge / 2) / kHuge * kHuge);
    if (i + 1 == readers)
      readShare(from, to);
    else
      others.emplace_back(readShare, from, std::max(from, to));
    from = std::max(from, to);
  }
  for (std::thread& t : others) t.join();
  const auto t1 = Clock::now();
  munmap(mapped, length);
  return msSince(t0, t1);
}

// The window's read: the fastest of three reads into fresh memory, plain or huge pages, by one
// reader or four side by side (`oneReader`: the fastest by one, the former yardstick).
double readTime(const std::map<std::string, std::int64_t>& read, std::int64_t& bytes, double& oneReader) {
  bytes = 0;
  for (const auto& [f, n] : read) bytes += n;
  double best = std::numeric_limits<double>::max();
  oneReader = best;
  for (int i = 0; i < 3; ++i)
    for (const bool huge : {false, true})
      for (const int readers : {1, 4}) {
        const double ms = readIntoFreshMemory(read, huge, readers);
        best = std::min(best, ms);
        if (readers == 1) oneReader = std::min(oneReader, ms);
      }
  return best;
}

// The main window's menu item of that caption, clicked inside the program (the memory runs).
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

// The six registers opened one after the other from the main window, kept open, then closed, the
// program then left to rest: says "memory startRss startHeap peakRss bytesRead afterRss afterHeap".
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
  QEventLoop rest;
  QTimer::singleShot(kRestMs, &rest, &QEventLoop::quit);
  rest.exec();
  say("memory" + joined({double(startRss), double(startHeap), double(peakRss), double(bytes),
                         double(residentBytes()), double(allocatedBytes())}));
  say("done");
  forms::rt().setFrontend(nullptr);
  std::_Exit(0);
}

// One run of the program: its start-up, then `windowName` opened twice by the benchmark's clicks.
int runProgram(const std::string& folder, const std::string& windowName, int argc, char** argv) {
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
  shell::FormWindow* main = frontend.windowOf(app::StartupForm);
  if (!main) return 1;
  const std::set<std::string> startFiles = bench_shell::takeOpenedFiles();
  bench_shell::takeReadBytes();
  say("ready" + screenBox(paintClock()->clock) + joined({double(nsOf(started))}));
  if (awaitLine() != "go") return 1;
  if (windowName == "memory") return measureMemory(frontend, *main);

  const Window* w = nullptr;
  for (const Window& each : kWindows)
    if (windowName == each.name) w = &each;
  if (!w) return 1;
  paintClock()->ignored = main;
  std::function<bool()> ask;  // asks for the click that opens the window
  if (w->caption) {
    ask = [main, caption = QString::fromUtf8(w->caption)] {
      const QPoint at = mainMenuItem(*main, caption);
      if (at.x() < 0) return false;
      return askClick(at);
    };
  } else {
    // The lot list: the movements window open on the lot of 150 animals, its row's pop-up menu
    // open (what a double click on the row does), then the menu's item.
    clickMainMenu(*main, "[Mouvements]");
    lastPaintAfter(Clock::now());
    auto& m = forms::rt().form<movements::Mouvements>();
    frontend.input([&m] { m.Grid1.setRow(m.rowOfLot(1)); });
    lastPaintAfter(Clock::now(), 200);
    paintClock()->ignored = frontend.windowOf("Mouvements");
    // The movements window's caption shows the time, a second at a time: its title bar is not
    // watched, as the main window's clock line is not.
    say("ignore" + titleBarBox(frontend.windowOf("Mouvements")));
    ask = [&frontend, &m] {
      frontend.input([&m] { forms::rt().event([&m] { m.Grid1_DblClick(); }); });
      lastPaintAfter(Clock::now(), 200, 2000);
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (!menu) return false;
      for (QAction* a : menu->actions())
        if (a->text() == "Liste des Animaux du Lot") {
          return askClick(menu->mapToGlobal(menu->actionGeometry(a).center()));
        }
      return false;
    };
  }
  bench_shell::takeOpenedFiles();
  std::map<std::string, std::int64_t> reads[2];
  for (int pass = 0; pass < 2; ++pass) {
    paintClock()->startOpening();
    if (!ask() || !openingSeen([&] { return frontend.windowOf(w->form); })) {
      std::fprintf(stderr, "bench_shell_windows: the window %s did not open (%s)\n", w->form,
                   pass == 0 ? "first" : "warm");
      return 1;
    }
    reads[pass] = bench_shell::takeReadBytes();
    if (pass == 0) {
      frontend.windowOf(w->form)->close();
      lastPaintAfter(Clock::now(), 200, 2000);
    }
  }
  const std::set<std::string> files = bench_shell::takeOpenedFiles();
  std::int64_t openedBytes = 0, startBytes = 0, firstRead = 0, warmRead = 0;
  const double yardstick = readAgain(files, openedBytes);
  const double startRead = readAgain(startFiles, startBytes);
  double firstOneReader = 0, warmOneReader = 0;
  const double firstReadMs = readTime(reads[0], firstRead, firstOneReader),
               warmReadMs = readTime(reads[1], warmRead, warmOneReader);
  say("reads" + joined({double(openedBytes), yardstick, double(startBytes), startRead, double(firstRead),
                        firstReadMs, double(warmRead), warmReadMs, firstOneReader, warmOneReader}));
  say("done");
  forms::rt().setFrontend(nullptr);
  std::_Exit(0);  // as the program ends: the windows and the farm's memory go with the process
}

// The platform's floor: a main window whose menu bar item opens a window of `width` x `height`
// holding a table of 40 rows, opened twice by the benchmark's clicks.
int runFloor(int width, int height, int argc, char** argv) {
  PaintClock qapp(argc, argv);
  QApplication::setStyle("Fusion");
  QApplication::setCursorFlashTime(0);
  QMainWindow main;
  QAction* item = main.menuBar()->addAction("[Fenêtre]");
  QPointer<QMainWindow> shown;
  QObject::connect(item, &QAction::triggered, &main, [&shown, width, height] {
    auto* w = new QMainWindow;
    w->setAttribute(Qt::WA_DeleteOnClose);
    auto* table = new QTableWidget(40, 8, w);
    for (int r = 0; r < 40; ++r)
      for (int c = 0; c < 8; ++c)
        table->setItem(r, c, new QTableWidgetItem(QString("%1.%2").arg(r + 1).arg(c + 1)));
    w->setCentralWidget(table);
    w->resize(width, height);
    w->show();
    shown = w;
  });
  main.resize(640, 120);
  main.show();
  lastPaintAfter(Clock::time_point{}, 200);
  say("ready 0 0 0 0 0");
  if (awaitLine() != "go") return 1;
  paintClock()->ignored = &main;
  for (int pass = 0; pass < 2; ++pass) {
    paintClock()->startOpening();
    if (!askClick(main.menuBar()->mapToGlobal(main.menuBar()->actionGeometry(item).center())) ||
        !openingSeen([&shown] { return shown.data(); }))
      return 1;
    shown->close();
    lastPaintAfter(Clock::now(), 200, 2000);
  }
  say("done");
  std::_Exit(0);
}

// An empty Qt window, shown as the program starts.
int runEmptyWindow(int argc, char** argv) {
  PaintClock qapp(argc, argv);
  QApplication::setStyle("Fusion");
  QWidget window;
  window.resize(640, 480);
  window.show();
  const auto painted = lastPaintAfter(Clock::time_point{}, 200);
  say("ready 0 0 0 0" + joined({double(nsOf(painted))}));
  if (awaitLine() != "go") return 1;
  say("done");
  std::_Exit(0);
}

// ---- the benchmark's side --------------------------------------------------------------------

// A run of a benchmark program as a child, spoken to through its standard input and output.
class Child {
 public:
  Child(const std::string& program, const std::vector<std::string>& args) {
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<std::string> words{program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment{"TELMARO_BENCH_CHILD=1"};
    for (char** e = environ; *e; ++e) environment.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);
    spawned = steadyNs();
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]), ::close(out[1]);
    to_ = in[1], from_ = out[0];
  }
  ~Child() {
    if (to_ >= 0) ::close(to_);
    if (from_ >= 0) ::close(from_);
    if (pid_ > 0) {
      int status = 0;
      for (int i = 0; i < 100 && waitpid(pid_, &status, WNOHANG) == 0; ++i) usleep(50000);
      if (waitpid(pid_, &status, WNOHANG) == 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
      }
    }
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  bool started() const { return pid_ > 0; }

  // The child's next line, when one comes within `ms`; "" otherwise; "eof" when it ended.
  std::string line(int ms) {
    for (;;) {
      if (const auto end = pending_.find('\n'); end != std::string::npos) {
        std::string l = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        return l;
      }
      pollfd wait{from_, POLLIN, 0};
      if (poll(&wait, 1, ms) <= 0) return "";
      char buffer[512];
      const ssize_t n = ::read(from_, buffer, sizeof buffer);
      if (n <= 0) return "eof";
      pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }
  void send(const std::string& l) {
    const std::string text = l + "\n";
    if (::write(to_, text.data(), text.size()) < 0) std::perror("bench_shell_windows");
  }
  std::int64_t spawned = 0;

 private:
  pid_t pid_ = -1;
  int to_ = -1, from_ = -1;
  std::string pending_;
};

std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::string word;
  in >> word;
  std::vector<double> v;
  for (double d; in >> d;) v.push_back(d);
  return v;
}

// The time of the last counted change of the screen at or after `since` (`since` when none).
std::int64_t lastChange(const bench_shell::Screen& s, std::int64_t since) {
  std::int64_t last = since;
  for (const auto& c : s.changes())
    if (c.at >= since && !s.ignores(c.box)) last = std::max(last, c.at);
  return last;
}

// Watches the screen until it did not change for `quiet` ms after `since`; the time of its last change.
std::int64_t settled(bench_shell::Screen& s, std::int64_t since, int quiet, int limit = 30000) {
  for (;;) {
    const std::int64_t now = steadyNs(), last = lastChange(s, since);
    if (msBetween(last, now) >= quiet || msBetween(since, now) > limit) return last;
    s.take(static_cast<int>(quiet - msBetween(last, now)) + 1);
  }
}

// One opening timed on the screen: the click, the first change inside the window once exposed and
// the last change of the screen, with what the program saw of it (steady clock, ns).
struct Opening {
  std::int64_t click = 0, firstInWindow = 0, last = 0;
  std::int64_t press = 0, mapped = 0, exposed = 0, firstPaint = 0, lastPaint = 0;
  int width = 0, height = 0;  // the window's inside
};

// One sample: the start-up, the openings, and the values the child said.
struct Sample {
  bool ok = false;
  double startup = 0, startupInside = 0;
  std::vector<Opening> openings;
  std::map<std::string, std::vector<double>> said;
};

Sample sample(bench_shell::Screen& s, const std::string& program, const std::vector<std::string>& args) {
  Sample out;
  s.ignored = {};
  s.take(0);
  s.forget();
  s.move(2, 2);  // away from every window
  Child child(program, args);
  if (!child.started()) return out;
  std::vector<bench_shell::Change> changes;
  for (;;) {
    s.take(5);
    std::string line = child.line(0);
    if (line.empty()) {
      if (msBetween(child.spawned, steadyNs()) > 120000) return out;
      continue;
    }
    const std::vector<double> v = numbers(line);
    if (line == "eof") return out;
    if (line == "done") break;
    if (line.rfind("ready", 0) == 0 && v.size() >= 5) {
      s.ignored = {{int(v[0]), int(v[1]), int(v[2]), int(v[3])}};
      out.startup = msBetween(child.spawned, settled(s, child.spawned, kQuietMs));
      out.startupInside = msBetween(child.spawned, static_cast<std::int64_t>(v[4]));
      child.send("go");
    } else if (line.rfind("click", 0) == 0 && v.size() == 2) {
      s.move(int(v[0]), int(v[1]));
      settled(s, steadyNs(), 150);  // the item lit under the pointer
      s.forget();
      Opening o;
      o.click = steadyNs();
      s.click();
      // Over once the program painted its window and the screen then stayed still.
      for (bool painted = false; !painted;) {
        s.take(5);
        const std::string l = child.line(0);
        if (l == "eof" || msBetween(o.click, steadyNs()) > 60000) return out;
        painted = l == "painted";
      }
      o.last = settled(s, o.click, kQuietMs);
      changes = s.changes();
      out.openings.push_back(o);
      child.send("next");
    } else if (line.rfind("ignore", 0) == 0 && v.size() == 4) {
      s.ignored.push_back({int(v[0]), int(v[1]), int(v[2]), int(v[3])});
    } else if (line.rfind("shown", 0) == 0 && v.size() == 9 && !out.openings.empty()) {
      Opening& o = out.openings.back();
      const bench_shell::Box inside{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
      o.width = int(v[2]), o.height = int(v[3]);
      o.press = std::int64_t(v[4]), o.mapped = std::int64_t(v[5]), o.exposed = std::int64_t(v[6]),
      o.firstPaint = std::int64_t(v[7]), o.lastPaint = std::int64_t(v[8]);
      // The window's first pixels: the first change inside it once it was mapped.
      for (const auto& c : changes)
        if (c.at >= std::max(o.click, o.mapped) && inside.meets(c.box)) {
          o.firstInWindow = c.at;
          break;
        }
    } else {
      std::istringstream in(line);
      std::string name;
      in >> name;
      out.said[name] = v;
    }
  }
  out.ok = true;
  return out;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The median of one figure of the samples.
double medianOf(const std::vector<Sample>& samples, const std::function<double(const Sample&)>& figure) {
  std::vector<double> v;
  for (const Sample& s : samples) v.push_back(figure(s));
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
  std::printf("\nMedians of %d runs, %s (%s)\n", runs, unit, what);
  std::printf("%-*s", nameWidth, nameTitle);
  for (const Column& c : columns) std::printf(" %*s", c.width, c.title);
  std::printf("\n");
  for (const Row& r : rows) {
    std::printf("%-*s", nameWidth, r.name.c_str());
    for (std::size_t k = 0; k < r.figures.size() && k < columns.size(); ++k)
      std::printf(" %*.*f", columns[k].width, columns[k].decimals, r.figures[k]);
    std::printf("\n");
  }
  std::fflush(stdout);
}

// The memory runs of each program: the medians of their lines, in MB.
int reportMemory(bench_shell::Screen& screen, const std::vector<std::string>& programs,
                 const std::string& folder, int runs) {
  std::vector<std::vector<Sample>> samples(programs.size());
  for (int run = 0; run < runs; ++run)
    for (std::size_t p = 0; p < programs.size(); ++p)
      if (Sample s = sample(screen, programs[p], {"--child", "memory", folder});
          s.ok && s.said["memory"].size() == 6)
        samples[p].push_back(s);
  std::vector<Row> rows;
  for (std::size_t p = 0; p < programs.size(); ++p) {
    if (samples[p].empty()) continue;
    auto mb = [&](std::size_t k) {
      return medianOf(samples[p], [k](const Sample& s) { return s.said.at("memory")[k]; }) / 1e6;
    };
    rows.push_back({p == 0 ? "this" : "other",
                    {mb(0), mb(2), mb(3), mb(2) / mb(3), mb(4), mb(4) / mb(0), mb(1), mb(5)}});
  }
  const std::vector<Column> columns{{"start", 9, 1},     {"peak", 9, 1},      {"read", 9, 1},
                                    {"peak/read", 9, 2}, {"after", 7, 1},     {"after/st", 9, 2},
                                    {"heap st", 9, 1},   {"heap after", 9, 1}};
  printMedians(runs, "MB",
               "large farm of 8,000 animals; the six registers opened from the main window, then closed, "
               "the program left to rest",
               "build", 12, columns, rows);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 2 && std::string(argv[1]) == "--child") {
    if (argc < 4 || !qEnvironmentVariableIsSet("TELMARO_BENCH_CHILD")) return 2;
    const std::string window = argv[2], folder = argv[3];
    int qtArgc = 1;
    if (window == "-") return runEmptyWindow(qtArgc, argv);
    if (window == "-floor" && argc >= 6)
      return runFloor(std::atoi(argv[4]), std::atoi(argv[5]), qtArgc, argv);
    return runProgram(folder, window, qtArgc, argv);
  }
  if (qEnvironmentVariableIsSet("TELMARO_BENCH_CHILD")) return 2;  // a sample never starts samples
  int runs = 5;
  std::vector<std::string> windows;
  std::string other, folder;
  bool memory = false, formerOrder = false;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (option == "--memory") memory = true;
    if (option == "--former-order") formerOrder = true;
    if (option == "--memory" || option == "--former-order" || i + 1 == argc) continue;
    if (option == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
    if (option == "--against") other = std::filesystem::absolute(argv[i + 1]).string();
    if (option == "--farm") folder = std::filesystem::absolute(argv[i + 1]).string();
    if (option == "--windows") {
      std::stringstream list(argv[i + 1]);
      for (std::string name; std::getline(list, name, ',');) windows.push_back(name);
    }
    ++i;
  }
  if (windows.empty())
    for (const Window& w : kWindows) windows.push_back(w.name);
  bench_shell::Screen screen;
  if (!screen.ok()) {
    std::cerr << "bench_shell_windows: needs an X server with the XTest and DAMAGE extensions ($DISPLAY)\n";
    return 1;
  }
  std::vector<std::string> programs{std::filesystem::canonical("/proc/self/exe").string()};
  if (!other.empty()) programs.push_back(other);
  if (folder.empty()) {
    folder = bench_support::temporaryFolder("telmaro-windows");
    bench_support::writeLargeFarm(folder, 8000);
  } else if (!std::filesystem::exists(std::filesystem::path(folder) / "Identite")) {
    std::filesystem::create_directories(folder);
    bench_support::writeLargeFarm(folder, 8000);
  }

  if (memory) return reportMemory(screen, programs, folder, runs);

  // samples[program][window] and floors[window]: the samples of the runs; empty: the empty window's.
  std::vector<std::map<std::string, std::vector<Sample>>> samples(programs.size());
  std::map<std::string, std::vector<Sample>> floors;
  std::map<std::string, std::pair<int, int>> sizes;  // of each window, as this build opened it
  std::vector<Sample> empty;
  const std::size_t floorTurn = programs.size();  // the floor's place among a sample's processes
  for (int run = 0; run < runs; ++run) {
    if (Sample e = sample(screen, programs[0], {"--child", "-", folder}); e.ok) empty.push_back(e);
    for (std::size_t wi = 0; wi < windows.size(); ++wi) {
      const std::string& w = windows[wi];
      // The processes of this sample: the builds, then the floor; each run turns the order by one,
      // so that every one of them in turn follows the others (a process started just after another
      // takes the memory that one gave back, still backed by the host of a virtual machine).
      std::vector<std::size_t> order(floorTurn + 1);
      for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
      if (!formerOrder)
        std::rotate(order.begin(), order.begin() + static_cast<std::ptrdiff_t>((run + wi) % order.size()),
                    order.end());
      // The floor opens a window of this build's size: known after its first sample of the window.
      if (!sizes.contains(w))
        std::stable_partition(order.begin(), order.end(),
                              [floorTurn](std::size_t k) { return k != floorTurn; });
      for (const std::size_t p : order) {
        if (p == floorTurn) {
          if (!sizes.contains(w)) continue;
          const auto [width, height] = sizes[w];
          if (Sample f = sample(screen, programs[0],
                                {"--child", "-floor", folder, std::to_string(width), std::to_string(height)});
              f.ok && f.openings.size() == 2)
            floors[w].push_back(f);
          continue;
        }
        Sample s = sample(screen, programs[p], {"--child", w, folder});
        if (!s.ok || s.openings.size() != 2 || s.said["reads"].size() < 8) {
          std::cerr << "bench_shell_windows: " << programs[p] << " failed on " << w << '\n';
          continue;
        }
        if (p == 0) sizes[w] = {s.openings[0].width, s.openings[0].height};
        samples[p][w].push_back(s);
      }
    }
  }

  const auto screenMs = [](std::size_t k) {
    return [k](const Sample& s) { return msBetween(s.openings[k].click, s.openings[k].last); };
  };
  const auto said = [](const char* name, std::size_t k) {
    return [name, k](const Sample& s) { return s.said.at(name)[k]; };
  };
  // The screen: each window's first and warm opening against its line, 1.5 x floor + read.
  std::vector<Column> columns{{"first", 7, 1},       {"warm", 7, 1},        {"floor 1st", 9, 1},
                              {"floor warm", 10, 1}, {"read MB", 7, 1},     {"read", 6, 1},
                              {"read 1", 6, 1},      {"first/line", 10, 2}, {"warm/line", 9, 2}};
  if (programs.size() > 1)
    columns.insert(columns.end(),
                   {{"other 1st", 9, 1}, {"other warm", 10, 1}, {"1st/other", 9, 2}, {"warm/other", 10, 2}});
  std::vector<Row> rows, inside, steps;
  for (const std::string& w : windows) {
    const auto& lines = samples[0][w];
    if (lines.empty()) continue;
    const double first = medianOf(lines, screenMs(0)), warm = medianOf(lines, screenMs(1));
    const double floorFirst = medianOf(floors[w], screenMs(0)), floorWarm = medianOf(floors[w], screenMs(1));
    const double read = medianOf(lines, said("reads", 5)), warmRead = medianOf(lines, said("reads", 7));
    Row row{w,
            {first, warm, floorFirst, floorWarm, medianOf(lines, said("reads", 4)) / 1e6, read,
             medianOf(lines,
                      [](const Sample& s) {
                        // A build that times its read by one reader only says that one.
                        const std::vector<double>& r = s.said.at("reads");
                        return r.size() > 8 ? r[8] : r[5];
                      }),
             first / (1.5 * floorFirst + read), warm / (1.5 * floorWarm + warmRead)}};
    const auto insideMs = [](std::size_t k) {
      return [k](const Sample& s) { return msBetween(s.openings[k].press, s.openings[k].lastPaint); };
    };
    const double yardstick = medianOf(lines, said("reads", 1));
    Row old{w,
            {medianOf(lines, insideMs(0)), medianOf(lines, insideMs(1)), yardstick,
             medianOf(lines, said("reads", 0)) / 1e6, medianOf(lines, insideMs(0)) / yardstick,
             medianOf(lines, insideMs(1)) / yardstick}};
    if (programs.size() > 1 && !samples[1][w].empty()) {
      const double otherFirst = medianOf(samples[1][w], screenMs(0)),
                   otherWarm = medianOf(samples[1][w], screenMs(1));
      row.figures.insert(row.figures.end(), {otherFirst, otherWarm, first / otherFirst, warm / otherWarm});
      old.figures.insert(old.figures.end(),
                         {medianOf(samples[1][w], insideMs(0)), medianOf(samples[1][w], insideMs(1))});
    }
    rows.push_back(row);
    inside.push_back(old);
    // Where the first opening's time goes, the program's and its floor's.
    const std::vector<Sample>* both[] = {&lines, &floors[w]};
    for (const std::vector<Sample>* which : both) {
      if (which->empty()) continue;
      const auto step = [which](std::int64_t Opening::*from, std::int64_t Opening::*to) {
        return medianOf(*which, [from, to](const Sample& s) {
          const Opening& o = s.openings[0];
          return o.*to == 0 || o.*from == 0 ? 0.0 : msBetween(o.*from, o.*to);
        });
      };
      steps.push_back(
          {w + (which == &lines ? "" : " floor"),
           {step(&Opening::click, &Opening::press), step(&Opening::press, &Opening::mapped),
            step(&Opening::mapped, &Opening::exposed), step(&Opening::exposed, &Opening::firstPaint),
            step(&Opening::firstPaint, &Opening::lastPaint), step(&Opening::mapped, &Opening::firstInWindow),
            step(&Opening::lastPaint, &Opening::last), step(&Opening::click, &Opening::last)}});
    }
  }
  printMedians(runs, "ms",
               formerOrder
                   ? "large farm of 8,000 animals; on the screen, from the click sent through the X server "
                     "to the screen's last change; line: 1.5 x floor + read; the former order"
                   : "large farm of 8,000 animals; on the screen, from the click sent through the X server "
                     "to the screen's last change; line: 1.5 x floor + read; the order turned each run",
               "window", 15, columns, rows);
  std::vector<Column> oldColumns{{"first", 9, 1}, {"warm", 9, 1},    {"yardstick", 9, 1},
                                 {"MB", 6, 1},    {"first/y", 8, 2}, {"warm/y", 8, 2}};
  if (programs.size() > 1)
    oldColumns.insert(oldColumns.end(), {{"other first", 11, 1}, {"other warm", 10, 1}});
  printMedians(
      runs, "ms",
      "the former measure: inside the program, from the press to the window's last paint; yardstick: "
      "the files it opened, read whole into new memory",
      "window", 15, oldColumns, inside);
  printMedians(runs, "ms",
               "the first opening step by step: the click to the press in the program, to the window shown "
               "(mapped), to its exposure, its first and last paint; the window shown to its first pixels on "
               "the screen; its last paint to the screen's last change; whole",
               "window", 20,
               {{"press", 6, 1},
                {"shown", 7, 1},
                {"exposed", 8, 1},
                {"1st paint", 9, 1},
                {"last paint", 10, 1},
                {"1st pixels", 10, 1},
                {"screen", 7, 1},
                {"whole", 7, 1}},
               steps);
  for (std::size_t p = 0; p < programs.size(); ++p) {
    std::vector<Sample> all;
    for (const auto& [w, lines] : samples[p]) all.insert(all.end(), lines.begin(), lines.end());
    if (all.empty()) continue;
    const double startup = medianOf(all, [](const Sample& s) { return s.startup; });
    const double emptyStart = medianOf(empty, [](const Sample& s) { return s.startup; });
    const double read = medianOf(all, said("reads", 3)), mb = medianOf(all, said("reads", 2)) / 1e6;
    std::printf(
        "%s start-up %.1f ms (inside the program %.1f) against 2 x empty window %.1f + reading the main window's "
        "%.1f MB %.1f = %.1f ms: %.2f\n",
        p == 0 ? "this build:" : "other build:", startup,
        medianOf(all, [](const Sample& s) { return s.startupInside; }), emptyStart, mb, read,
        2 * emptyStart + read, startup / (2 * emptyStart + read));
  }
  return 0;
}
