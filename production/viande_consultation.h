#pragma once
// The meat performance window: a weighings grid and an aptitudes grid side by side with two
// chart frames, and the items that open the weighing entry. It reads and writes no file.
#include "forms/forms.h"

namespace production {

class Viande_Consultation : public forms::Form {
 public:
  static constexpr const char* FormName = "Viande_Consultation";
  static constexpr const char* Title = "Kelvane - TELMARO - Performances Viande";
  Viande_Consultation();

  forms::Label& Viande_ConsLabel1;
  forms::FlexGrid& ViandePeséeMSFlexGrid1;
  forms::Label& Viande_ConsLabel2;
  forms::FlexGrid& ViandeAptitudesMSFlexGrid1;
  forms::Frame& ViandeGraphiqueFrame1;
  forms::Frame& ViandeGraphiqueFrame2;
  forms::MenuItem& MenuFermer;
  forms::MenuItem& MenuPesée;
  forms::MenuItem& MenuAptitude;
  forms::MenuItem& MenuAide;

  void Form_Load() override;
  void MenuFermer_Click();
  void MenuPesée_Click();
};

}  // namespace production
