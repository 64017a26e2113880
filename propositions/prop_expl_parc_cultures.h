#pragma once
// "Rotation des cultures": a parcel starts a new crop. The parcels window hands it the parcel
// (card number, block, name, area, current crop); "Enregistrer" appends the new crop period,
// ends the parcel's latest earlier period and makes the new crop the parcel's current one.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace propositions {

class PropExplParc_Cultures : public forms::Form {
 public:
  static constexpr const char* FormName = "PropExplParc_Cultures";
  PropExplParc_Cultures();

  void Form_Load() override;
  void Form_Activate() override;
  void Command1_Click();
  void CommandPlus_Click();
  void CommandDate_Click(int index);

  // The parcel handed over by the parcels window: its boxes, then its latest period shown under
  // "Culture précédente".
  void receiveParcel(std::int32_t cardNo, const std::string& block, const std::string& name,
                     const std::string& area, const std::string& crop);

  forms::ControlArray<forms::Label> Label1;
  forms::ControlArray<forms::TextBox> Text;
  forms::TextBox& Text1;  // hidden: the parcel's card number
  forms::CommandButton& Command1;
  forms::Frame& LotFrame1;
  forms::Frame& Frame1;
  forms::ComboBox& Combo1;
  forms::CommandButton& CommandPlus;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;
  forms::ControlArray<forms::CommandButton> CommandDate;
  forms::ControlArray<forms::RichTextBox> RichTextBox;
  ui::CalendarFrame calendar;

 private:
  void fillCrops();
};

}  // namespace propositions
