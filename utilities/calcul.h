#pragma once
// The calculator: a desk calculator for amounts, with one pending operation, a percent key, a
// memory and the franc / euro conversion. Its values outlive its window for the whole run:
// closed and opened again, it goes on with what it held.
#include <array>

#include "forms/forms.h"
#include "utilities/calculator.h"

namespace utilities {

class Calcul : public forms::Form {
 public:
  static constexpr const char* FormName = "Calcul";
  Calcul();

  forms::Frame& Frame1;
  forms::TextBox& Text1;         // the display
  forms::TextBox& Text2;         // the amount in the other currency
  forms::OptionButton& Option1;  // "Francs"
  forms::OptionButton& Option2;  // "Euros"
  forms::Label& Label1;          // " M", the memory indicator
  // Command1..Command23, as the keys are named; index 0 is unused.
  std::array<forms::CommandButton*, 24> Command{};

  void Form_Load() override;
  // The keys, as the keypad names them: Command1..Command10 the digits "1".."9", "0".
  void Command1_Click() { Digit_Click(1); }
  void Command2_Click() { Digit_Click(2); }
  void Command3_Click() { Digit_Click(3); }
  void Command4_Click() { Digit_Click(4); }
  void Command5_Click() { Digit_Click(5); }
  void Command6_Click() { Digit_Click(6); }
  void Command7_Click() { Digit_Click(7); }
  void Command8_Click() { Digit_Click(8); }
  void Command9_Click() { Digit_Click(9); }
  void Command10_Click() { Digit_Click(10); }
  void Command11_Click() { Key_Click(Key::Point); }
  void Command12_Click() { Key_Click(Key::Equals); }
  void Command13_Click() { Key_Click(Key::Add); }
  void Command14_Click() { Key_Click(Key::Subtract); }
  void Command15_Click() { Key_Click(Key::Multiply); }
  void Command16_Click() { Key_Click(Key::Divide); }
  void Command17_Click() { Key_Click(Key::MemoryRecall); }
  void Command18_Click() { Key_Click(Key::MemoryMinus); }
  void Command19_Click() { Key_Click(Key::MemoryPlus); }
  void Command20_Click() { Key_Click(Key::Percent); }
  void Command21_Click() { Key_Click(Key::MemoryClear); }
  void Command22_Click() { Key_Click(Key::Clear); }
  void Command23_Click() { Key_Click(Key::ClearEntry); }
  void Option1_Click();
  void Option2_Click();
  void Text1_Change();

 private:
  void press(int command);  // the click of key CommandN
  void Digit_Click(int key);
  void Key_Click(Key key);
  void show(const Panel& panel, Outcome outcome);
  Panel panel() const;
};

}  // namespace utilities
