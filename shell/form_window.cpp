#include "shell/form_window.h"

#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <optional>
#include <unordered_set>
#include <utility>

#include "forms/runtime.h"
#include "shell/control_view.h"
#include "shell/qt_bridge.h"
#include "shell/shell.h"

namespace shell {

FormWindow::FormWindow(Shell& shell, forms::Form& form, QWidget* owner)
    : QMainWindow(owner, Qt::Window), shell_(shell), form_(&form), name_(form.name()) {
  setObjectName(qs(form.name()));
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName("client");
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(false);
  // A click on what takes no keyboard (a label, the window's background) leaves the keyboard
  // where it was.
  scroll_->setFocusPolicy(Qt::NoFocus);
  canvas_ = new QWidget;
  canvas_->setObjectName("canvas");
  canvas_->setAutoFillBackground(true);
  scroll_->setWidget(canvas_);
  setCentralWidget(scroll_);
  scroll_->viewport()->installEventFilter(this);
  // The status bar is made only for a form that has one (its view asks for it).
  menuBar()->hide();
  // Menus in the font the layouts were drawn with, so the menu bar holds every menu.
  menuBar()->setFont(defaultFont());
  QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (!now || !canvas_->isAncestorOf(now)) return;
    if (QGuiApplication::mouseButtons() == Qt::NoButton) {
      showInView(now);
    } else if (!toShow_) {
      toShow_ = now;
      qApp->installEventFilter(this);
    } else {
      toShow_ = now;
    }
  });
}

namespace {
// The scroll bar's value that brings the span [start, start + length) into a view of `view`
// pixels, moving as little as it can.
void follow(QScrollBar* bar, int start, int length, int view) {
  const int first = bar->value();
  if (length > view) {
    // Larger than the view: left where it is when some of it shows.
    if (start + length <= first || start >= first + view) bar->setValue(start);
  } else if (start < first) {
    bar->setValue(start);
  } else if (start + length > first + view) {
    bar->setValue(start + length - view);
  }
}
}  // namespace

void FormWindow::showInView(QWidget* w) {
  if (!w || !canvas_->isAncestorOf(w) || !w->isVisibleTo(canvas_)) return;
  const QRect r = QRect(w->mapTo(canvas_, QPoint(0, 0)), w->size())
                      .adjusted(-FocusMargin, -FocusMargin, FocusMargin, FocusMargin);
  const QSize view = scroll_->viewport()->size();
  follow(scroll_->horizontalScrollBar(), r.left(), r.width(), view.width());
  follow(scroll_->verticalScrollBar(), r.top(), r.height(), view.height());
}

FormWindow::~FormWindow() {
  // The views go before the widgets, so no view watches a widget being destroyed.
  for (auto& [c, v] : views_) delete v;
  views_.clear();
}

void FormWindow::retire() {
  form_ = nullptr;
  for (auto& [c, v] : views_) v->retire();
  hide();
}

ControlView* FormWindow::viewOf(const forms::Control* c) const {
  auto it = views_.find(c);
  return it == views_.end() ? nullptr : it->second;
}

void FormWindow::open() {
  if (!form_) return;
  const auto& controls = form_->controls();
  const bool statusBar = std::any_of(controls.begin(), controls.end(), [](const forms::Control* c) {
    return c->type() == forms::ControlType::StatusBar && c->visible();
  });
  if (!statusBar) {
    syncMenus();
    measureClientArea();
    formVersion_ = form_->version();
    syncForm();
    syncSize();
    show();
    raise();
  }
  sync();
  if (!isVisible()) {
    show();
    raise();
  }
}

void FormWindow::measureClientArea() {
  const forms::Form& f = *form_;
  clientWidth_ = f.clientWidth(), clientHeight_ = f.clientHeight();
  // A status bar lies along the bottom of the client area; here it is the window's own, below
  // the canvas.
  docked_ = 0;
  for (const forms::Control* c : f.controls())
    if (c->type() == forms::ControlType::StatusBar && c->visible()) docked_ = std::max(docked_, c->height());
}

void FormWindow::sync() {
  if (!form_) return;
  syncMenus();
  syncControls();
  if (form_->version() != formVersion_) {
    formVersion_ = form_->version();
    syncForm();
  }
  syncSize();
}

