// Repro_Saisie_Cons: a saved event shown for correction. The save rewrites the event in place,
// retires the reminders the event had, and appends the reminders of its corrected label.
#include "base/convert.h"
#include "forms/runtime.h"
#include "repro/event_save.h"
#include "repro/repro.h"
#include "repro/repro_saisie.h"
#include "session/health.h"
#include "session/herd.h"
#include "session/program.h"
#include "session/repro.h"
#include "store/repro_records.h"
#include "ui/date_box.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace repro {

namespace {

// Shown from two places: at load when the event carries a linked intervention, and after a
// correction saved with the second button.
constexpr const char* InterventionView = "Repro_Interventions_Cons";

// A stored date shown in its box; a text the mask cannot take leaves the box empty.
void showStoredDate(forms::MaskEdBox& box, const std::string& stored) {
  const std::string t = base::trim(stored);
  try {
    if (!t.empty()) {
      box.setText(t);
      return;
    }
  } catch (const forms::RunTimeError&) {
  }
  // Reached by a blank text as well as by one whose setText threw.
  ui::DateBoxReset(box);
}

}  // namespace

Repro_Saisie_Cons::Repro_Saisie_Cons()
    : EventFormBase(FormName, "Kelvane - TELMARO - Reproduction - Consultation", 5160) {
  // The shared constructor hides the three bull boxes. Here they are shown once for good, and
  // Option1_Click leaves them alone whatever the kind.
  for (int i = 1; i <= 3; ++i) Text0(i).setVisible(true);
}

bool Repro_Saisie_Cons::recomputesCheckDate(int kind) const { return hasCheckDate(kind); }

// Replaces the shared version that Form_Unload calls, so the bull picker has to be named again
// here or it would outlive this window.
void Repro_Saisie_Cons::closeChildren() {
  for (const char* name : {"Repro_ListeTaureaux", "Repro_Interventions", "Repro_Prescriptions"})
    ui::CloseIfOpen(name);
}

void Repro_Saisie_Cons::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  if (const auto d = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*d);
  try {
    MaskEdBoxDate(0).setText(session::g_RefDate);
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(MaskEdBoxDate(0));
  }
  for (int k = 1; k <= 10; ++k) Option1(k).setValue(false);
  FillPractitionerList();

  // Cleared before the register is looked up: Command1_Click writes to this record number, and one
  // left from an earlier event would send the correction to the wrong record.
  session::g_CurReproRec = 0;
  if (forms::Form* f = forms::rt().find(Repro::FormName)) {
    forms::FlexGrid& grid = static_cast<Repro*>(f)->Grid1;
    const int row = grid.rowSel();
    if (row >= 1 && row < grid.rows()) {
      grid.setRow(row);
      session::g_CurReproRec = base::valAs<int>(grid.textMatrix(row, EventRecNo));
      session::g_CurAnimalNo = base::valAs<int>(grid.textMatrix(row, EventAnimalNo));
    }
  }
  // Without an event on the row there is nothing to correct.
  const bool onFile = session::g_CurReproRec >= 1 && session::g_CurReproRec <= store::reproEventCount();
  // The first button follows onFile alone. The second can only be turned off here: if it was
  // already disabled, it stays so.
  for (int i = 0; i < 2; ++i) Command1(i).setEnabled(onFile && (i == 0 || Command1(i).enabled()));
  // Reset ahead of the early returns, so that an unreadable or absent event does not keep the
  // intervention of the previous one.
  session::g_CurMedicRec = 0;
  if (!onFile) return;

  int error = 0;
  const store::ReproRecord r =
      store::RecordFile<store::ReproRecord>(store::ReproFile).read(session::g_CurReproRec, &error);
  if (error != 0) return;  // said by ui::FileUnread
  // Option1 holds only 1 to 10. Another stored kind leaves nothing chosen, and checkedEntry then
  // refuses the save until one is picked. The kind is set before the texts because Option1_Click
  // empties both derived dates and rewrites the label; the stored values have to come last.
  if (r.EventKind >= 1 && r.EventKind <= 10) Option1(r.EventKind).setValue(true);
  Text0(0).setText(base::trim(r.EventLabel));
  // The event date goes in before the other two: its change handler recomputes them, and would
  // otherwise replace the stored check and due dates with calculated ones.
  showStoredDate(MaskEdBoxDate(0), r.EventDate);
  showStoredDate(MaskEdBoxDate(1), r.CheckDate);
  showStoredDate(MaskEdBoxDate(2), r.DueDate);
  Text0(1).setText(base::trim(r.BullNationalNo));
  Text0(2).setText(base::trim(r.BullName));
  Text0(3).setText(base::trim(r.BullBreed));
  Combo1(0).setText(base::trim(r.Practitioner));
  RichTextBox(0).setText(base::trim(r.Observation));
  // Filled even when the kind hides the rank box, since the save takes CalvingRank from this box
  // for every kind.
  TextRg.setText(std::to_string(r.CalvingRank));
  session::g_CurMedicRec = r.MedicRecNo > 0 ? r.MedicRecNo : 0;
  if (session::g_CurMedicRec > 0) forms::rt().form(InterventionView).Show();
}

