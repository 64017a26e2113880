#pragma once
// The desktop front end: one Qt window per shown form, redrawn from the run time after every
// event, and the run time's dialogs (message boxes, printer dialog, pop-up menus, print jobs)
// as Qt dialogs.
#include <QPointer>
#include <QPrinter>
#include <QString>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/runtime.h"

class QTimer;

namespace shell {

class FormWindow;

// The program speaks French whatever the machine's language: Qt's own French translations (the
// standard buttons and dialogs: "Oui", "Non", "Annuler", the print dialog) and the French
// locale (calendar names, weeks from Monday). False when the translations are not installed.
bool speakFrench();

// The program's look, Qt's Fusion (see ProgramStyle): set once the application is made.
void useProgramStyle();

// Called before the QApplication is made: on Qt's offscreen platform, a screen as large as a
// desktop monitor (1920x1200), so that every window is drawn whole, without the scroll bars a
// small screen gives it. Returns the screen's description file, to remove once the application
// is made (empty on another platform).
QString useDesktopSizedOffscreenScreen();

class Shell : public forms::Frontend {
 public:
  // `mainForm` names the main window: the other windows stay above it.
  explicit Shell(std::string mainForm = "");
  ~Shell() override;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Every call into the run time made by the shell goes through here: the action runs, then the
  // windows are redrawn where something changed. Ignored while a dialog of the run time waits
  // for its answer (the run time then is inside a handler).
  void input(const std::function<void()>& action);
  bool waiting() const { return depth_ > 0; }
  bool syncing() const { return syncing_; }
  // Brings every window in line with the run time (shown forms, contents, focus, timers).
  void sync();

  FormWindow* windowOf(const std::string& formName) const;
  const std::string& mainForm() const { return mainForm_; }
  // The user activated a window.
  void windowActivated(FormWindow& w);
  // The desktop made `w` the active window. The person's choice when the person pressed something
  // for it since the program last asked for a window: a mouse button or a key that reached it, or
  // one that reached no window of the program (a click on its title bar or frame, a key of the
  // window manager's such as Alt+Tab). Otherwise it is the window manager's own doing (giving the
  // keyboard to a window as it opens, back to the window beneath a box as the box closes, or
  // back to the window that had it, however late): the window the program asked for is made the
  // active one again.
  void desktopActivated(FormWindow& w);
  // A person pressed a mouse button or a key (`time`: the X server's clock) that no window of the
  // program may receive: the window manager took it (a title bar, a frame, Alt+Tab). `on`: the
  // window of the program whose frame (title bar, borders) the button was pressed on, if any. Told
  // by the X server where the program runs on one; a press that then reaches a window of the
  // program is not counted.
  //
  // A press on the frame of another window of the program than the one asked for, while that one
  // is still on its way (the desktop has not made it the active window yet), is the person's
  // choice of that window: the window asked for, once it arrives, does not take the keyboard from
  // it. A click on the title bar of the window the desktop still has active makes no activation
  // for the shell to hear: that window is made the active one at once.
  void pressedOutside(std::uint32_t time, FormWindow* on = nullptr);
  // The run time's active window is the one asked for again (now, or after the input running).
  void keepActiveWindow();
  // Whether every press the window manager takes is heard from the X server (false without an X
  // server, without its input extension, or under XWayland). Without them, the window asked for is
  // kept only until the person pressed anything in the program after the program asked: a later
  // activation of another window is the person's. Set by the shell itself; tests set it to try
  // either rule.
  bool rawPressesWatched() const { return rawPressesWatched_; }
  void setRawPressesWatched(bool watched) { rawPressesWatched_ = watched; }
  // Whether a window the program asked for is at stake: from the moment the program asks for it
  // until StakeMs later (the window manager's activations come up to 2.5 s late on a busy
  // machine). Only then does the shell ask the X server for the presses of the display (raw key
  // and button presses, nothing more), and only then does it keep the window asked for against
  // an activation no press was heard for; after, an activation is the person's.
  bool windowAtStake() const { return atStake_; }
  static constexpr int StakeMs = 5000;

