#include "production/viande_parametres.h"

#include "production/meat_grid.h"
#include "production/viande.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace production {

namespace {

constexpr const char* kCaptions[] = {
    "",         "N° national", "N° travail", "Nom",   "Catégorie",   "Date",
    "Grp",      "Lot",         "Poids naissance", "Age", "Poids",    "Ecart",
    "GMQ",      "Ecart",       "Aptitude",   "Niveau", "Observation", "Date Prév.",
    "Poids Prév."};

constexpr forms::Color FrameBack = forms::RGB(179, 200, 227);

// Unticking a column unticks the one that depends on it: "Poids" its "Ecart", "GMQ" its "Ecart",
// "Aptitude" the level, "Date Prév." the expected weight.
int dependentOf(int index) {
  switch (index) {
    case 10: case 12: case 14: case 17: return index + 1;
    default: return 0;
  }
}

}  // namespace

Viande_Paramètres::Viande_Paramètres()
    : forms::Form(FormName),
      FrameIdent(add<forms::Frame>("FrameIdent")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Paramètres d'affichage - Viande");
  move(0, 0, 3525, 5340);  // the client area
  FrameIdent.move(0, 0, 3525, 5340);
  FrameIdent.setBackColor(FrameBack);
  // Two columns of nine boxes, one row every 480 twips from the top.
  for (int k = 1; k <= MeatSettingsCount; ++k) {
    auto& c = Check.add(k);
    c.setContainer(&FrameIdent);
    c.setCaption(kCaptions[k]);
    c.setBackColor(FrameBack);
    const int column = (k - 1) / 9, line = (k - 1) % 9;
    c.move(column == 0 ? 120 : 2040, 240 + 480 * line, column == 0 ? 1815 : 1455, 375);
    c.onClick = [this, k] { Check_Click(k); };
  }
  Check(5).setEnabled(false);  // the weighing date is always shown
  Command1.setContainer(&FrameIdent);
  Command1.setCaption("OK");
  Command1.move(1320, 4680, 615, 375);
  Command1.onClick = [this] { Command1_Click(); };
}

void Viande_Paramètres::Form_Load() {
  ui::KeepOnTop(*this);
  const MeatSettings values = readMeatSettings();
  for (int k = 1; k <= MeatSettingsCount; ++k) Check(k).setValue(values[static_cast<std::size_t>(k)]);
}

void Viande_Paramètres::Check_Click(int index) {
  if (const int dependent = dependentOf(index); dependent != 0 && Check(index).value() == 0)
    Check(dependent).setValue(0);
}

void Viande_Paramètres::Command1_Click() {
  MeatSettings values{};
  for (int k = 1; k <= MeatSettingsCount; ++k)
    values[static_cast<std::size_t>(k)] = Check(k).value() != 0 ? 1 : 0;
  if (!ui::Saved(writeMeatSettings(values))) return;
  if (forms::Form* f = forms::rt().find(Viande::FormName)) static_cast<Viande*>(f)->applyColumnSettings(values);
  Unload();
}

FORMS_REGISTER(Viande_Paramètres);

}  // namespace production
