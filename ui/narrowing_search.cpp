/*
 * Searches a list of record numbers and shows what remains. A SearchTest decides whether one value
 * meets what was asked, Narrow runs a finder over the numbers in the chosen order, and ShowFound
 * puts the results into the grid and the lists behind it. Those lists carry the numbers as item
 * data, which is what ListedNumbers reads, so a result can be searched again.
 */
#include "ui/narrowing_search.h"

#include <algorithm>
#include <utility>

#include "base/convert.h"
#include "base/date_keys.h"
#include "ui/grid_shading.h"
#include "ui/save_failure.h"

namespace ui {

namespace {

std::string_view TrimmedView(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  // Strips spaces without copying: for "  ab " first is 2 and the last is 3, giving a length of 2.
  return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

}  // namespace

const SearchColumn* FindSearchColumn(std::span<const SearchColumn> table, int column) {
  for (const auto& c : table)
    if (c.column == column) return &c;
  return nullptr;
}

int PanelOfSearchColumn(std::span<const SearchColumn> table, int column) {
  const SearchColumn* c = FindSearchColumn(table, column);
  return c ? c->panel : 0;
}

// Members are initialised in their order of declaration, so asked_ must stay declared before
// criterion_, which reads it.
SearchTest::SearchTest(Meets how, SearchAsked asked)
    : how_(how), asked_(std::move(asked)), criterion_(base::trim(asked_.criterion)) {}

bool SearchTest::operator()(std::string_view value) const {
  switch (how_) {
    case Meets::Text: return TrimmedView(value) == criterion_;
    case Meets::Picked:
    case Meets::PickedOrBlank: {
      const std::string_view v = TrimmedView(value);
      // With nothing picked, PickedOrBlank accepts blank values only and Picked accepts none.
      if (asked_.picked.empty()) return how_ == Meets::PickedOrBlank && v.empty();
      return std::any_of(asked_.picked.begin(), asked_.picked.end(),
                         [v](const std::string& item) { return TrimmedView(item) == v; });
    }
    case Meets::Period:
    case Meets::DatedPeriod: {
      // DatedPeriod first requires a value that reads as a number above 0; Period goes straight to
      // the key.
      if (how_ == Meets::DatedPeriod && !(base::val(value) > 0)) return false;
      const std::string key = base::periodKey(value);
      // Both ends belong to the period. Keys are compared as text, and a value without a key never
      // matches.
      return !key.empty() && asked_.startKey <= key && key <= asked_.endKey;
    }
  }
  return false;
}

std::optional<std::string> SearchTest::found(std::string_view value) const {
  if (!(*this)(value)) return std::nullopt;
  // Returned as it was given, blanks included, although the test ignored them.
  return std::string(value);
}

std::vector<int> ListedNumbers(const forms::ListBox& list) {
  std::vector<int> numbers;
  numbers.reserve(static_cast<std::size_t>(list.listCount()));
  for (int i = 0; i < list.listCount(); ++i) numbers.push_back(list.itemData(i));
  return numbers;
}

std::vector<Found> Narrow(std::span<const int> listed, Examine order,
                          const std::function<std::optional<std::string>(int n)>& find) {
  std::vector<Found> found;
  auto examine = [&](int n) {
    if (auto value = find(n)) found.push_back({n, std::move(*value)});
  };
  if (order == Examine::LastToFirst)
    std::for_each(listed.rbegin(), listed.rend(), examine);
  else
    std::for_each(listed.begin(), listed.end(), examine);
  return found;
}

bool ShowFound(const std::vector<Found>& found, const FoundRows& rows) {
  if (found.empty()) {
    // Returns before the grid and the lists are touched here, so they keep their earlier rows
    // unless whenNothing changes them.
    NothingInFile(rows.said + rows.nothingFound);
    if (rows.whenNothing) rows.whenNothing();
    return false;
  }
  const int count = static_cast<int>(found.size());
  // The number shown on grid row `row` (1 to count).
  auto foundAt = [&rows, count](int row) {
    // With 3 found and the last first, row 1 takes index 2 and row 3 index 0; otherwise row 1
    // takes index 0.
    return static_cast<std::size_t>(rows.lastFoundFirst ? count - row : row - 1);
  };
  forms::FlexGrid& grid = rows.grid;
  // One more than the count, because row 0 is not filled from the results.
  grid.setRows(count + 1);
  if (rows.deferred) {
    // A copy of the numbers, as rows may be filled after found is gone. Entry 0 stays unused so
    // that a grid row is its own index.
    std::vector<int> shown(static_cast<std::size_t>(count) + 1);
    for (int row = 1; row <= count; ++row) shown[static_cast<std::size_t>(row)] = found[foundAt(row)].n;
    grid.deferRows(1, count, [fill = rows.fillRow, shown = std::move(shown)](int row) {
      fill(row, shown[static_cast<std::size_t>(row)]);
    });
  } else {
    for (int row = 1; row <= count; ++row) rows.fillRow(row, found[foundAt(row)].n);
  }
  for (const auto& [list, gridOrder] : rows.lists) {
    if (!list) continue;
    list->clear();
    for (int k = 1; k <= count; ++k) {
      // In grid order, list item k - 1 stands for grid row k; otherwise the list keeps the order
      // in which the numbers were found.
      const Found& f = found[gridOrder ? foundAt(k) : static_cast<std::size_t>(k - 1)];
      list->addItem(rows.itemText ? rows.itemText(f) : std::string());
      list->setItemData(list->newIndex(), f.n);
    }
  }
  ShadeAlternateRows(grid, 1);
  if (rows.firstCell) {
    grid.setRow(1);
    grid.setCol(1);
  }
  if (rows.hidePanels) HideSearchPanels(*rows.hidePanels);
  return true;
}

}  // namespace ui
