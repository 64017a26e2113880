#pragma once
// "Animaux sur l'exploitation": the animals present on the farm counted by category and turned
// into livestock units, computed once when the window opens.
#include <string>
#include <vector>

#include "forms/forms.h"

namespace propositions {

// One row of the recap as shown: category, count, units per animal, units.
struct RecapRow {
  std::string category, count, unitsPerAnimal, units;
};
// The rows below the titles: the categories in list order, "Catégorie inconnue" when present
// animals belong to no listed category, then "TOTAL". Reads the category list and the animals.
std::vector<RecapRow> presentAnimalsRecap();

class PropExplAnim : public forms::Form {
 public:
  static constexpr const char* FormName = "PropExplAnim";
  PropExplAnim();

  void Form_Load() override;

  forms::Frame& AnimRecapFrame;
  forms::FlexGrid& Grid1;
};

}  // namespace propositions
