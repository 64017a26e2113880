#pragma once
// What the shell's tests share: a shell installed as the run time's front end, test forms shown
// through it, the widgets drawn for their controls, and an answerer for message boxes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "forms/forms.h"
#include "shell/control_view.h"
#include "shell/form_window.h"
#include "shell/grid_model.h"
#include "shell/grid_surface.h"
#include "shell/shell.h"

namespace shelltest {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
 public:
  explicit TempFolder(const std::string& name) {
    path_ = std::filesystem::temp_directory_path() /
            (name + "-" + std::to_string(QCoreApplication::applicationPid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }

 private:
  std::filesystem::path path_;
};

// A shell installed as the front end of the run time for the test's duration.
class ShellTest : public ::testing::Test {
 protected:
  shell::Shell shell{"ShellTestMain"};

  void SetUp() override {
    shell.onProgramEnded = [] {};  // the test's forms come and go; the test process stays
    forms::rt().setFrontend(&shell);
  }
  void TearDown() override {
    for (const std::string& name : shownNames_)
      if (forms::Form* f = forms::rt().find(name)) shell.input([f] { f->Unload(); });
    forms::rt().setFrontend(nullptr);
  }

  // Registers the form class (once) and shows it through the shell.
  template <class F>
  F& showForm() {
    if (!forms::rt().isRegistered(F::FormName))
      forms::rt().registerForm(F::FormName, [] { return std::make_unique<F>(); });
    shell.input([] { forms::rt().form(F::FormName).Show(); });
    shownNames_.push_back(F::FormName);
    auto* f = dynamic_cast<F*>(forms::rt().find(F::FormName));
    EXPECT_NE(f, nullptr);
    return *f;
  }

  shell::FormWindow* window(const forms::Form& f) const { return shell.windowOf(f.name()); }

  // The widget drawn for a control, as its Qt class.
  template <class W>
  W* widgetOf(const forms::Control& c) const {
    shell::FormWindow* w = window(c.form());
    if (!w) return nullptr;
    shell::ControlView* v = w->viewOf(&c);
    return v ? qobject_cast<W*>(v->widget()) : nullptr;
  }

 private:
  std::vector<std::string> shownNames_;
};

// The band that keeps a grid's fixed rows in view over its table, when it has one.
inline shell::GridSurface* bandOf(QWidget* table) {
  for (QObject* child : table->children())
    if (auto* band = dynamic_cast<shell::GridSurface*>(child)) return band;
  return nullptr;
}

// Answers the message boxes that open while it lives with the given button, and records what
// each one showed.
class BoxAnswerer {
 public:
  struct Seen {
    QString text, title;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QStringList buttonTexts;  // as shown, without access-key marks, in alphabetical order
    int width = 0;            // of the box as shown
  };
  // NoButton answers with the box's default button.
  explicit BoxAnswerer(QMessageBox::StandardButton answer = QMessageBox::NoButton) : answer_(answer) {
    QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
    timer_.start(10);
  }
  const std::vector<Seen>& seen() const { return seen_; }

 private:
  void poll() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible()) return;
    Seen s;
    s.text = box->text().remove(QChar(0x2060));  // as read: without the joiners that keep a path whole
    s.title = box->windowTitle();
    s.icon = box->icon();
    s.buttons = box->standardButtons();
    if (box->defaultButton()) s.defaultButton = box->standardButton(box->defaultButton());
    for (QAbstractButton* b : box->buttons()) s.buttonTexts << QString(b->text()).remove('&');
    s.buttonTexts.sort();
    s.width = box->width();
    seen_.push_back(s);
    QAbstractButton* b = answer_ == QMessageBox::NoButton ? box->defaultButton() : box->button(answer_);
    if (b)
      b->click();
    else
      box->reject();
  }
  QMessageBox::StandardButton answer_;
  QTimer timer_;
  std::vector<Seen> seen_;
};

}  // namespace shelltest
