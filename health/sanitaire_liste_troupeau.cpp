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

using A = store::AnimalRecord;
using M = store::MedicRecord;
using Row = HealthHerdRow;
using ui::SlotColumn;
constexpr auto L = forms::Align::Left;

// A field of the animal, trimmed (a number in digits).
template <ui::FieldName Name>
std::string animalText(const Row& r) {
  return ui::SlotText<A, Name>(ui::SlotRow<A>{r.animal});
}
std::string nationalNo(const Row& r) {
  return store::shownNationalNo(SlotColumn<A, "CountryCode">().text(r.animal),
                                SlotColumn<A, "NationalNo">().text(r.animal));
}
// The work number in four digits, as it is shown and searched.
std::string workNo(const Row& r) { return base::format(SlotColumn<A, "WorkNo">().int16(r.animal), "0000"); }
// The last intervention's record number; blank for an animal without one.
std::string interventionNo(const Row& r) {
  return r.intervention.empty() ? std::string() : std::to_string(r.interventionNo);
}
// A field of the last intervention, trimmed; blank for an animal without one.
template <ui::FieldName Name>
std::string interventionText(const Row& r) {
  return r.intervention.empty() ? std::string() : ui::SlotText<M, Name>(ui::SlotRow<M>{r.intervention});
}
// The prescription number as stored, its blanks kept.
std::string prescriptionNo(const Row& r) {
  return r.intervention.empty() ? std::string() : SlotColumn<M, "PrescriptionNo">().text(r.intervention);
}
// A column ordered by the text it shows, numbers too.
template <std::string (*Cell)(const Row&)>
ui::SortKey textKey(const Row& r) {
  return {Cell(r)};
}
// A date column ordered by its date; a row without a date is kept after the others.
template <std::string (*Cell)(const Row&)>
ui::SortKey dateKey(const Row& r) {
  const std::string text = Cell(r);
  if (base::val(text) <= 0) return {std::string(), true};
  return {base::dateKey(text), false};
}

constexpr ui::ColumnSearch<Row> Lots{10}, Picked{5, ui::Meets::Picked}, Period{8, ui::Meets::Period};

// title, width, alignment, cell, sort key, search (panel, match). "Rappel" holds "Oui" or "Non",
// no date: it has no search. The prescription number opens no panel: "Chercher" reads it on the
// text panel 3 (see MenuFlotRecherche2_Click).
constexpr ui::GridColumn<Row> Columns[] = {
    {"N° animal", 0, L, animalText<"RecNo">, textKey<animalText<"RecNo">>},
    {"N° acte", 0, L, interventionNo, textKey<interventionNo>},
    {"N° national", 1300, L, nationalNo, textKey<nationalNo>, {1}},
    {"N° travail", 500, L, workNo, textKey<workNo>, {2}},
    {"Nom", 1500, L, animalText<"Name">, textKey<animalText<"Name">>, {3}},
    {"Lot", 1500, L, animalText<"Lot">, textKey<animalText<"Lot">>, Lots},
    {"Catégorie", 1500, L, animalText<"Category">, textKey<animalText<"Category">>, Picked},
    {"Etat (F)", 0, L, animalText<"State">, textKey<animalText<"State">>},
    {"Dern.Inter", 1000, L, interventionText<"InterventionDate">,
     dateKey<interventionText<"InterventionDate">>, Period},
    {"Objet", 2000, L, interventionText<"Affection">, textKey<interventionText<"Affection">>, {3}},
    {"Ord", 500, L, prescriptionNo, textKey<prescriptionNo>, {3}},
    {"Obs", 2000, L, interventionText<"Observation">, textKey<interventionText<"Observation">>},
    {"Fin Trait.", 1000, L, interventionText<"TreatmentEnd">, dateKey<interventionText<"TreatmentEnd">>,
     Period},
    {"Rappel", 1000, L, interventionText<"Recall">, textKey<interventionText<"Recall">>},
};

// The count and the columns read by name.
static_assert(std::size(Columns) == HealthHerdCols, "HealthHerdCols counts the herd list's columns");
static_assert(ui::NamesMatchTitles(Columns, {ui::Named<HealthHerdAnimalNo>("N° animal"),
                                             ui::Named<HealthHerdNationalNo>("N° national"),
                                             ui::Named<HealthHerdLastIntervention>("Dern.Inter"),
                                             ui::Named<HealthHerdPrescriptionNo>("Ord")}));

// The last intervention of each animal: one pass over the register's slots, the record appended
// last winning whatever its date. Only the key fields are read here.
std::vector<std::int32_t> lastInterventions(const store::SlotBytes& slots, std::int32_t animals) {
  std::vector<std::int32_t> last(static_cast<std::size_t>(std::max(0, animals)) + 1, 0);
  static const store::Column<store::MedicRecord> key("ShownNationalNo"), animal("AnimalKey");
  const store::SlotBlock block(slots, store::MedicRecord::SlotLength);
  for (std::int32_t n = 1; n <= block.count(); ++n) {
    const store::Slot slot = block.slot(n);
    if (key.marksDeleted(slot)) continue;
    const std::int16_t a = animal.int16(slot);
    if (a < 1 || a > animals) continue;
    last[static_cast<std::size_t>(a)] = n;
  }
  return last;
}

}  // namespace

ui::GridColumns<HealthHerdRow> healthHerdColumns() { return Columns; }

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
  Grid1.setCols(HealthHerdCols);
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

