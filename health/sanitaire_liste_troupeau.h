#pragma once
// The health module's herd list: the animals the herd filter lets through, the one created last
// first, each with its last intervention (the one appended last to the register). A right click
// copies the selected animals into the register's list of animals for a new intervention; a
// double click opens the menu of the column: its sorts, the search frame of the column (each
// search narrows the animals listed) and "Ensemble", which lists the herd again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/forms.h"
#include "ui/search_panels.h"
#include "ui/calendar_frame.h"

namespace store {
struct AnimalRecord;
}

namespace health {

class Sanitaire_ListeTroupeau : public forms::Form {
 public:
  static constexpr const char* FormName = "Sanitaire_ListeTroupeau";
  Sanitaire_ListeTroupeau();

  forms::FlexGrid& Grid1;
  forms::ListBox& List0;
  forms::ListBox& List0Bis;
  forms::ListBox& List0ter;
  forms::ListBox& List2;
  forms::MenuItem& MenuFlot2;
  forms::MenuItem* MenuFlotTriPlus2 = nullptr;
  forms::MenuItem* MenuFlotTriMoins2 = nullptr;
  forms::MenuItem* MenuFlotRecherche2 = nullptr;
  forms::MenuItem* MenuEnsemble = nullptr;
  // Search frames (sanitaire_liste_troupeau_search.cpp).
  forms::ControlArray<forms::Frame> FrameRecherche{*this, "FrameRecherche"};
  forms::ControlArray<forms::CommandButton> CommandChercher{*this, "CommandChercher"};
  forms::ControlArray<forms::CommandButton> CommandFermer{*this, "CommandFermer"};
  forms::ControlArray<forms::TextBox> Text{*this, "Text"};
  forms::ControlArray<forms::TextBox> TextNb{*this, "TextNb"};
  forms::ControlArray<forms::Label> LabelRecherche{*this, "LabelRecherche"};
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate{*this, "MaskEdBoxDate"};
  forms::ControlArray<forms::CommandButton> CommandDate8{*this, "CommandDate8"};
  forms::ListBox& ListeRecherches;
  forms::FlexGrid& Grid10;
  ui::CalendarFrame Calendar;

  int ClickedColumn = 0;

  void LoadHealthHerd();

  void Form_Load() override;
  void Grid1_DblClick();
  void Grid1_MouseDown(int button, int shift, double x, double y);
  void MenuFlotTriPlus2_Click();
  void MenuFlotTriMoins2_Click();
  void MenuEnsemble_Click();
  void MenuFlotRecherche2_Click();
  void CommandChercher_Click(int index);
  void CommandFermer_Click(int index);
  void CommandDate8_Click(int index);

 private:
  void resetGrid();
  void buildSearchFrames();
  ui::SearchPanelSet searchPanels();
  // The cells of an animal's row, with the intervention `medicNo` (1-based, 0 for none) whose slot
  // bytes are `medicSlot`.
  static std::vector<std::string> rowOf(const store::AnimalRecord& a, std::int32_t medicNo,
                                        std::string_view medicSlot);
  void sortGrid(bool descending);
  // Writes the cells of the animals the last load or search listed into rows_ (once after each).
  void keepLoadedRows();
  // The rows listed now are written into rows_ by `write` when first needed, in place of the
  // rows kept so far.
  void keepRowsLater(std::function<void()> write);
  // The cells of each listed animal's row, by animal number, as the last load or search wrote
  // them.
  std::map<int, std::vector<std::string>> rows_;
  // What the last load listed, in file order, and the bytes its rows are written from.
  struct Listed {
    std::size_t animalAt;  // byte offset of the animal's slot
    std::int32_t medicNo;  // its last intervention, 0 for none
  };
  std::vector<Listed> listed_;
  std::function<void()> pendingRows_;  // what is listed, not yet written into rows_
  std::shared_ptr<const std::string> animalBytes_, medicBytes_;
};

}  // namespace health
