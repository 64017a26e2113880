#include "repro/repro_parametres.h"

#include "forms/runtime.h"
#include "repro/repro.h"
#include "repro/repro_register.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace repro {

namespace {

constexpr const char* kCaptions[] = {
    "",         "",           "N° national", "N° travail", "Nom",         "Lot",
    "Catégorie", "Chaleurs",  "Voir le",     "I - S - T",  "",            "Gestation",
    "Avortement", "Tarissement", "Vêlage",   "Autre",      "Observation", "Véto",
    "Ordonnance"};

constexpr forms::Color FrameBack = forms::RGB(179, 200, 227);

}  // namespace

Repro_Paramètres::Repro_Paramètres()
    : forms::Form(FormName),
      FrameIdent(add<forms::Frame>("FrameIdent")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Paramètres d'affichage - Repro");
  move(0, 0, 3870, 4695);  // the client area
  FrameIdent.move(0, 0, 3855, 4695);
  FrameIdent.setBackColor(FrameBack);
  for (int k = 0; k <= 1; ++k) {
    auto& hidden = Check.add(k);
    hidden.setContainer(&FrameIdent);
    hidden.setVisible(false);
  }
  for (int k = 2; k <= SettingsCount; ++k) {
    auto& c = Check.add(k);
    c.setContainer(&FrameIdent);
    c.setCaption(kCaptions[k]);
    c.setBackColor(FrameBack);
    const bool left = k <= 9;
    c.move(left ? 120 : 2160, 240 + 480 * (left ? k - 2 : k - 10), 1215, 375);
  }
  Command1.setContainer(&FrameIdent);
  Command1.setCaption("OK");
  Command1.move(480, 4200, 615, 375);
  Command1.onClick = [this] { Command1_Click(); };
}

void Repro_Paramètres::Form_Load() {
  ui::KeepOnTop(*this);
  const ColumnSettings s = readColumnSettings();
  for (int k = 2; k <= SettingsCount; ++k)
    Check(k).setValue(s.shown[static_cast<std::size_t>(k)] ? 1 : 0);
}

void Repro_Paramètres::Command1_Click() {
  ColumnSettings s;
  s.shown.fill(true);
  for (int k = 2; k <= SettingsCount; ++k) s.shown[static_cast<std::size_t>(k)] = Check(k).value() != 0;
  // The file is written before the register's grid is touched; when it cannot be, the window
  // stays open with the boxes as ticked.
  if (!ui::Saved(writeColumnSettings(s.shown))) return;
  if (forms::Form* f = forms::rt().find(Repro::FormName)) {
    auto* register_ = static_cast<Repro*>(f);
    register_->standardColumns();
    register_->applyColumnSettings(s);
  }
  Unload();
}

FORMS_REGISTER(Repro_Paramètres);

}  // namespace repro
