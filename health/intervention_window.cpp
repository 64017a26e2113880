/*
 * Builds and drives the windows in which a health intervention is entered, consulted or corrected.
 * The base window lays out the controls from a design value and does the common work: filling the
 * lists, listing the prescription lines, checking the entry and collecting it. An entry window
 * keeps its lines in the provisional file until the save, which turns the entry, the chosen
 * animals and those lines into records in one commit. A consultation sheet starts from the record
 * number held in the session and works on the saved lines, found again by their prescription
 * number. A derived load runs the base load first, because that one empties the fields the derived
 * one then fills.
 */
#include "health/intervention_window.h"

#include <algorithm>
#include <initializer_list>

#include "base/convert.h"
#include "health/health_register.h"
#include "session/health.h"
#include "session/session.h"
#include "store/address_books.h"
#include "store/records.h"
#include "store/repro_records.h"
#include "ui/field_limit.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"
#include "store/commit.h"

namespace health {

using namespace forms;

namespace {

constexpr const char* kAffections = "Propos/Sanitaire/Affections.fic";
constexpr const char* kProphylaxis = "Propos/Sanitaire/Prophylaxie.fic";
constexpr Color kBlue = RGB(0, 130, 190);
constexpr const char* kLinesButton = "              Prescriptions                Médicaments";

void refuse(const std::string& text) { MsgBox(text, mb::Critical); }

bool isEraseKey(int keyCode) { return keyCode == key::Back || keyCode == key::Delete || keyCode == 3; }

// The second button, No, is the default, so a key pressed by reflex keeps the line; any answer but
// Yes counts as a refusal.
bool confirmLineDeletion() {
  Beep();
  return MsgBox("CONFIRMATION DE LA SUPPRESSION ?", mb::YesNo + mb::Exclamation + mb::DefaultButton2,
                "Suppression d'un élément de la liste") == mb::Yes;
}

// The lines being entered forgotten, as the start that took it back names it.
const store::SaveWords kDiscardedLines("l'effacement des lignes d'ordonnance en cours de saisie");

// An intervention's save as the start that took it back names it: `action` ("la correction de "
// or nothing), the intervention, its date and its animal (or how many).
store::SaveWords interventionWords(const std::string& action, const InterventionEntry& e,
                                   const std::vector<ChosenAnimal>& animals) {
  // One animal is named by its national number and name; otherwise only the count is given, so
  // three animals read "3 animaux".
  std::string whose = std::to_string(animals.size()) + " animaux";
  if (animals.size() == 1) whose = store::animalInWords(animals.front().nationalNo, animals.front().name);
  return store::SaveWords(action + "l'intervention « " + base::trim(e.affection) + " » du " + e.date +
                          " de " + whose);
}

// A prescription line of `file` deleted, as the start that took it back names it.
store::SaveWords lineDeletionWords(const char* file, std::int32_t recNo) {
  // The line is read here, while its product and number still stand: callers build these words as
  // an argument, so this runs before the deletion itself.
  const store::OrdoMedicRecord line = store::RecordFile<store::OrdoMedicRecord>(file).read(recNo);
  return store::SaveWords("la suppression du médicament « " + base::trim(line.ProductName) +
                          " » de l'ordonnance " + base::trim(line.PrescriptionNo));
}

}  // namespace

// Command1 gets no handler here: each derived window attaches its own save. Elements of the
// control arrays exist only once add() has made them, so the body adds each one before anything
// refers to it by index.
InterventionWindow::InterventionWindow(const InterventionWindowDesign& design)
    : Form(design.formName),
      Label(*this, "Label"),
      MaskEdBoxDate(*this, "MaskEdBoxDate"),
      CommandDate(*this, "CommandDate"),
      Label1(add<forms::Label>("Label1")),
      Combo1(*this, "Combo1"),
      CommandPlus(*this, "CommandPlus"),
      Text(*this, "Text"),
      TextNb(*this, "TextNb"),
      RichTextBox(*this, "RichTextBox"),
      Command0(add<CommandButton>("Command0")),
      Command1(add<CommandButton>("Command1")),
      Grid1(add<FlexGrid>("Grid1")),
      design_(design) {
  setCaption(design.caption);
  move(0, 0, 15375, 5520);
  maxButton = false;

  // Labels are numbered by the order of the calls: " Date " is 0, " Intervenant" 1, " Ordonnance
  // n°" 2 and so on. A label put in between shifts the numbers of those after it.
  int labelNo = 0;
  auto label = [this, &labelNo](const char* caption, int left, int top, int width) {
    forms::Label& l = Label.add(labelNo++);
    l.setCaption(caption);
    l.move(left, top, width, 255);
    l.setBackColor(kBlue);
    l.setForeColor(White);
  };

  label(" Date ", 120, 150, 900);
  MaskEdBox& date = MaskEdBoxDate.add(0);
  date.move(1080, 120, 1200, 315);
  ui::SetupDateBox(date);
  ui::WireDateBox(date);
  CommandDate.add(0).setCaption("...");
  CommandDate(0).move(2310, 120, 315, 315);
  CommandDate(0).onClick = [this] { CommandDate_Click(0); };

  // Only a design with kindOptions has these four buttons. Code shared by all the windows tests
  // the pointer before using them, and a window without them records its interventions as
  // reproduction.
  if (design.kindOptions) {
    auto option = [this](const char* name, const char* caption, int left, int top, int width) {
      OptionButton& o = add<OptionButton>(name);
      o.setCaption(caption);
      o.move(left, top, width, 315);
      o.setBackColor(kBlue);
      o.setForeColor(White);
      return &o;
    };
    Option1 = option("Option1", "Prophylaxies, Vaccinations", 2880, 120, 2700);
    Option2 = option("Option2", "Affection - Intervention", 5760, 120, 2400);
    Option3 = option("Option3", "Reproduction", 8280, 120, 1500);
    Option4 = option("Option4", "Mammite", 6240, 600, 1300);
    // No click handler is attached yet, so this choice loads no list; Form_Load reads the matching
    // affections itself.
    Option2->setValue(true);
  }

  Label1.setCaption(" Affection - Intervention");
  Label1.move(120, 630, 2460, 255);
  Label1.setBackColor(kBlue);
  Label1.setForeColor(White);
  // Combo1(1) is the subject and Combo1(0) the practitioner, whatever the order in which they are
  // added; the two "+" buttons carry the same indexes.
  ComboBox& subject = Combo1.add(1);
  subject.move(2640, 600, 3200, 315);
  ComboBox& practitioner = Combo1.add(0);
  practitioner.move(11520, 120, 3300, 315);
  ui::LimitToField(subject, &store::MedicRecord::Affection);
  ui::LimitToField(practitioner, &store::MedicRecord::Practitioner);
  label(" Intervenant", 9960, 150, 1500);
  // Each "+" stands 30 twips to the right of its combo, so both combos must be placed first: the
  // subject's button falls at 2640 + 3200 + 30 = 5870, the practitioner's at 11520 + 3300 + 30 =
  // 14850.
  for (int i : {0, 1}) {
    CommandButton& plus = CommandPlus.add(i);
    plus.setCaption("+");
    plus.move(Combo1(i).left() + Combo1(i).width() + 30, Combo1(i).top(), 315, 315);
  }

  label(" Ordonnance n°", 7680, 630, 1500);
  TextBox& number = Text.add(0);
  number.move(9240, 600, 1800, 315);
  ui::LimitToField(number, &store::MedicRecord::PrescriptionNo);
  // The local name is itself a reference, so the handlers capture the control and not a variable
  // that ends with the constructor; they stay valid as long as the control does.
  number.onGotFocus = [&number] { ui::FocusColoursIn(number); };
  number.onLostFocus = [&number] { ui::FocusColoursOut(number); };
  number.onKeyDown = [&number](int& k, int s) { ui::EnterToTabErase(number, k, s); };
  label(" Coût", 11520, 630, 800);
  TextBox& cost = TextNb.add(1);
  cost.move(12360, 600, 1200, 315);
  ui::LimitToField(cost, &store::MedicRecord::Cost);
  cost.onGotFocus = [&cost] { ui::FocusColoursIn(cost); };
  cost.onLostFocus = [&cost] { ui::FocusColoursOut(cost); };
  cost.onKeyDown = [&cost](int& k, int s) { ui::EnterToTab(cost, k, s); };
  cost.onKeyPress = [&cost](int& k) { ui::DigitBox(cost, k); };

  label("Analyses", 120, 1110, 1000);
  RichTextBox.add(0).move(1200, 1080, 4800, 600);
  label(" Observation", 6120, 1110, 1300);
  RichTextBox.add(1).move(7500, 1080, 5700, 600);
  ui::LimitToField(RichTextBox(0), &store::MedicRecord::Analyses);
  ui::LimitToField(RichTextBox(1), &store::MedicRecord::Observation);

  Command0.setCaption(kLinesButton);
  Command0.move(13320, 1020, 1935, 660);
  Command0.onClick = [this] { Command0_Click(); };

  Grid1.move(0, 1800, 15255, 3000);
  layoutLineGrid(Grid1);
  Grid1.onKeyDown = [this](int& k, int s) { Grid1_KeyDown(k, s); };

  Command1.setCaption("Enregistrer");
  Command1.move(13755, 4920, 1500, 420);

  // The practitioner comes after the subject although it stands on the top row. The list takes the
  // address of array elements, so it must follow the creation of every one of them.
  setTabOrder({&MaskEdBoxDate(0), &Combo1(1), &Combo1(0), &Text(0), &TextNb(1), &RichTextBox(0),
               &RichTextBox(1), &Command0, &Command1, &Grid1});

  // The calendar fills this window's date box, whatever another window's calendar chose.
  calendar = ui::BuildCalendarFrame(*this, 1080, 480);
  // The target is read when a day is clicked, not when the handler is attached, so the date goes
  // to the box chosen last by CommandDate_Click.
  calendar.view->onDateClick = [this](const base::Date& d) {
    ui::CalendarFrameDay(calendar, MaskEdBoxDate(calendarTarget_), d);
  };
  calendar.today->onClick = [this] { ui::CalendarFrameToday(calendar, MaskEdBoxDate(calendarTarget_)); };
  calendar.close->onClick = [this] { ui::CalendarFrameClose(calendar); };

  // Attached only after the initial choice above. Option3 has no handler, so choosing
  // "Reproduction" leaves the label and the subject list as they stand.
  if (Option1) {
    Option1->onClick = [this] { Option1_Click(); };
    Option2->onClick = [this] { Option2_Click(); };
    Option4->onClick = [this] { Option4_Click(); };
  }
}

// Puts the window in its starting state: reference date, both lists, empty line grid. The list
// loads also blank the two combo texts, so a derived load may set its own values only after this
// one.
void InterventionWindow::Form_Load() {
  ui::KeepOnTop(*this);
  if (design_.captionSuffix) setCaption(caption() + session::g_CaptionSuffix);
  MaskEdBoxDate(0).setText(session::g_RefDate);
  // When the reference date cannot be parsed the calendar keeps the day it already shows.
  if (const auto d = base::parseDate(session::g_RefDate)) calendar.view->setValue(*d);
  PractitionerListLoad();
  SubjectListLoad(kAffections);
  layoutLineGrid(Grid1);
  // An entry starts without lines: those an interrupted entry left behind are not its own.
  if (!design_.consultation) ui::SavedWhole(kDiscardedLines, store::discardProvisionalLines);
}

void InterventionWindow::Form_Unload(int&) {
  // Its line window goes with it, writing nothing.
  ui::CloseIfOpen(design_.lineWindow);
  // A consultation works on saved lines only. It must leave the provisional file alone, since an
  // entry window may be filling it at the same time.
  if (design_.consultation) return;
  // The lines of an entry closed, saved or not, are forgotten.
  ui::SavedWhole(kDiscardedLines, store::discardProvisionalLines);
}

// Empties the chosen name along with the list, so a caller that wants a name shown sets it
// afterwards, as the sheet's load does.
void InterventionWindow::PractitionerListLoad() {
  ComboBox& c = Combo1(0);
  c.clear();
  c.setText("");
  for (const auto& card : store::listAddressCards(store::HealthContactsBook)) {
    c.addItem(base::trim(card.Title));
    // newIndex designates the item just added, so the card's number must be attached before the
    // next addItem.
    c.setItemData(c.newIndex(), card.RecNo);
  }
}

// Replaces the whole list and blanks the subject text. Every change of kind that comes through
// here therefore drops the subject typed before.
void InterventionWindow::SubjectListLoad(const char* file) {
  ComboBox& c = Combo1(1);
  c.clear();
  c.setText("");
  for (const auto& r : store::readList(file)) {
    c.addItem(r.Label);
    c.setItemData(c.newIndex(), r.Number);
  }
}

void InterventionWindow::Option1_Click() {
  Label1.setCaption(" Prophylaxies, Vaccinations");
  SubjectListLoad(kProphylaxis);
}

void InterventionWindow::Option2_Click() {
  Label1.setCaption(" Affection -Intervention");
  SubjectListLoad(kAffections);
}

void InterventionWindow::Option4_Click() {
  Label1.setCaption(" Affection -Intervention");
  SubjectListLoad(kAffections);
  // Must follow the load, which has just emptied the text.
  Combo1(1).setText("Mammite");
}

// Records which date box asked for the calendar before it opens; the day and today handlers read
// this index.
void InterventionWindow::CommandDate_Click(int index) {
  calendarTarget_ = index;
  ui::CalendarFrameOpen(calendar, index);
}

// The line window is looked up by the name in the design, the same name Form_Unload uses to close
// it, so each kind of window opens and closes its own.
void InterventionWindow::Command0_Click() {
  Form& lines = rt().form(design_.lineWindow);
  lines.Show();
  lines.move(2000, 500);
}

// Copies the fields as typed, without checking or trimming them; the save handlers call
// entryComplete first.
InterventionEntry InterventionWindow::entryOnScreen() const {
  InterventionEntry e;
  e.date = MaskEdBoxDate(0).text();
  if (Option1) {
    e.mastitis = Option4->value();
    // Prophylaxis gives 0 and reproduction 2; anything else gives 1, so "Mammite" is stored as
    // kind 1 and told apart by the mastitis flag alone. The sheet's load reads the same codes
    // back.
    e.kind = static_cast<std::int16_t>(Option1->value() ? 0 : Option3->value() ? 2 : 1);
  } else {
    e.kind = static_cast<std::int16_t>(store::InterventionKind::Reproduction);
  }
  e.practitioner = Combo1(0).text();
  e.affection = Combo1(1).text();
  e.prescriptionNo = Text(0).text();
  e.cost = TextNb(1).text();
  e.analyses = RichTextBox(0).text();
  e.observation = RichTextBox(1).text();
  return e;
}

// Stops at the first thing missing and tells the user of that one only. `linesListed` makes the
// prescription number compulsory: saved lines are found again by that number alone, and an empty
// number finds none.
bool InterventionWindow::entryComplete(bool linesListed) {
  if (base::trim(Combo1(1).text()).empty()) {
    refuse("Veuillez compléter la fiche (Affection - Intervention)");
    return false;
  }
  if (linesListed && base::trim(Text(0).text()).empty()) {
    refuse("Veuillez compléter la fiche (N° Ordonnance)");
    return false;
  }
  // Every date of the summary and of the reminders counts from the intervention's.
  if (!base::parseDate(MaskEdBoxDate(0).text())) {
    refuse("Veuillez compléter la fiche");
    return false;
  }
  return true;
}

// Deleting a provisional line only marks it, so the file still holds it; the marked ones must be
// dropped here or they would be saved with the intervention.
std::vector<store::OrdoMedicRecord> InterventionWindow::liveProvisionalLines() {
  std::vector<store::OrdoMedicRecord> out;
  for (const auto& l : store::readProvisionalLines())
    if (!store::isDeleted(l.PrescriptionNo)) out.push_back(l);
  return out;
}

void InterventionWindow::listProvisionalLines() {
  layoutLineGrid(Grid1);
  std::int32_t n = 0;
  for (const auto& l : store::readProvisionalLines()) {
    // Counts deleted lines too, because the number shown is the line's place in the file, which a
    // later deletion uses. With three lines and the second deleted, the grid shows 1 and 3.
    ++n;
    if (!store::isDeleted(l.PrescriptionNo)) fillLineRow(Grid1, newLineRow(Grid1), n, l);
  }
}

void InterventionWindow::listSavedLines() {
  layoutLineGrid(Grid1);
  for (const auto& l : prescriptionLinesOf(Text(0).text())) fillLineRow(Grid1, newLineRow(Grid1), l.RecNo, l);
}

void InterventionWindow::Grid1_KeyDown(int& keyCode, int) {
  if (!isEraseKey(keyCode)) return;
  if (!confirmLineDeletion()) return;
  const auto recNo = base::valAs<std::int32_t>(Grid1.textMatrix(Grid1.row(), 0));
  // An empty cell holds no number of 1 or more, so a row without a line deletes nothing.
  if (recNo < 1) return;
  if (!design_.consultation) {
    if (!ui::SavedWhole(lineDeletionWords(store::ProvisionalLinesFile, recNo), [&](store::Commit& c) {
          return store::markLineDeleted(c, store::ProvisionalLinesFile, recNo);
        }))
      return;
    // The file is read again instead of the row being taken out. Lines are marked and not moved,
    // so the numbers of the remaining ones do not change.
    listProvisionalLines();
    return;
  }
  // A saved line goes with its copies, written alike for the other animals of the intervention.
  if (!ui::SavedWhole(lineDeletionWords(store::PrescriptionLinesFile, recNo),
                      [&](store::Commit& c) { return store::deleteLineAndCopies(c, recNo); }))
    return;
  listSavedLines();
}

// ---- a new intervention of the health register ------------------------------------------------

Sanitaire_Interventions::Sanitaire_Interventions()
    : InterventionWindow({FormName, "Kelvane - TELMARO - Sanitaire_Interventions", true, false, true,
                          "Sanitaire_Prescriptions"}) {
  CommandPlus(0).onClick = [this] { CommandPlus_Click(0); };
  CommandPlus(1).onClick = [this] { CommandPlus_Click(1); };
  Command1.onClick = [this] { Command1_Click(); };
}

// Reads the contacts again only when a reload is pending: this runs whenever the window becomes
// active, and an unconditional reload would blank the practitioner already chosen.
void Sanitaire_Interventions::Form_Activate() {
  if (!ui::ReloadPending("PropTiersSanit")) return;
  ui::ReloadDone();
  PractitionerListLoad();
}

void Sanitaire_Interventions::CommandPlus_Click(int index) {
  const char* window = nullptr;
  if (index == 0)
    window = "PropTiersSanit";
  else if (Option2->value())
    window = "PropSanitAffections";
  else if (Option1->value())
    window = "PropSanitProphylaxie";
  // With "Reproduction" or "Mammite" chosen, the subject button has no list window to open and
  // does nothing.
  if (!window) return;
  ui::OpenForPick(window);
}

void Sanitaire_Interventions::Command1_Click() {
  const auto lines = liveProvisionalLines();
  if (!entryComplete(store::readCounter(store::ProvisionalLineCountFile) > 0)) return;
  std::vector<ChosenAnimal> animals;
  // If the register is not open, or has no such grid, the animal list stays empty and the check
  // below refuses the save.
  if (Form* reg = rt().find("Sanitaire")) {
    auto* grid = dynamic_cast<FlexGrid*>(reg->findControl("Grid2"));
    for (int r = 1; grid && r < grid->rows(); ++r) {
      ChosenAnimal a;
      // A blank row yields animal number 0. Such rows are collected too, which is why the check
      // below looks for at least one number above 0 and not merely for a non-empty list.
      a.animalNo = base::valAs<std::int32_t>(grid->textMatrix(r, 0));
      a.nationalNo = grid->textMatrix(r, 2);
      a.workNo = grid->textMatrix(r, 3);
      a.name = grid->textMatrix(r, 4);
      a.lot = grid->textMatrix(r, 5);
      animals.push_back(a);
    }
  }
  // The animals are picked into the register's list; emptied meanwhile (its "Troupeau" starts a
  // new choice), the intervention would be saved for no animal and lost with its lines.
  if (std::none_of(animals.begin(), animals.end(), [](const ChosenAnimal& a) { return a.animalNo > 0; })) {
    refuse("Veuillez compléter la fiche (Animaux concernés)");
    return;
  }
  if (!ui::SavedWhole(
          interventionWords("", entryOnScreen(), animals),
          [&](store::Commit& c) {
            return saveNewIntervention(c, entryOnScreen(), animals, lines, true).failure;
          },
          "L'intervention n'est pas enregistrée."))
    return;
  // Reached only after a successful save. Unloading discards the provisional lines, so closing
  // after a failure would lose them along with everything typed.
  Unload();
}

// ---- consultation and correction of a saved intervention ----------------------------------------

InterventionSheet::InterventionSheet(const InterventionWindowDesign& design, bool healthFollowUp)
    : InterventionWindow(design), healthFollowUp_(healthFollowUp) {
  for (int i : {0, 1}) CommandPlus(i).setEnabled(false);
  if (Option4) Option4->onClick = nullptr;  // here "Mammite" changes neither the label nor the list
  Command1.onClick = [this] { Command1_Click(); };
  Grid1.onClick = [this] { Grid1_Click(); };
}

void InterventionSheet::Form_Load() {
  // Must come first: it sets the reference date, loads the affections and blanks the combos, all
  // of which the stored record then replaces.
  InterventionWindow::Form_Load();
  // No line is chosen yet; without this the number picked in an earlier sheet would still stand.
  session::g_CurOrdoRec = 0;
  // The intervention and its animal are those of the moment of opening.
  recNo_ = session::g_CurMedicRec;
  // This copy is kept until the save: the correction receives it beside the new entry, and its
  // animal names the save.
  stored_ = store::readIntervention(recNo_);
  const store::MedicRecord& m = stored_;
  setCaption(caption() + "  Animal : " + base::trim(m.ShownNationalNo) + "  " + std::to_string(m.WorkNo) +
             "  " + base::trim(m.Name) + "  Lot : " + base::trim(m.Lot));
  // A stored date that is not accepted shows as an empty box, and entryComplete then refuses the
  // correction until a date is entered.
  MaskEdBoxDate(0).setText(ui::IsAcceptedDate(m.InterventionDate) ? m.InterventionDate : ui::EmptyDate);
  // The kind is applied before the texts, because the click methods reload the subject list and
  // blank its text. A kind above 1 only selects "Reproduction" and keeps the affections loaded by
  // the base. A window without options skips all of this.
  if (Option1 && m.InterventionKind == 0) {
    Option1->setValue(true);
    Option1_Click();
  } else if (Option1 && m.InterventionKind == 1) {
    Option2->setValue(true);
    Option2_Click();
  } else if (Option1 && m.InterventionKind > 1) {
    Option3->setValue(true);
  }
  Combo1(0).setText(base::trim(m.Practitioner));
  Combo1(1).setText(base::trim(m.Affection));
  Text(0).setText(base::trim(m.PrescriptionNo));
  TextNb(1).setText(base::trim(m.Cost));
  RichTextBox(0).setText(base::trim(m.Analyses));
  RichTextBox(1).setText(base::trim(m.Observation));
  // Comes after the prescription number is put in its box, since the lines are looked up from that
  // box.
  listSavedLines();
}

// Makes the clicked row current, then puts its line number in the session before the line window
// is shown. A row without a number gives 0 and opens nothing.
void InterventionSheet::Grid1_Click() {
  Grid1.setRow(Grid1.rowSel());
  Grid1.setCol(0);
  session::g_CurOrdoRec = static_cast<int>(base::roundEven(base::val(Grid1.textMatrix(Grid1.row(), 0))));
  if (session::g_CurOrdoRec != 0) rt().form(design_.lineWindow).Show();
}

void InterventionSheet::Command1_Click() {
  std::vector<store::OrdoMedicRecord> lines;
  // The grid only supplies the numbers; each line is read again from the file, so what is passed
  // on is its stored content and not the text of the cells. Rows without a number are skipped.
  for (int r = 1; r < Grid1.rows(); ++r)
    if (const auto n = base::valAs<std::int32_t>(Grid1.textMatrix(r, 0)); n > 0)
      lines.push_back(store::readPrescriptionLine(n));
  if (!entryComplete(!lines.empty())) return;
  if (recNo_ < 1) {  // no intervention was shown: there is nothing to correct
    Unload();
    return;
  }
  // The braces build a single animal from the stored record. Only its national number and name go
  // into the words, so the work number and lot are left empty.
  if (!ui::SavedWhole(
          interventionWords("la correction de ", entryOnScreen(),
                            {{stored_.AnimalKey, stored_.ShownNationalNo, "", stored_.Name, ""}}),
          [&](store::Commit& c) {
            return correctIntervention(c, recNo_, stored_, entryOnScreen(), lines, healthFollowUp_).failure;
          },
          "L'intervention n'est pas corrigée."))
    return;
  Unload();
}

Sanitaire_Interventions_Cons::Sanitaire_Interventions_Cons()
    : InterventionSheet({FormName, "Kelvane - TELMARO - Sanitaire_Interventions (Consultation)", false, true,
                         true, "Sanitaire_Prescriptions_Cons"},
                        true) {}

Repro_Interventions_Cons::Repro_Interventions_Cons()
    : InterventionSheet({FormName, "Kelvane - TELMARO - Reproduction_Interventions (Consultation)", true,
                         true, false, "Repro_Prescriptions_Cons"},
                        false) {
  // Here a line opens on a double click.
  Grid1.onClick = nullptr;
  Grid1.onDblClick = [this] { Grid1_Click(); };
}

void Repro_Interventions_Cons::Form_Unload(int& cancel) {
  InterventionSheet::Form_Unload(cancel);
  ui::CloseIfOpen("Repro_Saisie_Cons");
}

// ---- a new intervention recorded with a reproduction event -------------------------------------

Repro_Interventions::Repro_Interventions()
    : InterventionWindow({FormName, "Kelvane - TELMARO - Reproduction_Interventions", true, false, false,
                          "Repro_Prescriptions"}) {
  for (int i : {0, 1}) CommandPlus(i).setEnabled(false);
  Command1.onClick = [this] { Command1_Click(); };
  Grid1.onDblClick = [this] { Grid1_DblClick(); };
}

void Repro_Interventions::Form_Load() {
  InterventionWindow::Form_Load();
  // The event entry chose the kind: the object follows it.
  if (Form* entry = rt().find("Repro_Saisie")) {
    // The numbers are the indexes of the option buttons in the event entry window. With option 8
    // chosen the subject becomes "Tarissement"; with an option not listed here it stays empty.
    const std::pair<int, const char*> objects[] = {
        {7, "Avortement"}, {8, "Tarissement"}, {9, "Vêlage avec intervention"}};
    for (const auto& [index, object] : objects)
      if (auto* o = dynamic_cast<OptionButton*>(entry->findControl("Option1", index)); o && o->value())
        Combo1(1).setText(object);
  }
  // The event just saved is the last of the reproduction file; taken now, it stays the one linked
  // whatever is recorded meanwhile.
  if (session::g_WithHealthIntervention == -1)
    event_ = store::countedRecords(store::ReproCounter,
                                   store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength));
  // Closed only now, because the loop above reads that window's option buttons.
  ui::CloseIfOpen("Repro_Saisie");
}

