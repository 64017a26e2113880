#pragma once
// A register's or herd list's columns, described once as a table: one row per grid column, in the
// grid's order, saying its title, width and alignment, the text it shows of a row's record, the key
// a sort orders it by, the search panel its "Recherche" opens and the column it prints as. The grid's
// layout, its rows, its sorts, its searches and its printout are all read from that table, so a
// column is added, moved or dropped by editing its row alone.
#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/convert.h"
#include "base/date_keys.h"
#include "forms/grid.h"
#include "store/column.h"
#include "ui/named_columns.h"
#include "ui/narrowing_search.h"
#include "ui/print_header.h"
#include "ui/search_panels.h"
#include "ui/sorted_list_sort.h"

namespace ui {

// What "Recherche" does on a column: panel 0 for a column without a search.
template <class Row>
struct ColumnSearch {
  int panel = 0;
  Meets meets = Meets::Text;
  // The value compared with what the panel asks; null for the text the column shows.
  std::string (*value)(const Row&) = nullptr;
};

// Where a column prints: a column without a print title is left out of the printout.
struct ColumnPrint {
  const char* title = nullptr;
  int width = 0;  // nominal width, twips
};

// The stored fields a column's cell and sort key read, by their names in the record's table: a
// sort that reads its keys straight from the file decodes only those of each record.
using ColumnFields = std::array<const char*, 3>;

template <class Row>
struct GridColumn {
  const char* title = "";
  int width = 0;  // twips; 0 keeps the column hidden
  forms::Align align = forms::Align::Left;
  std::string (*cell)(const Row&) = nullptr;  // the text shown; null leaves the cell empty
  SortKey (*sortKey)(const Row&) = nullptr;   // null: the rows keep no value to sort by
  ColumnSearch<Row> search = {};
  ColumnPrint print = {};
  ColumnFields fields = {};
  ColumnBox box = {};
};

// The highest settings value a table's boxes keep: the count of values of its settings file.
template <class Row, std::size_t N>
consteval int HighestBoxValue(const GridColumn<Row> (&columns)[N]) {
  int highest = 0;
  for (const GridColumn<Row>& c : columns) highest = c.box.value > highest ? c.box.value : highest;
  return highest;
}
template <class Row, std::size_t N>
consteval std::size_t BoxCount(const GridColumn<Row> (&columns)[N]) {
  std::size_t n = 0;
  for (const GridColumn<Row>& c : columns) n += c.box.value != 0 ? 1 : 0;
  return n;
}
// Whether no two boxes keep the same value.
template <class Row, std::size_t N>
consteval bool BoxValuesDistinct(const GridColumn<Row> (&columns)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (columns[i].box.value != 0 && columns[i].box.value == columns[j].box.value) return false;
  return true;
}
// The columns of a table that a box governs, in the grid's order (the order of their boxes in the
// settings window).
template <const auto& Columns>
consteval auto GovernedColumnsOf() {
  std::array<GovernedColumn, BoxCount(Columns)> governed{};
  std::size_t i = 0;
  for (std::size_t c = 0; c < std::size(Columns); ++c)
    if (Columns[c].box.value != 0) governed[i++] = {static_cast<int>(c), Columns[c].box};
  return governed;
}

template <class Row>
using GridColumns = std::span<const GridColumn<Row>>;

// Empties the grid to its title row and one blank row, with one column per entry of the table:
// its width, alignment and title.
template <class Row>
void LayOutGrid(forms::FlexGrid& grid, GridColumns<Row> columns) {
  const int n = static_cast<int>(columns.size());
  grid.clear();
  grid.setCols(n);
  grid.setRows(2);
  for (int c = 0; c < n; ++c) {
    const GridColumn<Row>& column = columns[static_cast<std::size_t>(c)];
    grid.setColWidth(c, column.width);
    grid.setColAlignment(c, column.align);
    grid.setTextMatrix(0, c, column.title);
  }
}

// Writes every cell of grid row `row` with the record's texts.
template <class Row>
void FillGridRow(forms::FlexGrid& grid, int row, GridColumns<Row> columns, const Row& r) {
  for (std::size_t c = 0; c < columns.size(); ++c)
    grid.setTextMatrix(row, static_cast<int>(c), columns[c].cell ? columns[c].cell(r) : std::string());
}

// The key of column `col` for a sort; absent (kept after the others) for a column without a key.
template <class Row>
SortKey ColumnSortKey(GridColumns<Row> columns, int col, const Row& r) {
  if (col < 0 || col >= static_cast<int>(columns.size())) return {"", true};
  const GridColumn<Row>& column = columns[static_cast<std::size_t>(col)];
  return column.sortKey ? column.sortKey(r) : SortKey{"", true};
}

// The search of column `col`; nullptr for a column without one.
template <class Row>
const ColumnSearch<Row>* SearchOfColumn(GridColumns<Row> columns, int col) {
  if (col < 0 || col >= static_cast<int>(columns.size())) return nullptr;
  const ColumnSearch<Row>& search = columns[static_cast<std::size_t>(col)].search;
  return search.panel != 0 ? &search : nullptr;
}

// The panel "Recherche" opens on column `col`; 0 for none.
template <class Row>
int ColumnSearchPanel(GridColumns<Row> columns, int col) {
  const ColumnSearch<Row>* search = SearchOfColumn(columns, col);
  return search ? search->panel : 0;
}

// The value column `col` is searched on in a record (the text it shows unless it says otherwise).
template <class Row>
std::string SearchedValue(GridColumns<Row> columns, int col, const Row& r) {
  const GridColumn<Row>& column = columns[static_cast<std::size_t>(col)];
  if (column.search.value) return column.search.value(r);
  return column.cell ? column.cell(r) : std::string();
}

// The printed columns in the grid's order, their titles in row 0 and the grid's rows 1 to the last
// (each text whole: the printed table widens a column to hold its texts).
PrintTable PrintedColumns(const forms::FlexGrid& grid, std::span<const ColumnPrint> prints,
                          std::span<const int> sources);
template <class Row>
PrintTable PrintedColumns(const forms::FlexGrid& grid, GridColumns<Row> columns) {
  std::vector<ColumnPrint> prints;
  std::vector<int> sources;
  for (std::size_t c = 0; c < columns.size(); ++c)
    if (columns[c].print.title) {
      prints.push_back(columns[c].print);
      sources.push_back(static_cast<int>(c));
    }
  return PrintedColumns(grid, prints, sources);
}

// The common ways a column shows a field of its record and orders it, named by the field:
// `CellText<&R::Name>` shows the text trimmed, `CellNumber<&R::WorkNo>` the number in digits,
// `TextKey` orders the trimmed text, `NumberKey` a number or the number a text holds, `dateKey`
// a date "dd/mm/yyyy" (a row without a date is kept after the others).
template <auto Field, class Row>
std::string CellText(const Row& r) {
  return base::trim(r.*Field);
}
template <auto Field, class Row>
std::string CellNumber(const Row& r) {
  return std::to_string(r.*Field);
}
template <auto Field, class Row>
SortKey TextKey(const Row& r) {
  return {base::trim(r.*Field)};
}
template <auto Field, class Row>
SortKey NumberKey(const Row& r) {
  const auto& v = r.*Field;
  if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(v)>>)
    return {base::format(static_cast<double>(v), "0000")};
  else
    return {base::format(base::val(v), "0000")};
}
template <auto Field, class Row>
SortKey DateKey(const Row& r) {
  const auto& v = r.*Field;
  if (base::val(v) > 0) return {base::periodKey(base::trim(v))};
  return {"", true};
}

