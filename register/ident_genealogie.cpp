/*
 * Shows an animal's pedigree for editing and saves it as one genealogy record. A shared base
 * window builds the controls, fills the pick lists and turns the screen into a record, while two
 * derived windows choose the animal and decide what happens after a save. Form_Load has to run
 * first, because it sets the animal number and identity that Command1_Click later writes. A save
 * goes through buildRecord and then write, and a failure in either leaves the window open with the
 * user's input.
 */
#include "register/ident_genealogie.h"

#include "base/convert.h"
#include "register/ident_entrees.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "store/commit.h"

namespace herd {

using namespace forms;

namespace {

const char* catalogueWindow(store::Catalogue c) {
  return c == store::Catalogue::Females ? "PropAnimReproFem" : "PropAnimReproMâles";
}

}  // namespace

PedigreeWindow::PedigreeWindow(std::string name, const std::string& caption,
                               const ui::PedigreeSlotsStyle& style)
    : Form(std::move(name)),
      slots(*this, style),
      RichTextBox(add<forms::RichTextBox>("RichTextBox")),
      Command1(add<CommandButton>("Command1")) {
  setCaption(caption);
  move(0, 0, 13500, 7080);
  maxButton = false;
  // The label index is one past the last existing one, so the " Obs" label does not collide with
  // the labels the slots have already created.
  Label& obs = slots.GénéalogieLabel2.add(slots.GénéalogieLabel2.ubound() + 1);
  obs.setCaption(" Obs");
  obs.setBackColor(RGB(0, 130, 190));
  obs.setForeColor(White);
  obs.move(60, 6240, 660, 255);
  RichTextBox.move(780, 6240, 10560, 735);
  ui::LimitToField(RichTextBox, &store::GenealogyRecord::Note);
  Command1.setCaption("Enregistrer");
  Command1.move(11460, 6240, 1920, 495);
  Command1.onClick = [this] { Command1_Click(); };
  ui::WirePedigreeSlots(*this, slots);
}

void PedigreeWindow::Form_Activate() { slots.reloadPending(); }
void PedigreeWindow::Combo_Click(int index) { slots.pick(index); }
void PedigreeWindow::Combo_KeyDown(int index, int& keyCode, int shift) {
  (void)shift;
  slots.keyDown(index, keyCode);
}
void PedigreeWindow::Frame_Click(int index) { slots.frameClick(index); }
void PedigreeWindow::List1_DblClick() { slots.breedChosen(); }
void PedigreeWindow::CommandFermer_Click() { slots.closeBreedPanel(); }

// The slots say which catalogue the clicked button belongs to, and catalogueWindow turns that
// answer into the name of the window to open.
void PedigreeWindow::CommandPlus_Click(int index) {
  ui::OpenForPick(catalogueWindow(slots.plusClicked(index)));
}

void PedigreeWindow::loadPedigree(const std::string& shownNo, const std::string& workNo,
                                  const std::string& name, bool femaleLists) {
  // Both caption steps append to the current caption, so this is meant to run once per window: a
  // second call would repeat the suffix and the identity.
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  slots.prepareCombos();
  setCaption(caption() + "  " + shownNo + "  " + workNo + "  " + name);
  slots.loadBreeds();
  if (femaleLists) slots.loadPickLists(store::Catalogue::Females);
  slots.loadPickLists(store::Catalogue::Males);
}

bool PedigreeWindow::buildRecord(store::GenealogyRecord& g, std::int32_t animalNo, const std::string& shownNo,
                                 const std::string& workNo, const std::string& name) {
  // The rank is checked before the record is touched, so a refusal leaves the caller's record as
  // it was.
  const auto rank = ui::CalvingRankOf(slots.Text.text());
  if (!rank) {
    MsgBox(
        "RANG DE VELAGE\rLe rang de vêlage doit être compris entre -32768 et 32767\r"
        "Enregistrement impossible",
        mb::Critical);
    return false;
  }
  // Starting from a blank record means that a field not assigned below is saved with its default
  // value, not with what the file held before.
  g = store::GenealogyRecord{};
  // The narrowing to 16 bits loses nothing because both callers have already refused numbers
  // outside 1 to MaxRecNo16.
  g.RecNo = static_cast<std::int16_t>(animalNo);
  g.ShownNationalNo = store::genealogyShownNationalNo(shownNo);
  // The work number is kept in 16 bits and is clamped, not wrapped: 40000 would be stored as
  // 32767.
  g.WorkNo = base::saturating<std::int16_t>(static_cast<double>(base::roundEven(base::val(workNo))));
  g.Name = name;
  g.Ancestors = slots.ancestors();
  g.DamCalvingRank = *rank;
  g.Note = RichTextBox.text();
  return true;
}

// The record number is also the position in the file, so saving the same animal again replaces its
// earlier pedigree.
bool PedigreeWindow::write(const store::GenealogyRecord& g, const std::string& shownNo) {
  return ui::SavedWhole(
      store::SaveWords("la généalogie de " + store::animalInWords(shownNo, g.Name)),
      [&](store::Commit& c) {
        return store::RecordFile<store::GenealogyRecord>(store::GenealogyFile).write(c, g.RecNo, g);
      },
      "La généalogie n'est pas enregistrée.");
}

// ---- Ident_Généalogie ----------------------------------------------------------------------

Ident_Généalogie::Ident_Généalogie()
    : PedigreeWindow(FormName, "Kelvane - TELMARO -  Généalogie", ui::PedigreeSlotsStyle{}) {}

void Ident_Généalogie::Form_Load() {
  const auto current = store::CurrentAnimalFile::read();
  shownNo_ = current.ShownNationalNo;
  workNo_ = current.WorkNo;
  name_ = current.Name;
  // The animal the entry has just created: its number as the entry wrote it, else the count.
  animalNo_ = base::valAs<std::int32_t>(current.AnimalNo);
  // If the counter gives no number of 1 or more either, the window still opens, but Command1_Click
  // returns without writing.
  if (animalNo_ < 1) animalNo_ = store::readCounter(store::AnimalsCounterFile);
  loadPedigree(shownNo_, workNo_, name_);
}

void Ident_Généalogie::Command1_Click() {
  if (animalNo_ < 1 || animalNo_ > store::MaxRecNo16) return;  // no animal to write
  store::GenealogyRecord g;
  if (!buildRecord(g, animalNo_, shownNo_, workNo_, name_)) return;
  if (!write(g, shownNo_)) return;
  // The entry window may already be closed, hence the test on what find returns.
  if (Form* entry = rt().find("Ident_Entrées")) entry->Unload();
  Ident_Entrées::addRegisterRow(static_cast<std::int16_t>(animalNo_));
  // The current animal is cleared once the save has succeeded; the early returns above leave it
  // set.
  session::g_CurAnimalNo = 0;
  Unload();
}

FORMS_REGISTER(Ident_Généalogie);

// ---- Ident_Généalogie_Cons -----------------------------------------------------------------

Ident_Généalogie_Cons::Ident_Généalogie_Cons()
    : PedigreeWindow(FormName, "Kelvane - TELMARO - Généalogie", ui::PedigreeSlotsStyle{{0, 2}, " "}) {}

// The number comes from the session and the identity from the current-animal file, so both must
// describe the same animal before this window opens.
void Ident_Généalogie_Cons::Form_Load() {
  animalNo_ = session::g_CurAnimalNo;
  const auto current = store::CurrentAnimalFile::read();
  shownNo_ = current.ShownNationalNo;
  workNo_ = current.WorkNo;
  name_ = current.Name;
  loadPedigree(shownNo_, workNo_, name_);

  const store::RecordFile<store::GenealogyRecord> file(store::GenealogyFile);
  // An animal with no slot in the genealogy file gets a blank pedigree: number 120 in a file of
  // 100 slots is not read at all.
  const store::GenealogyRecord g =
      animalNo_ >= 1 && animalNo_ <= file.slotCount() ? file.read(animalNo_) : store::GenealogyRecord{};
  slots.show(g.Ancestors, true);
  slots.Text.setText(std::to_string(g.DamCalvingRank));
  RichTextBox.setText(base::trim(g.Note));
}

// A correction concerns an animal already entered, so unlike the entry window this adds no
// register row and leaves the session's current animal alone.
void Ident_Généalogie_Cons::Command1_Click() {
  if (animalNo_ < 1 || animalNo_ > store::MaxRecNo16) return;  // no animal to write
  store::GenealogyRecord g;
  if (!buildRecord(g, animalNo_, shownNo_, workNo_, name_)) return;
  if (!write(g, shownNo_)) return;
  if (Form* entry = rt().find("Ident_Entrées_Cons")) entry->Unload();
  Unload();
}

FORMS_REGISTER(Ident_Généalogie_Cons);

}  // namespace herd
