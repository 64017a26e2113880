#pragma once
// The program started in the real shell on a fresh data folder (or a copy of a herd), and a walk
// over every registered window of it: what the tests that look at all the windows share.
#include <filesystem>
#include <functional>
#include <string>

#include "app/program.h"
#include "support.h"

namespace shelltest {

// The program started on a fresh data folder (or a copy of `herd`), with its main window open.
class ProgramWindows : public ::testing::Test {
 protected:
  TempFolder data{"telmaro-shell-windows"};
  std::filesystem::path before = std::filesystem::current_path();
  shell::Shell shell{app::StartupForm};
  BoxAnswerer answerer;  // whatever a window asks while it opens, the default answer
  std::filesystem::path herd;

  void SetUp() override {
    if (herd.empty())
      data.write("Init.fic", "0\r\n");
    else
      std::filesystem::copy(
          herd, data.path(),
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    shell.onProgramEnded = [] {};
    forms::rt().setFrontend(&shell);
    shell.input([this] { app::startProgram(data.path()); });
    ASSERT_NE(shell.windowOf(app::StartupForm), nullptr);
  }
  void TearDown() override {
    shell.input([] { forms::rt().end(true); });
    forms::rt().setFrontend(nullptr);
    std::filesystem::current_path(before);
  }

  // Opens each registered window in turn (the main window as it is) and hands its Qt window to
  // `check`, which returns what is wrong with it ("" when nothing).
  std::string eachWindow(const std::function<std::string(forms::Form&, shell::FormWindow&)>& check) {
    std::string faults;
    for (const auto& [name, factory] : forms::registeredForms()) {
      const bool main = name == app::StartupForm;
      if (!main) shell.input([n = name] { forms::rt().event([n] { forms::rt().form(n).Show(); }); });
      forms::Form* f = forms::rt().find(name);
      shell::FormWindow* w = shell.windowOf(name);
      if (f && w && f->visible() && w->isVisible()) {
        const std::string fault = check(*f, *w);
        if (!fault.empty()) faults += name + ": " + fault + "\n";
      }
      if (!main)
        if (forms::Form* open = forms::rt().find(name)) shell.input([open] { open->Unload(); });
    }
    return faults;
  }
};

}  // namespace shelltest
