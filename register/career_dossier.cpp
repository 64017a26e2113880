#include "register/career_dossier.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "base/codepage.h"
#include "base/convert.h"
#include "register/record_keys.h"
#include "store/slot_block.h"
#include "store/codec.h"
#include "store/column.h"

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

// The age between two days, as ageText gives it.
std::string ageBetween(const base::Date& a, const base::Date& b) {
  const long long d = std::llabs(static_cast<long long>(base::daysBetween(a, b)));
  if (d < 180) return std::to_string(d) + " jours";
  return std::to_string(static_cast<long long>(std::floor(static_cast<double>(d) / 30.5))) + " mois";
}

constexpr std::int16_t kCalving = static_cast<std::int16_t>(store::ReproEventKind::Calving);
constexpr std::int16_t kInsemination = static_cast<std::int16_t>(store::ReproEventKind::Insemination);
constexpr std::int16_t kEmbryoTransfer = static_cast<std::int16_t>(store::ReproEventKind::EmbryoTransfer);

}  // namespace

std::string ageText(const std::string& from, const std::string& to) {
  const auto a = dateOf(from), b = dateOf(to);
  if (!a || !b) return {};
  return ageBetween(*a, *b);
}

// ---- the texts each record gives ---------------------------------------------------------

namespace {

// The kinds of the pieces a record gives.
constexpr std::uint8_t kLine = 0;          // a whole line of the dossier
constexpr std::uint8_t kMeat = 1;          // (no text) the weighing opens the meat section
constexpr std::uint8_t kAptitudeLine = 2;  // a weighing's aptitude line
constexpr std::uint8_t kWeighingDate = 3;  // a weighing's date, as stored
constexpr std::uint8_t kWeighingRest = 4;  // the rest of its line after the age
constexpr std::uint8_t kWeighingNote = 5;  // the line of its observation

// One slot, read field by field through its record's columns: a field's text appended as stored
// (`put`) or without its surrounding blanks (`putTrimmed`), whether it holds only blanks, its
// stored bytes, its 16-bit number.
template <class R>
struct SlotView {
  using Column = store::Column<R>;
  store::Slot bytes;
  std::string_view operator[](const Column& c) const { return c.raw(bytes); }
  bool blank(const Column& c) const { return store::trimBlanks(c.raw(bytes)).empty(); }
  std::int16_t number(const Column& c) const { return c.int16(bytes); }
  // The field as its text (as decoding the record gives it) into `out`.
  void decode(std::string& out, const Column& c) const { c.textInto(bytes, out); }
  void put(std::string& out, const Column& c) const {
    if (c.plain(bytes)) {
      out += c.raw(bytes);
    } else {
      c.textInto(bytes, scratch);
      out += scratch;
    }
  }
  void putTrimmed(std::string& out, const Column& c) const { out += c.trimmed(bytes, scratch); }
  std::string& scratch;
};

// A reproduction event: the event and its date, the rank of a calving, the bull of a service,
// then its acts and its observation.
struct EventTexts {
  using R = store::ReproRecord;
  const store::Column<R> label{"EventLabel"}, date{"EventDate"}, kind{"EventKind"}, rank{"CalvingRank"},
      bullNo{"BullNationalNo"}, bullName{"BullName"}, bullBreed{"BullBreed"}, practitioner{"Practitioner"},
      medic{"MedicRecNo"}, ordo{"OrdoRecNo"}, observation{"Observation"};
  void write(TextGroups& g, const SlotView<R>& r) const {
    std::string& t = g.text();
    t += "  ";
    r.put(t, label);
    t += "    le ";
    r.put(t, date);
    const std::int16_t k = r.number(kind);
    if (k == kCalving) {
      t += "  (Rang : ";
      t += std::to_string(r.number(rank));
      t += ")    ";
    }
    if (k >= kInsemination && k <= kEmbryoTransfer) {
      t += "    Père : ";
      r.putTrimmed(t, bullNo);
      t += kBlank4;
      r.putTrimmed(t, bullName);
      t += kBlank4;
      r.putTrimmed(t, bullBreed);
    }
    g.endPiece(kLine);
    t += "  ";
    const std::size_t acts = t.size();
    if (!r.blank(practitioner)) r.put(t, practitioner);
    if (r.number(medic) > 0) t += "    Intervention";
    if (const std::int16_t o = r.number(ordo); o > 0) {
      t += "    Ordonnance : ";
      t += std::to_string(o);
    }
    if (store::trimBlanks(std::string_view(t).substr(acts)).empty())
      t.resize(acts - 2);
    else
      g.endPiece(kLine);
    if (!r.blank(observation)) {
      t += "  ";
      r.putTrimmed(t, observation);
      g.endPiece(kLine);
    }
  }
};

// A health intervention: the affection and its date, its prescription and analyses, its
// observation, its practitioner.
struct InterventionTexts {
  using R = store::MedicRecord;
  const store::Column<R> affection{"Affection"}, date{"InterventionDate"}, prescription{"PrescriptionNo"},
      analyses{"Analyses"}, observation{"Observation"}, practitioner{"Practitioner"};
  void write(TextGroups& g, const SlotView<R>& m) const {
    std::string& t = g.text();
    t += "  ";
    m.put(t, affection);
    t += "    le ";
    m.put(t, date);
    g.endPiece(kLine);
    const bool hasPrescription = !m.blank(prescription), hasAnalyses = !m.blank(analyses);
    if (hasPrescription || hasAnalyses) {
      t += "  ";
      if (hasPrescription) {
        t += "Ordonnance : ";
        m.putTrimmed(t, prescription);
      }
      if (hasAnalyses) {
        t += "    Analyses : ";
        m.putTrimmed(t, analyses);
      }
      g.endPiece(kLine);
    }
    if (!m.blank(observation)) {
      t += "  ";
      m.putTrimmed(t, observation);
      g.endPiece(kLine);
    }
    if (!m.blank(practitioner)) {
      t += "  Intervenant : ";
      m.putTrimmed(t, practitioner);
      g.endPiece(kLine);
    }
  }
};

// A milk aptitude: the aptitude, its level, its date and observation.
struct AptitudeTexts {
  using R = store::PerformanceRecord;
  const store::Column<R> aptitude{"Aptitude"}, level{"Level"}, date{"Date"}, observation{"Observation"};
  void write(TextGroups& g, const SlotView<R>& p) const {
    std::string& t = g.text();
    t += "  ";
    p.put(t, aptitude);
    t += kBlank4;
    t += std::to_string(p.number(level));
    t += "    (le ";
    p.put(t, date);
    t += ")    ";
    p.putTrimmed(t, observation);
    g.endPiece(kLine);
  }
};

// A lactation with a calving date and an end (its drying off, else its last control): its number,
// its dates and days, its quantity. Nothing for the others.
struct LactationTexts {
  using R = store::LactationRecord;
  const store::Column<R> number{"LactationNo"}, calving{"CalvingDate"}, end{"EndDate"},
      lastControl{"LastControlDate"}, quantity{"CumulatedQuantity"};
  mutable std::string calvingText, endText;
  void write(TextGroups& g, const SlotView<R>& l) const {
    l.decode(calvingText, calving);
    l.decode(endText, base::val(l[end]) > 0 ? end : lastControl);
    const auto from = dateOf(calvingText), to = dateOf(endText);
    if (!from || !to) return;
    const long long days = std::llabs(static_cast<long long>(base::daysBetween(*from, *to)));
    std::string& t = g.text();
    t += "  Lactation n° ";
    t += std::to_string(l.number(number));
    t += "    du ";
    t += calvingText;
    t += "  au ";
    t += endText;
    t += "  (";
    t += std::to_string(days);
    t += " jours)    Qté : ";
    l.put(t, quantity);
    g.endPiece(kLine);
  }
};

// A weighing: whether it opens the meat section (an aptitude or a daily gain), its aptitude line;
// with a weight, its date and the rest of its line (the age between them is the animal's), then
// its observation.
struct WeighingTexts {
  using R = store::WeighingRecord;
  const store::Column<R> aptitude{"Aptitude"}, level{"Level"}, gain{"DailyGain"}, weight{"Weight"},
      date{"WeighingDate"}, deviation{"WeightDeviation"}, observation{"Observation"};
  void write(TextGroups& g, const SlotView<R>& w) const {
    std::string& t = g.text();
    const bool hasAptitude = !w.blank(aptitude);
    const double dailyGain = base::val(w[gain]);
    if (hasAptitude || dailyGain != 0) g.endPiece(kMeat);
    if (hasAptitude) {
      t += "  Aptitudes : ";
      w.put(t, aptitude);
      t += kBlank4;
      t += std::to_string(w.number(level));
      g.endPiece(kAptitudeLine);
    }
    if (w.blank(weight)) return;
    w.put(t, date);
    g.endPiece(kWeighingDate);
    t += kBlank4;
    t += fourWide(base::val(w[weight]));
    t += " kg    (Ecart/Type : ";
    t += fourWide(base::val(w[deviation]));
    t += " kg)    GMQ : ";
    t += fourWide(dailyGain);
    g.endPiece(kWeighingRest);
    if (!w.blank(observation)) {
      t += "  ";
      w.putTrimmed(t, observation);
      g.endPiece(kWeighingNote);
    }
  }
};

}  // namespace

