/*
 * Saves, corrects and deletes reproduction events together with what depends on them: agenda
 * reminders, the female's state, lactation and animal records, and the catalogue of breeding
 * females. Writes go through the caller's commit, and a function returns at its first failed
 * write, leaving the commit to the caller. The old bytes of what is about to change are handed to
 * the commit by keepAhead before the writes start. An ordinary event goes through saveEvent, while
 * a calving is split into keepCalvingAhead and writeCalving, which calvingWrites hands over as a
 * pair and which must cover the same files.
 */
#include "repro/event_save.h"

#include <algorithm>
#include <cerrno>
#include <optional>

#include "base/codepage.h"
#include "base/convert.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/entry_records.h"
#include "store/records.h"
#include "store/reproducer_records.h"
#include "ui/date_box.h"

namespace repro {

// The action is joined directly to "l'événement", so it has to bring its own trailing blank, as in
// "Suppression de ".
store::SaveWords eventWords(const std::string& action, const store::ReproRecord& e) {
  return store::SaveWords(action + "l'événement « " + base::trim(e.EventLabel) + " » de " +
                          store::animalInWords(e.ShownNationalNo, e.Name) + " du " + base::trim(e.EventDate));
}

namespace {

// Put in place of the module name, this text makes a retired reminder fail the "Repro" test of
// pickReminders, so later passes no longer see it.
const std::string RetiredModule = std::string(store::DeletedMarker) + std::string(17, ' ');

// The live "Repro" reminders that `retire` picks, each with its slot, as they are before their
// retirement. With `animal` given, only the reminders of that animal (compared as stored) are
// decoded.
template <class Pick>
std::vector<std::pair<std::int32_t, store::AgendaRecord>> pickReminders(Pick retire,
                                                                        std::string_view animal) {
  const store::SlotFile agenda(store::AgendaPath, store::AgendaRecord::SlotLength);
  const std::int32_t n = store::countedRecords(store::AgendaCounterPath, agenda);
  std::vector<std::pair<std::int32_t, store::AgendaRecord>> picked;
  // Only the records of the module "Repro" are decoded.
  static const store::Column<store::AgendaRecord> module("Module");
  static const store::Column<store::AgendaRecord> owner("Animal");
  // Converted once to the code page of the slots, so that the scan can compare bytes. A blank
  // animal leaves this empty, which turns the animal test off and lets reminders of all females
  // through to the predicate.
  const std::string stored = base::toCp1252(base::trim(animal));
  if (n > 0) {
    agenda.scan(1, n, [&](std::int32_t slot, store::Slot bytes) {
      if (store::trimBlanks(module.raw(bytes)) != "Repro") return;
      if (!stored.empty() && store::trimBlanks(owner.raw(bytes)) != stored) return;
      auto r = store::decode<store::AgendaRecord>(bytes);
      // The slot number is kept beside the record because the rewrite has to go back to the same
      // place.
      if (retire(r)) picked.emplace_back(slot, std::move(r));
    });
  }
  return picked;
}

std::vector<std::int32_t> slotsOf(const std::vector<std::pair<std::int32_t, store::AgendaRecord>>& picked) {
  std::vector<std::int32_t> slots;
  slots.reserve(picked.size());
  for (const auto& p : picked) slots.push_back(p.first);
  return slots;
}

// Retires the live "Repro" reminders that `retire` picks (see pickReminders); the first failed
// write is returned.
template <class Pick>
store::WriteResult retireReminders(Pick retire, std::string_view animal, store::Commit& commit) {
  store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
  auto picked = pickReminders(retire, animal);
  // The old bytes of all the picked slots go to the commit together, before the first of them is
  // rewritten.
  commit.keepAhead(agenda.slots(), slotsOf(picked));
  for (auto& [slot, r] : picked) {
    r.Module = RetiredModule;
    if (auto w = agenda.write(commit, slot, r); !w) return w;
  }
  return {};
}

// Whether a reminder is one of the female's that retireFemaleReminders retires.
bool femaleReminder(const store::AgendaRecord& r, const std::string& animal, bool dryingOff) {
  if (base::trim(r.Animal) != animal) return false;
  // The comparison works both ways: with dryingOff true only "Tarissement" passes, with false
  // every other subject does. A "Vêlage" reminder gives false == false, so it is picked when
  // dryingOff is false.
  return (base::trim(r.Subject) == "Tarissement") == dryingOff;
}

// A value missing from a short list counts as 0, and one too large for an int is held at the limit
// of the type.
int number(const std::vector<store::Value>& v, std::size_t i) {
  return i < v.size() ? base::saturating<int>(v[i].asNumber()) : 0;
}

}  // namespace

// ---- kinds ---------------------------------------------------------------------------------

bool closesReminders(int kind) {
  // For these kinds saveEvent retires the female's reminders other than the drying-off one.
  return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 7 || kind == 9;
}
// The same kinds as closesReminders without 9: an event of kind 9 retires reminders but leaves the
// due date of an earlier event in place.
bool cancelsDueDate(int kind) { return kind == 1 || kind == 2 || kind == 3 || kind == 5 || kind == 7; }
// Kinds 2, 3 and 4 have a due date as well; 1 and 5 have the check date alone, and 6 has a due
// date without a check date.
bool hasCheckDate(int kind) { return kind >= 1 && kind <= 5; }
bool hasDueDate(int kind) { return kind == 2 || kind == 3 || kind == 4 || kind == 6; }
bool takesTypedRank(int kind) { return kind == 7 || kind == 9; }

HerdReferenceValues readHerdReferenceValues() {
  const auto v = store::readValues("Propos/Animaux/PropLait.fic", 8);
  // Only the first, seventh and eighth values are used; one that could not be read becomes 0
  // through number().
  return {number(v, 0), number(v, 6), number(v, 7)};
}

// A text passes only when it has ten characters once trimmed, is not the empty mask of the date
// box, is accepted by that box and can be parsed. dateAfter relies on the last test when it
// dereferences the parsed date.
bool isRealDay(std::string_view dateText) {
  const std::string t = base::trim(dateText);
  return t.size() == 10 && t != ui::EmptyDate && ui::IsAcceptedDate(t) && base::parseDate(t).has_value();
}

// Counts in calendar days: ten days after 25 January is 4 February. A text that is no real day
// gives an empty string, which callers store as the date.
std::string dateAfter(std::string_view dateText, int days) {
  if (!isRealDay(dateText)) return "";
  const auto d = base::parseDate(base::trim(dateText));
  return base::formatDate(base::addDays(*d, days));
}

// ---- reminders ---------------------------------------------------------------------------

std::vector<PlannedReminder> entryReminders(std::string_view label) {
  // The label decides, not the kind number, and it must match to the accent. "Saillie" plans
  // "Retour" on the check date and "Vêlage" on the due date; a label not tested here plans
  // nothing, and saveEvent then writes no reminder.
  const std::string l = base::trim(label);
  if (l == "Chaleurs") return {{"Chaleurs", ReminderDate::CheckDate}};
  if (l == "Retour") return {{"Retour", ReminderDate::CheckDate}};
  if (l == "Insémination" || l == "Saillie" || l == "Transplantation")
    return {{"Retour", ReminderDate::CheckDate}, {"Vêlage", ReminderDate::DueDate}};
  return {};
}

// Differs from entryReminders on two labels: "Vêlage" plans a "Retour" here, and an event labelled
// "Retour" plans nothing.
std::vector<PlannedReminder> correctionReminders(std::string_view label, bool calvingChosen) {
  const std::string l = base::trim(label);
  const bool calls =
      l == "Vêlage" || l == "Chaleurs" || l == "Insémination" || l == "Saillie" || l == "Transplantation";
  if (!calls) return {};
  // This choice goes before the label: even "Chaleurs" then gets the drying-off reminder and no
  // other.
  if (calvingChosen) return {{"Tarissement", ReminderDate::DryOff}};
  if (l == "Chaleurs") return {{"Chaleurs", ReminderDate::CheckDate}};
  if (l == "Vêlage") return {{"Retour", ReminderDate::CheckDate}};
  return {{"Retour", ReminderDate::CheckDate}, {"Vêlage", ReminderDate::DueDate}};
}

store::WriteResult retireFemaleReminders(std::string_view shownNationalNo, bool dryingOff,
                                         store::Commit& commit) {
  const std::string animal = base::trim(shownNationalNo);
  // The number serves twice: pickReminders filters the slots on its bytes, then femaleReminder
  // compares the decoded text and looks at the subject.
  return retireReminders([&](const store::AgendaRecord& r) { return femaleReminder(r, animal, dryingOff); },
                         animal, commit);
}

store::WriteResult retireEventReminders(std::int32_t recNo, store::Commit& commit) {
  // No animal is given, so the reminders of the whole herd are tested by event number. The
  // drying-off reminder written by AddDryOffReminder carries 0 and is not found this way;
  // deleteEvent looks for it by other means.
  return retireReminders([&](const store::AgendaRecord& r) { return r.SourceRecNo == recNo; }, {}, commit);
}

store::AppendResult appendReminder(const ReminderText& t, store::Commit& commit) {
  store::AgendaRecord r;
  r.Date = t.date;
  // pickReminders finds reminders by this exact text; with another one they could no longer be
  // retired.
  r.Module = "Repro";
  r.SourceRecNo = t.sourceRecNo;
  r.Subject = t.subject;
  r.Animal = t.animal;
  r.Lot = t.lot;
  // An observation longer than 120 characters loses its end in the agenda.
  r.Note = base::leftChars(t.note, 120);
  return store::appendCounted(commit, store::AgendaPath, store::AgendaCounterPath, r,
                              store::MaxAgendaRecords);
}

// ---- events ------------------------------------------------------------------------------

store::WriteResult cancelLatestDueDate(std::string_view shownNationalNo, store::Commit& commit) {
  const std::string wanted = base::toCp1252(base::trim(shownNationalNo));  // as stored
  store::RecordFile<store::ReproRecord> events(store::ReproFile);
  const std::int32_t n = store::reproEventCount();
  static const store::Column<store::ReproRecord> key("ShownNationalNo");
  static const store::Column<store::ReproRecord> due("DueDate");
  std::int32_t found = 0;
  if (n > 0)
    events.slots().scan(1, n, [&](std::int32_t slot, store::Slot bytes) {
      if (store::trimBlanks(key.raw(bytes)) != wanted) return;
      // The date is read up to its first character that is no digit, so one that begins with 05
      // counts as 5 and is taken as set.
      if (base::val(due.raw(bytes)) > 0) found = slot;  // the last one wins
    });
  if (found == 0) return {};
  store::ReproRecord r = events.read(found);
  // The number is taken from the slot found, whatever the stored field held.
  r.RecNo = static_cast<std::int16_t>(found);
  // Only the due date is withdrawn; the event itself stays live with its other fields as they were
  // read.
  r.DueDate = store::UnsetDate;
  return events.write(commit, found, r);
}

store::AppendResult appendEvent(store::ReproRecord& r, store::Commit& commit) {
  return store::appendCounted(commit, store::ReproFile, store::ReproCounter, r);
}

// ---- the dam -------------------------------------------------------------------------------

bool dryingOffRefused(std::string_view shownNationalNo) {
  const std::int32_t n = store::stateRecordOf(shownNationalNo);
  // A female without a state record has nothing to contradict the drying-off, so it is not
  // refused.
  if (n <= 0) return false;
  const auto state = store::RecordFile<store::EtatRecord>(store::EtatFile).read(n);
  // This relies on the order of the LactationState values: those placed before Lactating refuse
  // the drying-off. A value inserted in that list can change the answer.
  return state.LactationState < store::LactationState::Lactating;
}

DamResult UpdateDamLactation(int kind, std::string_view shownNationalNo, const std::string& eventDate,
                             const std::string& rankText, store::Commit& commit) {
  DamResult out;
  const std::int32_t animalNo = store::stateRecordOf(shownNationalNo);
  // Without a state record nothing is written, neither lactation nor animal, and the result goes
  // back as it was initialised.
  if (animalNo <= 0) return out;
  out.animalNo = animalNo;
  const auto failed = [&out](const store::WriteResult& w) {
    out.written = w;
    out.outcome = DamOutcome::Failed;
    return out;
  };
  store::RecordFile<store::EtatRecord> states(store::EtatFile);
  store::EtatRecord state = states.read(animalNo);

  if (kind == static_cast<int>(store::ReproEventKind::DryingOff)) {
    auto current = store::currentLactation(state.ShownNationalNo);
    // Points into the optional above, so a change made through it is what gets written below; it
    // is null when she has no current lactation.
    store::LactationRecord* lactation = current ? &*current : nullptr;
    // Works on the copies in memory. On a refusal this function has written nothing, though
    // saveEvent has already retired reminders by then.
    if (!store::dryOff(state, lactation, eventDate)) {
      out.outcome = DamOutcome::Refused;
      return out;
    }
    store::RecordFile<store::LactationRecord> lactations(store::LactationFile);
    if (lactation)
      if (auto w = lactations.write(commit, lactation->RecNo, *lactation); !w) return failed(w);
  } else {
    store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
    store::AnimalRecord a = animals.read(animalNo);
    // A female whose lactation opens is filed among the cows; a herd type other than HerdDairy
    // makes her a suckler cow.
    a.Category = a.HerdType == store::HerdDairy ? "Vaches laitières" : "Vaches allaitantes";
    if (auto w = animals.write(commit, animalNo, a); !w) return failed(w);
    const auto values = readHerdReferenceValues();
    // The state is passed here before it is written at the end of the function, so the file
    // receives whatever this call sets in it.
    store::LactationRecord l =
        store::openLactation(state, base::valAs<std::int16_t>(rankText), eventDate, values.lactationDays);
    if (const auto appended = store::appendCounted(commit, store::LactationFile, store::LactationCounter, l);
        !appended.ok())
      return failed(appended.written);
  }
  // Both branches meet here: the state is written after the lactation, so a lactation that could
  // not be written leaves her state record untouched.
  if (auto w = states.write(commit, animalNo, state); !w) return failed(w);
  out.outcome = DamOutcome::Done;
  return out;
}

store::AppendResult AddDryOffReminder(const std::string& shownNationalNo, const std::string& lot,
                                      const std::string& eventDate, const std::string& observation,
                                      store::Commit& commit) {
  // The date is the event's plus lactationDays: with 300 days, a calving on 1 January of a common
  // year gives 28 October. The final 0 means that no event number is recorded, as the calving
  // itself is appended later.
  const auto values = readHerdReferenceValues();
  return appendReminder(
      {dateAfter(eventDate, values.lactationDays), "Tarissement", shownNationalNo, lot, observation, 0},
      commit);
}

std::optional<store::ReproducerRecord> femaleCatalogueEntryFor(std::int32_t animalNo,
                                                               const std::string& rankText) {
  // An empty result covers two cases, a number outside the herd and a female already listed.
  // Callers treat them alike: there is no entry to add.
  if (animalNo <= 0 || animalNo > store::readCounter(store::AnimalsCounterFile)) return std::nullopt;
  const store::AnimalRecord dam = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(animalNo);
  // An entry is hers when it holds her country and her number; the catalogue keeps 15 characters
  // of the number, so she is compared as she would be stored.
  const std::string number = base::trim(base::leftChars(base::trim(dam.NationalNo), 15));
  // Number and country are converted once, so that the scan compares them with the raw bytes of
  // each slot.
  const std::string storedNumber = base::toCp1252(number);
  const std::string storedCountry = base::toCp1252(base::trim(dam.CountryCode));

  store::RecordFile<store::ReproducerRecord> catalogue(store::BreedingFemalesFile);
  const std::int32_t count = store::countedRecords(store::BreedingFemalesCounterFile, catalogue.slots());
  static const store::Column<store::ReproducerRecord> name("Name");
  static const store::Column<store::ReproducerRecord> key("NationalNo");
  static const store::Column<store::ReproducerRecord> country("Country");
  bool listed = false;
  if (count > 0)
    catalogue.slots().scan(1, count, [&](std::int32_t, store::Slot bytes) {
      // Once she is found the remaining slots are dropped. A deleted entry does not count as hers,
      // so she can be listed again after a deletion.
      if (listed || name.marksDeleted(bytes)) return;
      listed = store::trimBlanks(key.raw(bytes)) == storedNumber &&
               store::trimBlanks(country.raw(bytes)) == storedCountry;
    });
  if (listed) return std::nullopt;

  store::RecordFile<store::GenealogyRecord> genealogy(store::GenealogyFile);
  // The genealogy file can be shorter than the herd; a female beyond its end gets an empty record,
  // hence an entry without ancestors.
  const store::GenealogyRecord g =
      animalNo <= genealogy.slotCount() ? genealogy.read(animalNo) : store::GenealogyRecord{};
  store::ReproducerRecord r;
  r.Name = base::trim(dam.Name);
  r.Country = base::trim(dam.CountryCode);
  // The shortened number is stored, the same text that the scan above looks for, so the next call
  // finds this entry.
  r.NationalNo = number;
  r.Breed = base::trim(dam.Breed);
  // Despite its name, Reserved0 is in use: the herd book of the entry is read from it.
  r.HerdBook = g.Reserved0;
  r.Origin = base::trim(dam.BirthOrigin);
  r.Ancestors = g.Ancestors;
  r.CalvingRank = base::valAs<std::int16_t>(rankText);
  r.Obs = g.Note;
  return r;
}

store::WriteResult AddDamToFemaleCatalogue(std::int32_t animalNo, const std::string& rankText, bool* added,
                                           store::Commit& commit) {
  // Set to false first so that it holds on every early return. An empty result is also returned
  // when she was already listed, and only this flag tells that from an entry really added; callers
  // may pass null.
  if (added) *added = false;
  auto entry = femaleCatalogueEntryFor(animalNo, rankText);
  if (!entry) return {};
  const auto appended =
      store::appendCounted(commit, store::BreedingFemalesFile, store::BreedingFemalesCounterFile, *entry);
  if (!appended.ok()) return appended.written;
  if (added) *added = true;
  return {};
}

// ---- the entry of an event -----------------------------------------------------------------

namespace {

store::AppendPlan eventsPlan() {
  // A plan gives the counter, the file, the highest record number allowed and how many records
  // will be appended.
  return {store::ReproCounter, store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength),
          store::MaxRecNo16, 1};
}
store::AppendPlan remindersPlan(std::size_t reminders) {
  return {store::AgendaCounterPath, store::SlotFile(store::AgendaPath, store::AgendaRecord::SlotLength),
          store::MaxAgendaRecords, static_cast<std::int32_t>(reminders)};
}
// The lactation a calving or an abortion opens for a female with a state record.
store::AppendPlan lactationPlan(std::string_view dam) {
  // Without a state record the count is 0, in step with UpdateDamLactation, which then opens no
  // lactation.
  return {store::LactationCounter, store::SlotFile(store::LactationFile, store::LactationRecord::SlotLength),
          store::MaxRecNo16, store::stateRecordOf(dam) > 0 ? 1 : 0};
}

}  // namespace