void Repro_Interventions::Grid1_DblClick() {
  const int row = Grid1.rowSel();
  Grid1.setRow(row);
  // In an entry window this number is the line's place in the provisional file, whereas in a sheet
  // it is the number of a saved line.
  session::g_CurOrdoRec = base::valAs<int>(Grid1.textMatrix(row, 0));
  if (session::g_CurOrdoRec != 0) rt().form(design_.lineWindow).Show();
}

void Repro_Interventions::Command1_Click() {
  const auto lines = liveProvisionalLines();
  if (!entryComplete(store::readCounter(store::ProvisionalLineCountFile) > 0)) return;
  // The female is the event's own.
  std::vector<ChosenAnimal> animals;
  store::ReproRecord event;
  if (event_ > 0) {
    // The whole event is read, since the save writes it back with only its two link numbers
    // changed. An event marked deleted or without an animal leaves the list empty, and the save is
    // refused below.
    event = store::RecordFile<store::ReproRecord>(store::ReproFile).read(event_);
    if (!store::isDeleted(event.ShownNationalNo) && event.AnimalKey > 0)
      animals.push_back({event.AnimalKey, base::trim(event.ShownNationalNo), std::to_string(event.WorkNo),
                         base::trim(event.Name), base::trim(event.Lot)});
  }
  if (animals.empty()) {
    MsgBox(
        "L'événement de reproduction de cette intervention n'est plus enregistré : l'intervention ne l'est pas.",
        mb::Critical);
    return;
  }
  // The intervention and the event that names it (and the last line of it) are one save.
  const auto save = [&](store::Commit& c) {
    c.keepAhead(store::SlotFile(store::ReproFile, store::ReproRecord::SlotLength), {event_});
    const EntrySave saved = saveNewIntervention(c, entryOnScreen(), animals, lines, false);
    // Leaves before the numbers below are read: a failed save may have no first intervention to
    // take.
    if (!saved.ok()) return saved.failure;
    // The event can be written only after the intervention, whose number is not known before.
    // There is a single animal here, so the first number is the one to link.
    event.MedicRecNo = static_cast<std::int16_t>(saved.interventions.front());
    // 0 means that the event has no prescription line.
    event.OrdoRecNo = static_cast<std::int16_t>(lines.empty() ? 0 : saved.lastLineNo);
    return store::RecordFile<store::ReproRecord>(store::ReproFile).write(c, event_, event);
  };
  if (!ui::SavedWhole(interventionWords("", entryOnScreen(), animals), save,
                      "L'intervention n'est pas enregistrée."))
    return;
  // Cleared only once the save has succeeded, so that the next window loaded does not link itself
  // to an event on the strength of this one.
  session::g_WithHealthIntervention = 0;
  Unload();
}

FORMS_REGISTER(Sanitaire_Interventions);
FORMS_REGISTER(Sanitaire_Interventions_Cons);
FORMS_REGISTER(Repro_Interventions);
FORMS_REGISTER(Repro_Interventions_Cons);

}  // namespace health
