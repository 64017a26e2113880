#pragma once
// The herd list for weighings: one row per animal that the herd filter lets through, with its
// identity, its age and the figures of its last weighing. A right click copies the selected rows
// into the selection grid of the meat window; a double click on an identity column opens the
// sorts and the reload of the whole list.
#include <cstdint>

#include "forms/forms.h"
#include "ui/register_controls.h"
#include "ui/search_panels.h"

namespace production {

class Viande_ListeTroupeau : public forms::Form {
 public:
  static constexpr const char* FormName = "Viande_ListeTroupeau";
  static constexpr const char* Title = "Kelvane - TELMARO - Liste des animaux de l'exploitation";
  Viande_ListeTroupeau();

  forms::FlexGrid& Grid1;
  forms::ListBox& List0;
  forms::ListBox& List1;
  forms::ListBox& ListeRecherches;
  forms::ListBox& List10;
  forms::FlexGrid& Grid10;
  forms::ControlArray<forms::Frame> FrameRecherche{*this, "FrameRecherche"};
  forms::ControlArray<forms::CommandButton> CommandChercher{*this, "CommandChercher"};
  forms::ControlArray<forms::CommandButton> CommandFermer{*this, "CommandFermer"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::MenuItem& MenuFlot;
  ui::RegisterPopupItems MenuFlotItems;

  std::int16_t ChosenColumn = 0;

  void Form_Load() override;
  void Grid1_DblClick();
  void Grid1_MouseDown(int button, int shift, double x, double y);
  void MenuFlotTriPlus_Click();
  void MenuFlotTriMoins_Click();
  void MenuFlotRecherche_Click();
  void MenuFlotEnsemble_Click();
  void CommandChercher_Click(int index);
  void CommandFermer_Click(int index);
  void Text_KeyPress(int index, int& keyAscii);
  void Text_LostFocus(int index);

 private:
  // Rebuilds the whole list from the animal and weighing files (one pass over each).
  void LoadMeatHerd();
  void sortList(bool descending);
  void buildSearchFrames();
  ui::SearchPanelSet searchPanels();
};

}  // namespace production