store::WriteResult roomForCalving(std::string_view damShownNo, std::int32_t damNo) {
  const std::int32_t stateNo = store::stateRecordOf(damShownNo);
  // The female is chosen as in writeCalving, by her state record first and damNo otherwise, so
  // that the check concerns the entry that will really be added. The rank "0" is a filler: only
  // the presence of an entry matters here.
  const bool listed = !femaleCatalogueEntryFor(stateNo > 0 ? stateNo : damNo, "0");
  return store::roomForEach(
      {eventsPlan(),
       lactationPlan(damShownNo),
       remindersPlan(1),  // her drying-off reminder
       {store::BreedingFemalesCounterFile,
        store::SlotFile(store::BreedingFemalesFile, store::ReproducerRecord::SlotLength), store::MaxRecNo16,
        listed ? 0 : 1}});
}

// The checks that can turn the event down, room in the files and the drying-off rule, come before
// the first write. Then follow the journal, the reminders to retire, the female's records, the
// earlier due date, the event and its own reminders.
EventSaved saveEvent(store::Commit& commit, EventEntry entry) {
  EventSaved out;
  store::ReproRecord& e = entry.event;
  const int kind = e.EventKind;
  const std::string dam = e.ShownNationalNo;
  const std::vector<PlannedReminder> planned = entryReminders(e.EventLabel);
  // Among the events saved here only an abortion opens a lactation; writeCalving does it for a
  // calving.
  const bool opensLactation = kind == static_cast<int>(store::ReproEventKind::Abortion);
  const bool dryingOff = kind == static_cast<int>(store::ReproEventKind::DryingOff);
  std::vector<store::AppendPlan> room{eventsPlan(), remindersPlan(planned.size())};
  if (opensLactation) room.push_back(lactationPlan(dam));
  if (auto full = store::roomForEach(room); !full) {
    out.outcome = EventOutcome::FileFull;
    out.written = full;
    return out;
  }
  // Asked before anything is written. UpdateDamLactation can still refuse later, by the rule of
  // dryOff itself.
  if (dryingOff && dryingOffRefused(dam)) {
    out.outcome = EventOutcome::DryOffRefused;
    return out;
  }
  const auto failed = [&](const store::WriteResult& w) {
    out.outcome = EventOutcome::Failed;
    out.written = w;
    return out;
  };
  // A commit that cannot be used is reported with its own reason, before any file is touched.
  if (!commit) return failed(commit.refusal());
  // The files it appends to and their counters, kept together with its first write's old bytes:
  // one journal write for the whole event.
  for (const store::AppendPlan& p : room) commit.keepAhead(p.records, {});
  // The counters change with each append, so they are kept along with the files they count.
  commit.keepAhead({store::ReproCounter, store::AgendaCounterPath});
  if (opensLactation) commit.keepAhead({store::LactationCounter});

  // The false spares her drying-off reminder, which only an actual drying-off retires, just below.
  if (closesReminders(kind))
    if (auto w = retireFemaleReminders(dam, false, commit); !w) return failed(w);
  if (dryingOff)
    if (auto w = retireFemaleReminders(dam, true, commit); !w) return failed(w);
  if (opensLactation || dryingOff) {
    const DamResult r = UpdateDamLactation(kind, dam, e.EventDate, entry.rank, commit);
    if (r.outcome == DamOutcome::Refused) {
      out.outcome = EventOutcome::DryOffRefused;  // the caller's commit puts her reminders back
      return out;
    }
    if (r.outcome == DamOutcome::Failed) return failed(r.written);
  }
  // This must come before the event is appended. The search takes the last event with a due date,
  // so for kinds 2 and 3, which bring their own, it would otherwise find the new event and erase
  // the date just entered.
  if (cancelsDueDate(kind))
    if (auto w = cancelLatestDueDate(dam, commit); !w) return failed(w);

  const store::AppendResult appended = appendEvent(e, commit);
  if (!appended.ok()) return failed(appended.written);
  // The reminders point at the event: they are written once it is counted.
  for (const PlannedReminder& p : planned) {
    // entryReminders plans check dates and due dates only, so whatever is not the first is the
    // second.
    const std::string& date = p.date == ReminderDate::CheckDate ? entry.checkDate : entry.dueDate;
    const auto r = appendReminder(
        {date, p.subject, dam, e.Lot, entry.observation, static_cast<std::int16_t>(appended.recNo)}, commit);
    if (!r.ok()) return failed(r.written);
  }
  out.outcome = EventOutcome::Saved;
  out.recNo = appended.recNo;
  return out;
}

