/*
 * Reopens the exit form on an exit already stored, filling its boxes from the exit record of the
 * current animal. A correction is saved by the base class's own button. Cancelling overwrites the
 * exit record with one that holds the identity alone and marks the animal as present again.
 */
#include "register/ident_sorties_cons.h"

#include "session/herd.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/time_box.h"
#include "ui/save_failure.h"

namespace herd {

Ident_Sorties_Cons::Ident_Sorties_Cons()
    : ExitFormBase(FormName), Command2(add<forms::CommandButton>("Command2")) {
  // Frame2 can be used here because the base constructor has already built the shared controls.
  Command2.setContainer(Frame2);
  Command2.move(9600, 3540, 1650, 480);
  Command2.setCaption("Annuler la Sortie");
  Command2.onClick = [this] { Command2_Click(); };
}

void Ident_Sorties_Cons::Form_Load() {
  animalNo_ = session::g_CurAnimalNo;
  loadLists();
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  if (animalNo_ < 1 || animalNo_ > animals.slotCount()) return;
  int error = 0, exitError = 0;
  const store::AnimalRecord a = animals.read(animalNo_, &error);
  const store::ExitRecord e =
      store::RecordFile<store::ExitRecord>(store::ExitsFile).read(animalNo_, &exitError);
  if (error != 0 || exitError != 0) return;  // said by ui::FileUnread

  // The identity comes from the exit record, as it stood when the exit was saved; the entry date
  // alone is taken from the animal record.
  TextGris(0).setText(base::trim(e.ShownNationalNo));
  TextGris(1).setText(std::to_string(e.WorkNo));
  TextGris(2).setText(base::trim(e.Name));
  TextGris(3).setText(base::trim(e.Breed));
  TextGris(4).setText(base::trim(a.EntryDate));

  // An exit cause no longer listed is shown as stored, so that a save keeps it.
  forms::ComboBox& types = Combo1(0);
  const std::string type = base::trim(e.ExitType);
  int found = -1;
  // The loop runs on after a match, so among equal labels the last one is selected.
  for (int i = 0; i < types.listCount(); ++i)
    if (base::trim(types.list(i)) == type) found = i;
  if (found < 0 && !type.empty()) {
    types.addItem(type);
    found = types.newIndex();
  }
  types.setListIndex(found);

  Combo1(1).setText(base::trim(e.ExitDestination));
  showStoredMasked(MaskEdBoxDate(0), e.ExitDate, false);
  showStoredMasked(MaskEdBoxHeure(0), e.ExitTime, true);
  Combo1(2).setText(base::trim(e.Carrier));
  Text(0).setText(base::trim(e.Vehicle));
  // Boxes 2, 4, 6, 7 and 8 are not filled, since the exit record has no field for the unit weights
  // and prices.
  TextNb(0).setText(base::trim(e.HeadCount));
  TextNb(1).setText(base::trim(e.TotalLiveWeight));
  TextNb(3).setText(base::trim(e.TotalCarcassWeight));
  TextNb(5).setText(base::trim(e.TotalPrice));
  Text(1).setText(base::trim(e.Invoice));
  Text(2).setText(base::trim(e.CarcassGrade));
  Text(3).setText(base::trim(e.Score));
  Check1(1).setValue(e.ExitNotified == 1 ? 1 : 0);
  showStoredMasked(MaskEdBoxDate(1), e.ExitNotificationDate, false);
  Check1(2).setValue(e.PassportFlag == 1 ? 1 : 0);
  showStoredMasked(MaskEdBoxDate(2), e.PassportDate, false);
  RichTextBox->setText(base::trim(e.Note));
}

void Ident_Sorties_Cons::Command2_Click() {
  // The second button, No, is the default, so pressing Enter at once does not erase the exit.
  if (forms::MsgBox("Attention : la sortie de cet animal va être effacée\r"
                    "CONFIRMATION DE L'ANNULATION DE LA SORTIE ?",
                    forms::mb::YesNo | forms::mb::Exclamation | forms::mb::DefaultButton2,
                    "Annulation de la sortie") != forms::mb::Yes)
    return;
  // The record is replaced, not deleted: the fields beyond the identity go back to their defaults.
  // If the write fails, the window stays open.
  if (!writeExit(identityOnlyExit(), store::ExitMarkerPresent)) return;
  Unload();
}

FORMS_REGISTER(Ident_Sorties_Cons);

}  // namespace herd
