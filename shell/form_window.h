#pragma once
// The window of one open form: a menu bar, a canvas holding the control widgets at the form's
// geometry, and a status bar when the form has one.
#include <QMainWindow>
#include <QPointer>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "forms/form.h"

class QMenu;
class QAction;

namespace shell {

class ControlView;
class Shell;

class FormWindow : public QMainWindow {
 public:
  FormWindow(Shell& shell, forms::Form& form, QWidget* owner);
  ~FormWindow() override;

  Shell& shell() const { return shell_; }
  forms::Form* form() const { return form_; }  // nullptr once the form is unloaded
  const std::string& formName() const { return name_; }
  QWidget* canvas() const { return canvas_; }

  // Redraws what changed since the last sync.
  void sync();
  // The form was unloaded: the window stops reporting and goes away.
  void retire();

  // Brings the window forward for the run time; the activation that follows is not the user's.
  void activateForRuntime();

  ControlView* viewOf(const forms::Control* c) const;
  QAction* actionOf(const forms::MenuItem* item) const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool event(QEvent* e) override;

 private:
  void syncForm();
  void syncSize();
  void syncControls();
  void syncMenus();
  void rebuildMenus();
  void syncTabOrder();
  void addMenuItems(QMenu* menu, forms::MenuItem& parent);

  Shell& shell_;
  forms::Form* form_;
  std::string name_;
  QWidget* canvas_;
  std::uint64_t formVersion_ = 0;
  std::vector<forms::Control*> knownControls_;
  std::unordered_map<const forms::Control*, ControlView*> views_;
  std::vector<std::pair<const forms::Control*, int>> tabOrder_;
  // Menus: the structure drawn (items in depth-first order) and the action of each item.
  std::vector<const forms::MenuItem*> menuStructure_;
  std::unordered_map<const forms::MenuItem*, QAction*> actions_;
  std::vector<QPointer<QObject>> menuObjects_;
  // Geometry and flags last applied from the form (a user's move is not undone).
  int appliedLeft_ = -1, appliedTop_ = -1, appliedWidth_ = -1, appliedHeight_ = -1;
  bool appliedResizable_ = false;
  bool appliedOnTop_ = false;
  forms::WindowState appliedState_ = forms::WindowState::Normal;
  int appliedPointer_ = 0;
  qint64 activationRequested_ = -1;  // when the shell asked for an activation (ms since epoch)
};

}  // namespace shell
