#include "propositions/prop_anim_repro.h"

#include <algorithm>

#include "base/codepage.h"
#include "base/convert.h"
#include "ui/list_window.h"
#include "store/address_books.h"
#include "store/files.h"
#include "ui/field_limit.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"
#include "store/commit.h"

namespace propositions {

using namespace forms;

namespace {

constexpr Color LabelBack = RGB(0, 130, 190);
constexpr Color FirstBack = RGB(255, 192, 128);   // the first windows' bands
constexpr Color SecondBack = RGB(255, 224, 192);  // the windows "(Ajout)"
constexpr const char* BreedsFile = "Propos/Animaux/Races.fic";
constexpr const char* SettingsFile = "Propos/Paramètres/Affichages.fic";

std::string captionOf(store::Catalogue own, bool second) {
  std::string c = own == store::Catalogue::Females ? "Kelvane - TELMARO - Liste des femelles reproductrices"
                                                   : "Kelvane - TELMARO - Liste des reproducteurs mâles";
  if (second) c += " (Ajout)";
  return c;
}

ui::PedigreeSlotsStyle styleOf(store::Catalogue own, bool second) {
  ui::PedigreeSlotsStyle s;
  // The "+" of the dam and of the sire: 0 and 2 in the female window, 0 and 1 in the male one;
  // none in the windows "(Ajout)".
  if (second)
    s.plusIndexes.clear();
  else
    s.plusIndexes = own == store::Catalogue::Females ? std::vector<int>{0, 2} : std::vector<int>{0, 1};
  s.treeBack = second ? SecondBack : FirstBack;
  return s;
}

store::Catalogue otherOf(store::Catalogue c) {
  return c == store::Catalogue::Females ? store::Catalogue::Males : store::Catalogue::Females;
}

// The list shown in List0 for an entry: "FR 1111111111  Mamie".
std::string listItemOf(const store::ReproducerRecord& r) {
  return store::shownNationalNo(r) + "  " + base::trim(r.Name);
}

// Selects the last item whose trimmed text is `wanted` (trimmed); false when none is.
bool selectMatching(ComboBox& box, const std::string& wanted) {
  int match = -1;
  for (int i = 0; i < box.listCount(); ++i)
    if (base::trim(box.list(i)) == wanted) match = i;
  if (match < 0) return false;
  box.setListIndex(match);
  return true;
}

// A save of an entry of the catalogue `own` as the start that took it back names it: `action`
// ("l'ajout de"), the entry's name and number, and the catalogue.
store::SaveWords catalogueWords(const std::string& action, store::Catalogue own, const std::string& name,
                                const std::string& country, const std::string& nationalNo) {
  const std::string shown = base::trim(base::trim(country) + " " + base::trim(nationalNo));
  return store::SaveWords(
      action + " la fiche de " + store::animalInWords(shown, name) +
      (own == store::Catalogue::Females ? " du catalogue des femelles" : " du catalogue des mâles"));
}

}  // namespace

ReproducerCatalogue::ReproducerCatalogue(std::string name, store::Catalogue own, bool second)
    : Form(std::move(name)),
      Frame1(add<forms::Frame>("Frame1")),
      List0(add<ListBox>("List0")),
      PropReproLabel(*this, "PropReproLabel"),
      Text1(*this, "Text1"),
      Combo1(add<ComboBox>("Combo1")),
      Command2(add<CommandButton>("Command2")),
      Combo2(add<ComboBox>("Combo2")),
      Command3(add<CommandButton>("Command3")),
      Check1(add<CheckBox>("Check1")),
      slots(*this, styleOf(own, second)),
      RichTextBox(add<forms::RichTextBox>("RichTextBox")),
      Command1(add<CommandButton>("Command1")),
      own_(own),
      second_(second) {
  setCaption(captionOf(own, second));
  move(0, 0, 13500, 10080);
  maxButton = false;

  const Color back = second ? SecondBack : FirstBack;
  Frame1.setCaption("");
  Frame1.setBackColor(back);
  Frame1.move(60, 60, 13320, 2940);
  slots.GénéalogieFrame1.move(60, 3060, 13320, 6060);

  List0.setContainer(&Frame1);
  List0.sorted = true;
  List0.move(120, 240, 4800, 2580);

  auto label = [&](int i, const char* text, int top) {
    Label& l = PropReproLabel.add(i);
    l.setContainer(&Frame1);
    l.setCaption(text);
    l.setBackColor(LabelBack);
    l.setForeColor(White);
    l.move(5100, top, 1440, 255);
  };
  label(0, " Nom", 300);
  label(1, " No national", 690);
  label(2, " Race", 1080);
  label(3, " Origine ", 1470);
  auto box = [&](int i, int left, int top, int width) -> TextBox& {
    TextBox& t = Text1.add(i);
    t.setContainer(&Frame1);
    t.move(left, top, width, 315);
    return t;
  };
  ui::LimitToField(box(0, 6660, 270, 4200), &store::ReproducerRecord::Name);
  ui::LimitToField(box(1, 6660, 660, 450), &store::ReproducerRecord::Country);
  box(2, 7170, 660, 1800).maxLength = 10;  // the digits of a national number, fewer than its field
  Text1(1).setText("FR");
  Combo1.setContainer(&Frame1);
  Combo1.move(6660, 1050, 4200, 315);
  ui::LimitToField(Combo1, &store::ReproducerRecord::Breed);
  Command2.setContainer(&Frame1);
  Command2.setCaption("+");
  Command2.move(10920, 1050, 315, 315);
  Combo2.setContainer(&Frame1);
  Combo2.move(6660, 1440, 4200, 315);
  ui::LimitToField(Combo2, &store::ReproducerRecord::Origin);
  Command3.setContainer(&Frame1);
  Command3.setCaption("+");
  Command3.move(10920, 1440, 315, 315);
  Check1.setContainer(&Frame1);
  Check1.setCaption("Inscription");
  Check1.setBackColor(back);
  Check1.move(6660, 1860, 1500, 255);
  // The male catalogue opens with its bulls registered in the herd book.
  if (own == store::Catalogue::Males && !second) Check1.setValue(1);

  Label& obs = slots.GénéalogieLabel2.add(slots.GénéalogieLabel2.ubound() + 1);
  obs.setCaption(" Obs");
  obs.setBackColor(LabelBack);
  obs.setForeColor(White);
  obs.move(60, 9240, 660, 255);
  RichTextBox.move(780, 9240, 10560, 735);
  ui::LimitToField(RichTextBox, &store::ReproducerRecord::Obs);
  Command1.setCaption("Enregistrer");
  Command1.move(11460, 9240, 1920, 495);

  // The pedigree's boxes come first in the tab order, then the identity, the note and the list.
  slots.prepareCombos();
  setTabOrder({&Text1(0), &Text1(1), &Text1(2), &Combo1, &Command2, &Combo2, &Command3, &Check1, &slots.Text,
               &RichTextBox, &Command1, &List0},
              ui::PedigreeControls);

  for (int i = 0; i < 3; ++i) {
    TextBox& t = Text1(i);
    t.onGotFocus = [this, i] { Text1_GotFocus(i); };
    t.onLostFocus = [this, i] { Text1_LostFocus(i); };
    t.onKeyDown = [this, i](int& k, int s) { Text1_KeyDown(i, k, s); };
    t.onKeyPress = [this, i](int& k) { Text1_KeyPress(i, k); };
  }
  List0.onClick = [this] { List0_Click(); };
  List0.onKeyDown = [this](int& k, int s) { List0_KeyDown(k, s); };
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };
  Command3.onClick = [this] { Command3_Click(); };
  ui::WirePedigreeSlots(*this, slots);
}

