#pragma once
// The career dossier of one animal: every record the program holds on it, as lines of text — its
// identity and parents, origin, birth and exit, lot and locations, reproduction events, health
// interventions, milk aptitudes and lactations (dairy cows), meat aptitudes and weighings.
#include <cstdint>
#include <functional>
#include <string_view>
#include <string>
#include <unordered_map>
#include <vector>

#include "store/records.h"

namespace herd {

// The section titles, each with its own colours in the dossier window.
enum class DossierTitle : std::uint8_t { None, Location, Reproduction, Health, Milk, Meat };

struct DossierLine {
  std::string text;  // as shown and printed: two blanks, then the line
  DossierTitle title = DossierTitle::None;
};
// Line 0 is "  IDENTITE"; the last line is the last one written (no spacer at the end).
using Dossier = std::vector<DossierLine>;

// The age between two "dd/mm/yyyy" dates (in either order): below 180 days the days ("179
// jours"), from 180 days the whole months of 30.5 days ("5 mois"); "" unless both dates begin with
// a positive number and make a day.
std::string ageText(const std::string& from, const std::string& to);

// The slots of one file that a read kept, grouped by a key (an animal number or a shown number
// in the code page), each group in record order. A record is decoded only when it is listed.
template <class R, class Key>
class RecordGroups {
 public:
  void reserve(std::size_t slots) { bytes_.reserve(slots * R::SlotLength); }
  void add(const Key& key, std::string_view slot) {
    groups_[key].push_back(static_cast<std::uint32_t>(bytes_.size() / R::SlotLength));
    bytes_.append(slot);
  }
  // Hands each record of the group to `f` (valid during the call only).
  template <class F>
  void each(const Key& key, F f) const {
    const auto it = groups_.find(key);
    if (it == groups_.end()) return;
    for (const std::uint32_t i : it->second) {
      store::decodeInto(scratch_, std::string_view(bytes_).substr(std::size_t{i} * R::SlotLength, R::SlotLength));
      f(static_cast<const R&>(scratch_));
    }
  }

 private:
  std::string bytes_;
  std::unordered_map<Key, std::vector<std::uint32_t>> groups_;
  mutable R scratch_;  // decoded into again and again: its texts keep their storage
};

// The records of the other files that dossiers list, grouped by animal: reproduction events and
// health interventions by animal number (never 0), milk aptitudes, lactations and weighings by
// shown number. Deleted records are never listed.
class CareerRecords {
 public:
  // Every record of the files, each file read once (the print of all dossiers).
  static CareerRecords all();
  // The records of one animal only (one dossier).
  static CareerRecords of(std::int32_t animalNo, const std::string& shownNo);

  RecordGroups<store::ReproRecord, std::int32_t> events;
  RecordGroups<store::MedicRecord, std::int32_t> interventions;
  RecordGroups<store::PerformanceRecord, std::string> aptitudes;   // milk aptitudes only
  RecordGroups<store::LactationRecord, std::string> lactations;
  RecordGroups<store::WeighingRecord, std::string> weighings;

  // The key of a shown number in the groups of the last three.
  static std::string shownKey(const std::string& shownNo);

 private:
  template <class ByNumber, class ByShown>
  void read(ByNumber byNumber, ByShown byShown, bool everything);
};

// The dossier of animal `animalNo` from its three records, the grouped records and the reference
// date.
Dossier careerDossier(std::int32_t animalNo, const store::AnimalRecord& a,
                      const store::GenealogyRecord& g, const store::ExitRecord& e,
                      const CareerRecords& records, const std::string& refDate);

// The dossiers of animals 1 to `count`, in order, every file read once: `f` receives the animal
// number, its shown number and its dossier.
void forEachCareerDossier(std::int32_t count, const std::string& refDate,
                          const std::function<void(std::int32_t, const std::string&, const Dossier&)>& f);

// The dossier of animal `animalNo`, read from the files; `shownNo` receives its shown number.
Dossier careerDossierOf(std::int32_t animalNo, const std::string& refDate, std::string* shownNo = nullptr);

}  // namespace herd
