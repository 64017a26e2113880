/*
 * Builds the form on which an animal's exit is entered and writes that exit to disk. The
 * constructor lays out the controls, wires their events and sets the tab order; a derived window
 * then sets animalNo_, calls loadLists and fills the boxes. A save runs from the boxes through
 * exitFromBoxes to writeExit and saveExit, which put the exit record and the animal's exit marker
 * into one commit. After a refused entry or a failed save the window stays open with what was
 * typed.
 */
#include "register/ident_sorties_form.h"

#include <cerrno>

#include "session/herd.h"
#include "session/program.h"
#include "register/ident_entrees_cons.h"
#include "register/ident_entrees_form.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/entry_boxes.h"
#include "ui/field_limit.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"
#include "ui/time_box.h"

namespace herd {

namespace {

constexpr forms::Color Grey = forms::RGB(224, 224, 224);

// Indexed like Combo1 and CommandPlus: entry 0 belongs to the exit cause, 1 to the destination and
// 2 to the carrier.
const char* const PlusWindows[3] = {"PropAnimSorties", "PropTiersCliAnim", "PropTiersFournDiv"};

// The count, weights and price the exit keeps: each box takes no more than its field, and a save
// refuses a text set by the window that its field would not hold whole rather than store it cut.
using E = store::ExitRecord;
// The first value of each row is an index into TextNb. The unit boxes 2, 4, 6, 7 and 8 have no row
// because nothing from them is stored. The last value is the name shown when the number is
// refused.
constexpr ui::NumberField<E> Numbers[] = {{0, &E::HeadCount, "Nb animaux"},
                                          {1, &E::TotalLiveWeight, "Poids vif tot"},
                                          {3, &E::TotalCarcassWeight, "Poids Carc tot"},
                                          {5, &E::TotalPrice, "Prix tot."}};

}  // namespace

// The three steps depend on their order: wireEvents and layoutTabOrder look controls up by index,
// so build must have added them before.
ExitFormBase::ExitFormBase(std::string name) : forms::Form(std::move(name)) {
  setCaption("Kelvane - TELMARO - Sortie d'un animal");
  move(0, 0, 11700, 6900);
  maxButton = false;
  build();
  wireEvents();
  layoutTabOrder();
}

// Labels take their index from the order of the calls, so a label inserted in the middle of build
// shifts the index of the ones after it.
forms::Label& ExitFormBase::label(forms::Control* container, const std::string& caption, int left, int top,
                                  int width) {
  forms::Label& l = Label1.add(nextLabel_++);
  l.setContainer(container);
  l.setCaption(caption);
  l.move(left, top, width, 255);
  l.setBackColor(forms::ButtonFace);
  return l;
}

void ExitFormBase::build() {
  using namespace forms;
  auto place = [](Control& c, Control* container, int left, int top, int width, int height = 315) {
    c.setContainer(container);
    c.move(left, top, width, height);
  };
  auto numeric = [&](int i, int left, int top, int width) {
    TextBox& t = TextNb.add(i);
    place(t, Frame2, left, top, width);
    t.setAlignment(Align::Right);
    return &t;
  };
  // Adds a combo and, under the same index, its "+" button 30 units to its right. Combo 0 starts
  // at 1250 and is 3600 wide, so its button stands at 1250 + 3600 + 30 = 4880.
  auto combo = [&](int i, int left, int top, int width, int style) {
    ComboBox& c = Combo1.add(i);
    place(c, Frame2, left, top, width);
    c.style = style;
    CommandButton& plus = CommandPlus.add(i);
    place(plus, Frame2, left + width + 30, top, 315);
    plus.setCaption("+");
  };
  // The box is 1150 wide and its button starts 1180 from the same left edge, which leaves a gap of
  // 30. The shared index lets wireEvents tie each button to its date box.
  auto dateBox = [&](int i, int left, int top) {
    MaskEdBox& d = MaskEdBoxDate.add(i);
    place(d, Frame2, left, top, 1150);
    ui::SetupDateBox(d);
    CommandButton& b = CommandDate.add(i);
    place(b, Frame2, left + 1180, top, 315);
    b.setCaption("...");
  };
  // The length limit comes from the record field itself, so a box and the field it is saved to
  // must be named together correctly here.
  auto text = [&](int i, int left, int top, int width, std::string store::ExitRecord::*field) {
    TextBox& t = Text.add(i);
    place(t, Frame2, left, top, width);
    ui::LimitToField(t, field);
  };

  // Identity.
  IdentFrame1 = &add<Frame>("IdentFrame1");
  place(*IdentFrame1, nullptr, 120, 120, 11400, 1260);
  IdentFrame1->setCaption("Fiche individuelle d'identification");
  // Identity boxes are for display: disabled and outside the tab order. Their text is still read
  // back by identityOnlyExit when the exit is saved.
  auto grey = [&](int i, int left, int top, int width) {
    TextBox& t = TextGris.add(i);
    place(t, IdentFrame1, left, top, width);
    t.setBackColor(Grey);
    t.setEnabled(false);
    t.setTabStop(false);
  };
  label(IdentFrame1, " N° national", 120, 330, 1050);
  grey(0, 1200, 300, 2100);
  label(IdentFrame1, " N° travail", 3450, 330, 950);
  grey(1, 4450, 300, 900);
  label(IdentFrame1, " Nom", 5500, 330, 500);
  grey(2, 6050, 300, 3300);
  label(IdentFrame1, " Race", 120, 780, 1050);
  grey(3, 1200, 750, 3300);
  label(IdentFrame1, " Date Entrée", 4650, 780, 1100);
  grey(4, 5800, 750, 1300);
  Command0 = &add<CommandButton>("Command0");
  place(*Command0, IdentFrame1, 9600, 600, 1650, 480);
  Command0->setCaption("Voir Fiche Entrée");

  // The exit.
  Frame2 = &add<Frame>("Frame2");
  place(*Frame2, nullptr, 120, 1470, 11400, 4950);
  label(Frame2, " Type sortie", 120, 330, 1100);
  combo(0, 1250, 300, 3600, ComboBox::DropDownList);
  label(Frame2, " Destination", 5400, 330, 1100);
  combo(1, 6550, 300, 4000, ComboBox::DropDownCombo);
  label(Frame2, " Date Sortie", 120, 810, 1100);
  dateBox(0, 1250, 780);
  label(Frame2, " Heure", 2850, 810, 600);
  MaskEdBox& time = MaskEdBoxHeure.add(0);
  place(time, Frame2, 3450, 780, 700);
  ui::SetupTimeBox(time);
  label(Frame2, " Transporteur", 4300, 810, 1200);
  combo(2, 5500, 780, 3000, ComboBox::DropDownCombo);
  label(Frame2, " Véhicule", 8900, 810, 850);
  text(0, 9750, 780, 1500, &store::ExitRecord::Vehicle);

  label(Frame2, " Poids vif tot", 120, 1290, 1150);
  numeric(1, 1300, 1260, 900);
  label(Frame2, " Poids vif unit", 2350, 1290, 1250);
  numeric(2, 3600, 1260, 900);
  label(Frame2, " Poids Carc tot", 4650, 1290, 1350);
  numeric(3, 6000, 1260, 900);
  label(Frame2, " Poids Carc unit", 7050, 1290, 1400);
  numeric(4, 8450, 1260, 900);
  label(Frame2, " Nb animaux", 9500, 1500, 1000);
  numeric(0, 10500, 1470, 700);
  // The head count cannot be typed; the windows set it on load, to 1 for a new exit or to the
  // stored count.
  TextNb(0).setBackColor(Grey);
  TextNb(0).setEnabled(false);

  label(Frame2, " Prix tot.", 120, 1770, 1150);
  numeric(5, 1300, 1740, 900);
  label(Frame2, " Prix unit.", 2350, 1770, 1250);
  numeric(6, 3600, 1740, 900);
  label(Frame2, " Px/Kg vif", 4650, 1770, 1350);
  numeric(7, 6000, 1740, 900);
  label(Frame2, " Px/Kg car", 7050, 1770, 1400);
  numeric(8, 8450, 1740, 900);

  label(Frame2, " Facture", 120, 2310, 1100);
  text(1, 1250, 2280, 1600, &store::ExitRecord::Invoice);
  label(Frame2, " Classement", 3000, 2310, 1100);
  text(2, 4100, 2280, 1000, &store::ExitRecord::CarcassGrade);
  // The captions and the fields cross over here: the box captioned "Note" is kept in Score, while
  // the one captioned "Obs" is kept in the field named Note.
  label(Frame2, " Note", 3000, 2790, 1100);
  text(3, 4100, 2760, 1000, &store::ExitRecord::Score);
  label(Frame2, " Obs", 5300, 2310, 500);
  RichTextBox = &add<forms::RichTextBox>("RichTextBox");
  place(*RichTextBox, Frame2, 5850, 2280, 3500, 1000);
  ui::LimitToField(*RichTextBox, &store::ExitRecord::Note);
  // The combos get their limits here because the helper that creates them is given no record
  // field.
  ui::LimitToField(Combo1(0), &store::ExitRecord::ExitType);
  ui::LimitToField(Combo1(1), &store::ExitRecord::ExitDestination);
  ui::LimitToField(Combo1(2), &store::ExitRecord::Carrier);
  for (const auto& n : Numbers) ui::LimitToField(TextNb(n.box), n.field);
  Command1 = &add<CommandButton>("Command1");
  place(*Command1, Frame2, 9600, 2280, 1650, 480);
  Command1->setCaption("Enregistrer");

  CheckBox& notif = Check1.add(1);
  place(notif, Frame2, 120, 3600, 1400);
  notif.setCaption(" Notification");
  dateBox(1, 1550, 3600);
  CheckBox& passport = Check1.add(2);
  place(passport, Frame2, 3300, 3600, 1250);
  passport.setCaption(" Passeport");
  dateBox(2, 4600, 3600);

  // The calendar over the right half of the exit frame.
  calendar = ui::BuildCalendarFrame(*this, 7300, 1470);
}

void ExitFormBase::wireEvents() {
  // The index is captured by value, since the handler runs long after the loop variable is gone.
  for (int i = 0; i < 3; ++i) CommandPlus(i).onClick = [this, i] { CommandPlus_Click(i); };
  for (int i = 0; i < 3; ++i) {
    forms::MaskEdBox& box = MaskEdBoxDate(i);
    ui::WireDateBox(box);
    // The index tells the one shared calendar which of the three date boxes it was opened for.
    CommandDate(i).onClick = [this, i] { ui::CalendarFrameOpen(calendar, i); };
  }
  ui::WireCalendarFrame(calendar, MaskEdBoxDate);
  ui::WireTimeBox(MaskEdBoxHeure(0));
  for (int i = 0; i < 4; ++i) {
    forms::TextBox& box = Text(i);
    // `box` is a reference to a control in the form's array, so the captured reference stays good
    // after this iteration ends.
    box.onGotFocus = [&box] { ui::FocusColoursIn(box); };
    box.onLostFocus = [&box] { ui::FocusColoursOut(box); };
    box.onKeyDown = [&box](int& keyCode, int shift) { ui::EnterToTab(box, keyCode, shift); };
  }
  // Covers indices 0 to 8, the nine number boxes that build adds; a box added there needs this
  // bound and the one in layoutTabOrder raised too.
  for (int i = 0; i < 9; ++i) {
    forms::TextBox& box = TextNb(i);
    box.onGotFocus = [&box] { ui::FocusColoursIn(box); };
    box.onLostFocus = [&box] { ui::FocusColoursOut(box); };
    box.onKeyDown = [&box](int& keyCode, int shift) { ui::EnterToTab(box, keyCode, shift); };
    box.onKeyPress = [&box](int& keyAscii) { ui::DigitBox(box, keyAscii); };
  }
  Command1->onClick = [this] { Command1_Click(); };
  Command0->onClick = [this] { Command0_Click(); };
}

void ExitFormBase::layoutTabOrder() {
  std::vector<forms::Control*> order = {&Combo1(0),         &Combo1(1), &MaskEdBoxDate(0),
                                        &MaskEdBoxHeure(0), &Combo1(2), &Text(0)};
  // Number boxes follow their index, not their place on screen, so total and unit boxes alternate
  // as they were numbered.
  for (int i = 0; i < 9; ++i) order.push_back(&TextNb(i));
  for (forms::Control* c : std::initializer_list<forms::Control*>{
           &Text(1), &Text(2), &Text(3), &Check1(1), &MaskEdBoxDate(1), &Check1(2), &MaskEdBoxDate(2),
           RichTextBox, Command1, Command0, &CommandDate(0), &CommandPlus(2), &CommandPlus(0),
           &CommandPlus(1), &CommandDate(1), &CommandDate(2)})
    order.push_back(c);
  setTabOrder(order);
}

// Meant to run once per load, after the window has its own caption: the suffix is appended to the
// caption as it stands, so a second call would append it twice.
void ExitFormBase::loadLists() {
  // A reference date that does not parse leaves the calendar on the day it already shows.
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);

