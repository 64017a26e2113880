#pragma once
// A form: a named window with its controls, menus and life cycle. Window classes derive from Form,
// create their controls in their constructor (add<T>(...) or a ControlArray) and override the
// Form_* hooks. Forms are single instances addressed by name through the run time.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/grid.h"

namespace forms {

class MenuItem {
 public:
  MenuItem(Form& form, std::string name, int index, std::string caption, MenuItem* parent);
  Form& form() const { return form_; }
  const std::string& name() const { return name_; }
  int index() const { return index_; }
  std::string fullName() const;
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& c);
  bool isSeparator() const { return caption_ == "-"; }
  bool visible() const { return visible_; }
  void setVisible(bool v);
  bool enabled() const { return enabled_; }
  void setEnabled(bool v);
  bool checked() const { return checked_; }
  void setChecked(bool c);
  MenuItem* parent() const { return parent_; }
  const std::vector<std::unique_ptr<MenuItem>>& children() const { return children_; }
  // Adds a child item ("-" for a separator; separators get generated names when name is empty).
  MenuItem& add(std::string name, std::string caption, int index = -1);
  std::function<void()> onClick;

 private:
  Form& form_;
  std::string name_;
  int index_;
  std::string caption_;
  MenuItem* parent_;
  bool visible_ = true, enabled_ = true, checked_ = false;
  std::vector<std::unique_ptr<MenuItem>> children_;
};

// A control array: members addressed by index, created by add(i) (at construction or later,
// as the platform's Load statement does).
template <class T>
class ControlArray {
 public:
  ControlArray(Form& form, std::string name) : form_(form), name_(std::move(name)) {}
  T& operator()(int i) const;  // throws RunTimeError "Control array element 'i' doesn't exist"
  bool exists(int i) const { return items_.count(i) != 0; }
  T& add(int i);
  void unload(int i);  // removes a member created after construction
  std::vector<int> indexes() const {
    std::vector<int> v;
    for (auto& [i, p] : items_) v.push_back(i);
    return v;
  }
  int ubound() const { return items_.empty() ? -1 : items_.rbegin()->first; }
  const std::string& name() const { return name_; }

 private:
  Form& form_;
  std::string name_;
  std::map<int, T*> items_;
};

enum class WindowState { Normal = 0, Minimized = 1, Maximized = 2 };

class Form {
 public:
  explicit Form(std::string name);
  virtual ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  const std::string& name() const { return name_; }

  // ---- hooks -------------------------------------------------------------------------
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  virtual void Form_Resize() {}
  // unloadMode: 0 the close box, 1 code (Unload), 4 the program ending
  virtual void Form_QueryUnload(int& cancel, int unloadMode) { (void)cancel, (void)unloadMode; }
  virtual void Form_Unload(int& cancel) { (void)cancel; }
  virtual void Form_KeyPress(int& keyAscii) { (void)keyAscii; }
  virtual void Form_KeyDown(int& keyCode, int shift) { (void)keyCode, (void)shift; }
  bool keyPreview = false;  // form key hooks run before the control's
  // The window that opened this one, when it says so (it closes only what it opened).
  std::string openedBy;

  // ---- life cycle (called by code; the run time does the work) -------------------------
  void Show();  // loads when needed, shows modeless, brings forward and activates
  void Hide();
  void Unload();  // Form_QueryUnload / Form_Unload, then the instance is discarded
  bool loaded() const { return loaded_; }
  bool visible() const { return visible_; }

  // ---- properties ------------------------------------------------------------------------
  const std::string& caption() const { return caption_; }
  void setCaption(const std::string& c);
  int left() const { return left_; }
  int top() const { return top_; }
  // The size a window's layout gives is its client area: caption, borders, menu bar and status
  // bar come around it.
  int width() const { return width_; }
  int height() const { return height_; }
  void move(int left, int top, int width = -1, int height = -1);
  // The client area a front end draws: the window's size, grown where a visible control that
  // begins inside it runs a border's width past its edge, so that such a control is shown whole.
  // A control placed out of view on purpose is clipped, never a reason to grow the window.
  int clientWidth() const;
  int clientHeight() const;
  bool countsForSize(const Control& c) const;
  Color backColor() const { return back_; }
  void setBackColor(Color c);
  bool keepOnTop() const { return keepOnTop_; }
  void setKeepOnTop(bool b);  // stays above the other windows at its own position
  // The window this one opens beside (empty: none): a front end that knows the screen puts it
  // next to that window where it stands, on a side with room, never beneath it. Its own left and
  // top are then not used.
  const std::string& beside() const { return beside_; }
  void placeBeside(const std::string& formName);
  WindowState windowState() const { return state_; }
  void setWindowState(WindowState s);
  bool controlBox = true, minButton = true, maxButton = true, resizable = false;
  int mousePointer = 0;  // 0 default, 11 hourglass
  void setMousePointer(int p);

