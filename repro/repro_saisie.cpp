#include "repro/repro_saisie.h"

#include <utility>

#include "base/codepage.h"
#include "base/convert.h"
#include "forms/runtime.h"
#include "repro/event_save.h"
#include "repro/repro.h"
#include "session/program.h"
#include "session/health.h"
#include "session/repro.h"
#include "store/address_books.h"
#include "store/agenda_records.h"
#include "store/health_records.h"
#include "store/repro_records.h"
#include "ui/date_box.h"
#include "ui/field_limit.h"
#include "ui/focus_colours.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace repro {

namespace {

constexpr forms::Color Grey = forms::RGB(224, 224, 224);
constexpr const char* BullPicker = "Repro_ListeTaureaux";
constexpr const char* Practitioners = "PropTiersSanit";
constexpr const char* CalfWindow = "Repro_Entrées";
constexpr const char* CalfPedigree = "Repro_Généalogie";
constexpr const char* LinkedIntervention = "Repro_Interventions";

void place(forms::Control& c, int left, int top, int width, int height = 315) {
  c.move(left, top, width, height);
}

}  // namespace

// ---- the register's row ------------------------------------------------------------------

bool readDamRow(DamRow& row) {
  forms::Form* f = forms::rt().find(Repro::FormName);
  if (!f) return false;
  forms::FlexGrid& grid = static_cast<Repro*>(f)->Grid2;
  int r = grid.row();
  if (r < 1 || r >= grid.rows()) r = 1;
  if (r >= grid.rows()) return false;
  row.animalNo = base::valAs<int>(grid.textMatrix(r, HerdAnimalNo));
  row.shownNo = grid.textMatrix(r, HerdNationalNo);
  row.workNo = grid.textMatrix(r, HerdWorkNo);
  row.name = grid.textMatrix(r, HerdName);
  row.lot = grid.textMatrix(r, HerdLot);
  row.category = grid.textMatrix(r, HerdCategory);
  row.rank = grid.textMatrix(r, HerdRank);
  row.breed = grid.textMatrix(r, HerdBreed);
  return row.animalNo > 0 && !base::trim(row.shownNo).empty();
}

// ---- the shared window -------------------------------------------------------------------

