#pragma once
// The run time: the forms by name, the open windows and the active one, the input functions that
// every front end uses (the one door through which anything reaches a window), and the services
// windows call (message boxes, beep, clock, clipboard, printer, starting a program).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "forms/form.h"
#include "forms/printer.h"
#include "base/convert.h"

namespace forms {

// An error inside a handler: caught where the event entered, reported in a message box with its
// text, and the program goes on.
class RunTimeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Message box flags and answers, with the platform's values.
namespace mb {
inline constexpr int OKOnly = 0, OKCancel = 1, AbortRetryIgnore = 2, YesNoCancel = 3, YesNo = 4,
                     RetryCancel = 5;
inline constexpr int Critical = 16, Question = 32, Exclamation = 48, Information = 64;
inline constexpr int DefaultButton1 = 0, DefaultButton2 = 256, DefaultButton3 = 512;
inline constexpr int OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7;
}  // namespace mb

struct MessageBoxRequest {
  std::string text;           // lines joined by "\r"
  int buttons = 0;            // mb::OKOnly ..
  int icon = 0;               // 0 or mb::Critical ..
  int defaultButton = 1;      // 1, 2 or 3
  std::string title;          // the window's own title, or the application's title
  int defaultAnswer() const;  // the answer of the default button
};

// The programs the run time starts: a closed list. No window starts any other (a program named
// by a window, `cp` or a shell, could write any file of the data folder around its saves).
enum class Program {
  DocumentViewer,  // the desktop's viewer for the type of a document, on the document's path
  MailClient,      // the desktop's mail client, on a "mailto:" link
};

// What a front end provides. The headless default answers every message box with its default
// button, accepts the printer dialog and keeps print jobs.
class Frontend {
 public:
  virtual ~Frontend() = default;
  virtual int messageBox(const MessageBoxRequest& r) { return r.defaultAnswer(); }
  virtual bool printerDialog(int& copies) {
    (void)copies;
    return true;
  }
  virtual void printJob(const PrintJob& job) { (void)job; }
  virtual void popupMenu(Form& form, MenuItem& menu) { (void)form, (void)menu; }
  virtual void beep() {}
  // The desktop's clipboard: false / nullopt when the front end has none (the run time then
  // keeps its own).
  virtual bool writeClipboard(const std::string& text) {
    (void)text;
    return false;
  }
  virtual std::optional<std::string> readClipboard() { return std::nullopt; }
  // Starts `program` of the closed list on `argument` (already checked by the run time: a file's
  // path for the viewer, a "mailto:" link for the mail client), without waiting; false when it
  // could not be asked. When the program fails after it was asked (nothing on the desktop opens
  // that document), the front end calls `failedLater` once, later, from its event loop.
  virtual bool startProgram(Program program, const std::string& argument,
                            const std::function<void()>& failedLater);
  // Switches the screen to a display mode; true when the mode changed. A front end that changes
  // it puts the first mode back when the program ends. Headless, the screen is never changed.
  virtual bool changeDisplayMode(int width, int height) {
    (void)width, (void)height;
    return false;
  }
  virtual void formShown(Form& f) { (void)f; }
  virtual void formHidden(Form& f) { (void)f; }
  virtual void formUnloaded(const std::string& name) { (void)name; }
  virtual void activated(Form& f) { (void)f; }
  virtual void programEnded() {}
};

class Runtime {
 public:
  Runtime();
  ~Runtime();

  // ---- forms -----------------------------------------------------------------------------
  using Factory = std::function<std::unique_ptr<Form>()>;
  void registerForm(const std::string& name, Factory f);
  template <class T>
  void registerForm() {
    registerForm(T::FormName, [] { return std::make_unique<T>(); });
  }
  bool isRegistered(const std::string& name) const;  // also the self-registered forms
  // The form of that name, created and loaded (Form_Load runs) when it is not: touching a form
  // loads it without showing it. Throws RunTimeError for an unknown name.
  Form& form(const std::string& name);
  template <class T>
  T& form() {
    return static_cast<T&>(form(T::FormName));
  }
  Form* find(const std::string& name) const;  // loaded form or nullptr (never loads)
  bool isLoaded(const std::string& name) const { return find(name) != nullptr; }
  std::vector<Form*> loadedForms() const;
  std::vector<Form*> shownForms() const;  // bottom to top
  Form* activeForm() const { return active_; }

