#include "register/career_dossier.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/codepage.h"
#include "base/convert.h"
#include "register/record_keys.h"

namespace herd {

namespace {

const std::string kBlank4 = "    ";

// A calendar date from a "dd/mm/yyyy" text by the places of its parts, when the text begins with
// a positive number and the parts make a day.
std::optional<base::Date> dateOf(const std::string& text) {
  if (base::val(text) <= 0 || base::charCount(text) < 10) return std::nullopt;
  const base::Date d{base::valAs<int>(base::midChars(text, base::charCount(text) - 4)),
                     base::valAs<int>(base::midChars(text, 3, 2)),
                     base::valAs<int>(base::midChars(text, 0, 2))};
  if (!base::isValid(d)) return std::nullopt;
  return d;
}

bool blank(const std::string& s) { return base::trim(s).empty(); }

// A number in decimal, right-aligned in four characters (never cut).
std::string fourWide(double x) {
  std::string s = base::numberText(x);
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s;
}

const std::vector<store::WeighingRecord> kNoWeighings;
const std::vector<store::MedicRecord> kNoInterventions;
const std::vector<store::ReproRecord> kNoEvents;
const std::vector<store::PerformanceRecord> kNoAptitudes;
const std::vector<store::LactationRecord> kNoLactations;

template <class K, class R>
const std::vector<R>& groupOf(const std::unordered_map<K, std::vector<R>>& groups, const K& key,
                              const std::vector<R>& none) {
  const auto it = groups.find(key);
  return it == groups.end() ? none : it->second;
}

constexpr std::int16_t kCalving = static_cast<std::int16_t>(store::ReproEventKind::Calving);
constexpr std::int16_t kInsemination = static_cast<std::int16_t>(store::ReproEventKind::Insemination);
constexpr std::int16_t kEmbryoTransfer = static_cast<std::int16_t>(store::ReproEventKind::EmbryoTransfer);

}  // namespace

std::string ageText(const std::string& from, const std::string& to) {
  const auto a = dateOf(from), b = dateOf(to);
  if (!a || !b) return {};
  const long long d = std::llabs(static_cast<long long>(base::daysBetween(*a, *b)));
  if (d < 180) return std::to_string(d) + " jours";
  return std::to_string(static_cast<long long>(std::floor(static_cast<double>(d) / 30.5))) + " mois";
}

// Reads the five files, keeping the records `byNumber` or `byShown` accepts (a key of 0 or an
// empty shown number never reaches them: deleted records are left out).
template <class ByNumber, class ByShown>
void CareerRecords::read(ByNumber byNumber, ByShown byShown) {
  const NumberKey<store::ReproRecord> reproKey("AnimalKey", "ShownNationalNo");
  gatherRecords<store::ReproRecord>(
      store::ReproFile, store::ReproCounter,
      [&](std::string_view slot) { const auto k = reproKey.of(slot); return k > 0 && byNumber(k); },
      [&](store::ReproRecord r) { events_[r.AnimalKey].push_back(std::move(r)); });
  const NumberKey<store::MedicRecord> medicKey("AnimalKey", "ShownNationalNo");
  gatherRecords<store::MedicRecord>(
      store::InterventionsFile, store::InterventionCountFile,
      [&](std::string_view slot) { const auto k = medicKey.of(slot); return k > 0 && byNumber(k); },
      [&](store::MedicRecord m) { interventions_[m.AnimalKey].push_back(std::move(m)); });
  const TextKey<store::PerformanceRecord> aptitudeKey("ShownNationalNo");
  gatherRecords<store::PerformanceRecord>(
      store::PerformanceFile, store::PerformanceCounter,
      [&](std::string_view slot) { const auto k = aptitudeKey.of(slot); return !k.empty() && byShown(k); },
      [&](store::PerformanceRecord r) {
        if (r.Kind == store::PerformanceKindMilkAptitude)
          aptitudes_[base::trim(r.ShownNationalNo)].push_back(std::move(r));
      });
  const TextKey<store::LactationRecord> lactationKey("ShownNationalNo");
  gatherRecords<store::LactationRecord>(
      store::LactationFile, store::LactationCounter,
      [&](std::string_view slot) { const auto k = lactationKey.of(slot); return !k.empty() && byShown(k); },
      [&](store::LactationRecord r) { lactations_[base::trim(r.ShownNationalNo)].push_back(std::move(r)); });
  const TextKey<store::WeighingRecord> weighingKey("ShownNationalNo");
  gatherRecords<store::WeighingRecord>(
      store::WeighingFile, store::WeighingCounter,
      [&](std::string_view slot) { const auto k = weighingKey.of(slot); return !k.empty() && byShown(k); },
      [&](store::WeighingRecord w) { weighings_[base::trim(w.ShownNationalNo)].push_back(std::move(w)); });
}

CareerRecords CareerRecords::all() {
  CareerRecords r;
  r.read([](std::int32_t) { return true; }, [](std::string_view) { return true; });
  return r;
}

CareerRecords CareerRecords::of(std::int32_t animalNo, const std::string& shownNo) {
  CareerRecords r;
  const std::string shown = base::toCp1252(base::trim(shownNo));
  r.read([&](std::int32_t k) { return k == animalNo; },
         [&](std::string_view k) { return !shown.empty() && k == shown; });
  return r;
}

const std::vector<store::ReproRecord>& CareerRecords::events(std::int32_t animalNo) const {
  return groupOf(events_, animalNo, kNoEvents);
}

const std::vector<store::MedicRecord>& CareerRecords::interventions(std::int32_t animalNo) const {
  return groupOf(interventions_, animalNo, kNoInterventions);
}

const std::vector<store::PerformanceRecord>& CareerRecords::aptitudes(const std::string& shownNo) const {
  return groupOf(aptitudes_, base::trim(shownNo), kNoAptitudes);
}

const std::vector<store::LactationRecord>& CareerRecords::lactations(const std::string& shownNo) const {
  return groupOf(lactations_, base::trim(shownNo), kNoLactations);
}

const std::vector<store::WeighingRecord>& CareerRecords::weighings(const std::string& shownNo) const {
  return groupOf(weighings_, base::trim(shownNo), kNoWeighings);
}

Dossier careerDossier(std::int32_t animalNo, const store::AnimalRecord& a,
                      const store::GenealogyRecord& g, const store::ExitRecord& e,
                      const CareerRecords& records, const std::string& refDate) {
  Dossier d;
  d.reserve(32);
  d.push_back({"  IDENTITE", DossierTitle::None});
  auto line = [&](const std::string& text) { d.push_back({"  " + text, DossierTitle::None}); };
  auto spacer = [&] { line(""); };
  auto title = [&](const char* text, DossierTitle t) { d.push_back({text, t}); };
  const std::string shown = store::shownNationalNo(a);

  // Identity.
  const char sex = a.Sex.empty() ? ' ' : a.Sex.front();
  line(shown + kBlank4 + base::format(a.WorkNo, "0000") + kBlank4 + base::trim(a.Name) + kBlank4 +
       (sex == 'F' ? "Femelle" : sex == 'M' ? "Mâle" : "") + kBlank4 + base::trim(a.Breed) + kBlank4 +
       base::trim(a.Category) + kBlank4 + (g.Reserved1 == 1 ? "(Inscription)" : ""));
  line(std::string(a.Destination == 0 ? "  Reproduction" : "  Engraissement") + kBlank4 +
       (a.HerdType == 0 ? "Troupeau Laitier" : "Troupeau Allaitant"));
  const auto& dam = g.Ancestors[store::DamSlot];
  const auto& sire = g.Ancestors[store::SireSlot];
  line("Mère : " + dam.NationalNo + kBlank4 + dam.Name + kBlank4 + dam.Breed);
  line("Père : " + sire.NationalNo + kBlank4 + sire.Name + kBlank4 + sire.Breed);
  line("Origine : " + base::trim(a.EntryType) + "    le " + base::trim(a.EntryDate) + kBlank4 +
       base::trim(a.BirthOrigin));
  std::string birth = "Naissance le " + a.BirthDate;
  if (!blank(a.BirthWeight)) birth += "    (Poids : " + base::trim(a.BirthWeight) + " Kg)";
  if (!blank(a.BirthAttendant)) birth += kBlank4 + base::trim(a.BirthAttendant);
  if (const std::string age = ageText(a.BirthDate, refDate); !age.empty()) birth += "    Age : " + age;
  line(birth);
  if (!blank(e.ExitType))
    line(base::trim(e.ExitType) + "    le " + base::trim(e.ExitDate) + kBlank4 + base::trim(e.ExitDestination));
  spacer();

  // Lot and locations.
  title("  LOCALISATION", DossierTitle::Location);
  const std::string place = base::trim(a.Lot) + kBlank4 + base::trim(a.Location1) + kBlank4 + base::trim(a.Location2);
  if (!blank(place)) line(place);
  spacer();

  // Reproduction events, tied to the animal by its number.
  title("  REPRODUCTION", DossierTitle::Reproduction);
  for (const auto& r : records.events(animalNo)) {
    std::string event = r.EventLabel + "    le " + r.EventDate;
    if (r.EventKind == kCalving) event += "  (Rang : " + std::to_string(r.CalvingRank) + ")    ";
    if (r.EventKind >= kInsemination && r.EventKind <= kEmbryoTransfer)
      event += "    Père : " + base::trim(r.BullNationalNo) + kBlank4 + base::trim(r.BullName) + kBlank4 +
               base::trim(r.BullBreed);
    line(event);
    std::string acts = blank(r.Practitioner) ? std::string() : r.Practitioner;
    if (r.MedicRecNo > 0) acts += "    Intervention";
    if (r.OrdoRecNo > 0) acts += "    Ordonnance : " + std::to_string(r.OrdoRecNo);
    if (!blank(acts)) line(acts);
    if (!blank(r.Observation)) line(base::trim(r.Observation));
  }
  spacer();

  // Health interventions, tied to the animal by its number.
  title("  SANITAIRE", DossierTitle::Health);
  for (const auto& m : records.interventions(animalNo)) {
    line(m.Affection + "    le " + m.InterventionDate);
    std::string refs;
    if (!blank(m.PrescriptionNo)) refs += "Ordonnance : " + base::trim(m.PrescriptionNo);
    if (!blank(m.Analyses)) refs += "    Analyses : " + base::trim(m.Analyses);
    if (!refs.empty()) line(refs);
    if (!blank(m.Observation)) line(base::trim(m.Observation));
    if (!blank(m.Practitioner)) line("Intervenant : " + base::trim(m.Practitioner));
  }

  // Milk: dairy cows only.
  if (base::trim(a.Category) == "Vaches laitières") {
    spacer();
    title("  PRODUCTION LAITIERE", DossierTitle::Milk);
    for (const auto& p : records.aptitudes(shown))
      line(p.Aptitude + kBlank4 + std::to_string(p.Level) + "    (le " + p.Date + ")    " +
           base::trim(p.Observation));
    for (const auto& l : records.lactations(shown)) {
      const std::string& end = base::val(l.EndDate) > 0 ? l.EndDate : l.LastControlDate;
      const auto from = dateOf(l.CalvingDate), to = dateOf(end);
      if (!from || !to) continue;  // no calving date or no end yet
      const long long days = std::llabs(static_cast<long long>(base::daysBetween(*from, *to)));
      line("Lactation n° " + std::to_string(l.LactationNo) + "    du " + l.CalvingDate + "  au " + end + "  (" +
           std::to_string(days) + " jours)" + "    Qté : " + l.CumulatedQuantity);
    }
  }

  // Meat: only when a weighing of the animal carries an aptitude or a daily gain.
  const auto& weighings = records.weighings(shown);
  bool meat = false;
  for (const auto& w : weighings)
    if (!blank(w.Aptitude) || base::val(w.DailyGain) != 0) meat = true;
  if (!meat) return d;
  spacer();
  title("  PRODUCTION VIANDE", DossierTitle::Meat);
  for (const auto& w : weighings)
    if (!blank(w.Aptitude)) line("Aptitudes : " + w.Aptitude + kBlank4 + std::to_string(w.Level));
  for (const auto& w : weighings) {
    if (blank(w.Weight)) continue;
    std::string s = "Pesée le " + w.WeighingDate;
    if (const std::string age = ageText(a.BirthDate, w.WeighingDate); !age.empty()) s += "    Age : " + age;
    s += kBlank4 + fourWide(base::val(w.Weight)) + " kg    (Ecart/Type : " + fourWide(base::val(w.WeightDeviation)) +
         " kg)    GMQ : " + fourWide(base::val(w.DailyGain));
    line(s);
    if (!blank(w.Observation)) line(base::trim(w.Observation));
  }
  return d;
}

Dossier careerDossierOf(std::int32_t animalNo, const std::string& refDate, std::string* shownNo) {
  const auto a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(animalNo);
  const auto g = store::RecordFile<store::GenealogyRecord>(store::GenealogyFile).read(animalNo);
  const auto e = store::RecordFile<store::ExitRecord>(store::ExitsFile).read(animalNo);
  const std::string shown = store::shownNationalNo(a);
  if (shownNo) *shownNo = shown;
  return careerDossier(animalNo, a, g, e, CareerRecords::of(animalNo, shown), refDate);
}

}  // namespace herd
