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

// The criterion of the window's search column from its panel; nullopt for a column without one.
std::optional<ui::SearchAsked> readCriterion(Identification& w);

}  // namespace herd