EventFormBase::EventFormBase(std::string name, const std::string& title, int height)
    : forms::Form(std::move(name)),
      Frame1(add<forms::Frame>("Frame1")),
      Label2(add<forms::Label>("Label2")),
      LabelRg(add<forms::Label>("LabelRg")),
      TextRg(add<forms::TextBox>("TextRg")),
      Repro_SaisieLabel7(add<forms::Label>("Repro_SaisieLabel7")) {
  setCaption(title);
  move(0, 0, 7560, height);
  maxButton = false;
  place(Frame1, 60, 0, 7440, height - 60);

  static const char* const captions[] = {"Chaleurs", "Insémination", "Saillie",    "Transplantation",
                                         "Retour",   "Gestation",    "Avortement", "Tarissement",
                                         "Vêlage",   "Autre Repro"};
  for (int k = 1; k <= 10; ++k) {
    forms::OptionButton& o = Option1.add(k);
    o.setContainer(&Frame1);
    place(o, 240 + ((k - 1) % 3) * 2400, 300 + ((k - 1) / 3) * 360, 2200, 255);
    o.setCaption(captions[k - 1]);
    o.onClick = [this, k] { Option1_Click(k); };
  }

  auto display = [&](int i, int left, int top, int width) {
    forms::TextBox& t = Text0.add(i);
    t.setContainer(&Frame1);
    place(t, left, top, width);
    t.setBackColor(Grey);
    t.setEnabled(false);
    t.setTabStop(false);
    return &t;
  };
  auto dateBox = [&](int i, int left, int top) {
    forms::MaskEdBox& d = MaskEdBoxDate.add(i);
    d.setContainer(&Frame1);
    place(d, left, top, 1150);
    ui::SetupDateBox(d);
    ui::WireDateBox(d);
    d.onChange = [this, i] { MaskEdBoxDate_Change(i); };
    d.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    forms::CommandButton& b = CommandDate.add(i);
    b.setContainer(&Frame1);
    place(b, left + 1180, top, 315);
    b.setCaption("...");
    b.onClick = [this, i] { CommandDate_Click(i); };
  };
  auto label = [&](forms::Label& l, const char* caption, int left, int top, int width) {
    l.setContainer(&Frame1);
    l.setCaption(caption);
    place(l, left, top + 30, width, 255);
  };

  display(0, 240, 1800, 2300);
  label(Repro_SaisieLabel6.add(0), "   le", 2640, 1800, 550);
  dateBox(0, 3240, 1800);
  label(LabelRg, " Rang vêlage", 5100, 1800, 1150);
  place(TextRg, 6300, 1800, 500);
  TextRg.setContainer(&Frame1);
  TextRg.maxLength = 2;
  TextRg.setAlignment(forms::Align::Center);
  TextRg.onGotFocus = [this] { TextRg_GotFocus(); };
  TextRg.onLostFocus = [this] { TextRg_LostFocus(); };
  TextRg.onKeyPress = [this](int& k) { TextRg_KeyPress(k); };
  label(Label.add(1), " Voir le", 240, 2250, 850);
  dateBox(1, 1140, 2250);
  label(Label.add(2), " Terme le", 2760, 2250, 950);
  dateBox(2, 3760, 2250);
  display(1, 240, 2700, 2300);
  display(2, 2640, 2700, 2300);
  display(3, 5040, 2700, 2240);
  label(Label2, " Intervenant", 240, 3150, 1150);
  forms::ComboBox& practitioner = Combo1.add(0);
  practitioner.setContainer(&Frame1);
  place(practitioner, 1440, 3150, 4500);
  ui::LimitToField(practitioner, &store::ReproRecord::Practitioner);
  forms::CommandButton& plus = CommandPlus.add(0);
  plus.setContainer(&Frame1);
  place(plus, 5970, 3150, 315);
  plus.setCaption("+");
  plus.onClick = [this] { CommandPlus_Click(0); };
  label(Repro_SaisieLabel7, " Obs.", 240, 3600, 600);
  forms::RichTextBox& obs = RichTextBox.add(0);
  obs.setContainer(&Frame1);
  place(obs, 1440, 3600, 5800, 800);
  ui::LimitToField(obs, &store::ReproRecord::Observation);
  for (int i = 0; i < 2; ++i) {
    forms::CommandButton& b = Command1.add(i);
    b.setContainer(&Frame1);
    b.setCaption(i == 0 ? "Enregistrer" : "Enregistrer avec Intervention sanitaire");
    place(b, i == 0 ? 240 : 2400, height - 660, i == 0 ? 2000 : 4840, 435);
    b.onClick = [this, i] { Command1_Click(i); };
  }
  for (int i = 1; i <= 2; ++i) showDate(i, false);
  LabelRg.setVisible(false);
  TextRg.setVisible(false);
  for (int i = 1; i <= 3; ++i) Text0(i).setVisible(false);

  Calendar = ui::BuildCalendarFrame(*this, 3300, 300);
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
}

int EventFormBase::chosenKind() const {
  for (int k = 1; k <= 10; ++k)
    if (Option1(k).value()) return k;
  return 0;
}

int EventFormBase::checkedEntry(std::string& eventDate) const {
  const int kind = chosenKind();
  if (kind == 0) {
    forms::MsgBox("Veuillez choisir un Evénement", forms::mb::Critical);
    return 0;
  }
  eventDate = MaskEdBoxDate(0).text();
  if (!isRealDay(eventDate)) {
    forms::MsgBox("Veuillez compléter la fiche", forms::mb::Critical);
    return 0;
  }
  return kind;
}

void EventFormBase::putEntry(store::ReproRecord& r, int kind, const std::string& eventDate) const {
  r.EventKind = static_cast<std::int16_t>(kind);
  r.EventLabel = Text0(0).text();
  r.EventDate = eventDate;
  r.CheckDate = hasCheckDate(kind) ? MaskEdBoxDate(1).text() : store::UnsetDate;
  r.DueDate = hasDueDate(kind) ? MaskEdBoxDate(2).text() : store::UnsetDate;
  r.BullNationalNo = Text0(1).text();
  r.BullName = Text0(2).text();
  r.BullBreed = Text0(3).text();
  r.Practitioner = Combo1(0).text();
  r.Observation = RichTextBox(0).text();
}

void EventFormBase::showDate(int index, bool shown) {
  Label(index).setVisible(shown);
  MaskEdBoxDate(index).setVisible(shown);
  CommandDate(index).setVisible(shown);
}

// The picker comes up beside the event window where it stands (the farmer may have dragged it),
// on a side of the screen with room, never beneath it: the event window stays on top of the
// others, and whichever of the two has the keys, the farmer sees it. Once open, the picker stays
// where it is (or where it was dragged).
void EventFormBase::showBullPicker() {
  forms::Form& picker = forms::rt().form(BullPicker);
  picker.placeBeside(name());
  picker.Show();
}

