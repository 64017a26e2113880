/*
 * Lists the undeleted entries of the breeding-male catalogue in a grid and lets a right click copy
 * one bull into the open event entry. Each fill loads the breed labels and supplier titles first,
 * because a row shows its breed or origin when those lists hold it. The hidden sorted List0 then
 * puts the bulls in order, and its item data leads from a sorted item back to the catalogue
 * record. The fill runs on load and again at each activation.
 */
#include "repro/repro_liste_taureaux.h"

#include <algorithm>

#include "base/convert.h"
#include "forms/runtime.h"
#include "repro/repro_saisie.h"
#include "store/address_books.h"
#include "store/records.h"
#include "store/reproducer_records.h"
#include "ui/grid_shading.h"
#include "ui/pick_list.h"

namespace repro {

namespace {

constexpr const char* MaleCatalogue = "PropAnimReproMâles";
constexpr int Cols = 5;

}  // namespace

Repro_ListeTaureaux::Repro_ListeTaureaux()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      Grid1(add<forms::FlexGrid>("Grid1")),
      List0(add<forms::ListBox>("List0")),
      List1(add<forms::ListBox>("List1")),
      List2(add<forms::ListBox>("List2")),
      Command2(add<forms::CommandButton>("Command2")) {
  setCaption("Kelvane - TELMARO - Liste des Taureaux");
  move(0, 0, 8700, 4500);
  maxButton = false;
  Frame1.move(60, 0, 8580, 4440);
  Grid1.setContainer(&Frame1);
  Grid1.move(120, 240, 8340, 3480);
  Grid1.setCols(Cols);
  Grid1.setRows(2);
  Grid1.setFixedRows(1);
  Grid1.setFixedCols(0);
  Grid1.onMouseDown = [this](int b, int s, double x, double y) { Grid1_MouseDown(b, s, x, y); };
  // The lists are hidden helpers. They must be sorted before the first fill, since the grid takes
  // its row order from List0.
  for (forms::ListBox* l : {&List0, &List1, &List2}) {
    l->setContainer(&Frame1);
    l->setVisible(false);
    l->sorted = true;
  }
  Command2.setContainer(&Frame1);
  Command2.move(120, 3840, 435, 435);
  Command2.setCaption("+");
  Command2.onClick = [this] { Command2_Click(); };
}

void Repro_ListeTaureaux::Form_Load() { FillBullList(); }

void Repro_ListeTaureaux::Form_Activate() {
  ui::ReloadDone();
  FillBullList();
}

void Repro_ListeTaureaux::FillBullList() {
  List1.clear();
  std::vector<std::string> breeds;
  for (const auto& r : store::readList("Propos/Animaux/Races.fic")) {
    List1.addItem(r.Label);
    breeds.push_back(base::trim(r.Label));
  }
  List2.clear();
  std::vector<std::string> suppliers;
  for (const auto& card : store::listAddressCards(store::AnimalSuppliersBook)) {
    List2.addItem(card.Title);
    List2.setItemData(List2.newIndex(), card.RecNo);
    suppliers.push_back(base::trim(card.Title));
  }

  // Each fill starts from an empty grid, so that no row of an earlier list stays behind.
  Grid1.clear();
  Grid1.setRows(2);
  static const char* const titles[Cols] = {"", "N° national", "Nom", "Race", "Origine"};
  for (int c = 0; c < Cols; ++c) {
    Grid1.setColAlignment(c, forms::Align::Left);
    Grid1.setColWidth(c, c == 0 ? 0 : 2000);
    if (c > 0) Grid1.setTextMatrix(0, c, titles[c]);
  }

  store::RecordFile<store::ReproducerRecord> bulls(store::BreedingMalesFile);
  const std::int32_t count = store::countedRecords(store::BreedingMalesCounterFile, bulls.slots());
  // Indexed by slot number, so element 0 stays unused; a count of 0 still gives one element.
  std::vector<store::ReproducerRecord> records(static_cast<std::size_t>(std::max(count, 0)) + 1);
  List0.clear();
  int n = 0;
  if (count > 0)
    bulls.slots().scan(1, count, [&](std::int32_t slot, store::Slot bytes) {
      store::ReproducerRecord r = store::decode<store::ReproducerRecord>(bytes);
      if (store::isDeletedEntry(r)) return;
      List0.addItem(store::shownNationalNo(r));
      // newIndex() is the place sorting gave the item just added, so the slot number goes with the
      // right text.
      List0.setItemData(List0.newIndex(), slot);
      records[static_cast<std::size_t>(slot)] = std::move(r);
      ++n;
    });
  // One heading row and one per bull, but at least two: row 1 is selected below even when the
  // catalogue is empty.
  Grid1.setRows(std::max(2, n + 1));
  for (int i = 0; i < List0.listCount(); ++i) {
    const int row = i + 1;
    const auto& r = records[static_cast<std::size_t>(List0.itemData(i))];
    Grid1.setTextMatrix(row, 0, std::to_string(List0.itemData(i)));
    Grid1.setTextMatrix(row, 1, List0.list(i));
    Grid1.setTextMatrix(row, 2, base::trim(r.Name));
    const std::string breed = base::trim(r.Breed);
    // A breed missing from the breed list leaves its cell blank; the origin is treated likewise.
    if (std::find(breeds.begin(), breeds.end(), breed) != breeds.end()) Grid1.setTextMatrix(row, 3, breed);
    const std::string origin = base::trim(r.Origin);
    if (std::find(suppliers.begin(), suppliers.end(), origin) != suppliers.end())
      Grid1.setTextMatrix(row, 4, origin);
  }
  ui::ShadeAlternateRows(Grid1, 1);
  Grid1.setRow(1);
  Grid1.setCol(1);
}

void Repro_ListeTaureaux::Grid1_MouseDown(int button, int shift, double x, double y) {
  (void)shift, (void)x, (void)y;
  if (button != 2) return;
  // The bull under the pointer is the one chosen; it becomes the selected row.
  const int row = Grid1.mouseRow;
  // Row 0 is the heading and cannot be chosen.
  if (row < 1 || row >= Grid1.rows()) return;
  Grid1.setRow(row);
  Grid1.setCol(1);
  // An empty catalogue still has a blank row 1, which is no bull.
  if (base::trim(Grid1.textMatrix(row, 1)).empty()) return;
  forms::Form* f = forms::rt().find(Repro_Saisie::FormName);
  if (!f) return;
  auto* entry = static_cast<Repro_Saisie*>(f);
  // Grid columns 1 to 3, the number, name and breed, go to the entry's boxes of the same index;
  // the origin in column 4 is not passed on.
  for (int i = 1; i <= 3; ++i) {
    entry->Text0(i).setVisible(true);
    entry->Text0(i).setText(Grid1.textMatrix(row, i));
  }
}

void Repro_ListeTaureaux::Command2_Click() { ui::OpenForPick(MaleCatalogue); }

FORMS_REGISTER(Repro_ListeTaureaux);

}  // namespace repro
