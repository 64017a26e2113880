#pragma once
// What the movement windows share: the period keys and the period rule of the registers, the
// layout of a lot or stay row in the lot grids, the printed registers and the column settings of
// the lot animal lists (Propos/Paramètres/MvtsParamètres.fic).
#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "forms/forms.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "ui/column_settings.h"

namespace movements {

// Key of a date text: year, month and day characters run together ("15/03/2024" -> "20240315");
// a blank date gives eight blanks, "__/__/____" eight underscores. Keys compare as texts.
std::string DateKey(std::string_view dateText);

// A stay (or a crop period) from `since` to `until` belongs to the period of keys `start`..`end`
// unless it ended before the period began (an end that reads as a number) or began after it ended.
// An open end (blank or "__/__/____") counts as still running.
bool StayInPeriod(std::string_view start, std::string_view end, std::string_view since,
                  std::string_view until);

// The eight cells of a lot or stay row: the hidden number, "0000", name, the two locations, the
// two dates as stored and the observation.
void writeLotRow(forms::FlexGrid& grid, int row, const std::string& hidden, const store::LotRecord& lot);

// ---- printed registers ----------------------------------------------------------------------
struct RegisterLayout {
  std::string title;  // the title line, with its period
  int columns = 0;    // grid columns laid out (0..columns-1); column 0 never printed
  // Prepares one cell before printing (may change the window's grid too).
  std::function<void(forms::FlexGrid&, int row, int col)> prepare;
};
// The ruled register of a grid: farm line, title and page number on every page, the title row
// again at the top of every page. False when the dialog was cancelled or the printer failed.
bool RegisterPrint(forms::CommonDialog& dialog, forms::FlexGrid& grid, int gridWidth,
                   const RegisterLayout& layout);
// The cell preparation of the lot movement register: a repeat written in white prints blank.
void blankWhiteCell(forms::FlexGrid& grid, int row, int col);
// Blanks put in front of a cell's text until it holds 10 characters.
void padCellTo10(forms::FlexGrid& grid, int row, int col);

// ---- column settings of the lot animal lists ---------------------------------------------
inline constexpr const char* MvtsSettingsFile = "Propos/Paramètres/MvtsParamètres.fic";
inline constexpr int MvtsSettingsCount = 34;
// The value of column k as installed: 1 for the columns 1 to 6, 13 to 18, 27 and 34.
int installedMvtsSetting(int k);
inline constexpr ui::ColumnSettingsFile MvtsColumnSettings{MvtsSettingsFile, MvtsSettingsCount, 1,
                                                           installedMvtsSetting};
// Values 1..34 (index 0 unused), 0 or 1, value k governing the k-th column of
// `ui::AnimalListSettingsColumns`; a value missing from a short or missing file takes its
// installed value.
std::array<int, MvtsSettingsCount + 1> readMvtsSettings();
store::WriteResult writeMvtsSettings(const std::array<int, MvtsSettingsCount + 1>& values);

}  // namespace movements