// Mirrors writeCalving: a slot or file that function comes to write has to be added here too, or
// its old bytes will not be in this first batch.
void keepCalvingAhead(const CalvingEntry& entry, store::Commit& commit) {
  const std::string dam = entry.event.ShownNationalNo;
  const std::string animal = base::trim(dam);
  // The same choice as retireFemaleReminders makes with dryingOff false, so the slots kept are
  // those it will rewrite.
  const auto retired =
      pickReminders([&](const store::AgendaRecord& r) { return femaleReminder(r, animal, false); }, animal);
  commit.keepAhead(store::SlotFile(store::AgendaPath, store::AgendaRecord::SlotLength), slotsOf(retired));
  // Her animal record and her state are rewritten only when a state record carries her.
  if (const std::int32_t stateNo = store::stateRecordOf(dam); stateNo > 0) {
    commit.keepAhead(store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength), {stateNo});
    commit.keepAhead(store::SlotFile(store::EtatFile, store::EtatRecord::SlotLength), {stateNo});
  }
  for (const store::AppendPlan& p : {eventsPlan(), lactationPlan(dam), remindersPlan(1)})
    commit.keepAhead(p.records, {});
  commit.keepAhead(store::SlotFile(store::BreedingFemalesFile, store::ReproducerRecord::SlotLength), {});
  // The ear tag file is listed with the counters because it too is replaced as a whole.
  commit.keepAhead({store::ReproCounter, store::LactationCounter, store::AgendaCounterPath,
                    store::BreedingFemalesCounterFile, entry.earTagsFile});
}

