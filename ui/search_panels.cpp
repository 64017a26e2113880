#include "ui/search_panels.h"

#include <algorithm>

#include "base/codepage.h"
#include "base/convert.h"
#include "session/program.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/grid_shading.h"
#include "ui/pick_list.h"

namespace ui {

forms::Frame& AddSearchPanel(forms::ControlArray<forms::Frame>& frames, int index, int left, int top,
                             int width, int height) {
  auto& f = frames.add(index);
  f.move(left, top, width, height);
  f.setBackColor(SearchPanelBack);
  f.setForeColor(forms::RGB(255, 255, 255));
  f.setFontBold(true);
  f.setVisible(false);
  return f;
}

void AddModuleSearchBoxes(forms::ControlArray<forms::Frame>& frames,
                          forms::ControlArray<forms::TextBox>& text,
                          forms::ControlArray<forms::TextBox>& textNb, forms::ListBox* list) {
  frames(2).setCaption("N° de Travail");
  frames(10).setCaption("Lots d'animaux et Situations");
  auto& code = text.add(1);
  PlaceInPanel(code, frames(1), 120, 360, 495, 315);
  code.maxLength = 2;
  code.setText("FR");
  auto& number = textNb.add(1);
  PlaceInPanel(number, frames(1), 720, 360, 1815, 315);
  number.maxLength = 10;
  auto& work = textNb.add(2);
  PlaceInPanel(work, frames(2), 120, 360, 1215, 315);
  work.maxLength = 4;
  PlaceInPanel(text.add(3), frames(3), 120, 360, 3375, 315);
  if (!list) return;
  PlaceInPanel(*list, frames(5), 120, 300, 2655, 3420);
  list->multiSelect = true;
}

void PlaceInPanel(forms::Control& control, forms::Frame& frame, int left, int top, int width, int height) {
  control.setContainer(&frame);
  control.move(left, top, width, height);
}

void AddSearchButtons(forms::ControlArray<forms::Frame>& frames,
                      forms::ControlArray<forms::CommandButton>& chercher,
                      forms::ControlArray<forms::CommandButton>& fermer, int panel, int closeIndex,
                      std::function<void()> onSearch, std::function<void()> onClose) {
  auto& f = frames(panel);
  auto& search = chercher.add(panel);
  PlaceInPanel(search, f, f.width() - 1200, f.height() - 480, 1095, 375);
  search.setCaption("Chercher");
  search.onClick = std::move(onSearch);
  auto& close = fermer.add(closeIndex);
  PlaceInPanel(close, f, f.width() - 255, 0, 255, 255);
  close.setCaption("X");
  close.onClick = std::move(onClose);
}

void AddSearchPanels(forms::ControlArray<forms::Frame>& frames, std::span<const SearchPanelPlace> places) {
  for (const auto& p : places) AddSearchPanel(frames, p.index, p.left, p.top, p.width, p.height);
}

void AddSearchPanels(forms::ControlArray<forms::Frame>& frames,
                     std::initializer_list<SearchPanelPlace> places) {
  AddSearchPanels(frames, std::span<const SearchPanelPlace>(places.begin(), places.size()));
}

void AddSearchButtons(forms::ControlArray<forms::Frame>& frames,
                      forms::ControlArray<forms::CommandButton>& chercher,
                      forms::ControlArray<forms::CommandButton>& fermer, std::initializer_list<int> panels,
                      bool lotsCloseNine, const std::function<void(int)>& onSearch,
                      const std::function<void(int)>& onClose) {
  for (int p : panels) {
    const int x = lotsCloseNine && p == 10 ? 9 : p;
    AddSearchButtons(
        frames, chercher, fermer, p, x, [onSearch, p] { onSearch(p); }, [onClose, x] { onClose(x); });
  }
}

void AddPeriodBoxes(forms::Frame& panel, const std::function<forms::Label&(int)>& addLabel,
                    forms::ControlArray<forms::MaskEdBox>& dates,
                    forms::ControlArray<forms::CommandButton>& calendarButtons,
                    const std::function<void(int)>& onCalendar, PeriodBoxesLayout layout) {
  const char* labels[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& l = addLabel(i);
    PlaceInPanel(l, panel, 120 + 2160 * i, 420, 375, 255);
    l.setCaption(labels[i]);
    auto& box = dates.add(i);
    PlaceInPanel(box, panel, 480 + 2160 * i, 360, layout.boxWidth, 315);
    setupDateBox(box);
    auto& button = calendarButtons.add(i);
    PlaceInPanel(button, panel, layout.buttonLeft + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [onCalendar, i] { onCalendar(i); };
  }
}

void WirePeriodBoxes(forms::ControlArray<forms::MaskEdBox>& dates, const std::function<void(int)>& onLeft) {
  for (int i = 0; i < 2; ++i) {
    auto& box = dates(i);
    box.onGotFocus = [&box] { DateBoxFocusIn(box); };
    box.onLostFocus = [onLeft, i] { onLeft(i); };
    box.onKeyDown = [&box](int& k, int s) { DateBoxEnterToTab(box, k, s); };
    box.onKeyPress = [&box](int& k) { DateBoxBackspaceReset(box, k); };
  }
}

void PlaceLotGrid(forms::Frame& panel, forms::FlexGrid& grid, int left, int top, int width, int height) {
  PlaceInPanel(grid, panel, left, top, width, height);
  grid.setCols(8);
}

void WireSearchTextBoxes(forms::ControlArray<forms::TextBox>& text) {
  for (int i : text.indexes()) {
    auto& t = text(i);
    t.onGotFocus = [&t] { FocusColoursIn(t); };
    t.onLostFocus = [&t, i] {
      if (i == 1 && !CountryCodeCheck(t)) return;
      FocusColoursOut(t);
    };
    t.onKeyDown = [&t](int& k, int s) { EnterToTab(t, k, s); };
  }
}

void WireSearchNumberBoxes(forms::ControlArray<forms::TextBox>& textNb) {
  for (int i : textNb.indexes()) {
    auto& t = textNb(i);
    t.onGotFocus = [&t] { FocusColoursIn(t); };
    t.onLostFocus = [&t] { FocusColoursOut(t); };
    t.onKeyPress = [&t](int& k) { DigitBox(t, k); };
    t.onKeyDown = [&t](int& k, int s) { EnterToTab(t, k, s); };
  }
}

void HideSearchPanels(forms::ControlArray<forms::Frame>& frames) {
  for (int i : frames.indexes()) frames(i).setVisible(false);
}

void OpenSearchPanel(const SearchPanelSet& set, int panel, const std::string& caption) {
  forms::Frame& frame = set.frames(panel);
  if (panel != 2 && panel != 10) frame.setCaption(caption);
  frame.setVisible(true);
  switch (panel) {
    case 1: set.text(1).SetFocus(); break;
    case 2: set.textNb(2).SetFocus(); break;
    case 3: set.text(3).SetFocus(); break;
    case 5: FillSearchPickList(*set.list, set.pickList); break;
    case 8:
      (*set.dates)(1).setText(session::g_RefDate);
      (*set.dates)(0).SetFocus();
      break;
    case 10: FillLotGrid(*set.lots.grid, set.lots.order); break;
    default: break;
  }
}

bool SearchPanelCheck(const SearchPanelSet& set, int panel) {
  switch (panel) {
    case 1: return !set.nationalNoChecked || NationalNoSearchCheck(set.textNb(1));
    case 2: return WorkNoSearchCheck(set.textNb(2));
    case 8: return !set.periodTitle || PeriodSearchCheck((*set.dates)(0), (*set.dates)(1), set.periodTitle);
    default: return true;
  }
}

std::string SearchCriterion(const SearchPanelSet& set, int panel) {
  auto typed = [&set](const std::string& text) { return set.trimmedCriterion ? base::trim(text) : text; };
  switch (panel) {
    case 1: return set.text(1).text() + " " + base::trim(set.textNb(1).text());
    case 2: return typed(set.textNb(2).text());
    case 3: return typed(set.text(3).text());
    case 5: {
      const std::vector<std::string> picked = SelectedItems(*set.list);
      return picked.empty() ? std::string() : picked.back();
    }
    case 10: return LotGridCriterion(*set.lots.grid);
    default: return "";
  }
}

void OpenColumnSearch(const SearchPanelSet& set, forms::FlexGrid& grid, int column, int panel) {
  grid.setRow(0);
  grid.setCol(column);
  if (panel != 0) OpenSearchPanel(set, panel, grid.textMatrix(0, column));
}

SearchAsked ReadSearch(const SearchPanelSet& set, int panel) {
  SearchAsked asked;
  asked.criterion = SearchCriterion(set, panel);
  if (panel == 5) asked.picked = SelectedItems(*set.list);
  if (set.dates) {
    asked.startKey = periodKey((*set.dates)(0).text());
    asked.endKey = periodKey((*set.dates)(1).text());
  }
  return asked;
}

namespace {

bool refuse(forms::TextBox& box, const char* message) {
  forms::MsgBox(message, forms::mb::Critical);
  box.setText("");
  box.SetFocus();
  return false;
}

}  // namespace

bool NationalNoSearchCheck(forms::TextBox& box) {
  const int digits = nationalNoDigits();
  box.maxLength = digits;
  if (static_cast<int>(base::charCount(box.text())) != digits) return refuse(box, NationalNoSearchMessage);
  return true;
}

bool WorkNoSearchCheck(forms::TextBox& box) {
  if (base::charCount(box.text()) != 4) return refuse(box, WorkNoSearchMessage);
  return true;
}

bool PeriodSearchCheck(forms::MaskEdBox& from, forms::MaskEdBox& to, const std::string& title) {
  if (periodKey(from.text()) <= periodKey(to.text())) return true;
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, title);
  DateBoxReset(from);
  to.setText(session::g_RefDate);
  from.SetFocus();
  return false;
}

std::string periodKey(const std::string& date) {
  const std::string t = base::trim(date);
  auto part = [&](std::size_t at, std::size_t n) { return at < t.size() ? t.substr(at, n) : std::string(); };
  return (t.size() >= 4 ? t.substr(t.size() - 4) : t) + part(3, 2) + part(0, 2);
}

bool equalTrimmed(const std::string& a, const std::string& b) { return base::trim(a) == base::trim(b); }

bool oneOf(const std::string& value, const std::vector<std::string>& items) {
  const std::string v = base::trim(value);
  return std::any_of(items.begin(), items.end(),
                     [&](const std::string& item) { return base::trim(item) == v; });
}

bool inPeriod(const std::string& startKey, const std::string& endKey, const std::string& date) {
  const std::string key = periodKey(date);
  return !key.empty() && startKey <= key && key <= endKey;
}

void FillSearchPickList(forms::ListBox& list, const char* relativePath) {
  list.clear();
  for (const auto& item : store::readList(relativePath)) {
    list.addItem(item.Label);
    list.setItemData(list.newIndex(), item.Number);
  }
}

std::vector<std::string> SelectedItems(const forms::ListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.listCount(); ++i)
    if (list.selected(i)) items.push_back(base::trim(list.list(i)));
  return items;
}

