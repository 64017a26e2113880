#include "health/sanitaire_liste_troupeau.h"

#include <algorithm>

#include "base/convert.h"
#include "base/date_keys.h"
#include "health/sanitaire.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/slot_block.h"
#include "store/animal_records.h"
#include "store/column.h"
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
constexpr const char* kTitles[kCols] = {"N° animal", "N° acte",   "N° national", "N° travail", "Nom",
                                        "Lot",       "Catégorie", "Etat (F)",    "Dern.Inter", "Objet",
                                        "Ord",       "Obs",       "Fin Trait.",  "Rappel"};
constexpr int kWidths[kCols] = {0, 0, 1300, 500, 1500, 1500, 1500, 0, 1000, 2000, 500, 2000, 1000, 1000};

// The last intervention of each animal: one pass over the register's slots, the record appended
// last winning whatever its date. Only the key fields are read here.
std::vector<std::int32_t> lastInterventions(std::string_view slots, std::int32_t animals) {
  std::vector<std::int32_t> last(static_cast<std::size_t>(std::max(0, animals)) + 1, 0);
  static const store::Column<store::MedicRecord> key("ShownNationalNo"), animal("AnimalKey");
  const std::size_t slotLength = store::MedicRecord::SlotLength;
  std::int32_t n = 0;
  for (std::size_t at = 0; at + slotLength <= slots.size(); at += slotLength) {
    ++n;
    const char* slot = slots.data() + at;
    if (key.marksDeleted(slot)) continue;
    const std::int16_t a = animal.int16(slot);
    if (a < 1 || a > animals) continue;
    last[static_cast<std::size_t>(a)] = n;
  }
  return last;
}

std::string_view medicSlotOf(const std::string& medic, std::int32_t medicNo) {
  return store::SlotBlock(medic, store::MedicRecord::SlotLength).slot(medicNo);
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
  // The animals chosen are rows: the rows dragged over show whole as chosen.
  Grid1.selectionMode = forms::FlexGrid::ByRow;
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

std::vector<std::string> Sanitaire_ListeTroupeau::rowOf(const store::AnimalRecord& a, std::int32_t medicNo,
                                                        std::string_view medicSlot) {
  std::vector<std::string> cells(kCols);
  cells[0] = std::to_string(a.RecNo);
  cells[2] = store::shownNationalNo(a);
  cells[3] = base::format(a.WorkNo, "0000");
  cells[4] = base::trim(a.Name);
  cells[5] = base::trim(a.Lot);
  cells[6] = base::trim(a.Category);
  cells[7] = std::to_string(a.State);
  if (medicNo >= 1 && !medicSlot.empty()) {
    store::MedicRecord r;
    store::decodeInto(r, medicSlot);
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
  listed_.clear();
  pendingRows_ = nullptr;

  // Both files read once; one pass over the interventions finds each animal's last one, one pass
  // over the animals' bytes decides which are listed. Each row is written when first needed.
  using A = store::AnimalRecord;
  store::SlotFile animalsFile(store::AnimalsFile, A::SlotLength);
  const std::int32_t animalCount = store::countedRecords(store::AnimalsCounterFile, animalsFile);
  store::SlotFile medicFile(store::InterventionsFile, store::MedicRecord::SlotLength);
  medicBytes_ = std::make_shared<const std::string>(
      medicFile.readBlock(1, store::countedRecords(store::InterventionCountFile, medicFile)));
  animalBytes_ = std::make_shared<const std::string>(animalsFile.readBlock(1, animalCount));
  const auto last = lastInterventions(*medicBytes_, animalCount);

  static const store::Column<A> recNo("RecNo"), country("CountryCode"), national("NationalNo"),
      exit("ExitMarker"), herd("HerdType");
  std::string countryText, nationalText, exitText;
  const std::string& animals = *animalBytes_;
  listed_.reserve(static_cast<std::size_t>(animalCount));
  for (std::int32_t i = 1; i <= animalCount; ++i) {
    const std::size_t at = static_cast<std::size_t>(i - 1) * A::SlotLength;
    const char* slot = animals.data() + at;
    national.textInto(slot, nationalText);
    if (base::val(nationalText) == 0) continue;
    exit.textInto(slot, exitText);
    if (exitText != " " && session::g_ShowExited == 0) continue;
    if (!ui::HerdFilterPasses(herd.int16(slot))) continue;
    country.textInto(slot, countryText);
    const std::string shown = store::shownNationalNo(countryText, nationalText);
    const std::int16_t n = recNo.int16(slot);
    List0.addItem(shown);
    List0.setItemData(List0.newIndex(), n);
    List0Bis.addItem(shown);
    List0Bis.setItemData(List0Bis.newIndex(), n);
    listed_.push_back({at, last[static_cast<std::size_t>(i)]});
  }
  if (!listed_.empty())
    keepRowsLater([this] {
      // The animal created last first, as the rows were listed: of two animals bearing one
      // number, the one created first is kept.
      store::AnimalRecord a;
      for (auto it = listed_.rbegin(); it != listed_.rend(); ++it) {
        store::decodeInto(a, std::string_view(*animalBytes_).substr(it->animalAt, A::SlotLength));
        rows_[a.RecNo] = rowOf(a, it->medicNo, medicSlotOf(*medicBytes_, it->medicNo));
      }
    });

  // Rows are added when needed, never removed: rows a smaller herd leaves stay, empty. The animal
  // created last comes first.
  const int rows = static_cast<int>(listed_.size());
  if (rows + 1 > Grid1.rows()) Grid1.setRows(rows + 1);
  if (rows > 0) {
    Grid1.deferRows(1, rows, [this, rows, animalBytes = animalBytes_, medicBytes = medicBytes_](int row) {
      const Listed& l = listed_[static_cast<std::size_t>(rows - row)];
      A a;
      store::decodeInto(a, std::string_view(*animalBytes).substr(l.animalAt, A::SlotLength));
      const auto cells = rowOf(a, l.medicNo, medicSlotOf(*medicBytes, l.medicNo));
      for (int c = 0; c < kCols; ++c) Grid1.setCellText(row, c, cells[static_cast<std::size_t>(c)]);
    });
  }
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Sanitaire_ListeTroupeau::keepLoadedRows() {
  if (!pendingRows_) return;
  const auto write = std::move(pendingRows_);
  pendingRows_ = nullptr;
  write();
}

void Sanitaire_ListeTroupeau::keepRowsLater(std::function<void()> write) {
  rows_.clear();
  pendingRows_ = std::move(write);
}

void Sanitaire_ListeTroupeau::Grid1_DblClick() {
  ClickedColumn = Grid1.colSel();
  const int r = Grid1.rowSel();
  Grid1.setRow(r);
  Grid1.setCol(0);
  if (base::val(Grid1.textMatrix(r, 0)) == 0) return;
  ui::ReshadeAlternateRows(Grid1);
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
  keepLoadedRows();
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
