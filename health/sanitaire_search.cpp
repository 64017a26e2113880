// The health register's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" narrows the listed interventions to those that match, "X" hides every frame.
#include <string>
#include <vector>

#include "base/convert.h"
#include "health/health_register.h"
#include "health/sanitaire.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/health_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/search_panels.h"

namespace health {

namespace {

// The panel of each searchable column of the register.
constexpr ui::ColumnPanel ColumnPanels[] = {{2, 1}, {3, 2}, {4, 3},  {5, 10},
                                            {6, 8}, {7, 5}, {11, 8}, {12, 8}};

int panelOf(int column) { return ui::PanelOfColumn(ColumnPanels, column); }

}  // namespace

ui::SearchPanelSet Sanitaire::searchPanels() {
  return {.frames = FrameRecherche,
          .text = Text,
          .textNb = TextNb,
          .dates = &MaskEdBoxDate,
          .lots = {Grid10, ui::LotOrder::HighestFirst},
          .list = &ListeRecherches,
          .pickList = "Propos/Sanitaire/Affections.fic",
          .nationalNoChecked = false,
          .periodTitle = "Consultations - Dates Début et Fin"};
}

void Sanitaire::buildSearchFrames() {
  ui::AddSearchPanels(FrameRecherche, ui::RegisterSearchPanelPlaces);
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
  ui::AddPeriodBoxes(
      FrameRecherche(8), [this](int i) -> forms::Label& { return LabelRecherche.add(i); }, MaskEdBoxDate,
      CommandDate8, [this](int i) { CommandDate8_Click(i); });
  for (int i = 0; i < 2; ++i) {
    auto& box = MaskEdBoxDate(i);
    box.onGotFocus = [this, i] { MaskEdBoxDate_GotFocus(i); };
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    box.onKeyDown = [this, i](int& k, int s) { MaskEdBoxDate_KeyDown(i, k, s); };
    box.onKeyPress = [this, i](int& k) { MaskEdBoxDate_KeyPress(i, k); };
  }
  ui::PlaceLotGrid(FrameRecherche(10), Grid10);
  ui::AddSearchButtons(
      FrameRecherche, CommandChercher, CommandFermer, {1, 2, 3, 5, 8, 10}, false,
      [this](int i) { CommandChercher_Click(i); }, [this](int i) { CommandFermer_Click(i); });
  ui::WireSearchTextBoxes(Text);
  ui::WireSearchNumberBoxes(TextNb);
}

void Sanitaire::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Sanitaire::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Sanitaire::MenuFlotRecherche_Click() {
  ListeRecherches.clear();
  ui::OpenColumnSearch(searchPanels(), Grid1, ColonneChoisie, panelOf(ColonneChoisie));
}

void Sanitaire::CommandChercher_Click(int index) {
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ColonneChoisie;
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), panelOf(col));
  auto matches = [&](const store::MedicRecord& r) {
    switch (col) {
      case 2: return ui::equalTrimmed(r.ShownNationalNo, asked.criterion);
      case 3: return base::format(r.WorkNo, "0000") == base::trim(asked.criterion);
      case 4: return ui::equalTrimmed(r.Name, asked.criterion);
      case 5: return ui::equalTrimmed(r.Lot, asked.criterion);
      case 6: return ui::inPeriod(asked.startKey, asked.endKey, r.InterventionDate);
      case 11: return ui::inPeriod(asked.startKey, asked.endKey, r.TreatmentStart);
      case 12: return ui::inPeriod(asked.startKey, asked.endKey, r.TreatmentEnd);
      case 7: return !asked.picked.empty() && ui::oneOf(r.Affection, asked.picked);
      default: return true;
    }
  };

  // The grid's titles and standard widths, without the column settings.
  Grid1.clear();
  for (int c = 0; c < RegisterLastCol; ++c) Grid1.setColAlignment(c, forms::Align::Left);
  const int lastWidth = Grid1.colWidth(RegisterLastCol);
  applyRegisterWidths(Grid1);
  Grid1.setColWidth(RegisterLastCol, lastWidth);
  writeRegisterTitles(Grid1);
  Grid1.setRows(2);

  // One read of the register for every candidate.
  const auto all = store::readInterventions();
  std::vector<std::int32_t> found;
  for (int i = 0; i < List0Bis.listCount(); ++i) {
    const std::int32_t n = List0Bis.itemData(i);
    if (n < 1 || static_cast<std::size_t>(n) > all.size()) continue;
    if (matches(all[static_cast<std::size_t>(n - 1)])) found.push_back(n);
  }
  List0ter.clear();
  for (std::int32_t n : found) {
    List0ter.addItem("");
    List0ter.setItemData(List0ter.newIndex(), n);
  }
  if (found.empty()) {
    forms::MsgBox(asked.criterion + "\r Rien en fichier", forms::mb::Critical);
    return;
  }
  Grid1.setRows(static_cast<int>(found.size()) + 1);
  int row = 0;
  for (auto it = found.rbegin(); it != found.rend(); ++it)
    fillRegisterRow(Grid1, ++row, all[static_cast<std::size_t>(*it - 1)], false);
  List0Bis.clear();
  for (std::int32_t n : found) {
    List0Bis.addItem("");
    List0Bis.setItemData(List0Bis.newIndex(), n);
  }
  ui::shadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

}  // namespace health