namespace {
// The frame of the last window the window manager framed: the best guess for a window not yet
// framed.
QMargins g_lastFrame;
// The room between a window and the one it opens beside, in pixels.
constexpr int BesideGap = 8;
}  // namespace

QMargins frameOf(const QWidget& w) {
  if (QWindow* handle = w.windowHandle(); handle && w.isVisible()) {
    const QMargins m = handle->frameMargins();
    if (!m.isNull()) {
      g_lastFrame = m;
      return m;
    }
  }
  return g_lastFrame;
}

QRect inside(QRect frame, const QRect& area) {
  frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.left() + area.width() - frame.width())));
  frame.moveTop(std::max(area.top(), std::min(frame.top(), area.top() + area.height() - frame.height())));
  return frame;
}

QRect besideFrame(const QRect& other, const QSize& size, const QRect& area, int gap) {
  const QRect sides[] = {
      QRect(QPoint(other.right() + 1 + gap, other.top()), size),
      QRect(QPoint(other.left() - gap - size.width(), other.top()), size),
      QRect(QPoint(other.left(), other.bottom() + 1 + gap), size),
      QRect(QPoint(other.left(), other.top() - gap - size.height()), size),
  };
  // Slid along its side to lie in the area, a side keeps its room from `other`.
  const auto along = [&area](QRect r, bool across) {
    const QRect moved = inside(r, area);
    if (across)
      r.moveTop(moved.top());
    else
      r.moveLeft(moved.left());
    return r;
  };
  std::optional<QRect> best;
  long long leastCovered = 0;
  for (int i = 0; i < 4; ++i) {
    const QRect side = along(sides[i], i < 2);
    if (area.contains(side) && !side.intersects(other)) return side;
    const QRect placed = inside(side, area);
    const QRect covered = placed.intersected(other);
    const long long n = covered.isEmpty() ? 0 : 1LL * covered.width() * covered.height();
    if (!best || n < leastCovered) best = placed, leastCovered = n;
  }
  return *best;
}

QMargins FormWindow::frame() const { return frameOf(*this); }

QRect FormWindow::outerFrame() const {
  const QMargins fr = frame();
  return QRect(geometry().topLeft() - QPoint(fr.left(), fr.top()), size().grownBy(fr));
}

QRect FormWindow::workArea() const {
  QScreen* s = nullptr;
  if (form_) s = QGuiApplication::screenAt(QPoint(toPixels(form_->left()), toPixels(form_->top())));
  if (!s) s = QGuiApplication::primaryScreen();
  return s ? s->availableGeometry() : QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// The canvas is the form's client area; menu bar and status bar come around it. Where the
// screen's work area is too small for the window, frame included, the scroll area around the
// canvas shrinks to it and shows scroll bars.
void FormWindow::syncSize() {
  forms::Form& f = *form_;
  const int w = std::max(1, toPixels(clientWidth_));
  const int h = std::max(1, toPixels(clientHeight_ - docked_));
  const QMargins fr = frame();
  const QRect area = workArea();
  if (w == appliedWidth_ && h == appliedHeight_ && f.resizable == appliedResizable_ && fr == appliedFrame_ &&
      area == appliedWorkArea_)
    return;
  // A frame seen for the first time (the window manager just framed the window) or a new work
  // area: the place was worked out without them.
  const bool roomChanged = fr != appliedFrame_ || area != appliedWorkArea_;
  appliedWidth_ = w, appliedHeight_ = h, appliedResizable_ = f.resizable;
  appliedFrame_ = fr, appliedWorkArea_ = area;
  canvas_->setFixedSize(w, h);
  const int menus = menuBar()->isVisibleTo(this) ? menuBar()->sizeHint().height() : 0;
  const auto* bottomBar = findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly);
  const int status = bottomBar && bottomBar->isVisibleTo(this) ? bottomBar->sizeHint().height() : 0;
  const int roomW = std::max(100, area.width() - fr.left() - fr.right());
  const int roomH = std::max(100, area.height() - fr.top() - fr.bottom() - menus - status);
  // A scroll bar in one direction takes room from the other.
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroll_);
  bool across = w > roomW, down = h > roomH;
  if (across && !down) down = h + bar > roomH;
  if (down && !across) across = w + bar > roomW;
  const int viewW = std::min(roomW, w + (down ? bar : 0));
  const int viewH = std::min(roomH, h + (across ? bar : 0));
  // Where the window stands before it changes size: a window the user dropped partly off the
  // screen stays there.
  const QRect before(geometry().topLeft() - QPoint(fr.left(), fr.top()), size().grownBy(fr));
  const bool wasInside = area.contains(before);
  if (f.resizable) {
    scroll_->setMinimumSize(0, 0);
    scroll_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    layout()->setSizeConstraint(QLayout::SetDefaultConstraint);
    scroll_->resize(viewW, viewH);
    resize(viewW, viewH + menus + status);
  } else {
    scroll_->setFixedSize(viewW, viewH);
    layout()->setSizeConstraint(QLayout::SetFixedSize);
  }
  // A window not yet on the screen, one its new size pushes out of the work area, or one placed
  // with a frame guessed, is placed again; one the user dropped elsewhere stays there.
  if (layout()) layout()->activate();
  const QRect outer(geometry().topLeft() - QPoint(fr.left(), fr.top()), size().grownBy(fr));
  if (!isVisible() || ((wasInside || (roomChanged && !settled_)) && !area.contains(outer))) place();
}

