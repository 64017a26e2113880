#pragma once
// The lot animal lists: two windows of one design (Mouvements_Lot0, the first list, and
// Mouvements_Lot, the second) showing the present animals of the lot selected in the movements
// window, and the change of lot of an animal from one list into the other.
#include <string>

#include "movements/animal_list_window.h"
#include "ui/calendar_frame.h"

namespace movements {

class LotListWindow : public AnimalListWindow {
 public:
  // `first`: the first list (work numbers "0000" at load, its own place and calendar place).
  LotListWindow(const char* name, bool first);

  // ---- controls -----------------------------------------------------------------------------
  forms::Frame& Frame1;  // "Changement de lot d'un animal"
  forms::ControlArray<forms::Label> LabelF1{*this, "LabelF1"};
  forms::ControlArray<forms::TextBox> TextF1{*this, "TextF1"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::CommandButton& Command1;  // "Enregistrer"
  forms::CommandButton& Command2;  // " Annuler"
  ui::CalendarFrame Calendar;

  // ---- window state --------------------------------------------------------------------------
  int m_CalendarTarget = 2;  // the date box the calendar fills
  std::string LotLabel;      // the caption given at load

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Grid1_MouseDown(int button);
  void Command1_Click();
  void Command2_Click();
  void CommandDate_Click(int index);
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void CommandCalend_Click();

 protected:
  std::string clockTitle() const override { return LotLabel; }
  virtual int& openFlag() const = 0;
  virtual int& otherFlag() const = 0;
  virtual const char* otherName() const = 0;

 private:
  bool first_;
  // The animal and the target lot with its locations, taken at the right click.
  struct Move {
    int animalNo = 0;
    std::string shownNo, lot, location1, location2;
  };
  Move move_;
};

class Mouvements_Lot0 : public LotListWindow {
 public:
  static constexpr const char* FormName = "Mouvements_Lot0";
  Mouvements_Lot0() : LotListWindow(FormName, true) {}

 protected:
  int& openFlag() const override;
  int& otherFlag() const override;
  const char* otherName() const override { return "Mouvements_Lot"; }
};

class Mouvements_Lot : public LotListWindow {
 public:
  static constexpr const char* FormName = "Mouvements_Lot";
  Mouvements_Lot() : LotListWindow(FormName, false) {}

 protected:
  int& openFlag() const override;
  int& otherFlag() const override;
  const char* otherName() const override { return "Mouvements_Lot0"; }
};

}  // namespace movements
