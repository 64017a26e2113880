/*
 * Turns the shared animal entry form into the birth window that records a calf together with its
 * dam's calving. The constructor hides and replaces controls of the base form, then Form_Load
 * fills the lists and proposes default values. The window works in tandem with the open
 * Repro_Saisie form: the birth date is taken from its event date, a corrected date is sent back,
 * and the save reads the calving's details from it. Command1_Click runs the checks, hands calf and
 * calving to createAnimal as one save, then opens the pedigree form, whose presence blocks a
 * second save.
 */
#include "repro/repro_entrees.h"

#include <algorithm>
#include <utility>

#include "base/codepage.h"
#include "base/convert.h"
#include "forms/runtime.h"
#include "repro/event_save.h"
#include "repro/repro_saisie.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/files.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "store/farm_identity.h"
#include "ui/date_box.h"
#include "ui/field_limit.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace repro {

namespace {

constexpr const char* EarTagsFile = "Propos/Animaux/Boucles.fic";
// Also the sign that the calf is already saved: Command1_Click looks for an open form of this name
// before anything else.
constexpr const char* CalfPedigree = "Repro_Généalogie";
constexpr const char* EarTagsWindow = "PropAnimBoucles";
constexpr forms::Color CaptionBack = forms::RGB(0, 130, 190);
constexpr forms::Color FrameBack = forms::RGB(5, 40, 80);
constexpr forms::Color White = forms::RGB(255, 255, 255);
// Option2_Click picks one of these two category texts from the first letter of the sex code.
constexpr const char* MaleCalves = "Bovins viande < 1 an";
constexpr const char* FemaleCalves = "Génisses < 1 an";

// Null when the event form is not open, so callers test the result first. The static_cast relies
// on this form name belonging to Repro_Saisie alone.
Repro_Saisie* eventEntry() {
  forms::Form* f = forms::rt().find(Repro_Saisie::FormName);
  return f ? static_cast<Repro_Saisie*>(f) : nullptr;
}

}  // namespace

Repro_Entrées::Repro_Entrées() : EntryFormBase(FormName), Command1(add<forms::CommandButton>("Command1")) {
  setCaption("Kelvane - TELMARO - Entrée d'un animal (Naissance)");
  lotHistoryKind_ = store::AnimalLotBirth;

  // What a birth never asks: the entry's date, time and weight, and the purchase.
  for (int i : Label1.indexes()) {
    forms::Label& l = Label1(i);
    l.setForeColor(White);
    l.setBackColor(CaptionBack);
    // Labels placed directly on the form are hidden, while those inside a frame stay. The
    // exception is matched on its exact caption, leading space included.
    if (l.container() == nullptr && l.caption() != " Type entrée") l.setVisible(false);
  }
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &MaskEdBoxDate(0), &CommandDate(0), &MaskEdBoxHeure(0), &TextNb(0), MvtFrame1, &CommandPlus(0),
           &CommandPlus(3), &CommandDate(4), &TextNb(1)})
    c->setVisible(false);
  // The entry type and the birth origin are set by Form_Load, so the user cannot change either.
  Combo1(0).setEnabled(false);
  Combo1(3).setEnabled(false);
  Combo1(6).style = forms::ComboBox::DropDownCombo;  // the sex sets a category of its own
  for (forms::Frame* f : {IdentFrame1, NaissanceFrame1, LotFrame1, Frame2}) {
    f->setBackColor(FrameBack);
    f->setForeColor(White);
  }

  // This combo takes the place of TextNb(1), hidden above, and borrows its position and height. It
  // lets the user pick an ear tag from the stock or type a number.
  forms::ComboBox& number = ComboNb.add(1);
  number.setContainer(IdentFrame1);
  number.move(TextNb(1).left(), TextNb(1).top(), 1380, TextNb(1).height());
  number.style = forms::ComboBox::DropDownCombo;
  number.setTabIndex(0);
  number.onKeyDown = [this](int& k, int s) { ComboNb_KeyDown(1, k, s); };
  number.onKeyPress = [this](int& k) { ComboNb_KeyPress(1, k); };
  number.onKeyUp = [this](int& k, int s) { ComboNb_KeyUp(1, k, s); };
  number.onLostFocus = [this] { ComboNb_LostFocus(1); };
  // Index 8 is handled in this class's CommandPlus_Click; the other indexes go on to the base
  // form.
  forms::CommandButton& tagsPlus = CommandPlus.add(8);
  tagsPlus.setContainer(IdentFrame1);
  tagsPlus.move(number.left() + number.width() + 30, number.top(), 315, 315);
  tagsPlus.setCaption("+");
  tagsPlus.onClick = [this] { CommandPlus_Click(8); };
  forms::ListBox& scratch = ListNb.add(1);
  scratch.setContainer(IdentFrame1);
  scratch.setVisible(false);

  // Ten sex codes: the eight of every entry, and "MFA" and "FMA".
  Option2.add(8).setCaption("MFA");
  Option2.add(9).setCaption("FMA");
  // Two columns of five buttons: index 7 goes to the right column at 300 + 2 * 360 = 1020 from the
  // top.
  for (int i = 0; i < 10; ++i) {
    forms::OptionButton& o = Option2(i);
    o.setContainer(Frame2);
    o.move(i < 5 ? 150 : 1050, 300 + (i % 5) * 360, 800, 255);
    o.onClick = [this, i] { Option2_Click(i); };
  }

  for (int i = 0; i < 5; ++i) MaskEdBoxDate(i).onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };

  // One button: the calf and then its pedigree.
  Command1.move(5970, 8280, 2700, 435);
  Command1.setCaption("Suite (Généalogie)");
  Command1.onClick = [this] { Command1_Click(); };
  // The base form has a button array also named Command1, reachable here only with the qualified
  // name. Its buttons are removed so that the single button above is the one left.
  for (int i : EntryFormBase::Command1.indexes()) EntryFormBase::Command1.unload(i);
}

