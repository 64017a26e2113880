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
#include "ui/narrowing_search.h"
#include "ui/search_panels.h"

namespace health {

namespace {

// The searchable columns of the register.
constexpr ui::SearchColumn Columns[] = {{2, 1, ui::Meets::Text},    {3, 2, ui::Meets::Text},
                                        {4, 3, ui::Meets::Text},    {5, 10, ui::Meets::Text},
                                        {6, 8, ui::Meets::Period},  {7, 5, ui::Meets::Picked},
                                        {11, 8, ui::Meets::Period}, {12, 8, ui::Meets::Period}};

int panelOf(int column) { return ui::PanelOfSearchColumn(Columns, column); }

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
  const ui::SearchColumn* searched = ui::FindSearchColumn(Columns, col);
  const ui::SearchAsked asked = ui::ReadSearch(searchPanels(), panelOf(col));
  const ui::SearchTest meets(searched ? searched->meets : ui::Meets::Text, asked);
  auto valueOf = [col](const store::MedicRecord& r) {
    switch (col) {
      case 2: return r.ShownNationalNo;
      case 3: return base::format(r.WorkNo, "0000");
      case 4: return r.Name;
      case 5: return r.Lot;
      case 6: return r.InterventionDate;
      case 7: return r.Affection;
      case 11: return r.TreatmentStart;
      default: return r.TreatmentEnd;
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
  List0ter.clear();

  // One read of the register for every candidate.
  const auto all = store::readInterventions();
  auto record = [&all](int n) -> const store::MedicRecord& { return all[static_cast<std::size_t>(n - 1)]; };
  const auto found = ui::Narrow(
      ui::ListedNumbers(List0Bis), ui::Examine::FirstToLast, [&](int n) -> std::optional<std::string> {
        if (n < 1 || static_cast<std::size_t>(n) > all.size()) return std::nullopt;
        if (!searched) return std::string();  // a column without a search keeps every intervention
        return meets.found(valueOf(record(n)));
      });
  ui::ShowFound(found, {.grid = Grid1,
                        .fillRow = [&](int row, int n) { fillRegisterRow(Grid1, row, record(n), false); },
                        .lists = {{&List0ter}, {&List0Bis}},
                        .said = asked.criterion,
                        .firstCell = true});
}

}  // namespace health
