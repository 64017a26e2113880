#include "production/meat_grid.h"

namespace production {

namespace {

constexpr const char* kTitles[MeatCols] = {"",      "N° national", "N° travail", "Nom",       "Catégorie",
                                           "Date",  "Grp",         "Lot",        "Pds Naiss", "Age",
                                           "Poids", "Ecart",       "GMQ",        "Ecart",     "Aptitude",
                                           "Niv.",  "Observation", "Date Prév",  "Pds Prév",  ""};

}  // namespace

void applyMeatLayout(forms::FlexGrid& grid) {
  if (grid.cols() != MeatCols) grid.setCols(MeatCols);
  for (int c = 0; c <= 4; ++c) {
    grid.setColWidth(c, 1800);
    grid.setColAlignment(c, forms::Align::Left);
  }
  grid.setColWidth(0, 0);
  grid.setColWidth(2, 500);
  for (int c = 5; c <= 18; ++c) {
    grid.setColWidth(c, 700);
    grid.setColAlignment(c, forms::Align::Center);
  }
  constexpr std::pair<int, int> widths[] = {{5, 1000}, {6, 500},   {7, 1800},  {14, 1800},
                                            {15, 500}, {16, 2000}, {17, 1000}, {19, 0}};
  for (const auto& [c, w] : widths) grid.setColWidth(c, w);
}

void resetMeatGrid(forms::FlexGrid& grid) {
  grid.clear();
  grid.setRows(2);
  applyMeatLayout(grid);
  for (int c = 0; c < MeatCols; ++c) {
    grid.setTextMatrix(0, c, kTitles[c]);
    grid.setCellAlign(0, c, forms::Align::Center);
  }
}

MeatSettings readMeatSettings() {
  MeatSettings v{};
  ui::readColumnSettings(MeatColumnSettings, v);
  return v;
}

bool hideMeatColumns(forms::FlexGrid& grid, const MeatSettings& values) {
  bool hidden = false;
  for (int k = 1; k <= MeatSettingsCount; ++k)
    if (values[static_cast<std::size_t>(k)] == 0) {
      grid.setColWidth(k, 0);
      hidden = true;
    }
  return hidden;
}

}  // namespace production
