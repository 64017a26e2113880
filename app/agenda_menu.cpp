#include <array>
#include <exception>

#include "app/agenda.h"
#include "forms/forms.h"
#include "ui/shared_window.h"

namespace app {

namespace {

// The appointment windows of the agenda entries, each followed by the editor of its object list:
// the main menu's module items close them before showing their window.
constexpr std::array<const char*, 12> kAppointmentWindows{
    "Ident_Agenda",     "PropAgendaIdent",     "Mvts_Agenda",   "PropAgendaMvts",
    "Sanitaire_Agenda", "PropAgendaSanitaire", "Lait_Agenda",   "PropAgendaLait",
    "Viande_Agenda",    "PropAgendaViande",    "Divers_Agenda", "PropAgendaDivers"};

// The main window's variant of the module navigation: the appointment windows that are open are
// closed (an object-list editor saves its list as it closes), then the target window is shown,
// loaded first when it is not open, brought to the front when it is. A step that fails is skipped.
void moduleMenu(const char* target) {
  for (const char* name : kAppointmentWindows) ui::CloseIfOpen(name);
  try {
    forms::rt().form(target).Show();
  } catch (const std::exception&) {
  }
}

// An item that shows `window`.
forms::MenuItem& windowItem(forms::MenuItem& parent, const char* name, const char* caption,
                            const char* window) {
  auto& item = parent.add(name, caption);
  item.onClick = [window] { moduleMenu(window); };
  return item;
}

forms::MenuItem& topWindowItem(Agenda& agenda, const char* name, const char* caption, const char* window) {
  auto& item = agenda.addMenu(name, caption);
  item.onClick = [window] { moduleMenu(window); };
  return item;
}

}  // namespace

void Agenda::buildMainMenu() {
  auto& propos = addMenu("MenusPropos", "[Propositions]");
  windowItem(propos, "MenuProposExploitation", "Exploitation", "PropExpl");
  windowItem(propos, "MenuProposAdresses", "Carnet d'adresses", "PropTiers");
  propos.add("MenuSepar0", "-");
  windowItem(propos, "MenuProposAnimaux", "Animaux", "PropAnim");
  propos.add("MenuSepar2", "-");
  windowItem(propos, "MenuProposSanitaire", "Sanitaire", "PropSanit");

  topWindowItem(*this, "MenuIdentification", "[Identification]", "Identification");
  topWindowItem(*this, "MenuMouvements", "[Mouvements]", "Mouvements");
  topWindowItem(*this, "MenuRepro", "[Repro]", "Repro");
  topWindowItem(*this, "MenuSanitaire", "[Sanitaire]", "Sanitaire");
  topWindowItem(*this, "MenuViande", "[Viande]", "Viande");
  topWindowItem(*this, "MenuLait", "[Lait]", "Lait");

  auto& tools = addMenu("MenuOutils", "[Outils]");
  auto& init = tools.add("MenuInitialisation", "Initialisation");
  init.add("MenuInitFic", "Initialisation des Fichiers d'enregistrements").onClick = [this] {
    MenuInitFic_Click();
  };
  init.add("MenuInitProp", "Initialisation des Propositions").onClick = [this] { MenuInitProp_Click(); };
  windowItem(tools, "MenuParamètres", "Paramètres d'affichage et d'utilisation du logiciel", "Paramètres");
  windowItem(tools, "MenuEcran", "Résolution d'écran", "ResolutionEcran");
  tools.add("SeparManuel", "-");
  // "Sauvegardes" closes nothing first.
  auto& backup = tools.add("MenuSauve", "Sauvegardes");
  backup.onClick = [] { forms::rt().form("Sauve").Show(); };

  auto& manual = addMenu("MenuManuel", "[Manuel d'utilisation]");
  manual.onClick = [this] { MenuManuel_Click(); };
}

}  // namespace app