  // Life cycle used by Form::Show/Hide/Unload.
  void show(Form& f);
  void hide(Form& f);
  bool unload(Form& f, int unloadMode = 1);  // false when Form_QueryUnload/Form_Unload cancelled
  // Runs Form_Load. While a window loads, no other window becomes the active one: when its load
  // closes or hides the active window, the window that follows is chosen once the load is over
  // and the handlers have returned (as the platform's activation waits in the message queue), so
  // that a window reacting to its activation (a register reloading and closing its children)
  // cannot unload the window still loading. A window shown meanwhile is the one that stays active.
  void load(Form& f);

  // Starts the program: runs `first` (what must be done before any window reads the data, its
  // messages shown as the run's first), then loads and shows the start-up form.
  void start(const std::string& startupForm, const std::function<void()>& first = {});
  // Ends the program: every form unloaded (no cancel), as the platform's End does when
  // `runHandlers`; a killed process (runHandlers false) discards them without running anything.
  void end(bool runHandlers);
  bool ended() const { return ended_; }

  // ---- the one door: input, as a person gives it ------------------------------------------
  void click(Control& c);
  void click(MenuItem& m);  // menu item (only when visible and enabled)
  void dblClick(Control& c);
  void gridDblClick(FlexGrid& g, int row, int col);
  void gridClick(FlexGrid& g, int row, int col);
  void mouseDown(Control& c, int button, double x = 0, double y = 0);
  void gridMouseDown(FlexGrid& g, int row, int col, int button);
  void gridSelect(FlexGrid& g, int row1, int row2, int col);  // a drag from row1 to row2
  void typeChar(Control& c, char32_t ch);  // focus first, then KeyDown, KeyPress, insert, KeyUp
  void typeText(Control& c, const std::string& utf8);
  // Enter, Tab, Backspace, Delete, Escape, arrows, F-keys; with key::ShiftMask the arrows, Home
  // and End select in a text box and Tab goes back in the tab order; with key::CtrlMask, A, C, X
  // and V select all, copy, cut and paste. Tab never types into a box, however many lines it has.
  // The option buttons of one container are one Tab stop; in one of them the arrows move the focus
  // through the group and choose the button it lands on, its Click told so (see
  // choiceByArrows); Space, and Enter in a window without a default button, choose the button as
  // a click does, its Click doing all it does.
  void keyDown(Control& c, int keyCode, int shift = 0);
  void clearText(Control& c);  // select all and delete
  void focus(Control& c);
  void choose(ListBox& l, int index);         // a click on an item (list or combo)
  void chooseDrive(DriveList& d, int index);  // a click on a drive of the drop-down drive list
  void scroll(HScrollBar& s, int value);
  void tick(Timer& t, int times = 1);
  void activate(Form& f);
  void close(Form& f);  // the close box
  void calendarClick(MonthView& m, const base::Date& d);
  void editRich(RichTextBox& r, RichDoc doc);         // the front end's editor hands back its content
  void setText(Control& c, const std::string& text);  // a front end's edit of a whole box
  // Runs any action as an event entry (errors reported, forms discarded after, front end told).
  void event(const std::function<void()>& action);

  // The pop-up menu shown and not yet answered (nullptr when none).
  MenuItem* pendingPopup() const { return popup_; }
  Form* pendingPopupForm() const { return popupForm_; }
  void dismissPopup();
  void setPopup(Form& f, MenuItem& m);

  // Whether the Click running is that of an option button the arrow keys chose. The arrows only
  // choose: that Click sets what the choice shows in its own window and leaves the rest (opening,
  // showing, hiding or closing a window, the cursor put out of the group, a message, a pop-up
  // menu, the printer dialog, another program) to Space, Enter or a click on the button, whose
  // Click then does all of it. While it runs, any of these is a RunTimeError, reported as a
  // handler's error is.
  bool choiceByArrows() const { return arrowChoice_ != nullptr; }

