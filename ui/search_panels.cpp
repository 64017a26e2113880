/*
 * Builds the search panels of the list windows, opens the one that goes with a grid column, checks
 * what was typed in it and turns it into a SearchAsked. The free functions share one numbering of
 * panels: 1 country code and number, 2 work number, 3 free text, 4, 6 and 7 option buttons, 5 a
 * pick list, 8 a period, 9 an age, 10 the lots. They reach a window's controls through a
 * SearchPanelSet, while SearchPanels owns all ten panels and makes such a set when it needs one.
 * Frames must be added before the boxes placed in them, and boxes before their handlers are wired.
 * A search then goes through OpenColumnSearch, SearchPanelCheck and ReadSearch, in that order.
 */
#include "ui/search_panels.h"

#include <algorithm>

#include "base/codepage.h"
#include "base/convert.h"
#include "base/date_keys.h"
#include "session/program.h"
#include "store/animal_records.h"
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

// Frames 1, 2, 3 and 10 must exist already, and frame 5 too when a list is given. The captions set
// here for panels 2 and 10 stay, because OpenSearchPanel leaves those two alone; panels 1 and 3
// take the column's heading when they open.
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
  // A starting limit only: NationalNoSearchCheck sets it again from NationalNoDigits() each time
  // it runs.
  number.maxLength = 10;
  auto& work = textNb.add(2);
  PlaceInPanel(work, frames(2), 120, 360, 1215, 315);
  work.maxLength = 4;
  PlaceInPanel(text.add(3), frames(3), 120, 360, 3375, 315);
  // Without a list the caller places its own, as SearchPanels does to fit it to the height of its
  // frame 5.
  if (!list) return;
  PlaceInPanel(*list, frames(5), 120, 300, 2655, 3420);
  list->multiSelect = true;
}

// Positions count from the frame's own corner, not the window's, so a panel can be moved without
// touching what it holds.
void PlaceInPanel(forms::Control& control, forms::Frame& frame, int left, int top, int width, int height) {
  control.setContainer(&frame);
  control.move(left, top, width, height);
}

// Option i stands at top + step * i: with top 360 and step 420, the second one is at 780. Button
// indexes follow the order of the captions, and the caption itself later becomes the search
// criterion (ChosenCaption), so rewording one changes what is searched for.
void AddOptionPanel(forms::Frame& panel, forms::ControlArray<forms::OptionButton>& options,
                    std::span<const char* const> captions, int top, int step, int width) {
  int i = 0;
  for (const char* caption : captions) {
    auto& o = options.add(i);
    PlaceInPanel(o, panel, 240, top + step * i, width, 255);
    o.setCaption(caption);
    ++i;
  }
  // One option is set from the start, so that a search launched at once has a criterion instead of
  // an empty string. With no captions there is no button 0 to set.
  if (!captions.empty()) options(0).setValue(true);
}

// Both buttons are placed from the frame's current size, so the frame must have its final width
// and height first. "Chercher" ends 105 units from the right and bottom edges (1200 - 1095 and 480
// - 375); "X" fills the top right corner. The search button's index is the panel's number, but the
// close button's may differ.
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
    // With lotsCloseNine, the "X" of panel 10 has index 9 and onClose receives 9, not 10; the
    // search side still receives 10.
    const int x = lotsCloseNine && p == 10 ? 9 : p;
    // The callbacks and numbers are captured by value, because the handlers outlive this call and
    // the loop variables.
    AddSearchButtons(
        frames, chercher, fermer, p, x, [onSearch, p] { onSearch(p); }, [onClose, x] { onClose(x); });
  }
}

// Index 0 is the start of the period and index 1 its end, an order that OpenSearchPanel and
// ReadSearch rely on. The second group repeats the first one 2160 units to the right: the boxes
// stand at 480 and 2640. addLabel is called only during this call, while onCalendar is copied into
// the buttons.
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
    SetupDateBox(box);
    auto& button = calendarButtons.add(i);
    PlaceInPanel(button, panel, layout.buttonLeft + 2160 * i, 360, 315, 315);
    button.setCaption("...");
    button.onClick = [onCalendar, i] { onCalendar(i); };
  }
}

// The handlers keep a reference to their box, so the boxes must stay where they are for as long as
// the handlers can run. What happens on leaving a box is left to the caller, which gets its index.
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

