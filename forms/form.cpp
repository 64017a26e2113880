#include "forms/form.h"

#include <algorithm>

#include "forms/index.h"
#include "forms/runtime.h"

namespace forms {

// ---- MenuItem ------------------------------------------------------------------------------

MenuItem::MenuItem(Form& form, std::string name, int index, std::string caption, MenuItem* parent)
    : form_(form), name_(std::move(name)), index_(index), caption_(std::move(caption)), parent_(parent) {}

std::string MenuItem::fullName() const {
  return index_ >= 0 ? name_ + "(" + std::to_string(index_) + ")" : name_;
}

void MenuItem::setCaption(const std::string& c) {
  if (caption_ == c) return;
  caption_ = c;
  form_.menuChanged();
}

void MenuItem::setVisible(bool v) {
  if (visible_ == v) return;
  visible_ = v;
  form_.menuChanged();
}

void MenuItem::setEnabled(bool v) {
  if (enabled_ == v) return;
  enabled_ = v;
  form_.menuChanged();
}

void MenuItem::setChecked(bool c) {
  if (checked_ == c) return;
  checked_ = c;
  form_.menuChanged();
}

MenuItem& MenuItem::add(std::string name, std::string caption, int index) {
  if (name.empty() && caption == "-") {
    int n = 0;
    for (const auto& c : children_)
      if (c->isSeparator()) ++n;
    name = "Separator" + std::to_string(n + 1);
  }
  children_.push_back(std::make_unique<MenuItem>(form_, std::move(name), index, std::move(caption), this));
  form_.menuChanged();
  return *children_.back();
}

// ---- Form ----------------------------------------------------------------------------------

Form::Form(std::string name)
    : name_(std::move(name)),
      caption_(name_),
      menuRoot_(std::make_unique<MenuItem>(*this, std::string(), -1, std::string(), nullptr)) {}

Form::~Form() = default;

void Form::Show() { rt().show(*this); }
void Form::Hide() { rt().hide(*this); }
void Form::Unload() { rt().unload(*this, 1); }

void Form::setCaption(const std::string& c) {
  if (caption_ == c) return;
  caption_ = c;
  touch();
}

void Form::move(int left, int top, int width, int height) {
  if (width < 0) width = width_;
  if (height < 0) height = height_;
  bool resized = width != width_ || height != height_;
  if (left == left_ && top == top_ && !resized) return;
  left_ = left, top_ = top, width_ = width, height_ = height;
  touch();
  if (resized && loaded_ && !inResize_) {
    inResize_ = true;
    try {
      Form_Resize();
    } catch (...) {
      inResize_ = false;
      throw;
    }
    inResize_ = false;
  }
}

namespace {
// Controls drawn on the client area itself (not in a frame, not docked, not invisible by kind).
bool laidOnClientArea(const Control& c) {
  switch (c.type()) {
    case ControlType::Timer:
    case ControlType::CommonDialog:
    case ControlType::StatusBar: return false;
    default: return c.container() == nullptr && c.visible();
  }
}
}  // namespace

// How far past the declared client area a control may run and still be shown whole: a border's
// width (a frame drawn a border wider than its window). A control that begins outside the area,
// or runs farther past its edge, was placed out of view on purpose (the planner's month columns
// beyond the three in view) and is clipped: it never grows the window.
constexpr int BorderSliver = 120;

bool Form::countsForSize(const Control& c) const {
  if (!laidOnClientArea(c)) return false;
  const int right = c.left() + c.width(), bottom = c.top() + c.height();
  return c.left() < width_ && c.top() < height_ && right > 0 && bottom > 0 &&
         right <= width_ + BorderSliver && bottom <= height_ + BorderSliver;
}

int Form::clientWidth() const {
  int w = width_;
  for (const Control* c : order_)
    if (countsForSize(*c)) w = std::max(w, c->left() + c->width());
  return w;
}

int Form::clientHeight() const {
  int h = height_;
  for (const Control* c : order_)
    if (countsForSize(*c)) h = std::max(h, c->top() + c->height());
  return h;
}

void Form::setBackColor(Color c) {
  if (back_ == c) return;
  back_ = c;
  touch();
}

void Form::placeBeside(const std::string& formName) {
  if (beside_ == formName) return;
  beside_ = formName;
  touch();
  rt().touch();
}

void Form::setKeepOnTop(bool b) {
  if (keepOnTop_ == b) return;
  keepOnTop_ = b;
  touch();
  rt().touch();
}

void Form::setWindowState(WindowState s) {
  if (state_ == s) return;
  state_ = s;
  touch();
  if (loaded_ && !inResize_) {
    inResize_ = true;
    try {
      Form_Resize();
    } catch (...) {
      inResize_ = false;
      throw;
    }
    inResize_ = false;
  }
}

void Form::setMousePointer(int p) {
  if (mousePointer == p) return;
  mousePointer = p;
  touch();
}

void Form::adopt(std::unique_ptr<Control> c) {
  c->tabIndex_ = int(order_.size());
  c->tabSeq_ = ++tabSeq_;
  nextTabIndex_ = int(order_.size()) + 1;
  order_.push_back(c.get());
  owned_.push_back(std::move(c));
  touch();
}

Control* Form::findControl(const std::string& name, int index) const {
  for (Control* c : order_)
    if (c->name() == name && c->index() == index) return c;
  return nullptr;
}

void Form::removeControl(Control& c) {
  auto it = std::find_if(owned_.begin(), owned_.end(), [&](const auto& p) { return p.get() == &c; });
  if (it == owned_.end()) return;
  if (active_ == &c) {
    active_ = nullptr;
    focusPending_ = false;
  }
  if (losing_ == &c) losing_ = nullptr;
  if (focusLook_.control == &c) focusLook_ = FocusLook{};
  for (Control* other : order_)
    if (other->container() == &c) other->setContainer(c.container());
  order_.erase(std::remove(order_.begin(), order_.end(), &c), order_.end());
  // Kept alive until no handler runs: the control's own handler may be the one removing it.
  removed_.push_back(std::move(*it));
  owned_.erase(it);
  normaliseTabOrder();
  nextTabIndex_ = int(order_.size());
  touch();
}

MenuItem& Form::addMenu(std::string name, std::string caption, int index) {
  return menuRoot_->add(std::move(name), std::move(caption), index);
}

namespace {
MenuItem* findIn(const MenuItem& m, const std::string& name, int index) {
  for (const auto& c : m.children()) {
    if (c->name() == name && c->index() == index) return c.get();
    if (MenuItem* found = findIn(*c, name, index)) return found;
  }
  return nullptr;
}
}  // namespace

MenuItem* Form::findMenu(const std::string& name, int index) const { return findIn(*menuRoot_, name, index); }

void Form::PopupMenu(MenuItem& menu) { rt().setPopup(*this, menu); }

// Controls in tab order: by tab index; equal indexes (only while the window builds itself) go
// to the one whose index was set last, as the platform's renumbering would have placed it.
std::vector<Control*> Form::tabOrder() const {
  std::vector<Control*> v = order_;
  std::stable_sort(v.begin(), v.end(), [](const Control* a, const Control* b) {
    if (a->tabIndex_ != b->tabIndex_) return a->tabIndex_ < b->tabIndex_;
    return a->tabSeq_ > b->tabSeq_;
  });
  return v;
}

void Form::normaliseTabOrder() {
  int k = 0;
  for (Control* c : tabOrder()) {
    if (c->tabIndex_ != k) {
      c->tabIndex_ = k;
      c->touch();
    }
    ++k;
  }
}

namespace {

// Option buttons of one container (a frame, a picture box or the form itself) are one group: choosing
// one clears the others.
bool sameGroup(const Control* a, const Control* b) {
  return a && b && a->type() == ControlType::OptionButton && b->type() == ControlType::OptionButton &&
         a->container() == b->container();
}

bool isStop(const Control* c) { return c->tabStop() && c->canFocus(); }

// The button through which Tab enters the group of `option` (`order` is the form's tab order).
const Control* groupStop(const std::vector<Control*>& order, const Control* option) {
  const Control* first = nullptr;
  for (const Control* c : order) {
    if (!sameGroup(c, option) || !isStop(c)) continue;
    if (static_cast<const OptionButton*>(c)->value()) return c;
    if (!first) first = c;
  }
  return first;
}

}  // namespace

Control* Form::nextInTabOrder(Control* from, bool backwards) const {
  std::vector<Control*> v = tabOrder();
  if (v.empty()) return nullptr;
  int n = int(v.size());
  int at = -1;
  if (from) {
    auto it = std::find(v.begin(), v.end(), from);
    if (it != v.end()) at = int(it - v.begin());
  }
  if (at < 0) at = backwards ? 0 : n - 1;  // so that the first step lands on the first control
  for (int step = 1; step <= n; ++step) {
    int k = backwards ? ((at - step) % n + n) % n : (at + step) % n;
    Control* c = v[toIndex(k)];
    if (!isStop(c)) continue;
    if (c->type() == ControlType::OptionButton && (sameGroup(c, from) || groupStop(v, c) != c)) continue;
    return c;
  }
  return nullptr;
}

OptionButton& Form::nextInGroup(OptionButton& option, bool backwards) const {
  std::vector<Control*> group;
  for (Control* c : tabOrder())
    if (c == &option || sameGroup(c, &option)) group.push_back(c);
  const int n = int(group.size());
  const int at = int(std::find(group.begin(), group.end(), &option) - group.begin());
  for (int step = 1; step < n; ++step) {
    Control* c = group[toIndex(backwards ? ((at - step) % n + n) % n : (at + step) % n)];
    if (c->canFocus()) return static_cast<OptionButton&>(*c);
  }
  return option;
}

void Form::sendTab() { rt().queueTab(*this); }

void Form::setTabOrder(const std::vector<Control*>& order, int first) {
  if (first < 0) throw RunTimeError("Invalid property value");
  // The controls listed, each once and of this window, or nothing moves.
  std::vector<Control*> rest = tabOrder();
  for (Control* c : order) {
    auto at = std::find(rest.begin(), rest.end(), c);
    if (at == rest.end())
      throw RunTimeError("setTabOrder: " + (c ? c->fullName() : std::string("nullptr")) +
                         " is listed twice or is not a control of " + name());
    rest.erase(at);
  }
  // The controls listed take the places first, first + 1, ... in the order given; the others (a
  // label, a box kept disabled) keep their order, after them (before them from `first`): a
  // partial list never shuffles the order it gives, as giving each index in turn would.
  const auto at = rest.begin() + std::min<std::ptrdiff_t>(first, std::ssize(rest));
  rest.insert(at, order.begin(), order.end());
  int k = 0;
  for (Control* c : rest) {
    c->tabSeq_ = ++tabSeq_;
    if (c->tabIndex_ != k) {
      c->tabIndex_ = k;
      c->touch();
    }
    ++k;
  }
}

}  // namespace forms
