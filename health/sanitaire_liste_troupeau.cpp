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
// last winning whatever its date. Only the key fields are read here.
std::vector<std::int32_t> lastInterventions(const std::vector<std::string>& slots,
                                            std::int32_t animals) {
  std::vector<std::int32_t> last(static_cast<std::size_t>(std::max(0, animals)) + 1, 0);
  const auto& key = store::fieldNamed<store::MedicRecord>("ShownNationalNo");
  const auto& animal = store::fieldNamed<store::MedicRecord>("AnimalKey");
  std::int32_t n = 0;
  for (const auto& slot : slots) {
    ++n;
    if (slot.compare(key.offset, 3, store::DeletedMarker) == 0) continue;
    const auto a = std::bit_cast<std::int16_t>(
        store::codec_detail::loadLittleEndian<std::uint16_t>(slot.data() + animal.offset));
    if (a < 1 || a > animals) continue;
    last[static_cast<std::size_t>(a)] = n;
  }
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
      MenuFlot2(addMenu("MenuFlot2", "MenuFlottant")),
      ListeRecherches(add<forms::ListBox>("ListeRecherches")),
      Grid10(add<forms::FlexGrid>("Grid10")) {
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
  MenuFlotRecherche2->onClick = [this] { MenuFlotRecherche2_Click(); };
  MenuFlot2.add("MenuSepar1", "-");
  MenuEnsemble = &MenuFlot2.add("MenuEnsemble", "Ensemble");
  MenuEnsemble->onClick = [this] { MenuEnsemble_Click(); };
  buildSearchFrames();
}

void Sanitaire_ListeTroupeau::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);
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

std::vector<std::string> Sanitaire_ListeTroupeau::rowOf(const store::AnimalRecord& a,
                                                         std::int32_t medicNo,
                                                         const std::vector<std::string>& medic) {
  std::vector<std::string> cells(kCols);
  cells[0] = std::to_string(a.RecNo);
  cells[2] = store::shownNationalNo(a);
  cells[3] = base::format(a.WorkNo, "0000");
  cells[4] = base::trim(a.Name);
  cells[5] = base::trim(a.Lot);
  cells[6] = base::trim(a.Category);
  cells[7] = std::to_string(a.State);
  if (medicNo >= 1 && static_cast<std::size_t>(medicNo) <= medic.size()) {
    store::MedicRecord r;
    store::decodeInto(r, medic[static_cast<std::size_t>(medicNo - 1)]);
    cells[1] = std::to_string(medicNo);
    cells[8] = base::trim(r.InterventionDate);
    cells[9] = base::trim(r.Affection);
    cells[10] = r.PrescriptionNo;
    cells[11] = base::trim(r.Observation);
    cells[12] = base::trim(r.TreatmentEnd);
    cells[13] = base::trim(r.Recall);
  }
  return cells;
}

void Sanitaire_ListeTroupeau::LoadHealthHerd() {
  resetGrid();
  List0.clear();
  List0Bis.clear();
  rows_.clear();

  store::SlotFile animalsFile(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const std::int32_t animalCount =
      std::min(store::readCounter(store::AnimalsCounterFile), animalsFile.slotCount());
  store::SlotFile medicFile(store::InterventionsFile, store::MedicRecord::SlotLength);
  const std::vector<std::string> medic = medicFile.readRange(
      1, std::max(0, std::min(store::readCounter(store::InterventionCountFile), medicFile.slotCount())));
  const auto last = lastInterventions(medic, animalCount);

  // One pass over the animals, each decoded into the same record; the rows are written newest
  // animal first once the count is known.
  std::vector<std::vector<std::string>> listed;
  store::AnimalRecord a;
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
    listed.push_back(rowOf(a, last[static_cast<std::size_t>(i)], medic));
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
