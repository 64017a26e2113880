#pragma once
// The health module's herd list: the animals the herd filter lets through, the one created last
// first, each with its last intervention (the one appended last to the register). A right click
// copies the selected animals into the register's list of animals for a new intervention; a
// double click opens the menu of the column: its sorts and "Ensemble", which lists the herd again.
#include <map>
#include <string>
#include <vector>

#include "forms/forms.h"

namespace health {

class Sanitaire_ListeTroupeau : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire_ListeTroupeau";
  Sanitaire_ListeTroupeau();

  forms::FlexGrid& Grid1;
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List2;
  forms::MenuItem& MenuFlot2;
  forms::MenuItem* MenuFlotTriPlus2 = nullptr;
  forms::MenuItem* MenuFlotTriMoins2 = nullptr;
  forms::MenuItem* MenuFlotRecherche2 = nullptr;
  forms::MenuItem* MenuEnsemble = nullptr;

  int ClickedColumn = 0;

  void LoadHealthHerd();

  void Form_Load() override;
  void Grid1_DblClick();
  void Grid1_MouseDown(int button, int shift, double x, double y);
  void MenuFlotTriPlus2_Click();
  void MenuFlotTriMoins2_Click();
  void MenuEnsemble_Click();

 private:
  void resetGrid();
  void sortGrid(bool descending);
  // The cells of each listed animal's row, by animal number, as the last load wrote them.
  std::map<int, std::vector<std::string>> rows_;
};

}  // namespace health
