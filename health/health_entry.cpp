#include "health/health_entry.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <set>

#include "health/withdrawal.h"
#include "store/agenda_records.h"
#include "store/entry_records.h"
#include "store/records.h"

namespace health {

namespace {

// No save can write more records than a 16-bit number counts: a longer span is cut there, and
// the save then refuses it for its size.
constexpr std::int64_t kLongestSpan = store::MaxRecNo16 + 1;

std::optional<base::Date> dateOf(std::string_view text) {
  if (!isGivenDate(text)) return std::nullopt;
  return base::parseDate(base::trim(text));
}

std::optional<base::Date> plusDays(const base::Date& d, std::int64_t days) {
  const base::Date out = base::addDays(d, days);
  if (!base::isValid(out) || base::daysBetween(d, out) != days) return std::nullopt;
  return out;
}

// The largest of a quantity over the lines: a value replaces the one kept only when it is
// greater, so the first of equal values stays and 0 never replaces nothing.
void keepLargest(std::string& kept, const std::string& candidate) {
  if (base::val(candidate) > base::val(kept)) kept = base::trim(candidate);
}

std::string largestOf(const std::vector<store::OrdoMedicRecord>& lines,
                      std::string store::OrdoMedicRecord::*field) {
  std::string kept;
  for (const auto& l : lines) keepLargest(kept, l.*field);
  return kept;
}

}  // namespace

bool isGivenDate(std::string_view text) { return base::val(text) > 0; }

std::string posologyText(const store::OrdoMedicRecord& l) {
  const bool forDays = store::frequencyMode(l.FrequencyMode) == store::FrequencyMode::ForDays;
  return base::trim(l.DoseQty) + " " + base::trim(l.DoseUnit) + " /" + base::trim(l.DosePer) + " " +
         base::trim(l.TimesPerDay) + (forDays ? " fois/jr pdt " : " fois/jr ts ") + " " +
         base::trim(l.FrequencyDays) + " jrs";
}

std::optional<std::string> treatmentEndFrom(std::string_view start, std::string_view days) {
  const auto from = dateOf(start);
  const double n = base::val(days);
  if (!from || !(n >= 1)) return std::nullopt;
  if (n > 3'000'000) return std::nullopt;  // past the year 9999 from any start
  const auto end = plusDays(*from, static_cast<std::int64_t>(std::floor(n)));
  if (!end) return std::nullopt;
  return base::formatDate(*end);
}

TreatmentSummary summarise(const std::string& interventionDate,
                           const std::vector<store::OrdoMedicRecord>& lines) {
  TreatmentSummary s;
  s.start = s.end = interventionDate;
  const auto date = dateOf(interventionDate);
  std::optional<base::Date> earliest = date, latest = date;
  std::set<base::Date> treated, starts;  // the days some line is given; the lines' first days
  std::optional<base::Date> firstDay;    // the first day a line is given or withholds the milk
  LatestWithdrawal milk, meat;
  bool milkWithheld = false;  // some line withholds the milk a whole day or more
  auto firstAt = [&firstDay](const base::Date& d) {
    if (!firstDay || d < *firstDay) firstDay = d;
  };
  for (const auto& l : lines) {
    const auto start = dateOf(l.TreatmentStart), end = dateOf(l.TreatmentEnd);
    if (start && (!earliest || *start <= *earliest)) {
      earliest = start;
      s.start = base::trim(l.TreatmentStart);
    }
    if (end && (!latest || *end > *latest)) {
      latest = end;
      s.end = base::trim(l.TreatmentEnd);
    }
    if (dateOf(l.RecallDate)) {
      s.recall = "Oui";
      s.recallDate = base::trim(l.RecallDate);
    }
    keepLargest(s.milkings, l.MilkingsDiscarded);
    milk.add(l.TreatmentEnd, interventionDate, l.MilkWithdrawalDays);
    meat.add(l.TreatmentEnd, interventionDate, l.MeatWithdrawalDays);
    if (start) {
      firstAt(*start);
      starts.insert(*start);
    }
    if (start && end && *end > *start) {
      const std::int64_t span = std::min(base::daysBetween(*start, *end), kLongestSpan);
      for (std::int64_t k = 0; k < span; ++k)
        if (const auto d = plusDays(*start, k)) treated.insert(*d);
    }
    if (base::val(l.MilkWithdrawalDays) >= 1 &&
        lastWithheldDay(l.TreatmentEnd, interventionDate, l.MilkWithdrawalDays)) {
      milkWithheld = true;
      firstAt(base::addDays(*withdrawalBase(l.TreatmentEnd, interventionDate), 1));
    }
  }
  // The figures shown for the intervention are those of the line that withholds longest; a line
  // without a date to count from leaves the largest figure.
  s.milkDays = milk.lastDay() ? milk.days() : largestOf(lines, &store::OrdoMedicRecord::MilkWithdrawalDays);
  s.meatDays = meat.lastDay() ? meat.days() : largestOf(lines, &store::OrdoMedicRecord::MeatWithdrawalDays);

  if (s.recall == "Oui") s.reminders.push_back({s.recallDate, "Rappel"});
  // With a milk withdrawal every day from the first treatment day to the last day the milk is
  // withheld is marked: a day some line is given is a treatment day, any other a withdrawal day.
  // Without one, the treatment days alone.
  std::vector<Reminder> withdrawals;
  if (milkWithheld && milk.lastDay()) {
    const base::Date last = *milk.lastDay();
    const std::int64_t span = std::min(base::daysBetween(*firstDay, last) + 1, kLongestSpan);
    for (std::int64_t k = 0; k < span; ++k) {
      const base::Date d = base::addDays(*firstDay, k);
      if (treated.contains(d) || starts.contains(d))
        treated.insert(d);
      else
        withdrawals.push_back({base::formatDate(d), "Rémanence"});
    }
    s.withdrawalEnd = base::formatDate(last);
  }
  for (const auto& d : treated) s.reminders.push_back({base::formatDate(d), "Traitement"});
  s.reminders.insert(s.reminders.end(), withdrawals.begin(), withdrawals.end());
  return s;
}

namespace {

store::MedicRecord interventionRecord(const InterventionEntry& e, const ChosenAnimal& a,
                                      const TreatmentSummary& s) {
  store::MedicRecord m;
  m.AnimalKey = static_cast<std::int16_t>(a.animalNo);
  m.ShownNationalNo = a.nationalNo;
  m.WorkNo = base::valAs<std::int16_t>(a.workNo);
  m.Name = a.name;
  m.Lot = a.lot;
  m.InterventionDate = e.date;
  m.InterventionKind = e.mastitis ? std::int16_t{0} : e.kind;
  m.Practitioner = e.practitioner;
  m.Affection = e.affection;
  m.PrescriptionNo = e.prescriptionNo;
  m.Cost = e.cost;
  m.Analyses = e.analyses;
  m.Observation = e.observation;
  m.TreatmentStart = s.start;
  m.TreatmentEnd = s.end;
  m.Recall = s.recall;
  m.MilkWithdrawalDays = s.milkDays;
  m.MeatWithdrawalDays = s.meatDays;
  m.MilkingsDiscarded = s.milkings;
  return m;
}

store::AgendaRecord reminderRecord(std::int32_t recNo, std::int32_t source, const ChosenAnimal& a,
                                   const InterventionEntry& e, const Reminder& r) {
  store::AgendaRecord g;
  g.RecNo = static_cast<std::int16_t>(recNo);
  g.Date = r.date;
  g.Module = "Sanitaire";
  g.SourceRecNo = static_cast<std::int16_t>(source);
  g.Subject = r.subject;
  g.Animal = a.nationalNo;
  g.Lot = a.lot;
  g.Note = e.observation;
  return g;
}

// Whether the animal has a health state to change: not one beyond the state file.
bool hasHealthState(std::int32_t animalNo) {
  return animalNo >= 1 && animalNo <= store::RecordFile<store::EtatRecord>(store::EtatFile).slotCount();
}

// The animal's health state after the intervention; nothing written for an animal without one.
store::WriteResult writeHealthState(store::Commit& commit, const ChosenAnimal& a, const InterventionEntry& e,
                                    const std::string& withdrawalEnd) {
  if (!hasHealthState(a.animalNo)) return {};
  store::RecordFile<store::EtatRecord> etat(store::EtatFile);
  store::EtatRecord state = etat.read(a.animalNo);
  state.HealthSubject = e.affection;
  state.HealthDate = e.date;
  state.MilkWithdrawalEnd = withdrawalEnd;
  return etat.write(commit, a.animalNo, state);
}

// What this save appends to `records`, each number fitting its 16-bit field.
store::AppendPlan appended(std::string_view counter, const store::SlotFile& records, std::size_t count) {
  const auto n = static_cast<std::int32_t>(
      std::min<std::size_t>(count, static_cast<std::size_t>(store::MaxRecNo16) + 1));
  return {counter, records, store::MaxRecNo16, n};
}

}  // namespace

EntrySave saveNewIntervention(store::Commit& commit, const InterventionEntry& entry,
                              const std::vector<ChosenAnimal>& chosen,
                              const std::vector<store::OrdoMedicRecord>& lines, bool healthFollowUp) {
  EntrySave out;
  std::vector<ChosenAnimal> animals;
  for (const auto& a : chosen)
    if (a.animalNo > 0) animals.push_back(a);
  const TreatmentSummary s = summarise(entry.date, lines);
  const std::vector<Reminder> none;
  const std::vector<Reminder>& reminders = healthFollowUp ? s.reminders : none;

  store::RecordFile<store::OrdoMedicRecord> ordo(store::PrescriptionLinesFile);
  store::RecordFile<store::MedicRecord> medic(store::InterventionsFile);
  store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
  std::int32_t ordoNo = store::readCounter(store::PrescriptionLineCountFile);
  std::int32_t medicNo = store::readCounter(store::InterventionCountFile);
  std::int32_t agendaNo = store::readCounter(store::AgendaCounterPath);
  const std::int32_t ordoNext = store::nextRecordNo(store::PrescriptionLineCountFile, ordo.slots());
  const std::int32_t medicNext = store::nextRecordNo(store::InterventionCountFile, medic.slots());
  const std::int32_t agendaNext = store::nextRecordNo(store::AgendaCounterPath, agenda.slots());
  // Every number this save takes must fit its 16-bit field: checked before the first write.
  if (!(out.failure = store::roomForEach(
            {appended(store::PrescriptionLineCountFile, ordo.slots(), animals.size() * lines.size()),
             appended(store::InterventionCountFile, medic.slots(), animals.size()),
             appended(store::AgendaCounterPath, agenda.slots(), animals.size() * reminders.size())})))
    return out;

  const bool writesStates = healthFollowUp && (entry.mastitis || !s.withdrawalEnd.empty());
  // What the save writes, its old bytes kept in one journal write: the files it appends to, the
  // states, the counters, and the entry's own lines it forgets.
  if (writesStates) {
    std::vector<std::int32_t> states;
    states.reserve(animals.size());
    for (const auto& a : animals) states.push_back(a.animalNo);
    commit.keepAhead(store::SlotFile(store::EtatFile, store::EtatRecord::SlotLength), states);
  }
  if (!lines.empty()) commit.keepAhead(ordo.slots(), {ordoNext});
  commit.keepAhead(medic.slots(), {medicNext});
  if (!reminders.empty()) commit.keepAhead(agenda.slots(), {agendaNext});
  commit.keepAhead({store::InterventionCountFile, store::PrescriptionLineCountFile, store::AgendaCounterPath,
                    store::ProvisionalLineCountFile, store::ProvisionalLinesFile});
  std::int32_t nextOrdo = ordoNext, nextMedic = medicNext, nextAgenda = agendaNext;
  for (const auto& a : animals) {
    for (store::OrdoMedicRecord line : lines) {
      line.RecNo = static_cast<std::int16_t>(nextOrdo);
      line.PrescriptionNo = entry.prescriptionNo;
      if (!(out.failure = ordo.write(commit, nextOrdo, line))) return out;
      out.lastLineNo = ordoNo = nextOrdo++;
    }
    store::MedicRecord m = interventionRecord(entry, a, s);
    m.RecNo = static_cast<std::int16_t>(nextMedic);
    if (!(out.failure = medic.write(commit, nextMedic, m))) return out;
    out.interventions.push_back(medicNo = nextMedic++);
    for (const auto& r : reminders) {
      if (!(out.failure = agenda.write(commit, nextAgenda, reminderRecord(nextAgenda, m.RecNo, a, entry, r))))
        return out;
      agendaNo = nextAgenda++;
    }
    if (writesStates) {
      const std::string end = s.withdrawalEnd.empty() ? "00/00/0000" : s.withdrawalEnd;
      if (!(out.failure = writeHealthState(commit, a, entry, end))) return out;
    }
  }
  out.failure = commit.writeCounters({{store::InterventionCountFile, medicNo},
                                      {store::PrescriptionLineCountFile, ordoNo},
                                      {store::AgendaCounterPath, agendaNo}});
  // The lines entered are the intervention's now: the entry's own are forgotten with it.
  if (out.failure) out.failure = store::discardProvisionalLines(commit);
  return out;
}

EntrySave correctIntervention(store::Commit& commit, std::int32_t recNo, const store::MedicRecord& stored,
                              const InterventionEntry& entry,
                              const std::vector<store::OrdoMedicRecord>& lines, bool healthFollowUp) {
  EntrySave out;
  if (recNo < 1 || recNo > store::MaxInterventionNo) {
    out.failure = store::WriteResult::failure(store::InterventionsFile, EINVAL);
    return out;
  }
  ChosenAnimal a;
  a.animalNo = stored.AnimalKey;
  a.nationalNo = base::trim(stored.ShownNationalNo);
  a.workNo = std::to_string(stored.WorkNo);
  a.name = base::trim(stored.Name);
  a.lot = base::trim(stored.Lot);
  const TreatmentSummary s = summarise(entry.date, lines);

  store::RecordFile<store::AgendaRecord> agenda(store::AgendaPath);
  const std::int32_t agendaNext = store::nextRecordNo(store::AgendaCounterPath, agenda.slots());
  if (healthFollowUp && !(out.failure = store::roomForEach(
                              {appended(store::AgendaCounterPath, agenda.slots(), s.reminders.size())})))
    return out;

  store::MedicRecord m = interventionRecord(entry, a, s);
  m.RecNo = static_cast<std::int16_t>(recNo);
  store::RecordFile<store::MedicRecord> medic(store::InterventionsFile);
  // The reminders of the intervention's earlier saves give way to the new set.
  std::vector<std::pair<std::int32_t, store::SlotBytes>> retired;
  if (healthFollowUp) {
    const std::int32_t counted = store::countedRecords(store::AgendaCounterPath, agenda.slots());
    std::int32_t i = 0;
    for (auto& g : agenda.readAll(counted)) {
      ++i;
      if (!store::isLiveAgenda(g) || base::trim(g.Module) != "Sanitaire" || g.SourceRecNo != recNo) continue;
      g.Module = store::DeletedMarker;
      retired.emplace_back(i, store::slotOf(g));
    }
  }
  // What the correction writes, its old bytes kept in one journal write: the intervention, the
  // reminders it retires and those it appends with their counter, and the animal's state.
  commit.keepAhead(medic.slots(), {recNo});
  if (healthFollowUp) {
    std::vector<std::int32_t> agendaSlots;
    agendaSlots.reserve(retired.size() + 1);
    for (const auto& [n, bytes] : retired) agendaSlots.push_back(n);
    if (!s.reminders.empty()) agendaSlots.push_back(agendaNext);
    if (!agendaSlots.empty()) commit.keepAhead(agenda.slots(), agendaSlots);
    if (!s.reminders.empty()) commit.keepAhead({store::AgendaCounterPath});
    if ((entry.mastitis || !s.withdrawalEnd.empty()) && hasHealthState(a.animalNo))
      commit.keepAhead(store::SlotFile(store::EtatFile, store::EtatRecord::SlotLength), {a.animalNo});
  }
  if (!(out.failure = medic.write(commit, recNo, m))) return out;
  out.interventions.push_back(recNo);
  if (!healthFollowUp) return out;

  if (!(out.failure = commit.writeSlots(agenda.slots(), retired))) return out;
  std::int32_t agendaNo = store::readCounter(store::AgendaCounterPath);
  std::int32_t next = agendaNext;
  for (const auto& r : s.reminders) {
    if (!(out.failure = agenda.write(commit, next, reminderRecord(next, recNo, a, entry, r)))) return out;
    agendaNo = next++;
  }
  if (entry.mastitis || !s.withdrawalEnd.empty())
    if (!(out.failure = writeHealthState(commit, a, entry, s.withdrawalEnd))) return out;
  if (!s.reminders.empty()) out.failure = commit.writeCounter(store::AgendaCounterPath, agendaNo);
  return out;
}

}  // namespace health