  // ---- services ------------------------------------------------------------------------
  int msgBox(const std::string& text, int flags = 0, const std::string& title = "");
  std::string appTitle = "TELMARO";
  void beep();
  int beeps() const { return beeps_; }
  // The clipboard: the front end's when it has one, else the run time's own `clipboard`.
  void setClipboardText(const std::string& text);
  std::string clipboardText();
  std::string clipboard;

  // The clock: the computer's, or a fixed date and time set by tests and journeys.
  base::Date today() const;
  base::Time now() const;
  void setClock(const base::Date& d, const base::Time& t);
  void useSystemClock();

  Printer& printer() { return printer_; }
  const std::vector<PrintJob>& printJobs() const { return jobs_; }
  void finishJob(PrintJob job);  // called by Printer::endDoc
  bool printerDialog(int& copies);

  // Starts one of the closed list of programs on `argument`; false when the argument is not one
  // that program takes (a viewer given a link or an option, a mail client given anything but a
  // "mailto:" link: nothing is started) or when it could not be started. `failedLater` runs as an
  // event entry when the front end finds out only later that it failed (not once the program has
  // ended).
  bool startProgram(Program program, const std::string& argument, std::function<void()> failedLater = {});
  // A document in the desktop's viewer for its type, a "mailto:" link in its mail client.
  bool openDocument(const std::string& path, std::function<void()> failedLater = {});
  // Asks the front end to switch the screen to that display mode; false when it did not.
  bool changeDisplayMode(int width, int height);

  // Drives offered by the drive lists besides the machine's: a drive shown as `text` whose root
  // is the folder `root` (journeys declare them). Open drive lists get it at their end; lists
  // loaded later offer the machine's drives, then these.
  struct OfferedDrive {
    std::string text;
    std::filesystem::path root;
  };
  void offerDrive(const std::string& text, const std::filesystem::path& root);
  const std::vector<OfferedDrive>& offeredDrives() const { return offeredDrives_; }
  // The folder of the files delivered with the program (its user manual), as the front end
  // found it beside its own executable; empty when it has none.
  void setDeliveredFolder(std::filesystem::path p) { deliveredFolder_ = std::move(p); }
  const std::filesystem::path& deliveredFolder() const { return deliveredFolder_; }
  void clearOfferedDrives() { offeredDrives_.clear(); }
  // The folder a drive list's item stands for: an offered drive's root, else the item itself.
  std::filesystem::path driveRoot(const std::string& item) const;

  void setFrontend(Frontend* f);  // nullptr: the headless default
  Frontend& frontend();

  // How many outermost event entries ran or are running, and whether one is running now: what
  // is said once per event counts them.
  std::uint64_t eventsEntered() const { return eventsEntered_; }
  bool inEvent() const { return depth_ > 0; }

  // Errors reported by the event entries.
  const std::vector<std::string>& errors() const { return errors_; }
  void reportError(const std::string& what);

  // Message boxes shown so far (for the runner and tests).
  const std::vector<MessageBoxRequest>& messageBoxes() const { return shownBoxes_; }

  // Timers of loaded forms that are running (the shell drives them with Qt timers); a timer
  // fires on a hidden loaded form as on the platform.
  std::vector<Timer*> runningTimers() const;

  std::uint64_t version() const { return version_; }
  void touch() { ++version_; }

  // Focus handling used by Control::SetFocus and the input functions.
  void moveFocus(Form& f, Control* to);
  // A Tab keystroke sent to a form by code (Form::sendTab): queued like a keystroke, it moves the
  // focus once the running handlers have returned (at once when none runs).
  void queueTab(Form& f);

