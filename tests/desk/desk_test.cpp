// The real shell on an ordinary desktop: a virtual X screen of 1366x768 (a common laptop) with the
// openbox window manager, both started here. Where a window stands and how large it is are read
// from the X server and the window manager (xwininfo, xprop), not from Qt: the frame the window
// manager draws (title bar included) must lie inside the screen's work area, the main window
// shows three month columns at every date of the year (painted only at the size it keeps), and
// a window larger than the screen scrolls with every button reachable.
//
// Without Xvfb or openbox (tools/install-deps installs them) the test says so and is skipped.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGraphicsTextItem>
#include <QGuiApplication>
#include <QLabel>
#include <QtCharts/QChartView>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTextLayout>
#include <QTextOption>
#include <QTimer>
#include <QWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>
#include <csignal>
#include <unistd.h>

#ifdef TELMARO_DESK_XCB
#include "desk/window_manager.h"
#endif

#include "app/agenda.h"
#include "app/program.h"
#include "desk/x_desktop.h"
#include "forms/forms.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/qt_bridge.h"
#include "shell/shell.h"
#include "ui/shared_window.h"

namespace {

using forms::rt;

constexpr int ScreenWidth = 1366, ScreenHeight = 768;
// The main window's declared client width: three month columns and the margin beside them.
constexpr int MainWindowTwips = 15720;

// ---- the desktop ---------------------------------------------------------------------------

// The output of a small X tool (its errors dropped).
QString run(const QString& program, const QStringList& args) {
  std::string command = program.toStdString();
  for (const QString& a : args) command += " '" + a.toStdString() + "'";
  return QString::fromStdString(desk::commandOutput(command));
}

// ---- what the X server says of a window ------------------------------------------------------

struct Placed {
  bool framed = false;  // the window manager drew its frame
  QRect client, frame;
};

// The X window of a top-level widget: its native window's (the widget's own id may be the one
// it had before new window flags made it a new native window).
WId xid(const QWidget& w) {
  const QWindow* handle = w.windowHandle();
  return handle ? handle->winId() : w.winId();
}

QString hexId(const QWidget& w) { return "0x" + QString::number(xid(w), 16); }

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
  } while (!(p.framed && area.contains(p.frame)) && clock.elapsed() < 4000);
  return p;
}

#ifdef TELMARO_DESK_XCB
// Moves a window the way a person's drag does: the window manager is asked, as a pager asks it
// for the user, to put the window's frame with its top-left corner at (x, y). False when the X
// server cannot be reached.
bool dragTo(const QWidget& w, int x, int y) {
  // North-west gravity (the frame's corner), x and y given, asked for by the user.
  return desk::askWindowManager(static_cast<std::uint32_t>(xid(w)), "_NET_MOVERESIZE_WINDOW",
                                {1u | (1u << 8) | (1u << 9) | (2u << 12), static_cast<std::uint32_t>(x),
                                 static_cast<std::uint32_t>(y), 0, 0});
}
#endif

// Lets the window manager and the shell answer for a while (the time a person takes to look).
void wait(int ms) {
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < ms) {
    QApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(10);
  }
}

// ---- the program -------------------------------------------------------------------------

// Whether a window of the program was shown earlier in this run: the shell then knows the
// window manager's frame before a new window is framed.
bool g_shownBefore = false;

// The desktop the tests run on.
const desk::XDesktop* g_desktop = nullptr;

// The sizes a top-level window had whenever something in it was painted.
class PaintedSizes : public QObject {
 public:
  explicit PaintedSizes(QWidget& window) : window_(window) {
    QApplication::instance()->installEventFilter(this);
  }
  std::vector<QSize> sizes;

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == &window_ &&
        (sizes.empty() || sizes.back() != window_.size()))
      sizes.push_back(window_.size());
    return false;
  }

 private:
  QWidget& window_;
};

// Waits until `done` holds or the time is up (a busy machine answers late); whether it held.
bool waitFor(const std::function<bool()>& done, int ms = 8000) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < ms) wait(20);
  return done();
}

// Whether the window of `name` is the program's active one and the one that holds the desktop's
// keyboard.
bool holdsTheKeyboard(const std::string& name) {
  forms::Form* f = rt().find(name);
  QWidget* active = QApplication::activeWindow();
  const auto* w = dynamic_cast<const shell::FormWindow*>(active);
  return f && rt().activeForm() == f && w && w->formName() == name;
}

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

  // The program started at that date, on a new data folder or on a copy of `farm`.
  void start(const base::Date& day, const std::filesystem::path& farm = {}) {
    std::filesystem::remove_all(folder);
    if (farm.empty()) {
      std::filesystem::create_directories(folder);
      std::ofstream(folder / "Init.fic", std::ios::binary) << "0\r\n";
    } else {
      std::filesystem::copy(farm, folder, std::filesystem::copy_options::recursive);
    }
    rt().setClock(day, base::Time{10, 0, 0});
    shell = std::make_unique<shell::Shell>(app::StartupForm);
    shell->onProgramEnded = [] {};
    rt().setFrontend(shell.get());
    shell->input([this] { app::startProgram(folder); });
    g_shownBefore = true;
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

  // The reproduction register open and settled in `area`, and the event window of its first animal
  // opened by a right click on her row: whether that window got the keyboard.
  bool eventWindowOfTheFirstAnimal(const QRect& area) {
    shell->input([] { rt().event([] { rt().form("Repro").Show(); }); });
    shell::FormWindow* register_ = shell->windowOf("Repro");
    if (register_ == nullptr) return false;
    settle(*register_, area);
    auto* herd = dynamic_cast<forms::FlexGrid*>(rt().form("Repro").findControl("Grid2"));
    if (herd == nullptr) return false;
    shell->input([herd] { rt().gridMouseDown(*herd, 1, 2, forms::RightButton); });
    return waitFor([] { return holdsTheKeyboard("Repro_Saisie"); });
  }

  // The milk register of the milk journeys' farm open and settled in `area`, its "Troupeau" button
  // clicked (the list of the cows in lactation opens beside it): the register's window.
  shell::FormWindow* milkRegisterWithItsHerdList(const QRect& area) {
    start({2024, 3, 15}, std::filesystem::path(TELMARO_SOURCE_DIR) / "tests/journeys/milk/data/milk");
    shell->input([] { rt().event([] { rt().form("Lait").Show(); }); });
    shell::FormWindow* register_ = shell->windowOf("Lait");
    if (register_ == nullptr) return nullptr;
    settle(*register_, area);
    forms::Control* herd = rt().form("Lait").findControl("Command0", 0);
    if (herd == nullptr) return nullptr;
    shell->input([herd] { rt().click(*herd); });
    return register_;
  }
};

