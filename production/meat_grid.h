#pragma once
// The 20-column layout shared by the meat register, its selection grid and the herd list for
// weighings, and the register's column settings (Propos/Paramètres/ViandeParamètres.fic: one
// line of 18 values, 1 shown, 0 hidden, value k for column k).
#include <array>

#include "forms/forms.h"
#include "store/files.h"
#include "ui/column_settings.h"
#include "ui/print_header.h"

namespace store {
struct WeighingRecord;
}

namespace production {

inline constexpr int MeatCols = 20;
inline constexpr int MeatSettingsCount = 18;
inline constexpr const char* MeatSettingsFile = "Propos/Paramètres/ViandeParamètres.fic";
using MeatSettings = std::array<int, MeatSettingsCount + 1>;  // index 1..18
inline constexpr ui::ColumnSettingsFile MeatColumnSettings{MeatSettingsFile, MeatSettingsCount};

// Column widths and alignments (columns 0 and 19 hidden); no clearing, titles or hiding.
void applyMeatLayout(forms::FlexGrid& grid);
// Clears the grid to 2 rows, lays it out and writes the titles of row 0.
void resetMeatGrid(forms::FlexGrid& grid);
// The 18 values; a missing value counts as shown.
MeatSettings readMeatSettings();
// Width 0 for every column whose value is 0; true when one was hidden.
bool hideMeatColumns(forms::FlexGrid& grid, const MeatSettings& values);
// Writes columns 0 to 18 of a register row with one weighing (texts trimmed, numbers in digits).
void fillRegisterRow(forms::FlexGrid& grid, int row, const store::WeighingRecord& w);
// The printed register: 15 columns of the grid's rows 1 to the last, each cell cut to its
// column's characters; a column whose register column the settings hide gets width 0 (the
// national number always prints).
ui::PrintTable meatPrintTable(const forms::FlexGrid& grid, const MeatSettings& settings);

}  // namespace production
