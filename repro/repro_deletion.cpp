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

namespace {

const std::string RetiredModule = std::string(store::DeletedMarker) + std::string(17, ' ');

// Retires the live "Repro" reminders that `retire` picks; the first failed write is returned.
template <class Pick>
store::WriteResult retireReminders(Pick retire) {
  store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
  const std::int32_t n =
      std::min(store::readCounter(store::AgendaCounterPath), agenda.slotCount());
  std::vector<std::pair<std::int32_t, store::AgendaRecord>> picked;
  // Only the records of the module "Repro" are decoded.
  static const auto& module = store::fieldNamed<store::AgendaRecord>("Module");
  if (n > 0) {
    agenda.slots().scan(1, n, [&](std::int32_t slot, std::string_view bytes) {
      if (base::trim(bytes.substr(module.offset, module.width)) != "Repro") return;
      auto r = store::decode<store::AgendaRecord>(bytes);
      if (retire(r)) picked.emplace_back(slot, std::move(r));
    });
  }
  for (auto& [slot, r] : picked) {
    r.Module = RetiredModule;
    if (auto w = agenda.write(slot, r); !w) return w;
  }
  return {};
}

}  // namespace

void Repro::MenuFlotEffacer_Click() {
  forms::Beep();
  const int answer =
      forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?",
                    forms::mb::YesNo | forms::mb::Exclamation | forms::mb::DefaultButton2,
                    "Suppression d'un enregistrement sanitaire");
  if (answer != forms::mb::Yes) return;
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  const auto recNo = base::valAs<std::int32_t>(Grid1.textMatrix(row, 0));
  const auto animalNo = base::valAs<std::int32_t>(Grid1.textMatrix(row, 1));
  if (recNo <= 0 || animalNo <= 0) return;
  auto cell = [&](int c) { return base::trim(Grid1.textMatrix(row, c)); };
  const std::string abortion = cell(12), dryingOff = cell(13), calving = cell(14);
  const bool lactationEvent = cell(7).empty() && cell(9).empty() && cell(11).empty() &&
                              cell(15).empty();

  if (ui::Saved(store::blankReproEvent(recNo)) &&
      ui::Saved(retireReminders([&](const store::AgendaRecord& r) {
        return r.SourceRecNo == recNo;
      })) &&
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
      ui::Saved(retireReminders([&](const store::AgendaRecord& r) {
        return r.SourceRecNo == 0 && base::trim(r.Subject) == "Tarissement" &&
               base::trim(r.Animal) == animal && base::trim(r.Date) == date;
      }));
    }
  }
  Recharge();
}

}  // namespace repro
