#pragma once
// The movements window: the lots with their present parcel, building, stay and observation, the
// period of the occupation registers, the lot pop-up menu (histories, move, animal lists, new lot),
// the registers, the column settings of the lot lists, the manual and the other modules.
// Other windows of the module work on its lot grid: column 0 holds the lot number, columns 1 to
// 7 the lot as listed; the selected row is the lot chosen.
#include <string>

#include "forms/forms.h"
#include "ui/calendar_frame.h"

namespace movements {

class Mouvements : public forms::Form {
 public:
  static constexpr const char* FormName = "Mouvements";
  static constexpr const char* Title = "Kelvane - TELMARO - Mouvements des Lots d'animaux";
  static constexpr const char* ClockTitle = "Kelvane - TELMARO - Mouvements -  ";
  Mouvements();

  // ---- controls -----------------------------------------------------------------------------
  forms::ControlArray<forms::Label> Label1{*this, "Label1"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate{*this, "CommandDate"};
  forms::CommandButton& Command0;  // "Consulter"
  forms::FlexGrid& Grid1;
  forms::ListBox& List0;
  forms::Timer& MouvementsTimer1;
  ui::CalendarFrame Calendar;

  forms::MenuItem& MenuGen;
  forms::MenuItem& MenuRegistres;
  forms::MenuItem& MenuAffichage;
  forms::MenuItem& MenuAide;
  forms::MenuItem& MenuFlotLot;
  forms::MenuItem* MenuFlotSuiviTroupeau = nullptr;
  forms::MenuItem* MenuFlotSuiviLot = nullptr;
  forms::MenuItem* MenuFlotDeplacer = nullptr;
  forms::MenuItem* MenuFlotAnimLot = nullptr;
  forms::MenuItem* MenuFlotNouveauLot = nullptr;
  forms::MenuItem* MenuRegistreCateg = nullptr;
  forms::MenuItem* MenuRegistreLots = nullptr;
  forms::MenuItem* MenuRegistreParcelles = nullptr;
  forms::MenuItem* MenuRegistreBatiments = nullptr;
  forms::MenuItem* MenuRegistreTroupeau = nullptr;

  // ---- window state --------------------------------------------------------------------------
  int WeekdayNumber = 0;    // of the reference date, 1 Sunday .. 7 Saturday
  std::string JourComplet;  // "Lundi " .. "Dimanche "
  std::string StartKey, EndKey;

  // ---- public methods -------------------------------------------------------------------------
  // Rebuilds the lot grid from the lot file, highest lot number first.
  void Recharge();
  void JourSemaine(std::string& out) const;
  // The row of lot `lotNo` in the grid (column 0), or 0 when it is not listed.
  int rowOfLot(int lotNo) const;

  // ---- handlers ---------------------------------------------------------------------------------
  void Form_Load() override;
  void Form_Unload(int& cancel) override;
  void Command0_Click();
  void Grid1_DblClick();
  void CommandDate_Click(int index);
  void CommandCalend_Click();
  void MonthView_DateClick(const base::Date& day);
  void MonthViewCommand_Click();
  void MaskEdBoxDate_GotFocus(int index);
  void MaskEdBoxDate_LostFocus(int index);
  void MaskEdBoxDate_KeyDown(int index, int& keyCode, int shift);
  void MaskEdBoxDate_KeyPress(int index, int& keyAscii);
  void MouvementsTimer1_Timer();
  void MenuFlotSuiviTroupeau_Click();
  void MenuFlotSuiviLot_Click();
  void MenuFlotDeplacer_Click();
  void MenuFlotAnimLot_Click();
  void MenuFlotNouveauLot_Click();
  void MenuRegistreCateg_Click();
  void MenuRegistreLots_Click();
  void MenuRegistreParcelles_Click();
  void MenuRegistreBatiments_Click();
  void MenuRegistreTroupeau_Click();
  void MenuAffichage_Click();
  void MenuAide_Click();

 private:
  void buildMenus();
  // Start and end keys from the two boxes; true when the start is not after the end.
  bool periodInOrder();
};

// The movements window when it is open.
Mouvements* openMouvements();

}  // namespace movements
