// Deleting an event of the register: its slot is blanked for good, its reminders are retired, and
// a calving, an abortion or a drying-off gives back the lactation state it set.
#include <string>

#include "base/convert.h"
#include "forms/runtime.h"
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
  const std::string abortion = cell(EventAbortion), dryingOff = cell(EventDryingOff),
                    calving = cell(EventCalving);
  const bool lactationEvent = cell(EventHeat).empty() && cell(EventService).empty() &&
                              cell(EventPregnancy).empty() && cell(EventOther).empty();

  if (ui::Saved(store::blankReproEvent(recNo)) &&
      ui::Saved(store::retireReminders(
          "Repro", [&](const store::AgendaRecord& r) { return r.SourceRecNo == recNo; })) &&
      lactationEvent) {
    store::RecordFile<store::EtatRecord> states(store::EtatFile);
    store::EtatRecord state = states.read(animalNo);
    auto current = store::currentLactation(state.ShownNationalNo);
    store::LactationRecord* lactation = current ? &*current : nullptr;
    store::RollBack done;
    std::string plannedDryOff;
    if (!abortion.empty() || !calving.empty()) {
      if (lactation) plannedDryOff = lactation->PlannedDryOffDate;
      done = store::rollBackCalving(state, lactation, abortion.empty() ? calving : abortion);
    } else if (!dryingOff.empty()) {
      done = store::undoDryingOff(state, lactation, dryingOff);
    }
    bool ok = true;
    if (done.lactation) ok = ui::Saved(store::rewriteLactation(*lactation));
    if (ok && done.state) ok = ui::Saved(states.write(animalNo, state));
    // The drying-off reminder of a rolled-back calving carries no event number: it is found by
    // the female and its date.
    if (ok && done.lactation && !base::trim(plannedDryOff).empty()) {
      const std::string animal = base::trim(state.ShownNationalNo);
      const std::string date = base::trim(plannedDryOff);
      ui::Saved(store::retireReminders("Repro", [&](const store::AgendaRecord& r) {
        return r.SourceRecNo == 0 && base::trim(r.Subject) == "Tarissement" &&
               base::trim(r.Animal) == animal && base::trim(r.Date) == date;
      }));
    }
  }
  Recharge();
}

}  // namespace repro
