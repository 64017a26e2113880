/*
 * Prepares the shared exit form for a new exit: session and list defaults go in first, then the
 * identity of the current animal, while checking and saving stay with the base class.
 */
#include "register/ident_sorties.h"

#include "session/herd.h"
#include "session/program.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"

namespace herd {

Ident_Sorties::Ident_Sorties() : ExitFormBase(FormName) {}

void Ident_Sorties::Form_Load() {
  animalNo_ = session::g_CurAnimalNo;
  try {
    MaskEdBoxDate(0).setText(session::g_RefDate);
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(MaskEdBoxDate(0));
  }
  loadLists();
  // The first exit cause, the first buyer and the first carrier stand as the defaults.
  if (Combo1(0).listCount() > 0) Combo1(0).setListIndex(0);
  // Boxes 1 and 2 accept typed text, so their default is set as text; box 0 is a pure drop-down
  // list and is selected by index.
  for (int i : {1, 2})
    if (Combo1(i).listCount() > 0) Combo1(i).setText(Combo1(i).list(0));
  TextNb(0).setText("1");

  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  if (animalNo_ >= 1 && animalNo_ <= animals.slotCount()) showIdentity(animals.read(animalNo_));
}

FORMS_REGISTER(Ident_Sorties);

}  // namespace herd
