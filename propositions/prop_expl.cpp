/*
 * Runs the farm menu window, which acts as the parent of five others. The constructor builds the
 * menu from kItems, and a click goes through showWindow. Form_Load arms opening_, the first
 * activation after it opens the group, and Form_Unload closes those still open.
 */
#include "propositions/prop_expl.h"

#include "session/program.h"
#include "ui/list_editor.h"
#include "ui/module_menu.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

// The five farm windows, in the order they are opened and closed.
constexpr const char* kFarmWindows[5] = {"PropExplAdmin", "PropExplAnim", "PropExplParc", "PropExplBat",
                                         "PropExplCultures"};

struct WindowItem {
  const char* menu;
  const char* caption;
  const char* window;
};
// The menu bar's order.
constexpr WindowItem kItems[5] = {
    {"MenuFiche", "Fiche d'exploitation", "PropExplAdmin"},
    {"MenuAnimaux", "Animaux présents", "PropExplAnim"},
    {"MenuCultures", "Prairies et Cultures fourragères", "PropExplCultures"},
    {"MenuAssol", "Assolement fourrager", "PropExplParc"},
    {"MenuBat", "Bâtiments d'élevage", "PropExplBat"},
};

void showWindow(const char* name) {
  // A run-time error raised while the window is created or shown is dropped here, so the menu
  // stays usable and the click has no effect.
  try {
    rt().form(name).Show();
  } catch (const RunTimeError&) {
  }
}

}  // namespace

PropExpl::PropExpl() : Form(FormName) {
  setCaption("Kelvane - TELMARO -  Exploitation");
  move(0, 0, 15360, 11100);

  MenuItem& menuGen = addMenu("MenuGen", "MENU GENERAL");
  ui::ModuleMenu(*this, menuGen);
  for (const WindowItem& item : kItems) {
    MenuItem& m = addMenu(item.menu, item.caption);
    // The pointer is copied for the handler, which outlives the loop. It points to a string
    // literal, so it stays valid.
    const char* window = item.window;
    m.onClick = [window] { showWindow(window); };
  }
  addMenu("MenuAide", "Aide").onClick = [] { ui::HelpMenu(); };
}

void PropExpl::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  opening_ = true;
}

void PropExpl::Form_Activate() {
  // The farm windows open once this window is shown, so that they stand over it.
  if (!opening_) return;
  // Cleared before the windows are shown, so that an activation raised meanwhile does not open
  // them again.
  opening_ = false;
  ui::ShowTogether(kFarmWindows, store::SaveWords("la création des listes manquantes de l'exploitation"));
}

void PropExpl::Form_Unload(int&) {
  for (const char* window : kFarmWindows) ui::CloseIfOpen(window);
}

FORMS_REGISTER(PropExpl);

}  // namespace propositions