  // The printer the dialog sets up and print jobs go to. Until a dialog chose a printer, jobs go
  // to a PDF file (pdfFolder, or the documents folder).
  // The printer, made at the first print: loading the system's printing support would take a
  // good part of the program's start.
  QPrinter& printer();
  QString pdfFolder;
  // The PDF file the last print job written to a file went to (without a printer, or to the file
  // the printer dialog chose), its whole path.
  QString lastPdf;
  // Sends the print jobs to that PDF file, as when the printer dialog chose to print to a file.
  void printToPdf(const QString& path);
  // False: the run time's timers tick only when told (a journey's clock), never from Qt timers.
  bool runTimers = true;
  // What happens when the program ends (default: the Qt event loop quits).
  std::function<void()> onProgramEnded;
  // The memory the closed windows freed goes back to the system once no window opened or closed
  // for that long (ms); a window opened again before takes the memory the closed one left.
  static constexpr int MemoryRestMs = 3000;
  // The largest block the allocator takes from the heap (the most it allows), and the free room
  // it leaves at the heap's top until the program rests (bytes).
  static constexpr int LargestHeapBlock = 32 << 20, HeapTopKept = 512 << 20;

  // forms::Frontend
  int messageBox(const forms::MessageBoxRequest& r) override;
  bool printerDialog(int& copies) override;
  void printJob(const forms::PrintJob& job) override;
  void popupMenu(forms::Form& form, forms::MenuItem& menu) override;
  void beep() override;
  bool writeClipboard(const std::string& text) override;
  std::optional<std::string> readClipboard() override;
  bool startProgram(forms::Program program, const std::string& argument,
                    const std::function<void()>& failedLater) override;
  void formShown(forms::Form& f) override;
  void formHidden(forms::Form& f) override;
  void formUnloaded(const std::string& name) override;
  void activated(forms::Form& f) override;
  void programEnded() override;

 private:
  FormWindow& windowFor(forms::Form& f);
  void syncTimers();
  void syncFocus();
  QWidget* activeWindowWidget() const;
  // Tells the person how a print job ended (a message box with OK).
  void tell(const QString& text, bool failure);
  // Restarts the wait after which the freed memory goes back to the system, when some is freed.
  void restMemory();
  // What the program rests with: the freed memory given back.
  void giveMemoryBack();

  std::string mainForm_;
  std::map<std::string, QPointer<FormWindow>> windows_;
  // Windows retired and left to be deleted by the event loop: any still there when the shell goes
  // go with it, so that nothing they had queued reaches a shell that is gone.
  std::vector<QPointer<FormWindow>> leaving_;
  std::map<forms::Timer*, QTimer*> timers_;
  std::unique_ptr<QPrinter> printer_;
  bool printerChosen_ = false;
  int depth_ = 0;
  bool syncing_ = false;
  forms::Form* lastActive_ = nullptr;
  forms::Control* lastFocus_ = nullptr;
  int pdfCount_ = 0;
  // A press that reached a window of the program (`time`: the event's clock) on `target`: another
  // window than the active one becomes the active window, before the press does anything.
  void pressedInProgram(QObject* target, std::uint32_t time);
  class PressWatch;
  friend class PressWatch;
  std::unique_ptr<PressWatch> pressWatch_;
  // The presses the window manager took since the program last asked for a window (their times).
  std::vector<std::uint32_t> pressesOutside_;
  // The window whose frame the last of them was pressed on, while the window asked for was on its
  // way (see pressedOutside).
  QPointer<FormWindow> pressedFrame_;
  // The person's choice of `w`, made while the window asked for was on its way: `w` is made the
  // active window, for the run time and the desktop.
  void choseWhileArriving(FormWindow& w);
  bool rawPressesWatched_ = false;
  // A window asked for is at stake (windowAtStake), until `stake_` times out.
  bool atStake_ = false;
  QTimer* stake_ = nullptr;
  void askedForWindow();
  void stakeSettled();
  // A press reached a window of the program since the program last asked for a window.
  bool pressedSinceAsked_ = false;
  QTimer* memoryRest_ = nullptr;
  bool memoryFreed_ = false;
  bool hadWindows_ = false, endReported_ = false;
};

}  // namespace shell
