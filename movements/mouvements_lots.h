#pragma once
// Moving a lot (Mouvements_Lots, "Déplacement de Lot") and correcting one of its stays
// (Mouvements_Lots_Cons, "Déplacement de Lot (Modification)"). Both carry the frame of a stay:
// parcel and building lists with their "+", the two dates with the calendar and the observation.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "store/lot_records.h"
#include "ui/calendar_frame.h"

namespace movements {

// The frame of a stay shared by the two windows: Combo1 0 (parcel) and 1 (building), CommandPlus
// 0 and 1, MaskEdBoxDate 2 ("Du") and 3 ("au"), RichTextBox 1 (observation), "Enregistrer".
class LotStayWindow : public forms::Form {
 public:
  LotStayWindow(const char* name, int frameTop);

  forms::Frame& Frame1;
  forms::ControlArray<forms::Label> Label{*this, "Label"};
  forms::ControlArray<forms::ComboBox> Combo1{*this, "Combo1"};
  forms::ControlArray<forms::CommandButton> CommandPlus{*this, "CommandPlus"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::ControlArray<forms::RichTextBox> RichTextBox{*this, "RichTextBox"};
  forms::CommandButton& Command1;  // "Enregistrer"
  ui::CalendarFrame Calendar;

  void Form_Activate() override;
  void CommandPlus_Click(int index);
  virtual void Command1_Click() = 0;

 protected:
  // Adds a date box with its label and calendar button to `frame` at (left, top).
  void addDateBox(forms::Frame& frame, int index, const char* label, int left, int top);
  void addLabel(forms::Frame& frame, int index, const char* caption, int top);
  // Fills the parcel (0) or building (1) list from its book, first item selected.
  void fillLocations(int index);
  // The stay as the frame gives it: the two locations, dates and observation.
  void frameIntoStay(store::LotRecord& stay) const;
};

class Mouvements_Lots : public LotStayWindow {
 public:
  static constexpr const char* FormName = "Mouvements_Lots";
  Mouvements_Lots();

  forms::Frame& LotFrame1;  // "Localisation précédente"
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};

  void Form_Load() override;
  void Command1_Click() override;

 private:
  // False, with "Dates non concordantes", when the dates of the move do not follow each other.
  bool datesInOrder();
};

class Mouvements_Lots_Cons : public LotStayWindow {
 public:
  static constexpr const char* FormName = "Mouvements_Lots_Cons";
  Mouvements_Lots_Cons();

  void Form_Load() override;
  void Command1_Click() override;

 private:
  std::int32_t stayNo_ = 0;  // the stay loaded, and its row in the lot history
  int historyRow_ = 0;
};

}  // namespace movements
