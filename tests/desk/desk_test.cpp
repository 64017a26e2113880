// The real shell on an ordinary desktop: a virtual X screen of 1366x768 (a common laptop) with the
// openbox window manager, both started here. Where a window stands and how large it is are read
// from the X server and the window manager (xwininfo, xprop), not from Qt: the frame the window
// manager draws (title bar included) must lie inside the screen's work area, the main window
// shows three month columns at every date of the year, and a window larger than the screen
// scrolls with every button reachable.
//
// Without Xvfb or openbox (tools/install-deps installs them) the test says so and is skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "app/program.h"
#include "forms/forms.h"
#include "shell/form_window.h"
#include "shell/qt_bridge.h"
#include "shell/shell.h"

namespace {

using forms::rt;

constexpr int ScreenWidth = 1366, ScreenHeight = 768;
// The main window's declared client width: three month columns and the margin beside them.
constexpr int MainWindowTwips = 15720;

// ---- the desktop ---------------------------------------------------------------------------

pid_t spawn(const std::vector<std::string>& args, int keepFd = -1) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  // Quiet, apart from the descriptor the child reports on.
  for (int fd : {1, 2})
    if (fd != keepFd) freopen("/dev/null", "w", fd == 1 ? stdout : stderr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

struct Desktop {
  pid_t server = -1, manager = -1;
  ~Desktop() {
    stop(manager);
    stop(server);
  }
};

// The output of a small X tool (its errors dropped).
QString run(const QString& program, const QStringList& args) {
  std::string command = program.toStdString();
  for (const QString& a : args) command += " '" + a.toStdString() + "'";
  command += " 2>/dev/null";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[512];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
    pclose(pipe);
  }
  return QString::fromStdString(out);
}

// Starts Xvfb on a display it picks itself and openbox on it; false (with the reason) on failure.
bool startDesktop(Desktop& d, std::string& why) {
  for (const char* tool : {"Xvfb", "openbox", "xprop", "xwininfo"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) {
      why = std::string(tool) + " is not installed (tools/install-deps installs it)";
      return false;
    }
  int pipefd[2];
  if (pipe(pipefd) != 0) {
    why = "no pipe";
    return false;
  }
  d.server =
      spawn({"Xvfb", "-displayfd", std::to_string(pipefd[1]), "-screen", "0",
             std::to_string(ScreenWidth) + "x" + std::to_string(ScreenHeight) + "x24", "-nolisten", "tcp"},
            pipefd[1]);
  close(pipefd[1]);
  std::string number;
  char c = 0;
  while (read(pipefd[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipefd[0]);
  if (number.empty()) {
    why = "Xvfb did not start";
    return false;
  }
  const std::string display = ":" + number;
  setenv("DISPLAY", display.c_str(), 1);
  d.manager = spawn({"openbox", "--sm-disable"});
  // The window manager is up once it names itself on the root window.
  QElapsedTimer clock;
  clock.start();
  while (!run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).contains("window id")) {
    if (clock.elapsed() > 10000) {
      why = "openbox did not start on " + display;
      return false;
    }
    QThread::msleep(50);
  }
  return true;
}

// ---- what the X server says of a window ------------------------------------------------------

struct Placed {
  bool framed = false;  // the window manager drew its frame
  QRect client, frame;
};

QString hexId(const QWidget& w) { return "0x" + QString::number(w.winId(), 16); }

Placed where(const QWidget& w) {
  Placed p;
  const QString extents = run("xprop", {"-id", hexId(w), "_NET_FRAME_EXTENTS"});
  const auto m = QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)").match(extents);
  const QString info = run("xwininfo", {"-id", hexId(w)});
  auto field = [&](const char* name) {
    const auto f = QRegularExpression(QString(name) + ":\\s+(-?\\d+)").match(info);
    return f.hasMatch() ? f.captured(1).toInt() : 0;
  };
  p.client =
      QRect(field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height"));
  if (m.hasMatch()) {
    p.framed = true;
    const int left = m.captured(1).toInt(), right = m.captured(2).toInt();
    const int top = m.captured(3).toInt(), bottom = m.captured(4).toInt();
    p.frame = p.client.adjusted(-left, -top, right, bottom);
  }
  return p;
}

// The screen's work area as the window manager publishes it.
QRect workArea() {
  const auto m =
      QRegularExpression("= (\\d+), (\\d+), (\\d+), (\\d+)").match(run("xprop", {"-root", "_NET_WORKAREA"}));
  if (!m.hasMatch()) return QRect(0, 0, ScreenWidth, ScreenHeight);
  return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
}

std::string text(const QRect& r) {
  return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
         std::to_string(r.height());
}

// Waits until the window manager framed the window and the shell settled it inside the work
// area (or the time is up), and returns where it stands.
Placed settle(const QWidget& w, const QRect& area) {
  QElapsedTimer clock;
  clock.start();
  Placed p;
  do {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    p = where(w);
  } while (!(p.framed && area.contains(p.frame)) && clock.elapsed() < 1500);
  return p;
}

// ---- the program -------------------------------------------------------------------------

class Desk : public ::testing::Test {
 protected:
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("telmaro-desk-" + std::to_string(getpid()));
  std::filesystem::path before = std::filesystem::current_path();
  std::unique_ptr<shell::Shell> shell;
  QTimer answerer;  // a window that asks something while it opens gets the default answer

  void SetUp() override {
    QObject::connect(&answerer, &QTimer::timeout, [] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
        if (box->isVisible()) {
          if (QAbstractButton* b = qobject_cast<QAbstractButton*>(box->defaultButton()))
            b->click();
          else
            box->reject();
        }
    });
    answerer.start(10);
  }

  void start(const base::Date& day) {
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Init.fic", std::ios::binary) << "0\r\n";
    rt().setClock(day, base::Time{10, 0, 0});
    shell = std::make_unique<shell::Shell>(app::StartupForm);
    shell->onProgramEnded = [] {};
    rt().setFrontend(shell.get());
    shell->input([this] { app::startProgram(folder); });
  }
  void finish() {
    if (!shell) return;
    shell->input([] { rt().end(true); });
    rt().setFrontend(nullptr);
    shell.reset();
    QApplication::processEvents();
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
  }
  void TearDown() override { finish(); }
};

TEST_F(Desk, TheMainWindowShowsThreeMonthsWithItsTitleBarOnTheScreenAllYearRound) {
  const QRect area = workArea();
  for (int month = 1; month <= 12; ++month) {
    SCOPED_TRACE("month " + std::to_string(month));
    start(base::Date{2024, month, month == 2 ? 29 : 20});
    shell::FormWindow* main = shell->windowOf(app::StartupForm);
    ASSERT_NE(main, nullptr);
    const Placed p = settle(*main, area);
    EXPECT_TRUE(p.framed) << "no frame";
    EXPECT_TRUE(area.contains(p.frame)) << "frame " << text(p.frame) << " outside " << text(area);
    // Three month columns: never wider than the window the planner was laid out for (with a
    // scroll bar beside it where the screen is not high enough).
    const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_LE(p.client.width(), shell::toPixels(MainWindowTwips) + bar) << "client " << text(p.client);
    finish();
  }
}

TEST_F(Desk, EveryWindowStandsInsideTheScreenAndABigOneScrolls) {
  const QRect area = workArea();
  start(base::Date{2024, 3, 20});
  std::string faults;
  int faulty = 0;
  bool sawBig = false;
  for (const auto& [name, factory] : forms::registeredForms()) {
    if (faulty >= 6) break;  // enough to see what is wrong, without waiting on every window
    if (name != app::StartupForm) shell->input([n = name] { rt().event([n] { rt().form(n).Show(); }); });
    forms::Form* f = rt().find(name);
    shell::FormWindow* w = shell->windowOf(name);
    if (f && w && f->visible() && w->isVisible()) {
      const Placed p = settle(*w, area);
      std::string fault;
      if (!p.framed)
        fault += "no frame; ";
      else if (!area.contains(p.frame))
        fault += "frame " + text(p.frame) + " outside the screen; ";
      // A client area larger than the screen scrolls, and every button can be brought into view.
      QScrollArea* scroll = w->scrollArea();
      const QSize canvas = w->canvas()->size();
      if (canvas.width() + 2 > area.width() || canvas.height() + 2 > area.height()) {
        sawBig = true;
        const bool bars =
            scroll->horizontalScrollBar()->isVisible() || scroll->verticalScrollBar()->isVisible();
        if (!bars) fault += "larger than the screen without scroll bars; ";
        for (auto* b : w->canvas()->findChildren<QAbstractButton*>()) {
          if (!b->isVisible()) continue;
          scroll->ensureWidgetVisible(b, 0, 0);
          const QRect inView(b->mapTo(scroll->viewport(), QPoint(0, 0)), b->size());
          if (!scroll->viewport()->rect().contains(inView))
            fault += "button \"" + b->text().toStdString() + "\" out of reach; ";
        }
      }
      if (!fault.empty()) {
        faults += name + ": " + fault + "\n";
        ++faulty;
      }
    }
    if (name != app::StartupForm)
      if (forms::Form* open = rt().find(name)) shell->input([open] { open->Unload(); });
  }
  EXPECT_EQ(faults, "");
  EXPECT_TRUE(sawBig) << "no window larger than the screen was seen";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  Desktop desktop;
  std::string why;
  if (!startDesktop(desktop, why)) {
    std::printf("SKIPPED: %s\n", why.c_str());
    return 77;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  int code = 0;
  {
    QApplication app(argc, argv);
    QApplication::setStyle("Fusion");
    QApplication::setQuitOnLastWindowClosed(false);
    shell::speakFrench();
    code = RUN_ALL_TESTS();
  }
  return code;
}
