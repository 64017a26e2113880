#include "health/sanitaire_liste_troupeau.h"

#include <algorithm>
#include <bit>

#include "base/convert.h"
#include "health/sanitaire.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/animal_records.h"
#include "store/health_records.h"
#include "store/records.h"
#include "ui/grid_shading.h"
#include "ui/herd_filter.h"
#include "ui/herd_rows.h"
#include "ui/shared_window.h"
#include "ui/sorted_list_sort.h"

namespace health {

namespace {

constexpr int kCols = 14;
constexpr const char* kTitles[kCols] = {"N° animal", "N° acte", "N° national", "N° travail", "Nom",
                                        "Lot",       "Catégorie", "Etat (F)", "Dern.Inter", "Objet",
                                        "Ord",       "Obs",      "Fin Trait.", "Rappel"};
constexpr int kWidths[kCols] = {0, 0, 1300, 500, 1500, 1500, 1500, 0, 1000, 2000, 500, 2000, 1000, 1000};

// The last intervention of each animal: one pass over the register's slots, the record appended
// last winning whatever its date. Only the key fields are read here; the winning slot's bytes are
// kept for the animal.
struct LastInterventions {
  std::vector<std::int32_t> recNo;  // by animal number: 0 for none
  std::vector<std::string> slot;    // by animal number: the bytes of that record
};

LastInterventions lastInterventions(std::int32_t animals) {
  LastInterventions last;
  last.recNo.assign(static_cast<std::size_t>(std::max(0, animals)) + 1, 0);
  last.slot.resize(last.recNo.size());
  const auto& key = store::fieldNamed<store::MedicRecord>("ShownNationalNo");
  const auto& animal = store::fieldNamed<store::MedicRecord>("AnimalKey");
  store::SlotFile medicFile(store::InterventionsFile, store::MedicRecord::SlotLength);
  const std::int32_t count =
      std::max(0, std::min(store::readCounter(store::InterventionCountFile), medicFile.slotCount()));
  medicFile.scan(1, count, [&](std::int32_t n, std::string_view slot) {
    if (slot.compare(key.offset, 3, store::DeletedMarker) == 0) return;
    const auto a = std::bit_cast<std::int16_t>(
        store::codec_detail::loadLittleEndian<std::uint16_t>(slot.data() + animal.offset));
    if (a < 1 || a > animals) return;
    last.recNo[static_cast<std::size_t>(a)] = n;
    last.slot[static_cast<std::size_t>(a)].assign(slot);
  });
  return last;
}

}  // namespace

Sanitaire_ListeTroupeau::Sanitaire_ListeTroupeau()
    : forms::Form(FormName),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      List0Bis(add<forms::ListBox>("List0Bis")),
      List0ter(add<forms::ListBox>("List0ter")),
      List2(add<forms::ListBox>("List2")),
      MenuFlot2(addMenu("MenuFlot2", "MenuFlottant")) {
  setCaption("Kelvane - TELMARO - Liste des animaux de l'exploitation");
  move(0, 0, 14415, 6315);
  Grid1.move(0, 0, 14415, 6315);
  Grid1.setCols(kCols);
  Grid1.setRows(2);
  Grid1.setFixedCols(0);
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
  Grid1.onMouseDown = [this](int b, int s, double x, double y) { Grid1_MouseDown(b, s, x, y); };
  for (forms::ListBox* l : {&List0, &List0Bis, &List0ter, &List2}) l->setVisible(false);

  MenuFlot2.setVisible(false);
  MenuFlotTriPlus2 = &MenuFlot2.add("MenuFlotTriPlus2", "Tri croissant");
  MenuFlotTriPlus2->onClick = [this] { MenuFlotTriPlus2_Click(); };
  MenuFlotTriMoins2 = &MenuFlot2.add("MenuFlotTriMoins2", "Tri décroissant");
  MenuFlotTriMoins2->onClick = [this] { MenuFlotTriMoins2_Click(); };
  MenuFlot2.add("MenuSepar0", "-");
  MenuFlotRecherche2 = &MenuFlot2.add("MenuFlotRecherche2", "Recherche");
  MenuFlotRecherche2->setEnabled(false);  // the herd list's search is not part of this version
  MenuFlot2.add("MenuSepar1", "-");
  MenuEnsemble = &MenuFlot2.add("MenuEnsemble", "Ensemble");
  MenuEnsemble->onClick = [this] { MenuEnsemble_Click(); };
}

void Sanitaire_ListeTroupeau::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  LoadHealthHerd();
}

void Sanitaire_ListeTroupeau::resetGrid() {
  Grid1.clear();
  for (int c = 0; c < kCols; ++c) {
    Grid1.setColAlignment(c, forms::Align::Left);
    Grid1.setColWidth(c, kWidths[c]);
    Grid1.setTextMatrix(0, c, kTitles[c]);
  }
}

