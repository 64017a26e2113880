#include "health/prop_sanit.h"

#include <string>

#include "session/program.h"
#include "ui/list_editor.h"
#include "ui/module_menu.h"
#include "ui/window_common.h"

namespace health {

using namespace forms;

namespace {

// Shown when the window opens, in this order: the medicine catalogue, last, ends in front.
const char* const kOpenOrder[] = {"PropSanitProphylaxie", "PropSanitAffections", "PropSanitBatiments",
                                  "PropSanitAdministration", "PropSanitMédicaments"};
// Closed with this window, the health address book last.
const char* const kCloseOrder[] = {"PropSanitProphylaxie",    "PropSanitAffections",  "PropSanitBatiments",
                                   "PropSanitAdministration", "PropSanitMédicaments", "PropTiersSanit"};

struct ListItem {
  const char* menu;
  const char* caption;
  const char* window;
};
const ListItem kListItems[] = {
    {"MenuProphylaxie", "Prophylaxies, vaccination", "PropSanitProphylaxie"},
    {"MenuIntervention", "Affections, interventions", "PropSanitAffections"},
    {"MenuAdministration", "Modes d'administration, conditionnements", "PropSanitAdministration"},
    {"MenuMédicaments", "Médicaments", "PropSanitMédicaments"},
    {"MenuBatiments", "Interventions sur bâtiments", "PropSanitBatiments"},
    {"MenuTiers", "Carnet d'adresses", "PropTiersSanit"},
};

// Shows a window (loaded when closed, brought to the front when open); one that fails to open is
// left alone.
void showWindow(const char* name) {
  try {
    rt().form(name).Show();
  } catch (const RunTimeError&) {
  }
}

}  // namespace

PropSanit::PropSanit() : Form(FormName) {
  setCaption("Kelvane - TELMARO - Sanitaire");
  move(0, 0, 15360, 11100);

  MenuItem& menuGen = addMenu("MenuGen", "MENU GENERAL");
  ui::ModuleMenu(*this, menuGen);
  // Its own "Propositions" > "Sanitaire" keeps the window and its lists open and brings it to the
  // front, rather than closing what the person is working in.
  if (MenuItem* self = findMenu("MenuProposSanitaire")) self->onClick = [this] { Show(); };

  for (const ListItem& it : kListItems) {
    MenuItem& m = addMenu(it.menu, it.caption);
    const char* window = it.window;
    m.onClick = [window] { showWindow(window); };
  }
  addMenu("MenuAide", "Aide").onClick = [] { ui::HelpMenu(); };
}

void PropSanit::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  opening_ = true;
}

void PropSanit::Form_Activate() {
  // The list windows open once this window is shown, so that they stand over it.
  if (!opening_) return;
  opening_ = false;
  ui::ShowTogether(kOpenOrder, store::SaveWords("la création des listes sanitaires manquantes"));
}

void PropSanit::Form_Unload(int&) {
  // Each closes whatever happens to the others; the list editors write their lists as they close,
  // all of them or none.
  ui::ListsSavedTogether lists(store::SaveWords("les listes des propositions sanitaires"));
  for (const char* w : kCloseOrder) ui::CloseIfOpen(w);
  lists.finish();
}

FORMS_REGISTER(PropSanit);

}  // namespace health
