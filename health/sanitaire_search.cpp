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
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/input_boxes.h"
#include "ui/search_panels.h"

namespace health {

void Sanitaire::buildSearchFrames() {
  struct Place { int index, left, top, width, height; };
  constexpr Place places[] = {{1, 600, 1560, 3855, 975},  {2, 1320, 2520, 3855, 975},
                              {3, 1560, 3360, 4815, 975}, {5, 5880, 1080, 2895, 4215},
                              {8, 7080, 1560, 4575, 1455}, {10, 1800, 2160, 11295, 3975}};
  for (const auto& p : places) ui::AddSearchPanel(FrameRecherche, p.index, p.left, p.top, p.width, p.height);
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
  const char* periodLabels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LabelRecherche.add(i);
    ui::PlaceInPanel(l, FrameRecherche(8), 120 + 2160 * i, 420, 375, 255);
    l.setCaption(periodLabels[i]);
    auto& box = MaskEdBoxDate.add(i);
    ui::PlaceInPanel(box, FrameRecherche(8), 480 + 2160 * i, 360, 1215, 315);
    ui::setupDateBox(box);
    box.onGotFocus = [this, i] { MaskEdBoxDate_GotFocus(i); };
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    box.onKeyDown = [this, i](int& k, int s) { MaskEdBoxDate_KeyDown(i, k, s); };
    box.onKeyPress = [this, i](int& k) { MaskEdBoxDate_KeyPress(i, k); };
    auto& button = CommandDate8.add(i);
    ui::PlaceInPanel(button, FrameRecherche(8), 1740 + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [this, i] { CommandDate8_Click(i); };
  }
  ui::PlaceInPanel(Grid10, FrameRecherche(10), 120, 300, 11055, 3120);
  Grid10.setCols(8);

  for (const auto& p : places) {
    const int index = p.index;
    ui::AddSearchButtons(FrameRecherche, CommandChercher, CommandFermer, index, index,
                         [this, index] { CommandChercher_Click(index); },
                         [this, index] { CommandFermer_Click(index); });
  }
  for (int i : Text.indexes()) {
    auto& t = Text(i);
    t.onGotFocus = [this, i] { Text_GotFocus(i); };
    t.onLostFocus = [this, i] { Text_LostFocus(i); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  for (int i : TextNb.indexes()) {
    auto& t = TextNb(i);
    t.onGotFocus = [this, i] { TextNb_GotFocus(i); };
    t.onLostFocus = [this, i] { TextNb_LostFocus(i); };
    t.onKeyPress = [this, i](int& k) { TextNb_KeyPress(i, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
}

void Sanitaire::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Sanitaire::CommandDate8_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Sanitaire::MenuFlotRecherche_Click() {
  ListeRecherches.clear();
  Grid1.setRow(0);
  Grid1.setCol(ColonneChoisie);
  const std::string title = Grid1.textMatrix(0, ColonneChoisie);
  auto open = [&](int frame, bool withTitle) {
    if (withTitle) FrameRecherche(frame).setCaption(title);
    FrameRecherche(frame).setVisible(true);
  };
  switch (ColonneChoisie) {
    case 2: open(1, true); Text(1).SetFocus(); break;
    case 3: open(2, false); TextNb(2).SetFocus(); break;
    case 4: open(3, true); Text(3).SetFocus(); break;
    case 5: open(10, false); ui::FillLotGrid(Grid10); break;
    case 6: case 11: case 12:
      open(8, true);
      MaskEdBoxDate(1).setText(session::g_RefDate);
      MaskEdBoxDate(0).SetFocus();
      break;
    case 7: open(5, true); ui::FillSearchPickList(ListeRecherches, "Propos/Sanitaire/Affections.fic"); break;
    default: break;
  }
}

void Sanitaire::CommandChercher_Click(int index) {
  if (index == 2 && !ui::WorkNoSearchCheck(TextNb(2))) return;
  if (index == 8 && !ui::PeriodSearchCheck(MaskEdBoxDate(0), MaskEdBoxDate(1),
                                           "Consultations - Dates Début et Fin"))
    return;
  const int col = ColonneChoisie;
  std::string criterion;
  std::vector<std::string> picked;
  switch (col) {
    case 2: criterion = Text(1).text() + " " + base::trim(TextNb(1).text()); break;
    case 3: criterion = TextNb(2).text(); break;
    case 4: criterion = Text(3).text(); break;
    case 5: criterion = ui::LotGridCriterion(Grid10); break;
    case 7:
      picked = ui::SelectedItems(ListeRecherches);
      if (!picked.empty()) criterion = picked.back();
      break;
    default: break;
  }
  const std::string from = ui::periodKey(MaskEdBoxDate(0).text());
  const std::string to = ui::periodKey(MaskEdBoxDate(1).text());
  auto matches = [&](const store::MedicRecord& r) {
    switch (col) {
      case 2: return ui::equalTrimmed(r.ShownNationalNo, criterion);
      case 3: return base::format(r.WorkNo, "0000") == base::trim(criterion);
      case 4: return ui::equalTrimmed(r.Name, criterion);
      case 5: return ui::equalTrimmed(r.Lot, criterion);
      case 6: return ui::inPeriod(from, to, r.InterventionDate);
      case 11: return ui::inPeriod(from, to, r.TreatmentStart);
      case 12: return ui::inPeriod(from, to, r.TreatmentEnd);
      case 7: return !picked.empty() && ui::oneOf(r.Affection, picked);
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
    forms::MsgBox(criterion + "\r Rien en fichier", forms::mb::Critical);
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

void Sanitaire::Text_GotFocus(int index) { ui::FocusColoursIn(Text(index)); }

void Sanitaire::Text_LostFocus(int index) {
  if (index == 1)
    ui::CountryCodeCheck(Text(1));
  else
    ui::FocusColoursOut(Text(index));
}

void Sanitaire::TextNb_GotFocus(int index) { ui::FocusColoursIn(TextNb(index)); }

void Sanitaire::TextNb_LostFocus(int index) { ui::FocusColoursOut(TextNb(index)); }

void Sanitaire::TextNb_KeyPress(int index, int& keyAscii) { ui::DigitBox(TextNb(index), keyAscii); }

}  // namespace health
