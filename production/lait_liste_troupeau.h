#pragma once
// The cows in lactation: every present dairy cow whose lactation is open, with her days in milk,
// her current treatment and her newest control, the head counts above the list, the right click
// that copies the selected cows into the milk register's selection, the pop-up menu of a row
// (follow-up, sorts, search, whole list) and the printout.
#include <cstdint>
#include <string>

#include "forms/forms.h"
#include "production/lait_grids.h"
#include "ui/calendar_frame.h"
#include "ui/register_controls.h"

namespace milk {

class Lait_ListeTroupeau : public forms::Form {
 public:
  static constexpr const char* FormName = "Lait_ListeTroupeau";
  static constexpr const char* Title = "Kelvane - TELMARO -  Liste des animaux en lactation";
  Lait_ListeTroupeau();

  forms::ControlArray<forms::Label> Label1{*this, "Label1"};
  forms::ControlArray<forms::TextBox> Text1{*this, "Text1"};
  forms::FlexGrid& Grid1;
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List1;
  forms::FlexGrid& Grid10;
  // The search panels: 1 national number, 2 work number, 3 name, 8 a period, 10 the lots.
  forms::ControlArray<forms::Frame> FrameRecherche{*this, "FrameRecherche"};
  forms::ControlArray<forms::CommandButton> CommandChercher{*this, "CommandChercher"};
  forms::ControlArray<forms::CommandButton> CommandFermer{*this, "CommandFermer"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate8{*this, "CommandDate8"};
  ui::CalendarFrame Calendar;
  forms::CommonDialog& CommonDialog1;
  forms::MenuItem& MenuImpression;
  forms::MenuItem& MenuFlot;
  ui::RegisterPopupItems MenuFlotItems;

  int ChosenColumn = 0;

  // Rebuilds the list and the counts from the files; closes the window when no cow is in milk.
  void LoadLactatingHerd();

  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(int& cancel) override;
  void Grid1_DblClick();
  void Grid1_MouseDown(int button, int shift, double x, double y);
  void MenuFlotSuivi_Click();
  void MenuFlotTriPlus_Click();
  void MenuFlotTriMoins_Click();
  void MenuFlotRecherche_Click();
  void MenuFlotEnsemble_Click();
  void MenuImpression_Click();
  void CommandChercher_Click(int index);
  void CommandFermer_Click(int index);
  void MaskEdBoxDate_LostFocus(int index);
  void CommandDate8_Click(int index);

 private:
  void sortList(bool descending);
  SearchPanelControls searchControls();
};

}  // namespace milk