// Only boxes already in the array are wired, so this comes after the last one is added.
void WireSearchTextBoxes(forms::ControlArray<forms::TextBox>& text) {
  for (int i : text.indexes()) {
    auto& t = text(i);
    t.onGotFocus = [&t] { FocusColoursIn(t); };
    t.onLostFocus = [&t, i] {
      // Box 1 holds the country code. When its check fails, FocusColoursOut is skipped.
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

namespace {

// Serves both as a lookup and as a test: null means that the panel has no option buttons.
const OptionPanel* OptionPanelOf(const SearchPanelSet& set, int panel) {
  for (const OptionPanel& o : set.options)
    if (o.panel == panel) return &o;
  return nullptr;
}

// Panel 9 is the age panel only in a set that has age units; in others it is an ordinary panel
// that takes its caption from the column.
bool IsAgePanel(const SearchPanelSet& set, int panel) { return panel == 9 && set.ageUnits; }

std::string ChosenCaption(const forms::ControlArray<forms::OptionButton>& options) {
  for (int i : options.indexes())
    if (options(i).value()) return base::trim(options(i).caption());
  return "";
}

}  // namespace

// Shows the panel, prepares its content and puts the focus in its first box where it has one. The
// list, the lots and the end date are renewed at each opening; typed text and chosen options stay
// from the last time.
void OpenSearchPanel(const SearchPanelSet& set, int panel, const std::string& caption) {
  forms::Frame& frame = set.frames(panel);
  // These panels got a fixed caption when they were built; the others show the heading of the
  // column searched.
  const bool ownCaption = panel == 2 || panel == 10 || OptionPanelOf(set, panel) || IsAgePanel(set, panel);
  if (!ownCaption) frame.setCaption(caption);
  frame.setVisible(true);
  if (IsAgePanel(set, panel)) {
    set.textNb(9).SetFocus();
    return;
  }
  switch (panel) {
    case 1: set.text(1).SetFocus(); break;
    case 2: set.textNb(2).SetFocus(); break;
    case 3: set.text(3).SetFocus(); break;
    // An address book, when the set has one, takes precedence over the list file.
    case 5:
      if (set.pickBook)
        FillBookPickList(*set.list, *set.pickBook);
      else
        FillSearchPickList(*set.list, set.pickList);
      break;
    // Only the end date is set, to the reference date; the start keeps its last value and takes
    // the focus. The set must have dates for this panel to be opened.
    case 8:
      (*set.dates)(1).setText(session::g_RefDate);
      (*set.dates)(0).SetFocus();
      break;
    case 10: FillLotGrid(*set.lots.grid, set.lots.order); break;
    default: break;
  }
}

// Returns true when the search may go on. A refusal has already been shown and the focus moved
// back, so the caller only has to stop. Panel 1 is checked only if the set asks for it, panel 8
// only if it gives a title for the message, and panels without a check pass even when empty.
bool SearchPanelCheck(const SearchPanelSet& set, int panel) {
  switch (panel) {
    case 1: return !set.nationalNoChecked || NationalNoSearchCheck(set.textNb(1));
    case 2: return WorkNoSearchCheck(set.textNb(2));
    case 8: return !set.periodTitle || PeriodSearchCheck((*set.dates)(0), (*set.dates)(1), set.periodTitle);
    default: return true;
  }
}

// Option panels are answered first, by the caption chosen, so they have no case in the switch. The
// period and age panels give an empty string here: ReadSearch returns their bounds in fields of
// their own.
std::string SearchCriterion(const SearchPanelSet& set, int panel) {
  auto typed = [&set](const std::string& text) { return set.trimmedCriterion ? base::trim(text) : text; };
  if (const OptionPanel* choices = OptionPanelOf(set, panel)) return ChosenCaption(*choices->options);
  switch (panel) {
    // Code and number are joined by one blank, as in "FR 5342004501".
    case 1: return set.text(1).text() + " " + base::trim(set.textNb(1).text());
    case 2: return typed(set.textNb(2).text());
    case 3: return typed(set.text(3).text());
    case 5: {
      // Several items may be selected, but the criterion holds only the last one in list order;
      // ReadSearch gives them all in `picked`.
      const std::vector<std::string> picked = SelectedItems(*set.list);
      return picked.empty() ? std::string() : picked.back();
    }
    case 10: return LotGridCriterion(*set.lots.grid);
    default: return "";
  }
}

void OpenColumnSearch(const SearchPanelSet& set, forms::FlexGrid& grid, int column, int panel) {
  // The current cell moves to the heading even when the column has no panel (panel 0). The text of
  // that heading becomes the panel's caption.
  grid.setRow(0);
  grid.setCol(column);
  if (panel != 0) OpenSearchPanel(set, panel, grid.textMatrix(0, column));
}

SearchAsked ReadSearch(const SearchPanelSet& set, int panel) {
  SearchAsked asked;
  asked.criterion = SearchCriterion(set, panel);
  if (panel == 5) asked.picked = SelectedItems(*set.list);
  // The keys are read whatever the panel, so they mean something only to a period search.
  if (set.dates) {
    asked.startKey = base::periodKey((*set.dates)(0).text());
    asked.endKey = base::periodKey((*set.dates)(1).text());
  }
  if (IsAgePanel(set, panel)) {
    const auto& units = *set.ageUnits;
    // Ages are turned into days with years of 360 days and months of 30.5: 2 with "Années" gives
    // 720, 6 with "Mois" gives 183. The order of the buttons, years, months, days, must stay the
    // one in which they were added.
    const double unit = units(0).value() ? 360 : units(1).value() ? 30.5 : 1;
    asked.lowerDays = base::val(set.textNb(9).text()) * unit;
    const double upper = base::val(set.textNb(10).text());
    // An upper bound that reads as 0 means none was given, and becomes 7200 days whatever the
    // unit.
    asked.upperDays = upper == 0 ? 7200 : upper * unit;
  }
  return asked;
}

namespace {

// Always returns false, so that a check can refuse and return in one statement. The box is
// emptied, and the number has to be typed again in full.
bool Refuse(forms::TextBox& box, const char* message) {
  forms::MsgBox(message, forms::mb::Critical);
  box.setText("");
  box.SetFocus();
  return false;
}

}  // namespace

// The length must be exact, and is counted in characters, not bytes. The limit of the box is
// brought up to date first, so that a number of the right length can be typed after a refusal.
bool NationalNoSearchCheck(forms::TextBox& box) {
  const int digits = NationalNoDigits();
  box.maxLength = digits;
  if (static_cast<int>(base::charCount(box.text())) != digits) return Refuse(box, NationalNoSearchMessage);
  return true;
}

// All four characters are needed: "0042" passes, "42" is refused.
bool WorkNoSearchCheck(forms::TextBox& box) {
  if (base::charCount(box.text()) != 4) return Refuse(box, WorkNoSearchMessage);
  return true;
}

// A start equal to the end passes, which allows a search on a single day. On a refusal both boxes
// change: the start is reset and the end goes back to the reference date.
bool PeriodSearchCheck(forms::MaskEdBox& from, forms::MaskEdBox& to, const std::string& title) {
  if (base::periodKey(from.text()) <= base::periodKey(to.text())) return true;
  forms::MsgBox("Dates non concordantes", forms::mb::Critical, title);
  DateBoxReset(from);
  to.setText(session::g_RefDate);
  from.SetFocus();
  return false;
}

bool EqualTrimmed(const std::string& a, const std::string& b) { return base::trim(a) == base::trim(b); }

bool OneOf(const std::string& value, const std::vector<std::string>& items) {
  const std::string v = base::trim(value);
  return std::any_of(items.begin(), items.end(),
                     [&](const std::string& item) { return base::trim(item) == v; });
}

// Both ends are included. A date without a key is in no period; without that test, an empty start
// key and end key would let undated records through. An empty end key alone matches nothing, since
// every key sorts after it.
bool InPeriod(const std::string& startKey, const std::string& endKey, const std::string& date) {
  const std::string key = base::periodKey(date);
  return !key.empty() && startKey <= key && key <= endKey;
}

void FillSearchPickList(forms::ListBox& list, const char* relativePath) {
  list.clear();
  for (const auto& item : store::readList(relativePath)) {
    list.addItem(item.Label);
    // newIndex() is the row of the item just added, so this must directly follow addItem.
    list.setItemData(list.newIndex(), item.Number);
  }
}

void FillBookPickList(forms::ListBox& list, const store::AddressBookFiles& book) {
  list.clear();
  for (const auto& card : store::listAddressCards(book)) list.addItem(base::trim(card.Title));
}

std::vector<std::string> SelectedItems(const forms::ListBox& list) {
  std::vector<std::string> items;
  for (int i = 0; i < list.listCount(); ++i)
    if (list.selected(i)) items.push_back(base::trim(list.list(i)));
  return items;
}

// Reads the lots file again at each call, so the grid shows the lots as they are at that moment.
// Column 0 has no width: it carries the record number without showing it. Widths, titles and cells
// are three parallel lists of eight and must change together.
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
  store::RecordFile<store::LotRecord> file(store::LotsFile);
  // The count read is held to the number of counted records and to MaxLotNo, whichever is smaller.
  std::vector<store::LotRecord> lots = file.readAll(
      std::min<std::int32_t>(store::countedRecords(store::LastLotNoFile, file.slots()), store::MaxLotNo));
  // Deleted lots and slots that were never written are no lots.
  std::erase_if(lots,
                [](const store::LotRecord& lot) { return store::isDeleted(lot.Name) || lot.LotNo == 0; });
  // Reverses the file's order, after the lots that do not count are gone.
  if (order == LotOrder::HighestFirst) std::reverse(lots.begin(), lots.end());
  // One row for the heading and at least one below it, so that row 1 exists for the cursor even
  // without lots: 0 lots give 2 rows, 3 lots give 4.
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
  ShadeAlternateRows(grid, 1);
  // The cursor starts on the first lot, which LotGridCriterion returns if the person chooses no
  // other.
  grid.setRow(1);
  grid.setCol(1);
}

// The lot number on four digits, a blank, then the name: lot 7 gives "0007 " followed by its name.
// It reads the displayed cells, so the format chosen in FillLotGrid is part of the criterion.
std::string LotGridCriterion(const forms::FlexGrid& grid) {
  const int row = grid.row();
  return grid.textMatrix(row, 1) + " " + grid.textMatrix(row, 2);
}

// ---- the ten panels of the animal lists --------------------------------------------------------

SearchPanels::SearchPanels(forms::Form& form, const SearchPanelLayout& places, LotOrder lotOrder,
                           ColumnPanels columns, const SearchPanelLabels& labels)
    : FrameRecherche(form, "FrameRecherche"),
      CommandChercher(form, "CommandChercher"),
      CommandFermer(form, "CommandFermer"),
      Text(form, "Text"),
      TextNb(form, "TextNb"),
      MaskEdBoxDate(form, "MaskEdBoxDate"),
      CommandDate8(form, "CommandDate8"),
      LabelPeriod(form, labels.period),
      LabelAge(form, labels.age),
      Option4(form, "Option4"),
      Option6(form, "Option6"),
      Option7(form, "Option7"),
      Option9(form, "Option9"),
      ListeRecherches(form.add<forms::ListBox>("ListeRecherches")),
      Grid10(form.add<forms::FlexGrid>("Grid10")),
      lotOrder_(lotOrder),
      columns_(columns),
      options_{{{4, &Option4}, {6, &Option6}, {7, &Option7}}} {
  // The frames come first: everything below is placed in one of them, and some sizes are worked
  // out from their heights.
  AddSearchPanels(FrameRecherche, places);
  auto in = [this](forms::Control& c, int panel, int left, int top, int width, int height) {
    PlaceInPanel(c, FrameRecherche(panel), left, top, width, height);
  };
  // Set once here, as OpenSearchPanel does not caption the option and age panels.
  FrameRecherche(4).setCaption("Sexe");
  FrameRecherche(6).setCaption("Destination");
  FrameRecherche(7).setCaption("Troupeau");
  FrameRecherche(9).setCaption("Age");

  // Panels 1, 2 and 3: country code and number, work number, a name.
  AddModuleSearchBoxes(FrameRecherche, Text, TextNb, nullptr);
  // Panel 4: sex, in two columns of four so that no code lies under the panel's buttons.
  AddOptionPanel(FrameRecherche(4), Option4, store::SexCodes, 360, 600, 735);
  // AddOptionPanel put all eight in one column; the last four move to a second one, on the same
  // rows as the first four. Option 5 goes from 3360 to 960, beside option 1. SexCodes must
  // therefore have at least eight entries.
  for (int i = 4; i < 8; ++i) {
    auto& o = Option4(i);
    in(o, 4, 1080, 360 + 600 * (i - 4), 735, o.height());
  }
  // Panel 5: pick list.
  in(ListeRecherches, 5, 120, 300, 2655, std::min(3420, FrameRecherche(5).height() - 855));
  ListeRecherches.multiSelect = true;
  // Panels 6 and 7: destination and herd type.
  constexpr const char* destinations[] = {"Reproduction", "Engraissement"};
  constexpr const char* herdTypes[] = {"Laitier", "Allaitant"};
  AddOptionPanel(FrameRecherche(6), Option6, destinations, 360, 420, 1695);
  AddOptionPanel(FrameRecherche(7), Option7, herdTypes, 360, 420, 1695);
  // Panel 8: period, each box followed by its calendar button.
  AddPeriodBoxes(
      FrameRecherche(8),
      [this, &labels](int i) -> forms::Label& { return LabelPeriod.add(labels.periodFirst + i); },
      MaskEdBoxDate, CommandDate8,
      [this](int i) {
        // calendar_ is looked up at the click, not now, because wire() sets it later; until then
        // the button does nothing.
        if (calendar_) calendar_(i);
      });
  for (int i = 0; i < 2; ++i) wireDateBox(i);
  // Panel 9: age bounds and unit.
  const char* ageLabels[] = {" De", " à"};
  for (int i = 0; i < 2; ++i) {
    auto& l = LabelAge.add(labels.ageFirst + i);
    in(l, 9, 120 + 1320 * i, 420, 375, 255);
    l.setCaption(ageLabels[i]);
    // Box 9 is the lower bound and box 10 the upper one, the indexes ReadSearch uses.
    auto& box = TextNb.add(9 + i);
    in(box, 9, 480 + 1320 * i, 360, 735, 315);
    box.maxLength = 4;
  }
  // ReadSearch goes by this order to choose the number of days in a unit.
  const char* units[] = {"Années", "Mois", "Jours"};
  for (int i = 0; i < 3; ++i) {
    auto& o = Option9.add(i);
    in(o, 9, 240 + 1200 * i, 960, 1095, 255);
    o.setCaption(units[i]);
  }
  Option9(2).setValue(true);
  // Panel 10: the lots.
  PlaceLotGrid(FrameRecherche(10), Grid10, 120, 300, 11055,
               std::min(3120, FrameRecherche(10).height() - 900));

  // Focus colours, Enter to the next field and the key filters of the boxes.
  WireSearchTextBoxes(Text);
  // Box 1, the country code, is the only one that passes true to LetterCodeBox.
  for (int i : Text.indexes()) Text(i).onKeyPress = [i](int& k) { LetterCodeBox(k, i == 1); };
  WireSearchNumberBoxes(TextNb);
}

// Adds the buttons of all ten panels, so every frame from 1 to 10 must exist. The callbacks for
// searching and closing are copied into each button.
void SearchPanels::wire(const std::function<void(int)>& chercher, const std::function<void(int)>& fermer,
                        std::function<void(int)> calendar) {
  // Each panel's "Chercher" and "X" (X's index: the panel's number, 0 for panel 9, 9 for 10).
  for (int p = 1; p <= 10; ++p) {
    // Panel 8 closes with 8, panel 9 with 0 and panel 10 with 9, so the `fermer` callback must not
    // take its number for the panel's.
    const int x = p <= 8 ? p : p == 9 ? 0 : 9;
    AddSearchButtons(
        FrameRecherche, CommandChercher, CommandFermer, p, x, [chercher, p] { chercher(p); },
        [fermer, x] { fermer(x); });
  }
  calendar_ = std::move(calendar);
}

// Unlike WirePeriodBoxes, this sets no handler for gaining the focus, and a date is validated here
// on leaving instead of through a callback.
void SearchPanels::wireDateBox(int index) {
  auto& box = MaskEdBoxDate(index);
  box.onLostFocus = [&box] { DateBoxValidate(box); };
  box.onKeyDown = [&box](int& k, int s) { DateBoxEnterToTab(box, k, s); };
  box.onKeyPress = [&box](int& k) { DateBoxBackspaceReset(box, k); };
}

void SearchPanels::hide() { HideSearchPanels(FrameRecherche); }

// The set refers to this object's own controls, and options_ holds their addresses, so neither a
// set nor a copied options_ may outlive the object. Only the source of the pick list depends on
// the column.
SearchPanelSet SearchPanels::panelSet(const ColumnPanel& column) {
  return {.frames = FrameRecherche,
          .text = Text,
          .textNb = TextNb,
          .dates = &MaskEdBoxDate,
          .lots = {Grid10, lotOrder_},
          .list = &ListeRecherches,
          .pickList = column.pickList,
          .periodTitle = "Consultations - Dates Début et Fin",
          .trimmedCriterion = true,
          .pickBook = column.pickBook,
          .options = options_,
          .ageUnits = &Option9};
}

// The list is emptied first, so that items picked for another column do not remain. columns_ then
// says which panel the column opens and what fills its list.
void SearchPanels::open(forms::FlexGrid& grid, int column) {
  ListeRecherches.clear();
  const ColumnPanel panel = columns_(column);
  OpenColumnSearch(panelSet(panel), grid, column, panel.panel);
}

// Takes a panel's number, whereas open() and criterion() take a column. No column is needed, as
// the checks do not use the pick list.
bool SearchPanels::check(int index) { return SearchPanelCheck(panelSet(), index); }

// Empty when the column has no panel, which tells "nothing to search on" from a search whose
// criterion is an empty string. It does not check the input: check() has to come first.
std::optional<SearchAsked> SearchPanels::criterion(int column) {
  const ColumnPanel panel = columns_(column);
  if (panel.panel == 0) return std::nullopt;
  return ReadSearch(panelSet(panel), panel.panel);
}

}  // namespace ui