// Rereads the stock and proposes its first tag. With an empty stock both the number box and the
// work number end up empty.
void Repro_Entrées::fillEarTags() {
  forms::ComboBox& c = ComboNb(1);
  c.clear();
  for (const auto& r : store::readEarTagList(EarTagsFile)) {
    c.addItem(base::trim(r.Label));
    c.setItemData(c.newIndex(), r.Number);
  }
  c.setText(c.listCount() > 0 ? c.list(0) : std::string());
  // The proposed ear tag gives its work number as a typed one does.
  showWorkNumber(base::trim(c.text()));
}

// A number of up to four characters is its own work number. A longer one keeps its tail: with ten
// characters the cut starts at position 6.
void Repro_Entrées::showWorkNumber(const std::string& nationalNo) {
  const auto length = base::charCount(nationalNo);
  TextNb(2).setText(length > 4 ? base::midChars(nationalNo, length - 4) : nationalNo);
}

void Repro_Entrées::showFirstLot() {
  forms::ComboBox& lots = Combo1(7);
  if (lots.listCount() > 0) lots.setListIndex(0);
  // The lot frame shows lot 1, and only when that lot is listed.
  if (lots.listCount() == 0 || lots.itemData(0) != 1) clearLotFrame();
}

// Order matters here: the settings give the digit count and the breed choice, and each list is
// filled before its first item is proposed.
void Repro_Entrées::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  // A reference date that the mask refuses raises an error; the box is then reset and the load
  // goes on.
  for (int i = 0; i <= 2; ++i) {
    try {
      MaskEdBoxDate(i).setText(session::g_RefDate);
    } catch (const forms::RunTimeError&) {
      ui::DateBoxReset(MaskEdBoxDate(i));
    }
  }
  // The birth date starts as the date of the event being entered. Without an open event form the
  // box is left alone.
  try {
    if (Repro_Saisie* entry = eventEntry()) MaskEdBoxDate(3).setText(entry->MaskEdBoxDate(0).text());
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(MaskEdBoxDate(3));
  }

  const auto settings = store::readValues("Propos/Paramètres/Affichages.fic", 9);
  nationalNoDigits_ = base::saturating<int>(settings[1].asNumber());
  // The number box takes the number's digits, and never more than its field keeps.
  ui::LimitToField(ComboNb(1), &store::AnimalRecord::NationalNo);
  // A zero or negative setting leaves the field's own limit in force. With a field limit of 15 and
  // a setting of 10, the box accepts 10 characters.
  if (nationalNoDigits_ > 0) ComboNb(1).maxLength = std::min(ComboNb(1).maxLength, nationalNoDigits_);
  (settings[6].asNumber() == 0 ? Option1(0) : Option1(1)).setValue(true);
  (settings[7].asNumber() == 0 ? Option0(0) : Option0(1)).setValue(true);

  Combo1(0).setText("N Entrée Naissance");
  fillBreeds(base::saturating<int>(settings[4].asNumber()), false);
  fillBirthAttendants();
  if (Combo1(2).listCount() > 0) Combo1(2).setText(Combo1(2).list(0));
  const auto farm = store::readValues(store::FarmIdentityFile, store::FarmIdentityValues);
  Combo1(3).setText(base::trim(farm[0].text) + " " + base::trim(farm[1].text));
  fillCarriers();
  if (Combo1(5).listCount() > 0) Combo1(5).setText(Combo1(5).list(0));
  fillCategories();
  Combo1(6).setText(MaleCalves);
  fillLots();
  showFirstLot();
  fillEarTags();
  Text(0).setText("FR");
  TextNb(4).setText("1");
  Option3(0).setValue(true);
  Text(1).SetFocus();
}

