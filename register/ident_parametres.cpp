#include "register/ident_parametres.h"

#include "register/animal_list.h"
#include "register/identification.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace herd {

namespace {

constexpr const char* kCaptions[] = {
    "",
    "N° national", "N° travail", "Nom", "Sexe", "Race", "Catégorie", "N° Mère", "Nom Mère",
    "Race Mère", "N° Père", "Nom Père", "Race Père", "Destination", "Laitier Allaitant", "Etat",
    "Lot", "Local 1", "Local 2", "Cause entrée", "Date entrée", "Origine", "Observation Entrée",
    "Date naissance", "Notification naissance", "Intervention naissance",
    "Observation naissance", "Age", "Sortie", "Date sortie", "Destination",
    "Notification sortie", "Passeport sortie", "Observation Sortie", "Photo",
    "Voir les animaux sortis"};

constexpr forms::Color FrameBack = forms::RGB(179, 200, 227);

}  // namespace

Ident_Paramètres::Ident_Paramètres()
    : forms::Form(FormName),
      FrameIdent(add<forms::Frame>("FrameIdent")),
      Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Kelvane - TELMARO - Paramètres d'affichage d' Identité des animaux");
  move(0, 0, 7350, 5175);  // the client area
  FrameIdent.move(0, 0, 7335, 5175);
  FrameIdent.setBackColor(FrameBack);

  auto& hidden = Check.add(0);
  hidden.setContainer(&FrameIdent);
  hidden.setVisible(false);
  // Four columns of boxes, one row every 480 twips from the top.
  constexpr int lefts[] = {120, 2280, 4080, 5640};
  for (int k = 1; k <= 34; ++k) {
    auto& c = Check.add(k);
    c.setContainer(&FrameIdent);
    c.setCaption(kCaptions[k]);
    c.setBackColor(FrameBack);
    const int column = (k - 1) / 10, line = (k - 1) % 10;
    c.move(lefts[column], 240 + 480 * line, column == 3 ? 1575 : 1935, 375);
  }
  Check(15).setEnabled(false);  // "Etat" cannot be changed
  auto& exited = Check.add(35);
  exited.setContainer(&FrameIdent);
  exited.setCaption(kCaptions[35]);
  exited.move(5760, 3600, 1095, 615);
  exited.setVisible(false);

  Command1.setContainer(&FrameIdent);
  Command1.setCaption("OK");
  Command1.move(6600, 4680, 615, 375);
  Command1.onClick = [this] { Command1_Click(); };
}

void Ident_Paramètres::Form_Load() {
  ui::KeepOnTop(*this);
  const auto values = readIdentSettings();
  for (int k = 1; k <= IdentSettingsCount; ++k) Check(k).setValue(values[static_cast<std::size_t>(k)]);
}

void Ident_Paramètres::Command1_Click() {
  std::array<int, IdentSettingsCount + 1> values{};
  for (int k = 1; k <= IdentSettingsCount; ++k)
    values[static_cast<std::size_t>(k)] = Check(k).value() != 0 ? 1 : 0;
  // The file is written before the register's grid is touched; when it cannot be, the window
  // stays open with the boxes as ticked.
  if (!ui::Saved(writeIdentSettings(values))) return;
  if (forms::Form* f = forms::rt().find(Identification::FormName))
    static_cast<Identification*>(f)->applyColumnSettings(values);
  Unload();
}

FORMS_REGISTER(Ident_Paramètres);

}  // namespace herd
