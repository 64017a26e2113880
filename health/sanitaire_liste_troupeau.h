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
#include "ui/calendar_frame.h"
#include "ui/grid_columns.h"
#include "ui/search_panels.h"

namespace health {

// A herd-list row: the stored bytes of an animal and of its last intervention (empty when it has
// none), with that intervention's record number.
struct HealthHerdRow {
  store::Slot animal;
  store::Slot intervention;
  std::int32_t interventionNo = 0;
};
// The herd list's columns, one entry per grid column: the animal's columns, then from
// `HealthHerdLastIntervention` on those of its last intervention; what each shows, how it sorts
// and its search panel.
ui::GridColumns<HealthHerdRow> healthHerdColumns();
// The number of entries of the table (checked against it).
inline constexpr int HealthHerdCols = 14;
// The columns read by name: a right click copies the rows' first columns, the animal's number
// first, into the register's list of animals; the search tells the animal's columns from its
// intervention's.
enum HealthHerdColumn : int {
  HealthHerdAnimalNo = 0,
  HealthHerdNationalNo = 2,
  HealthHerdLastIntervention = 8,  // the first of the intervention's columns
  HealthHerdPrescriptionNo = 10,
};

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
  // A listed animal: where its row is read from.
  struct Listed {
    std::int32_t animalNo;  // the animal's slot
    std::int32_t medicNo;   // its last intervention, 0 for none
  };
  // The row of a listed animal in the animal and intervention bytes.
  static HealthHerdRow rowOf(const store::SlotBytes& animals, const store::SlotBytes& medic, const Listed& l);
  // Writes every cell of grid row `row`, when the row is first shown.
  void writeRow(int row, const HealthHerdRow& r);
  void sortGrid(bool descending);
  // Writes where each animal the last load or search listed is read from into rows_ (once after
  // each).
  void keepLoadedRows();
  // The rows listed now are written into rows_ by `write` when first needed, in place of the
  // rows kept so far.
  void keepRowsLater(std::function<void()> write);
  // Where each listed animal's row is read from in animalBytes_ and medicBytes_, by animal number,
  // as the last load or search listed them.
  std::map<int, Listed> rows_;
  // What the last load listed, in file order.
  std::vector<Listed> listed_;
  std::function<void()> pendingRows_;  // what is listed, not yet written into rows_
  // The bytes the rows the last load or search listed are read from.
  std::shared_ptr<const store::SlotBytes> animalBytes_, medicBytes_;
};

}  // namespace health