// Coming back from a list window, this refills what that window may have changed. The ear tags and
// the animal entry are dealt with first and return at once; the remaining lists go through
// reloadPendingList.
void Repro_Entrées::Form_Activate() {
  if (ui::ReloadPending(EarTagsWindow)) {
    fillEarTags();
    ui::ReloadDone();
    return;
  }
  if (ui::ReloadPending("PropAnimEntrées")) {  // a calf always enters by its birth
    ui::ReloadDone();
    return;
  }
  // The farm stays the birth origin when the suppliers are reloaded.
  const std::string origin = Combo1(3).text();
  // Asked before reloadPendingList handles the request, because the answer is still needed
  // afterwards to show the first lot again.
  const bool lots = ui::ReloadPending("PropAnimLots");
  if (!reloadPendingList(false)) return;
  Combo1(3).setText(origin);
  if (lots) showFirstLot();
  // Only boxes left blank get their first item, so a choice already made survives the reload.
  for (int i : {2, 5, 6})
    if (Combo1(i).text().empty() && Combo1(i).listCount() > 0) Combo1(i).setListIndex(0);
}

void Repro_Entrées::CommandPlus_Click(int index) {
  if (index != 8) {
    EntryFormBase::CommandPlus_Click(index);
    return;
  }
  ui::OpenForPick(EarTagsWindow);
}

// The first letter decides: "MFA" gives the male category and "FMA" the female one. Any category
// already in the box is overwritten.
void Repro_Entrées::Option2_Click(int index) {
  const std::string sex = Option2(index).caption();
  Combo1(6).setText(!sex.empty() && sex[0] == 'M' ? MaleCalves : FemaleCalves);
}

void Repro_Entrées::ComboNb_KeyDown(int index, int& keyCode, int shift) {
  ui::EnterToTab(ComboNb(index), keyCode, shift);
}

// Enter passes through and a comma becomes a point. A digit or point first stores the current
// text, which ComboNb_KeyUp compares with the result; any other character is cancelled and empties
// the box.
void Repro_Entrées::ComboNb_KeyPress(int index, int& keyAscii) {
  if (keyAscii == 13) return;
  if (keyAscii == ',') keyAscii = '.';
  if ((keyAscii >= '0' && keyAscii <= '9') || keyAscii == '.') {
    numberBeforeDigit_ = ComboNb(index).text();
    return;
  }
  keyAscii = 0;
  ComboNb(index).setText("");
}

void Repro_Entrées::ComboNb_KeyUp(int index, int& keyCode, int shift) {
  (void)keyCode, (void)shift;
  // An arrow, Home, End, Shift or a selection leaves the number to be corrected where it is.
  const std::optional<std::string> before = std::exchange(numberBeforeDigit_, std::nullopt);
  const std::string& number = ComboNb(index).text();
  // Focus moves on when the keystroke changed the text and the number is complete. With ten digits
  // expected, the tenth one moves it; a digit the full box refuses leaves the text equal and the
  // focus in place.
  if (before && *before != number && static_cast<int>(base::charCount(number)) == nationalNoDigits_)
    Text(1).SetFocus();
}

// An empty box is accepted and clears the work number too. Otherwise the length must equal the
// digit count from the settings.
void Repro_Entrées::ComboNb_LostFocus(int index) {
  forms::ComboBox& box = ComboNb(index);
  const std::string text = base::trim(box.text());
  const auto length = static_cast<int>(base::charCount(text));
  if (!text.empty() && length != nationalNoDigits_) {
    forms::MsgBox("NUMERO NATIONAL D'IDENTIFICATION - Nombre incorrect", forms::mb::Critical);
    box.setText("");
    return;
  }
  showWorkNumber(text);
}

void Repro_Entrées::MaskEdBoxDate_LostFocus(int index) {
  forms::MaskEdBox& box = MaskEdBoxDate(index);
  // An emptied box is validated but returns early, so leaving it does not touch the calving's
  // date.
  if (box.text() == ui::EmptyDate) {
    ui::DateBoxValidate(box);
    return;
  }
  ui::DateBoxValidate(box);
  // The calving takes the calf's birth date, once it is a day.
  const std::string birth = MaskEdBoxDate(3).text();
  if (!isRealDay(birth)) return;
  if (Repro_Saisie* entry = eventEntry()) entry->MaskEdBoxDate(0).setText(birth);
}

void Repro_Entrées::Command1_Click(int index) {
  (void)index;
  Command1_Click();
}

