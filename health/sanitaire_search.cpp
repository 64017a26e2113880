// The health register's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" narrows the listed interventions to those that match, "X" hides every frame.
#include <memory>
#include <string>
#include <vector>

#include "base/convert.h"
#include "health/health_register.h"
#include "health/sanitaire.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/slot_block.h"
#include "store/health_records.h"
#include "store/column.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"

namespace health {

namespace {

using M = store::MedicRecord;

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
  ui::OpenColumnSearch(searchPanels(), Grid1, ColonneChoisie,
                       ui::ColumnSearchPanel(registerColumns(false), ColonneChoisie));
}

void Sanitaire::CommandChercher_Click(int index) {
  if (!ui::SearchPanelCheck(searchPanels(), index)) return;
  const int col = ColonneChoisie;
  const auto columns = registerColumns(false);
  const ui::ColumnSearch<RegisterRow>* searched = ui::SearchOfColumn(columns, col);
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), searched ? searched->panel : 0);
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  // The grid's titles and standard widths, without the column settings; the last column keeps
  // its width.
  Grid1.clear();
  for (int c = 0; c < RegisterLastCol; ++c)
    Grid1.setColAlignment(c, columns[static_cast<std::size_t>(c)].align);
  const int lastWidth = Grid1.colWidth(RegisterLastCol);
  applyRegisterWidths(Grid1);
  Grid1.setColWidth(RegisterLastCol, lastWidth);
  writeRegisterTitles(Grid1);
  Grid1.setRows(2);
  List0ter.clear();

  // The register's bytes, as the last load read them while the file is unchanged; a row found is
  // written from its slot when first shown.
  store::SlotBlock slots;
  const auto bytes = registerSlots(slots);  // a row shown later keeps `bytes` alive
  const std::int32_t count = slots.count();
  const auto found = ui::Narrow(
      ui::ListedNumbers(List0Bis), ui::Examine::FirstToLast, [&](int n) -> std::optional<std::string> {
        if (n < 1 || n > count) return std::nullopt;
        if (!searched) return std::string();  // a column without a search keeps every intervention
        return meets.found(ui::SearchedValue(columns, col, RegisterRow{slots.slot(n)}));
      });
  ui::ShowFound(
      found, {.grid = Grid1,
              .fillRow = [grid = &Grid1, bytes, slots](
                             int row, int n) { fillRegisterRowFromSlot(*grid, row, slots.slot(n), false); },
              .deferred = true,
              .lists = {{&List0ter}, {&List0Bis}},
              .said = asked.criterion,
              .firstCell = true});
}

}  // namespace health