void TextGroups::reserve(std::size_t records, std::size_t textPerRecord) {
  text_.reserve(std::min(records * textPerRecord, kMaxText));
  recordGroup_.reserve(records);
  recordFirst_.reserve(records);
  pieces_.reserve(records * 3);
}

void TextGroups::record(std::uint32_t group) {
  recordGroup_.push_back(group);
  recordFirst_.push_back(static_cast<std::uint32_t>(pieces_.size()));
}

void TextGroups::endPiece(std::uint8_t kind) {
  mark_ = static_cast<std::uint32_t>(text_.size());
  pieces_.push_back({mark_, kind});
}

void TextGroups::finish() {
  // A counting sort of the records by group, each group keeping record order.
  std::uint32_t groups = 0;
  for (const std::uint32_t g : recordGroup_) groups = std::max(groups, g + 1);
  groupStart_.assign(std::size_t{groups} + 1, 0);
  for (const std::uint32_t g : recordGroup_) ++groupStart_[std::size_t{g} + 1];
  for (std::size_t g = 1; g < groupStart_.size(); ++g) groupStart_[g] += groupStart_[g - 1];
  order_.resize(recordGroup_.size());
  std::vector<std::uint32_t> next(groupStart_.begin(), groupStart_.end() - 1);
  for (std::uint32_t r = 0; r < recordGroup_.size(); ++r) order_[next[recordGroup_[r]]++] = r;
  recordGroup_.clear();
  recordGroup_.shrink_to_fit();
}