void FormWindow::place() {
  forms::Form& f = *form_;
  if (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)) return;
  if (layout()) layout()->activate();
  const QMargins fr = frame();
  const QRect area = workArea();
  QRect outer = inside(QRect(QPoint(toPixels(f.left()), toPixels(f.top())), size().grownBy(fr)), area);
  // A window asked to open beside another goes beside it where that one stands now (where the
  // farmer may have dragged it), on a side with room.
  if (const FormWindow* other = f.beside().empty() ? nullptr : shell_.windowOf(f.beside());
      other && other != this && other->isVisible())
    outer = besideFrame(other->outerFrame(), outer.size(), area, BesideGap);
  // The client area goes inside the frame; until the window manager framed a window, the frame
  // of the others stands for its own, and the window is placed again once its own is known.
  setGeometry(QRect(outer.topLeft() + QPoint(fr.left(), fr.top()), size()));
}

void FormWindow::syncForm() {
  forms::Form& f = *form_;
  setWindowTitle(qs(f.caption()));
  QPalette pal = canvas_->palette();
  pal.setColor(QPalette::Window, toQColor(f.backColor()));
  canvas_->setPalette(pal);

  Qt::WindowFlags flags =
      Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint | Qt::WindowSystemMenuHint;
  if (f.controlBox) flags |= Qt::WindowCloseButtonHint;
  if (f.controlBox && f.minButton) flags |= Qt::WindowMinimizeButtonHint;
  if (f.controlBox && f.maxButton && f.resizable) flags |= Qt::WindowMaximizeButtonHint;
  if (f.keepOnTop()) flags |= Qt::WindowStaysOnTopHint;
  if (windowFlags() != flags) {
    // The flags make a new native window. A window still opening is placed afresh; one that has
    // opened stands where the person left it, even partly off the screen, and stays theirs.
    const bool wasVisible = isVisible();
    const bool keepPlace = wasVisible && settled_;
    const QRect stood = geometry();
    setWindowFlags(flags);
    if (keepPlace)
      setGeometry(stood);
    else
      appliedLeft_ = -1;
    if (wasVisible) {
      reshown_ = keepPlace;
      show();
      reshown_ = false;
    }
  }

  if (f.left() != appliedLeft_ || f.top() != appliedTop_) {
    appliedLeft_ = f.left(), appliedTop_ = f.top();
    place();
  }
  if (f.windowState() != appliedState_) {
    appliedState_ = f.windowState();
    switch (appliedState_) {
      case forms::WindowState::Minimized: setWindowState(Qt::WindowMinimized); break;
      // A window of fixed size cannot fill the screen: it stays at its size, inside the work area.
      case forms::WindowState::Maximized:
        setWindowState(f.resizable ? Qt::WindowMaximized : Qt::WindowNoState);
        break;
      case forms::WindowState::Normal: setWindowState(Qt::WindowNoState); break;
    }
  }
  if (f.mousePointer != appliedPointer_) {
    appliedPointer_ = f.mousePointer;
    if (appliedPointer_ == 11)
      setCursor(Qt::WaitCursor);
    else
      unsetCursor();
  }
}

