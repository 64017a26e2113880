#include "movements/mouvements_parametres.h"

#include "movements/movement_rules.h"
#include "ui/register_controls.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace movements {

namespace {

constexpr forms::Color FrameBack = forms::RGB(179, 200, 227);

}  // namespace

Mouvements_Paramètres::Mouvements_Paramètres()
    : forms::Form(FormName),
      FrameIdent(add<forms::Frame>("FrameIdent")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Kelvane - TELMARO - Paramètres d'affichage (Lots)");
  move(0, 0, 7350, 5175);
  FrameIdent.move(0, 0, 7335, 5175);
  FrameIdent.setBackColor(FrameBack);
  ui::buildAnimalColumnBoxes(FrameIdent, Check);
  // The lot lists always show the lot and its locations.
  for (int k : {16, 17, 18}) Check(k).setEnabled(false);
  Command1.setContainer(&FrameIdent);
  Command1.setCaption("OK");
  Command1.move(6600, 4680, 615, 375);
  Command1.onClick = [this] { Command1_Click(); };
}

void Mouvements_Paramètres::Form_Load() {
  ui::KeepOnTop(*this);
  const auto values = readMvtsSettings();
  for (int k = 1; k <= MvtsSettingsCount; ++k) Check(k).setValue(values[static_cast<std::size_t>(k)]);
}

void Mouvements_Paramètres::Command1_Click() {
  std::array<int, MvtsSettingsCount + 1> values{};
  for (int k = 1; k <= MvtsSettingsCount; ++k)
    values[static_cast<std::size_t>(k)] = Check(k).value() != 0 ? 1 : 0;
  // When the file cannot be written the window stays open with the boxes as ticked.
  if (!ui::Saved(writeMvtsSettings(values))) return;
  Unload();
}

FORMS_REGISTER(Mouvements_Paramètres);

}  // namespace movements
