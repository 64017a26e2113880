#pragma once
// One Qt widget per control of a form. A view redraws its widget from the control when the
// control's change counter moved since the last drawing, and reports what the user does through
// the run time's input functions (by way of Shell::input, which redraws afterwards).
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "forms/controls.h"

class QKeyEvent;
class QMouseEvent;

namespace shell {

class FormWindow;
class Shell;

class ControlView : public QObject {
 public:
  ControlView(FormWindow& window, forms::Control& control);
  ~ControlView() override;

  forms::Control& control() const { return *control_; }
  QWidget* widget() const { return widget_; }
  // The widget that takes the keyboard focus for the control.
  virtual QWidget* focusWidget() const { return widget_; }
  // The widget controls contained in this one (frames, pictures) are placed in.
  virtual QWidget* childArea() const { return widget_; }
  // Same type, name and index as `c` (a control at the same address may be a new one).
  bool matches(const forms::Control& c) const;
  bool alive() const { return alive_; }
  // The control is gone: the view stops reporting and its widget goes away.
  void retire();

  // Something to draw since the last sync (the change counter, or state the counter does not
  // cover).
  virtual bool changed() const { return control_->version() != drawnVersion_; }
  // A view makes no widget while its control is out of sight: hidden, or wholly outside the
  // client area of its window (the planner's months out of view), unless it has the focus. A
  // window thus opens without building what nobody sees; the widget is made when the control
  // comes into sight. Frames and pictures, which hold other controls, never wait.
  bool waiting() const { return waiting_; }
  // Makes the widget of a waiting view whose control is no longer out of sight; true when it did.
  bool drawWhenSeen();

  // Redraws when changed() (or always with `force`).
  void sync(bool force = false);
  // Places the widget in its container's widget (or on the form's canvas).
  void place(QWidget* parent);

 protected:
  // Creates the widget; called once by the factory after construction.
  friend ControlView* makeView(FormWindow&, forms::Control&);
  virtual QWidget* createWidget(QWidget* parent) = 0;
  virtual void syncContent() {}
  virtual void applyColours();
  virtual bool placesGeometry() const { return true; }
  // Whether the widget may wait until the control comes into sight.
  virtual bool mayWait() const { return true; }

  // Runs an input of the run time for this control (ignored once the control is gone or while a
  // dialog waits).
  void send(const std::function<void()>& action);
  Shell& shell() const;
  FormWindow& window() const { return window_; }

  enum class KeyMode { None, Text, Navigation, Button };
  KeyMode keyMode = KeyMode::None;
  bool eventFilter(QObject* watched, QEvent* event) final;
  // The events of the watched widgets while the control lives.
  virtual bool filterEvent(QObject* watched, QEvent* event);
  // Keys: routed to the run time; true when the event was consumed.
  bool routeKey(QKeyEvent* e);
  // Tab and Shift+Tab (without Ctrl or Alt): the run time moves the focus through the window's
  // tab order; true when the event was one of them.
  bool routeTab(QKeyEvent* e);
  // Mouse presses on controls that are plain clickable areas (labels, pictures, frames).
  bool clickableArea = false;
  // Re-reads the widget state after the run time had its say, even when it changed nothing.
  void resyncLater();
  // Watches the widget (and `extra`) for keys, focus and mouse events.
  void watch(QObject* extra = nullptr);

  // True while the view writes into its widget (signals of the widget are then not input).
  bool filling = false;
  // False for widgets that belong to the window (the status bar).
  bool ownsWidget = true;
  std::uint64_t drawnVersion_ = 0;

 private:
  FormWindow& window_;
  forms::Control* control_;
  forms::ControlType type_;
  std::string name_;
  int index_;
  QPointer<QWidget> widget_;
  bool alive_ = true;
  bool waiting_ = false;
  bool pressedInside_ = false;

  bool outOfSight() const;
  void draw();
};

// A view of the right kind for the control, owned by the window (deleted with deleteLater).
ControlView* makeView(FormWindow& window, forms::Control& control);

}  // namespace shell
