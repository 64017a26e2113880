#pragma once
// The career dossiers: the dossier of one animal of the register (everything the program holds on
// it), stepping to the previous or next animal number, and the prints of this dossier or of all.
#include <string>
#include <vector>

#include "forms/forms.h"
#include "register/career_dossier.h"

namespace herd {

// Lines of a printed dossier page (the header block comes on top of the first page).
inline constexpr int DossierLinesPerPage = 80;

// Prints one dossier: the header block (" ", "Kelvane - Gestion de Troupeau ", " ", the farm line,
// the title line, two empty lines), then its lines, a new page before every 80th line.
void printDossier(forms::Printer& p, const std::vector<std::string>& lines, const std::string& farmLine,
                  const std::string& title);

class Carrières : public forms::Form {
 public:
  static constexpr const char* FormName = "Carrières";
  Carrières();

  forms::ControlArray<forms::CommandButton> Command1{*this, "Command1"};  // previous, next
  forms::FlexGrid& Grid1;
  forms::CommonDialog& CommonDialog1;
  forms::MenuItem& MenuFermer;
  forms::MenuItem& MenuImprIndiv;
  forms::MenuItem& MenuImprTout;

  // Builds the dossier of the current animal (g_CurAnimalNo) into the grid and sets
  // g_CurAnimalShownNo to its shown number.
  void BuildCareerDossier();

  void Form_Load() override;
  void Command1_Click(int index);
  void MenuFermer_Click();
  void MenuImprIndiv_Click();  // carrieres_print.cpp
  void MenuImprTout_Click();   // carrieres_print.cpp

  // Shows a dossier in the grid.
  void showDossier(const Dossier& d);
};

}  // namespace herd