  forms::ComboBox& types = Combo1(0);
  // Each list is emptied before it is filled, so that a repeated load does not double its entries.
  types.clear();
  for (const auto& r : store::readList("Propos/Animaux/Sorties.fic")) types.addItem(base::trim(r.Label));
  forms::ComboBox& buyers = Combo1(1);
  buyers.clear();
  for (const auto& card : readBook(store::AnimalBuyersBook)) buyers.addItem(base::trim(card.title));
  forms::ComboBox& carriers = Combo1(2);
  carriers.clear();
  for (const auto& card : readBook(store::OtherSuppliersBook)) carriers.addItem(base::trim(card.title));
}

// Used when no exit is recorded yet. What it puts in the boxes is what identityOnlyExit later
// copies into the exit record, so the two must agree on the box indices.
void ExitFormBase::showIdentity(const store::AnimalRecord& a) {
  TextGris(0).setText(store::shownNationalNo(a));
  TextGris(1).setText(std::to_string(a.WorkNo));
  TextGris(2).setText(base::trim(a.Name));
  TextGris(3).setText(base::trim(a.Breed));
  TextGris(4).setText(base::trim(a.EntryDate));
}

// Takes the identity from the grey boxes rather than from the animal file, so the boxes must have
// been filled first. Fields not set here keep the defaults of a new ExitRecord, which is how a
// cancelled exit loses its details.
store::ExitRecord ExitFormBase::identityOnlyExit() const {
  store::ExitRecord e;
  e.RecNo = static_cast<std::int16_t>(animalNo_);
  e.ShownNationalNo = TextGris(0).text();
  // The work number was shown as text and is turned back into a number, with the conversion
  // rounding to the nearest integer.
  e.WorkNo = static_cast<std::int16_t>(base::roundEven(base::val(TextGris(1).text())));
  e.Name = TextGris(2).text();
  e.Breed = TextGris(3).text();
  return e;
}

