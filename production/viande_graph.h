#pragma once
// A growth chart of four points: the standard curve "Type" and an animal's curve "Animal".
#include "forms/forms.h"

namespace production {

class Viande_Graph : public forms::Form {
 public:
  static constexpr const char* FormName = "Viande_Graph";
  static constexpr const char* Title = "Kelvane - TELMARO - Production de viande";
  Viande_Graph();

  forms::Chart& Graph1;

  void Form_Load() override;
};

}  // namespace production