std::uint32_t CareerRecords::groupOfShown(std::string_view key) {
  const auto [it, added] =
      shownGroups_.try_emplace(std::string(key), static_cast<std::uint32_t>(shownGroups_.size()));
  return it->second;
}

std::optional<std::uint32_t> CareerRecords::shownGroup(const std::string& key) const {
  const auto it = shownGroups_.find(key);
  if (it == shownGroups_.end()) return std::nullopt;
  return it->second;
}

// Reads the five files, keeping the records `byNumber` or `byShown` accepts (a key of 0 or an
// empty shown number never reaches them: deleted records are left out).
template <class ByNumber, class ByShown>
void CareerRecords::read(ByNumber byNumber, ByShown byShown, bool everything) {
  // Each file in one pass, each kept record's texts written as it goes by.
  std::string scratch;  // a field decoded from the code page
  auto scan = [everything](TextGroups& groups, const char* file, const char* counter, std::size_t slotLength,
                           auto keep) {
    const store::SlotFile slots(file, slotLength);
    const std::int32_t count = store::countedRecords(counter, slots);
    // When every record is kept, the texts take their room at once (a record's texts are shorter
    // than its slot: half of it is room enough for most).
    if (everything && count > 0) groups.reserve(static_cast<std::size_t>(count), slotLength / 2);
    slots.scan(1, count, [&](std::int32_t, store::Slot slot) {
      if (groups.roomLeft()) keep(slot);
    });
    groups.finish();
  };
  {
    const NumberKey<store::ReproRecord> key("AnimalKey", "ShownNationalNo");
    const EventTexts texts;
    scan(events, store::ReproFile, store::ReproCounter, store::ReproRecord::SlotLength,
         [&](store::Slot slot) {
           if (const auto k = key.of(slot); k > 0 && byNumber(k)) {
             events.record(static_cast<std::uint32_t>(k));
             texts.write(events, {slot, scratch});
           }
         });
  }
  {
    const NumberKey<store::MedicRecord> key("AnimalKey", "ShownNationalNo");
    const InterventionTexts texts;
    scan(interventions, store::InterventionsFile, store::InterventionCountFile,
         store::MedicRecord::SlotLength, [&](store::Slot slot) {
           if (const auto k = key.of(slot); k > 0 && byNumber(k)) {
             interventions.record(static_cast<std::uint32_t>(k));
             texts.write(interventions, {slot, scratch});
           }
         });
  }
  {
    const TextKey<store::PerformanceRecord> key("ShownNationalNo");
    const store::Column<store::PerformanceRecord> kind("Kind");
    const AptitudeTexts texts;
    scan(aptitudes, store::PerformanceFile, store::PerformanceCounter, store::PerformanceRecord::SlotLength,
         [&](store::Slot slot) {
           const auto k = key.of(slot);
           if (k.empty() || !byShown(k)) return;
           const SlotView<store::PerformanceRecord> p{slot, scratch};
           if (p.number(kind) != store::PerformanceKindMilkAptitude) return;
           aptitudes.record(groupOfShown(k));
           texts.write(aptitudes, p);
         });
  }
  {
    const TextKey<store::LactationRecord> key("ShownNationalNo");
    const LactationTexts texts;
    scan(lactations, store::LactationFile, store::LactationCounter, store::LactationRecord::SlotLength,
         [&](store::Slot slot) {
           if (const auto k = key.of(slot); !k.empty() && byShown(k)) {
             lactations.record(groupOfShown(k));
             texts.write(lactations, {slot, scratch});
           }
         });
  }
  {
    const TextKey<store::WeighingRecord> key("ShownNationalNo");
    const WeighingTexts texts;
    scan(weighings, store::WeighingFile, store::WeighingCounter, store::WeighingRecord::SlotLength,
         [&](store::Slot slot) {
           if (const auto k = key.of(slot); !k.empty() && byShown(k)) {
             weighings.record(groupOfShown(k));
             texts.write(weighings, {slot, scratch});
           }
         });
  }
}