void FormWindow::syncControls() {
  forms::Form& f = *form_;
  const auto& controls = f.controls();
  // The client area, the status bar's room and the tab order follow the controls' places and
  // indexes, which change only with the form's count: a tick that redraws a clock line leaves them.
  const bool formChanged = f.version() != laidOutVersion_;
  if (formChanged) {
    laidOutVersion_ = f.version();
    measureClientArea();
  }
  const bool structureChanged = controls != knownControls_;
  if (structureChanged) {
    // Views of controls that went away (or whose address now holds another control).
    std::unordered_set<const forms::Control*> present(controls.begin(), controls.end());
    for (auto it = views_.begin(); it != views_.end();) {
      if (!present.count(it->first) || !it->second->matches(*it->first)) {
        it->second->retire();
        it->second->deleteLater();
        it = views_.erase(it);
      } else {
        ++it;
      }
    }
    knownViews_.clear();
    for (forms::Control* c : controls) {
      ControlView*& v = views_[c];
      if (!v) v = makeView(*this, *c);
      knownViews_.push_back(v);
    }
    knownControls_ = controls;
  }
  // Containers first: a contained widget goes into its container's widget.
  bool drawn = false;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    forms::Control* c = controls[i];
    ControlView* v = knownViews_[i];
    // What lies out of sight comes into sight only when the form changes.
    const bool seen = formChanged && v->drawWhenSeen();
    if (v->waiting()) continue;
    drawn = drawn || seen;
    if (seen || v->changed() || structureChanged) {
      QWidget* parent = canvas_;
      if (forms::Control* box = c->container())
        if (ControlView* bv = viewOf(box); bv && bv->childArea()) parent = bv->childArea();
      v->place(parent);
    }
    v->sync(structureChanged || seen);
  }
  if (drawn) tabOrder_.clear();  // the new widgets take their places in the tab order
  if (drawn || formChanged) syncTabOrder();
}

void FormWindow::syncTabOrder() {
  std::vector<std::pair<const forms::Control*, int>> order;
  order.reserve(knownControls_.size());
  for (const forms::Control* c : knownControls_) order.emplace_back(c, c->tabIndex());
  if (order == tabOrder_) return;
  tabOrder_ = order;
  std::stable_sort(order.begin(), order.end(),
                   [](const auto& a, const auto& b) { return a.second < b.second; });
  QWidget* prev = nullptr;
  for (const auto& [c, i] : order) {
    ControlView* v = viewOf(c);
    QWidget* w = v ? v->focusWidget() : nullptr;
    if (!w || w->focusPolicy() == Qt::NoFocus) continue;
    if (prev) QWidget::setTabOrder(prev, w);
    prev = w;
  }
}

// ---- menus ---------------------------------------------------------------------------------

void FormWindow::syncMenus() {
  if (form_->menuVersion() == menusShown_) return;
  menusShown_ = form_->menuVersion();
  std::vector<const forms::MenuItem*> structure;
  std::vector<const forms::MenuItem*> stack;
  const forms::MenuItem& root = form_->menuBar();
  for (auto it = root.children().rbegin(); it != root.children().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const forms::MenuItem* m = stack.back();
    stack.pop_back();
    structure.push_back(m);
    structure.push_back(m->children().empty() ? nullptr : m);  // leaf or sub-menu
    for (auto it = m->children().rbegin(); it != m->children().rend(); ++it) stack.push_back(it->get());
  }
  if (structure != menuStructure_) {
    menuStructure_ = std::move(structure);
    rebuildMenus();
  }
  bool anyVisible = false;
  for (const auto& top : root.children()) anyVisible |= top->visible();
  for (auto& [item, action] : actions_) {
    const QString text = qs(item->caption());
    if (!item->isSeparator() && action->text() != text) action->setText(text);
    if (action->isVisible() != item->visible()) action->setVisible(item->visible());
    if (action->isEnabled() != item->enabled()) action->setEnabled(item->enabled());
    if (action->isCheckable() && action->isChecked() != item->checked()) action->setChecked(item->checked());
    if (!action->isCheckable() && item->checked()) {
      action->setCheckable(true);
      action->setChecked(true);
    }
  }
  if (menuBar()->isVisibleTo(this) != anyVisible) menuBar()->setVisible(anyVisible);
}

