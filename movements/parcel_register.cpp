/*
 * Builds the parcel occupation register: for each parcel its crop periods, then the lot stays on
 * it. Crops and stays are first read whole, and only those touching the period whose keys the base
 * window worked out are shown. Crops belong to a parcel by record number, stays only by the text
 * of its name, so each parcel's crop rows must be written before its stays can be found.
 */
#include "movements/registers.h"

#include <algorithm>
#include <vector>

#include "base/convert.h"
#include "store/address_books.h"
#include "store/crop_rotation.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/grid_shading.h"

namespace movements {

namespace {

// An unset date such as "__/__/____" has no value and leaves the cell empty.
std::string shownDate(const std::string& stored) {
  return base::val(stored) > 0 ? base::trim(stored) : std::string();
}

}  // namespace

Mvts_Parc_Histo::Mvts_Parc_Histo()
    : RegisterWindow(FormName, "Kelvane - TELMARO - Occupation des Parcelles", 14940, 13) {}

void Mvts_Parc_Histo::build() {
  static const char* const titles[] = {"",       "Ilôt",       "Parcelle", "Sup.", "Culture",     "Du", "Au",
                                       "N° Lot", "Nom du Lot", "Du",       "Au",   "Observation", ""};
  resetGrid(titles);
  constexpr int widths[] = {0, 500, 2000, 800, 2000, 1000, 1000, 500, 2000, 1000, 1000, 2800, 0};
  for (int c = 0; c < 13; ++c) Grid1.setColWidth(c, widths[c]);

  // The titles are already in place, so without parcels the window shows an empty table.
  if (store::readCounter(store::ParcelsBook.counter) == 0) return;
  const auto parcels = store::listAddressCards(store::ParcelsBook);
  List0.clear();
  for (const auto& p : parcels) {
    List0.addItem(p.Title);
    List0.setItemData(List0.newIndex(), p.RecNo);
  }
  const std::vector<store::CropRotationRecord> crops = store::readCropPeriods();
  std::vector<store::LotRecord> stays;
  {
    for (auto& s : store::listedStays())
      if (StayInPeriod(startKey_, endKey_, s.Since, s.Until)) stays.push_back(std::move(s));
  }
  for (const auto& p : parcels) {
    // The stays are matched by the parcel name of its last crop row of the period; a parcel
    // without one gets a heading row of its own holding its card's title.
    std::string name;
    bool heading = false;
    for (std::size_t i = 0; i < crops.size(); ++i) {
      const store::CropRotationRecord& crop = crops[i];
      // Record numbers start at 1 while the vector starts at 0: crops[0] is record 1.
      const std::size_t recNo = i + 1;
      if (crop.ParcelRecNo != p.RecNo) continue;
      if (!StayInPeriod(startKey_, endKey_, crop.Since, crop.Until)) continue;
      const int row = addRow();
      Grid1.setTextMatrix(row, 0, std::to_string(recNo));
      Grid1.setTextMatrix(row, 1, base::format(crop.BlockNo, "000"));
      Grid1.setTextMatrix(row, 2, base::trim(crop.ParcelName));
      Grid1.setTextMatrix(row, 3, base::format(base::val(crop.Area), "####.00"));
      Grid1.setTextMatrix(row, 4, base::trim(crop.Crop));
      Grid1.setTextMatrix(row, 5, shownDate(crop.Since));
      Grid1.setTextMatrix(row, 6, shownDate(crop.Until));
      Grid1.setTextMatrix(row, 11, base::trim(crop.Note));
      ui::GridRowShading(Grid1, row);
      // Each crop row replaces the name. If a parcel's rows say "Pré Haut" and then "Pré Bas",
      // only stays at "Pré Bas" are listed below.
      name = Grid1.textMatrix(row, 2);
      heading = true;
    }
    if (!heading) {
      const int row = addRow();
      name = base::trim(p.Title);
      Grid1.setTextMatrix(row, 2, name);
      ui::GridRowShading(Grid1, row);
    }
    for (const auto& s : stays) {
      // Both sides are trimmed, then compared exactly. Stays are not used up, so two parcels of
      // the same name both list them.
      if (base::trim(s.Location1) != name) continue;
      const int r = addRow();
      Grid1.setTextMatrix(r, 7, base::format(s.LotNo, "000"));
      Grid1.setTextMatrix(r, 8, base::trim(s.Name));
      Grid1.setTextMatrix(r, 9, shownDate(s.Since));
      Grid1.setTextMatrix(r, 10, shownDate(s.Until));
      Grid1.setTextMatrix(r, 11, base::trim(s.Note));
      // Column 12 has no width; it carries the record number of the stay, as column 0 does for the
      // crop.
      Grid1.setTextMatrix(r, 12, std::to_string(s.RecNo));
    }
  }
}

RegisterLayout Mvts_Parc_Histo::layout() const {
  // Twelve columns, 0 to 11, which keeps the stay's record number in column 12 off the paper.
  return {"Registre d'occupation des Parcelles - " + periodTitle(), 12,
          [](forms::FlexGrid& g, int row, int col) {
            // Blanks in front push the short area texts to the right: "12.50" gets five of them.
            if (col == 3) padCellTo10(g, row, col);
            blankWhiteCell(g, row, col);
          }};
}

FORMS_REGISTER(Mvts_Parc_Histo);

}  // namespace movements
