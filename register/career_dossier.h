#pragma once
// The career dossier of one animal: every record the program holds on it, as lines of text — its
// identity and parents, origin, birth and exit, lot and locations, reproduction events, health
// interventions, milk aptitudes and lactations (dairy cows), meat aptitudes and weighings.
#include <cstdint>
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

// The records of the other files that dossiers list, grouped by animal: reproduction events and
// health interventions by animal number (never 0), milk aptitudes, lactations and weighings by
// shown number, each group in record order. Deleted records are never listed.
class CareerRecords {
 public:
  // Every record of the files, each file read once (the print of all dossiers).
  static CareerRecords all();
  // The records of one animal only (one dossier).
  static CareerRecords of(std::int32_t animalNo, const std::string& shownNo);

  const std::vector<store::ReproRecord>& events(std::int32_t animalNo) const;
  const std::vector<store::MedicRecord>& interventions(std::int32_t animalNo) const;
  const std::vector<store::PerformanceRecord>& aptitudes(const std::string& shownNo) const;
  const std::vector<store::LactationRecord>& lactations(const std::string& shownNo) const;
  const std::vector<store::WeighingRecord>& weighings(const std::string& shownNo) const;

 private:
  template <class ByNumber, class ByShown>
  void read(ByNumber byNumber, ByShown byShown);
  std::unordered_map<std::int32_t, std::vector<store::ReproRecord>> events_;
  std::unordered_map<std::int32_t, std::vector<store::MedicRecord>> interventions_;
  std::unordered_map<std::string, std::vector<store::PerformanceRecord>> aptitudes_;
  std::unordered_map<std::string, std::vector<store::LactationRecord>> lactations_;
  std::unordered_map<std::string, std::vector<store::WeighingRecord>> weighings_;
};

// The dossier of animal `animalNo` from its three records, the grouped records and the reference
// date.
Dossier careerDossier(std::int32_t animalNo, const store::AnimalRecord& a,
                      const store::GenealogyRecord& g, const store::ExitRecord& e,
                      const CareerRecords& records, const std::string& refDate);

// The dossier of animal `animalNo`, read from the files; `shownNo` receives its shown number.
Dossier careerDossierOf(std::int32_t animalNo, const std::string& refDate, std::string* shownNo = nullptr);

}  // namespace herd
