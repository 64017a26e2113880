/*
 * Enters a new animal: loading fills the lists and proposes defaults, and either button runs the
 * save. The save checks the boxes, takes the record numbers, asks for confirmations and creates
 * the records, and it stops at the first step that fails. The first button then goes on to the
 * pedigree window and leaves this one open, while the second adds the animal to the register grid
 * and closes.
 */
#include "register/ident_entrees.h"

#include <limits>

#include "session/herd.h"
#include "session/program.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace herd {

namespace {

constexpr const char* PedigreeWindow = "Ident_Généalogie";

}  // namespace

Ident_Entrées::Ident_Entrées() : EntryFormBase(FormName) {}

void Ident_Entrées::Form_Load() {
  ui::KeepOnTop(*this);
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  try {
    MaskEdBoxDate(0).setText(session::g_RefDate);
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(MaskEdBoxDate(0));
  }
  setCaption(caption() + session::g_CaptionSuffix);

  const auto settings = store::readValues("Propos/Paramètres/Affichages.fic", 9);
  nationalNoDigits_ = base::saturating<int>(settings[1].asNumber());
  TextNb(1).maxLength = nationalNoDigits_;
  (settings[6].asNumber() == 0 ? Option1(0) : Option1(1)).setValue(true);
  (settings[7].asNumber() == 0 ? Option0(0) : Option0(1)).setValue(true);

  fillEntryTypes(false);
  Combo1(0).setText(Combo1(0).listCount() > 0 ? Combo1(0).list(0) : std::string());
  fillBreeds(base::saturating<int>(settings[4].asNumber()), false);
  fillBirthAttendants();
  fillSuppliers(true);
  fillCarriers();
  fillCategories();
  // No lot is chosen: the lot frame stays empty until one is.
  fillLots();

  Text(0).setText("FR");
  TextNb(4).setText("1");
  Option3(0).setValue(true);
}

void Ident_Entrées::Command1_Click(int index) {
  EntryValues v;
  // checkEntry fills v only when it succeeds, and the confirmation, the creation and its wording
  // all read v.
  if (!checkEntry(v)) return;
  NewAnimalNumbers numbers;
  if (!numberNewAnimal(numbers)) return;
  if (!confirmNewAnimal(v)) return;
  if (!createAnimal(v, numbers,
                    store::SaveWords("l'entrée de l'animal " + store::animalInWords(v.shownNo, v.nameText))))
    return;

  openMaleCatalogue();

  if (index == 0) {
    forms::rt().form(PedigreeWindow).Show();
    return;
  }
  addRegisterRow(numbers.animalNo);
  // createAnimal left the new animal's number here. The pedigree route above keeps it, and the
  // direct route clears it before closing.
  session::g_CurAnimalNo = 0;
  Unload();
}

void Ident_Entrées::addRegisterRow(std::int16_t animalNo) {
  forms::FlexGrid* grid = registerGrid();
  if (!grid || grid->rows() < 1) return;
  grid->setRow(grid->rows() - 1);
  grid->setCol(std::min(1, grid->cols() - 1));
  // text() reads the current cell, hence the setRow and setCol before it. A last row with a blank
  // number column is reused, otherwise a row is added.
  if (!base::trim(grid->text()).empty()) grid->setRows(grid->rows() + 1);
  grid->setRow(grid->rows() - 1);
  const auto a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(animalNo);
  const auto g = store::RecordFile<store::GenealogyRecord>(store::GenealogyFile).read(animalNo);
  writeRegisterRow(*grid, grid->row(), animalNo, a, g);
  ui::ShadeAlternateRows(*grid, 1);
  if (grid->rows() > 1) grid->setRow(1);
  grid->setCol(std::min(1, grid->cols() - 1));
}

FORMS_REGISTER(Ident_Entrées);

}  // namespace herd