void Sanitaire_ListeTroupeau::LoadHealthHerd() {
  resetGrid();
  List0.clear();
  List0Bis.clear();
  rows_.clear();

  store::SlotFile animalsFile(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount =
      std::min(store::readCounter(store::AnimalsCounterFile), animalsFile.slotCount());
  const auto last = lastInterventions(animalCount);

  // One pass over the animals, each decoded into the same record; the rows are written newest
  // animal first once the count is known.
  std::vector<std::vector<std::string>> listed;
  store::AnimalRecord a;
  store::MedicRecord r;
  animalsFile.scan(1, std::max(0, animalCount), [&](std::int32_t i, std::string_view slot) {
    store::decodeInto(a, slot);
    if (base::val(a.NationalNo) == 0) return;
    if (a.ExitMarker != " " && session::g_ShowExited == 0) return;
    if (!ui::herdFilterPasses(a.HerdType)) return;
    const std::string shown = store::shownNationalNo(a);
    List0.addItem(shown);
    List0.setItemData(List0.newIndex(), a.RecNo);
    List0Bis.addItem(shown);
    List0Bis.setItemData(List0Bis.newIndex(), a.RecNo);
    std::vector<std::string> cells(kCols);
    cells[0] = std::to_string(a.RecNo);
    cells[2] = shown;
    cells[3] = base::format(a.WorkNo, "0000");
    cells[4] = base::trim(a.Name);
    cells[5] = base::trim(a.Lot);
    cells[6] = base::trim(a.Category);
    cells[7] = std::to_string(a.State);
    if (const std::int32_t m = last.recNo[static_cast<std::size_t>(i)]) {
      store::decodeInto(r, last.slot[static_cast<std::size_t>(i)]);
      cells[1] = std::to_string(m);
      cells[8] = base::trim(r.InterventionDate);
      cells[9] = base::trim(r.Affection);
      cells[10] = r.PrescriptionNo;
      cells[11] = base::trim(r.Observation);
      cells[12] = base::trim(r.TreatmentEnd);
      cells[13] = base::trim(r.Recall);
    }
    listed.push_back(std::move(cells));
  });
  // Rows are added when needed, never removed: rows a smaller herd leaves stay, empty.
  if (static_cast<int>(listed.size()) + 1 > Grid1.rows())
    Grid1.setRows(static_cast<int>(listed.size()) + 1);
  int row = 0;
  for (auto it = listed.rbegin(); it != listed.rend(); ++it) {
    ++row;
    for (int c = 0; c < kCols; ++c) Grid1.setTextMatrix(row, c, (*it)[static_cast<std::size_t>(c)]);
    rows_[base::valAs<int>((*it)[0])] = std::move(*it);
  }
  ui::shadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Sanitaire_ListeTroupeau::Grid1_DblClick() {
  ClickedColumn = Grid1.colSel();
  const int r = Grid1.rowSel();
  Grid1.setRow(r);
  Grid1.setCol(0);
  if (base::val(Grid1.textMatrix(r, 0)) == 0) return;
  ui::ShadeOddRows(Grid1);
  Grid1.setCellBack(r, ClickedColumn, forms::RGB(0, 0, 100));
  Grid1.setCellFore(r, ClickedColumn, forms::RGB(255, 255, 255));
  PopupMenu(MenuFlot2);
}

void Sanitaire_ListeTroupeau::Grid1_MouseDown(int button, int, double, double) {
  if (button != 2) return;
  auto& registerWindow = forms::rt().form<Sanitaire>();
  ui::CopyHerdRows(Grid1, registerWindow.Grid2, kCols);
}

void Sanitaire_ListeTroupeau::MenuEnsemble_Click() { LoadHealthHerd(); }

void Sanitaire_ListeTroupeau::sortGrid(bool descending) {
  // A row sorts by its text in the column; dates by their date, rows without one kept last.
  const int col = ClickedColumn;
  const bool dateColumn = col == 8 || col == 12;
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List2;
  rq.descending = descending;
  rq.lastCol = kCols - 1;
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    auto it = rows_.find(n);
    if (it == rows_.end()) return std::nullopt;
    const std::string& text = it->second[static_cast<std::size_t>(col)];
    if (dateColumn) {
      if (base::val(text) <= 0) return ui::SortKey{std::string(), true};
      return ui::SortKey{base::dateKey(text), false};
    }
    return ui::SortKey{text, false};
  };
  rq.writeTitles = [&] { resetGrid(); };
  rq.fillRow = [&](int row, int n) {
    const auto& cells = rows_[n];
    for (int c = 0; c < kCols; ++c) Grid1.setTextMatrix(row, c, cells[static_cast<std::size_t>(c)]);
  };
  ui::SortedListBoxSort(rq);
}

void Sanitaire_ListeTroupeau::MenuFlotTriPlus2_Click() { sortGrid(false); }

void Sanitaire_ListeTroupeau::MenuFlotTriMoins2_Click() { sortGrid(true); }

FORMS_REGISTER(Sanitaire_ListeTroupeau);

}  // namespace health
