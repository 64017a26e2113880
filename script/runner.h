#pragma once
// The journey runner: executes a script line by line against the window run time, through the
// same input functions the desktop shell uses, and stops at the first unmet expectation.
//
// Conventions of the runner where a command leaves room:
// - `choose CONTROL #N` counts items from 0, as a list's ListIndex does.
// - `expect value` gives 1 for a selected option button and 0 otherwise; for a menu item, 1 when
//   it is checked.
// - `expect color CONTROL back|fore R,G,B` (without ROW COL) checks a control's own colours.
// - `expect enabled` and `expect visible` answer what a person sees: a control inside a hidden or
//   disabled frame is hidden or disabled. `expect visible` of a window that is not loaded is "no"
//   (the window is never loaded by a check); other checks on such a window fail.
// - Acting on a control that is hidden or disabled, on a window that is not shown, or ticking a
//   stopped timer cannot be done by a person: the script fails.
// - An `answer` that does not fit the buttons of the box it reaches, or that no box used by the
//   end of the script, fails the script.
// - `start` also makes the data folder the working directory; the runner's own is restored
//   after each script. Another program the windows start is recorded, never really started.
// - `selectrows` without COL drags in the first column that is not fixed; `expect selected CONTROL
//   ROW1 ROW2` checks the rows a grid's selection spans.
// - A grid's COL is a number from 0 or a column's title in quotes, the column whose title row
//   (row 0) reads it: `expect cell Repro.Grid1 1 "Observation" "vêlage facile"`. A title that no
//   column or several columns have fails the script.
// - `expect list` of a drive list checks the drives it offers, in order.
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace forms {
class Control;
class Form;
class Frontend;
class MenuItem;
}  // namespace forms

namespace script {

struct Outcome {
  bool passed = false;
  int line = 0;                          // line of the failure (1-based; 0: the script as a whole)
  std::string message;                   // what was expected, what was found
  std::vector<std::string> keptFolders;  // data folders left on disk after a failure
};

// The way a script's input reaches the program. Without one, the runner calls the run time's
// input functions itself and the run time alone decides which window becomes active. A desktop
// driver shows the windows for real and delivers each input from its event loop; its window
// manager then decides which window becomes active when one closes, as on a person's desktop.
class Driver {
 public:
  virtual ~Driver() = default;
  // The front end of one script. `recorder` is the runner's: the driver passes it what the
  // script checks (message boxes, which also give the script's answer, print jobs, beeps,
  // programs started, documents opened, the program's end).
  virtual forms::Frontend& begin(forms::Frontend& recorder) = 0;
  // The script is over and the program ended: the windows go.
  virtual void end() = 0;
  // One input of a person: `action` calls the run time's input functions.
  virtual void input(const std::function<void()>& action) = 0;
  // A key pressed in the control (`shift`: forms::key::ShiftMask, CtrlMask): by default handed to
  // the control by the run time's input function; a desktop may press it on its keyboard.
  virtual void key(forms::Control& c, int code, int shift);
  // A click on the window's title bar, on its close box, on an item of the pop-up menu shown.
  virtual void activate(forms::Form& f) = 0;
  virtual void close(forms::Form& f) = 0;
  virtual void choosePopup(forms::MenuItem& item) = 0;
  // What went wrong on the desktop since the last call (reported as the command's failure).
  virtual std::vector<std::string> takeProblems() = 0;
};

// One line of a script that acts on the program (start, end, a click, a key...), as the runner
// is about to play it. Checks (expect), answers queued for message boxes, the clock and the
// runner's own file commands are not actions: they never reach the program's saves.
struct Action {
  int line = 0;
  std::string_view text;         // the line as written
  std::filesystem::path folder;  // the data folder (empty before the script made one)
  std::function<void()> play;    // plays the line; throws when it cannot be done
};

class Runner {
 public:
  Runner();
  ~Runner();
  Runner(const Runner&) = delete;
  Runner& operator=(const Runner&) = delete;

  // What `start` does with the data folder (default: app::startProgram). Tests put a start of
  // their own windows here.
  std::function<void(const std::filesystem::path&)> starter;
  // The desktop the scripts are played on (none: headless).
  Driver* driver = nullptr;
  // When set, each action is handed here instead of being played: it plays it (action.play()),
  // once or more (the cut test, script/cuts.h).
  std::function<void(const Action&)> aroundAction;

  // Runs a script. `baseDir` is the folder `folder copy` is relative to. When `dumpTo` is given,
  // the state of the open windows is written there once the script has run (passed or not).
  // The program is ended afterwards, and the data folders removed when the script passed.
  Outcome run(std::string_view text, const std::filesystem::path& baseDir, std::ostream* dumpTo = nullptr);
  Outcome runFile(const std::filesystem::path& file, std::ostream* dumpTo = nullptr);

 private:
  struct State;
  std::unique_ptr<State> s_;
};

// The line the runner prints for a script: "ok NAME" or "FAIL NAME:LINE: message", the kept
// data folders appended to a failure.
std::string resultLine(const std::string& name, const Outcome& o);

// The whole command line: `telmaro-journey FILE...` or `telmaro-journey --dump FILE`. Prints the
// result lines and the closing count to `out` (with --dump, the JSON goes to `out` and the result
// lines to `err`). Returns the exit code: 0 only when every script passed.
// With `driver`, every script is played through it.
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            Driver* driver = nullptr);

}  // namespace script
