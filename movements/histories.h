#pragma once
// The stays of one lot (Mouvements_Lots_Histo) and of the whole herd (Mouvements_Troupeau_Histo),
// newest first, whatever the period. A click on a stay of the lot history opens its correction.
#include <string>

#include "forms/forms.h"

namespace movements {

class MovementHistory : public forms::Form {
 public:
  MovementHistory(const char* name, const char* caption, bool oneLot);

  forms::Frame& Frame1;
  forms::FlexGrid& Grid1bis;
  forms::ListBox& List0bis;

  void Form_Load() override;
  // Lists the stays of lot `lotText` ("0003"), or of every lot for the herd history.
  void Fill(const std::string& lotText);

 private:
  bool oneLot_;
};

class Mouvements_Lots_Histo : public MovementHistory {
 public:
  static constexpr const char* FormName = "Mouvements_Lots_Histo";
  Mouvements_Lots_Histo();
  void Grid1bis_Click();
};

class Mouvements_Troupeau_Histo : public MovementHistory {
 public:
  static constexpr const char* FormName = "Mouvements_Troupeau_Histo";
  Mouvements_Troupeau_Histo();
};

}  // namespace movements
