// The meat register's search frames: "Recherche" opens the frame of the double-clicked column,
// "Chercher" narrows the listed weighings to those that match, "X" hides every frame.
#include <algorithm>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "base/convert.h"
#include "production/meat_grid.h"
#include "production/viande.h"
#include "session/program.h"
#include "store/entry_records.h"
#include "store/codec.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/grid_shading.h"
#include "ui/input_boxes.h"
#include "ui/search_panels.h"

namespace production {

void Viande::buildSearchFrames() {
  struct Place { int index, left, top, width, height; };
  constexpr Place places[] = {{1, 600, 1560, 3855, 975},  {2, 1320, 2520, 3855, 975},
                              {3, 1560, 3360, 4815, 975}, {5, 5880, 1080, 2895, 4215},
                              {8, 7080, 1560, 4575, 1455}, {10, 1800, 2160, 11295, 3975}};
  for (const auto& p : places) ui::AddSearchPanel(FrameRecherche, p.index, p.left, p.top, p.width, p.height);
  ui::AddModuleSearchBoxes(FrameRecherche, Text, TextNb, &ListeRecherches);
  const char* periodLabels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LotLabel1.add(6 + i);
    ui::PlaceInPanel(l, FrameRecherche(8), 120 + 2160 * i, 420, 375, 255);
    l.setCaption(periodLabels[i]);
    auto& box = MaskEdBoxDate.add(i);
    ui::PlaceInPanel(box, FrameRecherche(8), 480 + 2160 * i, 360, 1215, 315);
    ui::setupDateBox(box);
    box.onGotFocus = [&box] { ui::DateBoxFocusIn(box); };
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    box.onKeyDown = [&box](int& k, int s) { ui::DateBoxEnterToTab(box, k, s); };
    box.onKeyPress = [&box](int& k) { ui::DateBoxBackspaceReset(box, k); };
    auto& button = CommandDate8.add(i);
    ui::PlaceInPanel(button, FrameRecherche(8), 1740 + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [this, i] { CommandDate8_Click(i); };
  }
  ui::PlaceInPanel(Grid10, FrameRecherche(10), 120, 300, 11055, 3120);
  Grid10.setCols(8);

  for (const auto& p : places) {
    const int index = p.index;
    const int closeIndex = index == 10 ? 9 : index;
    ui::AddSearchButtons(FrameRecherche, CommandChercher, CommandFermer, index, closeIndex,
                         [this, index] { CommandChercher_Click(index); },
                         [this, closeIndex] { CommandFermer_Click(closeIndex); });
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

void Viande::CommandFermer_Click(int) { ui::HideSearchPanels(FrameRecherche); }

void Viande::MenuFlotRecherche_Click() {
  ListeRecherches.clear();
  Grid1.setRow(0);
  Grid1.setCol(ClickedColumn);
  const std::string title = Grid1.textMatrix(0, ClickedColumn);
  auto open = [&](int frame, bool withTitle) {
    if (withTitle) FrameRecherche(frame).setCaption(title);
    FrameRecherche(frame).setVisible(true);
  };
  switch (ClickedColumn) {
    case 1: open(1, true); Text(1).SetFocus(); break;
    case 2: open(2, false); TextNb(2).SetFocus(); break;
    case 3: open(3, true); Text(3).SetFocus(); break;
    case 4: open(5, true); ui::FillSearchPickList(ListeRecherches, "Propos/Animaux/Catégories.fic"); break;
    case 7: open(10, false); ui::FillLotGridHighestFirst(Grid10); break;
    case 5: case 17:
      open(8, true);
      MaskEdBoxDate(1).setText(session::g_RefDate);
      MaskEdBoxDate(0).SetFocus();
      break;
    default: break;
  }
}

void Viande::CommandChercher_Click(int index) {
  if (index == 1 && !ui::NationalNoSearchCheck(TextNb(1))) return;
  if (index == 2 && !ui::WorkNoSearchCheck(TextNb(2))) return;
  if (index == 8 && !ui::PeriodSearchCheck(MaskEdBoxDate(0), MaskEdBoxDate(1),
                                           "Consultations - Dates Début et Fin"))
    return;
  const int col = ClickedColumn;
  std::string criterion;
  std::vector<std::string> picked;
  switch (col) {
    case 1: criterion = Text(1).text() + " " + base::trim(TextNb(1).text()); break;
    case 2: criterion = base::trim(TextNb(2).text()); break;
    case 3: criterion = base::trim(Text(3).text()); break;
    case 4:
      picked = ui::SelectedItems(ListeRecherches);
      if (!picked.empty()) criterion = picked.back();
      break;
    case 7: criterion = ui::LotGridCriterion(Grid10); break;
    default: break;
  }
  const std::string from = ui::periodKey(MaskEdBoxDate(0).text());
  const std::string to = ui::periodKey(MaskEdBoxDate(1).text());
  auto matches = [&](const store::WeighingRecord& w) {
    switch (col) {
      case 1: return ui::equalTrimmed(w.ShownNationalNo, criterion);
      case 2: return base::format(w.WorkNo, "0000") == criterion;
      case 3: return ui::equalTrimmed(w.Name, criterion);
      case 4: return ui::oneOf(w.Category, picked);
      case 5: return ui::inPeriod(from, to, w.WeighingDate);
      case 7: return ui::equalTrimmed(w.Lot, criterion);
      case 17: return ui::inPeriod(from, to, w.TargetWeightDate);
      default: return true;
    }
  };

  // The register's titles and standard widths: the column settings are not applied here.
  resetMeatGrid(Grid1);

  // The listed weighings only, in one pass over the file's bytes up to the highest listed number;
  // only those are decoded.
  std::vector<std::int32_t> listed;
  std::int32_t highest = 0;
  for (int i = 0; i < List0Bis.listCount(); ++i) {
    listed.push_back(List0Bis.itemData(i));
    highest = std::max(highest, listed.back());
  }
  using W = store::WeighingRecord;
  store::SlotFile file(store::WeighingFile, W::SlotLength);
  highest = std::min(highest, file.slotCount());
  std::vector<bool> wanted(static_cast<std::size_t>(std::max(highest, 0)) + 1, false);
  for (std::int32_t n : listed)
    if (n >= 1 && n <= highest) wanted[static_cast<std::size_t>(n)] = true;
  std::vector<std::optional<W>> records(wanted.size());
  if (highest > 0)
    file.scan(1, highest, [&](std::int32_t n, std::string_view bytes) {
      if (wanted[static_cast<std::size_t>(n)]) records[static_cast<std::size_t>(n)] = store::decode<W>(bytes);
    });
  auto record = [&](std::int32_t n) -> const W* {
    return n >= 1 && n <= highest && records[static_cast<std::size_t>(n)] ? &*records[static_cast<std::size_t>(n)] : nullptr;
  };
  std::vector<std::int32_t> found;
  List0ter.clear();
  for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
    const store::WeighingRecord* w = record(*it);
    if (!w || !matches(*w)) continue;
    found.push_back(*it);
    List0ter.addItem("");
    List0ter.setItemData(List0ter.newIndex(), w->RecNo);
  }
  if (found.empty()) {
    forms::MsgBox(criterion + "\r Rien en fichier", forms::mb::Critical);
    RefreshMeatRegister();
    return;
  }
  Grid1.setRows(static_cast<int>(found.size()) + 1);
  int row = 0;
  List0Bis.clear();
  for (auto it = found.rbegin(); it != found.rend(); ++it) {
    const store::WeighingRecord* w = record(*it);
    if (!w) continue;
    fillRegisterRow(Grid1, ++row, *w);
    List0Bis.addItem("");
    List0Bis.setItemData(List0Bis.newIndex(), *it);
  }
  ui::shadeAlternateRows(Grid1, 1);
  ui::HideSearchPanels(FrameRecherche);
}

void Viande::Text_GotFocus(int index) { ui::FocusColoursIn(Text(index)); }

void Viande::Text_LostFocus(int index) {
  if (index == 1)
    ui::CountryCodeCheck(Text(1));
  else
    ui::FocusColoursOut(Text(index));
}

void Viande::TextNb_GotFocus(int index) { ui::FocusColoursIn(TextNb(index)); }

void Viande::TextNb_LostFocus(int index) { ui::FocusColoursOut(TextNb(index)); }

void Viande::TextNb_KeyPress(int index, int& keyAscii) { ui::DigitBox(TextNb(index), keyAscii); }

}  // namespace production