store::WriteResult writeCalving(CalvingEntry entry, store::Commit& commit) {
  store::ReproRecord& e = entry.event;
  const std::string dam = e.ShownNationalNo;
  // Checked before the first write, so a full file stops the calving while nothing has changed.
  if (auto room = roomForCalving(dam, entry.damNo); !room) return room;
  if (auto w = retireFemaleReminders(dam, false, commit); !w) return w;
  const DamResult lactation = UpdateDamLactation(static_cast<int>(store::ReproEventKind::Calving), dam,
                                                 e.EventDate, entry.rank, commit);
  // Only a failure is tested: UpdateDamLactation refuses in its drying-off branch alone, which a
  // calving does not enter.
  if (lactation.outcome == DamOutcome::Failed) return lactation.written;
  // It can be written ahead of the event because it does not carry the event's number.
  const auto reminder = AddDryOffReminder(dam, e.Lot, e.EventDate, entry.observation, commit);
  if (!reminder.ok()) return reminder.written;
  // The state record's number is preferred; the number given with the entry serves for a female
  // who has none.
  const std::int32_t damNo = lactation.animalNo > 0 ? lactation.animalNo : entry.damNo;
  if (auto w = AddDamToFemaleCatalogue(damNo, entry.rank, nullptr, commit); !w) return w;
  if (const auto a = appendEvent(e, commit); !a.ok()) return a.written;
  // The stock is replaced whole and nothing follows it: it is written last.
  return store::writeList(commit, entry.earTagsFile, entry.earTags);
}