std::string CareerRecords::shownKey(const std::string& shownNo) {
  return base::toCp1252(base::trim(shownNo));
}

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

// ---- the dossier -------------------------------------------------------------------------

namespace {

// The lines of a dossier written into one kept again and again: the texts of its lines keep their
// storage from one dossier to the next.
class DossierWriter {
 public:
  explicit DossierWriter(Dossier& d) : d_(d) {}
  // A new line of the title `t`, empty, to be written.
  std::string& next(DossierTitle t) {
    if (used_ == d_.size()) {
      if (spare_.empty()) {
        d_.emplace_back();
      } else {
        d_.push_back({std::move(spare_.back()), t});
        spare_.pop_back();
      }
    }
    DossierLine& l = d_[used_++];
    l.title = t;
    l.text.clear();
    return l.text;
  }
  std::string& line() {
    std::string& s = next(DossierTitle::None);
    s += "  ";
    return s;
  }
  void line(std::string_view text) { line() += text; }
  void title(const char* text, DossierTitle t) { next(t) += text; }
  // The dossier ends at the last line written.
  void done() {
    while (d_.size() > used_) {
      spare_.push_back(std::move(d_.back().text));
      d_.pop_back();
    }
  }
  void restart() { used_ = 0; }

 private:
  Dossier& d_;
  std::size_t used_ = 0;
  std::vector<std::string> spare_;
};

void appendTrimmed(std::string& out, const std::string& s) { out += store::trimBlanks(s); }

void writeDossier(DossierWriter& w, std::int32_t animalNo, const store::AnimalRecord& a,
                  const store::GenealogyRecord& g, const store::ExitRecord& e, const CareerRecords& records,
                  const std::string& refDate) {
  w.title("  IDENTITE", DossierTitle::None);
  const std::string shown = store::shownNationalNo(a);

  // Identity.
  {
    const char sex = a.Sex.empty() ? ' ' : a.Sex.front();
    std::string& t = w.line();
    t += shown;
    t += kBlank4;
    t += base::format(a.WorkNo, "0000");
    t += kBlank4;
    appendTrimmed(t, a.Name);
    t += kBlank4;
    t += sex == 'F' ? "Femelle" : sex == 'M' ? "Mâle" : "";
    t += kBlank4;
    appendTrimmed(t, a.Breed);
    t += kBlank4;
    appendTrimmed(t, a.Category);
    t += kBlank4;
    t += g.Reserved1 == 1 ? "(Inscription)" : "";
  }
  {
    std::string& t = w.line();
    t += a.Destination == 0 ? "  Reproduction" : "  Engraissement";
    t += kBlank4;
    t += a.HerdType == 0 ? "Troupeau Laitier" : "Troupeau Allaitant";
  }
  const auto parent = [&](const char* label, const store::AncestorEntry& p) {
    std::string& t = w.line();
    t += label;
    t += p.NationalNo;
    t += kBlank4;
    t += p.Name;
    t += kBlank4;
    t += p.Breed;
  };
  parent("Mère : ", g.Ancestors[store::DamSlot]);
  parent("Père : ", g.Ancestors[store::SireSlot]);
  {
    std::string& t = w.line();
    t += "Origine : ";
    appendTrimmed(t, a.EntryType);
    t += "    le ";
    appendTrimmed(t, a.EntryDate);
    t += kBlank4;
    appendTrimmed(t, a.BirthOrigin);
  }
  const std::optional<base::Date> born = dateOf(a.BirthDate);
  {
    std::string& t = w.line();
    t += "Naissance le ";
    t += a.BirthDate;
    if (!blank(a.BirthWeight)) {
      t += "    (Poids : ";
      appendTrimmed(t, a.BirthWeight);
      t += " Kg)";
    }
    if (!blank(a.BirthAttendant)) {
      t += kBlank4;
      appendTrimmed(t, a.BirthAttendant);
    }
    if (const std::string age = ageText(a.BirthDate, refDate); !age.empty()) {
      t += "    Age : ";
      t += age;
    }
  }
  if (!blank(e.ExitType)) {
    std::string& t = w.line();
    appendTrimmed(t, e.ExitType);
    t += "    le ";
    appendTrimmed(t, e.ExitDate);
    t += kBlank4;
    appendTrimmed(t, e.ExitDestination);
  }
  w.line("");

  // Lot and locations.
  w.title("  LOCALISATION", DossierTitle::Location);
  // A place of blanks only is not listed.
  if (!store::trimBlanks(a.Lot).empty() || !store::trimBlanks(a.Location1).empty() ||
      !store::trimBlanks(a.Location2).empty()) {
    std::string& t = w.line();
    appendTrimmed(t, a.Lot);
    t += kBlank4;
    appendTrimmed(t, a.Location1);
    t += kBlank4;
    appendTrimmed(t, a.Location2);
  }
  w.line("");

  const auto lines = [&](const TextGroups& groups, std::uint32_t group) {
    groups.each(group, [&](std::uint8_t, std::string_view text) { w.next(DossierTitle::None) += text; });
  };
  // Reproduction events and health interventions, tied to the animal by its number.
  w.title("  REPRODUCTION", DossierTitle::Reproduction);
  if (animalNo > 0) lines(records.events, static_cast<std::uint32_t>(animalNo));
  w.line("");
  w.title("  SANITAIRE", DossierTitle::Health);
  if (animalNo > 0) lines(records.interventions, static_cast<std::uint32_t>(animalNo));

  const std::optional<std::uint32_t> shownGroup = records.shownGroup(CareerRecords::shownKey(shown));
  // Milk: dairy cows only.
  if (store::trimBlanks(a.Category) == "Vaches laitières") {
    w.line("");
    w.title("  PRODUCTION LAITIERE", DossierTitle::Milk);
    if (shownGroup) {
      lines(records.aptitudes, *shownGroup);
      lines(records.lactations, *shownGroup);
    }
  }

  // Meat: only when a weighing of the animal carries an aptitude or a daily gain; their
  // aptitudes, then the weighings that carry a weight.
  if (!shownGroup) return;
  bool meat = false;
  records.weighings.each(*shownGroup,
                         [&](std::uint8_t kind, std::string_view) { meat = meat || kind == kMeat; });
  if (!meat) return;
  w.line("");
  w.title("  PRODUCTION VIANDE", DossierTitle::Meat);
  records.weighings.each(*shownGroup, [&](std::uint8_t kind, std::string_view text) {
    if (kind == kAptitudeLine) w.next(DossierTitle::None) += text;
  });
  std::string* weighing = nullptr;
  records.weighings.each(*shownGroup, [&](std::uint8_t kind, std::string_view text) {
    switch (kind) {
      case kWeighingDate: {
        std::string& t = w.line();
        t += "Pesée le ";
        t += text;
        if (const auto on = dateOf(std::string(text)); born && on) {
          t += "    Age : ";
          t += ageBetween(*born, *on);
        }
        weighing = &t;
        break;
      }
      case kWeighingRest:
        if (weighing) *weighing += text;
        weighing = nullptr;
        break;
      case kWeighingNote: w.next(DossierTitle::None) += text; break;
      default: break;
    }
  });
}

}  // namespace

