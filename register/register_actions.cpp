/*
 * Wires the register window's buttons and menu items to the code that answers them. The handlers
 * keep a reference to the window, so it has to outlive every click on its controls.
 */
#include "register/register_actions.h"

#include <exception>

#include "forms/runtime.h"
#include "register/animal_deletion.h"
#include "register/identification.h"
#include "register/register_print.h"
#include "register/search_panels.h"
#include "ui/module_menu.h"
#include "ui/shared_window.h"

namespace herd {

namespace {

// An item that shows `window` and leaves the register open: enabled once that window exists.
void showItem(forms::MenuItem& item, const char* window) {
  item.setEnabled(forms::rt().isRegistered(window));
  // The form is looked up at each click. Only the pointer to its name is captured, so callers pass
  // string literals.
  item.onClick = [window] { forms::rt().form(window).Show(); };
}

}  // namespace

void connectRegisterActions(Identification& w) {
  for (int p : w.CommandChercher.indexes()) {
    auto& button = w.CommandChercher(p);
    button.setEnabled(true);
    // The panel index is captured by value because the loop variable is gone when the click comes.
    button.onClick = [&w, p] { CommandChercher_Click(w, p); };
  }

  w.MenuImpression.setEnabled(true);
  w.MenuImpression.onClick = [&w] { printIdentificationRegister(w); };

  // This item is held by pointer and may be absent.
  if (w.MenuFlotEffacer) {
    w.MenuFlotEffacer->setEnabled(true);
    w.MenuFlotEffacer->onClick = [&w] { MenuFlotEffacer_Click(w); };
  }

  ui::ModuleMenu(w, w.MenuGen);
  ui::CalculatorMenu(w.MenuCalcul);
  showItem(w.MenuEtatTroupeau, "PropExplAnim");
  showItem(w.MenuAgenda, "Ident_Agenda");
  w.MenuAide.setEnabled(true);
  w.MenuAide.onClick = [] { ui::HelpMenu(); };
}

}  // namespace herd