// ---- loading ------------------------------------------------------------------------------

void ReproducerCatalogue::clearSlotTexts() {
  for (int c = 0; c < ui::PedigreeControls; c += 2) {
    slots.Frame(c).setCaption(ui::SlotPrefix(c));
    slots.CheckInscr(c).setValue(0);
    slots.Combo(c).setText("");
    slots.Combo(c + 1).setText("");
  }
}

void ReproducerCatalogue::loadLists(bool keepEntry) {
  const std::string breed = Combo1.text(), origin = Combo2.text();
  std::vector<std::string> slotTexts;
  if (keepEntry) {
    for (int i = 0; i < ui::PedigreeControls; ++i) slotTexts.push_back(slots.Combo(i).text());
    for (int c = 0; c < ui::PedigreeControls; c += 2) {
      slots.Combo(c).clear();
      slots.Combo(c + 1).clear();
      slots.ListRace(c).clear();
    }
  } else {
    editing_ = false;
    shownRecNo_ = 0;
    slots.Text.setText("");
    Text1(0).setText("");
    Text1(2).setText("");
    RichTextBox.setText("");
    slots.resetAllSlots();
  }

  const auto settings = store::readValues(SettingsFile, 9);
  numberLength_ = ui::NationalNoDigits();
  const double defaultBreed = settings[4].asNumber();

  Combo1.clear();
  slots.List1.clear();
  int preselected = -1;
  for (const auto& r : store::readList(BreedsFile)) {
    Combo1.addItem(r.Label);
    slots.List1.addItem(r.Label);
    if (base::val(r.Code) == defaultBreed) preselected = Combo1.newIndex();
  }
  if (preselected >= 0) Combo1.setListIndex(preselected);

  Combo2.clear();
  for (const auto& card : store::listAddressCards(store::AnimalSuppliersBook)) {
    if (card.RecNo == 0) continue;  // a card the counter covers that was never written
    Combo2.addItem(card.Title);
    Combo2.setItemData(Combo2.newIndex(), card.RecNo);
  }
  if (Combo2.listCount() > 0) Combo2.setListIndex(0);

  // The window's own catalogue into List0 and the slots of its sex, then the other one into the
  // slots of the other sex, each in one pass and in record order.
  List0.clear();
  for (const store::Catalogue c : {own_, otherOf(own_)}) {
    const store::RecordFile<store::ReproducerRecord> file(store::catalogueFile(c));
    const std::int32_t count = store::countedRecords(store::catalogueCounterFile(c), file.slots());
    const bool listed = c == own_;
    store::ReproducerRecord r;
    file.slots().scan(1, count, [&](std::int32_t slot, store::Slot bytes) {
      store::decodeInto(r, bytes);
      // Deleted entries are never listed, nor a slot the counter covers that was never written.
      if (r.RecNo <= 0 || store::isDeletedEntry(r)) return;
      if (listed) {
        // The entry is found again, shown, corrected and deleted in the slot it was read from
        // (its own number on a sound file).
        List0.addItem(listItemOf(r));
        List0.setItemData(List0.newIndex(), slot);
      }
      slots.addToPickLists(c, r);
    });
  }

  if (keepEntry) {
    Combo1.setText(breed);
    Combo2.setText(origin);
    for (int i = 0; i < ui::PedigreeControls; ++i)
      slots.Combo(i).setText(slotTexts[static_cast<std::size_t>(i)]);
  }
}

