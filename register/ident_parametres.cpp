#include "register/ident_parametres.h"

#include "ui/animal_list.h"
#include "register/identification.h"
#include "ui/register_controls.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace herd {

namespace {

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
  ui::buildAnimalColumnBoxes(FrameIdent, Check);
  Check(15).setEnabled(false);  // "Etat" cannot be changed
  auto& exited = Check.add(35);
  exited.setContainer(&FrameIdent);
  exited.setCaption("Voir les animaux sortis");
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
