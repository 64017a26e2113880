#pragma once
// The building sanitation list: every intervention recorded on a farm building, the one entered
// last first; its pop-up menu deletes one or sorts the list by the text of a column, and
// "Enregistrement" opens the entry window. "Imprimer" has no printout and is shown disabled.
#include "forms/forms.h"

namespace health {

class Sanitaire_Batiments : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire_Batiments";
  Sanitaire_Batiments();

  forms::FlexGrid& Grid1;
  forms::ListBox& List0;
  forms::ListBox& List2;
  forms::MenuItem& MenuEnr;
  forms::MenuItem& MenuImpr;
  forms::MenuItem& MenuFlot;
  forms::MenuItem* MenuFlotEffacer = nullptr;
  forms::MenuItem* MenuFlotTriPlus = nullptr;
  forms::MenuItem* MenuFlotTriMoins = nullptr;

  int SortColumn = 0;

  void LoadBuildingSanitationList();

  void Form_Load() override;
  void Form_Activate() override;
  void Grid1_DblClick();
  void MenuEnr_Click();
  void MenuFlotEffacer_Click();
  void MenuFlotTriPlus_Click();
  void MenuFlotTriMoins_Click();

 private:
  void resetGrid();
  void sortGrid(bool descending);
};

}  // namespace health
