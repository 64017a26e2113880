/*
 * Holds the window shared by the entry of a new animal and the correction of an existing one, and
 * the steps that turn its boxes into records. The constructor builds the controls, then wires
 * their events, then sets the tab order. On a save, checkEntry validates the boxes and fills an
 * EntryValues, which the record builders read together with the boxes. The lot frame has a state
 * of its own, the chosen lot's date and the date shown for it, which settleLotDate uses to settle
 * the date stored. Free functions at the end serve the register grid and the masked boxes.
 */
#include "register/ident_entrees_form.h"

#include <limits>

#include "session/herd.h"
#include "session/program.h"
#include "ui/animal_list.h"
#include "propositions/prop_anim_repro.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/address_books.h"
#include "store/files.h"
#include "store/lot_entry.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/entry_boxes.h"
#include "ui/field_limit.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/pick_list.h"
#include "ui/time_box.h"
#include "ui/save_failure.h"

namespace herd {

namespace {

constexpr forms::Color Grey = forms::RGB(224, 224, 224);

// The list window each "+" button opens, by index.
const char* const PlusWindows[8] = {"PropAnimEntrées",    "PropAnimRaces",      "PropTiersSanit",
                                    "PropTiersFournAnim", "PropTiersFournAnim", "PropTiersFournDiv",
                                    "PropAnimCateg",      "PropAnimLots"};

// The names a reload on activation answers, in the order they are compared.
const char* const ReloadNames[7] = {"PropAnimEntrées",    "PropAnimRaces",     "PropTiersSanit",
                                    "PropTiersFournAnim", "PropTiersFournDiv", "PropAnimCateg",
                                    "PropAnimLots"};

std::string trimmed(const std::string& s) { return base::trim(s); }

// The weights, counts and prices: each box takes no more than its field keeps, and a save refuses
// a text set by the window that its field would not hold whole rather than store it cut.
using A = store::AnimalRecord;
// Ties a TextNb index to its record field and to the name used in a refusal. build() limits the
// boxes with it and checkEntry tests them with it. Boxes 1 and 2 are absent because checkEntry
// tests the national number's length and the work number's range on its own.
constexpr ui::NumberField<A> Numbers[] = {
    {0, &A::EntryWeight, "POIDS A L'ENTREE"},       {3, &A::BirthWeight, "POIDS DE NAISSANCE"},
    {4, &A::PurchaseHeadCount, "NOMBRE D'ANIMAUX"}, {5, &A::PurchaseTotalWeight, "POIDS TOTAL"},
    {6, &A::PurchaseUnitWeight, "POIDS UNITAIRE"},  {7, &A::PurchaseTotalPrice, "PRIX TOTAL"},
    {8, &A::PurchaseUnitPrice, "PRIX UNITAIRE"}};

}  // namespace

// The texts are moved out of the listed cards, which are dropped after the loop. The record number
// goes along because the pick lists keep it as item data.
std::vector<BookCard> readBook(const store::AddressBookFiles& book) {
  std::vector<BookCard> cards;
  for (auto& card : store::listAddressCards(book))
    cards.push_back(BookCard{card.RecNo, std::move(card.Title), std::move(card.Reference)});
  return cards;
}

void entryRefusal(const std::string& text) { forms::MsgBox(text, forms::mb::Critical); }

void entryWriteFailure(const store::WriteResult& failure, const std::string& detail) {
  ui::Saved(failure, detail);
}

EntryFormBase::EntryFormBase(std::string name, DestinationStop destination) : forms::Form(std::move(name)) {
  setCaption("Kelvane - TELMARO - Entrée d'un animal (hors vêlage)");
  move(0, 0, 11880, 8910);
  controlBox = true;
  maxButton = false;
  // Must run first: wireEvents and layoutTabOrder index into the control arrays that build()
  // fills.
  build();
  wireEvents();
  layoutTabOrder(destination);
}

// Each call takes the next free index of Label1, so labels need no numbers of their own. A null
// container places the label on the window itself.
forms::Label& EntryFormBase::label(forms::Control* container, const std::string& caption, int left, int top,
                                   int width) {
  forms::Label& l = Label1.add(nextLabel_++);
  l.setContainer(container);
  l.setCaption(caption);
  l.move(left, top, width, 255);
  l.setBackColor(forms::ButtonFace);
  return l;
}

// Creates every control with a fixed index, and these indexes are the contract for the rest of the
// class: Combo1(7) is the lot, TextNb(1) the national number, MaskEdBoxDate(4) the lot date.
// Changing one here means changing the loading, the checks, the record builders and the tab order
// as well.
void EntryFormBase::build() {
  using namespace forms;
  auto place = [](Control& c, Control* container, int left, int top, int width, int height = 315) {
    c.setContainer(container);
    c.move(left, top, width, height);
  };
  auto numeric = [&](int i, Control* container, int left, int top, int width) {
    TextBox& t = TextNb.add(i);
    place(t, container, left, top, width);
    t.setAlignment(Align::Right);
    return &t;
  };
  // Adds a list and its "+" button under the same index, which is also the index into PlusWindows.
  // The button stands 30 to the right of the list: list 0 at 1200 with a width of 2900 puts it at
  // 1200 + 2900 + 30 = 4130.
  auto combo = [&](int i, Control* container, int left, int top, int width, int style) {
    ComboBox& c = Combo1.add(i);
    place(c, container, left, top, width);
    c.style = style;
    CommandButton& plus = CommandPlus.add(i);
    place(plus, container, left + width + 30, top, 315);
    plus.setCaption("+");
    return &c;
  };
  // The "..." button takes the index of its date box, so the calendar knows which box to fill. The
  // box is 1150 wide and the button starts at 1180: box 0 at 5100 has its button at 6280.
  auto dateBox = [&](int i, Control* container, int left, int top) {
    MaskEdBox& d = MaskEdBoxDate.add(i);
    place(d, container, left, top, 1150);
    ui::SetupDateBox(d);
    CommandButton& b = CommandDate.add(i);
    place(b, container, left + 1180, top, 315);
    b.setCaption("...");
  };
  auto timeBox = [&](int i, Control* container, int left, int top) {
    MaskEdBox& t = MaskEdBoxHeure.add(i);
    place(t, container, left, top, 700);
    ui::SetupTimeBox(t);
  };

  // Top rows, outside any frame.
  label(nullptr, " Type entrée", 120, 150, 1050);
  combo(0, nullptr, 1200, 120, 2900, ComboBox::DropDownCombo);
  label(nullptr, " Date", 4560, 150, 500);
  dateBox(0, nullptr, 5100, 120);
  label(nullptr, " Heure", 6720, 150, 600);
  timeBox(0, nullptr, 7350, 120);
  label(nullptr, " Poids", 8220, 150, 600);
  numeric(0, nullptr, 8850, 120, 1000);
  CheckBox& notif = Check1.add(0);
  place(notif, nullptr, 120, 540, 1400);
  notif.setCaption(" Notification");
  dateBox(1, nullptr, 1560, 540);
  CheckBox& passport = Check1.add(1);
  place(passport, nullptr, 3300, 540, 1250);
  passport.setCaption(" Passeport");
  dateBox(2, nullptr, 4590, 540);

  // Identification.
  IdentFrame1 = &add<Frame>("IdentFrame1");
  place(*IdentFrame1, nullptr, 120, 960, 11600, 1380);
  IdentFrame1->setCaption("Fiche individuelle d'identification");
  label(IdentFrame1, " N° national", 120, 330, 1050);
  TextBox& country = Text.add(0);
  place(country, IdentFrame1, 1200, 300, 450);
  // Ties the box to the length of its record field, so that typing stops where the stored text
  // would be cut.
  ui::LimitToField(country, &store::AnimalRecord::CountryCode);
  country.setAlignment(Align::Center);
  numeric(1, IdentFrame1, 1680, 300, 1700);
  label(IdentFrame1, " N° travail", 3600, 330, 950);
  numeric(2, IdentFrame1, 4580, 300, 900)->setBackColor(Grey);
  label(IdentFrame1, " Nom", 5700, 330, 500);
  TextBox& name = Text.add(1);
  place(name, IdentFrame1, 6250, 300, 4000);
  ui::LimitToField(name, &store::AnimalRecord::Name);
  label(IdentFrame1, " Race", 120, 810, 1050);
  combo(1, IdentFrame1, 1200, 780, 3400, ComboBox::DropDownList);
  OptionButton& repro = Option1.add(0);
  place(repro, IdentFrame1, 5100, 810, 1400, 255);
  repro.setCaption("Reproduction");
  OptionButton& fattening = Option1.add(1);
  place(fattening, IdentFrame1, 6550, 810, 1500, 255);
  fattening.setCaption(" Engraissement");
  Frame3 = &add<Frame>("Frame3");
  place(*Frame3, IdentFrame1, 8300, 720, 2700, 450);
  Frame3->border = false;
  OptionButton& dairy = Option0.add(0);
  place(dairy, Frame3, 60, 90, 1100, 255);
  dairy.setCaption("Laitier");
  OptionButton& suckler = Option0.add(1);
  place(suckler, Frame3, 1300, 90, 1200, 255);
  suckler.setCaption("Allaitant");

  // Birth.
  NaissanceFrame1 = &add<Frame>("NaissanceFrame1");
  place(*NaissanceFrame1, nullptr, 120, 2430, 11600, 2520);
  NaissanceFrame1->setCaption("Naissance");
  label(NaissanceFrame1, " Date", 120, 330, 500);
  dateBox(3, NaissanceFrame1, 700, 300);
  label(NaissanceFrame1, " Heure", 2350, 330, 600);
  timeBox(1, NaissanceFrame1, 3000, 300);
  label(NaissanceFrame1, " Poids", 3850, 330, 600);
  numeric(3, NaissanceFrame1, 4500, 300, 900);
  label(NaissanceFrame1, " Intervenant", 120, 780, 1100);
  combo(2, NaissanceFrame1, 1250, 750, 4000, ComboBox::DropDownCombo);
  label(NaissanceFrame1, " Obs", 120, 1230, 500);
  forms::RichTextBox& birthNote = RichTextBox.add(0);
  place(birthNote, NaissanceFrame1, 1250, 1200, 4350, 600);
  ui::LimitToField(birthNote, &store::AnimalRecord::BirthNote);
  label(NaissanceFrame1, " Origine naissance", 120, 1950, 1600);
  combo(3, NaissanceFrame1, 1750, 1920, 3500, ComboBox::DropDownCombo);
  Frame2 = &add<Frame>("Frame2");
  place(*Frame2, NaissanceFrame1, 6000, 200, 2000, 2200);
  Frame2->setCaption("Sexe");
  // Two columns of four: option 5 goes to the right column, at 1050, and to 300 + (5 % 4) * 420 =
  // 720 from the top. The caption is the sex code itself, which chosenSex returns for the record.
  for (int i = 0; i < 8; ++i) {
    OptionButton& o = Option2.add(i);
    place(o, Frame2, i < 4 ? 150 : 1050, 300 + (i % 4) * 420, 800, 255);
    o.setCaption(store::SexCodes[static_cast<std::size_t>(i)]);
  }
  Frame1 = &add<Frame>("Frame1");
  place(*Frame1, NaissanceFrame1, 8200, 200, 2300, 2200);
  // The option's index is the value stored as the calving ease, 0 to 4, so the order of the
  // choices must not change.
  for (int i = 0; i < 5; ++i) {
    OptionButton& o = Option3.add(i);
    place(o, Frame1, 120, 200 + i * 390, 2000, 255);
    o.setCaption(store::CalvingEaseChoices[static_cast<std::size_t>(i)]);
  }

  // Purchase.
  MvtFrame1 = &add<Frame>("MvtFrame1");
  place(*MvtFrame1, nullptr, 120, 5040, 5750, 3150);
  label(MvtFrame1, " Origine achat", 120, 270, 1300);
  combo(4, MvtFrame1, 1450, 240, 3800, ComboBox::DropDownCombo);
  label(MvtFrame1, " Transporteur", 120, 690, 1300);
  combo(5, MvtFrame1, 1450, 660, 3800, ComboBox::DropDownCombo);
  label(MvtFrame1, " Véhicule", 120, 1110, 1300);
  TextBox& vehicle = Text.add(2);
  place(vehicle, MvtFrame1, 1450, 1080, 1600);
  ui::LimitToField(vehicle, &store::AnimalRecord::Vehicle);
  label(MvtFrame1, " Facture", 3150, 1110, 800);
  TextBox& invoice = Text.add(3);
  place(invoice, MvtFrame1, 3950, 1080, 1600);
  ui::LimitToField(invoice, &store::AnimalRecord::Invoice);
  label(MvtFrame1, " Nb animaux", 120, 1530, 1100);
  numeric(4, MvtFrame1, 1250, 1500, 700);
  label(MvtFrame1, " Poids tot.", 2050, 1530, 950);
  numeric(5, MvtFrame1, 3000, 1500, 800);
  label(MvtFrame1, " Poids unit.", 3850, 1530, 1000);
  numeric(6, MvtFrame1, 4850, 1500, 750);
  label(MvtFrame1, " Prix tot.", 120, 1950, 1100);
  numeric(7, MvtFrame1, 1250, 1920, 1100);
  label(MvtFrame1, " Prix unit.", 2550, 1950, 1000);
  numeric(8, MvtFrame1, 3550, 1920, 1100);
  // Head count, total weight, unit weight and unit price cannot be typed; of the purchase figures
  // only the total price, box 7, stays open. Texts set by the program still reach the record and
  // are checked by checkEntry.
  for (int i : {4, 5, 6, 8}) {
    TextNb(i).setBackColor(Grey);
    TextNb(i).setEnabled(false);
  }
  for (const auto& n : Numbers) ui::LimitToField(TextNb(n.box), n.field);
  label(MvtFrame1, " Observation", 120, 2400, 1100);
  forms::RichTextBox& entryNote = RichTextBox.add(1);
  place(entryNote, MvtFrame1, 1250, 2340, 4350, 700);
  ui::LimitToField(entryNote, &store::AnimalRecord::EntryNote);

  // Category, lot and location.
  LotFrame1 = &add<Frame>("LotFrame1");
  place(*LotFrame1, nullptr, 5970, 5040, 5750, 3150);
  label(LotFrame1, " Catégorie", 120, 270, 1500);
  combo(6, LotFrame1, 1650, 240, 3600, ComboBox::DropDownList);
  label(LotFrame1, " Lot d'appartenance", 120, 690, 1500);
  combo(7, LotFrame1, 1650, 660, 3600, ComboBox::DropDownList);
  label(LotFrame1, " Localisation   1", 120, 1110, 1500);
  TextBox& loc1 = Text.add(4);
  place(loc1, LotFrame1, 1650, 1080, 3600);
  label(LotFrame1, " Localisation   2", 120, 1530, 1500);
  TextBox& loc2 = Text.add(5);
  place(loc2, LotFrame1, 1650, 1500, 3600);
  ui::LimitToField(loc1, &store::AnimalRecord::Location1);
  ui::LimitToField(loc2, &store::AnimalRecord::Location2);
  // The two locations are filled from the chosen lot by fillLotFrame or from the stored animal, so
  // they are shown but cannot be typed.
  for (int i : {4, 5}) {
    Text(i).setBackColor(Grey);
    Text(i).setEnabled(false);
    Text(i).setTabStop(false);
  }
  label(LotFrame1, " Du", 120, 1950, 500);
  dateBox(4, LotFrame1, 1650, 1920);
  label(LotFrame1, " Observation", 120, 2400, 1300);
  forms::RichTextBox& lotNote = RichTextBox.add(2);
  place(lotNote, LotFrame1, 1650, 2340, 3950, 700);
  ui::LimitToField(lotNote, &store::AnimalRecord::LotNote);
  // A list that takes typing (in some of the windows built on this one) stops at its field too.
  constexpr std::string store::AnimalRecord::*listFields[] = {
      &store::AnimalRecord::EntryType,      &store::AnimalRecord::Breed,
      &store::AnimalRecord::BirthAttendant, &store::AnimalRecord::BirthOrigin,
      &store::AnimalRecord::PurchaseOrigin, &store::AnimalRecord::Carrier,
      &store::AnimalRecord::Category,       &store::AnimalRecord::Lot};
  // Entry i of listFields must be the field that animalFromBoxes fills from Combo1(i), otherwise a
  // list would be limited to the length of another field.
  for (int i = 0; i < 8; ++i) ui::LimitToField(Combo1(i), listFields[i]);

  // The two buttons under the frames.
  CommandButton& next = Command1.add(0);
  place(next, nullptr, 5970, 8280, 2700, 435);
  next.setCaption("Suite (Généalogie)");
  CommandButton& direct = Command1.add(1);
  place(direct, nullptr, 9020, 8280, 2700, 435);
  direct.setCaption("Enregistrement direct");

  // The calendar over the right part of the birth frame.
  calendar = ui::BuildCalendarFrame(*this, 7500, 2430);
}

// Connects each control to its handler. Loop indexes are captured by value, because the handlers
// run long after the loops have ended.
void EntryFormBase::wireEvents() {
  for (int i = 0; i < 8; ++i) {
    Combo1(i).onClick = [this, i] { Combo1_Click(i); };
    CommandPlus(i).onClick = [this, i] { CommandPlus_Click(i); };
  }
  for (int i = 0; i < 5; ++i) {
    forms::MaskEdBox& box = MaskEdBoxDate(i);
    ui::WireDateBox(box);
    // One calendar serves all five date boxes, and the index passed here says which of them
    // receives the chosen date.
    CommandDate(i).onClick = [this, i] { ui::CalendarFrameOpen(calendar, i); };
  }
  ui::WireCalendarFrame(calendar, MaskEdBoxDate);
  for (int i = 0; i < 2; ++i) ui::WireTimeBox(MaskEdBoxHeure(i));
  for (int i = 0; i < 6; ++i) {
    // Refers to the control itself, which lives as long as the window, so the handlers may capture
    // it by reference even though the loop variable i must be copied.
    forms::TextBox& box = Text(i);
    box.onGotFocus = [&box] { ui::FocusColoursIn(box); };
    box.onKeyDown = [&box](int& keyCode, int shift) { ui::EnterToTabErase(box, keyCode, shift); };
    box.onKeyPress = [i](int& keyAscii) { ui::LetterCodeBox(keyAscii, i == 0); };
    // The country code box has a check of its own on leaving, while the other text boxes only
    // change their colours back.
    if (i == 0)
      box.onLostFocus = [&box] { ui::CountryCodeCheck(box); };
    else
      box.onLostFocus = [&box] { ui::FocusColoursOut(box); };
  }
  for (int i = 0; i < 9; ++i) {
    forms::TextBox& box = TextNb(i);
    // These two events go through members rather than straight to the ui helpers, because box 1
    // needs the text it had on entry when it is left.
    box.onGotFocus = [this, i] { TextNb_GotFocus(i); };
    box.onKeyDown = [&box](int& keyCode, int shift) { ui::EnterToTab(box, keyCode, shift); };
    box.onKeyPress = [&box](int& keyAscii) { ui::DigitBox(box, keyAscii); };
    box.onLostFocus = [this, i] { TextNb_LostFocus(i); };
  }
  // Command1_Click is overridden by the windows built on this one, and the call is resolved at the
  // click, so each window runs its own save.
  for (int i = 0; i < 2; ++i) Command1(i).onClick = [this, i] { Command1_Click(i); };
}

// Sets the order in which the Tab key visits the controls. The only variation is the pair
// Reproduction / Engraissement: right after the breed, or late, behind the dairy and suckler
// options. The disabled boxes, Text 4 and 5 and TextNb 4, 5, 6 and 8, are not listed.
void EntryFormBase::layoutTabOrder(DestinationStop destination) {
  const bool destinationAfterBreed = destination == DestinationStop::AfterBreed;
  std::vector<forms::Control*> order = {&TextNb(1),         &Text(1),   &Combo1(0),        &MaskEdBoxDate(0),
                                        &MaskEdBoxHeure(0), &TextNb(0), &MaskEdBoxDate(1), &MaskEdBoxDate(2),
                                        &Text(0),           &TextNb(2), &Combo1(1)};
  if (destinationAfterBreed) order.insert(order.end(), {&Option1(0), &Option1(1)});
  order.insert(order.end(),
               {&MaskEdBoxDate(3), &MaskEdBoxHeure(1), &TextNb(3), &Combo1(2), &RichTextBox(0), &Combo1(4),
                &Combo1(5), &Text(2), &Text(3), &TextNb(7), &RichTextBox(1), &Combo1(6), &Combo1(7),
                &MaskEdBoxDate(4), &Command1(0), &CommandPlus(4), &CommandPlus(1), &CommandPlus(2)});
  for (int i = 0; i < 5; ++i) order.push_back(&Option3(i));
  for (int i = 0; i < 8; ++i) order.push_back(&Option2(i));
  order.insert(order.end(), {&CommandPlus(7), &CommandPlus(5), &CommandPlus(0), &CommandDate(0), &Check1(0),
                             &Check1(1), &CommandPlus(6), &CommandDate(1), &CommandDate(2), &CommandDate(3),
                             &CommandDate(4), &Combo1(3), &CommandPlus(3), &Option0(0), &Option0(1)});
  if (!destinationAfterBreed) order.insert(order.end(), {&Option1(0), &Option1(1)});
  order.insert(order.end(), {&RichTextBox(2), &Command1(1)});
  setTabOrder(order);
}

// ---- pick lists --------------------------------------------------------------------------

void EntryFormBase::fillEntryTypes(bool asStored) {
  forms::ComboBox& c = Combo1(0);
  c.clear();
  for (const auto& r : store::readList("Propos/Animaux/Entrées.fic")) {
    c.addItem(asStored ? r.Label : trimmed(r.Label));
    // newIndex() is the position of the item just added, so the number stays with its own label
    // wherever the list put it.
    c.setItemData(c.newIndex(), r.Number);
  }
}

void EntryFormBase::fillBreeds(int defaultBreedCode, bool asStored) {
  forms::ComboBox& c = Combo1(1);
  c.clear();
  for (const auto& r : store::readList("Propos/Animaux/Races.fic")) {
    c.addItem(asStored ? r.Label : trimmed(r.Label));
    // Preselects the breed whose code equals the setting: a code of "39" answers a default of 39.
    // When no code matches, nothing is selected here.
    if (base::val(r.Code) == defaultBreedCode) c.setListIndex(c.newIndex());
  }
}

void EntryFormBase::fillBirthAttendants() {
  forms::ComboBox& c = Combo1(2);
  c.clear();
  for (const auto& card : readBook(store::HealthContactsBook)) {
    c.addItem(trimmed(card.title));
    c.setItemData(c.newIndex(), card.recNo);
  }
}

// One address book feeds two lists, the origin of birth and the seller, with the same text and
// record number in both. With the reference, a card "A12" titled "Ferme du Lac" is listed as "A12
// Ferme du Lac"; without it, as "Ferme du Lac".
void EntryFormBase::fillSuppliers(bool withReference) {
  forms::ComboBox& birth = Combo1(3);
  forms::ComboBox& seller = Combo1(4);
  birth.clear();
  seller.clear();
  for (const auto& card : readBook(store::AnimalSuppliersBook)) {
    const std::string text =
        withReference ? trimmed(card.reference) + " " + trimmed(card.title) : trimmed(card.title);
    for (forms::ComboBox* c : {&birth, &seller}) {
      c->addItem(text);
      c->setItemData(c->newIndex(), card.recNo);
    }
  }
}

void EntryFormBase::fillCarriers() {
  forms::ComboBox& c = Combo1(5);
  c.clear();
  for (const auto& card : readBook(store::OtherSuppliersBook)) {
    c.addItem(trimmed(card.title));
    c.setItemData(c.newIndex(), card.recNo);
  }
}

void EntryFormBase::fillCategories() {
  forms::ComboBox& c = Combo1(6);
  c.clear();
  for (const auto& r : store::readList("Propos/Animaux/Catégories.fic")) {
    // As stored, filled up with blanks to its 40 characters.
    std::string label = r.Label;
    // Counted in characters, so an accented letter counts once. "Taureaux" has 8 and gets 32
    // blanks. Code that compares a category must therefore trim it first, as openMaleCatalogue
    // does.
    const std::size_t n = base::charCount(label);
    if (n < 40) label.append(40 - n, ' ');
    c.addItem(label);
  }
}

void EntryFormBase::fillLots() {
  forms::ComboBox& c = Combo1(7);
  c.clear();
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  const std::int32_t count = store::countedRecords(store::LastLotNoFile, lots.slots());
  for (const auto& r : lots.readAll(count)) {
    // A slot no lot creation wrote (lot number 0) is no lot.
    if (r.LotNo <= 0 || store::isDeleted(r.Name)) continue;
    c.addItem(store::LotLabel(r.LotNo, r.Name));
    // The item data is the lot number, which Combo1_Click hands to fillLotFrame as the number of
    // the lot record to read.
    c.setItemData(c.newIndex(), r.LotNo);
  }
}

// Shows the locations, date and note of a lot. A number below 1 or beyond the file returns false
// and leaves the frame as it was.
bool EntryFormBase::fillLotFrame(int lotNo) {
  store::RecordFile<store::LotRecord> lots(store::LotsFile);
  if (lotNo <= 0 || lotNo > lots.slotCount()) return false;
  const store::LotRecord r = lots.read(lotNo);
  Text(4).setText(trimmed(r.Location1));
  Text(5).setText(trimmed(r.Location2));
  try {
    // The date shown is not simply the lot's own: lotDateFor also weighs the entry date, the birth
    // date and whether the animal was born here.
    MaskEdBoxDate(4).setText(lotDateFor(r.Since));
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(MaskEdBoxDate(4));  // a stored text the date mask cannot take
  }
  // The lot's raw date and the text the box ended up with are both remembered. settleLotDate
  // compares the box with the second to tell whether the date is still the proposed one, so it is
  // read back only after the box has been set or reset.
  lotStaySince_ = r.Since;
  lotDateShown_ = MaskEdBoxDate(4).text();
  RichTextBox(2).setText(trimmed(r.Note));
  return true;
}

// Empties the frame and forgets the remembered dates. With lotDateShown_ empty, settleLotDate
// takes whatever the date box shows as typed, not as coming from a lot. The lot list itself is not
// touched.
void EntryFormBase::clearLotFrame() {
  Text(4).setText("");
  Text(5).setText("");
  ui::DateBoxReset(MaskEdBoxDate(4));
  RichTextBox(2).setText("");
  lotStaySince_.clear();
  lotDateShown_.clear();
}

// An animal counts as born here when the window's lot-history kind says birth or when the entry
// type chosen does, so the result follows the boxes as they stand at the call.
std::string EntryFormBase::lotDateFor(std::string_view staySince) const {
  const bool born =
      std::string_view(lotHistoryKind_) == store::AnimalLotBirth || store::entryIsBirth(Combo1(0).text());
  return store::lotEntryDate(staySince, MaskEdBoxDate(0).text(), MaskEdBoxDate(3).text(), born);
}

// Settles the lot date at the save and returns the text to store. If the box still shows what
// fillLotFrame put there and the lot's date is valid, the date is worked out again from the lot's
// date, so an entry or birth date changed since the lot was chosen is taken into account. If
// another date was typed, that text is the starting point.
std::string EntryFormBase::settleLotDate() {
  forms::MaskEdBox& box = MaskEdBoxDate(4);
  const std::string shown = box.text();
  const bool asChosen = !lotDateShown_.empty() && shown == lotDateShown_ && base::parseDate(lotStaySince_);
  std::string date = lotDateFor(asChosen ? std::string_view(lotStaySince_) : std::string_view(shown));
  // The box is brought in line with the stored date. If its mask refuses the text, the box keeps
  // what it showed and the date is returned all the same.
  if (date != shown) {
    try {
      box.setText(date);
    } catch (const forms::RunTimeError&) {
    }
  }
  // One save calls this twice, for the animal and for its lot history. Without this line an
  // adjusted date would no longer equal lotDateShown_, and the second call would take it for a
  // typed one.
  if (asChosen) lotDateShown_ = box.text();
  return date;
}

// Refills the list whose pick window asked for it and returns whether there was one. Only the
// first pending name in ReloadNames is served. With keepChoices the boxes get back what they
// showed; without it they are left as the refill made them.
bool EntryFormBase::reloadPendingList(bool keepChoices) {
  int which = -1;
  for (int k = 0; k < 7; ++k)
    if (ui::ReloadPending(ReloadNames[k])) {
      which = k;
      break;
    }
  if (which < 0) return false;

  // The boxes the reload empties, and what they showed (put back when the window keeps them).
  std::vector<int> boxes;
  switch (which) {
    case 0: boxes = {0}; break;
    case 1: boxes = {1}; break;
    case 2: boxes = {2}; break;
    // The supplier book fills both the birth origin and the seller, so two boxes have to be
    // remembered and restored.
    case 3: boxes = {3, 4}; break;
    case 4: boxes = {5}; break;
    case 5: boxes = {6}; break;
    case 6: boxes = {7}; break;
  }
  std::vector<std::string> before;
  before.reserve(boxes.size());
  // Must be read before the refill, which clears the lists.
  for (int b : boxes) before.push_back(Combo1(b).text());

  switch (which) {
    case 0: fillEntryTypes(!keepChoices); break;
    case 1: {
      const auto settings = store::readValues("Propos/Paramètres/Affichages.fic", 9);
      fillBreeds(base::saturating<int>(settings[4].asNumber()), !keepChoices);
      break;
    }
    case 2: fillBirthAttendants(); break;
    case 3: fillSuppliers(false); break;
    case 4: fillCarriers(); break;
    case 5: fillCategories(); break;
    case 6: fillLots(); break;
  }

  if (keepChoices) {
    for (std::size_t k = 0; k < boxes.size(); ++k) {
      forms::ComboBox& c = Combo1(boxes[k]);
      // A list that takes no typing can only show one of its items, so the former text is looked
      // up, trimmed on both sides because the padding may differ. A text no longer listed is added
      // back as an item. A box that takes typing simply gets its text again.
      if (c.style == forms::ComboBox::DropDownList) {
        int found = -1;
        for (int i = 0; i < c.listCount(); ++i)
          if (trimmed(c.list(i)) == trimmed(before[k])) found = i;
        if (found < 0 && !trimmed(before[k]).empty()) {
          c.addItem(before[k]);
          found = c.newIndex();
        }
        if (found >= 0 && boxes[k] != 7) c.setListIndex(found);
      } else {
        c.setText(before[k]);
      }
    }
  } else if (which == 6) {
    // No lot is chosen after the reload: the lot frame stays empty until one is.
    clearLotFrame();
  }
  // Reached only when a list was pending and has been refilled.
  ui::ReloadDone();
  return true;
}

// ---- handlers ----------------------------------------------------------------------------

void EntryFormBase::Form_Activate() { reloadPendingList(false); }

void EntryFormBase::Form_Unload(int& cancel) {
  (void)cancel;
  ui::ReloadDone();
}

// Only the lot list, index 7, has a consequence: choosing a lot fills the frame beside it. A list
// index of -1 means that no item is chosen, and there is no item data to read.
void EntryFormBase::Combo1_Click(int index) {
  if (index != 7) return;
  forms::ComboBox& lots = Combo1(7);
  if (lots.listIndex() < 0) return;
  fillLotFrame(lots.itemData(lots.listIndex()));
}

void EntryFormBase::CommandPlus_Click(int index) {
  // Keeps the index within the eight entries of PlusWindows.
  if (index < 0 || index > 7) return;
  ui::OpenForPick(PlusWindows[index]);
}

// ---- the save ----------------------------------------------------------------------------

std::string EntryFormBase::chosenSex() const {
  // Returns the caption of the first option that is on. An empty result means that no sex is
  // chosen, which checkEntry refuses.
  for (int i : Option2.indexes())
    if (Option2(i).value()) return Option2(i).caption();
  return "";
}

// The chosen option's index, 0 to 4, or -1 when none is on. Callers must test for -1 before
// storing it.
int EntryFormBase::chosenCalvingEase() const {
  for (int i = 0; i < 5; ++i)
    if (Option3(i).value()) return i;
  return -1;
}

// Here and for the herd type, 0 stands for the first option and 1 for anything else, so a pair
// with neither option on is stored as 1.
std::int16_t EntryFormBase::chosenDestination() const { return Option1(0).value() ? 0 : 1; }
std::int16_t EntryFormBase::chosenHerdType() const { return Option0(0).value() ? 0 : 1; }

// Tests the boxes one after the other and stops at the first refusal with a message. v is written
// only after the last test, so a false result leaves it as the caller passed it.
bool EntryFormBase::checkEntry(EntryValues& v) {
  if (chosenSex().empty()) {
    entryRefusal("Sexe naissance - Veuillez renseigner le sexe");
    return false;
  }
  if (trimmed(Combo1(6).text()).empty()) {
    entryRefusal("Catégorie - Veuillez choisir la catégorie");
    return false;
  }
  const int digits = ui::NationalNoDigits();
  const char* numberRefusal = "NUMERO NATIONAL D'IDENTIFICATION\rNuméro invalide\rEnregistrement impossible";
  // The country code must have exactly two characters once trimmed: "FR" passes, "F" and an empty
  // box are refused.
  if (base::charCount(trimmed(Text(0).text())) != 2) {
    entryRefusal(numberRefusal);
    return false;
  }
  const std::string number = trimmed(nationalNoText());
  // The length must equal the number of digits in the settings. The test for an empty number comes
  // on top of it: with a setting of 0 an empty box would otherwise match.
  if (number.empty() || static_cast<int>(base::charCount(number)) != digits) {
    entryRefusal(numberRefusal);
    return false;
  }
  if (trimmed(Text(1).text()).empty()) {
    entryRefusal("NOM DE L'ANIMAL\rNom invalide\rEnregistrement impossible");
    return false;
  }
  // The work number lives in a 16-bit field.
  const double work = base::val(TextNb(2).text());
  // The range is tested on the rounded value, the one stored: 32767 passes and 32768 is refused,
  // so the cast to 16 bits further down loses nothing.
  const std::int64_t rounded = base::roundEven(work);
  if (rounded < std::numeric_limits<std::int16_t>::min() ||
      rounded > std::numeric_limits<std::int16_t>::max()) {
    entryRefusal(WorkNoRefusal);
    return false;
  }
  // A weight, count or price its field would not hold whole is refused rather than stored cut.
  if (const auto* cut = ui::FirstCutNumber<A>(TextNb, Numbers)) {
    entryRefusal(std::string(cut->name) + "\rNombre incorrect\rEnregistrement impossible");
    // Some of these boxes are disabled in build(), so the focus moves only where it can.
    ui::FocusIfEnabled(TextNb(cut->box));
    return false;
  }
  v.countryCode = Text(0).text();
  v.nationalNo = nationalNoText();
  // The country and number joined by one blank, "FR" and "0123456789" giving "FR 0123456789". Lot
  // history and weighings are looked up by this text, so its form must stay the same as in the
  // stored records.
  v.shownNo = trimmed(Text(0).text() + " " + nationalNoText());
  v.workNoText = trimmed(TextNb(2).text());
  v.workNo = static_cast<std::int16_t>(rounded);
  v.nameText = trimmed(Text(1).text());
  return true;
}

void EntryFormBase::TextNb_GotFocus(int index) {
  ui::FocusColoursIn(TextNb(index));
  // Remembered so that leaving the box can tell whether the number was changed.
  if (index == 1) numberOnFocus_ = TextNb(1).text();
}

// Boxes other than the national number only change their colours back. For the national number,
// EntryNationalNumberCheck also receives the work number box, while NationalNumberCheck works on
// the number alone.
void EntryFormBase::TextNb_LostFocus(int index) {
  if (index != 1) {
    ui::FocusColoursOut(TextNb(index));
    return;
  }
  // A number left as it was proposes nothing when the window keeps the work number.
  if (proposeOnlyWhenChanged_ && TextNb(1).text() == numberOnFocus_)
    ui::NationalNumberCheck(TextNb(1), TextNb(1).maxLength);
  else
    ui::EntryNationalNumberCheck(TextNb(1), TextNb(2));
}

// Builds a whole animal record from the window. The record number, the exit marker and, if no
// option is chosen, the calving ease come from kept: the stored record for a correction, or one
// prepared by createAnimal for a new animal. It can also change the window, since settling the lot
// date may rewrite that box.
store::AnimalRecord EntryFormBase::animalFromBoxes(const EntryValues& v, const store::AnimalRecord& kept) {
  store::AnimalRecord a;
  a.RecNo = kept.RecNo;
  a.CountryCode = Text(0).text();
  a.NationalNo = nationalNoText();
  a.WorkNo = v.workNo;
  a.Name = Text(1).text();
  a.Breed = Combo1(1).text();
  a.Destination = chosenDestination();
  a.HerdType = chosenHerdType();
  a.EntryType = Combo1(0).text();
  a.ExitMarker = kept.ExitMarker;
  a.EntryDate = MaskEdBoxDate(0).text();
  a.EntryTime = MaskEdBoxHeure(0).text();
  a.EntryWeight = TextNb(0).text();
  a.IdentNotifEntrée = static_cast<std::int16_t>(Check1(0).value());
  a.NotificationDate = MaskEdBoxDate(1).text();
  a.PassportFlag = static_cast<std::int16_t>(Check1(1).value());
  a.PassportDate = MaskEdBoxDate(2).text();
  a.BirthDate = MaskEdBoxDate(3).text();
  a.BirthTime = MaskEdBoxHeure(1).text();
  a.BirthWeight = TextNb(3).text();
  a.BirthAttendant = Combo1(2).text();
  a.BirthNote = RichTextBox(0).text();
  a.BirthReserved = 0;
  a.BirthOrigin = Combo1(3).text();
  a.Sex = chosenSex();
  const int ease = chosenCalvingEase();
  // With the third option on, 2 is stored. With none on, chosenCalvingEase returns -1 and the
  // value in kept is used, so -1 itself is not written from the options.
  a.CalvingEase = ease >= 0 ? static_cast<std::int16_t>(ease) : kept.CalvingEase;
  a.PurchaseOrigin = Combo1(4).text();
  a.Carrier = Combo1(5).text();
  a.Vehicle = Text(2).text();
  a.Invoice = Text(3).text();
  a.PurchaseHeadCount = TextNb(4).text();
  a.PurchaseTotalWeight = TextNb(5).text();
  a.PurchaseUnitWeight = TextNb(6).text();
  a.PurchaseTotalPrice = TextNb(7).text();
  a.PurchaseUnitPrice = TextNb(8).text();
  a.EntryNote = RichTextBox(1).text();
  a.Category = Combo1(6).text();
  a.State = 0;
  a.Lot = Combo1(7).text();
  a.Location1 = Text(4).text();
  a.Location2 = Text(5).text();
  // Run before lotEntryFromBoxes settles the date again. For a date that came from the chosen lot,
  // both calls start from the same lot date and give the same result.
  a.LotSince = settleLotDate();
  a.LotNote = RichTextBox(2).text();
  return a;
}

// The lot-history record that goes with the animal. Lot and locations are read from the same boxes
// as in animalFromBoxes, so the two records agree as long as nothing is typed between the calls.
store::AnimalLotRecord EntryFormBase::lotEntryFromBoxes(const EntryValues& v, std::int16_t recNo) {
  store::AnimalLotRecord l;
  l.RecNo = recNo;
  l.ShownNationalNo = v.shownNo;
  l.Lot = Combo1(7).text();
  l.Kind = lotHistoryKind_;
  l.Date = settleLotDate();
  l.Location1 = Text(4).text();
  l.Location2 = Text(5).text();
  return l;
}

store::CurrentAnimalFile EntryFormBase::currentAnimalOf(int animalNo, const EntryValues& v) {
  return {std::to_string(animalNo), v.shownNo, v.workNoText, v.nameText, ""};
}

// To be called only after the save has succeeded: both saves do so, which keeps the session from
// naming an animal that was not stored.
void EntryFormBase::rememberInSession(const store::CurrentAnimalFile& current) {
  session::g_LastAnimalShownNo = current.ShownNationalNo;
  session::g_LastAnimalWorkNo = current.WorkNo;
  session::g_LastAnimalName = current.Name;
  session::g_LastAnimalExtra = current.Spare;
}

// Does nothing unless the category is "Taureaux", compared after trimming because the list pads
// its labels to 40 characters. The catalogue is shown first and the entry started afterwards; a
// form that is not a ReproducerCatalogue is only shown.
void EntryFormBase::openMaleCatalogue() {
  if (trimmed(Combo1(6).text()) != "Taureaux") return;
  const char* catalogue = "PropAnimReproMâles";
  forms::Form& f = forms::rt().form(catalogue);
  f.Show();
  // The bull just entered becomes a new entry of the male catalogue, to be completed there.
  if (auto* males = dynamic_cast<propositions::ReproducerCatalogue*>(&f))
    males->startEntry(Text(1).text(), Text(0).text(), nationalNoText(), Combo1(1).text(), Combo1(3).text());
}

// ---- the creation of a new animal ----------------------------------------------------------

namespace {

// A Yes/No question with the warning icon and No as the default button; true on Yes.
bool confirm(const std::string& text, const std::string& title) {
  return forms::MsgBox(text, forms::mb::YesNo | forms::mb::Exclamation | forms::mb::DefaultButton2, title) ==
         forms::mb::Yes;
}

}  // namespace

// The herd:: prefix reaches the free function. Without it the name would find this member first.
// ui::Saved reports a failure and turns the result into true or false.
bool EntryFormBase::numberNewAnimal(NewAnimalNumbers& n) { return ui::Saved(herd::numberNewAnimal(n)); }

// Asks about what a new animal may lack or share with others, and returns false on the first No. A
// missing birth date or weight and a work number or name already in use can be confirmed; a
// national number already in use cannot.
bool EntryFormBase::confirmNewAnimal(const EntryValues& v) {
  if (base::val(MaskEdBoxDate(3).text()) == 0 &&
      !confirm("Attention ! Sans Date de naissance certaines opérations seront impossibles\r"
               "Confirmer l'enregistrement sans Date de naissance ?",
               "Date de Naissance"))
    return false;
  if (base::val(TextNb(3).text()) == 0 &&
      !confirm("Attention ! Sans Poids de naissance certaines opérations seront impossibles\r"
               "Confirmer l'enregistrement sans Poids de naissance ?",
               "Poids de Naissance"))
    return false;

  // The animals already in the file, deleted ones included.
  {
    store::RecordFile<store::AnimalRecord> file(store::AnimalsFile);
    const std::string country = base::trim(Text(0).text());
    const std::string number = base::trim(nationalNoText());
    const double workNo = base::val(TextNb(2).text());
    // The work number and the name are compared with each record in turn, so a number already used
    // by two animals asks twice, unless the first answer is No.
    for (const auto& a : file.readAll(store::countedRecords(store::AnimalsCounterFile, file.slots()))) {
      if (country == base::trim(a.CountryCode) && number == base::trim(a.NationalNo)) {
        entryRefusal(
            "NUMERO NATIONAL D'IDENTIFICATION\rCe numéro existe déjà\r"
            "Enregistrement impossible");
        return false;
      }
      if (workNo == a.WorkNo &&
          !confirm("Attention : Ce Numéro existe déjà\r OUI pour confirmer l'enregistrement\r"
                   "NON pour modifier",
                   "NUMERO DE TRAVAIL"))
        return false;
      if (v.nameText == base::trim(a.Name) &&
          !confirm("Attention : Ce Nom existe déjà\r OUI pour confirmer l'enregistrement\r"
                   "NON pour modifier",
                   "NOM DE L'ANIMAL"))
        return false;
    }
  }

  return true;
}

// Builds the records of a new animal from the boxes and hands them over together to
// herd::createAnimal, which writes them. It returns false after reporting a failure, and the
// session is then unchanged. The numbers must come from numberNewAnimal and the values from a
// successful checkEntry.
bool EntryFormBase::createAnimal(const EntryValues& v, const NewAnimalNumbers& n,
                                 const store::SaveWords& words, const AlongsideWrites& alongside,
                                 const std::string& notSaved) {
  const std::int16_t animalNo = n.animalNo;
  const std::string lot = Combo1(7).text();

  NewAnimal created;
  created.numbers = n;
  // There is no stored record yet, so kept carries only the new number and the marker of an animal
  // that is present.
  store::AnimalRecord kept;
  kept.RecNo = animalNo;
  kept.ExitMarker = store::ExitMarkerPresent;
  created.animal = animalFromBoxes(v, kept);

  // Needs created.animal to be built already, because it takes the destination and the herd type
  // from it.
  created.state = store::EtatRecord::forNewAnimal(animalNo, v.shownNo, v.workNo, v.nameText,
                                                  created.animal.Destination, created.animal.HerdType);

  // A reference into created, so that the fields set here are part of what is written. The
  // ancestors are not filled in here.
  store::GenealogyRecord& g = created.genealogy;
  g.RecNo = animalNo;
  // The genealogy file has its own form of the shown number, so this one goes through a conversion
  // where the other records take v.shownNo as it is.
  g.ShownNationalNo = store::genealogyShownNationalNo(v.shownNo);
  g.WorkNo = v.workNo;
  g.Name = v.nameText;

  store::ExitRecord& e = created.exit;
  e.RecNo = animalNo;
  e.ShownNationalNo = v.shownNo;
  e.WorkNo = v.workNo;
  e.Name = v.nameText;
  e.Breed = Combo1(1).text();

  // Comes after animalFromBoxes, which has already settled the lot date and updated the box.
  created.lotEntry = lotEntryFromBoxes(v, n.lotHistoryNo);

  created.weighing =
      store::WeighingRecord::birthWeighing(n.weighingNo, v.shownNo, v.workNo, Text(1).text(),
                                           Combo1(6).text(), lot, MaskEdBoxDate(3).text(), TextNb(3).text());
  created.current = currentAnimalOf(animalNo, v);

  if (const AnimalCreated saved = herd::createAnimal(created, words, alongside); !saved.ok()) {
    std::string detail = notSaved;
    // When the records already written could not be put back, a line saying that this will happen
    // at the next start is added to the message.
    if (saved.putBackFailed) detail += "\r" + std::string(ui::TakenBackAtNextStart);
    entryWriteFailure(saved.written, detail);
    return false;
  }

  // Reached only after a successful creation. The current number is set as well, so a window
  // opened next can go by the new animal.
  rememberInSession(*created.current);
  session::g_CurAnimalNo = animalNo;
  return true;
}

}  // namespace herd