  // ---- controls ------------------------------------------------------------------------
  template <class T>
  T& add(std::string name, int index = -1) {
    auto p = std::make_unique<T>(*this, std::move(name), index);
    T& ref = *p;
    adopt(std::move(p));
    return ref;
  }
  const std::vector<Control*>& controls() const { return order_; }
  Control* findControl(const std::string& name, int index = -1) const;
  void removeControl(Control& c);

  // ---- menus ---------------------------------------------------------------------------
  MenuItem& menuBar() { return *menuRoot_; }  // top-level menus are its children
  const MenuItem& menuBar() const { return *menuRoot_; }
  // Top-level menu item (shown in the menu bar when visible).
  MenuItem& addMenu(std::string name, std::string caption, int index = -1);
  MenuItem* findMenu(const std::string& name, int index = -1) const;
  // Shows a pop-up menu (the children of `menu`, which may be an invisible top-level item). The
  // user's choice arrives later as a click on an item.
  void PopupMenu(MenuItem& menu);

  // ---- focus ---------------------------------------------------------------------------
  Control* activeControl() const { return active_; }
  // Next control in tab order after `from` that can take the focus (wraps; nullptr when none).
  // The option buttons of one container are one stop, their group: it is left whole, and entered
  // on its chosen button (on its first in tab order when none that can take the focus is chosen).
  Control* nextInTabOrder(Control* from, bool backwards = false) const;
  // The option button of `option`'s group that the arrow keys go to from it (the next in tab order,
  // the previous one `backwards`, round the group), skipping those hidden or disabled; `option`
  // itself when no other can take the focus.
  OptionButton& nextInGroup(OptionButton& option, bool backwards) const;
  void sendTab();  // moves the focus to the next control, as a Tab keystroke does
  // Gives the controls of `order` the tab indexes `first`, `first` + 1, ... in the order listed;
  // the controls left out keep their order, after them. A list that names a control twice or one
  // of another window raises RunTimeError naming it, and nothing moves.
  void setTabOrder(const std::vector<Control*>& order, int first = 0);

  std::uint64_t version() const { return version_; }
  void touch() { ++version_; }
  // Bumped (with version()) whenever a menu item's caption, visibility, enabled or checked state
  // changes or an item is added: a front end whose menus show this count has nothing to redo.
  std::uint64_t menuVersion() const { return menuVersion_; }

 private:
  friend class Runtime;
  friend class Control;
  friend class MenuItem;
  void menuChanged() {
    ++menuVersion_;
    touch();
  }
  void adopt(std::unique_ptr<Control> c);
  std::string name_;
  std::string caption_;
  int left_ = 0, top_ = 0, width_ = 6000, height_ = 4500;
  Color back_ = ButtonFace;
  bool keepOnTop_ = false;
  std::string beside_;
  WindowState state_ = WindowState::Normal;
  bool loaded_ = false, visible_ = false;
  bool unloading_ = false, inResize_ = false;
  // Its Form_Load runs; its Form_Load unloaded it (the window closed itself as it opened).
  bool opening_ = false, closedOpening_ = false;
  std::vector<std::unique_ptr<Control>> owned_;
  std::vector<std::unique_ptr<Control>> removed_;  // freed once no handler runs
  std::vector<Control*> order_;
  std::unique_ptr<MenuItem> menuRoot_;
  Control* active_ = nullptr;
  bool focusPending_ = false;  // active_ was chosen before the form was shown: no GotFocus yet
  Control* losing_ = nullptr;  // the control whose LostFocus is running
  // The look the focused control took on getting the focus (its GotFocus colours) and the look it
  // had before: a window without the keyboard shows its focused control in the look before.
  struct FocusLook {
    Control* control = nullptr;
    Color foreBefore = 0, backBefore = 0, foreFocused = 0, backFocused = 0;
    bool dimmed = false;  // shown in the look before while the window is not the active one
  };
  FocusLook focusLook_;
  unsigned focusMoves_ = 0;  // focus requests so far, to see LostFocus moving the focus itself
  unsigned tabSeq_ = 0;
  int nextTabIndex_ = 0;
  std::uint64_t version_ = 1;
  std::uint64_t menuVersion_ = 1;
  void normaliseTabOrder();
  std::vector<Control*> tabOrder() const;
};

template <class T>
T& ControlArray<T>::add(int i) {
  T& c = form_.template add<T>(name_, i);
  items_[i] = &c;
  return c;
}

template <class T>
void ControlArray<T>::unload(int i) {
  auto it = items_.find(i);
  if (it == items_.end()) return;
  form_.removeControl(*it->second);
  items_.erase(it);
}

}  // namespace forms