// Completes the identity with the entry boxes. The texts go in as typed, so the checks in
// Command1_Click have to come first.
store::ExitRecord ExitFormBase::exitFromBoxes() const {
  store::ExitRecord e = identityOnlyExit();
  e.ExitType = Combo1(0).text();
  e.ExitDestination = Combo1(1).text();
  e.ExitDate = MaskEdBoxDate(0).text();
  e.ExitTime = MaskEdBoxHeure(0).text();
  e.Carrier = Combo1(2).text();
  e.Vehicle = Text(0).text();
  e.HeadCount = TextNb(0).text();
  e.TotalLiveWeight = TextNb(1).text();
  e.TotalCarcassWeight = TextNb(3).text();
  e.TotalPrice = TextNb(5).text();
  e.Invoice = Text(1).text();
  e.CarcassGrade = Text(2).text();
  e.Score = Text(3).text();
  // A box counts as ticked at the value 1 alone; a different value is stored as 0.
  e.ExitNotified = Check1(1).value() == 1 ? 1 : 0;
  e.ExitNotificationDate = MaskEdBoxDate(1).text();
  e.PassportFlag = Check1(2).value() == 1 ? 1 : 0;
  e.PassportDate = MaskEdBoxDate(2).text();
  e.Note = RichTextBox->text();
  return e;
}

