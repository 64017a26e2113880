#include "desk/desk_driver.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QThread>
#include <QWindow>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <tuple>
#include <xcb/xcb.h>

#include "app/program.h"
#include "desk/window_manager.h"
#include "forms/forms.h"
#include "shell/form_window.h"
#include "shell/print_job.h"
#include "shell/qt_bridge.h"
#include "shell/shell.h"

namespace desk {

using forms::rt;

namespace {

xcb_connection_t* xConnection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The window that holds the keyboard for the X server (0 when none does). A round trip: every
// request sent before it has been carried out.
std::uint32_t xFocus() {
  xcb_connection_t* c = xConnection();
  if (!c) return 0;
  xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr);
  const std::uint32_t focus = reply ? reply->focus : 0;
  std::free(reply);
  return focus;
}

QMessageBox::StandardButton buttonOf(int answer) {
  namespace mb = forms::mb;
  switch (answer) {
    case mb::OK: return QMessageBox::Ok;
    case mb::Cancel: return QMessageBox::Cancel;
    case mb::Abort: return QMessageBox::Abort;
    case mb::Retry: return QMessageBox::Retry;
    case mb::Ignore: return QMessageBox::Ignore;
    case mb::Yes: return QMessageBox::Yes;
    case mb::No: return QMessageBox::No;
    default: return QMessageBox::NoButton;
  }
}

// How long the screen must stand still; how long the window manager is given to put the keyboard
// on a window, and at most.
constexpr int StillPolls = 5, PollMs = 10, FocusLimitMs = 1500, SettleLimitMs = 5000;
// How long a window or a box that opens may take to stand whole on the screen.
constexpr int PlacingMs = 1500;

std::string text(const ScreenRect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// What is wrong with where the top-level `w` stands: its frame (title bar included), as the
// window manager drew it, not whole in the screen's work area. Empty when it is whole, or not
// framed yet.
std::string outsideTheScreen(const QWidget& w) {
  const QWindow* handle = w.windowHandle();
  if (!handle) return {};
  const std::optional<ScreenRect> frame = frameOnScreen(static_cast<std::uint32_t>(handle->winId()));
  const std::optional<ScreenRect> area = workArea();
  if (!frame || !area || area->contains(*frame)) return {};
  return "with its frame at " + text(*frame) + ", outside the screen's work area " + text(*area);
}

}  // namespace

// The shell, with the runner's recorder beside it: what the script checks goes to the recorder,
// the windows and the boxes to the screen.
class DeskShell : public shell::Shell {
 public:
  DeskShell(forms::Frontend& recorder, std::vector<std::string>& problems, const QString& pdfs)
      : Shell(app::StartupForm), recorder_(recorder), problems_(problems) {
    onProgramEnded = [] {};
    runTimers = false;  // time passes when the script ticks a timer
    pdfFolder = pdfs;
  }

  // The answer the box on the screen waits for (0: no box).
  int wanted() const { return wanted_; }

  int messageBox(const forms::MessageBoxRequest& r) override {
    const int wanted = recorder_.messageBox(r);
    const int saved = wanted_;
    wanted_ = wanted;
    const int given = Shell::messageBox(r);
    wanted_ = saved;
    if (given != wanted)
      problems_.push_back("the message box \"" + r.text + "\" shown on the screen gave the answer " +
                          std::to_string(given) + " instead of " + std::to_string(wanted));
    return given;
  }
  bool printerDialog(int& copies) override { return recorder_.printerDialog(copies); }
  void printJob(const forms::PrintJob& job) override {
    recorder_.printJob(job);
    const QString path = pdfFolder + "/job.pdf";
    if (!shell::printJobToPdf(job, path)) problems_.push_back("the print job could not be drawn to PDF");
    QFile::remove(path);
  }
  void beep() override { recorder_.beep(); }
  bool startProgram(forms::Program program, const std::string& argument,
                    const std::function<void()>& failedLater) override {
    return recorder_.startProgram(program, argument, failedLater);
  }
  void programEnded() override {
    recorder_.programEnded();
    Shell::programEnded();
  }

