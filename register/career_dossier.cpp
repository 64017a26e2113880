#include "register/career_dossier.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/codepage.h"
#include "base/convert.h"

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

// The key text of a record slot (a text field), trimmed, in the code page; empty for a deleted
// record.
template <class R>
struct TextKey {
  const store::Field<R>& field;
  explicit TextKey(const char* name) : field(store::fieldNamed<R>(name)) {}
  std::string_view raw(std::string_view slot) const {
    std::string_view v = slot.substr(field.offset, field.width);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    while (!v.empty() && (v.back() == ' ' || v.back() == '\0')) v.remove_suffix(1);
    if (v.substr(0, 3) == store::DeletedMarker) return {};
    return v;
  }
};

// Reads records 1 to the counter of a file in one pass and hands each decoded record whose slot
// `keep` accepts to `take`.
template <class R, class Keep, class Take>
void gather(const char* file, const char* counter, Keep keep, Take take) {
  const store::SlotFile slots(file, R::SlotLength);
  const std::int32_t count = std::min(store::readCounter(counter), slots.slotCount());
  slots.scan(1, count, [&](std::int32_t, std::string_view bytes) {
    if (!keep(bytes)) return;
    take(store::decode<R>(bytes));
  });
}

// The animal number of a record slot (a 16-bit field); 0 for a deleted record.
template <class R>
struct NumberKey {
  const store::Field<R>& field;
  TextKey<R> shown;
  NumberKey(const char* name, const char* shownName) : field(store::fieldNamed<R>(name)), shown(shownName) {}
  std::int32_t of(std::string_view slot) const {
    if (shown.raw(slot).empty()) return 0;
    const auto* p = reinterpret_cast<const unsigned char*>(slot.data() + field.offset);
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(p[0] | (p[1] << 8)));
  }
};

const std::vector<store::WeighingRecord> kNoWeighings;
const std::vector<store::MedicRecord> kNoInterventions;

}  // namespace

std::string ageText(const std::string& from, const std::string& to) {
  const auto a = dateOf(from), b = dateOf(to);
  if (!a || !b) return {};
  const long long d = std::llabs(static_cast<long long>(base::daysBetween(*a, *b)));
  if (d < 180) return std::to_string(d) + " jours";
  return std::to_string(static_cast<long long>(std::floor(static_cast<double>(d) / 30.5))) + " mois";
}

CareerRecords CareerRecords::all() {
  CareerRecords r;
  const NumberKey<store::MedicRecord> medicKey("AnimalKey", "ShownNationalNo");
  gather<store::MedicRecord>(
      store::InterventionsFile, store::InterventionCountFile,
      [&](std::string_view slot) { return medicKey.of(slot) > 0; },
      [&](store::MedicRecord m) { r.interventions_[m.AnimalKey].push_back(std::move(m)); });
  const TextKey<store::WeighingRecord> weighingKey("ShownNationalNo");
  gather<store::WeighingRecord>(
      store::WeighingFile, store::WeighingCounter,
      [&](std::string_view slot) { return !weighingKey.raw(slot).empty(); },
      [&](store::WeighingRecord w) {
        r.weighings_[base::trim(w.ShownNationalNo)].push_back(std::move(w));
      });
  return r;
}

CareerRecords CareerRecords::of(std::int32_t animalNo, const std::string& shownNo) {
  (void)animalNo;
  CareerRecords r;
  if (animalNo > 0) {
    const NumberKey<store::MedicRecord> medicKey("AnimalKey", "ShownNationalNo");
    gather<store::MedicRecord>(
        store::InterventionsFile, store::InterventionCountFile,
        [&](std::string_view slot) { return medicKey.of(slot) == animalNo; },
        [&](store::MedicRecord m) { r.interventions_[m.AnimalKey].push_back(std::move(m)); });
  }
  const std::string shown = base::toCp1252(base::trim(shownNo));
  if (shown.empty()) return r;
  const TextKey<store::WeighingRecord> weighingKey("ShownNationalNo");
  gather<store::WeighingRecord>(
      store::WeighingFile, store::WeighingCounter,
      [&](std::string_view slot) { return weighingKey.raw(slot) == shown; },
      [&](store::WeighingRecord w) {
        r.weighings_[base::trim(w.ShownNationalNo)].push_back(std::move(w));
      });
  return r;
}

const std::vector<store::MedicRecord>& CareerRecords::interventions(std::int32_t animalNo) const {
  const auto it = interventions_.find(animalNo);
  return it == interventions_.end() || animalNo <= 0 ? kNoInterventions : it->second;
}

const std::vector<store::WeighingRecord>& CareerRecords::weighings(const std::string& shownNo) const {
  const auto it = weighings_.find(base::trim(shownNo));
  return it == weighings_.end() ? kNoWeighings : it->second;
}

Dossier careerDossier(std::int32_t animalNo, const store::AnimalRecord& a,
                      const store::GenealogyRecord& g, const store::ExitRecord& e,
                      const CareerRecords& records, const std::string& refDate) {
  (void)animalNo;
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

  // Reproduction events.
  title("  REPRODUCTION", DossierTitle::Reproduction);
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
