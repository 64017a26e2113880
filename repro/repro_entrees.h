#pragma once
// Repro_Entrées: the registration of the calf born at a calving. The entry form of an animal,
// with the ear tags in stock for its number, a birth for its entry and the farm for its origin;
// its save creates the calf and records the dam's calving.
#include <optional>
#include <string>

#include "register/ident_entrees_form.h"

namespace repro {

class Repro_Entrées : public herd::EntryFormBase {
 public:
  static constexpr const char* FormName = "Repro_Entrées";
  Repro_Entrées();

  forms::ControlArray<forms::ComboBox> ComboNb{*this, "ComboNb"};  // 1: the national number
  forms::ControlArray<forms::ListBox> ListNb{*this, "ListNb"};     // 1: hidden
  forms::CommandButton& Command1;                                  // "Suite (Généalogie)"

  void Form_Load() override;
  void Form_Activate() override;
  void Command1_Click(int index) override;
  void Command1_Click();
  void Option2_Click(int index);
  void ComboNb_KeyDown(int index, int& keyCode, int shift);
  void ComboNb_KeyPress(int index, int& keyAscii);
  void ComboNb_KeyUp(int index, int& keyCode, int shift);
  void ComboNb_LostFocus(int index);
  void MaskEdBoxDate_LostFocus(int index);
  // The "+" buttons; 8, beside the national number, opens the ear-tag stock.
  void CommandPlus_Click(int index);

 protected:
  std::string nationalNoText() const override { return ComboNb(1).text(); }

 private:
  void fillEarTags();
  // The work number: the last four characters of the national number (all of a shorter one).
  void showWorkNumber(const std::string& nationalNo);
  void showFirstLot();
  // The number box's text when a digit went through its key press, until the key is released:
  // only a typed digit that completes the number passes the focus on to the name.
  std::optional<std::string> numberBeforeDigit_;
};

}  // namespace repro