void FormWindow::addMenuItems(QMenu* menu, forms::MenuItem& parent) {
  for (const auto& child : parent.children()) {
    forms::MenuItem* item = child.get();
    if (item->isSeparator()) {
      QAction* sep = menu->addSeparator();
      actions_[item] = sep;
      continue;
    }
    if (!item->children().empty()) {
      QMenu* sub = menu->addMenu(qs(item->caption()));
      actions_[item] = sub->menuAction();
      addMenuItems(sub, *item);
      continue;
    }
    QAction* a = menu->addAction(qs(item->caption()));
    a->setCheckable(item->checked());
    actions_[item] = a;
    QObject::connect(a, &QAction::triggered, a, [this, item] { menuTriggered(*item); });
  }
}

void FormWindow::menuTriggered(forms::MenuItem& item) {
  if (!form_) return;
  // A checkable action turned its own mark over: the item says whether it stays.
  menusShown_ = 0;
  shell_.input([&item] { forms::rt().click(item); });
}

void FormWindow::openMenuBar() {
  QMenuBar* bar = menuBar();
  if (!bar->isVisible() || bar->actions().isEmpty()) return;
  // Qt's menu bar takes the keyboard on an Alt pressed and released alone, and offers nothing
  // else to the same end: that is what it is told here. (A key event of Alt counts Alt among its
  // modifiers by itself, as the keyboard reports the press.)
  QKeyEvent pressed(QEvent::ShortcutOverride, Qt::Key_Alt, Qt::NoModifier);
  QCoreApplication::sendEvent(this, &pressed);
  QKeyEvent released(QEvent::KeyRelease, Qt::Key_Alt, Qt::AltModifier);
  QCoreApplication::sendEvent(this, &released);
}

// A key no control took (the window has none with the focus, or the one it has lets it pass).
void FormWindow::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_F10 && e->modifiers() == Qt::NoModifier) {
    openMenuBar();
    return;
  }
  QMainWindow::keyPressEvent(e);
}

void FormWindow::rebuildMenus() {
  menuBar()->clear();
  for (auto& o : menuObjects_)
    if (o) o->deleteLater();
  menuObjects_.clear();
  actions_.clear();
  for (const auto& top : form_->menuBar().children()) {
    forms::MenuItem* item = top.get();
    if (!item->children().empty()) {
      auto* menu = new QMenu(qs(item->caption()), this);
      menu->setFont(defaultFont());
      menuObjects_.emplace_back(menu);
      menuBar()->addMenu(menu);
      actions_[item] = menu->menuAction();
      addMenuItems(menu, *item);
    } else {
      auto* a = new QAction(qs(item->caption()), this);
      menuObjects_.emplace_back(a);
      menuBar()->addAction(a);
      actions_[item] = a;
      QObject::connect(a, &QAction::triggered, a, [this, item] { menuTriggered(*item); });
    }
  }
}

// ---- window events -------------------------------------------------------------------------

void FormWindow::closeEvent(QCloseEvent* e) {
  // The run time decides (Form_QueryUnload may cancel); the window follows the form.
  e->ignore();
  if (!form_ || shell_.waiting()) return;
  forms::Form* f = form_;
  shell_.input([f] { forms::rt().close(*f); });
}

void FormWindow::activateForRuntime() {
  raise();
  if (!isActiveWindow()) activateWindow();
}