 private:
  forms::Frontend& recorder_;
  std::vector<std::string>& problems_;
  int wanted_ = 0;
};

struct DeskDriver::Screen {
  std::vector<forms::Form*> shown;
  forms::Form* active = nullptr;
  forms::MenuItem* popup = nullptr;
  const QWidget* activeWindow = nullptr;
  std::vector<std::uint32_t> windows;  // the X windows of the program on the screen
  std::uint32_t asked = 0;             // the X window of the active form, when it is on the screen
  std::uint32_t focus = 0;
  bool operator==(const Screen& o) const {
    return std::tie(shown, active, popup, activeWindow, windows, asked, focus) ==
           std::tie(o.shown, o.active, o.popup, o.activeWindow, o.windows, o.asked, o.focus);
  }
  // The keyboard is on the window the program asked for, or on a window of the program when it
  // asked for none on the screen, or the program shows none.
  bool focusHome() const {
    if (asked != 0) return focus == asked;
    return windows.empty() || std::find(windows.begin(), windows.end(), focus) != windows.end();
  }
};

DeskDriver::DeskDriver() {
  // A box is answered once the window manager made it the active window (or after a while), as
  // a person reads it before clicking.
  QObject::connect(&answerer_, &QTimer::timeout, [this] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !shell_ || !shell_->wanted()) {
      boxSeen_.invalidate();
      boxOutside_.invalidate();
      return;
    }
    if (!boxSeen_.isValid()) boxSeen_.start();
    if (!box->isActiveWindow() && boxSeen_.elapsed() < 1000) return;
    // A person drags a box by its title bar: the box is given a moment to stand with its frame
    // whole on the screen, from the moment the window manager framed it outside (late on a busy
    // machine), and is answered all the same when it does not.
    const std::string outside = outsideTheScreen(*box);
    if (!outside.empty() && !boxOutside_.isValid()) boxOutside_.start();
    if (!outside.empty() && boxOutside_.elapsed() < PlacingMs) return;
    if (!outside.empty()) {
      const QRect own = box->frameGeometry();
      problems_.push_back("the message box \"" + shell::ss(box->text()) + "\" opened " + outside +
                          " (the program sees its frame at " +
                          text(ScreenRect{own.x(), own.y(), own.width(), own.height()}) + ")");
    }
    boxSeen_.invalidate();
    boxOutside_.invalidate();
    if (QAbstractButton* b = box->button(buttonOf(shell_->wanted())))
      b->click();
    else
      box->reject();
  });
  answerer_.start(PollMs);
}

DeskDriver::~DeskDriver() = default;

forms::Frontend& DeskDriver::begin(forms::Frontend& recorder) {
  shell_ = std::make_unique<DeskShell>(recorder, problems_, pdfs_.path());
  return *shell_;
}

void DeskDriver::end() {
  const Screen before = screen();
  shell_.reset();
  settle(before, false);
}

DeskDriver::Screen DeskDriver::screen() const {
  Screen s;
  s.shown = rt().shownForms();
  s.active = rt().activeForm();
  s.popup = rt().pendingPopup();
  s.activeWindow = QApplication::activeWindow();
  for (const QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible() && w->windowHandle())
      s.windows.push_back(static_cast<std::uint32_t>(w->windowHandle()->winId()));
  std::sort(s.windows.begin(), s.windows.end());
  if (s.active && shell_)
    if (const shell::FormWindow* w = shell_->windowOf(s.active->name());
        w && w->form() == s.active && w->isVisible() && w->windowHandle())
      s.asked = static_cast<std::uint32_t>(w->windowHandle()->winId());
  s.focus = xFocus();
  return s;
}

void DeskDriver::settle(const Screen& before, bool asked) {
  QCoreApplication::processEvents();
  Screen last = screen();
  // Nothing moved and nothing asked of the window manager: it has nothing to answer.
  if (!asked && last == before && last.focusHome()) return;
  QElapsedTimer clock;
  clock.start();
  for (int still = 0; clock.elapsed() < SettleLimitMs;) {
    QThread::msleep(PollMs);
    QCoreApplication::processEvents();
    Screen now = screen();
    if (now == last) {
      ++still;
    } else {
      still = 0;
      last = std::move(now);
    }
    // Still, with the keyboard on a window (and what was asked done); or the window manager put
    // it on none.
    const bool answered = (!asked || !(last == before)) && last.focusHome();
    if (still >= StillPolls && (answered || clock.elapsed() >= FocusLimitMs)) break;
  }
  checkPlaces();
}

