#pragma once
// "Chercher" in a register or a herd list: the rows listed are narrowed to those whose value in the
// searched column meets what that column's panel asks (a further search narrows them again). What
// the windows share is written here:
// - how a value meets the panel: a text, one of the items picked, a date of the period,
// - the pass over the listed rows,
// - the rows found shown in the grid and its lists, or the message that nothing was found.
// Each window keeps its table of searchable columns and how it reads a row's value in each.
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "forms/forms.h"
#include "ui/search_panels.h"

namespace ui {

// How a column's value meets what its panel asks.
enum class Meets {
  Text,           // equal to the criterion once both are trimmed
  Picked,         // one of the items picked; none picked finds nothing
  PickedOrBlank,  // one of the items picked; none picked finds the blank values
  Period,         // a date between the period's two ends, both included; never a blank
  DatedPeriod,    // as Period, and the date is not zero
};

// One searchable column of a window's grid: the panel its "Recherche" opens, how its values meet
// what that panel asks.
struct SearchColumn {
  int column;
  int panel;
  Meets meets = Meets::Text;
};
// The column's entry in the window's table; nullptr for a column without a search.
const SearchColumn* FindSearchColumn(std::span<const SearchColumn> table, int column);
// The panel of `column` in the table; 0 for a column without a search.
int PanelOfSearchColumn(std::span<const SearchColumn> table, int column);

// The test of one "Chercher": whether a value meets what was asked.
class SearchTest {
 public:
  SearchTest(Meets how, SearchAsked asked);
  bool operator()(std::string_view value) const;
  // The value itself when it meets, nullopt when not.
  std::optional<std::string> found(std::string_view value) const;
  const SearchAsked& asked() const { return asked_; }

 private:
  Meets how_;
  SearchAsked asked_;
  std::string criterion_;  // trimmed
};

// The numbers a list holds as its items' data, in list order.
std::vector<int> ListedNumbers(const forms::ListBox& list);

// The order the listed rows are examined in; the rows found keep it.
enum class Examine { LastToFirst, FirstToLast };

// A row found: its number and the value that met the criterion.
struct Found {
  int n;
  std::string value;
};
// Each listed number asked to `find` (its value when the row is found, nullopt when not), in the
// order given.
std::vector<Found> Narrow(std::span<const int> listed, Examine order,
                          const std::function<std::optional<std::string>(int n)>& find);

// What the window shows of the rows found.
struct FoundRows {
  forms::FlexGrid& grid;  // laid out with its titles by the window before the search
  // Writes row `row` of the grid with row `n`; with `deferred`, when the row is first shown (the
  // step keeps what it needs).
  std::function<void(int row, int n)> fillRow = {};
  bool deferred = false;
  // The grid lists the rows from the last found to the first (the list's order when examined from
  // its last row), or in the order found.
  bool lastFoundFirst = true;
  // The lists rebuilt with the rows found (item data the row's number), each in the order found or
  // in the grid's order; the items' texts from `itemText` ("" when not given).
  struct List {
    forms::ListBox* list = nullptr;
    bool gridOrder = false;
  };
  List lists[2] = {};
  std::function<std::string(const Found&)> itemText = {};
  // Nothing found: "<said>" and this text, with the error icon; then `whenNothing`, if given.
  std::string said = {};
  const char* nothingFound = "\r Rien en fichier";
  std::function<void()> whenNothing = {};
  // After showing: the first cell of the first row current, or the panels hidden.
  forms::ControlArray<forms::Frame>* hidePanels = nullptr;
  bool firstCell = false;
};
// Shows the rows found (every other row shaded); false, after saying so, when none was.
bool ShowFound(const std::vector<Found>& found, const FoundRows& rows);

}  // namespace ui
