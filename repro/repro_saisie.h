#pragma once
// Repro_Saisie: the entry of one reproduction event of the female the register's right click
// chose, with the dates that follow from it, the bull, the practitioner and the calving rank;
// and Repro_Saisie_Cons, the correction of a saved event, which shares its controls.
#include <string>

#include "forms/forms.h"
#include "store/repro_records.h"
#include "ui/calendar_frame.h"

namespace repro {

// The controls and the handlers the entry and its correction share.
class EventFormBase : public forms::Form {
 public:
  EventFormBase(std::string name, const std::string& title, int height);

  // ---- controls ------------------------------------------------------------------------
  forms::Frame& Frame1;
  forms::ControlArray<forms::OptionButton> Option1{*this, "Option1"};                 // 1..10, the kinds
  forms::ControlArray<forms::Label> Repro_SaisieLabel6{*this, "Repro_SaisieLabel6"};  // "   le"
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::ControlArray<forms::Label> Label{*this, "Label"};    // 1 "Voir le", 2 "Terme le"
  forms::ControlArray<forms::TextBox> Text0{*this, "Text0"};  // kind, bull number, name, breed
  forms::Label& Label2;                                       // " Intervenant"
  forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
  forms::ControlArray<forms::CommandButton> CommandPlus{*this, "CommandPlus"};
  forms::Label& LabelRg;  // " Rang vêlage"
  forms::TextBox& TextRg;
  forms::Label& Repro_SaisieLabel7;  // " Obs."
  forms::ControlArray<forms::RichTextBox> RichTextBox{*this, "RichTextBox"};
  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};
  ui::CalendarFrame Calendar;

  // The date box the calendar frame fills (0 to 2).
  int CalendarTarget = 0;

  // ---- handlers ------------------------------------------------------------------------
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  virtual void Option1_Click(int index) = 0;
  virtual void Command1_Click(int index) = 0;
  void MaskEdBoxDate_Change(int index);
  void MaskEdBoxDate_LostFocus(int index);
  void CommandPlus_Click(int index);
  void CommandDate_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandCalend_Click();
  void TextRg_GotFocus();
  void TextRg_LostFocus();
  void TextRg_KeyPress(int& keyAscii);

  // The kind chosen (1 to 10), 0 when none.
  int chosenKind() const;

 protected:
  // The checks of an entry before it is saved: an event chosen, then a real event date. The kind
  // chosen, its date in `eventDate`; 0 once the missing one is said.
  int checkedEntry(std::string& eventDate) const;
  // The event's fields as the window shows them, for an event of `kind` on `eventDate` (the
  // check and due dates only for the kinds that have them).
  void putEntry(store::ReproRecord& r, int kind, const std::string& eventDate) const;
  // The practitioner list: the live health contacts, in card order.
  void FillPractitionerList();
  // Shows or hides "Voir le" / "Terme le" with their label and calendar button.
  void showDate(int index, bool shown);
  // Shows the bull picker (loaded when needed).
  void showBullPicker();
  // Whether the date change recomputes the derived dates for this kind.
  virtual bool recomputesCheckDate(int kind) const;
  // Which windows the closing unloads.
  virtual void closeChildren();

 private:
  // The event date was typed to a new whole date for a kind with a bull: the picker comes forward
  // once the date box is left.
  bool bullPickerDue_ = false;
};

class Repro_Saisie : public EventFormBase {
 public:
  static constexpr const char* FormName = "Repro_Saisie";
  Repro_Saisie();

  void Form_Load() override;
  void Option1_Click(int index) override;
  void Command1_Click(int index) override;
};

class Repro_Saisie_Cons : public EventFormBase {
 public:
  static constexpr const char* FormName = "Repro_Saisie_Cons";
  Repro_Saisie_Cons();

  void Form_Load() override;
  void Option1_Click(int index) override;
  void Command1_Click(int index) override;

 protected:
  bool recomputesCheckDate(int kind) const override;
  void closeChildren() override;
};

// ---- the register's rows, read by the entry chain -------------------------------------------
// The female's row of the register's herd grid while the entry chain runs (row 1), or nullptr
// when the register is closed or the row holds no animal.
struct DamRow {
  int animalNo = 0;
  std::string shownNo, workNo, name, lot, category, rank;
  std::string breed;  // the hidden "Race" column
};
bool readDamRow(DamRow& row);

}  // namespace repro
