/*
 * Lays out one design of appointment window from a row of a fixed table and turns what is entered
 * in it into one agenda record. The constructor places and wires the controls, Form_Load proposes
 * the session's reference date, and Form_Activate fills the object, animal and lot boxes from
 * their files. Saving reads the boxes back as text, so the record holds the words shown in them.
 * The save button closes the window only after the record is written; on a failure the entry stays
 * on screen.
 */
#include "appointments/appointment_window.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/convert.h"
#include "session/program.h"
#include "store/agenda_records.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/files.h"
#include "store/lot_records.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"

namespace appointments {

using namespace forms;

namespace {

// The window classes at the end of the file take their row by number, so rows and constructors
// must be moved together. The object file of a row is the one its "+" editor works on, so an
// object added there turns up in this window's list. Each window keeps a reference to its row,
// which is static and outlives it.
const AppointmentMember kMembers[AppointmentCount] = {
    {"Ident_Agenda", "Kelvane - TELMARO - Agenda Identification", RGB(0, 100, 150),
     "Propos/Agendas/Ident.fic", "Identification", "PropAgendaIdent", 'A'},
    {"Mvts_Agenda", "Kelvane - TELMARO - Agenda Mouvements de Lots", RGB(220, 255, 220),
     "Propos/Agendas/Mvts.fic", "Mouvements", "PropAgendaMvts", 'B'},
    {"Sanitaire_Agenda", "Kelvane - TELMARO - Agenda Sanitaire", RGB(0, 100, 150),
     "Propos/Agendas/Sanitaire.fic", "Sanitaire", "PropAgendaSanitaire", 'B'},
    {"Lait_Agenda", "Kelvane - TELMARO - Agenda Lait", RGB(255, 255, 220), "Propos/Agendas/Lait.fic", "Lait",
     "PropAgendaLait", 'B'},
    {"Viande_Agenda", "Kelvane - TELMARO - Agenda Viande", RGB(128, 0, 0), "Propos/Agendas/Viande.fic",
     "Viande", "PropAgendaViande", 'B'},
    {"Divers_Agenda", "Kelvane - TELMARO - Agenda Divers", RGB(64, 64, 64), "Propos/Agendas/Divers.fic",
     "Divers", "PropAgendaDivers", 'B'},
};

constexpr const char* RowCaptions[5] = {" Date", " Objet", " Animal ", " Lot", " Note"};

}  // namespace

const AppointmentMember* appointmentMembers() { return kMembers; }

AppointmentWindow::AppointmentWindow(const AppointmentMember& member)
    : Form(member.formName),
      Frame1(add<Frame>("Frame1")),
      Label(*this, "Label"),
      MaskEdBoxDate(*this, "MaskEdBoxDate"),
      CommandDate(*this, "CommandDate"),
      Combo1(*this, "Combo1"),
      CommandPlus(*this, "CommandPlus"),
      RichTextBox1(add<RichTextBox>("RichTextBox1")),
      Command1(add<CommandButton>("Command1")),
      m_(member) {
  setCaption(member.caption);
  move(0, 0, 5655, 3855);
  maxButton = false;
  Frame1.move(0, 0, 5655, 3855);
  Frame1.setBackColor(member.background);

  Font bold;
  bold.bold = true;
  // The captions stand level with the boxes placed further down: steps of 480 from 360 give tops
  // of 360, 840, 1320, 1800 and 2280, those of the date, the three combos and the note.
  for (int i = 0; i < 5; ++i) {
    forms::Label& l = Label.add(i);
    l.setContainer(&Frame1);
    l.move(240, 360 + 480 * i, 840, 255);
    l.setCaption(RowCaptions[i]);
    l.setBackColor(RGB(0, 130, 190));
    l.setForeColor(RGB(255, 255, 255));
    l.setFont(bold);
  }
  MaskEdBox& date = MaskEdBoxDate.add(0);
  date.setContainer(&Frame1);
  date.move(1080, 360, 1095, 285);
  ui::SetupDateBox(date);
  CommandButton& dateButton = CommandDate.add(0);
  dateButton.setContainer(&Frame1);
  dateButton.move(2160, 360, 495, 375);
  dateButton.picture = "calendar.png";

  const int comboTops[3] = {840, 1320, 1800};
  for (int i = 0; i < 3; ++i) {
    ComboBox& c = Combo1.add(i);
    c.setContainer(&Frame1);
    c.move(1080, comboTops[i], 3975, 315);
    c.style = ComboBox::DropDownCombo;
    c.sorted = i > 0;  // objects in list order, animals and lots sorted
  }
  // Each box is paired here with the record field that Command1_Click copies its text into; the
  // two pairings must stay the same.
  ui::LimitToField(Combo1(0), &store::AgendaRecord::Subject);
  ui::LimitToField(Combo1(1), &store::AgendaRecord::Animal);
  ui::LimitToField(Combo1(2), &store::AgendaRecord::Lot);
  CommandButton& plus = CommandPlus.add(0);
  plus.setContainer(&Frame1);
  plus.move(5160, 840, 255, 285);
  plus.setCaption("+");
  plus.setFont(bold);
  RichTextBox1.setContainer(&Frame1);
  RichTextBox1.move(1080, 2280, 3735, 855);
  ui::LimitToField(RichTextBox1, &store::AgendaRecord::Note);
  Command1.setContainer(&Frame1);
  Command1.move(4080, 3240, 1335, 375);
  Command1.setCaption("Enregistrer");

  calendar = ui::BuildCalendarFrame(*this, 1320, 840);

  // Any letter other than 'A' gets the second order. It runs backwards from the save button to the
  // date box, with the note moved to the end so that it follows the date.
  std::vector<Control*> order;
  if (member.focusOrder == 'A')
    order = {&date, &dateButton, &Combo1(0), &plus, &Combo1(1), &Combo1(2), &RichTextBox1, &Command1};
  else
    order = {&Command1, &Combo1(2), &Combo1(1), &plus, &Combo1(0), &dateButton, &date, &RichTextBox1};
  setTabOrder(order);

  // The wiring below is handed the calendar frame, so the frame must have been built by this
  // point.
  ui::WireDateBox(date);
  dateButton.onClick = [this] { ui::CalendarFrameOpen(calendar, 0); };
  ui::WireCalendarFrame(calendar, MaskEdBoxDate);
  plus.onClick = [this] { CommandPlus_Click(0); };
  Command1.onClick = [this] { Command1_Click(); };
}

void AppointmentWindow::Form_Load() {
  ui::KeepOnTop(*this);
  // A reference date that does not parse leaves the calendar on its own day, yet its text still
  // goes into the date box; Command1_Click checks it before anything is saved.
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  MaskEdBoxDate(0).setText(session::g_RefDate);
}

// Each activation reads the three lists again, so that an object added in the editor, an animal
// entered or a lot created meanwhile can be chosen; what the boxes held is kept.
void AppointmentWindow::Form_Activate() {
  fillObjects();
  fillAnimals();
  fillLots();
}

// The text is read before clear() and put back afterwards, even if the list no longer holds it.
// With nothing to keep, the first object of the file is chosen, so a box the user has emptied is
// filled again at the next activation.
void AppointmentWindow::fillObjects() {
  ComboBox& box = Combo1(0);
  const std::string kept = box.text();
  box.clear();
  for (const auto& r : store::readList(m_.objectFile)) box.addItem(r.Label);
  if (!kept.empty())
    box.setText(kept);
  else if (box.listCount() > 0)
    box.setListIndex(0);
}

void AppointmentWindow::fillAnimals() {
  ComboBox& box = Combo1(1);
  const std::string kept = box.text();
  box.clear();
  // Deleted animals ("@@@"), slots never written and numbers that do not begin with a digit
  // are left out; animals that left the farm are offered.
  // Only the two fields the list shows are decoded: the whole file is read at each activation.
  static const store::Column<store::AnimalRecord> country("CountryCode"), number("NationalNo");
  store::SlotFile file(store::AnimalsFile, store::AnimalRecord::SlotLength);
  // Slots are numbered from 1, so the scan takes 1 to count inclusive; a count of 0 skips it and
  // leaves the list empty.
  const std::int32_t count = store::countedRecords(store::AnimalsCounterFile, file);
  if (count > 0) {
    file.scan(1, count, [&](std::int32_t, store::Slot slot) {
      const std::string nationalNo = number.text(slot);
      if (!store::isListedNationalNo(nationalNo)) return;
      box.addItem(store::shownNationalNo(country.text(slot), nationalNo));
    });
  }
  // Unlike the object box, an empty box stays empty here: no animal is proposed, since an
  // appointment may be saved without one.
  box.setText(kept);
}

void AppointmentWindow::fillLots() {
  ComboBox& box = Combo1(2);
  const std::string kept = box.text();
  box.clear();
  store::RecordFile<store::LotRecord> file(store::LotsFile);
  const std::int32_t count = store::countedRecords(store::LastLotNoFile, file.slots());
  for (const auto& lot : file.readAll(count)) {
    // A deleted lot, and a slot no lot was ever written to, are not offered.
    if (lot.Name.compare(0, 3, "@@@") == 0 || lot.LotNo == 0) continue;
    box.addItem(store::LotLabel(lot.LotNo, lot.Name));
  }
  box.setText(kept);
}

// Only the date is required. Object, animal, lot and note are saved as they stand, empty or typed
// by hand, without being looked up in their lists.
void AppointmentWindow::Command1_Click() {
  // An entry without a date would belong to no day of the planner.
  const std::string date = MaskEdBoxDate(0).text();
  if (date == ui::EmptyDate || !ui::IsAcceptedDate(date)) {
    MsgBox("Veuillez compléter la fiche", mb::Critical, "Enregistrement");
    return;
  }
  store::AgendaRecord r;
  r.Date = date;
  r.Module = m_.module;
  r.SourceRecNo = 0;
  r.Subject = Combo1(0).text();
  r.Animal = Combo1(1).text();
  r.Lot = Combo1(2).text();
  r.Note = RichTextBox1.text();
  // The record and its counter together: a cut between them would leave the appointment uncounted.
  std::string words = "le rendez-vous « " + base::trim(r.Subject) + " » du " + r.Date;
  // An appointment for "Vaccin" on 12/03/2024 without an animal reads "le rendez-vous « Vaccin »
  // du 12/03/2024"; a chosen animal adds " pour " and its number.
  if (!base::trim(r.Animal).empty()) words += " pour " + base::trim(r.Animal);
  // The lambda reports whether the record was written, and its result decides the commit.
  // Returning before Unload on a failure keeps the boxes filled, so the save can be tried again.
  if (!ui::SavedWhole(
          store::SaveWords(words), [&](store::Commit& c) { return store::appendAgendaRecord(c, r).written; },
          {}, "Enregistrement"))
    return;
  Unload();
}

void AppointmentWindow::CommandPlus_Click(int) {
  // The editor writes its list when it closes; this window reads it again when it is active.
  ui::OpenListWindow(m_.editor);
}

Ident_Agenda::Ident_Agenda() : AppointmentWindow(kMembers[0]) {}
Mvts_Agenda::Mvts_Agenda() : AppointmentWindow(kMembers[1]) {}
Sanitaire_Agenda::Sanitaire_Agenda() : AppointmentWindow(kMembers[2]) {}
Lait_Agenda::Lait_Agenda() : AppointmentWindow(kMembers[3]) {}
Viande_Agenda::Viande_Agenda() : AppointmentWindow(kMembers[4]) {}
Divers_Agenda::Divers_Agenda() : AppointmentWindow(kMembers[5]) {}

FORMS_REGISTER(Ident_Agenda);
FORMS_REGISTER(Mvts_Agenda);
FORMS_REGISTER(Sanitaire_Agenda);
FORMS_REGISTER(Lait_Agenda);
FORMS_REGISTER(Viande_Agenda);
FORMS_REGISTER(Divers_Agenda);

}  // namespace appointments