// The main window is higher than the laptop's work area once the window manager adds its title
// bar: it is shrunk to fit before it is first painted, not painted whole and then again at the
// smaller size (its nine planner grids make that second paint a long one).
TEST_F(Desk, TheFirstWindowIsPaintedOnlyAtTheSizeItKeeps) {
  if (g_shownBefore) GTEST_SKIP() << "only the first window of the run opens without a frame known";
  const QRect area = workArea();
  start(base::Date{2024, 3, 20});
  shell::FormWindow* main = shell->windowOf(app::StartupForm);
  ASSERT_NE(main, nullptr);
  const PaintedSizes painted(*main);
  const Placed p = settle(*main, area);
  wait(300);
  ASSERT_TRUE(p.framed) << "no frame";
  EXPECT_TRUE(area.contains(p.frame)) << "frame " << text(p.frame) << " outside " << text(area);
  ASSERT_FALSE(painted.sizes.empty()) << "never painted";
  EXPECT_EQ(painted.sizes.size(), 1u) << "painted at " << text(QRect(QPoint(), painted.sizes.front()))
                                      << " before " << text(QRect(QPoint(), painted.sizes.back()));
  EXPECT_EQ(painted.sizes.back(), p.client.size()) << "client " << text(p.client);
}

// Each paint of the widgets of a form's window as it came: whether the window was active then,
// and whether the widget painted had the keyboard focus.
class PaintsOfAWindow : public QObject {
 public:
  explicit PaintsOfAWindow(std::string form) : form_(std::move(form)) {
    QApplication::instance()->installEventFilter(this);
  }
  struct Paint {
    const QWidget* widget;
    bool active, focused;
  };
  std::vector<Paint> paints;
  int of(const QWidget* w) const {
    return static_cast<int>(
        std::count_if(paints.begin(), paints.end(), [w](const Paint& p) { return p.widget == w; }));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() != QEvent::Paint || !watched->isWidgetType()) return false;
    auto* w = static_cast<QWidget*>(watched);
    const auto* window = dynamic_cast<const shell::FormWindow*>(w->window());
    if (window && window->formName() == form_) paints.push_back({w, window->isActiveWindow(), w->hasFocus()});
    return false;
  }

 private:
  std::string form_;
};

// The window manager makes a window active as it opens: the window is painted once, already
// active, its focus frame drawn with the rest, not painted and then again for the focus. A window
// the window manager leaves inactive is painted all the same.
TEST_F(Desk, AWindowThatOpensIsPaintedOnceWithItsFocusShown) {
  start(base::Date{2024, 3, 20});
  wait(300);
  const std::string name = "Mouvements";
  qint64 activated = 0;
  {
    const PaintsOfAWindow painted(name);
    shell->input([name] { rt().event([name] { rt().form(name).Show(); }); });
    QElapsedTimer opening;
    opening.start();
    shell::FormWindow* w = shell->windowOf(name);
    ASSERT_NE(w, nullptr);
    while (painted.paints.empty() && opening.elapsed() < 5000) wait(5);
    // The yardstick of the opening below: the same window painted, made active, on this machine
    // as busy as it is now.
    activated = opening.elapsed();
    wait(600);
    ASSERT_TRUE(w->isActiveWindow());
    const QWidget* focus = w->focusWidget();
    ASSERT_NE(focus, nullptr);
    ASSERT_FALSE(painted.paints.empty()) << "never painted";
    EXPECT_TRUE(painted.paints.front().active) << "painted before it was made active";
    EXPECT_EQ(painted.of(focus), 1) << focus->metaObject()->className() << " painted again";
    for (const auto& p : painted.paints) {
      if (p.widget == focus) {
        EXPECT_TRUE(p.focused) << "painted without its focus";
      }
    }
  }
  // Hidden, then shown again with its activation kept from it (as a window manager that gives
  // the focus late, or never): painted all the same, after a short wait.
  shell->input([name] { rt().event([name] { rt().form(name).Hide(); }); });
  wait(200);
  struct NoActivation : QObject {
    bool eventFilter(QObject* watched, QEvent* e) override {
      return e->type() == QEvent::WindowActivate && dynamic_cast<shell::FormWindow*>(watched);
    }
  } noActivation;
  QApplication::instance()->installEventFilter(&noActivation);
  const PaintsOfAWindow painted(name);
  QElapsedTimer clock;
  clock.start();
  shell->input([name] { rt().event([name] { rt().form(name).Show(); }); });
  while (painted.paints.empty() && clock.elapsed() < 10000) wait(5);
  const qint64 unactivated = clock.elapsed();
  QApplication::instance()->removeEventFilter(&noActivation);
  ASSERT_FALSE(painted.paints.empty()) << "never painted";
  // Its own short wait, not a wait for something slower (the second the opening takes to settle):
  // within a few times the opening made active, plus that wait.
  EXPECT_LE(unactivated, 3 * (activated + shell::FormWindow::ActivationWaitMs))
      << "painted after " << unactivated << " ms, made active after " << activated << " ms";
}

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
    // Right of the three months, no strip of a fourth shows.
    auto& planner = rt().form<app::Agenda>();
    const QRect right(QPoint(shell::toPixels(3 * app::Agenda::MonthWidth), 0),
                      QPoint(main->canvas()->width() - 1, main->canvas()->height() - 1));
    for (int i = 0; i < 14; ++i)
      for (forms::Control* c : {static_cast<forms::Control*>(&planner.Grid1(i)),
                                static_cast<forms::Control*>(&planner.Label1(i))}) {
        shell::ControlView* v = main->viewOf(c);
        if (v && v->widget() && v->widget()->isVisible()) {
          EXPECT_FALSE(v->widget()->geometry().intersects(right))
              << c->name() << "(" << i << ") at " << text(v->widget()->geometry());
        }
      }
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

