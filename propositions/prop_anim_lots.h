#pragma once
// "Kelvane - TELMARO - Lots d'animaux": creates a lot with its first stay, and corrects a lot
// with its current stay (Identite/Lots.fic, Identite/MvtLots.fic and their counters).
#include <cstdint>

#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace propositions {

class PropAnimLots : public forms::Form {
 public:
  static constexpr const char* FormName = "PropAnimLots";
  PropAnimLots();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;

  void List0_Click();
  void Command1_Click();
  void CommandPlus_Click(int index);
  void Combo1_KeyPress(int index, int& keyAscii);
  void CommandDate_Click(int index);

  forms::ListBox& List0;  // the lots, one LotLabel each, the lot number attached
  forms::Label& Label1;
  forms::TextBox& Text2;  // lot number, not typed
  forms::Label& Label2;
  forms::TextBox& Text1;  // lot name
  forms::ControlArray<forms::Label> LabelLoc;
  forms::ControlArray<forms::ComboBox> Combo1;  // 0 parcels, 1 buildings
  forms::ControlArray<forms::CommandButton> CommandPlus;
  forms::Label& Label3;
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;
  forms::ControlArray<forms::CommandButton> CommandDate;
  forms::Label& Label4;
  forms::RichTextBox& RichTextBox;
  forms::CommandButton& Command1;
  ui::CalendarFrame calendar;

 private:
  void fillLotList(std::int32_t lastLotNo);
  // Fills pick list `index` from the address cards; false when the count is 0 (nothing done).
  bool fillLocations(int index);

  bool editing_ = false;        // correction mode
  std::int32_t lastLotNo_ = 0;  // the last lot number
  std::int32_t stayNo_ = 0;     // the stay a correction rewrites
};

}  // namespace propositions
