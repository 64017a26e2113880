#pragma once
// The searches of the register's panels: the pre-check of the panel whose "Chercher" was
// pressed, the criterion of the search column, and the rebuilding of the grid with the matching
// animals among those listed by the last reload or search, which become the starting set of the
// next search.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "store/animal_records.h"

namespace herd {

class Identification;

// Key of a date text for the period searches: built from the trimmed text, its last four
// characters, then characters 4 and 5, then 1 and 2 ("" for a blank date; "________" for the
// empty mask, which sorts after every date).
std::string periodKey(const std::string& date);

// The criterion of one search, as read from the panel of the search column.
struct SearchCriterion {
  int column = 0;
  std::string text;                    // the text shown by " Rien en fichier"
  std::vector<std::string> items;      // pick-list columns: the selected items, trimmed
  std::string startKey, endKey;        // period columns
  double lowerDays = 0, upperDays = 0;  // age column
};

// Whether an animal meets the criterion (refDate: the reference date for ages).
bool searchMatches(const SearchCriterion& c, const store::AnimalRecord& a,
                   const store::GenealogyRecord& g, const store::ExitRecord& e,
                   const std::string& refDate);

// The criterion of the window's search column from its panel; nullopt for a column without one.
std::optional<SearchCriterion> readCriterion(Identification& w);

}  // namespace herd