TEST_F(Desk, AMessageBoxShowsItsWholeTitle) {
  // The window manager writes the title in its title font (openbox: sans 8 bold) beside the
  // window's icon and buttons, each about as wide as the title bar is high: a short question
  // under a long title must not cut it ("Suppression d…nimal identifié").
  const QRect area = workArea();
  start(base::Date{2024, 3, 20});
  answerer.stop();
  const std::string title = "Suppression d'un animal identifié";
  Placed seen;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&seen] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    const Placed p = where(*box);
    if (!p.framed) return;
    seen = p;
    box->defaultButton()->click();
  });
  look.start(50);
  shell->input([&title] {
    rt().event([&title] {
      forms::MsgBox("Supprimer ?", forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2,
                    title);
    });
  });
  look.stop();
  ASSERT_TRUE(seen.framed);
  EXPECT_TRUE(area.contains(seen.frame)) << text(seen.frame);
  QFont font("Sans");
  font.setPointSize(8);
  font.setBold(true);
  const int titleBar = seen.client.top() - seen.frame.top();
  const int needed = QFontMetrics(font).horizontalAdvance(QString::fromStdString(title)) + 4 * titleBar;
  EXPECT_GE(seen.frame.width(), needed) << "frame " << text(seen.frame);
}

// The list of the cows in lactation keeps itself on top of the milk register that opens it: the
// register's entry modes, its "Troupeau" button and the title row of the animals chosen stay in
// view beside it, where a click chooses them.
TEST_F(Desk, TheListOfTheCowsInLactationLeavesTheMilkEntryModesInView) {
  const QRect area = workArea();
  shell::FormWindow* register_ = milkRegisterWithItsHerdList(area);
  ASSERT_NE(register_, nullptr);
  forms::Form& milk = rt().form("Lait");
  forms::Control* herd = milk.findControl("Command0", 0);  // "Troupeau"
  shell::FormWindow* list = shell->windowOf("Lait_ListeTroupeau");
  ASSERT_NE(list, nullptr);
  const Placed listed = settle(*list, area);
  wait(500);
  ASSERT_TRUE(listed.framed);
  EXPECT_TRUE(area.contains(listed.frame)) << "list " << text(listed.frame);
  const std::pair<std::string, forms::Control*> inView[] = {
      {"\"Troupeau\"", herd},
      {"the animals chosen", milk.findControl("Grid2")},
      {"\"Saisie groupée\"", milk.findControl("Option1", 0)},
      {"\"Saisie individuelle\"", milk.findControl("Option1", 1)},
      {"\"Saisie individuelle (Qté)\"", milk.findControl("Option1", 2)}};
  for (const auto& [what, c] : inView) {
    shell::ControlView* v = c ? register_->viewOf(c) : nullptr;
    ASSERT_TRUE(v && v->widget()) << what;
    QWidget* widget = v->widget();
    // Its top, a row high (the title row of the grid).
    const QRect shown(widget->mapToGlobal(QPoint(0, 0)),
                      QSize(widget->width(), std::min(widget->height(), 20)));
    EXPECT_FALSE(listed.frame.intersects(shown))
        << what << " at " << text(shown) << " under the list " << text(listed.frame);
    EXPECT_TRUE(area.intersects(shown)) << what << " at " << text(shown) << " off the screen";
  }
  shell->input([&milk] { rt().event([&milk] { milk.Unload(); }); });
}

// A small window, as the calving's questions come from: a box higher than the window.
class SmallWindowForm : public forms::Form {
 public:
  static constexpr const char* FormName = "DeskSmallWindow";
  SmallWindowForm() : Form(FormName) { move(0, 0, 3000, 300); }
};

// A box the window manager would centre over a small window, at the top of the screen or at its
// foot, opens with its frame (title bar included) whole on the screen, over that window.
TEST_F(Desk, AMessageBoxOverASmallWindowOpensWithItsTitleBarOnTheScreen) {
  const QRect area = workArea();
  start(base::Date{2024, 3, 20});
  answerer.stop();
  if (!rt().isRegistered(SmallWindowForm::FormName))
    rt().registerForm(SmallWindowForm::FormName, [] { return std::make_unique<SmallWindowForm>(); });
  const std::pair<int, int> places[] = {{0, 0}, {6000, 0}, {100000, 100000}};
  for (const auto& place : places) {
    const int left = place.first, top = place.second;
    SCOPED_TRACE("window at " + std::to_string(left) + "," + std::to_string(top));
    shell->input([left, top] {
      rt().event([left, top] {
        forms::Form& f = rt().form(SmallWindowForm::FormName);
        f.move(left, top, 3000, 300);
        f.Show();
      });
    });
    shell::FormWindow* w = shell->windowOf(SmallWindowForm::FormName);
    ASSERT_NE(w, nullptr);
    const Placed window = settle(*w, area);
    ASSERT_TRUE(window.framed);
    Placed seen;
    QElapsedTimer framed;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || !box->isVisible()) return;
      const Placed p = where(*box);
      if (!p.framed) return;
      // Once framed, its opening (a second and a half, while the window manager and the program
      // may still move it: on a busy machine the window just shown again is believed for a while
      // at the screen's corner) and the time a person takes to reach for the title bar.
      if (!framed.isValid()) framed.start();
      if (framed.elapsed() < 2000) return;
      seen = p;
      box->defaultButton()->click();
    });
    look.start(50);
    shell->input([] {
      rt().event([] {
        forms::MsgBox(
            "Attention ! Sans Poids de naissance certaines opérations seront impossibles\r"
            "Confirmer l'enregistrement sans Poids de naissance ?\rUne troisième ligne\rEt une quatrième",
            forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2, "Poids de Naissance");
      });
    });
    look.stop();
    ASSERT_TRUE(seen.framed);
    EXPECT_TRUE(area.contains(seen.frame)) << "box " << text(seen.frame) << ", screen " << text(area);
    EXPECT_TRUE(seen.frame.intersects(window.frame))
        << "box " << text(seen.frame) << " away from its window " << text(window.frame);
    shell->input([] { rt().event([] { rt().form(SmallWindowForm::FormName).Hide(); }); });
  }
  shell->input([] { rt().event([] { rt().form(SmallWindowForm::FormName).Unload(); }); });
}

