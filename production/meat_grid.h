#pragma once
// The grids of the meat windows, each described by its table of columns: the register of the
// weighings (`Viande.Grid1`, whose layout the selection grid `Viande.Grid2` shares) and the herd
// list for weighings (`Viande_ListeTroupeau.Grid1`, laid out as the register); and the register's
// column settings (Propos/Paramètres/ViandeParamètres.fic: one line of 18 values, 1 shown, 0
// hidden, each governing its column of `MeatSettingsColumns`).
#include <array>
#include <string>
#include <string_view>

#include "forms/forms.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/files.h"
#include "ui/column_settings.h"
#include "ui/grid_columns.h"
#include "ui/print_header.h"

namespace production {

// A register row: the stored bytes of one weighing.
using MeatRow = ui::SlotRow<store::WeighingRecord>;
// The register's columns, one entry per grid column (column 0, hidden, holds the record number;
// column 19, hidden, is left empty): what each shows of a weighing, how it sorts, its search
// panel and its print column.
ui::GridColumns<MeatRow> meatColumns();
// The number of entries of the table (checked against it).
inline constexpr int MeatCols = 20;
// Every column has a name, in the grid's order (a column put in goes with a name put in at the
// same place): the weighing entry reads the selection grid's animals, the register and the herd
// list their rows' numbers, and the settings govern the columns from the national number on.
enum MeatColumn : int {
  MeatRecordNo,  // the weighing's record number; the animal's in a herd-list row
  MeatNationalNo,
  MeatWorkNo,
  MeatName,
  MeatCategory,
  MeatDate,
  MeatGroup,
  MeatLot,
  MeatBirthWeight,
  MeatAge,
  MeatWeight,
  MeatWeightDeviation,
  MeatDailyGain,
  MeatDailyGainDeviation,
  MeatAptitude,
  MeatLevel,
  MeatObservation,
  MeatTargetDate,
  MeatTargetWeight,
  MeatWeighingNo,  // a herd-list row's weighing; empty in the register
};

inline constexpr int MeatSettingsCount = 18;
inline constexpr const char* MeatSettingsFile = "Propos/Paramètres/ViandeParamètres.fic";
using MeatSettings = std::array<int, MeatSettingsCount + 1>;  // index 1..18
inline constexpr ui::ColumnSettingsFile MeatColumnSettings{MeatSettingsFile, MeatSettingsCount};
// The column each value governs, by its name: value k (box k) the k-th, whatever its number in
// the grid.
inline constexpr ui::NamedColumn MeatSettingsColumns[] = {
    ui::Named<MeatNationalNo>("N° national"),
    ui::Named<MeatWorkNo>("N° travail"),
    ui::Named<MeatName>("Nom"),
    ui::Named<MeatCategory>("Catégorie"),
    ui::Named<MeatDate>("Date"),
    ui::Named<MeatGroup>("Grp"),
    ui::Named<MeatLot>("Lot"),
    ui::Named<MeatBirthWeight>("Pds Naiss"),
    ui::Named<MeatAge>("Age"),
    ui::Named<MeatWeight>("Poids"),
    ui::Named<MeatWeightDeviation>("Ecart"),
    ui::Named<MeatDailyGain>("GMQ"),
    ui::Named<MeatDailyGainDeviation>("Ecart"),
    ui::Named<MeatAptitude>("Aptitude"),
    ui::Named<MeatLevel>("Niv."),
    ui::Named<MeatObservation>("Observation"),
    ui::Named<MeatTargetDate>("Date Prév"),
    ui::Named<MeatTargetWeight>("Pds Prév"),
};

// Column widths and alignments (columns 0 and 19 hidden); no clearing, titles or hiding.
void applyMeatLayout(forms::FlexGrid& grid);
// Clears the grid to 2 rows, lays it out and writes the titles of row 0, each centred.
void resetMeatGrid(forms::FlexGrid& grid);
// The 18 values; a missing value counts as shown.
MeatSettings readMeatSettings();
// Width 0 for the column of every value 0; true when one was hidden.
bool hideMeatColumns(forms::FlexGrid& grid, const MeatSettings& values);
// Writes the cells of a register row with one weighing's stored bytes.
void fillMeatRow(forms::FlexGrid& grid, int row, store::Slot slot);
// The printed register: the print columns of the table, of the grid's rows 1 to the last (each
// text whole); a column whose register column the settings hide gets width 0 and empty cells
// (the national number always prints).
ui::PrintTable meatPrintTable(const forms::FlexGrid& grid, const MeatSettings& settings);

// A herd-list row: an animal, the stored bytes of its last weighing (empty when it has none) and
// the date its age is counted to.
struct MeatHerdRow {
  const store::AnimalRecord& animal;
  store::Slot weighing;
  const std::string& refDate;
};
// The herd list's columns: the register's titles, widths and alignments, each showing what the
// animal or its last weighing holds, its sort and its search panel.
ui::GridColumns<MeatHerdRow> meatHerdColumns();
// Writes the cells of a herd-list row.
void fillMeatHerdRow(forms::FlexGrid& grid, int row, const MeatHerdRow& r);

}  // namespace production
