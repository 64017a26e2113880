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
#include "ui/search_panels.h"

namespace herd {

class Identification;

// Key of a date text for the period searches (shared with the other search panels).
using ui::periodKey;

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