// What a message box's text was given and what it takes, once the window manager has had its
// last word on the box's size; the box is then answered with its default button.
struct BoxText {
  QString text;
  QSize label, needed;
  bool seen = false;
  // The widest of the lines the label lays its text out in at its width, and that width; the
  // frame of the box (the window manager's, title bar included).
  int widestLine = 0, room = 0;
  QRect frame;
};

// Runs `ask` (which shows one message box) as the program's handler and reads its text's room.
// `beforeLook` runs when the box is up, before the X tools are asked about it.
BoxText boxText(shell::Shell& shell, const std::function<void()>& ask,
                const std::function<void()>& beforeLook = {}) {
  BoxText shown;
  int framedTicks = 0;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    if (beforeLook) beforeLook();
    if (!where(*box).framed || ++framedTicks < 5) return;
    if (const auto* label = box->findChild<QLabel*>("qt_msgbox_label")) {
      // As read: the joiners keep a path whole, the breaks let a long one go on the next line.
      shown.text = label->text().remove(QChar(0x2060)).remove(QChar(0x200B));
      shown.room = label->contentsRect().width();
      QTextLayout layout(label->text(), label->font());
      QTextOption option;
      option.setWrapMode(label->wordWrap() ? QTextOption::WordWrap : QTextOption::NoWrap);
      layout.setTextOption(option);
      layout.beginLayout();
      for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(shown.room);
        shown.widestLine = std::max(shown.widestLine, static_cast<int>(std::ceil(line.naturalTextWidth())));
      }
      layout.endLayout();
      shown.frame = where(*box).frame;
      shown.label = label->size();
      // A wrapped text takes the height it needs at the label's width; an unwrapped one its size.
      shown.needed = label->wordWrap() ? QSize(0, label->heightForWidth(label->width())) : label->sizeHint();
      shown.seen = true;
    }
    box->defaultButton()->click();
  });
  look.start(50);
  shell.input([&ask] { rt().event(ask); });
  return shown;
}

std::string text(const QSize& s) { return std::to_string(s.width()) + "x" + std::to_string(s.height()); }

// The label of a message box has the room its text takes, at any scale of the desktop (ctest runs
// these tests at 150 % too, where a box of an odd number of screen pixels used to come out a pixel
// short and lose the foot of its last line: the underscore of "Aide_générale.pdf", the tails of g).
void expectWhole(const BoxText& shown) {
  ASSERT_TRUE(shown.seen);
  EXPECT_GE(shown.label.height(), shown.needed.height())
      << "label " << text(shown.label) << ", text " << text(shown.needed) << ": " << shown.text.toStdString();
  EXPECT_GE(shown.label.width(), shown.needed.width())
      << "label " << text(shown.label) << ", text " << text(shown.needed) << ": " << shown.text.toStdString();
}

TEST_F(Desk, TheHelpGivesTheManualsPathTidyAndWhole) {
  // When nothing on the computer opens the manual, the message gives its path as a person would
  // type it: the folder share beside the program's, not bin/../share.
  start(base::Date{2024, 3, 20});
  answerer.stop();
  const std::filesystem::path program =
      std::filesystem::temp_directory_path() / ("telmaro-desk-program-" + std::to_string(getpid()));
  std::filesystem::create_directories(program / "bin");
  std::filesystem::create_directories(program / "share" / "telmaro");
  std::ofstream(program / "share" / "telmaro" / "Aide_générale.pdf", std::ios::binary) << "%PDF-1.4\n";
  rt().setDeliveredFolder(program / "bin" / ".." / "share" / "telmaro");
  const QByteArray path = qgetenv("PATH");
  qputenv("PATH", QByteArray::fromStdString((program / "bin").string()));  // no opener there
  // Once the box is up the opener was looked for; the X tools are wanted again.
  const BoxText shown = boxText(
      *shell, [] { ui::HelpMenu(); }, [&path] { qputenv("PATH", path); });
  qputenv("PATH", path);
  rt().setDeliveredFolder({});
  std::filesystem::remove_all(program);
  expectWhole(shown);
  EXPECT_EQ(shown.text.toStdString(), "Le manuel d'utilisation n'a pas pu être ouvert :\n" +
                                          (program / "share" / "telmaro" / "Aide_générale.pdf").string());
}