herd::AlongsideWrites calvingWrites(const CalvingEntry& entry) {
  // Each function holds its own copy of the entry, so both can run after the caller's is gone.
  // writeCalving takes another copy, which leaves the captured one unchanged.
  return {[entry](store::Commit& commit) { keepCalvingAhead(entry, commit); },
          [entry](store::Commit& commit) { return writeCalving(entry, commit); }};
}

// ---- correcting an event -------------------------------------------------------------------

store::WriteResult correctEvent(store::Commit& commit, const store::ReproRecord& event,
                                const std::vector<ReminderText>& reminders) {
  // The event's old bytes, and the agenda's length and counter when reminders are appended, go to
  // the journal with the reminders it retires: one journal write.
  commit.keepAhead(store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength), {event.RecNo});
  if (!reminders.empty()) {
    commit.keepAhead(store::SlotFile(store::AgendaPath, store::AgendaRecord::SlotLength), {});
    commit.keepAhead({store::AgendaCounterPath});
  }
  // The old reminders go first: new ones may carry the same event number, and retiring afterwards
  // would remove them as well.
  if (auto w = retireEventReminders(event.RecNo, commit); !w) return w;
  store::RecordFile<store::ReproRecord> events(store::ReproFile);
  // The event is rewritten in the slot named by its own RecNo, so the caller must pass it with
  // that number filled in.
  if (auto w = events.write(commit, event.RecNo, event); !w) return w;
  for (const ReminderText& t : reminders)
    if (const auto a = appendReminder(t, commit); !a.ok()) return a.written;
  return {};
}

