#include "health/sanitaire_parametres.h"

#include "health/health_register.h"
#include "health/sanitaire.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace health {

namespace {

constexpr const char* kCaptions[] = {
    "",
    "N° national",      "N° travail",         "Nom",                "Lot",
    "Date",             "Objet",              "Analyse",            "Ordonnance",
    "Observation Acte", "Début du traitement", "Fin du traitement", "Rappel",
    "Rémanence lait",   "Traites supprimées",  "Rémanence viande",  "Intervenant"};

constexpr forms::Color FrameBack = forms::RGB(179, 200, 227);

}  // namespace

Sanitaire_Paramètres::Sanitaire_Paramètres()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Paramètres d'affichage - Sanitaire");
  move(0, 0, 4935, 4575);
  Frame1.move(0, 0, 4935, 4575);
  Frame1.setBackColor(FrameBack);
  // Two columns of eight boxes.
  for (int k = 1; k <= SanitaireSettingsCount; ++k) {
    auto& c = Check.add(k);
    c.setContainer(&Frame1);
    c.setCaption(kCaptions[k]);
    c.setBackColor(FrameBack);
    const int column = (k - 1) / 8, line = (k - 1) % 8;
    c.move(120 + 2400 * column, 120 + 480 * line, 2295, 375);
  }
  Command1.setContainer(&Frame1);
  Command1.setCaption("OK");
  Command1.move(4200, 4080, 615, 375);
  Command1.onClick = [this] { Command1_Click(); };
}

void Sanitaire_Paramètres::Form_Load() {
  ui::KeepOnTop(*this);
  const auto values = readSanitaireSettings();
  for (int k = 1; k <= SanitaireSettingsCount; ++k)
    Check(k).setValue(values[static_cast<std::size_t>(k)]);
}

void Sanitaire_Paramètres::Command1_Click() {
  SanitaireSettings values{};
  for (int k = 1; k <= SanitaireSettingsCount; ++k)
    values[static_cast<std::size_t>(k)] = Check(k).value() != 0 ? 1 : 0;
  // The file is written before the register is touched; when it cannot be, the window stays open.
  if (!ui::Saved(writeSanitaireSettings(values))) return;
  if (forms::Form* f = forms::rt().find(Sanitaire::FormName))
    static_cast<Sanitaire*>(f)->applyColumnSettings(values);
  Unload();
}

FORMS_REGISTER(Sanitaire_Paramètres);

}  // namespace health
