#pragma once
// The names of a grid's columns. A column that other code reads, or that a settings value governs,
// is known by a name (an enumerator giving its number in the grid) rather than by its number, and
// each name is held to its column's title when the program is compiled:
//   static_assert(ui::NamesMatchTitles(Columns, {ui::Named<HerdNationalNo>("N° national"), ...}));
// A row put in before a named column then asks for the names to follow; until they do, the compiler
// stops on a call to `ui::ColumnTitleDiffersFromItsName` whose template argument is the name that
// fails (`[with auto Name = health::RegisterObservation]`).
#include <initializer_list>
#include <iterator>
#include <span>
#include <string_view>

namespace ui {

// Never constant: a check that calls it fails, and the compiler names `Name` in its message.
template <auto Name>
void ColumnTitleDiffersFromItsName() {}

// A column known by its name: its number, the title its column must have, and how a check on it
// fails.
struct NamedColumn {
  int col = 0;
  std::string_view title;
  void (*differs)() = nullptr;
};

// The column named `Name`, which must be titled `title`.
template <auto Name>
consteval NamedColumn Named(std::string_view title) {
  return {static_cast<int>(Name), title, &ColumnTitleDiffersFromItsName<Name>};
}

// The box of the register's column settings window that shows or hides the column: the value of
// the settings file it keeps and its caption. Value 0: no box, the column is always shown.
struct ColumnBox {
  int value = 0;
  const char* caption = "";
};

// A column a settings box governs (`ui::GovernedColumnsOf`): its number in the grid and its box.
struct GovernedColumn {
  int col = 0;
  ColumnBox box;
};

// True when every name's column is in the table and has the name's title; a name that fails stops
// the compiler on it.
template <class Table>
constexpr bool NamesMatchTitles(const Table& columns, std::span<const NamedColumn> names) {
  for (const NamedColumn& n : names) {
    const bool inTable = n.col >= 0 && static_cast<std::size_t>(n.col) < std::size(columns);
    if (!inTable || std::string_view(columns[static_cast<std::size_t>(n.col)].title) != n.title) {
      n.differs();
      return false;
    }
  }
  return true;
}
// Never constant: a name looked up by a title that no column or several columns have stops the
// compiler on it.
inline void NoColumnHasThisTitleOnce() {}

// The number of the one column titled `title`: a name that follows its column wherever rows are
// put in (`inline constexpr int EventLot = ui::ColumnTitled(EventColumnTable, "Lot");`).
template <class Table>
consteval int ColumnTitled(const Table& columns, std::string_view title) {
  int found = -1;
  for (std::size_t c = 0; c < std::size(columns); ++c)
    if (std::string_view(columns[c].title) == title) {
      if (found >= 0) NoColumnHasThisTitleOnce();
      found = static_cast<int>(c);
    }
  if (found < 0) NoColumnHasThisTitleOnce();
  return found;
}

template <class Table>
constexpr bool NamesMatchTitles(const Table& columns, std::initializer_list<NamedColumn> names) {
  return NamesMatchTitles(columns, std::span<const NamedColumn>(names.begin(), names.size()));
}

}  // namespace ui
