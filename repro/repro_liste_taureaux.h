#pragma once
// Repro_ListeTaureaux: the bulls of the breeding-male catalogue, by national number; a right click
// on a bull writes its number, name and breed into the event entry.
#include "forms/forms.h"

namespace repro {

class Repro_ListeTaureaux : public forms::Form {
 public:
  static constexpr const char* FormName = "Repro_ListeTaureaux";
  Repro_ListeTaureaux();

  forms::Frame& Frame1;
  forms::FlexGrid& Grid1;
  forms::ListBox& List0;           // shown numbers, item data the catalogue record
  forms::ListBox& List1;           // breed labels
  forms::ListBox& List2;           // animal suppliers
  forms::CommandButton& Command2;  // "+"

  void Form_Load() override;
  void Form_Activate() override;
  void Grid1_MouseDown(int button, int shift, double x, double y);
  void Command2_Click();

  void FillBullList();
};

}  // namespace repro
