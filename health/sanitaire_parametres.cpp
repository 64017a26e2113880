#include "health/sanitaire_parametres.h"

#include "health/health_register.h"
#include "health/sanitaire.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace health {

namespace {

// The caption of value k (1 to 16).
constexpr const char* kCaptions[] = {
    "",
    "N° national",      "N° travail",         "Nom",                "Lot",
    "Date",             "Objet",              "Analyse",            "Ordonnance",
    "Observation Acte", "Début du traitement", "Fin du traitement", "Rappel",
    "Rémanence lait",   "Traites supprimées",  "Rémanence viande",  "Intervenant"};

// The boxes are numbered by the register column they govern; value k of the file is column k + 1.
constexpr int FirstColumn = 2, LastColumn = SanitaireSettingsCount + 1;
constexpr int DateColumn = 6, ObjectColumn = 7;

constexpr forms::Color FrameBack = forms::RGB(179, 200, 227);

}  // namespace

Sanitaire_Paramètres::Sanitaire_Paramètres()
    : forms::Form(FormName),
      FrameIdent(add<forms::Frame>("FrameIdent")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Paramètres d'affichage - Sanitaire");
  move(0, 0, 4935, 4575);
  FrameIdent.move(0, 0, 4935, 4575);
  FrameIdent.setBackColor(FrameBack);
  // Two columns of eight boxes: columns 2 to 9 on the left, 10 to 17 on the right.
  for (int column = FirstColumn; column <= LastColumn; ++column) {
    auto& c = Check.add(column);
    c.setContainer(&FrameIdent);
    c.setCaption(kCaptions[column - 1]);
    c.setBackColor(FrameBack);
    const int side = (column - FirstColumn) / 8, line = (column - FirstColumn) % 8;
    c.move(120 + 2400 * side, 120 + 480 * line, 2295, 375);
  }
  for (int column : {DateColumn, ObjectColumn}) {
    Check(column).setValue(1);
    Check(column).setEnabled(false);
  }
  Command1.setContainer(&FrameIdent);
  Command1.setCaption("OK");
  Command1.move(4200, 4080, 615, 375);
  Command1.onClick = [this] { Command1_Click(); };
}

void Sanitaire_Paramètres::Form_Load() {
  ui::KeepOnTop(*this);
  // The locked boxes show the file's values like the others.
  const auto values = readSanitaireSettings();
  for (int column = FirstColumn; column <= LastColumn; ++column)
    Check(column).setValue(values[static_cast<std::size_t>(column - 1)]);
}

void Sanitaire_Paramètres::Command1_Click() {
  SanitaireSettings values{};
  for (int column = FirstColumn; column <= LastColumn; ++column)
    values[static_cast<std::size_t>(column - 1)] = Check(column).value() != 0 ? 1 : 0;
  // The file is written before the register is touched; when it cannot be, the window stays open.
  if (!ui::Saved(writeSanitaireSettings(values))) return;
  if (forms::Form* f = forms::rt().find(Sanitaire::FormName))
    static_cast<Sanitaire*>(f)->applyColumnSettings(values);
  Unload();
}

FORMS_REGISTER(Sanitaire_Paramètres);

}  // namespace health
