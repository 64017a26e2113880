#include "propositions/prop_tiers.h"

#include "propositions/address_books.h"
#include "session/program.h"
#include "ui/module_menu.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

// The menu items of the books, in the order of the books' table.
struct BookItem {
  const char* menu;
  const char* caption;
};
const BookItem kBookItems[7] = {
    {"MenuFournAnim", "Fournisseurs d'animaux"},
    {"MenuCliAnim", "Client d'animaux"},
    {"MenuSanit", "Sanitaire"},
    {"MenuFournAlim", "Fournisseurs d'aliments"},
    {"MenuFournDiv", "Fournisseurs divers"},
    {"MenuAdmin", "Administrations"},
    {"MenuDivTiers", "Divers Tiers"},
};

void showBook(const char* name) {
  try {
    rt().form(name).Show();
  } catch (const RunTimeError&) {
  }
}

}  // namespace

PropTiers::PropTiers() : Form(FormName) {
  setCaption("Kelvane - TELMARO - Carnet d'adresses");
  move(0, 0, 15360, 11100);

  MenuItem& menuGen = addMenu("MenuGen", "MENU GENERAL");
  ui::ModuleMenu(*this, menuGen);
  for (std::size_t i = 0; i < AddressBookKinds.size(); ++i) {
    const char* window = AddressBookKinds[i].window;
    addMenu(kBookItems[i].menu, kBookItems[i].caption).onClick = [window] { showBook(window); };
  }
  addMenu("MenuAide", "Aide").onClick = [] { ui::HelpMenu(); };
}

void PropTiers::Form_Load() {
  setCaption(caption() + session::g_CaptionSuffix);
  opening_ = true;
}

void PropTiers::Form_Activate() {
  // The books open once this window is shown, so that they stand over it; the last has the focus.
  if (!opening_) return;
  opening_ = false;
  for (const AddressBookKind& kind : AddressBookKinds) showBook(kind.window);
}

void PropTiers::Form_Unload(int&) {
  for (const AddressBookKind& kind : AddressBookKinds) ui::CloseIfOpen(kind.window);
}

FORMS_REGISTER(PropTiers);

}  // namespace propositions
