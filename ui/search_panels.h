#pragma once
// The search panels of the registers and herd lists: a double-clicked column's "Recherche" opens
// a small panel over the grid; its "Chercher" checks the criterion and narrows the grid, its "X"
// hides every panel. What the windows share is written here:
// - the panels' look, their boxes, the period's date boxes, the lots grid and their "Chercher" /
//   "X" buttons,
// - opening the panel of a column and reading what it asks (criterion, picked items, period),
// - the checks of the national-number, work-number and period panels (message, box emptied,
//   focus back, search stopped),
// - the criterion comparisons (trimmed texts, one of the picked items, a period of dates),
// - the pick list of a reference list and the lots grid `Grid10`.
// Which panel opens for which column, and what each column compares, stays with each window.
#include <functional>
#include <initializer_list>
#include <span>
#include <string>
#include <vector>

#include "forms/forms.h"

namespace ui {

inline constexpr forms::Color SearchPanelBack = forms::RGB(213, 180, 159);

inline constexpr const char* NationalNoSearchMessage = "NUMERO NATIONAL D'IDENTIFICATION - Nombre incorrect";
inline constexpr const char* WorkNoSearchMessage = "NUMERO NATIONAL DE TRAVAIL - Nombre incorrect";

// ---- building the panels -------------------------------------------------------------------

// Adds panel `index` to `frames` at the rectangle given in twips: hidden, white bold caption on
// the panels' colour.
forms::Frame& AddSearchPanel(forms::ControlArray<forms::Frame>& frames, int index, int left, int top,
                             int width, int height);

// Where one panel of a window stands, in twips.
struct SearchPanelPlace {
  int index, left, top, width, height;
};
// Adds the window's panels in the order given.
void AddSearchPanels(forms::ControlArray<forms::Frame>& frames, std::span<const SearchPanelPlace> places);
void AddSearchPanels(forms::ControlArray<forms::Frame>& frames,
                     std::initializer_list<SearchPanelPlace> places);
// Where the health and meat registers' panels stand.
inline constexpr SearchPanelPlace RegisterSearchPanelPlaces[] = {
    {1, 600, 1560, 3855, 975},   {2, 1320, 2520, 3855, 975},  {3, 1560, 3360, 4815, 975},
    {5, 5880, 1080, 2895, 4215}, {8, 7080, 1560, 4575, 1455}, {10, 1800, 2160, 11295, 3975}};

// The boxes the module registers' panels share: the captions of panels 2 and 10, the country code
// Text(1) ("FR") and national number TextNb(1) in panel 1, the work number TextNb(2) in panel 2,
// the text Text(3) in panel 3 and, when given, the multi-selection list in panel 5.
void AddModuleSearchBoxes(forms::ControlArray<forms::Frame>& frames,
                          forms::ControlArray<forms::TextBox>& text,
                          forms::ControlArray<forms::TextBox>& textNb, forms::ListBox* list);

// Puts `control` inside panel `frame` at the given place.
void PlaceInPanel(forms::Control& control, forms::Frame& frame, int left, int top, int width, int height);

// Adds the panel's "Chercher" (index `panel`, bottom right) and its "X" (index `closeIndex`, top
// right corner), wired to the given handlers.
void AddSearchButtons(forms::ControlArray<forms::Frame>& frames,
                      forms::ControlArray<forms::CommandButton>& chercher,
                      forms::ControlArray<forms::CommandButton>& fermer, int panel, int closeIndex,
                      std::function<void()> onSearch, std::function<void()> onClose);

// Adds the "Chercher" and "X" of each panel in the order given; the "X" of the lots panel 10 takes
// index 9 when `lotsCloseNine`. Both handlers receive the button's own index.
void AddSearchButtons(forms::ControlArray<forms::Frame>& frames,
                      forms::ControlArray<forms::CommandButton>& chercher,
                      forms::ControlArray<forms::CommandButton>& fermer, std::initializer_list<int> panels,
                      bool lotsCloseNine, const std::function<void(int)>& onSearch,
                      const std::function<void(int)>& onClose);

// The period panel 8: for each end, its label (" Du", " au") made by `addLabel(i)`, its date box
// MaskEdBoxDate(i) and its "..." button, which calls `onCalendar(i)`. The boxes are left unwired.
struct PeriodBoxesLayout {
  int boxWidth = 1215;
  int buttonLeft = 1740;
};
void AddPeriodBoxes(forms::Frame& panel, const std::function<forms::Label&(int)>& addLabel,
                    forms::ControlArray<forms::MaskEdBox>& dates,
                    forms::ControlArray<forms::CommandButton>& calendarButtons,
                    const std::function<void(int)>& onCalendar, PeriodBoxesLayout layout = {});
// Wires the period's date boxes as the date boxes of the registers, the box left handed to
// `onLeft(i)`.
void WirePeriodBoxes(forms::ControlArray<forms::MaskEdBox>& dates, const std::function<void(int)>& onLeft);
// Places the lots grid in panel 10 with its 8 columns.
void PlaceLotGrid(forms::Frame& panel, forms::FlexGrid& grid, int left = 120, int top = 300,
                  int width = 11055, int height = 3120);

// The boxes' own behaviour: focus colours, Enter moves on; the country code Text(1) is checked
// when left, the number boxes take digits only.
void WireSearchTextBoxes(forms::ControlArray<forms::TextBox>& text);
void WireSearchNumberBoxes(forms::ControlArray<forms::TextBox>& textNb);

// Hides every panel of `frames` (the "X" of any panel, the window's unloading).
void HideSearchPanels(forms::ControlArray<forms::Frame>& frames);

// ---- the checks of "Chercher" ---------------------------------------------------------------
// Each returns false after telling the person (error icon, no title unless given): the box is
// emptied and gets the focus, and the search stops.

// The national number must hold exactly the configured number of characters; the box's maximum
// length becomes that number.
bool NationalNoSearchCheck(forms::TextBox& box);
// The work number must hold exactly 4 characters.
bool WorkNoSearchCheck(forms::TextBox& box);
// The start of the period may not lie after its end: "Dates non concordantes" with `title`, the
// start box emptied and focused, the end box back to the reference date.
bool PeriodSearchCheck(forms::MaskEdBox& from, forms::MaskEdBox& to, const std::string& title);

// ---- opening a panel and reading its criterion --------------------------------------------------

// The order of the lots in the lots grid: the lots file's order, or the highest lot number first
// (a "Chercher" without a click then searches the highest lot).
enum class LotOrder { RecordOrder, HighestFirst };

// The lots grid of panel 10 with the order the window lists its lots in. It has no default: each
// window names its order (or says it has no lots panel).
class LotTable {
 public:
  LotTable(forms::FlexGrid& lotsGrid, LotOrder lotOrder) : grid(&lotsGrid), order(lotOrder) {}
  static LotTable none() { return LotTable(); }
  forms::FlexGrid* grid = nullptr;
  LotOrder order = LotOrder::RecordOrder;