TEST_F(Desk, AMessageBoxDrawsItsWholeText) {
  start(base::Date{2024, 3, 20});
  answerer.stop();
  // One to four lines, short and long (the longest wraps): boxes of every height and of many
  // widths, each ending in letters that reach below the line.
  const char* texts[] = {
      "Rien en fichier pour cette période_g",
      "Le manuel d'utilisation n'a pas pu être ouvert :\r/home/ferme/TELMARO/Aide_générale.pdf",
      "Le manuel d'utilisation est introuvable :\r/tmp/Aide_générale.pdf",
      "Attention ! Sans Poids de naissance certaines opérations seront impossibles\r"
      "Confirmer l'enregistrement sans Poids de naissance ?\rgg_pp",
      "NUMERO NATIONAL D'IDENTIFICATION\rNuméro invalide\rEnregistrement impossible\rgg_pp",
      "Le manuel d'utilisation n'a pas pu être ouvert, car aucun programme de cet ordinateur n'ouvre "
      "les fichiers PDF ; ouvrez-le vous-même depuis son dossier : /home/ferme/TELMARO/Aide_générale.pdf",
  };
  for (const char* t : texts) {
    SCOPED_TRACE(t);
    expectWhole(
        boxText(*shell, [t] { forms::MsgBox(t, forms::mb::OKOnly + forms::mb::Exclamation, "Aide"); }));
  }
}

// The question of a set-up asked on a folder that holds a farm, its path two hundred characters
// long: the path is shown whole, broken after a '/' where a line ends, no line wider than the box's
// text, and the box stands inside the screen.
TEST_F(Desk, AMessageBoxKeepsALongPathWholeOnTheScreen) {
  start(base::Date{2024, 3, 20});
  answerer.stop();
  std::string path = "/home/eleveur/Documents/exploitation-laitiere-du-haut-bocage";
  for (const char* more : {"/sauvegardes-completes-de-l-annee-2024", "/donnees-du-troupeau-et-des-parcelles",
                           "/copie-de-la-cle-usb-du-controle-laitier", "/registres-2024", "/TELMARO-V2"})
    path += more;
  ASSERT_GE(path.size(), 200u);
  const std::string question =
      "DOSSIER DÉJÀ UTILISÉ\rLe fichier Init.fic demande de préparer le dossier de données " + path +
      " comme au premier démarrage, mais ce dossier contient déjà les enregistrements d'une exploitation.\r"
      "Effacer ces enregistrements et préparer le dossier ?";
  const BoxText shown = boxText(*shell, [&question] {
    forms::MsgBox(question, forms::mb::YesNo + forms::mb::Question + forms::mb::DefaultButton2,
                  "Premier démarrage");
  });
  expectWhole(shown);
  EXPECT_TRUE(shown.text.contains(QString::fromStdString(path))) << shown.text.toStdString();
  EXPECT_LE(shown.widestLine, shown.room) << "a line runs past the box's edge";
  EXPECT_TRUE(workArea().contains(shown.frame))
      << "box " << text(shown.frame) << ", screen " << text(workArea());
}

// A chart of a lactation's size, in the desktop's own fonts.
class LactationChartForm : public forms::Form {
 public:
  static constexpr const char* FormName = "DeskLactationChart";
  forms::Chart& chart = add<forms::Chart>("Graph1");
  LactationChartForm() : Form(FormName) {
    move(0, 0, 7700, 5000);
    chart.move(120, 120, 7455, 4815);
    chart.kind = forms::Chart::Line;
    chart.title = "Lait par Jour";
    chart.xTitle = "N° Contrôle";
    chart.series = {{"Animal", {}}, {"Troupeau", {}}};
    for (int n = 8; n <= 23; ++n) {  // sixteen controls of the herd's year
      chart.labels.push_back(std::to_string(n));
      chart.series[0].values.push_back(20 + n % 4);
      chart.series[1].values.push_back(23 + n % 4);
    }
  }
};

TEST_F(Desk, ALactationChartWritesEveryControlNumberWhole) {
  start(base::Date{2024, 3, 20});
  if (!rt().isRegistered(LactationChartForm::FormName))
    rt().registerForm(LactationChartForm::FormName, [] { return std::make_unique<LactationChartForm>(); });
  shell->input([] { rt().event([] { rt().form(LactationChartForm::FormName).Show(); }); });
  auto* f = dynamic_cast<LactationChartForm*>(rt().find(LactationChartForm::FormName));
  ASSERT_NE(f, nullptr);
  shell::FormWindow* w = shell->windowOf(LactationChartForm::FormName);
  ASSERT_NE(w, nullptr);
  shell::ControlView* v = w->viewOf(&f->chart);
  auto* view = v ? qobject_cast<QChartView*>(v->widget()) : nullptr;
  ASSERT_NE(view, nullptr);
  wait(300);
  view->grab();  // laid out as drawn
  QStringList written;
  for (QGraphicsItem* item : view->scene()->items())
    if (auto* t = dynamic_cast<QGraphicsTextItem*>(item)) written << t->toPlainText();
  for (const std::string& l : f->chart.labels)
    EXPECT_TRUE(written.contains(QString::fromStdString(l)))
        << l << " not in " << written.join(" ").toStdString();
  shell->input([f] { f->Unload(); });
}

