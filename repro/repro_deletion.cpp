// Deleting an event of the register: its slot is blanked for good, its reminders are retired, and
// a calving, an abortion or a drying-off gives back the lactation state it set.
#include <string>

#include "base/convert.h"
#include "forms/runtime.h"
#include "repro/event_save.h"
#include "repro/repro.h"
#include "store/agenda_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "ui/save_failure.h"

namespace repro {

void Repro::MenuFlotEffacer_Click() {
  forms::Beep();
  const int answer = forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?",
                                   forms::mb::YesNo | forms::mb::Exclamation | forms::mb::DefaultButton2,
                                   "Suppression d'un enregistrement sanitaire");
  if (answer != forms::mb::Yes) return;
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  const auto recNo = base::valAs<std::int32_t>(Grid1.textMatrix(row, EventRecNo));
  const auto animalNo = base::valAs<std::int32_t>(Grid1.textMatrix(row, EventAnimalNo));
  if (recNo <= 0 || animalNo <= 0) return;
  auto cell = [&](int c) { return base::trim(Grid1.textMatrix(row, c)); };
  EventDeletion d;
  d.recNo = recNo;
  d.animalNo = animalNo;
  d.abortion = cell(EventAbortion);
  d.dryingOff = cell(EventDryingOff);
  d.calving = cell(EventCalving);
  d.lactationEvent = cell(EventHeat).empty() && cell(EventService).empty() && cell(EventPregnancy).empty() &&
                     cell(EventOther).empty();
  const store::SaveWords words =
      eventWords("la suppression de ", store::RecordFile<store::ReproRecord>(store::ReproFile).read(recNo));
  ui::SavedWhole(
      words, [&](store::Commit& c) { return deleteEvent(c, d); }, "L'événement n'est pas effacé.");
  Recharge();
}

}  // namespace repro