void ReproducerCatalogue::Form_Load() {
  ui::KeepOnTop(*this);
  slots.prepareCombos();
  loadLists(false);
}

void ReproducerCatalogue::Form_Activate() {
  // Only the first female window follows the catalogues when it comes back to the front: what
  // another window added since is then in its lists. The entry in progress stays.
  if (second_ || own_ != store::Catalogue::Females) return;
  loadLists(true);
}

void ReproducerCatalogue::Form_Unload(int&) {
  ui::RestoreOnClose(ui::AnimalListSetWithout("PropAnimReproMâles"), name());
  ui::ForgetPendingPick();
}

void ReproducerCatalogue::startEntry(const std::string& name, const std::string& country,
                                     const std::string& number, const std::string& breed,
                                     const std::string& origin) {
  if (editing_) loadLists(false);
  Text1(0).setText(name);
  Text1(1).setText(country);
  Text1(2).setText(number);
  Combo1.setText(breed);
  Combo2.setText(origin);
}

// ---- showing an entry ------------------------------------------------------------------------

void ReproducerCatalogue::List0_Click() {
  slots.Text.setText("");
  Text1(0).setText("");
  Text1(2).setText("");
  clearSlotTexts();
  editing_ = true;
  shownRecNo_ = 0;
  const int sel = List0.listIndex();
  if (sel < 0) return;
  const std::int32_t n = List0.itemData(sel);
  if (n < 1) return;
  const store::RecordFile<store::ReproducerRecord> file(store::catalogueFile(own_));
  const store::ReproducerRecord r = n <= file.slotCount() ? file.read(n) : store::ReproducerRecord{};
  shownRecNo_ = n;
  Text1(0).setText(base::trim(r.Name));
  Text1(1).setText(base::trim(r.Country));
  Text1(2).setText(base::trim(r.NationalNo));
  Check1.setValue(r.HerdBook != 0 ? 1 : 0);
  // A breed no longer in the list is shown as it is stored, so that a save keeps it.
  const std::string breed = base::trim(r.Breed);
  if (!selectMatching(Combo1, breed)) Combo1.setText(breed);
  const std::string origin = base::trim(r.Origin);
  Combo2.setText(origin);
  selectMatching(Combo2, origin);
  slots.show(r.Ancestors, false);
  slots.Text.setText(std::to_string(r.CalvingRank));
  RichTextBox.setText(base::trim(r.Obs));
}

