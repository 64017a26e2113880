/*
 * Ties one run-time control to the Qt widget that draws it. State flows one way through sync,
 * which copies the control into the widget when there is something new to draw; input flows the
 * other way through filterEvent, which turns Qt events into run-time calls handed to send. The run
 * time decides what a key or click does, so many events are consumed here before the widget can
 * act on them. The flags waiting_, alive_ and filling gate these flows: sync does nothing until
 * draw has cleared waiting_, and after retire the view neither syncs nor sends.
 */
#include "shell/control_view.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>

#include "forms/form.h"
#include "forms/runtime.h"
#include "shell/form_window.h"
#include "shell/qt_bridge.h"
#include "shell/shell.h"

namespace shell {

// Type, name and index are copied so that matches can compare without reading through control_.
ControlView::ControlView(FormWindow& window, forms::Control& control)
    : QObject(&window),
      window_(window),
      control_(&control),
      type_(control.type()),
      name_(control.name()),
      index_(control.index()) {}

ControlView::~ControlView() {
  // deleteLater keeps the widget until control is back in the event loop, so a view destroyed
  // during one of its widget's events does not pull it from under Qt.
  if (widget_ && ownsWidget) widget_->deleteLater();
}

bool ControlView::matches(const forms::Control& c) const {
  return c.type() == type_ && c.index() == index_ && c.name() == name_;
}

Shell& ControlView::shell() const { return window_.shell(); }

void ControlView::retire() {
  // Cleared before hide, so that events caused by the hiding are no longer sent on as input.
  alive_ = false;
  if (widget_) {
    widget_->hide();
    if (ownsWidget) {
      // Contained widgets belong to their own views: move them out before this one goes.
      for (QObject* child : widget_->children())
        if (auto* w = qobject_cast<QWidget*>(child)) w->setParent(window_.canvas());
    }
  }
}

bool ControlView::outOfSight() const {
  const forms::Control& c = *control_;
  const forms::Form& f = c.form();
  // The active control counts as in sight wherever it lies, even when hidden.
  if (f.activeControl() == &c) return false;
  if (!c.visible()) return true;
  if (c.container()) return false;  // what its frame shows is the frame's business
  // Touching an edge from outside is out of sight: with left -500, a width of 500 ends at 0 and is
  // out, while 501 is in.
  return c.left() >= window_.clientWidth() || c.top() >= window_.clientHeight() ||
         c.left() + c.width() <= 0 || c.top() + c.height() <= 0;
}

void ControlView::draw() {
  waiting_ = false;
  widget_ = createWidget(window_.canvas());
  watch();
}

bool ControlView::drawWhenSeen() {
  if (!waiting_ || !alive_ || outOfSight()) return false;
  draw();
  return true;
}

void ControlView::send(const std::function<void()>& action) {
  // Input is dropped here, not queued, and the caller is not told. The test of filling keeps the
  // widget signals set off by sync's own setters from coming back as a person's input.
  if (!alive_ || shell().waiting() || shell().syncing() || filling) return;
  if (!window_.form()) return;
  shell().input(action);
}

void ControlView::resyncLater() { drawnVersion_ = 0; }

void ControlView::watch(QObject* extra) {
  // Installing the same filter again only moves it to the front, so a repeated call does not
  // deliver events twice.
  if (widget_) widget_->installEventFilter(this);
  if (extra) extra->installEventFilter(this);
}

void ControlView::place(QWidget* parent) {
  if (!widget_ || !placesGeometry() || !parent || widget_->parentWidget() == parent) return;
  // setParent hides a widget, so its state is taken first and restored after. isHidden is true
  // only for explicit hiding; a widget whose window is not shown yet still counts as shown.
  const bool hidden = widget_->isHidden();
  widget_->setParent(parent);
  widget_->setVisible(!hidden);
}

void ControlView::applyColours() {
  if (!widget_) return;
  const forms::Control& c = *control_;
  QPalette pal = widget_->palette();
  const QColor back = toQColor(c.backColor()), fore = toQColor(c.foreColor());
  // Without a group, setColor writes the active, inactive and disabled colours alike, so the
  // disabled greys must be set after these loops.
  for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(role, back);
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) pal.setColor(role, fore);
  pal.setColor(QPalette::Disabled, QPalette::Window, back);
  pal.setColor(QPalette::Disabled, QPalette::Base, back);
  // A disabled control writes in grey, whatever its colour.
  for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
    pal.setColor(QPalette::Disabled, role, QColor(128, 128, 128));
  widget_->setPalette(pal);
}