void FillLotGrid(forms::FlexGrid& grid, LotOrder order) {
  constexpr int widths[] = {0, 500, 2000, 2000, 2000, 1000, 1000, 2000};
  constexpr const char* titles[] = {"",   "N°Lot", "Nom Lot",    "Localisation 1", "Localisation 2",
                                    "Du", "Au",    "Observation"};
  grid.clear();
  grid.setCols(8);
  grid.setRows(2);
  for (int c = 0; c < 8; ++c) {
    grid.setColWidth(c, widths[c]);
    grid.setTextMatrix(0, c, titles[c]);
  }
  const std::int32_t highest =
      std::min<std::int32_t>(store::readCounter(store::LastLotNoFile), store::MaxLotNo);
  store::RecordFile<store::LotRecord> file(store::LotsFile);
  std::vector<store::LotRecord> lots = file.readAll(std::min(highest, file.slotCount()));
  // Deleted lots and slots that were never written are no lots.
  std::erase_if(lots,
                [](const store::LotRecord& lot) { return store::isDeleted(lot.Name) || lot.LotNo == 0; });
  if (order == LotOrder::HighestFirst) std::reverse(lots.begin(), lots.end());
  grid.setRows(std::max<int>(2, static_cast<int>(lots.size()) + 1));
  int row = 0;
  for (const auto& lot : lots) {
    ++row;
    const std::string cells[] = {std::to_string(lot.RecNo),
                                 base::format(lot.LotNo, "0000"),
                                 base::trim(lot.Name),
                                 base::trim(lot.Location1),
                                 base::trim(lot.Location2),
                                 lot.Since,
                                 lot.Until,
                                 base::trim(lot.Note)};
    for (int c = 0; c < 8; ++c) grid.setTextMatrix(row, c, cells[c]);
  }
  shadeAlternateRows(grid, 1);
  grid.setRow(1);
  grid.setCol(1);
}

std::string LotGridCriterion(const forms::FlexGrid& grid) {
  const int row = grid.row();
  return grid.textMatrix(row, 1) + " " + grid.textMatrix(row, 2);
}

}  // namespace ui
