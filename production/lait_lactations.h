#pragma once
// The lactation follow-up of one cow: the controls of her lactation (newest first), the header of
// the lactation (duration, daily mean, projected total, planned drying off), the herd figures of
// the same controls and two charts: her daily yield against the herd's, and her rates.
#include "forms/forms.h"

namespace milk {

class Lait_Lactations : public forms::Form {
 public:
  static constexpr const char* FormName = "Lait_Lactations";
  static constexpr const char* Title = "Kelvane - Herbolane - Lactations";
  Lait_Lactations();

  forms::Frame& Frame1;
  forms::ControlArray<forms::Label> Label2{*this, "Label2"};
  forms::ControlArray<forms::Label> Label3{*this, "Label3"};
  forms::FlexGrid& Grid2;
  forms::Chart& Graph1;
  forms::Chart& Graph2;

  void Form_Load() override;
};

}  // namespace milk
