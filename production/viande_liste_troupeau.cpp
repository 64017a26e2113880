#include "production/viande_liste_troupeau.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "base/convert.h"
#include "production/meat_grid.h"
#include "register/animal_list.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/codec.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/herd_rows.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace production {

namespace {

// Each animal's last weighing (the highest record number), by its shown national number, read in
// one pass over the weighing file.
class LastWeighings {
 public:
  // One pass over the file's bytes: each shown number keeps the bytes of its highest record; a
  // weighing is decoded only when its animal is listed.
  LastWeighings() {
    using W = store::WeighingRecord;
    static const auto& shown = store::fieldNamed<W>("ShownNationalNo");
    const std::int32_t count = store::readCounter(store::WeighingCounter);
    store::SlotFile file(store::WeighingFile, W::SlotLength);
    file.scan(1, std::min(count, file.slotCount()), [&](std::int32_t, std::string_view bytes) {
      const std::string_view key = bytes.substr(shown.offset, shown.width);
      if (key.starts_with(store::DeletedMarker)) return;
      // Plain ASCII numbers are their own key; any other text is decoded from the code page.
      const bool ascii = std::all_of(key.begin(), key.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      std::string text = ascii ? base::trim(key) : base::trim(store::decode<W>(bytes).ShownNationalNo);
      last_[std::move(text)] = std::string(bytes);
    });
  }
  const store::WeighingRecord* of(const std::string& shownNo) const {
    auto it = last_.find(shownNo);
    if (it == last_.end()) return nullptr;
    decoded_ = store::decode<store::WeighingRecord>(it->second);
    return &decoded_;
  }

 private:
  std::unordered_map<std::string, std::string> last_;
  mutable store::WeighingRecord decoded_;
};

void fillHerdRow(forms::FlexGrid& grid, int row, const store::AnimalRecord& a, const LastWeighings& weighings) {
  const std::string shown = store::shownNationalNo(a);
  grid.setTextMatrix(row, 0, std::to_string(a.RecNo));
  grid.setTextMatrix(row, 1, shown);
  grid.setTextMatrix(row, 2, base::format(a.WorkNo, "0000"));
  grid.setTextMatrix(row, 3, base::trim(a.Name));
  grid.setTextMatrix(row, 4, base::trim(a.Category));
  grid.setTextMatrix(row, 7, base::trim(a.Lot));
  grid.setTextMatrix(row, 8, base::trim(a.BirthWeight));
  const auto days = herd::ageDays(a.BirthDate, session::g_RefDate);
  grid.setTextMatrix(row, 9, days ? herd::AgeText(*days) : "");
  const store::WeighingRecord* w = weighings.of(shown);
  const std::string cells[] = {
      w ? base::trim(w->WeighingDate) : "",   w ? std::to_string(w->GroupSize) : "",
      w ? base::trim(w->Weight) : "",         w ? base::trim(w->WeightDeviation) : "",
      w ? base::trim(w->DailyGain) : "",      w ? base::trim(w->DailyGainDeviation) : "",
      w ? base::trim(w->Aptitude) : "",       w ? std::to_string(w->Level) : "",
      w ? base::trim(w->Observation) : "",    w ? base::trim(w->TargetWeightDate) : "",
      w ? base::trim(w->TargetWeight) : "",   w ? std::to_string(w->RecNo) : ""};
  constexpr int cols[] = {5, 6, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  for (std::size_t i = 0; i < std::size(cols); ++i) grid.setTextMatrix(row, cols[i], cells[i]);
}

}  // namespace

Viande_ListeTroupeau::Viande_ListeTroupeau()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      List1(add<forms::ListBox>("List1")),
      MenuFlot(addMenu("MenuFlot", "MenuFlottant")) {
  setCaption(Title);
  move(0, 0, 14520, 7200);
  Grid1.move(0, 0, 14400, 6600);
  Grid1.setCols(MeatCols);
  Grid1.setRows(2);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  Grid1.onMouseDown = [this](int b, int s, double x, double y) { Grid1_MouseDown(b, s, x, y); };
  List0.setVisible(false);
  List1.setVisible(false);
  List1.sorted = true;

  MenuFlot.setVisible(false);
  MenuFlotTriPlus = &MenuFlot.add("MenuFlotTriPlus", "Tri croissant");
  MenuFlotTriPlus->onClick = [this] { MenuFlotTriPlus_Click(); };
  MenuFlotTriMoins = &MenuFlot.add("MenuFlotTriMoins", "Tri décroissant");
  MenuFlotTriMoins->onClick = [this] { MenuFlotTriMoins_Click(); };
  MenuFlot.add("MenuFlotSepar1", "-");
  MenuFlotRecherche = &MenuFlot.add("MenuFlotRecherche", "Recherche");
  MenuFlotRecherche->setEnabled(false);  // the list's search panels come later
  MenuFlotRecherche->onClick = [this] { MenuFlotRecherche_Click(); };
  MenuFlot.add("MenuFlotSepar2", "-");
  MenuFlotEnsemble = &MenuFlot.add("MenuFlotEnsemble", "Ensemble du Troupeau");
  MenuFlotEnsemble->onClick = [this] { MenuFlotEnsemble_Click(); };
}

void Viande_ListeTroupeau::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  session::g_RefDate = base::formatDate(forms::rt().today());
  LoadMeatHerd();
}

void Viande_ListeTroupeau::LoadMeatHerd() {
  resetMeatGrid(Grid1);
  hideMeatColumns(Grid1, readMeatSettings());
  List0.clear();
  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  const std::vector<store::AnimalRecord> all = animals.readAll(std::min(count, animals.slotCount()));
  const LastWeighings weighings;
  int row = 0;
  for (const auto& a : all) {
    if (base::val(a.NationalNo) == 0) continue;
    if (base::trim(a.ExitMarker) != "" && session::g_ShowExited == 0) continue;
    if (!ui::herdFilterPasses(a.HerdType)) continue;
    List0.addItem(store::shownNationalNo(a));
    List0.setItemData(List0.newIndex(), a.RecNo);
    ++row;
    if (row >= Grid1.rows()) Grid1.setRows(row + 1);
    fillHerdRow(Grid1, row, a, weighings);
  }
  ui::shadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Viande_ListeTroupeau::MenuFlotEnsemble_Click() { LoadMeatHerd(); }

void Viande_ListeTroupeau::Grid1_DblClick() {
  ChosenColumn = static_cast<std::int16_t>(Grid1.colSel());
  const int row = Grid1.rowSel();
  if (ChosenColumn > 4 && ChosenColumn != 7) return;
  Grid1.setRow(row);
  session::g_CurAnimalNo = base::valAs<std::int16_t>(Grid1.textMatrix(row, 0));
  if (session::g_CurAnimalNo == 0) return;
  ui::ShadeOddRows(Grid1);
  Grid1.setCellBack(row, ChosenColumn, forms::RGB(0, 0, 100));
  Grid1.setCellFore(row, ChosenColumn, forms::RGB(255, 255, 255));
  PopupMenu(MenuFlot);
}

void Viande_ListeTroupeau::Grid1_MouseDown(int button, int shift, double x, double y) {
  (void)shift, (void)x, (void)y;
  if (button != 2) return;
  forms::Form* meat = forms::rt().find("Viande");
  if (!meat) return;
  auto* target = dynamic_cast<forms::FlexGrid*>(meat->findControl("Grid2"));
  if (target) ui::CopyHerdRows(Grid1, *target, MeatCols);
}

void Viande_ListeTroupeau::sortList(bool descending) {
  const int col = ChosenColumn;
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  std::vector<store::AnimalRecord> records;
  std::optional<LastWeighings> weighings;
  auto animal = [&](int n) -> const store::AnimalRecord& { return records[static_cast<std::size_t>(n - 1)]; };
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List1;
  rq.descending = descending;
  rq.lastCol = MeatCols - 1;
  rq.prepare = [&](const std::vector<int>& recNos) {
    int highest = 0;
    for (int n : recNos) highest = std::max(highest, n);
    records = animals.readAll(std::min<std::int32_t>(highest, animals.slotCount()));
    records.resize(static_cast<std::size_t>(highest));
    weighings.emplace();
  };
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    const auto& a = animal(n);
    switch (col) {
      case 1: return ui::SortKey{store::shownNationalNo(a)};
      case 2: return ui::SortKey{base::format(a.WorkNo, "0000")};
      case 3: return ui::SortKey{base::trim(a.Name)};
      default: return ui::SortKey{"", true};  // no key: the rows keep their order
    }
  };
  rq.writeTitles = [&] {
    resetMeatGrid(Grid1);
    hideMeatColumns(Grid1, readMeatSettings());
  };
  rq.fillRow = [&](int row, int n) { fillHerdRow(Grid1, row, animal(n), *weighings); };
  ui::SortedListBoxSort(rq);
}

void Viande_ListeTroupeau::MenuFlotTriPlus_Click() { sortList(false); }

void Viande_ListeTroupeau::MenuFlotTriMoins_Click() { sortList(true); }

void Viande_ListeTroupeau::MenuFlotRecherche_Click() {}

FORMS_REGISTER(Viande_ListeTroupeau);

}  // namespace production