// Each check returns before createAnimal is reached, so a refusal leaves the window open with its
// values for correction.
void Repro_Entrées::Command1_Click() {
  // The calf is saved and its pedigree open: saving again would register a second calf.
  if (forms::Form* pedigree = forms::rt().find(CalfPedigree)) {
    pedigree->Show();
    return;
  }
  herd::EntryValues v;
  if (!checkEntry(v)) return;
  // The calving being recorded: the entry with "Vêlage" chosen, on the dam's row of the register.
  Repro_Saisie* entry = eventEntry();
  DamRow dam;
  // The null test comes first because the next condition uses entry. readDamRow also fills dam,
  // which the rest of the save depends on.
  if (!entry || entry->chosenKind() != static_cast<int>(store::ReproEventKind::Calving) || !readDamRow(dam)) {
    forms::MsgBox("VELAGE\rLe vêlage n'est plus en cours de saisie\rEnregistrement impossible",
                  forms::mb::Critical);
    return;
  }
  const std::string eventDate = entry->MaskEdBoxDate(0).text();
  if (!isRealDay(eventDate)) {
    forms::MsgBox("Veuillez compléter la fiche", forms::mb::Critical);
    return;
  }
  // Every file the calving appends to has room for it, or neither the calf nor the calving is written.
  if (!ui::Saved(roomForCalving(dam.shownNo, dam.animalNo), "Ni le veau ni le vêlage ne sont enregistrés."))
    return;
  herd::NewAnimalNumbers numbers;
  if (!numberNewAnimal(numbers)) return;
  if (!confirmNewAnimal(v)) return;

  // The calf's ear tag leaves the stock.
  CalvingEntry calving;
  calving.earTagsFile = EarTagsFile;
  std::vector<store::ReferenceListRecord>& tags = calving.earTags;
  const std::string used = base::trim(ComboNb(1).text());
  // Rebuilds the stock without the used tag. A number typed by hand that is not in stock removes
  // nothing.
  for (const auto& r : store::readEarTagList(EarTagsFile)) {
    if (base::trim(r.Label) == used) continue;
    store::ReferenceListRecord t;
    t.Label = base::trim(r.Label);
    t.Code = std::string(4, '\0');
    // Numbers stay consecutive from 1: if the second of three tags is used, the third becomes
    // number 2.
    t.Number = static_cast<std::int16_t>(tags.size() + 1);
    tags.push_back(std::move(t));
  }
  ListNb(1).clear();
  for (const auto& t : tags) ListNb(1).addItem(t.Label);

  // The dam's calving: her reminders, lactation, state, category, drying-off reminder and place
  // in the breeding-female catalogue, with the event.
  const std::string rank = entry->TextRg.text();
  calving.rank = rank;
  calving.observation = entry->RichTextBox(0).text();
  calving.damNo = dam.animalNo;
  // A reference into calving, so these fields must be filled before calvingWrites receives it.
  store::ReproRecord& e = calving.event;
  e.AnimalKey = static_cast<std::int16_t>(base::saturating<std::int16_t>(dam.animalNo));
  e.ShownNationalNo = dam.shownNo;
  e.WorkNo = base::valAs<std::int16_t>(dam.workNo);
  e.Name = base::leftChars(dam.name, 20);
  e.Lot = dam.lot;
  e.Category = dam.category;
  e.EventKind = static_cast<std::int16_t>(store::ReproEventKind::Calving);
  e.EventLabel = entry->Text0(0).text();
  e.CalvingRank = base::valAs<std::int16_t>(rank);
  e.EventDate = eventDate;
  e.CheckDate = store::UnsetDate;
  e.DueDate = store::UnsetDate;
  e.BullNationalNo = entry->Text0(1).text();
  e.BullName = entry->Text0(2).text();
  e.BullBreed = entry->Text0(3).text();
  e.Practitioner = entry->Combo1(0).text();
  e.Observation = calving.observation;
  // Ties the event to the calf through the number obtained above, before the calf itself is
  // written.
  e.CalfNo = numbers.animalNo;
  // A negative result from chosenCalvingEase is stored as 0.
  e.CalvingEase = static_cast<std::int16_t>(std::max(0, chosenCalvingEase()));
  // The calf and its calving are one save: both are written, or neither.
  const store::SaveWords words("le vêlage du " + base::trim(eventDate) + " de " +
                               store::animalInWords(dam.shownNo, dam.name) + " et son veau " +
                               store::animalInWords(v.shownNo, v.nameText));
  // On failure the pedigree form is not opened, so the guard at the top lets the user try again.
  if (!createAnimal(v, numbers, words, calvingWrites(calving),
                    "Ni le veau ni le vêlage ne sont enregistrés."))
    return;

  openMaleCatalogue();
  // Set before the pedigree form is shown, so that the new calf is already the current animal when
  // it opens.
  session::g_CurAnimalNo = numbers.animalNo;
  forms::rt().form(CalfPedigree).Show();
}

FORMS_REGISTER(Repro_Entrées);

}  // namespace repro