Dossier careerDossier(std::int32_t animalNo, const store::AnimalRecord& a, const store::GenealogyRecord& g,
                      const store::ExitRecord& e, const CareerRecords& records, const std::string& refDate) {
  Dossier d;
  d.reserve(32);
  DossierWriter w(d);
  writeDossier(w, animalNo, a, g, e, records, refDate);
  w.done();
  return d;
}

std::int32_t dossierCount() {
  return store::countedRecords(store::AnimalsCounterFile,
                               store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength));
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

namespace {

// The fields of a pedigree a dossier shows, decoded from its slot: the registration mark and the
// dam's and sire's numbers, names and breeds (the twelve other ancestors are left as they are).
class PedigreeFields {
 public:
  void decodeInto(store::GenealogyRecord& g, store::Slot slot) const {
    if (slot.empty()) {
      store::decodeInto(g, slot);  // a slot the block does not hold: the codec reads zeros
      return;
    }
    g.Reserved1 = registered_.int16(slot);
    for (const Parent& p : parents_) {
      store::AncestorEntry& a = g.Ancestors[static_cast<std::size_t>(p.slot)];
      p.number.textInto(slot, a.NationalNo);
      p.name.textInto(slot, a.Name);
      p.breed.textInto(slot, a.Breed);
    }
  }