 private:
  struct Depth;
  void activateTop();
  void showLoaded(Form& f0);
  // The activation put off by a load, once no load runs: the top-most shown window, unless a
  // window has become the active one meanwhile.
  void settleActivation();
  // `target`: the control the input that activates the window goes to, if any.
  void activateForm(Form& f, Control* target = nullptr);
  void raise(Form& f);
  void discard(Form& f);
  void discardAll();
  void initialFocus(Form& f);
  void gotFocus(Control& c);
  // Shows the focused control of f in its focused look, or in the look it had before its focus
  // (its window no longer the active one).
  void showFocusLook(Form& f, bool focused);
  bool isLive(const Form* f) const;
  // Input to c: reachable, its window brought forward (`takesFocus`: the input then gives c the
  // focus, so the window's previously focused control does not take it back first).
  bool prepare(Control& c, bool takesFocus = true);
  bool giveFocus(Control& c);  // false when the focus could not land on c
  void pressKey(Control& c, int keyCode, int shift = 0);
  // Ctrl with a letter in a text box: select all, copy, cut, paste.
  void editKey(Control& c, int keyCode);
  // Characters of the clipboard typed into a box: each through the handlers as a key press, a
  // line break only where the box keeps lines.
  void pasteInto(Control& c, const std::string& utf8);
  // Where a selection made with Shift and the arrows started, for the control last extended.
  struct Anchor {
    const Control* control = nullptr;
    int anchor = 0, start = 0, length = 0;
  };
  Anchor anchor_;
  void select(Control& c, int keyCode);
  void pressChar(Control& c, char32_t ch);
  // The next control in the form's tab order (the previous one `backwards`, as Shift+Tab) takes
  // the focus.
  void tabFrom(Form& f, bool backwards = false);
  // An arrow key in an option button: the next button of its group (the previous `backwards`)
  // takes the focus and is chosen.
  void chooseInGroup(OptionButton& from, bool backwards);
  // The option the arrows are choosing, while its Click runs (see choiceByArrows).
  OptionButton* arrowChoice_ = nullptr;
  // Throws the RunTimeError of `what` done by the Click of an option chosen by the arrows.
  void arrowsOnlyChoose(const std::string& what) const;
  // Runs an action as a handler: its error is reported and the program goes on.
  void handled(const std::function<void()>& action);
  // `collectNow` false: the unloaded instances are kept until the next outermost event is over.
  void afterOutermost(bool collectNow = true);
  void collect();  // discards unloaded instances once no handler runs
  std::vector<Form*> pendingTabs_;
  bool ending_ = false;
  std::map<std::string, Factory> factories_;
  std::map<std::string, std::unique_ptr<Form>> forms_;
  std::vector<std::unique_ptr<Form>> graveyard_;
  std::vector<Form*> zorder_;
  Form* active_ = nullptr;
  MenuItem* popup_ = nullptr;
  Form* popupForm_ = nullptr;
  Printer printer_;
  std::vector<PrintJob> jobs_;
  Frontend defaultFrontend_;
  Frontend* frontend_ = nullptr;
  std::vector<std::string> errors_;
  std::vector<OfferedDrive> offeredDrives_;
  std::filesystem::path deliveredFolder_;
  std::vector<MessageBoxRequest> shownBoxes_;
  int beeps_ = 0;
  int depth_ = 0;
  std::uint64_t eventsEntered_ = 0;
  int loading_ = 0;                 // Form_Load handlers running
  bool activationPending_ = false;  // a load closed or hid the active window
  bool fixedClock_ = false;
  base::Date clockDate_{};
  base::Time clockTime_{};
  bool ended_ = false;
  std::uint64_t version_ = 1;
};

// The one run time of the program.
Runtime& rt();

template <class T>
T& ControlArray<T>::operator()(int i) const {
  auto it = items_.find(i);
  if (it == items_.end())
    throw RunTimeError("Control array element '" + std::to_string(i) + "' doesn't exist");
  return *it->second;
}

// Self-registration of window classes: FORMS_REGISTER(Agenda) in the window's .cpp file makes
// the form known to every run time by its FormName.
std::map<std::string, Runtime::Factory>& registeredForms();
template <class T>
struct Registration {
  Registration() {
    registeredForms()[T::FormName] = [] { return std::make_unique<T>(); };
  }
};
#define FORMS_REGISTER(T) static const ::forms::Registration<T> formsRegistration_##T

// Shorthands used by window code.
inline int MsgBox(const std::string& text, int flags = 0, const std::string& title = "") {
  return rt().msgBox(text, flags, title);
}
inline void Beep() { rt().beep(); }

}  // namespace forms
