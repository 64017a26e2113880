/*
 * Describes the weighing register and the herd list as two constant tables, one entry per grid
 * column, holding the title, width, alignment, cell function, sort key and search of each. The
 * register's cells read the stored bytes of a weighing; the herd list's read an animal and borrow
 * the register's cell functions for its last weighing. Compile-time checks tie both tables to each
 * other and to the column names, and the functions at the end pass a table to the shared grid
 * helpers. The only state is in the grids and settings the caller hands over.
 */
#include "production/meat_grid.h"

#include <string_view>

#include "base/convert.h"
#include "base/date_keys.h"
#include "ui/animal_list.h"

namespace production {

namespace {

using W = store::WeighingRecord;
using ui::SlotDateKey, ui::SlotNumberKey, ui::SlotText, ui::SlotTextKey;
constexpr auto L = forms::Align::Left, C = forms::Align::Center;

// The work number is searched with its four digits.
std::string fourDigitWorkNo(const MeatRow& r) {
  // Work number 42 is searched as "0042", while the column sorts on the number itself.
  return base::format(ui::SlotColumn<W, "WorkNo">().int16(r.slot), "0000");
}
// The age of each weighing, a bare number of days, ordered by its days.
ui::SortKey ageKey(const MeatRow& r) { return ui::AgeSortKey(ui::SlotColumn<W, "AgeDays">().int16(r.slot)); }

// The first number is the search panel. Period serves both date columns, so the weighing date and
// the forecast date share panel 8.
constexpr ui::ColumnSearch<MeatRow> Picked{5, ui::Meets::Picked}, Lots{10}, Period{8, ui::Meets::Period};

// title, width, alignment, cell, sort key, search (panel, match, value), print (title, width)
constexpr ui::GridColumn<MeatRow> RegisterColumns[] = {
    {"", 0, L, SlotText<W, "RecNo">},
    {"N° national",
     1800,
     L,
     SlotText<W, "ShownNationalNo">,
     SlotTextKey<W, "ShownNationalNo">,
     {1},
     {"N° national", 1800}},
    {"N° travail",
     500,
     L,
     SlotText<W, "WorkNo">,
     SlotNumberKey<W, "WorkNo">,
     {2, ui::Meets::Text, fourDigitWorkNo},
     {"N° tra", 500}},
    {"Nom", 1800, L, SlotText<W, "Name">, SlotTextKey<W, "Name">, {3}},
    {"Catégorie", 1800, L, SlotText<W, "Category">, SlotTextKey<W, "Category">, Picked, {"Catégorie", 1800}},
    {"Date", 1000, C, SlotText<W, "WeighingDate">, SlotDateKey<W, "WeighingDate">, Period, {"Date", 1000}},
    {"Grp", 500, C, SlotText<W, "GroupSize">, SlotNumberKey<W, "GroupSize">, {}, {"Grp", 500}},
    {"Lot", 1800, C, SlotText<W, "Lot">, SlotTextKey<W, "Lot">, Lots, {"Lot", 1800}},
    {"Pds Naiss",
     700,
     C,
     SlotText<W, "BirthWeight">,
     SlotNumberKey<W, "BirthWeight">,
     {},
     {"Pds Naiss", 700}},
    {"Age", 700, C, SlotText<W, "AgeDays">, ageKey, {}, {"Age", 700}},
    {"Poids", 700, C, SlotText<W, "Weight">, SlotNumberKey<W, "Weight">, {}, {"Poids", 700}},
    {"Ecart",
     700,
     C,
     SlotText<W, "WeightDeviation">,
     SlotNumberKey<W, "WeightDeviation">,
     {},
     {"Ecart", 700}},
    {"GMQ", 700, C, SlotText<W, "DailyGain">, SlotNumberKey<W, "DailyGain">, {}, {"GMQ", 700}},
    {"Ecart",
     700,
     C,
     SlotText<W, "DailyGainDeviation">,
     SlotNumberKey<W, "DailyGainDeviation">,
     {},
     {"Ecart", 700}},
    {"Aptitude", 1800, C, SlotText<W, "Aptitude">, SlotTextKey<W, "Aptitude">, {}, {"Aptitude", 1800}},
    {"Niv.", 500, C, SlotText<W, "Level">, SlotNumberKey<W, "Level">, {}, {"Niv.", 500}},
    {"Observation",
     2000,
     C,
     SlotText<W, "Observation">,
     SlotTextKey<W, "Observation">,
     {},
     {"Observation", 1800}},
    {"Date Prév", 1000, C, SlotText<W, "TargetWeightDate">, SlotDateKey<W, "TargetWeightDate">, Period},
    {"Pds Prév", 700, C, SlotText<W, "TargetWeight">, SlotNumberKey<W, "TargetWeight">},
    {"", 0, L}};

// A new column needs an entry at the same place in both tables, a name in MeatColumn and a higher
// MeatCols; an entry added to one table alone stops the build.
static_assert(std::size(RegisterColumns) == MeatCols, "MeatCols counts the register's columns");

// Every name held to its column's title: those the settings govern and the two hidden ones.
static_assert(ui::NamesMatchTitles(RegisterColumns, MeatSettingsColumns));
// The first and last columns have no title and are outside the settings, so they are checked
// apart, against an empty title.
static_assert(ui::NamesMatchTitles(RegisterColumns,
                                   {ui::Named<MeatRecordNo>(""), ui::Named<MeatWeighingNo>("")}));
static_assert(std::size(MeatSettingsColumns) == MeatSettingsCount, "every value governs a column");

// ---- the herd list ------------------------------------------------------------------------------

using H = MeatHerdRow;

std::string animalNo(const H& r) { return std::to_string(r.animal.RecNo); }
std::string nationalNo(const H& r) { return store::shownNationalNo(r.animal); }
// The zeros matter for sorting as well, since keyOf orders by this text: "0009" comes before
// "0010", where "9" would come after "10".
std::string workNo(const H& r) { return base::format(r.animal.WorkNo, "0000"); }
template <auto Field>
std::string animal(const H& r) {
  // The field is a template argument, so each use is a plain function the column table can hold.
  return base::trim(r.animal.*Field);
}
// The age counted from the birth date.
std::string age(const H& r) {
  // A birth date that yields no age leaves the cell blank, unlike ageFromBirth, which counts it as
  // 0.
  const auto days = base::ageDays(r.animal.BirthDate, r.refDate);
  return days ? ui::AgeText(*days) : std::string();
}
// A field of the last weighing: blank for an animal never weighed.
template <ui::FieldName Name>
std::string weighing(const H& r) {
  // Wrapping the slot as a register row reuses the register's cell function, so a weighing reads
  // the same in both grids. The empty test comes first because an animal without a weighing has no
  // bytes to read.
  return r.weighing.empty() ? std::string() : SlotText<W, Name>(MeatRow{r.weighing});
}
// The identity columns order the list; the other columns keep its order.
template <std::string (*Cell)(const H&)>
ui::SortKey keyOf(const H& r) {
  // The key is the text the cell shows, so the order follows what the user sees. Columns given
  // nullptr or no key here have no sort of their own.
  return {Cell(r)};
}

// Same panels as the register's category and lot, but the category matches with PickedOrBlank
// instead of Picked. In the table, nullptr fills the sort key's place so that a search can follow
// it.
constexpr ui::ColumnSearch<H> HerdCategory{5, ui::Meets::PickedOrBlank}, HerdLots{10};

// The register's titles, widths and alignments; cell, sort key, search (panel, match)
constexpr ui::GridColumn<H> HerdColumns[] = {
    {"", 0, L, animalNo},
    {"N° national", 1800, L, nationalNo, keyOf<nationalNo>, {1}},
    {"N° travail", 500, L, workNo, keyOf<workNo>, {2}},
    {"Nom", 1800, L, animal<&store::AnimalRecord::Name>, keyOf<animal<&store::AnimalRecord::Name>>, {3}},
    {"Catégorie", 1800, L, animal<&store::AnimalRecord::Category>, nullptr, HerdCategory},
    {"Date", 1000, C, weighing<"WeighingDate">},
    {"Grp", 500, C, weighing<"GroupSize">},
    {"Lot", 1800, C, animal<&store::AnimalRecord::Lot>, nullptr, HerdLots},
    {"Pds Naiss", 700, C, animal<&store::AnimalRecord::BirthWeight>},
    {"Age", 700, C, age},
    {"Poids", 700, C, weighing<"Weight">},
    {"Ecart", 700, C, weighing<"WeightDeviation">},
    {"GMQ", 700, C, weighing<"DailyGain">},
    {"Ecart", 700, C, weighing<"DailyGainDeviation">},
    {"Aptitude", 1800, C, weighing<"Aptitude">},
    {"Niv.", 500, C, weighing<"Level">},
    {"Observation", 2000, C, weighing<"Observation">},
    {"Date Prév", 1000, C, weighing<"TargetWeightDate">},
    {"Pds Prév", 700, C, weighing<"TargetWeight">},
    {"", 0, L, weighing<"RecNo">}};

// The herd list is laid out as the register: the same titles, widths and alignments.
constexpr bool sameLayout() {
  // Compared first, because the loop below indexes the register's table with the herd list's
  // count.
  if (std::size(HerdColumns) != std::size(RegisterColumns)) return false;
  // Titles are compared as string_view, by their characters; comparing the bare pointers would
  // compare addresses.
  for (std::size_t c = 0; c < std::size(HerdColumns); ++c)
    if (std::string_view(HerdColumns[c].title) != RegisterColumns[c].title ||
        HerdColumns[c].width != RegisterColumns[c].width || HerdColumns[c].align != RegisterColumns[c].align)
      return false;
  return true;
}
// The MeatColumn numbers are used for both grids, so a column moved in one table alone would make
// them point at the wrong cells in the other.
static_assert(sameLayout(), "the herd list shows the register's columns");

}  // namespace

// The table lasts as long as the program, so the columns handed out stay valid for any caller.
ui::GridColumns<MeatRow> meatColumns() { return RegisterColumns; }

// Writes the table's width to every column, which also brings back columns hidden by the settings:
// call hideMeatColumns after it, not before.
void applyMeatLayout(forms::FlexGrid& grid) {
  const ui::GridColumns<MeatRow> columns = meatColumns();
  const int n = static_cast<int>(columns.size());
  if (grid.cols() != n) grid.setCols(n);
  for (int c = 0; c < n; ++c) {
    grid.setColWidth(c, columns[static_cast<std::size_t>(c)].width);
    grid.setColAlignment(c, columns[static_cast<std::size_t>(c)].align);
  }
}

void resetMeatGrid(forms::FlexGrid& grid) {
  ui::LayOutGrid(grid, meatColumns());
  // Needs the layout done first, since it goes by the grid's own column count. It centres row 0
  // alone, so a left-aligned column such as the name keeps its alignment in the rows below.
  for (int c = 0; c < grid.cols(); ++c) grid.setCellAlign(0, c, forms::Align::Center);
}

MeatSettings readMeatSettings() {
  // The zeros are only a starting state. As 0 means hidden, a missing value counts as shown only
  // because ReadColumnSettings makes it so.
  MeatSettings v{};
  ui::ReadColumnSettings(MeatColumnSettings, v);
  return v;
}

bool hideMeatColumns(forms::FlexGrid& grid, const MeatSettings& values) {
  // Columns are found by name through MeatSettingsColumns, so value 1 governs the national number
  // and value 18 the forecast weight; the two untitled columns are never touched by a setting.
  return ui::HideGovernedColumns(grid, values, 1, MeatSettingsColumns);
}

// The bytes are passed on undecoded, and each cell function picks its own field out of them.
void fillMeatRow(forms::FlexGrid& grid, int row, store::Slot slot) {
  ui::FillGridRow(grid, row, meatColumns(), MeatRow{slot});
}

ui::GridColumns<MeatHerdRow> meatHerdColumns() { return HerdColumns; }

// The row holds references to the animal and the reference date, so both must outlive the call; a
// temporary date string kept in a stored row would dangle.
void fillMeatHerdRow(forms::FlexGrid& grid, int row, const MeatHerdRow& r) {
  ui::FillGridRow(grid, row, meatHerdColumns(), r);
}

}  // namespace production
