#include "propositions/prop_anim.h"

#include "session/program.h"
#include "ui/list_editor.h"
#include "ui/module_menu.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

// The lists these windows create when the folder lacks them, should a power cut stop it.
const store::SaveWords kMissingLists("la création des listes manquantes des propositions des animaux");

// Shown when the window opens, in this order; the last one ends active.
const char* const kOpenOrder[] = {"PropAnimEspèces", "PropAnimReproMâles", "PropAnimReproFem",
                                  "PropAnimRaces",   "PropAnimCateg",      "PropAnimEntrées",
                                  "PropAnimSorties", "PropAnimLots",       "PropAnimViande",
                                  "PropAnimLait",    "PropAnimBoucles"};
// "[Tout afficher]".
const char* const kShowAllOrder[] = {"PropAnimEspèces",    "PropAnimRaces",    "PropAnimCateg",
                                     "PropAnimReproMâles", "PropAnimReproFem", "PropAnimEntrées",
                                     "PropAnimSorties",    "PropAnimLots",     "PropAnimViande",
                                     "PropAnimLait",       "PropAnimBoucles"};
// Hidden before one of them is brought forward.
const char* const kHideOrder[] = {"PropAnimCateg",    "PropAnimEntrées", "PropAnimEspèces",
                                  "PropAnimLots",     "PropAnimRaces",   "PropAnimReproMâles",
                                  "PropAnimReproFem", "PropAnimSorties", "PropAnimViande",
                                  "PropAnimLait",     "PropAnimBoucles"};
// Closed with this window.
const char* const kCloseOrder[] = {
    "PropAnimCateg",      "PropAnimEntrées",  "PropAnimEspèces",     "PropAnimLots",      "PropAnimRaces",
    "PropAnimReproMâles", "PropAnimReproFem", "PropAnimReproMâles2", "PropAnimReproFem2", "PropAnimSorties",
    "PropAnimViande",     "PropAnimLait",     "PropAnimBoucles"};

struct ListItem {
  const char* menu;
  const char* caption;
  const char* window;
};
const ListItem kListItems[] = {
    {"MenuEspèces", "Espèces", "PropAnimEspèces"},
    {"MenuRaces", "Races", "PropAnimRaces"},
    {"MenuCateg", "Catégories", "PropAnimCateg"},
    {"MenuReproMâles", "Reproducteurs mâles", "PropAnimReproMâles"},
    {"MenuReproFem", "Reproducteurs femelles", "PropAnimReproFem"},
    {"MenuEntrées", "Entrées", "PropAnimEntrées"},
    {"MenuSorties", "Sorties", "PropAnimSorties"},
    {"MenuLots", "Lots", "PropAnimLots"},
    {"MenuBoucles", "Boucles", "PropAnimBoucles"},
    {"MenuPropLait", "Production laitière", "PropAnimLait"},
    {"MenuPropViande", "Production viande", "PropAnimViande"},
};

// Runs a step on a window; a window that fails to open or close is left alone, and the others go
// on.
template <class F>
void ignoringFailure(F step) {
  try {
    step();
  } catch (const RunTimeError&) {
  }
}

}  // namespace

PropAnim::PropAnim() : Form(FormName) {
  setCaption("Kelvane - TELMARO - Propositions -  Animaux");
  move(0, 0, 15360, 11100);

  // "MENU GENERAL": the navigation menu of the module windows. Its "Animaux" item names this
  // window, so it closes it, as "Fermer" does.
  ui::ModuleMenu(*this, addMenu("MenuGen", "MENU GENERAL"));

  addMenu("MenuToutAffich", "[Tout afficher]").onClick = [this] { MenuToutAffich_Click(); };
  for (const ListItem& it : kListItems) {
    MenuItem& m = addMenu(it.menu, it.caption);
    const std::string window = it.window;
    m.onClick = [this, window] { showOnly(window); };
  }
  addMenu("MenuAide", "Aide").onClick = [] { ui::HelpMenu(); };
}

void PropAnim::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  ui::OpenPropositions();
  opening_ = true;
}

void PropAnim::Form_Activate() {
  // The list windows open once this window is shown, so that they stand over it and the last
  // one shown, the ear tags, is the active window.
  if (!opening_) return;
  opening_ = false;
  ui::ShowTogether(kOpenOrder, kMissingLists);
}

void PropAnim::Form_Unload(int&) {
  // First, so that the list windows closing now do not bring one another back.
  ui::ClosePropositions();
  for (const char* w : kCloseOrder) ui::CloseIfOpen(w);
}

void PropAnim::showOnly(const std::string& window) {
  // Hiding loads a closed window too, hidden.
  ui::ListsSavedTogether lists(kMissingLists);
  for (const char* w : kHideOrder) ignoringFailure([w] { rt().form(w).Hide(); });
  ignoringFailure([&window] { rt().form(window).Show(); });
  lists.finish();
}

void PropAnim::MenuToutAffich_Click() { ui::ShowTogether(kShowAllOrder, kMissingLists); }

FORMS_REGISTER(PropAnim);

}  // namespace propositions
