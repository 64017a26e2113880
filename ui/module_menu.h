#pragma once
// ModuleMenu: the "MENU GENERAL" of the ten module windows (the six registers and the four
// Propositions menu windows). Each of its ten items shows its module's window (loaded when it is
// not open, brought to the front when it is) and then closes the window that carries the menu;
// "Fermer" closes it. CalculatorMenu: the "Calculatrice" item, which shows the calculator and
// leaves its window open.
#include <array>

namespace forms {
class Form;
class MenuItem;
}  // namespace forms

namespace ui {

struct ModuleMenuItem {
  const char* name;  // menu control
  const char* caption;
  const char* window;  // the window shown
  bool propositions;   // in the "Propositions" submenu
};

// The ten items in menu order.
inline constexpr std::array<ModuleMenuItem, 10> ModuleMenuItems{{
    {"MenuProposExploitation", "Exploitation", "PropExpl", true},
    {"MenuProposAdresses", "Carnet d'adresses", "PropTiers", true},
    {"MenuProposAnimaux", "Animaux", "PropAnim", true},
    {"MenuProposSanitaire", "Sanitaire", "PropSanit", true},
    {"MenuIdentification", "Identification", "Identification", false},
    {"MenuMouvements", "Mouvements", "Mouvements", false},
    {"MenuRepro", "Reproduction", "Repro", false},
    {"MenuSanitaire", "Sanitaire", "Sanitaire", false},
    {"MenuViande", "Production Viande", "Viande", false},
    {"MenuLait", "Production Lait", "Lait", false},
}};

// Gives `menuGen` ("MENU GENERAL" of `window`) its submenu "Propositions" with four items, the
// six module items, a separator and "Fermer", and wires them. Items the window already has
// (same control name) are kept and wired, so a window may lay its menu out itself.
void ModuleMenu(forms::Form& window, forms::MenuItem& menuGen);

// One item's action: shows `target`, then closes `window`.
void ModuleMenuGo(forms::Form& window, const char* target);

// "Calculatrice": enabled once the calculator exists; shows it without closing anything.
void CalculatorMenu(forms::MenuItem& item);

}  // namespace ui