void EventFormBase::FillPractitionerList() {
  forms::ComboBox& c = Combo1(0);
  c.clear();
  for (const auto& card : store::listAddressCards(store::HealthContactsBook)) {
    c.addItem(base::trim(card.Title));
    c.setItemData(c.newIndex(), card.RecNo);
  }
}

bool EventFormBase::recomputesCheckDate(int kind) const { return hasCheckDate(kind); }

void EventFormBase::closeChildren() { ui::CloseIfOpen(BullPicker); }

void EventFormBase::Form_Activate() {
  if (!ui::ReloadPending(Practitioners)) return;
  ui::ReloadDone();
  FillPractitionerList();
}

void EventFormBase::Form_Unload(int& cancel) {
  (void)cancel;
  closeChildren();
}

namespace {

// A date the event date's change recomputes from: whole, from 2000 on, a real day.
bool recomputedFrom(const std::string& text) {
  return text.size() == 10 && base::val(text.substr(0, 2)) != 0 && base::val(text.substr(6)) >= 2000 &&
         isRealDay(text);
}

bool takesBull(int kind) { return kind >= 2 && kind <= 4; }

}  // namespace

// The derived dates follow the event date at every change. The bull picker comes forward for the
// new date at once when the date was written whole (the calendar, another window); a date typed
// in place is whole after every key, so while the box is being typed the picker waits for the box
// to be left: it never takes the keyboard in the middle of a date.
void EventFormBase::MaskEdBoxDate_Change(int index) {
  const HerdReferenceValues values = readHerdReferenceValues();
  if (index != 0) return;
  const std::string text = MaskEdBoxDate(0).text();
  if (!recomputedFrom(text)) return;  // the derived dates stay as they were
  const int kind = chosenKind();
  if (recomputesCheckDate(kind)) MaskEdBoxDate(1).setText(dateAfter(text, values.heatReturnDays));
  if (takesBull(kind)) {
    MaskEdBoxDate(2).setText(dateAfter(text, values.gestationDays));
    if (activeControl() == &MaskEdBoxDate(0))
      bullPickerDue_ = true;
    else
      showBullPicker();
  }
}

void EventFormBase::MaskEdBoxDate_LostFocus(int index) {
  if (!ui::DateBoxValidate(MaskEdBoxDate(index)) || index != 0) return;
  if (!std::exchange(bullPickerDue_, false)) return;
  if (takesBull(chosenKind()) && recomputedFrom(MaskEdBoxDate(0).text())) showBullPicker();
}

void EventFormBase::CommandPlus_Click(int index) {
  (void)index;
  ui::OpenForPick(Practitioners);
}

void EventFormBase::CommandDate_Click(int index) {
  CalendarTarget = index;
  ui::CalendarFrameOpen(Calendar, index);
}

void EventFormBase::MonthView_DateClick(const base::Date& day) {
  if (MaskEdBoxDate.exists(CalendarTarget))
    ui::CalendarFrameDay(Calendar, MaskEdBoxDate(CalendarTarget), day);
}

void EventFormBase::MonthViewCommand_Click() {
  if (MaskEdBoxDate.exists(CalendarTarget)) ui::CalendarFrameToday(Calendar, MaskEdBoxDate(CalendarTarget));
}

void EventFormBase::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

// The rank the box proposes is selected as the box takes the focus (by the choice of the kind, a
// Tab or Enter): the rank typed replaces it. A click then places the caret where it lands.
void EventFormBase::TextRg_GotFocus() {
  ui::FocusColoursIn(TextRg);
  TextRg.setSelStart(0);
  TextRg.setSelLength(static_cast<int>(base::charCount(TextRg.text())));
}
void EventFormBase::TextRg_LostFocus() { ui::FocusColoursOut(TextRg); }

void EventFormBase::TextRg_KeyPress(int& keyAscii) {
  if (keyAscii == 13 || (keyAscii >= '0' && keyAscii <= '9')) return;
  keyAscii = 0;
  TextRg.setText("");
}

// ---- the entry -----------------------------------------------------------------------------

Repro_Saisie::Repro_Saisie()
    : EventFormBase(FormName, "Kelvane - TELMARO - Reproduction - Saisie d'événement", 5460) {}

void Repro_Saisie::Form_Load() {
  ui::KeepOnTop(*this);
  if (const auto d = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*d);
  try {
    MaskEdBoxDate(0).setText(session::g_RefDate);
  } catch (const forms::RunTimeError&) {
    ui::DateBoxReset(MaskEdBoxDate(0));
  }
  for (int k = 1; k <= 10; ++k) Option1(k).setValue(false);
  FillPractitionerList();
  DamRow dam;
  readDamRow(dam);
  TextRg.setText(std::to_string(base::valAs<int>(dam.rank) + 1));
}