#ifdef TELMARO_DESK_XCB
// The program asks the X server for the presses of the display (raw key and button presses, no
// more) only while a window it asked for is at stake, and hears them for real then: a click on
// the main window's title bar, pressed through the X server just after the program opened a
// window over it, is taken by the window manager, reaches no window of the program, and is the
// person's choice of the main window all the same (unheard, the program would have given the
// keyboard back to the window it opened). At rest the server is asked for nothing.
TEST_F(Desk, ThePressesOfTheDisplayAreHeardOnlyWhileAWindowAskedForIsAtStake) {
  start({2024, 3, 20});
  const QRect area = workArea();
  shell::FormWindow* agenda = shell->windowOf(app::StartupForm);
  ASSERT_NE(agenda, nullptr);
  settle(*agenda, area);
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  ASSERT_TRUE(x11 && x11->connection());
  ASSERT_TRUE(shell->rawPressesWatched()) << "the X server gives no raw presses";
  const auto selected = [x11] { return desk::rawPressesSelected(x11->connection()); };
  constexpr std::uint32_t Presses = (1u << 13) | (1u << 15);  // RawKeyPress, RawButtonPress
  wait(shell::Shell::StakeMs + 500);                          // the main window's own opening is settled
  EXPECT_EQ(selected(), std::optional<std::uint32_t>(0)) << "asked for presses at rest";

  shell->input([] { rt().event([] { rt().form("PropAnimRaces").Show(); }); });
  shell::FormWindow* races = shell->windowOf("PropAnimRaces");
  ASSERT_NE(races, nullptr);
  const Placed over = settle(*races, area);
  forms::Form* main = rt().find(app::StartupForm);
  ASSERT_EQ(rt().activeForm(), rt().find("PropAnimRaces"));
  EXPECT_EQ(selected(), std::optional<std::uint32_t>(Presses));
  // The main window's title bar, beside the window opened over it.
  const Placed below = where(*agenda);
  ASSERT_TRUE(over.framed && below.framed);
  ASSERT_GT(below.frame.right() - over.frame.right(), 40) << "the window opened covers the main title bar";
  const int x = (over.frame.right() + below.frame.right()) / 2;
  const int y = (below.frame.top() + below.client.top()) / 2;
  ASSERT_TRUE(desk::clickThroughServer(x, y)) << "the X server has no XTEST";
  QElapsedTimer clock;
  clock.start();
  while (rt().activeForm() != main && clock.elapsed() < 3000) wait(50);
  EXPECT_EQ(rt().activeForm(), main) << "the click on the title bar was not heard";
  // Once settled, the server is asked for nothing again.
  wait(shell::Shell::StakeMs + 500);
  EXPECT_EQ(selected(), std::optional<std::uint32_t>(0)) << "still asked for presses once settled";
  finish();
}

// A busy machine: the program asks for a window, and before the window manager has even shown
// it, the farmer clicks the title bar of the window the desktop still has active (a list opened
// before). The window manager has no activation to make for that click, yet it is the farmer's
// choice: that window is the active one at once, and stays so once the window asked for has come
// (beneath it), for the program and for the X server.
TEST_F(Desk, AClickOnTheActiveWindowsTitleBarWinsOverAWindowStillOnItsWay) {
  start({2024, 3, 20});
  const QRect area = workArea();
  shell->input([] { rt().event([] { rt().form("PropAnimEspèces").Show(); }); });
  shell::FormWindow* species = shell->windowOf("PropAnimEspèces");
  ASSERT_NE(species, nullptr);
  const Placed placed = settle(*species, area);
  QElapsedTimer clock;
  clock.start();
  while (!species->isActiveWindow() && clock.elapsed() < 3000) wait(50);
  ASSERT_TRUE(species->isActiveWindow());
  ASSERT_TRUE(placed.framed);
  ASSERT_TRUE(shell->rawPressesWatched()) << "the X server gives no raw presses";
  forms::Form* list = rt().find("PropAnimEspèces");
  // The middle of its title bar.
  const int x = placed.frame.center().x(), y = (placed.frame.top() + placed.client.top()) / 2;

  const pid_t manager = g_desktop->manager();
  ASSERT_GT(manager, 0);
  ASSERT_EQ(kill(manager, SIGSTOP), 0);  // the window manager, busy
  shell->input([] { rt().event([] { rt().form("PropAnimRaces").Show(); }); });
  forms::Form* races = rt().find("PropAnimRaces");
  const bool asked = races && rt().activeForm() == races;
  wait(200);
  const bool clicked = desk::clickThroughServer(x, y);
  wait(500);  // the program hears the press
  const forms::Form* chosen = rt().activeForm();
  ASSERT_EQ(kill(manager, SIGCONT), 0);
  ASSERT_TRUE(asked) << "the window was not asked for";
  ASSERT_TRUE(clicked) << "the X server has no XTEST";
  EXPECT_EQ(chosen, list) << "the click on the active window's title bar was not heard";

  // The window asked for comes, late: the list keeps the keyboard.
  shell::FormWindow* racesWindow = shell->windowOf("PropAnimRaces");
  ASSERT_NE(racesWindow, nullptr);
  settle(*racesWindow, area);
  wait(1500);
  EXPECT_EQ(rt().activeForm(), list);
  EXPECT_TRUE(species->isActiveWindow());
  EXPECT_TRUE(races->visible());
  finish();
}

TEST_F(Desk, AWindowDroppedPartlyOffTheScreenStaysWhereItWasDropped) {
  const QRect area = workArea();
  // Every window opens at the top-left corner, over the one it came from: the farmer drags it
  // aside, even partly off the screen, to see what it covers, and it stays there; opened again,
  // it comes back with its title bar on the screen.
  struct Case {
    base::Date day;
    const char* window;
    int right, down;  // how far the frame is dropped past the screen's right and bottom edges
  };
  const Case cases[] = {
      {{2024, 1, 10}, "Identification", 300, 0},
      {{2024, 6, 20}, "Identification", 0, 200},
      {{2024, 12, 28}, app::StartupForm, 400, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.window) + " on " + std::to_string(c.day.month) + "/" +
                 std::to_string(c.day.year));
    start(c.day);
    const std::string name = c.window;
    if (name != app::StartupForm) shell->input([name] { rt().event([name] { rt().form(name).Show(); }); });
    shell::FormWindow* w = shell->windowOf(name);
    ASSERT_NE(w, nullptr);
    const Placed opened = settle(*w, area);
    ASSERT_TRUE(opened.framed);
    EXPECT_TRUE(area.contains(opened.frame)) << "opened at " << text(opened.frame);
    // A person drags a window once it has opened; on a loaded machine the opening takes longer.
    QElapsedTimer opening;
    opening.start();
    while (!w->settled() && opening.elapsed() < 10000) wait(50);
    ASSERT_TRUE(w->settled());
    const QPoint drop(area.right() + 1 - opened.frame.width() + c.right,
                      area.bottom() + 1 - opened.frame.height() + c.down);
    // The window manager may still be busy with the new window: the drag is made again until
    // the window is seen where it was dropped (or the time is up).
    QElapsedTimer clock;
    clock.start();
    do {
      ASSERT_TRUE(dragTo(*w, drop.x(), drop.y()));
      wait(200);
    } while (where(*w).frame.topLeft() != drop && clock.elapsed() < 2500);
    ASSERT_EQ(where(*w).frame.topLeft(), drop) << "the window manager did not move the window";
    wait(1500);
    const Placed dropped = where(*w);
    EXPECT_EQ(dropped.frame.topLeft(), drop)
        << "dropped at " << drop.x() << "," << drop.y() << ", now " << text(dropped.frame);
    // The program then keeps the window on top: a new native window, standing where the old one
    // was dropped.
    shell->input([name] { rt().event([name] { rt().form(name).setKeepOnTop(true); }); });
    clock.restart();
    while (!where(*w).framed && clock.elapsed() < 4000) wait(100);
    wait(1000);
    const Placed onTop = where(*w);
    EXPECT_EQ(onTop.frame.topLeft(), drop)
        << "kept on top at " << text(onTop.frame) << ", dropped at " << drop.x() << "," << drop.y();
    if (name != app::StartupForm) {
      // Opened again, from where it was left: its title bar is on the screen.
      shell->input([name] { rt().event([name] { rt().form(name).Hide(); }); });
      wait(200);
      shell->input([name] { rt().event([name] { rt().form(name).Show(); }); });
      const Placed again = settle(*w, area);
      EXPECT_TRUE(area.contains(again.frame)) << "opened again at " << text(again.frame);
    }
    finish();
  }
}