 private:
  using Column = store::Column<store::GenealogyRecord>;
  struct Parent {
    explicit Parent(int s)
        : slot(s), number(prefix(s) + "NationalNo"), name(prefix(s) + "Name"), breed(prefix(s) + "Breed") {}
    static std::string prefix(int s) { return "Ancestors[" + std::to_string(s) + "]."; }
    int slot;
    Column number, name, breed;
  };
  Column registered_{"Reserved1"};
  std::array<Parent, 2> parents_{Parent(store::DamSlot), Parent(store::SireSlot)};
};

}  // namespace

void forEachCareerDossier(std::int32_t count, const std::string& refDate,
                          const std::function<void(std::int32_t, const std::string&, const Dossier&)>& f) {
  if (count <= 0) return;
  const CareerRecords records = CareerRecords::all();
  // The three animal files read a few hundred slots at a time, each record decoded into the same
  // one again and again (of a pedigree, only what the dossier shows).
  const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const store::SlotFile pedigrees(store::GenealogyFile, store::GenealogyRecord::SlotLength);
  const store::SlotFile exits(store::ExitsFile, store::ExitRecord::SlotLength);
  constexpr std::int32_t kChunk = 256;
  store::AnimalRecord a;
  store::GenealogyRecord g;
  store::ExitRecord e;
  const PedigreeFields pedigree;
  store::SlotBytes animalBlock, pedigreeBlock, exitBlock;
  // One dossier written again and again: its lines keep their storage.
  Dossier d;
  DossierWriter w(d);
  // Counted by the animals done, which never pass `count`: no step overflows near its top.
  for (std::int32_t done = 0; done < count;) {
    const std::int32_t first = done + 1;
    const std::int32_t n0 = std::min(kChunk, count - done);
    done += n0;
    animalBlock = animals.readBlock(first, n0);
    pedigreeBlock = pedigrees.readBlock(first, n0);
    exitBlock = exits.readBlock(first, n0);
    // Nothing past a block that could not be read.
    const store::SlotBlock animalSlots(animalBlock, animals.slotLength(), first);
    const store::SlotBlock pedigreeSlots(pedigreeBlock, pedigrees.slotLength(), first);
    const store::SlotBlock exitSlots(exitBlock, exits.slotLength(), first);
    for (std::int32_t k = 0; k < n0; ++k) {
      const std::int32_t n = first + k;
      store::decodeInto(a, animalSlots.slot(n));
      pedigree.decodeInto(g, pedigreeSlots.slot(n));
      store::decodeInto(e, exitSlots.slot(n));
      w.restart();
      writeDossier(w, n, a, g, e, records, refDate);
      w.done();
      f(n, store::shownNationalNo(a), d);
    }
  }
}

}  // namespace herd
