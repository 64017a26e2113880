/*
 * Builds the general menu by finding each item by control name or adding it, then wiring its
 * click. Running it again on the same menu adds nothing twice and only replaces the handlers.
 */
#include "ui/module_menu.h"

#include <exception>
#include <string>

#include "forms/runtime.h"
#include "ui/shared_window.h"

namespace ui {

namespace {

forms::MenuItem* ChildNamed(forms::MenuItem& parent, const std::string& name) {
  // Looks at direct children only, and by name, since the caption "Sanitaire" occurs twice.
  for (const auto& c : parent.children())
    if (c->name() == name) return c.get();
  return nullptr;
}

forms::MenuItem& ChildOrNew(forms::MenuItem& parent, const char* name, const char* caption) {
  if (forms::MenuItem* m = ChildNamed(parent, name)) return *m;
  return parent.add(name, caption);
}

}  // namespace

void ModuleMenuGo(forms::Form& window, const char* target) {
  // Shown before the unload: if opening throws, the current window stays open.
  forms::rt().form(target).Show();
  window.Unload();
}

void ModuleMenu(forms::Form& window, forms::MenuItem& menuGen) {
  forms::MenuItem& propos = ChildOrNew(menuGen, "MenuPropos", "Propositions");
  for (const auto& item : ModuleMenuItems) {
    forms::MenuItem& parent = item.propositions ? propos : menuGen;
    forms::MenuItem& m = ChildOrNew(parent, item.name, item.caption);
    const char* target = item.window;
    // The window is held by reference and must outlive its menu; target points into the constant
    // table.
    m.onClick = [&window, target] { ModuleMenuGo(window, target); };
  }
  if (!ChildNamed(menuGen, "MenuFermer")) {
    if (!ChildNamed(menuGen, "MenuSepar00")) menuGen.add("MenuSepar00", "-");
    menuGen.add("MenuFermer", "Fermer");
  }
  forms::MenuItem& close = *ChildNamed(menuGen, "MenuFermer");
  close.setEnabled(true);
  close.onClick = [&window] { CloseWindowMenu(window); };
}

void CalculatorMenu(forms::MenuItem& item) {
  item.onClick = [] { forms::rt().form("Calcul").Show(); };
}

}  // namespace ui