// ---- keys pressed on the desktop's keyboard ---------------------------------------------------

// X key symbols of the keys the tests press.
constexpr std::uint32_t KeyTab = 0xff09, KeyRight = 0xff53, KeySpace = 0x20;

// The key of `keysym` pressed on the desktop's keyboard (through the X server): it goes to the
// window the desktop gives the keyboard to, whatever the program believes.
void press(std::uint32_t keysym) {
  ASSERT_TRUE(desk::symbolThroughServer(keysym)) << "the X server has no XTEST";
  wait(120);
}

// Typed on the keyboard with an insemination chosen, the event date lands whole in the event
// window: the bull picker does not come at the first digit to take the others, it comes once the
// box is left (Tab); the event is saved on the day typed, with its dates.
TEST_F(Desk, AnEventDateTypedOnTheKeyboardLandsWhole) {
  const QRect area = workArea();
  start({2024, 3, 20}, std::filesystem::path(TELMARO_SOURCE_DIR) / "tests/journeys/repro/data/calving");
  // The herd's reference values are read afresh at each choice: 280 days of gestation, 20 to a
  // return to heat.
  std::filesystem::create_directories(folder / "Propos/Animaux");
  std::ofstream(folder / "Propos/Animaux/PropLait.fic", std::ios::binary)
      << "280,365,15,250,300,400,305,20\r\n";
  ASSERT_TRUE(eventWindowOfTheFirstAnimal(area)) << "the event window never got the keyboard";
  forms::Form& entry = *rt().find("Repro_Saisie");
  auto* insemination = dynamic_cast<forms::OptionButton*>(entry.findControl("Option1", 2));
  auto* date = dynamic_cast<forms::MaskEdBox*>(entry.findControl("MaskEdBoxDate", 0));
  forms::Control* save = entry.findControl("Command1", 0);
  ASSERT_TRUE(insemination && date && save);
  ASSERT_EQ(entry.activeControl(), entry.findControl("Option1", 1));
  // Space on "Chaleurs", the arrow to "Insémination", Tab to the date.
  press(KeySpace);
  press(KeyRight);
  ASSERT_TRUE(waitFor([insemination] { return insemination->value(); })) << "the arrow chose no insemination";
  EXPECT_FALSE(rt().isLoaded("Repro_ListeTaureaux")) << "the arrow opened the picker";
  press(KeyTab);
  ASSERT_TRUE(waitFor([&entry, date] { return entry.activeControl() == date; }))
      << "Tab did not reach the date";
  EXPECT_EQ(date->text(), "20/03/2024");
  for (const char digit : std::string("15032024")) press(static_cast<std::uint32_t>(digit));
  ASSERT_TRUE(waitFor([date] { return date->text() == "15/03/2024"; })) << "the date reads " << date->text();
  wait(500);
  EXPECT_TRUE(holdsTheKeyboard("Repro_Saisie")) << "the keyboard left the event window";
  EXPECT_EQ(entry.activeControl(), date);
  EXPECT_FALSE(rt().isLoaded("Repro_ListeTaureaux")) << "the picker came in the middle of the date";
  auto text = [&entry](int i) {
    return static_cast<forms::MaskEdBox*>(entry.findControl("MaskEdBoxDate", i))->text();
  };
  EXPECT_EQ(text(1), "04/04/2024");
  EXPECT_EQ(text(2), "20/12/2024");
  // Leaving the date brings the picker forward with the keyboard.
  press(KeyTab);
  EXPECT_TRUE(waitFor([] { return holdsTheKeyboard("Repro_ListeTaureaux"); })) << "no picker";
  EXPECT_EQ(date->text(), "15/03/2024");
  // The picker that has the keys stands beside the event window kept on top, not beneath it.
  shell::FormWindow* picker = shell->windowOf("Repro_ListeTaureaux");
  shell::FormWindow* event = shell->windowOf("Repro_Saisie");
  ASSERT_TRUE(picker && event);
  const Placed beside = settle(*picker, area), kept = settle(*event, area);
  EXPECT_FALSE(beside.frame.intersects(kept.frame))
      << "the picker at " << ::text(beside.frame) << " lies beneath the event window at "
      << ::text(kept.frame);
  shell->input([save] { rt().click(*save); });
  ASSERT_TRUE(waitFor([] { return !rt().isLoaded("Repro_Saisie"); })) << "not saved";
  std::ifstream saved(folder / "Sanitaire/Repro.fic", std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
  ASSERT_GE(bytes.size(), 1504u);
  EXPECT_EQ(bytes.substr(1474, 30), "15/03/202404/04/202420/12/2024");
  finish();
}

// Wherever the farmer dragged the event window, the bull list comes up beside it where it stands,
// on a side of the screen with room (here its left, the right edge being too near): never beneath
// the event window kept on top, where the list would have the keys out of sight.
TEST_F(Desk, TheBullListComesUpBesideTheEventWindowWhereItWasDragged) {
  const QRect area = workArea();
  start({2024, 3, 20}, std::filesystem::path(TELMARO_SOURCE_DIR) / "tests/journeys/repro/data/calving");
  ASSERT_TRUE(eventWindowOfTheFirstAnimal(area)) << "the event window never got the keyboard";
  shell::FormWindow* event = shell->windowOf("Repro_Saisie");
  ASSERT_NE(event, nullptr);
  const Placed opened = settle(*event, area);
  ASSERT_TRUE(opened.framed);
  QElapsedTimer clock;
  clock.start();
  while (!event->settled() && clock.elapsed() < 10000) wait(50);
  ASSERT_TRUE(event->settled());
  // Dropped against the screen's right edge, a little down: no room left at its right.
  const QPoint drop(area.right() + 1 - opened.frame.width(), area.top() + 200);
  clock.restart();
  do {
    ASSERT_TRUE(dragTo(*event, drop.x(), drop.y()));
    wait(200);
  } while (where(*event).frame.topLeft() != drop && clock.elapsed() < 2500);
  ASSERT_EQ(where(*event).frame.topLeft(), drop) << "the window manager did not move the window";
  // The arrow to "Insémination", then Space: what a click does, the list with the keys.
  ASSERT_TRUE(waitFor([] { return holdsTheKeyboard("Repro_Saisie"); }));
  press(KeyRight);
  press(KeySpace);
  ASSERT_TRUE(waitFor([] { return holdsTheKeyboard("Repro_ListeTaureaux"); })) << "no picker";
  shell::FormWindow* picker = shell->windowOf("Repro_ListeTaureaux");
  ASSERT_NE(picker, nullptr);
  const Placed beside = settle(*picker, area), kept = where(*event);
  EXPECT_EQ(kept.frame.topLeft(), drop) << "the event window moved";
  EXPECT_TRUE(area.contains(beside.frame))
      << "the picker at " << ::text(beside.frame) << " is off the screen";
  EXPECT_FALSE(beside.frame.intersects(kept.frame))
      << "the picker at " << ::text(beside.frame) << " lies beneath the event window at "
      << ::text(kept.frame);
  shell->input([] { rt().event([] { rt().form("Repro_Saisie").Unload(); }); });
  finish();
}

// The arrows pressed on the keyboard walk the milk register's entry choices: the list of the
// animals in lactation stays open with its rows selected, and the keyboard in the register, until
// Space opens the entry.
TEST_F(Desk, TheArrowsWalkTheMilkEntryChoicesWithTheListOpen) {
  ASSERT_NE(milkRegisterWithItsHerdList(workArea()), nullptr);
  forms::Form& milk = rt().form("Lait");
  ASSERT_TRUE(waitFor([] { return holdsTheKeyboard("Lait_ListeTroupeau"); }));
  auto* list = dynamic_cast<forms::FlexGrid*>(rt().find("Lait_ListeTroupeau")->findControl("Grid1"));
  ASSERT_NE(list, nullptr);
  shell->input([list] { rt().gridSelect(*list, 3, 4, 1); });
  shell->input([list] { rt().mouseDown(*list, forms::RightButton); });
  shell->input([list] { rt().gridSelect(*list, 1, 2, 1); });
  forms::Control* first = milk.findControl("Option1", 0);
  ASSERT_NE(first, nullptr);
  shell->input([first] { rt().focus(*first); });
  ASSERT_TRUE(waitFor([] { return holdsTheKeyboard("Lait"); })) << "the register never got the keyboard";
  const auto chosen = [&milk](int i) {
    return static_cast<forms::OptionButton*>(milk.findControl("Option1", i))->value();
  };
  for (const int to : {1, 2, 0}) {
    SCOPED_TRACE("to " + std::to_string(to));
    press(KeyRight);
    ASSERT_TRUE(waitFor([&] { return chosen(to); })) << "the arrow did not choose";
    wait(300);
    EXPECT_TRUE(holdsTheKeyboard("Lait")) << "the keyboard left the register";
    EXPECT_EQ(milk.activeControl(), milk.findControl("Option1", to));
    ASSERT_TRUE(rt().isLoaded("Lait_ListeTroupeau")) << "the list was closed";
    EXPECT_EQ(std::min(list->row(), list->rowSel()), 1);
    EXPECT_EQ(std::max(list->row(), list->rowSel()), 2);
    EXPECT_FALSE(rt().isLoaded("Lait_Saisie"));
  }
  press(KeySpace);
  EXPECT_TRUE(waitFor([] { return rt().isLoaded("Lait_Saisie") && !rt().isLoaded("Lait_ListeTroupeau"); }));
  shell->input([&milk] { rt().event([&milk] { milk.Unload(); }); });
  finish();
}
#endif

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  desk::XDesktop desktop;
  std::string why;
  if (QStandardPaths::findExecutable("xwininfo").isEmpty())
    why = "xwininfo is not installed (tools/install-deps installs it)";
  if (!why.empty() || !desktop.start(ScreenWidth, ScreenHeight, why)) {
    std::printf("SKIPPED: %s\n", why.c_str());
    return 77;
  }
  qputenv("QT_QPA_PLATFORM", "xcb");
  g_desktop = &desktop;
  int code = 0;
  {
    QApplication app(argc, argv);
    shell::useProgramStyle();
    QApplication::setQuitOnLastWindowClosed(false);
    shell::speakFrench();
    code = RUN_ALL_TESTS();
  }
  return code;
}