 private:
  LotTable() = default;
};

// The panels of one window and how that window uses them.
struct SearchPanelSet {
  forms::ControlArray<forms::Frame>& frames;
  forms::ControlArray<forms::TextBox>& text;
  forms::ControlArray<forms::TextBox>& textNb;
  forms::ControlArray<forms::MaskEdBox>* dates = nullptr;  // the period panel 8
  LotTable lots;                                           // the lots panel 10
  forms::ListBox* list = nullptr;                          // the pick list of panel 5
  const char* pickList = nullptr;                          // the reference list panel 5 offers
  bool nationalNoChecked = true;                           // "Chercher" checks the national number
  const char* periodTitle = nullptr;  // "Chercher" checks the period, this title on its message
  bool trimmedCriterion = false;      // the work number and the text are trimmed
};

// Shows `panel` (1, 2, 3, 5, 8 or 10), captioned `caption` unless it is 2 or 10, and makes it
// ready: the focus in its box, the period's end at the reference date, the pick list or the lots
// grid filled.
void OpenSearchPanel(const SearchPanelSet& set, int panel, const std::string& caption);
// The checks of "Chercher" in `panel` the window asks for; false when the entry was refused.
bool SearchPanelCheck(const SearchPanelSet& set, int panel);
// What was typed or picked in `panel`: 1 the country code, a blank and the trimmed national
// number; 2 the work number; 3 the text; 5 the last picked item; 10 the lot picked ("" for any
// other panel).
std::string SearchCriterion(const SearchPanelSet& set, int panel);

// "Recherche" on `column` of `grid`: the title cell of the column becomes current and, when the
// column has a panel, that panel opens captioned with the column's title.
void OpenColumnSearch(const SearchPanelSet& set, forms::FlexGrid& grid, int column, int panel);

// All a "Chercher" in `panel` asks: its criterion, the items picked (panel 5) and the keys of the
// period's two ends.
struct SearchAsked {
  std::string criterion;
  std::vector<std::string> picked;
  std::string startKey, endKey;
};
SearchAsked ReadSearch(const SearchPanelSet& set, int panel);

// ---- comparisons ------------------------------------------------------------------------------

// Key of a date text for the period searches: built from the trimmed text, its last four
// characters, then characters 4 and 5, then 1 and 2 ("" for a blank date; "________" for the
// empty mask, which sorts after every date).
std::string periodKey(const std::string& date);
// Both texts equal once trimmed (whole text, case kept).
bool equalTrimmed(const std::string& a, const std::string& b);
// The trimmed value is one of the (trimmed) picked items.
bool oneOf(const std::string& value, const std::vector<std::string>& items);
// The date lies between the two period keys, both included; a blank date never does.
bool inPeriod(const std::string& startKey, const std::string& endKey, const std::string& date);

// ---- pick lists and the lots grid -------------------------------------------------------------

// Fills `list` (emptied first) with the labels of a reference list as stored, trailing blanks
// included, each with the record's number as item data.
void FillSearchPickList(forms::ListBox& list, const char* relativePath);
// The trimmed texts of the selected items of `list`, in list order.
std::vector<std::string> SelectedItems(const forms::ListBox& list);

// Lays out the 8 titled columns of the lots grid and lists the lots up to the last lot number in
// `order`, leaving out deleted lots and slots never written; rows 1, 3, 5, ... shaded; the first
// row is the current row. With no lot the grid keeps one empty row.
void FillLotGrid(forms::FlexGrid& grid, LotOrder order);
// The lot picked in the lots grid as the animals carry it: "0003 Génisses" (number, a blank, the
// name) of the current row; " " for the empty row of a grid without lots.
std::string LotGridCriterion(const forms::FlexGrid& grid);

}  // namespace ui