store::WriteResult saveExit(store::Commit& commit, std::int32_t animalNo, const store::ExitRecord& e,
                            const std::string& marker) {
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  // The range is checked before anything is read or written, since the number addresses a slot in
  // both files.
  if (animalNo < 1 || animalNo > animals.slotCount())
    return store::WriteResult::failure(store::AnimalsFile, EINVAL);
  if (!commit) return commit.refusal();
  store::RecordFile<store::ExitRecord> exits(store::ExitsFile);
  // The whole animal record is read and written back with just its marker changed, so its other
  // fields survive the save.
  store::AnimalRecord a = animals.read(animalNo);
  a.ExitMarker = marker;
  // The old bytes of both slots go to the journal in one write.
  commit.keepAhead(exits.slots(), {animalNo});
  // Both slots must be handed to the journal before the first write below, while the files still
  // hold the old bytes.
  commit.keepAhead(animals.slots(), {animalNo});
  // A failed write returns before finish(), so the commit is not completed with only one of the
  // two records changed.
  if (store::WriteResult w = exits.write(commit, animalNo, e); !w) return w;
  if (store::WriteResult w = animals.write(commit, animalNo, a); !w) return w;
  return commit.finish();
}

bool ExitFormBase::writeExit(const store::ExitRecord& e, const std::string& marker) {
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  // The same range test as in saveExit, made here before a commit is created.
  if (animalNo_ < 1 || animalNo_ > animals.slotCount()) return false;
  const std::string animal = store::animalInWords(e.ShownNationalNo, e.Name);
  // The marker decides the wording of the save: the "present" marker means a cancellation, and
  // another marker means an exit, described with its date.
  store::Commit commit(store::SaveWords(marker == store::ExitMarkerPresent
                                            ? "l'annulation de la sortie de " + animal
                                            : "la sortie de " + animal + " le " + base::trim(e.ExitDate)));
  // The outcome is already known to be a failure, so the result of the reporting call is dropped
  // and false keeps the caller's window open.
  if (store::WriteResult w = saveExit(commit, animalNo_, e, marker); !w) {
    (void)ui::Saved(commit, w, "La sortie n'est pas enregistrée.");
    return false;
  }
  return true;
}