// Clears the grid, its rows kept, and lays out its columns: alignment, width and title.
void Sanitaire_ListeTroupeau::resetGrid() {
  Grid1.clear();
  int c = 0;
  for (const auto& column : healthHerdColumns()) {
    Grid1.setColAlignment(c, column.align);
    Grid1.setColWidth(c, column.width);
    Grid1.setTextMatrix(0, c++, column.title);
  }
}

HealthHerdRow Sanitaire_ListeTroupeau::rowOf(const store::SlotBytes& animals, const store::SlotBytes& medic,
                                             const Listed& l) {
  return {store::SlotBlock(animals, A::SlotLength).slot(l.animalNo),
          store::SlotBlock(medic, M::SlotLength).slot(l.medicNo), l.medicNo};
}

void Sanitaire_ListeTroupeau::writeRow(int row, const HealthHerdRow& r) {
  int c = 0;
  for (const auto& column : healthHerdColumns()) Grid1.setCellText(row, c++, column.cell(r));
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
  store::SlotFile animalsFile(store::AnimalsFile, A::SlotLength);
  const std::int32_t animalCount = store::countedRecords(store::AnimalsCounterFile, animalsFile);
  store::SlotFile medicFile(store::InterventionsFile, store::MedicRecord::SlotLength);
  // The blocks of the last load go back first (the grid's rows no longer hold them): the new ones
  // take their memory again instead of pages the program never held.
  medicBytes_.reset();
  animalBytes_.reset();
  medicBytes_ = std::make_shared<const store::SlotBytes>(
      medicFile.readBlock(1, store::countedRecords(store::InterventionCountFile, medicFile)));
  animalBytes_ = std::make_shared<const store::SlotBytes>(animalsFile.readBlock(1, animalCount));
  const auto last = lastInterventions(*medicBytes_, animalCount);

  static const store::Column<A> recNo("RecNo"), country("CountryCode"), national("NationalNo"),
      exit("ExitMarker"), herd("HerdType");
  std::string countryText, nationalText, exitText;
  const store::SlotBlock animals(*animalBytes_, A::SlotLength);
  listed_.reserve(static_cast<std::size_t>(animalCount));
  for (std::int32_t i = 1; i <= animalCount; ++i) {
    const store::Slot slot = animals.slot(i);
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
    listed_.push_back({i, last[static_cast<std::size_t>(i)]});
  }
  if (!listed_.empty())
    keepRowsLater([this] {
      // The animal created last first, as the rows were listed: of two animals bearing one
      // number, the one created first is kept.
      for (auto it = listed_.rbegin(); it != listed_.rend(); ++it)
        rows_[recNo.int16(store::SlotBlock(*animalBytes_, A::SlotLength).slot(it->animalNo))] = *it;
    });

  // Rows are added when needed, never removed: rows a smaller herd leaves stay, empty. The animal
  // created last comes first.
  const int rows = static_cast<int>(listed_.size());
  if (rows + 1 > Grid1.rows()) Grid1.setRows(rows + 1);
  if (rows > 0) {
    Grid1.deferRows(1, rows, [this, rows, animalBytes = animalBytes_, medicBytes = medicBytes_](int row) {
      writeRow(row, rowOf(*animalBytes, *medicBytes, listed_[static_cast<std::size_t>(rows - row)]));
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
  if (base::val(Grid1.textMatrix(r, HealthHerdAnimalNo)) == 0) return;
  ui::ReshadeAlternateRows(Grid1);
  Grid1.setCellBack(r, ClickedColumn, forms::RGB(0, 0, 100));
  Grid1.setCellFore(r, ClickedColumn, forms::RGB(255, 255, 255));
  PopupMenu(MenuFlot2);
}

void Sanitaire_ListeTroupeau::Grid1_MouseDown(int button, int, double, double) {
  if (button != 2) return;
  auto& registerWindow = forms::rt().form<Sanitaire>();
  ui::CopyHerdRows(Grid1, registerWindow.Grid2, HealthHerdCols);
}

void Sanitaire_ListeTroupeau::MenuEnsemble_Click() { LoadHealthHerd(); }

void Sanitaire_ListeTroupeau::sortGrid(bool descending) {
  const int col = ClickedColumn;
  const auto columns = healthHerdColumns();
  keepLoadedRows();
  ui::SortRequest rq;
  rq.grid = &Grid1;
  rq.list = &List2;
  rq.descending = descending;
  rq.lastCol = HealthHerdCols - 1;
  rq.key = [&](int n) -> std::optional<ui::SortKey> {
    auto it = rows_.find(n);
    if (it == rows_.end()) return std::nullopt;
    return ui::ColumnSortKey(columns, col, rowOf(*animalBytes_, *medicBytes_, it->second));
  };
  rq.writeTitles = [&] { resetGrid(); };
  rq.fillRow = [&](int row, int n) {
    auto it = rows_.find(n);
    if (it != rows_.end())
      ui::FillGridRow(Grid1, row, columns, rowOf(*animalBytes_, *medicBytes_, it->second));
  };
  ui::SortedListBoxSort(rq);
}

void Sanitaire_ListeTroupeau::MenuFlotTriPlus2_Click() { sortGrid(false); }

void Sanitaire_ListeTroupeau::MenuFlotTriMoins2_Click() { sortGrid(true); }

FORMS_REGISTER(Sanitaire_ListeTroupeau);

}  // namespace health
