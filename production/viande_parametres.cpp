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

// The deviation boxes follow the value they compare: "Poids" (10) carries "Ecart" (11), "GMQ"
// (12) carries "Ecart" (13).
int deviationOf(int index) { return index == 10 ? 11 : index == 12 ? 13 : 0; }

}  // namespace

Viande_Paramètres::Viande_Paramètres()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Paramètres d'affichage - Viande");
  move(0, 0, 6015, 3495);
  Frame1.move(0, 0, 6000, 3495);
  Frame1.setBackColor(FrameBack);
  constexpr int lefts[] = {120, 2040, 3960};
  for (int k = 1; k <= MeatSettingsCount; ++k) {
    auto& c = Check.add(k);
    c.setContainer(&Frame1);
    c.setCaption(kCaptions[k]);
    c.setBackColor(FrameBack);
    const int column = (k - 1) / 6, line = (k - 1) % 6;
    c.move(lefts[column], 240 + 420 * line, 1815, 375);
    c.onClick = [this, k] { Check_Click(k); };
  }
  Check(5).setEnabled(false);  // the weighing date is always shown
  Command1.setContainer(&Frame1);
  Command1.setCaption("OK");
  Command1.move(5160, 3000, 615, 375);
  Command1.onClick = [this] { Command1_Click(); };
}

void Viande_Paramètres::Form_Load() {
  ui::KeepOnTop(*this);
  const MeatSettings values = readMeatSettings();
  for (int k = 1; k <= MeatSettingsCount; ++k) Check(k).setValue(values[static_cast<std::size_t>(k)]);
}

void Viande_Paramètres::Check_Click(int index) {
  if (const int deviation = deviationOf(index); deviation != 0 && Check(index).value() == 0)
    Check(deviation).setValue(0);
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
