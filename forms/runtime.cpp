#include "forms/runtime.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <utility>

#include "forms/index.h"
#include "base/codepage.h"

namespace forms {

namespace {

template <class Fn, class... Args>
void fire(const Fn& fn, Args&&... args) {
  if (fn) {
    Fn copy = fn;  // a handler may replace itself while it runs
    copy(std::forward<Args>(args)...);
  }
}

// KeyAscii of a typed character: its byte in the code page.
int asciiOf(char32_t ch) {
  std::string b = base::toCp1252(base::utf8Of(ch));
  return b.size() == 1 ? static_cast<unsigned char>(b[0]) : '?';
}

char32_t charOfAscii(int ascii) {
  return base::firstChar(base::fromCp1252(std::string(1, char(ascii & 255))));
}

// KeyDown code of a typed character: the key of its upper-case letter or digit.
int keyCodeOf(char32_t ch) {
  if (ch >= U'a' && ch <= U'z') return int(ch - U'a' + U'A');
  if ((ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9') || ch == U' ') return int(ch);
  switch (ch) {
    case U'*': return 106;
    case U'+': return 107;
    case U';': return 186;
    case U'=': return 187;
    case U',': return 188;
    case U'-': return 189;
    case U'.': return 190;
    case U'/': return 191;
    case U'\'': return 222;
    default: return 0;
  }
}

bool focusable(const Control& c) {
  switch (c.type()) {
    case ControlType::Label:
    case ControlType::Frame:
    case ControlType::Picture:
    case ControlType::Timer:
    case ControlType::Chart:
    case ControlType::StatusBar:
    case ControlType::CommonDialog: return false;
    default: return true;
  }
}

CommandButton* buttonOf(Form& f, bool wantDefault) {
  for (Control* c : f.controls()) {
    if (c->type() != ControlType::CommandButton || !c->shown() || !c->usable()) continue;
    auto* b = static_cast<CommandButton*>(c);
    if (wantDefault ? b->isDefault : b->isCancel) return b;
  }
  return nullptr;
}

}  // namespace

// ---- front end defaults ------------------------------------------------------------------

// Headless, no other program is started: the journey runner and the tests must not launch
// anything on the machine. The desktop shell starts programs for real.
bool Frontend::startProgram(Program program, const std::string& argument,
                            const std::function<void()>& failedLater) {
  (void)program, (void)argument, (void)failedLater;
  return false;
}

int MessageBoxRequest::defaultAnswer() const {
  static const std::vector<int> answers[] = {
      {mb::OK},                            // OKOnly
      {mb::OK, mb::Cancel},                // OKCancel
      {mb::Abort, mb::Retry, mb::Ignore},  // AbortRetryIgnore
      {mb::Yes, mb::No, mb::Cancel},       // YesNoCancel
      {mb::Yes, mb::No},                   // YesNo
      {mb::Retry, mb::Cancel},             // RetryCancel
  };
  const std::vector<int>& set = answers[buttons >= 0 && buttons <= 5 ? buttons : 0];
  int i = defaultButton - 1;
  return i >= 0 && i < int(set.size()) ? set[toIndex(i)] : set[0];
}

// ---- registry ------------------------------------------------------------------------------

std::map<std::string, Runtime::Factory>& registeredForms() {
  static std::map<std::string, Runtime::Factory> forms;
  return forms;
}

Runtime& rt() {
  static Runtime runtime;
  return runtime;
}

Runtime::Runtime() = default;

Runtime::~Runtime() {
  // Forms go before the rest of the run time; no handler runs.
  graveyard_.clear();
  forms_.clear();
}

// Depth of the event entries: instances are discarded once the outermost one returns.
struct Runtime::Depth {
  Runtime& r;
  explicit Depth(Runtime& rt) : r(rt) {
    if (r.depth_++ == 0) ++r.eventsEntered_;
  }
  ~Depth() { --r.depth_; }
};

void Runtime::registerForm(const std::string& name, Factory f) { factories_[name] = std::move(f); }

bool Runtime::isRegistered(const std::string& name) const {
  return factories_.count(name) || registeredForms().count(name);
}

Form& Runtime::form(const std::string& name) {
  auto it = forms_.find(name);
  if (it != forms_.end()) return *it->second;
  Factory factory;
  if (auto f = factories_.find(name); f != factories_.end())
    factory = f->second;
  else if (auto g = registeredForms().find(name); g != registeredForms().end())
    factory = g->second;
  if (!factory) throw RunTimeError("Form '" + name + "' not found");
  std::unique_ptr<Form> made = factory();
  if (!made) throw RunTimeError("Form '" + name + "' could not be created");
  arrowsOnlyChoose("load the window " + name);
  Form& f = *made;
  forms_[name] = std::move(made);
  touch();
  if (depth_ == 0) {
    // Touched from outside any handler: a load error is reported. The instance stays the caller's
    // until the next event is over, even when its own Form_Load unloaded it.
    handled([&] { load(f); });
    afterOutermost(false);
  } else {
    load(f);
  }
  return f;
}

Form* Runtime::find(const std::string& name) const {
  auto it = forms_.find(name);
  return it == forms_.end() ? nullptr : it->second.get();
}

std::vector<Form*> Runtime::loadedForms() const {
  std::vector<Form*> v;
  for (auto& [n, f] : forms_) v.push_back(f.get());
  return v;
}

std::vector<Form*> Runtime::shownForms() const {
  // Windows kept on top stay above the others, each group in its own order.
  std::vector<Form*> v;
  for (Form* f : zorder_)
    if (!f->keepOnTop()) v.push_back(f);
  for (Form* f : zorder_)
    if (f->keepOnTop()) v.push_back(f);
  return v;
}

bool Runtime::isLive(const Form* f) const {
  if (!f) return false;
  auto it = forms_.find(f->name());
  return it != forms_.end() && it->second.get() == f;
}

// ---- life cycle ------------------------------------------------------------------------------

void Runtime::load(Form& f) {
  if (f.loaded_) return;
  f.loaded_ = true;
  f.normaliseTabOrder();
  ++loading_;
  f.opening_ = true;
  try {
    f.Form_Load();
  } catch (...) {
    --loading_;
    f.opening_ = false;
    throw;
  }
  --loading_;
  f.opening_ = false;
}

void Runtime::settleActivation() {
  if (loading_ > 0 || !activationPending_) return;
  activationPending_ = false;
  if (!active_) activateTop();
}

void Runtime::raise(Form& f) {
  auto it = std::find(zorder_.begin(), zorder_.end(), &f);
  if (it != zorder_.end() && it + 1 == zorder_.end()) return;
  if (it != zorder_.end()) zorder_.erase(it);
  zorder_.push_back(&f);
  touch();
}

void Runtime::show(Form& f0) {
  if (!arrowChoice_ || &arrowChoice_->form() != &f0 || !f0.visible_)
    arrowsOnlyChoose("show the window " + f0.name());
  showLoaded(f0);
  settleActivation();
}

void Runtime::showLoaded(Form& f0) {
  Form* f = &f0;
  if (!f->loaded_) {
    // A window that closed itself as it opened (its Form_Load unloaded it) is not opened again by
    // the Show that follows.
    if (f->closedOpening_) return;
    // A discarded instance (or one never loaded): the form of that name, fresh.
    f = isLive(f) ? f : &form(f0.name());
    if (!f->loaded_ && !f->closedOpening_) load(*f);
    if (!f->loaded_) return;  // Form_Load unloaded it again
  }
  bool wasVisible = f->visible_;
  f->visible_ = true;
  raise(*f);
  f->touch();
  touch();
  if (!wasVisible) {
    frontend().formShown(*f);
    if (!f->inResize_) {
      f->inResize_ = true;
      try {
        f->Form_Resize();
      } catch (...) {
        f->inResize_ = false;
        throw;
      }
      f->inResize_ = false;
    }
  }
  if (!f->loaded_ || !f->visible_) return;
  activateForm(*f);
  if (!wasVisible && f->loaded_ && f->visible_) initialFocus(*f);
}

void Runtime::hide(Form& f) {
  if (!f.visible_) return;
  arrowsOnlyChoose("hide the window " + f.name());
  f.visible_ = false;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
  if (popupForm_ == &f) dismissPopup();
  f.touch();
  touch();
  frontend().formHidden(f);
  if (active_ == &f) activateTop();  // deactivates f, activates the top-most shown form
}

bool Runtime::unload(Form& f, int unloadMode) {
  if (!f.loaded_ || f.unloading_) return true;
  arrowsOnlyChoose("close the window " + f.name());
  f.unloading_ = true;
  int cancel = 0;
  try {
    f.Form_QueryUnload(cancel, unloadMode);
    if (!cancel) f.Form_Unload(cancel);
  } catch (...) {
    f.unloading_ = false;
    throw;
  }
  f.unloading_ = false;
  if (cancel) return false;
  discard(f);
  return true;
}

// Takes an unloaded form out of the run time. The instance goes to the graveyard: the handler
// that unloaded it may still be running on it.
void Runtime::discard(Form& f) {
  bool wasActive = active_ == &f;
  f.closedOpening_ = f.opening_;
  f.loaded_ = false;
  bool wasVisible = f.visible_;
  f.visible_ = false;
  zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
  pendingTabs_.erase(std::remove(pendingTabs_.begin(), pendingTabs_.end(), &f), pendingTabs_.end());
  if (popupForm_ == &f) {
    popup_ = nullptr;
    popupForm_ = nullptr;
  }
  std::string name = f.name();
  auto it = forms_.find(name);
  if (it != forms_.end() && it->second.get() == &f) {
    graveyard_.push_back(std::move(it->second));
    forms_.erase(it);
  }
  f.touch();
  touch();
  if (wasVisible) frontend().formHidden(f);
  frontend().formUnloaded(name);
  if (wasActive) {
    active_ = nullptr;
    activateTop();
  }
  // Freed after the next event entry (or the next start), never here: the caller may be code
  // outside any handler that still holds the form.
}

void Runtime::discardAll() {
  std::vector<Form*> all = loadedForms();
  active_ = nullptr;
  activationPending_ = false;
  zorder_.clear();
  popup_ = nullptr;
  popupForm_ = nullptr;
  pendingTabs_.clear();
  for (Form* f : all) {
    f->loaded_ = false;
    f->visible_ = false;
    std::string name = f->name();
    auto it = forms_.find(name);
    graveyard_.push_back(std::move(it->second));
    forms_.erase(it);
    frontend().formUnloaded(name);
  }
  touch();
}

void Runtime::activateForm(Form& f, Control* target) {
  raise(f);
  if (active_ == &f) return;
  Form* old = active_;
  active_ = &f;
  touch();
  if (old && old->loaded_) {
    // The window that stops being the active one keeps its focused control: no LostFocus runs
    // (a box's checks on leaving are for a move to another control of its own window), and
    // GotFocus does not run again when the window is active once more. Meanwhile the control
    // shows the look it had before it got the focus.
    showFocusLook(*old, false);
    old->Form_Deactivate();
  }
  frontend().activated(f);
  if (f.loaded_) f.Form_Activate();
  if (!f.loaded_ || !f.visible_ || active_ != &f) return;
  if (f.focusPending_ && !(target && focusable(*target)))
    initialFocus(f);  // a control chosen while the window was not on screen takes the focus now
  else
    showFocusLook(f, true);
}

void Runtime::showFocusLook(Form& f, bool focused) {
  Form::FocusLook& look = f.focusLook_;
  Control* c = look.control;
  if (!c || c != f.active_ || f.focusPending_ || look.dimmed == !focused) return;
  // Only a control still in the look its focus gave it (or, coming back, the look before) is
  // changed: colours a handler set meanwhile stay as they are.
  const Color fore = focused ? look.foreBefore : look.foreFocused;
  const Color back = focused ? look.backBefore : look.backFocused;
  look.dimmed = !focused;
  if (c->foreColor() != fore || c->backColor() != back) return;
  c->setForeColor(focused ? look.foreFocused : look.foreBefore);
  c->setBackColor(focused ? look.backFocused : look.backBefore);
}

void Runtime::activateTop() {
  if (loading_ > 0) {
    // Put off until the load is over (see load).
    Form* old = active_;
    active_ = nullptr;
    activationPending_ = true;
    touch();
    if (old && old->loaded_) old->Form_Deactivate();
    return;
  }
  std::vector<Form*> shown = shownForms();
  if (shown.empty()) {
    Form* old = active_;
    active_ = nullptr;
    touch();
    if (old && old->loaded_) old->Form_Deactivate();
    return;
  }
  activateForm(*shown.back());
}

void Runtime::start(const std::string& startupForm, const std::function<void()>& first) {
  // A run time may start again after end (a new process on the same data folder): nothing of
  // the earlier run remains.
  discardAll();
  collect();
  errors_.clear();
  shownBoxes_.clear();
  beeps_ = 0;
  jobs_.clear();
  printer_.killDoc();
  clipboard.clear();
  ended_ = false;
  ending_ = false;
  touch();
  event([&] {
    if (first) first();
    // What runs first may end the program (a data folder that cannot be opened): nothing shows.
    if (!ending_) show(form(startupForm));
  });
}

void Runtime::end(bool runHandlers) {
  if (ending_) return;
  ending_ = true;
  if (runHandlers) {
    // Top-most window first, then the hidden ones; a cancel is not honoured.
    std::vector<Form*> order = shownForms();
    std::reverse(order.begin(), order.end());
    for (Form* f : loadedForms())
      if (std::find(order.begin(), order.end(), f) == order.end()) order.push_back(f);
    for (Form* f : order) {
      if (!isLive(f)) continue;
      event([&] {
        int cancel = 0;
        f->unloading_ = true;
        try {
          f->Form_QueryUnload(cancel, 4);
          cancel = 0;
          f->Form_Unload(cancel);
        } catch (...) {
          f->unloading_ = false;
          throw;
        }
        f->unloading_ = false;
      });
    }
  }
  discardAll();
  ended_ = true;
  touch();
  frontend().programEnded();
}

// ---- event entries -----------------------------------------------------------------------

void Runtime::event(const std::function<void()>& action) {
  handled(action);
  if (depth_ == 0) afterOutermost();
}

void Runtime::handled(const std::function<void()>& action) {
  Depth d(*this);
  try {
    action();
  } catch (const std::exception& e) {
    reportError(e.what());
  } catch (...) {
    reportError("Unknown error");
  }
}

void Runtime::afterOutermost(bool collectNow) {
  // An activation a load put off, when the handlers showed no window after it.
  while (activationPending_ && loading_ == 0) handled([this] { settleActivation(); });
  // Tab keystrokes sent by the handlers, each as its own event.
  while (!pendingTabs_.empty()) {
    Form* f = pendingTabs_.front();
    pendingTabs_.erase(pendingTabs_.begin());
    if (isLive(f)) handled([this, f] { tabFrom(*f); });
  }
  if (collectNow) collect();
}

void Runtime::collect() {
  if (depth_ != 0) return;
  graveyard_.clear();
  for (auto& [name, f] : forms_) f->removed_.clear();
}

void Runtime::reportError(const std::string& what) {
  errors_.push_back(what);
  touch();
  // An error is said even in the Click of an option the arrows chose.
  OptionButton* const choice = std::exchange(arrowChoice_, nullptr);
  try {
    msgBox(what, mb::Critical);
  } catch (...) {
    arrowChoice_ = choice;
    throw;
  }
  arrowChoice_ = choice;
}

void Runtime::queueTab(Form& f) {
  arrowsOnlyChoose("send a Tab");
  if (depth_ == 0) {
    event([&] { tabFrom(f); });
    return;
  }
  pendingTabs_.push_back(&f);
}

void Runtime::tabFrom(Form& f, bool backwards) {
  if (!f.loaded_ || !f.visible_) return;
  Control* next = f.nextInTabOrder(f.active_, backwards);
  if (next && next != f.active_) moveFocus(f, next);
}

// The arrow keys move the focus through an option group, round it, and choose the button they land
// on, its Click firing as a click's does, told that the arrows chose (choiceByArrows): it does only
// what the choice shows in its own window, the keyboard staying where the person is walking
// through the group; a click, Space or Enter on the button does the rest.
void Runtime::chooseInGroup(OptionButton& from, bool backwards) {
  Form& f = from.form();
  OptionButton& to = f.nextInGroup(from, backwards);
  if (&to != &from) {
    moveFocus(f, &to);
    if (f.active_ != &to || !to.canFocus()) return;  // its LostFocus kept the focus elsewhere
  } else if (to.value()) {
    return;
  }
  OptionButton* const outer = arrowChoice_;
  arrowChoice_ = &to;
  try {
    to.setValue(true);
  } catch (...) {
    arrowChoice_ = outer;
    throw;
  }
  arrowChoice_ = outer;
}

void Runtime::arrowsOnlyChoose(const std::string& what) const {
  if (arrowChoice_)
    throw RunTimeError("The option " + arrowChoice_->name() + " chosen by the arrow keys cannot " + what +
                       ": Space, Enter or a click does it");
}

// ---- focus ---------------------------------------------------------------------------------

void Runtime::gotFocus(Control& c) {
  if (c.type() == ControlType::MaskEdBox) {
    auto& m = static_cast<MaskEdBox&>(c);
    m.setSelStart(0);
  }
  Form& f = c.form();
  f.touch();
  Form::FocusLook look{&c, c.foreColor(), c.backColor()};
  f.focusLook_ = Form::FocusLook{};
  fire(c.onGotFocus);
  if (f.active_ != &c) return;  // GotFocus moved the focus on
  look.foreFocused = c.foreColor();
  look.backFocused = c.backColor();
  f.focusLook_ = look;
}

void Runtime::moveFocus(Form& f, Control* to) {
  if (to != arrowChoice_) arrowsOnlyChoose("put the cursor out of its group");
  ++f.focusMoves_;
  if (!f.visible_) {
    // Not on screen yet: this control takes the focus when the form is shown.
    f.active_ = to;
    f.focusPending_ = to != nullptr;
    f.touch();
    return;
  }
  if (f.losing_) {
    // Called from a LostFocus handler: the focus goes where the handler says, the move that
    // was under way stops there.
    f.active_ = to;
    f.focusPending_ = false;
    f.touch();
    if (to) gotFocus(*to);
    return;
  }
  Control* prev = f.active_;
  if (prev == to && !f.focusPending_) return;
  if (prev && prev != to && !f.focusPending_) {
    unsigned before = f.focusMoves_;
    f.losing_ = prev;
    try {
      fire(prev->onLostFocus);
    } catch (...) {
      f.losing_ = nullptr;
      throw;
    }
    f.losing_ = nullptr;
    if (f.focusMoves_ != before) return;  // LostFocus moved the focus itself
  }
  f.active_ = to;
  f.focusPending_ = false;
  f.touch();
  if (to) gotFocus(*to);
}

void Runtime::initialFocus(Form& f) {
  if (f.active_ && f.focusPending_) {
    Control* c = f.active_;
    f.focusPending_ = false;
    if (c->canFocus()) {
      gotFocus(*c);
      return;
    }
    f.active_ = nullptr;
  }
  if (!f.active_)
    if (Control* c = f.nextInTabOrder(nullptr)) moveFocus(f, c);
}

// ---- input -------------------------------------------------------------------------------

// Input reaches a control a person can see and use; a click elsewhere closes an open pop-up
// menu, and the control's window comes forward and becomes the active one first.
bool Runtime::prepare(Control& c, bool takesFocus) {
  Form& f = c.form();
  if (!f.loaded_ || !c.shown() || !c.usable()) return false;
  if (popup_) dismissPopup();
  if (active_ != &f) activateForm(f, takesFocus ? &c : nullptr);
  return f.loaded_ && c.shown() && c.usable();
}

bool Runtime::giveFocus(Control& c) {
  if (!focusable(c)) return true;
  Form& f = c.form();
  if (f.active_ != &c || f.focusPending_) moveFocus(f, &c);
  return f.active_ == &c;
}

void Runtime::click(Control& c) {
  event([&] {
    if (!prepare(c)) return;
    if (!giveFocus(c)) return;
    switch (c.type()) {
      case ControlType::CheckBox: {
        auto& b = static_cast<CheckBox&>(c);
        b.setValue(b.value() == 1 ? 0 : 1);  // fires Click
        break;
      }
      case ControlType::OptionButton:
        static_cast<OptionButton&>(c).setValue(true);  // fires Click
        break;
      default: fire(c.onClick);
    }
  });
}

void Runtime::click(MenuItem& m) {
  event([&] {
    Form& f = m.form();
    if (!f.loaded_ || !m.parent() || m.isSeparator()) return;
    bool inPopup = false;
    if (popup_ && popupForm_ == &f)
      for (MenuItem* p = m.parent(); p; p = p->parent())
        if (p == popup_) inPopup = true;
    MenuItem* stop = inPopup ? popup_ : nullptr;
    for (MenuItem* p = &m; p && p != stop && p->parent(); p = p->parent())
      if (!p->visible() || !p->enabled()) return;
    if (!inPopup && !f.visible_) return;
    if (popup_) dismissPopup();
    if (!inPopup && active_ != &f) activateForm(f);
    fire(m.onClick);
  });
}

void Runtime::dblClick(Control& c) {
  event([&] {
    if (!prepare(c) || !giveFocus(c)) return;
    fire(c.onDblClick);
  });
}

void Runtime::gridClick(FlexGrid& g, int row, int col) {
  event([&] {
    if (row < 0 || row >= g.rows() || col < 0 || col >= g.cols()) return;
    if (!prepare(g) || !giveFocus(g)) return;
    g.mouseRow = row;
    g.mouseCol = col;
    g.setRow(row);
    g.setCol(col);
    fire(g.onClick);
  });
}

void Runtime::gridDblClick(FlexGrid& g, int row, int col) {
  event([&] {
    if (row < 0 || row >= g.rows() || col < 0 || col >= g.cols()) return;
    if (!prepare(g) || !giveFocus(g)) return;
    g.mouseRow = row;
    g.mouseCol = col;
    g.setRow(row);
    g.setCol(col);
    fire(g.onDblClick);
  });
}

void Runtime::mouseDown(Control& c, int button, double x, double y) {
  event([&] {
    if (!prepare(c, button == LeftButton)) return;
    if (button == LeftButton && !giveFocus(c)) return;
    fire(c.onMouseDown, button, 0, x, y);
    fire(c.onMouseUp, button, 0, x, y);
  });
}

namespace {
// Twips from the grid's left/top edge to the middle of a cell, for the mouse events.
double cellX(const FlexGrid& g, int col) {
  double x = 0;
  for (int c = 0; c < col && c < g.cols(); ++c)
    if (c < g.fixedCols || c >= g.leftCol) x += g.colWidth(c);
  return x + (col < g.cols() ? g.colWidth(col) / 2.0 : 0);
}
double cellY(const FlexGrid& g, int row) {
  double y = 0;
  for (int r = 0; r < row && r < g.rows(); ++r)
    if (r < g.fixedRows || r >= g.topRow()) y += g.rowHeight(r);
  return y + (row < g.rows() ? g.rowHeight(row) / 2.0 : 0);
}
}  // namespace

void Runtime::gridMouseDown(FlexGrid& g, int row, int col, int button) {
  event([&] {
    if (row < 0 || row >= g.rows() || col < 0 || col >= g.cols()) return;
    if (!prepare(g, button == LeftButton)) return;
    if (button == LeftButton && !giveFocus(g)) return;
    g.mouseRow = row;
    g.mouseCol = col;
    if (button == LeftButton) {
      g.setRow(row);
      g.setCol(col);
    }
    double x = cellX(g, col), y = cellY(g, row);
    fire(g.onMouseDown, button, 0, x, y);
    fire(g.onMouseUp, button, 0, x, y);
  });
}

void Runtime::gridSelect(FlexGrid& g, int row1, int row2, int col) {
  event([&] {
    if (row1 < 0 || row1 >= g.rows() || row2 < 0 || row2 >= g.rows() || col < 0 || col >= g.cols()) return;
    if (!prepare(g) || !giveFocus(g)) return;
    g.mouseRow = row1;
    g.mouseCol = col;
    g.setRow(row1);
    g.setCol(col);
    fire(g.onMouseDown, LeftButton, 0, cellX(g, col), cellY(g, row1));
    g.mouseRow = row2;
    g.setRowSel(row2);
    fire(g.onSelChange);
    fire(g.onMouseUp, LeftButton, 0, cellX(g, col), cellY(g, row2));
  });
}

namespace {
// The boxes a person types text into, seen alike: their text, selection and caret in characters.
class EditBox {
 public:
  explicit EditBox(Control& c) : c_(c) {}
  static bool is(const Control& c) {
    switch (c.type()) {
      case ControlType::TextBox:
      case ControlType::MaskEdBox:
      case ControlType::RichTextBox: return true;
      case ControlType::ComboBox: return static_cast<const ComboBox&>(c).style != ComboBox::DropDownList;
      default: return false;
    }
  }
  std::string text() const {
    switch (c_.type()) {
      case ControlType::ComboBox: return static_cast<ComboBox&>(c_).text();
      case ControlType::RichTextBox: return static_cast<RichTextBox&>(c_).text();
      default: return static_cast<TextBox&>(c_).text();
    }
  }
  int start() const {
    switch (c_.type()) {
      case ControlType::ComboBox: return static_cast<ComboBox&>(c_).selStart;
      case ControlType::RichTextBox: return static_cast<RichTextBox&>(c_).selStart;
      default: return static_cast<TextBox&>(c_).selStart();
    }
  }
  int length() const {
    switch (c_.type()) {
      case ControlType::ComboBox: return static_cast<ComboBox&>(c_).selLength;
      case ControlType::RichTextBox: return static_cast<RichTextBox&>(c_).selLength;
      default: return static_cast<TextBox&>(c_).selLength();
    }
  }
  void select(int start, int length) {
    switch (c_.type()) {
      case ControlType::ComboBox: {
        auto& b = static_cast<ComboBox&>(c_);
        if (b.selStart == start && b.selLength == length) return;
        b.selStart = start, b.selLength = length;
        b.touch();
        break;
      }
      case ControlType::RichTextBox: {
        auto& r = static_cast<RichTextBox&>(c_);
        if (r.selStart == start && r.selLength == length) return;
        r.selStart = start, r.selLength = length;
        r.touch();
        break;
      }
      default: {
        auto& t = static_cast<TextBox&>(c_);
        t.setSelStart(start);
        t.setSelLength(length);
      }
    }
  }
  // Whether the box keeps line breaks.
  bool keepsLines() const {
    return c_.type() == ControlType::RichTextBox ||
           (c_.type() == ControlType::TextBox && static_cast<TextBox&>(c_).multiLine);
  }
  bool password() const { return c_.type() == ControlType::TextBox && static_cast<TextBox&>(c_).password; }
  // The caret position one character before or after `pos` (a line break is one step).
  int step(int pos, int direction) const {
    const std::string t = text();
    const int n = int(base::charCount(t));
    if (direction < 0) {
      if (pos <= 0) return 0;
      return pos >= 2 && base::midChars(t, std::size_t(pos - 2), 2) == "\r\n" ? pos - 2 : pos - 1;
    }
    if (pos >= n) return n;
    return base::midChars(t, std::size_t(pos), 2) == "\r\n" ? pos + 2 : pos + 1;
  }

 private:
  Control& c_;
};

// The characters of a UTF-8 text (a byte that begins no sound sequence is taken as Latin-1).
std::u32string decodeUtf8(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    std::size_t len = b < 0x80             ? 1
                      : (b & 0xE0) == 0xC0 ? 2
                      : (b & 0xF0) == 0xE0 ? 3
                      : (b & 0xF8) == 0xF0 ? 4
                                           : 0;
    if (len > 1 && (i + len > utf8.size() || base::charCount(utf8.substr(i, len)) != 1)) len = 0;
    out += len == 0 ? char32_t(b) : base::firstChar(utf8.substr(i, len));
    i += len == 0 ? 1 : len;
  }
  return out;
}

// What the arrow and page keys do in each kind of control.
void navigate(Control& c, int k) {
  // In a box's text (the edit part of a list box that takes typing included) the arrows across,
  // Home and End move the caret; a selection collapses to the side the arrow points to.
  const bool across = k == key::Left || k == key::Right || k == key::Home || k == key::End;
  if (EditBox::is(c) && (across || c.type() != ControlType::ComboBox)) {
    EditBox b(c);
    const int n = int(base::charCount(b.text())), s = b.start(), l = b.length();
    int caret = s;
    if (k == key::Left) caret = l > 0 ? s : b.step(s, -1);
    if (k == key::Right) caret = l > 0 ? s + l : b.step(s, 1);
    if (k == key::Home) caret = 0;
    if (k == key::End) caret = n;
    if (across) b.select(caret, 0);
    return;
  }
  switch (c.type()) {
    case ControlType::ListBox:
    case ControlType::ComboBox: {
      auto& l = static_cast<ListBox&>(c);
      int n = l.listCount();
      if (n == 0) break;
      int i = l.listIndex();
      if (k == key::Up || k == key::Left) i = std::max(0, i - 1);
      if (k == key::Down || k == key::Right) i = std::min(n - 1, i + 1);
      if (k == key::Home) i = 0;
      if (k == key::End) i = n - 1;
      if (k == key::PageUp) i = std::max(0, i - 10);
      if (k == key::PageDown) i = std::min(n - 1, std::max(i, 0) + 10);
      if (i != l.listIndex()) l.setListIndex(i);
      break;
    }
    case ControlType::FlexGrid: {
      auto& g = static_cast<FlexGrid&>(c);
      if (g.rows() == 0 || g.cols() == 0) break;
      int r = g.row(), col = g.col();
      int firstRow = std::min(g.fixedRows, g.rows() - 1), firstCol = std::min(g.fixedCols, g.cols() - 1);
      if (k == key::Up) r = std::max(firstRow, r - 1);
      if (k == key::Down) r = std::min(g.rows() - 1, r + 1);
      if (k == key::Left) col = std::max(firstCol, col - 1);
      if (k == key::Right) col = std::min(g.cols() - 1, col + 1);
      if (k == key::Home) col = firstCol;
      if (k == key::End) col = g.cols() - 1;
      if (k == key::PageUp) r = std::max(firstRow, r - 10);
      if (k == key::PageDown) r = std::min(g.rows() - 1, r + 10);
      if (r == g.row() && col == g.col()) break;
      g.setRow(r);
      g.setCol(col);
      if (r < g.topRow()) g.setTopRow(r);
      fire(g.onSelChange);
      break;
    }
    case ControlType::HScrollBar: {
      auto& s = static_cast<HScrollBar&>(c);
      int lo = std::min(s.min, s.max), hi = std::max(s.min, s.max);
      int v = s.value();
      if (k == key::Left || k == key::Up) v -= s.smallChange;
      if (k == key::Right || k == key::Down) v += s.smallChange;
      if (k == key::PageUp) v -= s.largeChange;
      if (k == key::PageDown) v += s.largeChange;
      if (k == key::Home) v = lo;
      if (k == key::End) v = hi;
      s.setValue(std::clamp(v, lo, hi));
      break;
    }
    default: break;
  }
}
}  // namespace

// A character that went through KeyPress lands in the control.
void Runtime::pressChar(Control& c, char32_t ch) {
  Form& f = c.form();
  int code = keyCodeOf(ch);
  int shift = ch >= U'A' && ch <= U'Z' ? 1 : 0;
  int down = code;
  if (f.keyPreview) f.Form_KeyDown(down, shift);
  if (down != 0) fire(c.onKeyDown, down, shift);
  const int pressed = asciiOf(ch);
  int ascii = pressed;
  if (f.keyPreview) f.Form_KeyPress(ascii);
  if (ascii != 0) fire(c.onKeyPress, ascii);
  if (ascii != 0) {
    char32_t typed = charOfAscii(ascii);
    // A rich-text box keeps a character outside the code page as typed, unless a handler
    // changed the key.
    if (c.type() == ControlType::RichTextBox && ascii == pressed) typed = ch;
    switch (c.type()) {
      case ControlType::TextBox:
      case ControlType::MaskEdBox: static_cast<TextBox&>(c).insertTyped(typed); break;
      case ControlType::ComboBox:
      case ControlType::ListBox: {
        auto& l = static_cast<ListBox&>(c);
        if (c.type() == ControlType::ComboBox && static_cast<ComboBox&>(c).style != ComboBox::DropDownList) {
          static_cast<ComboBox&>(c).insertTyped(typed);
          break;
        }
        // A letter in a list picks the next item that begins with it.
        std::string key = base::upper(base::utf8Of(typed));
        int n = l.listCount();
        for (int step = 1; step <= n; ++step) {
          int i = ((l.listIndex() < 0 ? -1 : l.listIndex()) + step) % n;
          if (base::upper(base::leftChars(l.list(i), 1)) == key) {
            l.setListIndex(i);
            break;
          }
        }
        break;
      }
      case ControlType::RichTextBox: static_cast<RichTextBox&>(c).insertTyped(typed); break;
      case ControlType::CheckBox:
        if (typed == U' ') {
          auto& b = static_cast<CheckBox&>(c);
          b.setValue(b.value() == 1 ? 0 : 1);
        }
        break;
      case ControlType::OptionButton:
        if (typed == U' ') static_cast<OptionButton&>(c).setValue(true);
        break;
      case ControlType::CommandButton:
        if (typed == U' ') fire(c.onClick);
        break;
      default: break;
    }
  }
  if (code != 0) fire(c.onKeyUp, code, shift);
}

void Runtime::pressKey(Control& c, int keyCode, int shift) {
  Form& f = c.form();
  if (keyCode == key::Space && shift == 0) {
    pressChar(c, U' ');
    return;
  }
  int code = keyCode;
  if (f.keyPreview) f.Form_KeyDown(code, shift);
  if (code != 0) fire(c.onKeyDown, code, shift);
  if (code != 0 && (shift & key::CtrlMask)) {
    editKey(c, keyCode);
    fire(c.onKeyUp, keyCode, shift);
    return;
  }
  if (code != 0 && (shift & key::ShiftMask) && EditBox::is(c) &&
      (keyCode == key::Left || keyCode == key::Right || keyCode == key::Home || keyCode == key::End)) {
    select(c, keyCode);
    fire(c.onKeyUp, keyCode, shift);
    return;
  }
  if (code != 0) {
    auto keyPress = [&](int ascii) {
      if (f.keyPreview) f.Form_KeyPress(ascii);
      if (ascii != 0) fire(c.onKeyPress, ascii);
      return ascii;
    };
    switch (keyCode) {
      case key::Back:
        if (keyPress(8) == 8) {
          switch (c.type()) {
            case ControlType::TextBox:
            case ControlType::MaskEdBox: static_cast<TextBox&>(c).backspace(); break;
            case ControlType::ComboBox: static_cast<ComboBox&>(c).backspace(); break;
            case ControlType::RichTextBox: static_cast<RichTextBox&>(c).backspace(); break;
            default: break;
          }
        }
        break;
      case key::Delete:
        switch (c.type()) {
          case ControlType::TextBox:
          case ControlType::MaskEdBox: static_cast<TextBox&>(c).deleteForward(); break;
          case ControlType::ComboBox: static_cast<ComboBox&>(c).deleteForward(); break;
          case ControlType::RichTextBox: static_cast<RichTextBox&>(c).deleteForward(); break;
          default: break;
        }
        break;
      case key::Return: {
        int ascii = keyPress(13);
        if (ascii == 0) break;
        if (c.type() == ControlType::TextBox && static_cast<TextBox&>(c).multiLine) {
          static_cast<TextBox&>(c).insertTyped(U'\r');
        } else if (c.type() == ControlType::RichTextBox) {
          static_cast<RichTextBox&>(c).insertTyped(U'\r');
        } else if (CommandButton* b = buttonOf(f, true)) {
          fire(b->onClick);
        } else if (c.type() == ControlType::CommandButton) {
          fire(c.onClick);
        } else if (c.type() == ControlType::OptionButton) {
          static_cast<OptionButton&>(c).setValue(true);  // as a click or Space: what it opens opens
        }
        break;
      }
      case key::Escape:
        if (keyPress(27) != 0)
          if (CommandButton* b = buttonOf(f, false)) fire(b->onClick);
        break;
      case key::Tab: tabFrom(f, (shift & key::ShiftMask) != 0); break;
      case key::Left:
      case key::Right:
      case key::Up:
      case key::Down:
        if (c.type() == ControlType::OptionButton) {
          chooseInGroup(static_cast<OptionButton&>(c), keyCode == key::Left || keyCode == key::Up);
          break;
        }
        [[fallthrough]];
      case key::Home:
      case key::End:
      case key::PageUp:
      case key::PageDown: navigate(c, keyCode); break;
      default: break;
    }
  }
  fire(c.onKeyUp, keyCode, shift);
}

void Runtime::select(Control& c, int keyCode) {
  EditBox b(c);
  const int s = b.start(), l = b.length();
  // The end the selection grows from: where the last Shift move left it, else its start.
  int from = s, caret = s + l;
  if (anchor_.control == &c && anchor_.start == s && anchor_.length == l && (anchor_.anchor == s || l > 0)) {
    from = anchor_.anchor;
    caret = from == s ? s + l : s;
  }
  if (keyCode == key::Left) caret = b.step(caret, -1);
  if (keyCode == key::Right) caret = b.step(caret, 1);
  if (keyCode == key::Home) caret = 0;
  if (keyCode == key::End) caret = int(base::charCount(b.text()));
  const int start = std::min(from, caret), length = std::abs(caret - from);
  b.select(start, length);
  anchor_ = Anchor{&c, from, b.start(), b.length()};
}

void Runtime::editKey(Control& c, int keyCode) {
  if (!EditBox::is(c)) return;
  EditBox b(c);
  switch (keyCode) {
    case key::A: b.select(0, int(base::charCount(b.text()))); break;
    case key::C:
    case key::X: {
      // A password box gives nothing away.
      if (b.length() == 0 || b.password()) break;
      setClipboardText(base::midChars(b.text(), std::size_t(b.start()), std::size_t(b.length())));
      if (keyCode == key::X) {
        switch (c.type()) {
          case ControlType::ComboBox: static_cast<ComboBox&>(c).deleteForward(); break;
          case ControlType::RichTextBox: static_cast<RichTextBox&>(c).deleteForward(); break;
          default: static_cast<TextBox&>(c).deleteForward(); break;
        }
      }
      break;
    }
    case key::V: pasteInto(c, clipboardText()); break;
    default: break;
  }
}

void Runtime::pasteInto(Control& c, const std::string& utf8) {
  EditBox b(c);
  const std::u32string chars = decodeUtf8(utf8);
  for (std::size_t i = 0; i < chars.size(); ++i) {
    // A handler may move the focus away (a full box passing on to the next): the rest stays out.
    if (c.form().activeControl() != &c || !c.usable() || !c.shown()) return;
    char32_t ch = chars[i];
    if (ch == U'\r' || ch == U'\n') {
      if (!b.keepsLines()) return;  // a one-line box takes the first line
      if (ch == U'\r' && i + 1 < chars.size() && chars[i + 1] == U'\n') ++i;
      if (c.type() == ControlType::RichTextBox)
        static_cast<RichTextBox&>(c).insertTyped(U'\r');
      else
        static_cast<TextBox&>(c).insertTyped(U'\r');
      continue;
    }
    if (ch < 32 && ch != U'\t') continue;
    pressChar(c, ch);
  }
}

void Runtime::typeChar(Control& c, char32_t ch) {
  event([&] {
    if (!prepare(c) || !focusable(c) || !giveFocus(c)) return;
    switch (ch) {
      case U'\b': pressKey(c, key::Back); break;
      case U'\r':
      case U'\n': pressKey(c, key::Return); break;
      case U'\t': pressKey(c, key::Tab); break;
      case 27: pressKey(c, key::Escape); break;
      default: pressChar(c, ch);
    }
  });
}

void Runtime::typeText(Control& c, const std::string& utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    // One character at a time, each its own keystroke; "\r\n" is one Enter.
    std::size_t len = 1;
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    if (b >= 0xC0) {
      std::size_t want = (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 1;
      if (i + want <= utf8.size() && base::charCount(utf8.substr(i, want)) == 1) len = want;
    }
    char32_t ch = len == 1 && b >= 0x80 ? base::firstChar(base::fromCp1252(utf8.substr(i, 1)))
                                        : base::firstChar(utf8.substr(i, len));
    if (ch == U'\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++len;
    typeChar(c, ch);
    i += len;
  }
}

void Runtime::keyDown(Control& c, int keyCode, int shift) {
  event([&] {
    if (!prepare(c) || !focusable(c) || !giveFocus(c)) return;
    pressKey(c, keyCode, shift);
  });
}

void Runtime::clearText(Control& c) {
  event([&] {
    if (!prepare(c) || !focusable(c) || !giveFocus(c)) return;
    switch (c.type()) {
      case ControlType::TextBox:
      case ControlType::MaskEdBox: {
        auto& t = static_cast<TextBox&>(c);
        t.setSelStart(0);
        t.setSelLength(int(base::charCount(t.text())));
        break;
      }
      case ControlType::ComboBox: {
        auto& b = static_cast<ComboBox&>(c);
        b.selStart = 0;
        b.selLength = int(base::charCount(b.text()));
        break;
      }
      case ControlType::RichTextBox: {
        auto& r = static_cast<RichTextBox&>(c);
        r.selStart = 0;
        r.selLength = int(base::charCount(r.text()));
        break;
      }
      default: return;
    }
    pressKey(c, key::Delete);
  });
}

void Runtime::focus(Control& c) {
  event([&] {
    if (!prepare(c) || !c.canFocus()) return;
    giveFocus(c);
  });
}

void Runtime::choose(ListBox& l, int index) {
  event([&] {
    if (index < 0 || index >= l.listCount()) return;
    if (!prepare(l) || !giveFocus(l)) return;
    if (l.multiSelect && l.type() == ControlType::ListBox)
      l.setSelected(index, !l.selected(index));
    else
      l.setListIndex(index);  // the combo box's own: the text follows
  });
}

void Runtime::chooseDrive(DriveList& d, int index) {
  event([&] {
    if (index < 0 || index >= static_cast<int>(d.drives.size())) return;
    if (!prepare(d) || !giveFocus(d)) return;
    d.setDrive(d.drives[static_cast<std::size_t>(index)]);
  });
}

void Runtime::scroll(HScrollBar& s, int value) {
  event([&] {
    if (!prepare(s) || !giveFocus(s)) return;
    s.setValue(std::clamp(value, std::min(s.min, s.max), std::max(s.min, s.max)));
  });
}

void Runtime::tick(Timer& t, int times) {
  for (int i = 0; i < times; ++i)
    event([&] {
      if (t.form().loaded_ && t.running()) fire(t.onTimer);
    });
}

void Runtime::activate(Form& f) {
  event([&] {
    if (f.loaded_ && f.visible_) {
      if (popup_) dismissPopup();
      activateForm(f);
    }
  });
}

void Runtime::close(Form& f) {
  event([&] {
    if (!f.loaded_) return;
    if (popup_) dismissPopup();
    unload(f, 0);
  });
}

void Runtime::calendarClick(MonthView& m, const base::Date& d) {
  event([&] {
    if (!prepare(m) || !giveFocus(m)) return;
    m.setValue(d);
    fire(m.onDateClick, d);
  });
}

void Runtime::editRich(RichTextBox& r, RichDoc doc) {
  event([&] {
    if (!prepare(r) || !giveFocus(r) || r.locked) return;
    r.replaceDoc(std::move(doc));
  });
}

void Runtime::setText(Control& c, const std::string& text) {
  event([&] {
    if (!prepare(c) || !focusable(c) || !giveFocus(c)) return;
    switch (c.type()) {
      case ControlType::TextBox:
      case ControlType::MaskEdBox:
        if (!static_cast<TextBox&>(c).locked) static_cast<TextBox&>(c).setText(text);
        break;
      case ControlType::ComboBox:
        if (static_cast<ComboBox&>(c).style != ComboBox::DropDownList)
          static_cast<ComboBox&>(c).setText(text);
        break;
      case ControlType::RichTextBox:
        if (!static_cast<RichTextBox&>(c).locked) static_cast<RichTextBox&>(c).setText(text);
        break;
      default: break;
    }
  });
}

// ---- pop-up menus ----------------------------------------------------------------------------

void Runtime::setPopup(Form& f, MenuItem& m) {
  arrowsOnlyChoose("show a pop-up menu");
  popup_ = &m;
  popupForm_ = &f;
  touch();
  frontend().popupMenu(f, m);
}

void Runtime::dismissPopup() {
  if (!popup_ && !popupForm_) return;
  popup_ = nullptr;
  popupForm_ = nullptr;
  touch();
}

// ---- services ------------------------------------------------------------------------------

int Runtime::msgBox(const std::string& text, int flags, const std::string& title) {
  arrowsOnlyChoose("show a message");
  MessageBoxRequest r;
  r.text = text;
  r.buttons = flags & 7;
  r.icon = flags & 0x70;
  r.defaultButton = (flags & 0x300) == mb::DefaultButton3 ? 3 : (flags & 0x300) == mb::DefaultButton2 ? 2 : 1;
  r.title = title.empty() ? appTitle : title;
  shownBoxes_.push_back(r);
  touch();
  return frontend().messageBox(r);
}

void Runtime::setClipboardText(const std::string& text) {
  clipboard = text;
  frontend().writeClipboard(text);
  touch();
}

std::string Runtime::clipboardText() {
  if (std::optional<std::string> desk = frontend().readClipboard()) return *desk;
  return clipboard;
}

void Runtime::beep() {
  ++beeps_;
  touch();
  frontend().beep();
}

base::Date Runtime::today() const {
  if (fixedClock_) return clockDate_;
  return base::today();
}

base::Time Runtime::now() const {
  if (fixedClock_) return clockTime_;
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return base::Time{local.tm_hour, local.tm_min, local.tm_sec};
}

void Runtime::setClock(const base::Date& d, const base::Time& t) {
  fixedClock_ = true;
  clockDate_ = d;
  clockTime_ = t;
  touch();
}

void Runtime::useSystemClock() {
  fixedClock_ = false;
  touch();
}

void Runtime::finishJob(PrintJob job) {
  jobs_.push_back(std::move(job));
  touch();
  frontend().printJob(jobs_.back());
}

bool Runtime::printerDialog(int& copies) {
  arrowsOnlyChoose("ask for the printer");
  return frontend().printerDialog(copies);
}

namespace {

// Whether `argument` is one `program` takes: a mail client only a "mailto:" link; a viewer a
// document's path, not a link of another scheme ("http:", "file:") nor an option ("-e"). No
// control character in either (the desktop's opener reads a line).
bool takes(Program program, const std::string& argument) {
  if (argument.empty() || argument.front() == '-') return false;
  for (const char ch : argument)
    if (const auto c = static_cast<unsigned char>(ch); c < 0x20 || c == 0x7f) return false;
  const bool mailto = argument.rfind("mailto:", 0) == 0;
  switch (program) {
    case Program::MailClient: return mailto && argument.size() > 7;
    case Program::DocumentViewer: {
      const std::size_t colon = argument.find(':');
      const std::size_t slash = argument.find('/');
      return colon == std::string::npos || (slash != std::string::npos && slash < colon);
    }
  }
  return false;
}

}  // namespace

bool Runtime::startProgram(Program program, const std::string& argument, std::function<void()> failedLater) {
  arrowsOnlyChoose("start another program");
  if (!takes(program, argument)) return false;
  return frontend().startProgram(program, argument, [this, failedLater = std::move(failedLater)] {
    if (failedLater && !ended_) event(failedLater);
  });
}

bool Runtime::openDocument(const std::string& path, std::function<void()> failedLater) {
  return startProgram(path.rfind("mailto:", 0) == 0 ? Program::MailClient : Program::DocumentViewer, path,
                      std::move(failedLater));
}

bool Runtime::changeDisplayMode(int width, int height) { return frontend().changeDisplayMode(width, height); }

void Runtime::offerDrive(const std::string& text, const std::filesystem::path& root) {
  offeredDrives_.push_back({text, root});
  for (Form* f : loadedForms())
    for (Control* c : f->controls())
      if (c->type() == ControlType::DriveList) {
        static_cast<DriveList*>(c)->drives.push_back(text);
        c->touch();
      }
}

std::filesystem::path Runtime::driveRoot(const std::string& item) const {
  for (const auto& d : offeredDrives_)
    if (d.text == item) return d.root;
  return std::filesystem::path(item);
}

void Runtime::setFrontend(Frontend* f) { frontend_ = f; }

Frontend& Runtime::frontend() { return frontend_ ? *frontend_ : defaultFrontend_; }

std::vector<Timer*> Runtime::runningTimers() const {
  std::vector<Timer*> v;
  for (auto& [name, f] : forms_)
    for (Control* c : f->controls())
      if (c->type() == ControlType::Timer && static_cast<Timer*>(c)->running())
        v.push_back(static_cast<Timer*>(c));
  return v;
}

}  // namespace forms