bool FormWindow::eventFilter(QObject* watched, QEvent* e) {
  // The mouse is up after a click that moved the focus: the control that took it is shown once
  // the click is done.
  if (toShow_ && e->type() == QEvent::MouseButtonRelease && watched->isWidgetType() &&
      QGuiApplication::mouseButtons() == Qt::NoButton) {
    qApp->removeEventFilter(this);
    QTimer::singleShot(0, this, [this] {
      if (QWidget* w = std::exchange(toShow_, nullptr); w && w->hasFocus()) showInView(w);
    });
  }
  // The window is about to be painted while it opens: when the window manager has framed it by
  // then, its size and place are worked out with that frame first, so it is painted once, at the
  // size it keeps, and not a second time when it is shrunk to fit the work area.
  if (e->type() == QEvent::Expose && watched == windowHandle() && form_ && !settled_ &&
      frame() != appliedFrame_)
    syncSize();
  // The window manager makes a window active just after it shows it: painted before, the window
  // would be painted again at once for its focus frame, and that second paint waits for the
  // display to take in the first. Its paint waits for the activation instead (not long).
  if (e->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed()) {
    if (paintWaits_) return true;
    if (std::exchange(openingUnpainted_, false) && !isActiveWindow()) {
      paintWaits_ = true;
      QTimer::singleShot(ActivationWaitMs, this, [this] { paintOpening(); });
      return true;
    }
  }
  // A wheel turned over a list, a grid or a text that scrolls itself moves that control only:
  // at the control's end, the turn it leaves unused does not move the whole window.
  if (watched == scroll_->viewport() && e->type() == QEvent::Wheel) {
    const QPoint at = static_cast<QWheelEvent*>(e)->globalPosition().toPoint();
    for (QWidget* w = QApplication::widgetAt(at); w && w != scroll_->viewport(); w = w->parentWidget())
      if (qobject_cast<QAbstractScrollArea*>(w) || qobject_cast<QAbstractSlider*>(w)) return true;
  }
  return QMainWindow::eventFilter(watched, e);
}

// The exposure the opening window waited with, now given: the whole window is painted.
void FormWindow::paintOpening() {
  if (!std::exchange(paintWaits_, false)) return;
  if (QWindow* handle = windowHandle(); handle && handle->isExposed()) {
    QExposeEvent exposed(QRegion(QRect(QPoint(), handle->size())));
    QCoreApplication::sendEvent(handle, &exposed);
  }
}

void FormWindow::checkPlacement() {
  if (!form_ || !isVisible() || settled_ || (windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
    return;
  if (frame() != appliedFrame_) syncSize();
  const QMargins fr = frame();
  const QRect outer(geometry().topLeft() - QPoint(fr.left(), fr.top()), size().grownBy(fr));
  if (!workArea().contains(outer)) {
    place();
    return;
  }
  // Framed by the window manager and whole on the screen: from now on, where the window stands
  // is the user's choice.
  // A window manager that never tells its frame still has the window's opening over after a second.
  const QWindow* handle = windowHandle();
  if ((handle && !handle->frameMargins().isNull()) || shownFor_.elapsed() >= 1000) settled_ = true;
}

bool FormWindow::event(QEvent* e) {
  // Once the window manager framed the window, its size and place are worked out again with
  // the frame drawn; a window that opens with part of its frame off the work area is placed
  // again, title bar included. A move by the user (a drag) is the user's choice: the window
  // stays where it was dropped, even partly off the screen.
  if (e->type() == QEvent::Show && windowHandle()) windowHandle()->installEventFilter(this);
  if (e->type() == QEvent::Show && !reshown_) {
    openingUnpainted_ = true;
    settled_ = false;
    shownFor_.start();
    // The frame may come after the last move of the opening: look again a little later, so a
    // window framed whole on the screen is settled before the user first drags it.
    for (const int ms : {300, 1000, 1500}) QTimer::singleShot(ms, this, [this] { checkPlacement(); });
  }
  if ((e->type() == QEvent::Move || e->type() == QEvent::Show || e->type() == QEvent::WindowActivate) &&
      form_ && !settled_)
    QTimer::singleShot(0, this, [this] { checkPlacement(); });
  // Painted once the activation is over (the focus given to the window's control with it).
  if (e->type() == QEvent::WindowActivate && paintWaits_)
    QMetaObject::invokeMethod(
        this, [this] { paintOpening(); }, Qt::QueuedConnection);
  // The desktop made the window active: a person's choice, or the window manager's own doing
  // (the shell tells them apart by what the person pressed).
  if (e->type() == QEvent::WindowActivate && form_) shell_.desktopActivated(*this);
  return QMainWindow::event(e);
}

}  // namespace shell