// A register that reads its rows straight from the stored records describes its columns on a
// `SlotRow<R>`: the bytes of one record of type R as its file holds them (a slot of at least the
// record's length). Its columns name the field they read; only that field is read.
//   {"Nom", 1700, forms::Align::Left, ui::slotText<M, "Name">, ui::slotTextKey<M, "Name">},
template <class R>
struct SlotRow {
  store::Slot slot;
};

// A field's name given as a template argument: `SlotText<M, "Name">`.
template <std::size_t N>
struct FieldName {
  char name[N];
  constexpr FieldName(const char (&chars)[N]) {  // NOLINT(google-explicit-constructor): a literal
    for (std::size_t i = 0; i < N; ++i) name[i] = chars[i];
  }
};

// The column of R named `Name`, found once.
template <class R, FieldName Name>
const store::Column<R>& SlotColumn() {
  static const store::Column<R> column(Name.name);
  return column;
}

// A text field trimmed; a 16- or 32-bit number field in digits.
template <class R, FieldName Name>
std::string SlotText(const SlotRow<R>& r) {
  const store::Column<R>& column = SlotColumn<R, Name>();
  if (column.kind() == store::FieldKind::Int16) return std::to_string(column.int16(r.slot));
  if (column.kind() == store::FieldKind::Int32) return std::to_string(column.int32(r.slot));
  std::string scratch;
  return std::string(column.trimmed(r.slot, scratch));
}
// Orders a field's text trimmed.
template <class R, FieldName Name>
SortKey SlotTextKey(const SlotRow<R>& r) {
  return {SlotText<R, Name>(r)};
}
// Orders a number field, or the number a text field holds.
template <class R, FieldName Name>
SortKey SlotNumberKey(const SlotRow<R>& r) {
  return {base::format(base::val(SlotText<R, Name>(r)), "0000")};
}
// Orders a date field "dd/mm/yyyy"; a row without a date is kept after the others.
template <class R, FieldName Name>
SortKey SlotDateKey(const SlotRow<R>& r) {
  const std::string date = SlotText<R, Name>(r);
  if (base::val(date) > 0) return {base::periodKey(date)};
  return {"", true};
}

}  // namespace ui