// ---- deleting an event ---------------------------------------------------------------------

store::WriteResult deleteEvent(store::Commit& commit, const EventDeletion& d) {
  // Without a valid event and animal number there is nothing to undo, and the empty result is
  // returned.
  if (d.recNo <= 0 || d.animalNo <= 0) return {};
  // What the deletion undoes is worked out before anything is written, so that the old bytes of
  // every slot it changes go to the journal in one write.
  store::RecordFile<store::EtatRecord> states(store::EtatFile);
  store::RecordFile<store::LactationRecord> lactations(store::LactationFile);
  store::EtatRecord state;
  std::optional<store::LactationRecord> current;
  store::RollBack done;
  std::string plannedDryOff;
  // For an event that touched no lactation this block is skipped: done keeps its initial value,
  // and only reminders and the event's slot are dealt with.
  if (d.lactationEvent) {
    state = states.read(d.animalNo);
    current = store::currentLactation(state.ShownNationalNo);
    store::LactationRecord* lactation = current ? &*current : nullptr;
    if (!d.abortion.empty() || !d.calving.empty()) {
      // Copied before the rollback, which is given the same lactation and may change it.
      if (lactation) plannedDryOff = lactation->PlannedDryOffDate;
      // When both dates are filled in, the abortion's is the one rolled back.
      done = store::rollBackCalving(state, lactation, d.abortion.empty() ? d.calving : d.abortion);
    } else if (!d.dryingOff.empty()) {
      done = store::undoDryingOff(state, lactation, d.dryingOff);
    }
  }
  // The drying-off reminder of a rolled-back calving carries no event number: it is found by the
  // female and its date.
  const std::string animal = base::trim(state.ShownNationalNo);
  const std::string dryOffDate = base::trim(plannedDryOff);
  // A drying-off reminder is looked for only when the rollback changed the lactation and that
  // lactation had a planned date.
  const bool dryOffReminder = done.lactation && !dryOffDate.empty();
  const auto retired = [&](const store::AgendaRecord& r) {
    if (r.SourceRecNo == d.recNo) return true;
    // All four conditions are needed: a source number of 0 alone would also take reminders of
    // other females, and the date separates this calving's reminder from another one of hers.
    return dryOffReminder && r.SourceRecNo == 0 && base::trim(r.Subject) == "Tarissement" &&
           base::trim(r.Animal) == animal && base::trim(r.Date) == dryOffDate;
  };
  commit.keepAhead(store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength), {d.recNo});
  // Here and at the write below, current is dereferenced on the strength of done.lactation, so the
  // two undo functions must leave that flag false when they are given no lactation.
  if (done.lactation) commit.keepAhead(lactations.slots(), {current->RecNo});
  if (done.state) commit.keepAhead(states.slots(), {d.animalNo});
  // This is the store's own function, which takes the module name, not the template above.
  if (auto w = store::retireReminders(commit, "Repro", retired); !w) return w;
  if (auto w = store::blankReproEvent(commit, d.recNo); !w) return w;
  // The lactation and the state were changed in memory only; they reach the files here, after the
  // event has been blanked, and only if the undo altered them.
  if (done.lactation)
    if (auto w = lactations.write(commit, current->RecNo, *current); !w) return w;
  if (done.state)
    if (auto w = states.write(commit, d.animalNo, state); !w) return w;
  return {};
}

}  // namespace repro
