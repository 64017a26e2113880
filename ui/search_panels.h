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
// - the pick list of a reference list or of an address book, and the lots grid `Grid10`,
// - the panels of choices (sex, destination, herd type) and the age panel of the animal lists,
// - SearchPanels: all ten panels of the animal lists built at once, with their controls.
// Which panel opens for which column, and what each column compares, stays with each window.
#include <array>
#include <functional>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "forms/forms.h"
#include "store/address_books.h"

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
// A panel of choices: its option buttons `options(0..)`, one a line from `top`, `step` apart,
// captioned in order; the first is chosen.
void AddOptionPanel(forms::Frame& panel, forms::ControlArray<forms::OptionButton>& options,
                    std::span<const char* const> captions, int top, int step, int width);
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

// A panel of choices (its number and its option buttons): "Chercher" reads the chosen caption.
struct OptionPanel {
  int panel = 0;
  forms::ControlArray<forms::OptionButton>* options = nullptr;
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
  const store::AddressBookFiles* pickBook = nullptr;  // panel 5 offers this book's titles instead
  std::span<const OptionPanel> options = {};          // the panels of choices
  // The age panel 9: its unit (years, months, days) and the bounds TextNb(9) and TextNb(10).
  forms::ControlArray<forms::OptionButton>* ageUnits = nullptr;
};

// Shows `panel`, captioned `caption` unless it is 2, 10, a panel of choices or the age panel
// (those keep their own captions), and makes it ready: the focus in its box, the period's end at
// the reference date, the pick list or the lots grid filled.
void OpenSearchPanel(const SearchPanelSet& set, int panel, const std::string& caption);
// The checks of "Chercher" in `panel` the window asks for; false when the entry was refused.
bool SearchPanelCheck(const SearchPanelSet& set, int panel);
// What was typed or picked in `panel`: 1 the country code, a blank and the trimmed national
// number; 2 the work number; 3 the text; 5 the last picked item; 10 the lot picked; a panel of
// choices the chosen caption ("" for any other panel).
std::string SearchCriterion(const SearchPanelSet& set, int panel);

// "Recherche" on `column` of `grid`: the title cell of the column becomes current and, when the
// column has a panel, that panel opens captioned with the column's title.
void OpenColumnSearch(const SearchPanelSet& set, forms::FlexGrid& grid, int column, int panel);

// All a "Chercher" in `panel` asks: its criterion, the items picked (panel 5), the keys of the
// period's two ends and the age bounds in days (panel 9: a year counts 360 days, a month 30.5; no
// upper bound is 7200 days).
struct SearchAsked {
  std::string criterion;
  std::vector<std::string> picked;
  std::string startKey, endKey;
  double lowerDays = 0, upperDays = 0;
};
SearchAsked ReadSearch(const SearchPanelSet& set, int panel);

// ---- comparisons ------------------------------------------------------------------------------

// Both texts equal once trimmed (whole text, case kept).
bool EqualTrimmed(const std::string& a, const std::string& b);
// The trimmed value is one of the (trimmed) picked items.
bool OneOf(const std::string& value, const std::vector<std::string>& items);
// The date lies between the two period keys, both included; a blank date never does.
bool InPeriod(const std::string& startKey, const std::string& endKey, const std::string& date);

// ---- pick lists and the lots grid -------------------------------------------------------------

// Fills `list` (emptied first) with the labels of a reference list as stored, trailing blanks
// included, each with the record's number as item data.
void FillSearchPickList(forms::ListBox& list, const char* relativePath);
// Fills `list` (emptied first) with the trimmed titles of the cards of an address book.
void FillBookPickList(forms::ListBox& list, const store::AddressBookFiles& book);
// The trimmed texts of the selected items of `list`, in list order.
std::vector<std::string> SelectedItems(const forms::ListBox& list);

// Lays out the 8 titled columns of the lots grid and lists the lots up to the last lot number in
// `order`, leaving out deleted lots and slots never written; rows 1, 3, 5, ... shaded; the first
// row is the current row. With no lot the grid keeps one empty row.
void FillLotGrid(forms::FlexGrid& grid, LotOrder order);
// The lot picked in the lots grid as the animals carry it: "0003 Génisses" (number, a blank, the
// name) of the current row; " " for the empty row of a grid without lots.
std::string LotGridCriterion(const forms::FlexGrid& grid);