void DeskDriver::checkPlaces() {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    std::vector<std::string> outside;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* f = dynamic_cast<shell::FormWindow*>(w);
      if (!f || !f->isVisible() || !f->form() || f->isMinimized()) continue;
      if (std::string where = outsideTheScreen(*f); !where.empty())
        outside.push_back("the window " + f->formName() + " stands " + where);
    }
    if (outside.empty()) return;
    if (clock.elapsed() >= PlacingMs) {
      for (std::string& o : outside)
        if (std::find(problems_.begin(), problems_.end(), o) == problems_.end()) problems_.push_back(o);
      return;
    }
    QThread::msleep(PollMs);
    QCoreApplication::processEvents();
  }
}

void DeskDriver::fromEventLoop(const std::function<void()>& act, bool asked) {
  const Screen before = screen();
  bool done = false;
  QTimer::singleShot(0, qApp, [&] {
    act();
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  settle(before, asked);
}

void DeskDriver::input(const std::function<void()>& action) {
  bool ran = false;
  std::string failure;
  fromEventLoop([&] {
    shell_->input([&] {
      ran = true;
      try {
        action();
      } catch (const std::exception& e) {
        failure = e.what();
      }
    });
  });
  if (!failure.empty()) throw std::runtime_error(failure);
  if (!ran) problems_.push_back("the desktop did not take the input (a dialog was still waiting)");
}

void DeskDriver::key(forms::Control& c, int code, int shift) {
  if (code != forms::key::Tab || (shift & ~forms::key::ShiftMask) != 0 || !c.canFocus()) {
    Driver::key(c, code, shift);
    return;
  }
  input([&c] { rt().focus(c); });
  const QPointer<shell::FormWindow> w = shell_->windowOf(c.form().name());
  if (!w || !w->isVisible()) {
    problems_.push_back("window " + c.form().name() + " is not on the screen");
    return;
  }
  const bool back = (shift & forms::key::ShiftMask) != 0;
  fromEventLoop([this, w, back] {
    // The widget the window's keyboard goes to (the window may not hold the desktop's keyboard
    // at this very moment).
    QWidget* target = w ? w->focusWidget() : nullptr;
    if (!target) {
      problems_.push_back("no control of the window holds the keyboard for the Tab");
      return;
    }
    const Qt::Key k = back ? Qt::Key_Backtab : Qt::Key_Tab;
    const Qt::KeyboardModifiers mods = back ? Qt::ShiftModifier : Qt::NoModifier;
    const QString text = back ? QString() : QStringLiteral("\t");
    QKeyEvent press(QEvent::KeyPress, k, mods, text);
    QCoreApplication::sendEvent(target, &press);
    if (QWidget* still = w ? w->focusWidget() : nullptr) {
      QKeyEvent release(QEvent::KeyRelease, k, mods, text);
      QCoreApplication::sendEvent(still, &release);
    }
  });
}

void DeskDriver::activate(forms::Form& f) {
  shell::FormWindow* w = shell_->windowOf(f.name());
  if (!w || !w->isVisible()) {
    problems_.push_back("window " + f.name() + " is not on the screen");
    return;
  }
  // A click on its title bar: the window manager takes the press (the program hears of it from
  // the X server, told here as it would be, on the window's frame) and makes the window the active
  // one.
  const auto window = static_cast<std::uint32_t>(w->windowHandle() ? w->windowHandle()->winId() : w->winId());
  fromEventLoop(
      [this, window, w] {
        shell_->pressedOutside(XCB_CURRENT_TIME, w);
        askWindowManager(window, "_NET_ACTIVE_WINDOW", {2, XCB_CURRENT_TIME, 0, 0, 0});
      },
      !w->isActiveWindow());
}

void DeskDriver::close(forms::Form& f) {
  shell::FormWindow* w = shell_->windowOf(f.name());
  if (!w || !w->isVisible()) {
    problems_.push_back("window " + f.name() + " is not on the screen");
    return;
  }
  fromEventLoop([w] { w->close(); });
}

void DeskDriver::choosePopup(forms::MenuItem& item) {
  fromEventLoop([&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu) {
      problems_.push_back("no pop-up menu is on the screen");
      return;
    }
    for (QAction* a : menu->actions())
      if (a->text() == shell::qs(item.caption()) && a->isEnabled()) {
        a->trigger();
        menu->hide();
        return;
      }
    problems_.push_back("the pop-up menu on the screen has no item \"" + item.caption() + "\"");
  });
}

std::vector<std::string> DeskDriver::takeProblems() {
  std::vector<std::string> p;
  p.swap(problems_);
  return p;
}

}  // namespace desk
