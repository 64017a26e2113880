#pragma once
// Journeys played on a desktop: the Qt shell shows the program's real windows on an X screen with
// a window manager, each input of the script is delivered from the Qt event loop through the
// same run-time input functions the shell's widgets call (Tab is pressed on the keyboard), and the
// window manager decides which window becomes active when one opens or closes, that activation
// running the window's Form_Activate as on a person's desktop. Message boxes are real ones,
// answered as the script says; print jobs are drawn to PDF as the shell prints them.
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "script/runner.h"

namespace desk {

class DeskShell;

class DeskDriver : public script::Driver {
 public:
  DeskDriver();
  ~DeskDriver() override;

  forms::Frontend& begin(forms::Frontend& recorder) override;
  void end() override;
  void input(const std::function<void()>& action) override;
  // Tab and Shift+Tab are pressed on the keyboard: the control is given the focus, then the key
  // goes to the widget of its window that holds the keyboard, as a person's key does. Other keys
  // are handed to the control.
  void key(forms::Control& c, int code, int shift) override;
  void activate(forms::Form& f) override;
  void close(forms::Form& f) override;
  void choosePopup(forms::MenuItem& item) override;
  std::vector<std::string> takeProblems() override;

 private:
  struct Screen;
  // Runs `act` from the event loop, then waits for the desktop to settle (`asked`: for the window
  // manager to do what `act` asked of it).
  void fromEventLoop(const std::function<void()>& act, bool asked = false);
  // Where the windows stand and which is active, for the program and for the X server.
  Screen screen() const;
  // Once something on the screen moved: until the window manager has done what it does about
  // it (given the keyboard to the window the program asked for, however late on a busy machine)
  // and the screen has stood still for a while.
  void settle(const Screen& before, bool asked);
  // Every window of the program on the screen stands with its frame (title bar included) whole
  // in the screen's work area, or is given a moment to; a problem is noted for one that does not.
  void checkPlaces();

  std::unique_ptr<DeskShell> shell_;
  QTimer answerer_;           // clicks the button the script chose in the message box shown
  QElapsedTimer boxSeen_;     // since the answerer first saw the box
  QElapsedTimer boxOutside_;  // since it first saw the box framed outside the screen
  QTemporaryDir pdfs_;
  std::vector<std::string> problems_;
};

}  // namespace desk
