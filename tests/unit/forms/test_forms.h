#pragma once
// Small windows for the run-time tests: every hook and focus event is written to a log, and a
// test can give a window extra behaviour by name before it is created.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "forms/forms.h"

namespace formtest {

struct Behaviour {
  std::function<void(forms::Form&)> load, activate, unload;
  int cancelQuery = 0, cancelUnload = 0;
};

inline std::vector<std::string>& log() {
  static std::vector<std::string> l;
  return l;
}
inline std::map<std::string, Behaviour>& behaviours() {
  static std::map<std::string, Behaviour> b;
  return b;
}
inline int& instances() {
  static int n = 0;
  return n;
}

// A window with two text boxes, a button, a label, a menu and a hidden pop-up menu.
class LogForm : public forms::Form {
 public:
  explicit LogForm(const std::string& name)
      : Form(name),
        Label1(add<forms::Label>("Label1")),
        Text1(add<forms::TextBox>("Text1")),
        Text2(add<forms::TextBox>("Text2")),
        Command1(add<forms::CommandButton>("Command1")),
        MenuFile(addMenu("MenuFile", "Fichier")),
        MenuOpen(MenuFile.add("MenuOpen", "Ouvrir")),
        MenuFlot(addMenu("MenuFlot", "Menu Flottant")),
        MenuFlotA(MenuFlot.add("MenuFlotA", "Voir")),
        MenuFlotB(MenuFlot.add("MenuFlotB", "Effacer")),
        id(++instances()) {
    MenuFlot.setVisible(false);
    for (forms::Control* c : {static_cast<forms::Control*>(&Text1), static_cast<forms::Control*>(&Text2),
                              static_cast<forms::Control*>(&Command1)}) {
      std::string n = name + "." + c->name();
      c->onGotFocus = [n] { log().push_back(n + ".GotFocus"); };
      c->onLostFocus = [n] { log().push_back(n + ".LostFocus"); };
    }
  }
  forms::Label& Label1;
  forms::TextBox& Text1;
  forms::TextBox& Text2;
  forms::CommandButton& Command1;
  forms::MenuItem& MenuFile;
  forms::MenuItem& MenuOpen;
  forms::MenuItem& MenuFlot;
  forms::MenuItem& MenuFlotA;
  forms::MenuItem& MenuFlotB;
  int id;
  std::string lastWords;

  void Form_Load() override {
    log().push_back(name() + ".Load");
    if (auto& f = behaviours()[name()].load) f(*this);
  }
  void Form_Activate() override {
    log().push_back(name() + ".Activate");
    if (auto& f = behaviours()[name()].activate) f(*this);
  }
  void Form_Deactivate() override { log().push_back(name() + ".Deactivate"); }
  void Form_QueryUnload(int& cancel, int mode) override {
    log().push_back(name() + ".QueryUnload(" + std::to_string(mode) + ")");
    cancel = behaviours()[name()].cancelQuery;
  }
  void Form_Unload(int& cancel) override {
    log().push_back(name() + ".Unload");
    cancel = behaviours()[name()].cancelUnload;
    if (auto& f = behaviours()[name()].unload) f(*this);
  }
};

inline void registerLogForms() {
  for (std::string n : {"A", "B", "C"})
    forms::rt().registerForm(n, [n] { return std::make_unique<LogForm>(n); });
}

inline LogForm& logForm(const std::string& name) { return static_cast<LogForm&>(forms::rt().form(name)); }

// Every test starts from a run time without windows, with an empty log.
inline void resetRuntime() {
  forms::rt().setFrontend(nullptr);  // a test's front end is gone by now
  forms::rt().end(false);
  forms::rt().useSystemClock();
  behaviours().clear();
  log().clear();
  registerLogForms();
}

}  // namespace formtest
