#pragma once
// The window of one open form: a menu bar, a canvas holding the control widgets at the form's
// geometry, and a status bar when the form has one. The canvas lies in a scroll area that shows
// scroll bars only when the screen's work area is smaller than the canvas.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/form.h"

class QMenu;
class QAction;
class QScrollArea;

namespace shell {

class ControlView;
class Shell;

// The frame the window manager draws around the top-level `w` (title bar included): its own once
// the window manager has told it, else the last one seen on another window (every window gets the
// same title bar and borders).
QMargins frameOf(const QWidget& w);
// The outer rectangle `frame` of a window moved as little as needed to lie whole in `area` (its
// top-left corner inside when it is larger).
QRect inside(QRect frame, const QRect& area);
// Where a window of outer size `size` opens beside the window whose frame is `other`, `gap` pixels
// away: at its right, else its left, else below, else above, the first side where it lies whole in
// `area` without covering `other`; where no side has the room, the place inside `area` that covers
// the least of `other`.
QRect besideFrame(const QRect& other, const QSize& size, const QRect& area, int gap);

class FormWindow : public QMainWindow {
 public:
  FormWindow(Shell& shell, forms::Form& form, QWidget* owner);
  ~FormWindow() override;

  Shell& shell() const { return shell_; }
  forms::Form* form() const { return form_; }  // nullptr once the form is unloaded
  const std::string& formName() const { return name_; }
  QWidget* canvas() const { return canvas_; }
  // The scroll area around the canvas (its scroll bars show only when the canvas does not fit).
  QScrollArea* scrollArea() const { return scroll_; }

  // Redraws what changed since the last sync.
  void sync();
  // Shows the window, hidden until now, as it stands in its form. Shown as soon as its size is
  // known, its controls made after: the window manager frames and maps it meanwhile. (A window
  // with a status bar is shown once the bar is made: the bar's height is part of its size.)
  void open();
  // The form was unloaded: the window stops reporting and goes away.
  void retire();

  // F10: the menu bar takes the keyboard, its first title marked, as after Alt pressed and
  // released alone (the arrows, Enter and a title's "&" letter then open a menu, Escape or F10
  // again gives the keyboard back). Nothing happens in a window without a menu bar.
  void openMenuBar();

  // The window's frame on the screen, title bar included.
  QRect outerFrame() const;

  // Brings the window forward for the run time.
  void activateForRuntime();
  // The window has opened: from now on, where it stands is the user's choice.
  bool settled() const { return settled_; }

  ControlView* viewOf(const forms::Control* c) const;
  // A window larger than the screen follows the keyboard: the control that takes the focus (by
  // Tab, Enter, the program or a click) is scrolled into view whole, with a little room around it
  // (one larger than the view, its start when none of it shows). After a click, once the mouse
  // is up: the click lands where it was aimed.
  void showInView(QWidget* w);
  static constexpr int FocusMargin = 8;  // pixels kept around the control shown
  // The form's client area in twips, as the last sync of the controls found it.
  int clientWidth() const { return clientWidth_; }
  int clientHeight() const { return clientHeight_; }

  // A window that opens is painted once the window manager made it active (its focus shown in
  // that first paint), or after ActivationWaitMs without it.
  static constexpr int ActivationWaitMs = 50;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  void syncForm();
  void syncSize();
  // Puts the frame (title bar included) at the form's position, moved as little as needed to
  // lie whole in the screen's work area.
  void place();
  // While the window opens: placed again when its frame is not whole on the work area; settled
  // (left where the user puts it) once framed and whole.
  void checkPlacement();
  // The opening window's paint, held for its activation, given now.
  void paintOpening();
  // The frame the window manager draws around the window: this window's once it is known,
  // else the last one seen on another window.
  QMargins frame() const;
  QRect workArea() const;
  void syncControls();
  // The client area and the room a status bar takes at its bottom, from the form.
  void measureClientArea();
  void syncMenus();
  void rebuildMenus();
  void syncTabOrder();
  void addMenuItems(QMenu* menu, forms::MenuItem& parent);
  void menuTriggered(forms::MenuItem& item);

  Shell& shell_;
  forms::Form* form_;
  std::string name_;
  QScrollArea* scroll_;
  QWidget* canvas_;
  std::uint64_t formVersion_ = 0;
  std::vector<forms::Control*> knownControls_;
  std::unordered_map<const forms::Control*, ControlView*> views_;
  std::vector<ControlView*> knownViews_;  // the view of each of knownControls_, in their order
  std::uint64_t laidOutVersion_ = 0;      // the form's count the client area was worked out at
  int docked_ = 0;                        // the height of the visible status bar, in twips
  std::vector<std::pair<const forms::Control*, int>> tabOrder_;
  int clientWidth_ = 0, clientHeight_ = 0;
  // Menus: the form's menu count they show (nothing to redo while it holds), the structure drawn
  // (items in depth-first order) and the action of each item.
  std::uint64_t menusShown_ = 0;
  std::vector<const forms::MenuItem*> menuStructure_;
  std::unordered_map<const forms::MenuItem*, QAction*> actions_;
  std::vector<QPointer<QObject>> menuObjects_;
  // Geometry and flags last applied from the form (a user's move is not undone).
  int appliedLeft_ = -1, appliedTop_ = -1, appliedWidth_ = -1, appliedHeight_ = -1;
  QMargins appliedFrame_;  // the frame the size and place were worked out with
  QRect appliedWorkArea_;
  QPointer<QWidget> toShow_;  // took the focus while a mouse button was down: shown once it is up
  bool appliedResizable_ = false;
  bool appliedOnTop_ = false;
  forms::WindowState appliedState_ = forms::WindowState::Normal;
  int appliedPointer_ = 0;
  bool settled_ = false;
  bool reshown_ = false;           // shown again with new flags, where it stood: not a new opening
  QElapsedTimer shownFor_;         // since the window was last shown
  bool openingUnpainted_ = false;  // shown, not exposed yet
  bool paintWaits_ = false;        // exposed, waiting for the activation
};

}  // namespace shell