// Checks run in the order cause, date, numbers, and the first one to fail ends the click with its
// message. The window closes only after writeExit has succeeded.
void ExitFormBase::Command1_Click() {
  // An exit needs its cause and its date.
  const std::string type = Combo1(0).text();
  if (base::trim(type).empty()) {
    entryRefusal("Type de sortie - Veuillez choisir le type de sortie");
    return;
  }
  // The test looks at the leading number of the text: a date starting with 05 gives 5 and passes,
  // while a text with no leading digits gives 0 and is refused. It does not check that the date
  // exists.
  if (base::val(MaskEdBoxDate(0).text()) == 0) {
    entryRefusal("Date de sortie - Veuillez renseigner la date de sortie");
    return;
  }
  // A count, weight or price its field would not hold whole is refused rather than stored cut.
  if (const auto* cut = ui::FirstCutNumber<E>(TextNb, Numbers)) {
    // The name comes from the Numbers table, so a bad total weight reads "Poids vif tot - Nombre
    // incorrect".
    entryRefusal(std::string(cut->name) + " - Nombre incorrect");
    // The refused box may be the head count, which is disabled and cannot take the focus.
    ui::FocusIfEnabled(TextNb(cut->box));
    return;
  }
  // The first character of the cause becomes the animal's exit marker: a cause "Vente" would give
  // "V".
  if (!writeExit(exitFromBoxes(), base::leftChars(type, 1))) return;
  Unload();
}

void ExitFormBase::Command0_Click() {
  const char* entryWindow = "Ident_Entrées_Cons";
  // The entry shown is this window's animal's, whatever the current animal is now.
  if (auto* open = dynamic_cast<Ident_Entrées_Cons*>(forms::rt().find(entryWindow));
      open && open->animalNo() != animalNo_)
    open->Unload();
  // The current animal is set before the entry window is shown. If that window is already open on
  // the same animal, it was left alone above and is just shown again.
  session::g_CurAnimalNo = animalNo_;
  forms::rt().form(entryWindow).Show();
}

void ExitFormBase::CommandPlus_Click(int index) {
  // Keeps the index within the three entries of PlusWindows.
  if (index < 0 || index > 2) return;
  ui::OpenForPick(PlusWindows[index]);
}

}  // namespace herd