// ---- saving and deleting ---------------------------------------------------------------------

void ReproducerCatalogue::Command1_Click() {
  for (int i = 0; i < 3; ++i) {
    if (!base::trim(Text1(i).text()).empty()) continue;
    ui::RefuseSave("Veuillez compléter les données");
    // The entry stays as typed: the focus goes to the box to complete.
    keepFocusEntry_ = true;
    Text1(i).SetFocus();
    keepFocusEntry_ = false;
    return;
  }
  const auto rank = ui::CalvingRankOf(slots.Text.text());
  if (!rank) {
    MsgBox(
        "RANG DE VELAGE\rLe rang de vêlage doit être compris entre -32768 et 32767\r"
        "Enregistrement impossible",
        mb::Critical, "Enregistrement");
    return;
  }

  store::ReproducerRecord r;
  r.Name = Text1(0).text();
  r.Country = Text1(1).text();
  r.NationalNo = Text1(2).text();
  r.Breed = Combo1.text();
  r.HerdBook = Check1.value() != 0 ? 1 : 0;
  r.Origin = Combo2.text();
  r.Ancestors = slots.ancestors();
  r.CalvingRank = *rank;
  r.Obs = RichTextBox.text();

  const char* file = store::catalogueFile(own_);
  if (editing_ && shownRecNo_ >= 1) {
    r.RecNo = static_cast<std::int16_t>(shownRecNo_);
    if (!ui::SavedWhole(catalogueWords("la correction de", own_, r.Name, r.Country, r.NationalNo),
                        [&](store::Commit& c) {
                          return store::RecordFile<store::ReproducerRecord>(file).write(c, shownRecNo_, r);
                        }))
      return;
  } else {
    // The number follows the counter as it stands now: an entry another window or the
    // reproduction entry added meanwhile is never overwritten.
    store::Commit commit(catalogueWords("l'ajout de", own_, r.Name, r.Country, r.NationalNo));
    if (!ui::Saved(commit, commit.refusal(), {}, "Enregistrement")) return;
    const store::AppendResult added =
        store::appendCounted(commit, file, store::catalogueCounterFile(own_), r);
    if (!ui::Saved(commit, added.written, {}, "Enregistrement")) return;
    if (!ui::Saved(commit, commit.finish(), {}, "Enregistrement")) return;
  }
  loadLists(false);
}

void ReproducerCatalogue::List0_KeyDown(int& keyCode, int shift) {
  (void)shift;
  if (keyCode != key::Delete && keyCode != key::Back && keyCode != 3) return;
  const int sel = List0.listIndex();
  if (sel < 0) return;  // nothing chosen: nothing to delete
  Beep();
  if (MsgBox("CONFIRMATION DE LA SUPPRESSION ?", mb::YesNo | mb::Exclamation | mb::DefaultButton2,
             "Suppression d'un élément de la liste") != mb::Yes)
    return;
  const std::int32_t n = List0.itemData(sel);
  if (n < 1 || n > store::MaxRecNo16) return;
  store::SlotFile catalogue(store::catalogueFile(own_), store::ReproducerRecord::SlotLength);
  const std::string deleted = store::deletedEntryBytes(static_cast<std::int16_t>(n), Text1(1).text(),
                                                       Text1(2).text(), Combo1.text(), Combo2.text());
  const store::SaveWords words =
      catalogueWords("la suppression de", own_, Text1(0).text(), Text1(1).text(), Text1(2).text());
  if (!ui::SavedWhole(words, [&](store::Commit& c) { return c.write(catalogue, n, deleted); })) return;
  List0.removeItem(sel);
  Text1(0).setText("");
  Text1(1).setText("FR");
  Text1(2).setText("");
  // As after a save: the deleted entry leaves every pick list, and the next entry starts empty.
  loadLists(false);
}