void Repro_Saisie::Option1_Click(int index) {
  for (int i = 0; i <= 3; ++i) Text0(i).setText("");
  const HerdReferenceValues values = readHerdReferenceValues();
  LabelRg.setVisible(false);
  TextRg.setVisible(false);
  MaskEdBoxDate(1).setText(ui::EmptyDate);
  MaskEdBoxDate(2).setText(ui::EmptyDate);
  Text0(0).setText(Option1(index).caption());
  showDate(1, index < 6);
  showDate(2, index == 2 || index == 3 || index == 4 || index == 6);
  const std::string date = MaskEdBoxDate(0).text();
  // An event date that is no day leaves the derived dates empty.
  if (index < 6 && isRealDay(date)) MaskEdBoxDate(1).setText(dateAfter(date, values.heatReturnDays));
  if (index >= 2 && index <= 4) {
    if (isRealDay(date)) MaskEdBoxDate(2).setText(dateAfter(date, values.gestationDays));
    // The arrows only choose: Space, Enter or a click opens the picker.
    if (!forms::rt().choiceByArrows()) showBullPicker();
  }
  if (index == 7 || index == 9) {
    LabelRg.setVisible(true);
    TextRg.setVisible(true);
    // The arrows go on through the kinds; Space, Enter or a click puts the cursor in the rank.
    if (!forms::rt().choiceByArrows()) TextRg.SetFocus();
  }
}

void Repro_Saisie::Command1_Click(int index) {
  // The calving is saved and its calf's pedigree waits: that pedigree ends it.
  if (forms::Form* pedigree = forms::rt().find(CalfPedigree)) {
    pedigree->Show();
    return;
  }
  session::g_WithHealthIntervention = 0;
  std::string eventDate;
  const int kind = checkedEntry(eventDate);
  if (kind == 0) return;
  // The intervention that goes with the event is typed once the event is saved: while another is
  // being typed, the event waits on screen, unsaved, as it was typed.
  if (index == 1 && !ui::InterventionEntryFree(LinkedIntervention, "L'événement n'est pas enregistré."))
    return;
  if (index == 1) session::g_WithHealthIntervention = -1;
  DamRow dam;
  if (!readDamRow(dam)) return;  // the register was closed: no female to record for

  // A calving is written with its calf: nothing is written before the calf is saved.
  if (kind == static_cast<int>(store::ReproEventKind::Calving)) {
    forms::rt().form(CalfWindow).Show();
    return;
  }
  if (kind == static_cast<int>(store::ReproEventKind::DryingOff) && dryingOffRefused(dam.shownNo)) {
    forms::MsgBox(DryOffRefusal, forms::mb::Critical);
    return;
  }
  EventEntry entry;
  store::ReproRecord& e = entry.event;
  e.AnimalKey = base::valAs<std::int16_t>(std::to_string(dam.animalNo));
  e.ShownNationalNo = dam.shownNo;
  e.WorkNo = base::valAs<std::int16_t>(dam.workNo);
  e.Name = dam.name;
  e.Lot = dam.lot;
  e.Category = dam.category;
  putEntry(e, kind, eventDate);
  e.CalvingRank = base::valAs<std::int16_t>(takesTypedRank(kind) ? TextRg.text() : dam.rank);
  entry.rank = TextRg.text();
  entry.checkDate = MaskEdBoxDate(1).text();
  entry.dueDate = MaskEdBoxDate(2).text();
  entry.observation = e.Observation;
  {
    // The save's commit ends here: the intervention window opened next saves on its own. That
    // window starts without lines: those an interrupted entry left are forgotten with the event.
    store::Commit commit(eventWords("", e));
    EventSaved saved = saveEvent(commit, std::move(entry));
    if (saved.ok() && index == 1 && !(saved.written = store::discardProvisionalLines(commit)))
      saved.outcome = EventOutcome::Failed;
    if (saved.ok() && !(saved.written = commit.finish())) saved.outcome = EventOutcome::Failed;
    switch (saved.outcome) {
      case EventOutcome::Saved: break;
      case EventOutcome::FileFull: ui::Saved(saved.written, "L'événement n'est pas enregistré."); return;
      case EventOutcome::DryOffRefused: forms::MsgBox(DryOffRefusal, forms::mb::Critical); return;
      case EventOutcome::Failed:
        ui::Saved(commit, saved.written, "L'événement n'est pas enregistré.");
        return;
    }
  }
  if (index == 1) {
    forms::rt().form(LinkedIntervention).Show();
    return;
  }
  Unload();
}

FORMS_REGISTER(Repro_Saisie);

}  // namespace repro