namespace herd {

// Returns null when the register window is not found or has no grid named Grid1, so callers must
// test the result before using it.
forms::FlexGrid* registerGrid() {
  forms::Form* reg = forms::rt().find("Identification");
  if (!reg) return nullptr;
  return dynamic_cast<forms::FlexGrid*>(reg->findControl("Grid1"));
}

// Puts a stored date or time into a masked box. A blank text, or one the mask refuses with a
// RunTimeError, falls through to the reset at the end, so a damaged value does not stop the record
// from being shown.
void showStoredMasked(forms::MaskEdBox& box, const std::string& stored, bool isTime) {
  const std::string text = base::trim(stored);
  if (!text.empty()) {
    try {
      box.setText(text);
      return;
    } catch (const forms::RunTimeError&) {
    }
  }
  if (isTime)
    ui::TimeBoxReset(box);
  else
    ui::DateBoxReset(box);
}

// Writes the animal and its parents into one row of the register, by fixed column numbers. The row
// must exist already; the grid's current row and the shading are left to the callers.
void writeRegisterRow(forms::FlexGrid& grid, int row, int animalNo, const store::AnimalRecord& a,
                      const store::GenealogyRecord& g) {
  auto put = [&](int col, const std::string& text) {
    // Columns the grid does not have are passed over: with 20 columns, 0 to 19 are written and the
    // rest ignored.
    if (col < grid.cols()) grid.setTextMatrix(row, col, base::trim(text));
  };
  // refreshRegisterRow finds an animal's row by this number, so it must stay in column 0.
  put(0, std::to_string(animalNo));
  // addRegisterRow takes a blank in this column as the sign of an unused last row.
  put(1, a.CountryCode + " " + a.NationalNo);
  put(2, std::to_string(a.WorkNo));
  put(3, a.Name);
  // Only the first character of the sex code is shown.
  put(4, base::leftChars(a.Sex, 1));
  put(5, a.Breed);
  put(6, a.Category);
  put(7, g.Ancestors[store::DamSlot].NationalNo);
  put(8, g.Ancestors[store::DamSlot].Name);
  put(9, g.Ancestors[store::DamSlot].Breed);
  put(10, g.Ancestors[store::SireSlot].NationalNo);
  put(11, g.Ancestors[store::SireSlot].Name);
  put(12, g.Ancestors[store::SireSlot].Breed);
  put(13, store::destinationText(a.Destination));
  put(14, store::herdTypeText(a.HerdType));
  put(15, std::to_string(a.State));
  put(16, a.Lot);
  put(17, a.Location1);
  put(18, a.Location2);
  put(19, a.EntryType);
  put(20, a.EntryDate);
  put(21, a.BirthOrigin);
  put(22, a.EntryNote);
  put(23, a.BirthDate);
  // The date appears only when the notification is ticked. Otherwise an empty text is written,
  // which clears a date shown before.
  put(24, a.IdentNotifEntrée >= 1 ? a.NotificationDate : std::string());
  put(25, a.BirthAttendant);
  put(26, a.BirthNote);
  if (const auto days = base::ageDays(a.BirthDate, session::g_RefDate)) put(27, ui::AgeText(*days));
  if (!base::trim(a.PhotoRef).empty()) put(34, "*");
}

}  // namespace herd