void ControlView::sync(bool force) {
  if (waiting_) return;
  if (!alive_ || !widget_) {
    // A view without a widget still records the version and fills its content, but has no
    // geometry, font or colours to apply.
    if (alive_ && (force || changed())) {
      drawnVersion_ = control_->version();
      syncContent();
    }
    return;
  }
  if (!force && !changed()) return;
  // Recorded before the filling, so a version reached meanwhile still counts as not drawn.
  drawnVersion_ = control_->version();
  const forms::Control& c = *control_;
  filling = true;
  if (placesGeometry()) {
    const QRect r(toPixels(c.left()), toPixels(c.top()), std::max(0, toPixels(c.width())),
                  std::max(0, toPixels(c.height())));
    if (widget_->geometry() != r) widget_->setGeometry(r);
  }
  widget_->setEnabled(c.enabled());
  const QFont f = toQFont(c.font());
  if (widget_->font() != f) widget_->setFont(f);
  applyColours();
  widget_->setToolTip(qs(c.toolTip));
  if (focusWidget()) {
    const bool focusable = c.type() != forms::ControlType::Label && c.type() != forms::ControlType::Frame &&
                           c.type() != forms::ControlType::Picture;
    // Without a tab stop, the control can still take the focus by a click.
    if (focusable) focusWidget()->setFocusPolicy(c.tabStop() ? Qt::StrongFocus : Qt::ClickFocus);
  }
  syncContent();
  // Shown last, once the content is in place, and still under filling so that events from showing
  // it send nothing.
  widget_->setVisible(c.visible());
  filling = false;
}

bool ControlView::routeTab(QKeyEvent* e) {
  const int qk = e->key();
  if (qk != Qt::Key_Tab && qk != Qt::Key_Backtab) return false;
  if (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  forms::Control* c = control_;
  // Qt usually reports Shift+Tab as Key_Backtab; either form gives ShiftMask.
  const int shift = qk == Qt::Key_Backtab || (e->modifiers() & Qt::ShiftModifier) ? forms::key::ShiftMask : 0;
  send([c, shift] { forms::rt().keyDown(*c, forms::key::Tab, shift); });
  // Consumed even when send dropped it, so Qt does not move the focus by itself.
  return true;
}

bool ControlView::routeKey(QKeyEvent* e) {
  forms::Control* c = control_;
  const int qk = e->key();
  const auto mods = e->modifiers();
  // Tab is the run time's whatever the control: Qt's own focus chain would pass over the option
  // groups the run time crosses as one stop.
  if (routeTab(e)) return true;
  if (keyMode == KeyMode::None) return false;
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
    if (keyMode != KeyMode::Text) return false;
    if (mods & Qt::AltModifier) return false;  // menu access keys
    // Select all, copy, cut and paste are the run time's, with the desktop's clipboard.
    const int letter = e->matches(QKeySequence::SelectAll) ? forms::key::A
                       : e->matches(QKeySequence::Copy)    ? forms::key::C
                       : e->matches(QKeySequence::Cut)     ? forms::key::X
                       : e->matches(QKeySequence::Paste)   ? forms::key::V
                                                           : 0;
    if (letter != 0) {
      send([c, letter] { forms::rt().keyDown(*c, letter, forms::key::CtrlMask); });
    } else if (isCommandKey(qk)) {
      const int code = keyCodeOf(qk);
      send([c, code] { forms::rt().keyDown(*c, code); });
    }
    return true;  // never let the widget edit by itself
  }
  if (isCommandKey(qk)) {
    const int code = keyCodeOf(qk);
    // Shift with the arrows, Home and End selects in a box.
    const int shift = keyMode == KeyMode::Text && (mods & Qt::ShiftModifier) ? forms::key::ShiftMask : 0;
    // The key is played first and may retire this view or leave the shell waiting, which is why
    // both are tested again before the menu bar opens.
    send([c, code, shift] { forms::rt().keyDown(*c, code, shift); });
    // F10 goes to the form's handlers, then to the window's menu bar.
    if (qk == Qt::Key_F10 && mods == Qt::NoModifier && alive_ && !shell().waiting()) window_.openMenuBar();
    return true;
  }
  // Converted to whole code points, so a character that takes two UTF-16 units is typed once.
  // Control characters are skipped: "a" followed by code 13 types only "a".
  const std::u32string typed = e->text().toStdU32String();
  for (char32_t ch : typed) {
    if (ch < 32 || ch == 127) continue;
    send([c, ch] { forms::rt().typeChar(*c, ch); });
  }
  return true;  // the run time decided what the key does
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
  return alive_ && filterEvent(watched, event);
}