// Rebuilds what depends on the kind but keeps the bull's number, name and breed, which the first
// entry clears. Kind 3 shows both dates, kind 6 only the due date, kind 8 neither. An event date
// that is no real day leaves the derived dates empty.
void Repro_Saisie_Cons::Option1_Click(int index) {
  const HerdReferenceValues values = readHerdReferenceValues();
  LabelRg.setVisible(false);
  TextRg.setVisible(false);
  MaskEdBoxDate(1).setText(ui::EmptyDate);
  MaskEdBoxDate(2).setText(ui::EmptyDate);
  Text0(0).setText("");
  Text0(0).setText(Option1(index).caption());
  showDate(1, index <= 5);
  showDate(2, index == 2 || index == 3 || index == 4 || index == 6);
  const std::string date = MaskEdBoxDate(0).text();
  if (index <= 4 && isRealDay(date)) MaskEdBoxDate(1).setText(dateAfter(date, values.heatReturnDays));
  if (index >= 2 && index <= 4) {
    if (isRealDay(date)) MaskEdBoxDate(2).setText(dateAfter(date, values.gestationDays));
    if (!forms::rt().choiceByArrows()) showBullPicker();  // the arrows only choose
  }
  if (index == 9) {
    LabelRg.setVisible(true);
    TextRg.setVisible(true);
  }
}

// Everything that can refuse the correction (missing kind or date, unreadable record, full agenda)
// is tested before the write, and each refusal returns with the window still open and its contents
// as typed.
void Repro_Saisie_Cons::Command1_Click(int index) {
  session::g_WithHealthIntervention = 0;
  std::string eventDate;
  const int kind = checkedEntry(eventDate);
  if (kind == 0) return;
  if (index == 1) session::g_WithHealthIntervention = -1;
  const std::int32_t recNo = session::g_CurReproRec;
  if (recNo < 1 || recNo > store::reproEventCount()) return;

  store::RecordFile<store::ReproRecord> events(store::ReproFile);
  int error = 0;
  // The record is read again and then partly overwritten, so the fields the window does not show,
  // such as the animal's number and the linked intervention, survive the correction.
  store::ReproRecord r = events.read(recNo, &error);
  if (error != 0) return;  // said by ui::FileUnread; nothing written yet
  // The reminders the event gave are replaced by those of its corrected label: the agenda has room
  // for the new ones before anything is written.
  const auto reminders = correctionReminders(Text0(0).text(), Option1(9).value());
  if (!ui::Saved(store::roomForEach({{store::AgendaCounterPath,
                                      store::SlotFile(store::AgendaPath, store::AgendaRecord::SlotLength),
                                      store::MaxAgendaRecords, static_cast<std::int32_t>(reminders.size())}}),
                 "L'événement n'est pas corrigé."))
    return;
  r.RecNo = static_cast<std::int16_t>(recNo);
  putEntry(r, kind, eventDate);
  r.CalvingRank = base::valAs<std::int16_t>(TextRg.text());
  r.Reserved3 = r.Reserved4 = 0;
  r.Reserved5.clear();
  r.Reserved6.clear();
  r.Reserved7.clear();
  r.Reserved8.clear();
  const HerdReferenceValues values = readHerdReferenceValues();
  std::vector<ReminderText> texts;
  // Check and due dates come from the boxes, so a date changed by hand reaches the reminder. The
  // drying-off date has no box and is worked out from the event date. The loop must follow
  // putEntry, because the texts take the corrected observation from r.
  for (const PlannedReminder& p : reminders) {
    std::string date;
    switch (p.date) {
      case ReminderDate::CheckDate: date = MaskEdBoxDate(1).text(); break;
      case ReminderDate::DueDate: date = MaskEdBoxDate(2).text(); break;
      case ReminderDate::DryOff: date = dateAfter(eventDate, values.lactationDays); break;
    }
    texts.push_back(
        {date, p.subject, r.ShownNationalNo, r.Lot, r.Observation, static_cast<std::int16_t>(recNo)});
  }
  if (!ui::SavedWhole(
          eventWords("la correction de ", r), [&](store::Commit& c) { return correctEvent(c, r, texts); },
          "L'événement n'est pas corrigé."))
    return;
  session::g_CurMedicRec = r.MedicRecNo;

  // This window is not unloaded on this path; it stays open behind the intervention.
  if (index == 1) {
    forms::rt().form(InterventionView).Show();
    return;
  }
  Unload();
}

FORMS_REGISTER(Repro_Saisie_Cons);

}  // namespace repro