// ---- identity boxes -------------------------------------------------------------------------

void ReproducerCatalogue::Text1_GotFocus(int index) {
  ui::FocusColoursIn(Text1(index));
  if (index != 0 || keepFocusEntry_) return;
  // Entering the name box brings the lists up to date; a listed entry shown makes way for a new
  // one, an entry being typed stays.
  loadLists(!editing_);
}

void ReproducerCatalogue::Text1_KeyDown(int index, int& keyCode, int shift) {
  ui::EnterToTabErase(Text1(index), keyCode, shift);
}

void ReproducerCatalogue::Text1_KeyPress(int index, int& keyAscii) {
  if (index == 1) ui::LetterCodeBox(keyAscii, true);
}

void ReproducerCatalogue::Text1_LostFocus(int index) {
  ui::FocusColoursOut(Text1(index));
  if (index != 2) return;
  // A number too short sends the focus back; an empty box may be left (the save asks for it),
  // and the box never takes more than its 10 characters.
  const auto length = static_cast<int>(base::charCount(Text1(2).text()));
  const int needed = std::min(numberLength_, std::max(Text1(2).maxLength, 0));
  if (length == 0 || length >= needed) return;
  Beep();
  keepFocusEntry_ = true;
  Text1(2).SetFocus();
  keepFocusEntry_ = false;
}

// ---- "+" buttons and the slots ----------------------------------------------------------------

void ReproducerCatalogue::CommandPlus_Click(int index) {
  ui::OpenForPick(ui::IsFemaleIndex(index) ? "PropAnimReproFem2" : "PropAnimReproMâles2");
}

void ReproducerCatalogue::Command2_Click() { ui::OpenForPick("PropAnimRaces"); }
void ReproducerCatalogue::Command3_Click() { ui::OpenForPick("PropTiersFournAnim"); }

void ReproducerCatalogue::Combo_Click(int index) { slots.pick(index); }
void ReproducerCatalogue::Combo_KeyDown(int index, int& keyCode, int shift) {
  (void)shift;
  slots.keyDown(index, keyCode);
}
void ReproducerCatalogue::Frame_Click(int index) { slots.frameClick(index); }
void ReproducerCatalogue::List1_DblClick() { slots.breedChosen(); }
void ReproducerCatalogue::CommandFermer_Click() { slots.closeBreedPanel(); }

// ---- the four windows -------------------------------------------------------------------------

class PropAnimReproFem : public ReproducerCatalogue {
 public:
  static constexpr const char* FormName = "PropAnimReproFem";
  PropAnimReproFem() : ReproducerCatalogue(FormName, store::Catalogue::Females, false) {}
};
class PropAnimReproMâles : public ReproducerCatalogue {
 public:
  static constexpr const char* FormName = "PropAnimReproMâles";
  PropAnimReproMâles() : ReproducerCatalogue(FormName, store::Catalogue::Males, false) {}
};
class PropAnimReproFem2 : public ReproducerCatalogue {
 public:
  static constexpr const char* FormName = "PropAnimReproFem2";
  PropAnimReproFem2() : ReproducerCatalogue(FormName, store::Catalogue::Females, true) {}
};
class PropAnimReproMâles2 : public ReproducerCatalogue {
 public:
  static constexpr const char* FormName = "PropAnimReproMâles2";
  PropAnimReproMâles2() : ReproducerCatalogue(FormName, store::Catalogue::Males, true) {}
};

FORMS_REGISTER(PropAnimReproFem);
FORMS_REGISTER(PropAnimReproMâles);
FORMS_REGISTER(PropAnimReproFem2);
FORMS_REGISTER(PropAnimReproMâles2);

}  // namespace propositions
