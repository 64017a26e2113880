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

bool blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// A number in decimal, right-aligned in four characters (never cut).
std::string fourWide(double x) {
  std::string s = base::numberText(x);
  if (s.size() < 4) s.insert(0, 4 - s.size(), ' ');
  return s;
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
void CareerRecords::read(ByNumber byNumber, ByShown byShown, bool everything) {
  // Each file in one pass; when every record is kept, its group takes the file's size at once.
  auto scan = [everything](auto& groups, const char* file, const char* counter, std::size_t slotLength, auto keep) {
    const store::SlotFile slots(file, slotLength);
    const std::int32_t count = std::min(store::readCounter(counter), slots.slotCount());
    if (everything && count > 0) groups.reserve(static_cast<std::size_t>(count));
    slots.scan(1, count, [&](std::int32_t, std::string_view slot) { keep(slot); });
  };
  const NumberKey<store::ReproRecord> reproKey("AnimalKey", "ShownNationalNo");
  scan(events, store::ReproFile, store::ReproCounter, store::ReproRecord::SlotLength, [&](std::string_view slot) {
    if (const auto k = reproKey.of(slot); k > 0 && byNumber(k)) events.add(k, slot);
  });
  const NumberKey<store::MedicRecord> medicKey("AnimalKey", "ShownNationalNo");
  scan(interventions, store::InterventionsFile, store::InterventionCountFile, store::MedicRecord::SlotLength,
       [&](std::string_view slot) {
         if (const auto k = medicKey.of(slot); k > 0 && byNumber(k)) interventions.add(k, slot);
       });
  const TextKey<store::PerformanceRecord> aptitudeKey("ShownNationalNo");
  const store::Field<store::PerformanceRecord>& kind = store::fieldNamed<store::PerformanceRecord>("Kind");
  scan(aptitudes, store::PerformanceFile, store::PerformanceCounter, store::PerformanceRecord::SlotLength,
       [&](std::string_view slot) {
         const auto k = aptitudeKey.of(slot);
         if (k.empty() || !byShown(k)) return;
         const auto* p = reinterpret_cast<const unsigned char*>(slot.data() + kind.offset);
         if ((p[0] | (p[1] << 8)) == store::PerformanceKindMilkAptitude) aptitudes.add(std::string(k), slot);
       });
  const TextKey<store::LactationRecord> lactationKey("ShownNationalNo");
  scan(lactations, store::LactationFile, store::LactationCounter, store::LactationRecord::SlotLength,
       [&](std::string_view slot) {
         if (const auto k = lactationKey.of(slot); !k.empty() && byShown(k)) lactations.add(std::string(k), slot);
       });
  const TextKey<store::WeighingRecord> weighingKey("ShownNationalNo");
  scan(weighings, store::WeighingFile, store::WeighingCounter, store::WeighingRecord::SlotLength,
       [&](std::string_view slot) {
         if (const auto k = weighingKey.of(slot); !k.empty() && byShown(k)) weighings.add(std::string(k), slot);
       });
}

std::string CareerRecords::shownKey(const std::string& shownNo) { return base::toCp1252(base::trim(shownNo)); }

CareerRecords CareerRecords::all() {
  CareerRecords r;
  r.read([](std::int32_t) { return true; }, [](std::string_view) { return true; }, true);
  return r;
}

CareerRecords CareerRecords::of(std::int32_t animalNo, const std::string& shownNo) {
  CareerRecords r;
  const std::string shown = shownKey(shownNo);
  r.read([&](std::int32_t k) { return k == animalNo; },
         [&](std::string_view k) { return !shown.empty() && k == shown; }, false);
  return r;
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
  const std::string key = CareerRecords::shownKey(shown);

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
  records.events.each(animalNo, [&](const store::ReproRecord& r) {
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
  });
  spacer();

  // Health interventions, tied to the animal by its number.
  title("  SANITAIRE", DossierTitle::Health);
  records.interventions.each(animalNo, [&](const store::MedicRecord& m) {
    line(m.Affection + "    le " + m.InterventionDate);
    std::string refs;
    if (!blank(m.PrescriptionNo)) refs += "Ordonnance : " + base::trim(m.PrescriptionNo);
    if (!blank(m.Analyses)) refs += "    Analyses : " + base::trim(m.Analyses);
    if (!refs.empty()) line(refs);
    if (!blank(m.Observation)) line(base::trim(m.Observation));
    if (!blank(m.Practitioner)) line("Intervenant : " + base::trim(m.Practitioner));
  });

  // Milk: dairy cows only.
  if (base::trim(a.Category) == "Vaches laitières") {
    spacer();
    title("  PRODUCTION LAITIERE", DossierTitle::Milk);
    records.aptitudes.each(key, [&](const store::PerformanceRecord& p) {
      line(p.Aptitude + kBlank4 + std::to_string(p.Level) + "    (le " + p.Date + ")    " +
           base::trim(p.Observation));
    });
    records.lactations.each(key, [&](const store::LactationRecord& l) {
      const std::string& end = base::val(l.EndDate) > 0 ? l.EndDate : l.LastControlDate;
      const auto from = dateOf(l.CalvingDate), to = dateOf(end);
      if (!from || !to) return;  // no calving date or no end yet
      const long long days = std::llabs(static_cast<long long>(base::daysBetween(*from, *to)));
      line("Lactation n° " + std::to_string(l.LactationNo) + "    du " + l.CalvingDate + "  au " + end + "  (" +
           std::to_string(days) + " jours)" + "    Qté : " + l.CumulatedQuantity);
    });
  }

  // Meat: only when a weighing of the animal carries an aptitude or a daily gain.
  // One pass over the animal's weighings: their aptitudes, then the weighings that carry a weight.
  bool meat = false;
  std::vector<std::string> aptitudes, weights;
  records.weighings.each(key, [&](const store::WeighingRecord& w) {
    if (!blank(w.Aptitude) || base::val(w.DailyGain) != 0) meat = true;
    if (!blank(w.Aptitude)) aptitudes.push_back("Aptitudes : " + w.Aptitude + kBlank4 + std::to_string(w.Level));
    if (blank(w.Weight)) return;
    std::string s = "Pesée le " + w.WeighingDate;
    if (const std::string age = ageText(a.BirthDate, w.WeighingDate); !age.empty()) s += "    Age : " + age;
    s += kBlank4 + fourWide(base::val(w.Weight)) + " kg    (Ecart/Type : " + fourWide(base::val(w.WeightDeviation)) +
         " kg)    GMQ : " + fourWide(base::val(w.DailyGain));
    weights.push_back(std::move(s));
    if (!blank(w.Observation)) weights.push_back(base::trim(w.Observation));
  });
  if (!meat) return d;
  spacer();
  title("  PRODUCTION VIANDE", DossierTitle::Meat);
  for (const auto& l : aptitudes) line(l);
  for (const auto& l : weights) line(l);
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

namespace herd {

void forEachCareerDossier(std::int32_t count, const std::string& refDate,
                          const std::function<void(std::int32_t, const std::string&, const Dossier&)>& f) {
  if (count <= 0) return;
  const CareerRecords records = CareerRecords::all();
  // The three animal files read a few hundred slots at a time, each record decoded into the same
  // one again and again.
  const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const store::SlotFile pedigrees(store::GenealogyFile, store::GenealogyRecord::SlotLength);
  const store::SlotFile exits(store::ExitsFile, store::ExitRecord::SlotLength);
  constexpr std::int32_t kChunk = 256;
  store::AnimalRecord a;
  store::GenealogyRecord g;
  store::ExitRecord e;
  for (std::int32_t first = 1; first <= count; first += kChunk) {
    const std::int32_t n0 = std::min(kChunk, count - first + 1);
    const auto animalSlots = animals.readRange(first, n0);
    const auto pedigreeSlots = pedigrees.readRange(first, n0);
    const auto exitSlots = exits.readRange(first, n0);
    for (std::int32_t k = 0; k < n0; ++k) {
      const auto i = static_cast<std::size_t>(k);
      const std::int32_t n = first + k;
      store::decodeInto(a, animalSlots[i]);
      store::decodeInto(g, pedigreeSlots[i]);
      store::decodeInto(e, exitSlots[i]);
      f(n, store::shownNationalNo(a), careerDossier(n, a, g, e, records, refDate));
    }
  }
}

}  // namespace herd
