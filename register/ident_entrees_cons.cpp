/*
 * Shows the stored entry of one animal and saves its correction. Loading copies the session's
 * current number into animalNo_, fills the pick lists and puts the record into the boxes; from
 * then on the window works with animalNo_. Saving checks the boxes, looks for another animal with
 * the same national number, prepares the changed records in memory and then writes them under one
 * store::Commit. The session's last animal and the register grid are updated only after the commit
 * has finished.
 */
#include "register/ident_entrees_cons.h"

#include <optional>
#include <utility>

#include "session/herd.h"
#include "session/program.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/commit.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/grid_shading.h"
#include "ui/pick_list.h"
#include "ui/shared_window.h"
#include "ui/time_box.h"
#include "ui/save_failure.h"

namespace herd {

namespace {

constexpr const char* PedigreeWindow = "Ident_Généalogie_Cons";

}  // namespace

Ident_Entrées_Cons::Ident_Entrées_Cons()
    : EntryFormBase(FormName, DestinationStop::WithOptions),
      LabelPhoto(add<forms::Label>("LabelPhoto")),
      CommandPhoto(add<forms::CommandButton>("CommandPhoto")) {
  // Every list but the breeds also takes typed text here.
  for (int i = 0; i < 8; ++i)
    if (i != 1) Combo1(i).style = forms::ComboBox::DropDownCombo;
  LabelPhoto.setVisible(false);
  LabelPhoto.move(120, 8280, 2000, 255);
  CommandPhoto.setCaption("Photo");
  CommandPhoto.move(120, 8280, 1200, 435);
  // With this set, leaving the national number box with its text unchanged does not involve the
  // work number box (see TextNb_LostFocus in the base class).
  proposeOnlyWhenChanged_ = true;
  // The design state of the options: "M" and "1- Sans aide".
  Option2(0).setValue(true);
  Option3(0).setValue(true);
}

void Ident_Entrées_Cons::Form_Load() {
  // Kept apart from the session's number, which can move on while this window is open: the save
  // and the register row both go by this copy.
  animalNo_ = session::g_CurAnimalNo;
  ui::KeepOnTop(*this);
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  setCaption(caption() + session::g_CaptionSuffix);

  const auto settings = store::readValues("Propos/Paramètres/Affichages.fic", 9);
  nationalNoDigits_ = base::saturating<int>(settings[1].asNumber());
  TextNb(1).maxLength = nationalNoDigits_;

  // The lists are filled before the record is shown, because showAnimal looks up the breed in its
  // list and adds it when it is absent.
  fillEntryTypes(false);
  fillBreeds(base::saturating<int>(settings[4].asNumber()), false);
  fillBirthAttendants();
  fillSuppliers(true);
  fillCarriers();
  fillCategories();
  fillLots();

  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  // Records are numbered from 1. With a number outside the file the boxes stay without a record,
  // and Command1_Click stops on the same two limits.
  if (animalNo_ < 1 || animalNo_ > animals.slotCount()) return;
  int error = 0;
  const store::AnimalRecord a = animals.read(animalNo_, &error);
  if (error != 0) return;  // said by ui::FileUnread
  showAnimal(a);
}

void Ident_Entrées_Cons::showAnimal(const store::AnimalRecord& a) {
  auto trimmed = [](const std::string& s) { return base::trim(s); };
  Text(0).setText(trimmed(a.CountryCode));
  TextNb(1).setText(trimmed(a.NationalNo));
  TextNb(2).setText(std::to_string(a.WorkNo));
  Text(1).setText(trimmed(a.Name));

  // A breed no longer listed is shown as stored; no breed stays no breed.
  forms::ComboBox& breeds = Combo1(1);
  const std::string breed = trimmed(a.Breed);
  // -1 means no match and, passed to setListIndex below, leaves no breed selected. The loop runs
  // to the end, so the last of several equal labels is taken.
  int found = -1;
  for (int i = 0; i < breeds.listCount(); ++i)
    if (trimmed(breeds.list(i)) == breed) found = i;
  if (found < 0 && !breed.empty()) {
    breeds.addItem(breed);
    found = breeds.newIndex();
  }
  breeds.setListIndex(found);

  (a.Destination == 0 ? Option1(0) : Option1(1)).setValue(true);
  (a.HerdType == 0 ? Option0(0) : Option0(1)).setValue(true);
  Combo1(0).setText(trimmed(a.EntryType));
  showStoredMasked(MaskEdBoxDate(0), a.EntryDate, false);
  showStoredMasked(MaskEdBoxHeure(0), a.EntryTime, true);
  TextNb(0).setText(trimmed(a.EntryWeight));
  Check1(0).setValue(a.IdentNotifEntrée == 0 ? 0 : 1);
  showStoredMasked(MaskEdBoxDate(1), a.NotificationDate, false);
  Check1(1).setValue(a.PassportFlag == 0 ? 0 : 1);
  showStoredMasked(MaskEdBoxDate(2), a.PassportDate, false);
  showStoredMasked(MaskEdBoxDate(3), a.BirthDate, false);
  showStoredMasked(MaskEdBoxHeure(1), a.BirthTime, true);
  TextNb(3).setText(trimmed(a.BirthWeight));
  Combo1(2).setText(trimmed(a.BirthAttendant));
  RichTextBox(0).setText(trimmed(a.BirthNote));
  Combo1(3).setText(trimmed(a.BirthOrigin));

  // A sex code that matches no option leaves none chosen (the save then asks for one); a calving
  // ease outside the five choices leaves none chosen and is kept as stored.
  const std::string sex = trimmed(a.Sex);
  for (int i = 0; i < 8; ++i)
    if (trimmed(Option2(i).caption()) == sex) Option2(i).setValue(true);
  // The constructor has already chosen option 0, so a stored code that matches nothing would still
  // read back as that option. Comparing the chosen caption with the stored code detects this and
  // clears all eight.
  if (chosenSex() != sex || sex.empty())
    for (int i = 0; i < 8; ++i) Option2(i).setValue(false);
  // A stored ease of 2 chooses the third option. A stored 7 chooses none, chosenCalvingEase then
  // returns -1, and animalFromBoxes takes the 7 from the stored record.
  if (a.CalvingEase >= 0 && a.CalvingEase <= 4)
    Option3(a.CalvingEase).setValue(true);
  else
    for (int i = 0; i < 5; ++i) Option3(i).setValue(false);

  Combo1(4).setText(trimmed(a.PurchaseOrigin));
  Combo1(5).setText(trimmed(a.Carrier));
  Text(2).setText(trimmed(a.Vehicle));
  Text(3).setText(trimmed(a.Invoice));
  TextNb(4).setText(trimmed(a.PurchaseHeadCount));
  TextNb(5).setText(trimmed(a.PurchaseTotalWeight));
  TextNb(6).setText(trimmed(a.PurchaseUnitWeight));
  TextNb(7).setText(trimmed(a.PurchaseTotalPrice));
  TextNb(8).setText(trimmed(a.PurchaseUnitPrice));
  RichTextBox(1).setText(trimmed(a.EntryNote));
  Combo1(6).setText(trimmed(a.Category));
  Combo1(7).setText(trimmed(a.Lot));
  // The locations, date and note of the lot are those stored with the animal, not those of the
  // lot's own record, which fillLotFrame would show.
  Text(4).setText(trimmed(a.Location1));
  Text(5).setText(trimmed(a.Location2));
  showStoredMasked(MaskEdBoxDate(4), a.LotSince, false);
  RichTextBox(2).setText(trimmed(a.LotNote));
  LabelPhoto.setCaption(trimmed(a.PhotoRef));
}

void Ident_Entrées_Cons::Form_Activate() {
  // The reloaded list keeps what its box showed: the animal's own values stay.
  reloadPendingList(true);
}

void Ident_Entrées_Cons::Command1_Click(int index) {
  EntryValues v;
  if (!checkEntry(v)) return;
  if (animalNo_ < 1) return;

  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  // The counter file sets how many records are read for the comparison below, while slotCount
  // limits which record can be rewritten.
  const std::int32_t count = store::countedRecords(store::AnimalsCounterFile, animals.slots());
  if (animalNo_ > animals.slotCount()) return;

  // A corrected national number must not be another animal's.
  {
    const std::string country = base::trim(Text(0).text());
    const std::string number = base::trim(TextNb(1).text());
    const auto all = animals.readAll(count);
    for (std::size_t k = 0; k < all.size(); ++k) {
      // Index k holds record k + 1, so for animal 5 the entry at k = 4 is passed over. Without
      // this the animal would be refused for having its own number.
      if (static_cast<int>(k) + 1 == animalNo_) continue;
      if (country == base::trim(all[k].CountryCode) && number == base::trim(all[k].NationalNo)) {
        entryRefusal(
            "NUMERO NATIONAL D'IDENTIFICATION\rCe numéro existe déjà\r"
            "Enregistrement impossible");
        return;
      }
    }
  }

  // 1. The animal record, rebuilt from the boxes; its exit marker stays.
  int error = 0;
  const store::AnimalRecord stored = animals.read(animalNo_, &error);
  if (error != 0) return;  // said by ui::FileUnread; nothing written yet
  // kept hands animalFromBoxes the values that no box holds, such as the exit marker, with the
  // record number set to the one being written.
  store::AnimalRecord kept = stored;
  kept.RecNo = static_cast<std::int16_t>(animalNo_);
  const store::AnimalRecord a = animalFromBoxes(v, kept);

  // The animal, its first lot-history record and its birth weighing, as one save.
  store::Commit commit(store::SaveWords("la correction de la fiche d'entrée de " +
                                        store::animalInWords(v.shownNo, v.nameText)));
  // Reports the failure through ui::Saved and returns nothing, which lets each step below end the
  // handler with "return failed(r)".
  const auto failed = [&](const store::WriteResult& r) { (void)ui::Saved(commit, r); };
  if (!commit) return failed(commit.refusal());

  // 2. The animal's first lot-history record.
  store::RecordFile<store::AnimalLotRecord> lotHistory(store::AnimalLotsFile);
  // The record number with the rewritten record. It stays empty when no lot-history record carries
  // this shown number, and the steps for it below are then skipped.
  std::optional<std::pair<std::int32_t, store::AnimalLotRecord>> lotEntry;
  {
    const std::int32_t n = store::countedRecords(store::AnimalLotsCounterFile, lotHistory.slots());
    const auto all = lotHistory.readAll(n);
    for (std::size_t k = 0; k < all.size(); ++k) {
      // Deleted records are passed over and the first one with this shown number is taken. The
      // break after it leaves later stays in other lots as they are.
      if (store::isDeleted(all[k].ShownNationalNo) || base::trim(all[k].ShownNationalNo) != v.shownNo)
        continue;
      lotEntry.emplace(static_cast<std::int32_t>(k + 1),
                       lotEntryFromBoxes(v, static_cast<std::int16_t>(k + 1)));
      break;
    }
  }

  // 3. The animal's first weighing, its birth weighing.
  store::RecordFile<store::WeighingRecord> weighings(store::WeighingFile);
  std::optional<std::pair<std::int32_t, store::WeighingRecord>> weighing;
  {
    // Same search as for the lot history: the first record under this shown number that is not
    // deleted, or none.
    const std::int32_t n = store::countedRecords(store::WeighingCounter, weighings.slots());
    const auto all = weighings.readAll(n);
    for (std::size_t k = 0; k < all.size(); ++k) {
      if (store::isDeleted(all[k].ShownNationalNo) || base::rtrim(all[k].ShownNationalNo) != v.shownNo)
        continue;
      // Starts from a copy of the stored weighing, so that the fields not set below keep their
      // values.
      store::WeighingRecord w = all[k];
      w.ShownNationalNo = v.shownNo;
      w.WorkNo = v.workNo;
      w.Name = Text(1).text();
      w.Category = Combo1(6).text();
      w.Lot = Combo1(7).text();
      w.WeighingDate = MaskEdBoxDate(3).text();
      // The weighing date is the birth date, and the day of birth counts as day 1 rather than 0.
      w.AgeDays = 1;
      w.BirthWeight = w.TotalWeight = w.Weight = TextNb(3).text();
      w.GroupSize = 1;
      weighing.emplace(static_cast<std::int32_t>(k + 1), std::move(w));
      break;
    }
  }
  // 4. The current-animal file names the animal corrected.
  const store::CurrentAnimalFile current = currentAnimalOf(animalNo_, v);

  // The old bytes of all of it go to the journal in one write, then each is written in turn.
  commit.keepAhead(animals.slots(), {animalNo_});
  if (lotEntry) commit.keepAhead(lotHistory.slots(), {lotEntry->first});
  if (weighing) commit.keepAhead(weighings.slots(), {weighing->first});
  commit.keepAhead({store::CurrentAnimalFile::Path});
  // The first write that fails ends the handler, so the session, the catalogue and the register
  // grid are not touched for a save that did not go through.
  if (store::WriteResult r = animals.write(commit, animalNo_, a); !r) return failed(r);
  if (lotEntry)
    if (store::WriteResult r = lotHistory.write(commit, lotEntry->first, lotEntry->second); !r)
      return failed(r);
  if (weighing)
    if (store::WriteResult r = weighings.write(commit, weighing->first, weighing->second); !r)
      return failed(r);
  if (store::WriteResult r = current.write(commit); !r) return failed(r);
  if (store::WriteResult r = commit.finish(); !r) return failed(r);
  // Placed after commit.finish(), so the session names the corrected animal only once the whole
  // save is done.
  rememberInSession(current);

  // A bull goes to the catalogue of breeding males.
  openMaleCatalogue();

  // The first button leaves this window open and the session's current number as it is. The second
  // refreshes the register, clears that number and closes.
  if (index == 0) {
    forms::rt().form(PedigreeWindow).Show();
    return;
  }
  refreshRegisterRow();
  session::g_CurAnimalNo = 0;
  Unload();
}

void Ident_Entrées_Cons::refreshRegisterRow() {
  forms::FlexGrid* grid = registerGrid();
  if (!grid) return;
  // The row that holds this animal (column 0), wherever the register's selection stands.
  int row = -1;
  // Row 0 is the header. Column 0 holds the animal number as text, so it is turned into a number
  // before it is compared.
  for (int r = 1; r < grid->rows(); ++r)
    if (base::val(grid->textMatrix(r, 0)) == animalNo_) {
      row = r;
      break;
    }
  // The animal may have no row in the grid, and nothing is then changed.
  if (row < 0) return;
  grid->setRow(row);
  // Both records are read back from the files, so the row shows what was stored rather than what
  // the boxes hold.
  const auto a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(animalNo_);
  const auto g = store::RecordFile<store::GenealogyRecord>(store::GenealogyFile).read(animalNo_);
  writeRegisterRow(*grid, row, animalNo_, a, g);
  ui::ShadeAlternateRows(*grid, 1);
  if (grid->rows() > 1) grid->setRow(1);
  grid->setCol(std::min(1, grid->cols() - 1));
}

FORMS_REGISTER(Ident_Entrées_Cons);

}  // namespace herd