bool ControlView::filterEvent(QObject* watched, QEvent* event) {
  // The actions capture this pointer rather than the view, so they do not depend on the view's
  // lifetime.
  forms::Control* c = control_;
  switch (event->type()) {
    case QEvent::KeyPress: return routeKey(static_cast<QKeyEvent*>(event));
    case QEvent::KeyRelease: return keyMode != KeyMode::None;
    case QEvent::ShortcutOverride: {
      // Keys the text boxes use are theirs, not the menus' shortcuts.
      auto* k = static_cast<QKeyEvent*>(event);
      if (keyMode == KeyMode::Text && !(k->modifiers() & Qt::AltModifier)) {
        // Accepting the override makes Qt deliver the key as an ordinary KeyPress, which then
        // reaches routeKey.
        event->accept();
        return true;
      }
      return false;
    }
    case QEvent::InputMethod: {
      if (keyMode != KeyMode::Text) return false;
      auto* im = static_cast<QInputMethodEvent*>(event);
      // Only committed text is sent, not the text being composed: a dead circumflex followed by e
      // arrives as one "ê".
      const std::string text = ss(im->commitString());
      if (!text.empty()) send([c, text] { forms::rt().typeText(*c, text); });
      return true;
    }
    case QEvent::FocusIn: {
      const auto reason = static_cast<QFocusEvent*>(event)->reason();
      // Focus set by code or by window activation carries other reasons and is not sent, so the
      // run time's own focus moves do not echo back to it.
      const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                          reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
      if (byUser && watched == focusWidget() && c->form().activeControl() != c)
        send([c] { forms::rt().focus(*c); });
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease: {
      auto* m = static_cast<QMouseEvent*>(event);
      const int button = m->button() == Qt::RightButton ? forms::RightButton : forms::LeftButton;
      QWidget* w = qobject_cast<QWidget*>(watched);
      // An event from an inner widget has that widget's coordinates; it is mapped so that x and y
      // are relative to the control.
      const QPointF local =
          w && widget_ && w != widget_ ? widget_->mapFromGlobal(m->globalPosition()) : m->position();
      const double x = toTwips(int(local.x())), y = toTwips(int(local.y()));
      if (clickableArea) {
        if (event->type() == QEvent::MouseButtonPress) {
          pressedInside_ = true;
          send([c, button, x, y] { forms::rt().mouseDown(*c, button, x, y); });
        } else if (event->type() == QEvent::MouseButtonDblClick) {
          // Qt sends press, release, double-click, release. Clearing the mark here keeps the last
          // release from counting as a second click, so the run time gets mouseDown, click,
          // dblClick.
          pressedInside_ = false;
          send([c] { forms::rt().dblClick(*c); });
        } else if (pressedInside_ && m->button() == Qt::LeftButton) {
          pressedInside_ = false;
          // A release outside the widget cancels the click.
          if (widget_ && widget_->rect().contains(local.toPoint())) send([c] { forms::rt().click(*c); });
        }
        return true;
      }
      // A press into a control moves the focus there first (its window may not have the
      // keyboard yet, so Qt's own focus change cannot be relied upon).
      if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton && c->canFocus() &&
          c->form().activeControl() != c)
        send([c] { forms::rt().focus(*c); });
      if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::RightButton) {
        send([c, x, y] { forms::rt().mouseDown(*c, forms::RightButton, x, y); });
        return true;
      }
      // The widget still handles the left press itself, after the run time's focus has been asked
      // to move.
      return false;
    }
    // Swallowed so that Qt's own context menu does not open; the right press has already gone out
    // as mouseDown.
    case QEvent::ContextMenu: return true;
    default: return false;
  }
}

}  // namespace shell