// ---- the ten panels of the animal lists --------------------------------------------------------

// Where a window puts its panels 1 to 10, in that order.
using SearchPanelLayout = std::array<SearchPanelPlace, 10>;
// Where the animal register and the herd's movements register put them.
inline constexpr SearchPanelLayout RegisterSearchPanelLayout{{{1, 1320, 960, 3855, 975},
                                                              {2, 2160, 1200, 3855, 975},
                                                              {3, 3000, 1440, 4815, 975},
                                                              {4, 3720, 1800, 1935, 3135},
                                                              {5, 5760, 2280, 2895, 4215},
                                                              {6, 6600, 1320, 3735, 1455},
                                                              {7, 7080, 2640, 3735, 1455},
                                                              {8, 5760, 3960, 4575, 1455},
                                                              {9, 9480, 1560, 3975, 2055},
                                                              {10, 960, 4560, 11295, 3975}}};

// The names and first indexes of the period panel's labels (" Du", " au") and of the age panel's
// labels (" De", " à").
struct SearchPanelLabels {
  const char* period = "LabelRecherche";
  int periodFirst = 0;
  const char* age = "LabelRecherche";
  int ageFirst = 2;
};

// The panel a column of a list opens (0: none) and, for panel 5, what its pick list offers.
struct ColumnPanel {
  int panel = 0;
  const char* pickList = nullptr;
  const store::AddressBookFiles* pickBook = nullptr;
};
using ColumnPanels = ColumnPanel (*)(int column);

// The ten panels: 1 national number, 2 work number, 3 text, 4 sex, 5 pick list, 6 destination,
// 7 herd type, 8 period, 9 age, 10 lots.
class SearchPanels {
 public:
  // Adds the panels to `form`, hidden, at the places given; the lots grid lists the lots in
  // `lotOrder`; `columns` tells the panel of each column of the window's list.
  SearchPanels(forms::Form& form, const SearchPanelLayout& places, LotOrder lotOrder, ColumnPanels columns,
               const SearchPanelLabels& labels = {});
  // `chercher` and `fermer` are the window's handlers of the buttons (given the button's index);
  // `calendar` opens the window's calendar for period box 0 or 1.
  void wire(const std::function<void(int)>& chercher, const std::function<void(int)>& fermer,
            std::function<void(int)> calendar);

  forms::ControlArray<forms::Frame> FrameRecherche;
  forms::ControlArray<forms::CommandButton> CommandChercher;
  forms::ControlArray<forms::CommandButton> CommandFermer;
  forms::ControlArray<forms::TextBox> Text;
  forms::ControlArray<forms::TextBox> TextNb;
  // Boxes 0 and 1: the period; a window may add its own boxes to the array (with the same
  // behaviours through wireDateBox).
  forms::ControlArray<forms::MaskEdBox> MaskEdBoxDate;
  forms::ControlArray<forms::CommandButton> CommandDate8;
  forms::ControlArray<forms::Label> LabelPeriod;
  forms::ControlArray<forms::Label> LabelAge;
  forms::ControlArray<forms::OptionButton> Option4;
  forms::ControlArray<forms::OptionButton> Option6;
  forms::ControlArray<forms::OptionButton> Option7;
  forms::ControlArray<forms::OptionButton> Option9;
  forms::ListBox& ListeRecherches;
  forms::FlexGrid& Grid10;

  // "Recherche" for `column` of `grid`: the title cell becomes current, the pick list is emptied,
  // and the column's panel (if any) is shown and prepared.
  void open(forms::FlexGrid& grid, int column);
  // "X": every panel hidden.
  void hide();
  // The check of the panel whose "Chercher" was pressed; false (after telling) stops the search.
  bool check(int index);
  // What the panel of `column` asks; nullopt for a column without one.
  std::optional<SearchAsked> criterion(int column);

  // The date box behaviours (leaving checks the date, Enter moves on, Backspace empties).
  void wireDateBox(int index);

 private:
  SearchPanelSet panelSet(const ColumnPanel& column = {});
  LotOrder lotOrder_;
  ColumnPanels columns_;
  std::array<OptionPanel, 3> options_;
  std::function<void(int)> calendar_;
};

}  // namespace ui
