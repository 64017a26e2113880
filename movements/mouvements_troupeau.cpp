#include "movements/mouvements_troupeau.h"

#include <vector>

#include "base/convert.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/files.h"
#include "store/animal_records.h"
#include "ui/shared_window.h"

namespace movements {

Mouvements_Troupeau::Mouvements_Troupeau() : AnimalListWindow(FormName, ui::RegisterSearchPanelLayout) {
  setCaption(Title);
  move(0, 0, 14520, 8760);
  Grid1.move(0, 0, 14505, 8760);
}

void Mouvements_Troupeau::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  startLoad();
  // Every animal with a national number, present or gone, in one pass over the animal file; the
  // pedigree and exit texts of a row are read when the row is first shown.
  records_.readWhenShown(store::readCounter(store::AnimalsCounterFile));
  std::vector<int> listed;
  for (int n = 1; n <= records_.count(); ++n) {
    const ui::AnimalListSlots a = records_.slots(n);
    if (!a.listedNationalNo()) continue;
    List0.addItem(a.shownNationalNo());
    List0.setItemData(List0.newIndex(), n);
    listed.push_back(n);
  }
  fillRows(listed, true);
}

void Mouvements_Troupeau::Form_Activate() {
  // The row of the current animal (an entry record corrected meanwhile) is written again, every
  // cell, those whose condition no longer holds emptied; no row of another animal is touched.
  const int animalNo = session::g_CurAnimalNo != 0 ? session::g_CurAnimalNo : entryAnimal_;
  if (animalNo <= 0) return;
  int row = 0;
  for (int r = 1; r < Grid1.rows() && row == 0; ++r)
    if (base::valAs<int>(Grid1.textMatrix(r, 0)) == animalNo) row = r;
  if (row == 0) return;
  records_.read(store::readCounter(store::AnimalsCounterFile));
  if (animalNo > records_.count()) return;
  ui::AnimalListCells cells(session::g_RefDate);
  std::string text;
  for (int c = 0; c < ui::AnimalListCols; ++c) {
    cells.cell(c, records_.slots(animalNo), text);
    Grid1.setTextMatrix(row, c, text);
  }
}

FORMS_REGISTER(Mouvements_Troupeau);

}  // namespace movements
