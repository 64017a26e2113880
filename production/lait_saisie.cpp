/*
 * Enters a milk control for the cows held in the register's Grid2, as one entry for the whole
 * group when Mode is 0 and cow by cow otherwise. The constructor builds and wires the boxes, then
 * Form_Load copies the mode and the first cow from the register, which has to be open by then.
 * Typing in TextNb fills the grey TextGris boxes through TextNb_Change, and the save takes its
 * milk figures from TextGris. Command1_Click checks everything first, builds one record per cow
 * and hands them together to recordControls. In the cow by cow modes the current row of Grid2
 * marks the position, and the window closes after the last cow.
 */
#include "production/lait_saisie.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <exception>
#include <optional>
#include <vector>

#include "base/convert.h"
#include "production/lait.h"
#include "production/milk_controls.h"
#include "production/milk_rules.h"
#include "ui/animal_list.h"
#include "session/herd.h"
#include "session/program.h"
#include "store/address_books.h"
#include "store/animal_records.h"
#include "store/entry_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/entry_boxes.h"
#include "ui/field_limit.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace milk {

namespace {

constexpr forms::Color Yellow = forms::RGB(254, 250, 224);
constexpr forms::Color LabelBack = forms::RGB(250, 235, 167);
constexpr forms::Color Green = forms::RGB(192, 255, 192);
constexpr forms::Color Grey = forms::RGB(224, 224, 224);
// Shared by the warning on entering a number box and by the refusal in the save, so both speak of
// the dates in the same words.
constexpr const char* DatesMissingText = "Veuillez compléter les dates de contrôle";
constexpr const char* DatesMissingTitle = "Production laitière - Dates Début et Fin de contrôle";

// Null when the register is not open or the form found is of another type; callers test it and
// give up quietly.
Lait* milkRegister() { return dynamic_cast<Lait*>(forms::rt().find(Lait::FormName)); }

// The cow of row `row` of the selection as the entry shows her: number, work number and name.
std::string cowTitle(const forms::FlexGrid& grid, int row) {
  return base::trim(grid.textMatrix(row, HerdNationalNo)) + "  " +
         base::trim(grid.textMatrix(row, HerdWorkNo)) + "  " + base::trim(grid.textMatrix(row, HerdName));
}

// Age on the control date and date of a mastitis under way, from the cow's state and animal records.
struct CowState {
  // Either text stays empty when it is unknown or does not apply.
  std::string age, mastitisDate;
};
// Both reads use the same record number, so the state file and the animals file must stay aligned,
// one record per animal at the same position. A cow without a state record gets two empty texts,
// which does not stop the save.
CowState cowState(const std::string& shownNo, const std::string& controlDate) {
  CowState s;
  const std::int32_t n = store::stateRecordOf(shownNo);
  if (n <= 0) return s;
  const store::EtatRecord e = store::RecordFile<store::EtatRecord>(store::EtatFile).read(n);
  const store::AnimalRecord a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(n);
  // The age needs both dates filled; if ageDays cannot work one out, the text stays empty instead
  // of showing a wrong age.
  if (base::val(a.BirthDate) > 0 && base::val(controlDate) > 0)
    if (const auto days = base::ageDays(a.BirthDate, controlDate)) s.age = ui::AgeText(*days);
  // The health date is kept only when the health subject is a mastitis; the date of another health
  // event is dropped.
  if (isMastitis(e.HealthSubject)) s.mastitisDate = e.HealthDate;
  return s;
}

}  // namespace

// Only builds, places and wires the controls; what depends on the session or on the register's
// selection waits for Form_Load.
Lait_Saisie::Lait_Saisie()
    : forms::Form(FormName),
      LabelTitre(add<forms::Label>("LabelTitre")),
      Frame1(add<forms::Frame>("Frame1")),
      Frame2(add<forms::Frame>("Frame2")),
      Frame3(add<forms::Frame>("Frame3")),
      Frame4(add<forms::Frame>("Frame4")),
      Combo1(add<forms::ComboBox>("Combo1")),
      RichTextBox(add<forms::RichTextBox>("RichTextBox")),
      Command2(add<forms::CommandButton>("Command2")),
      Command1(add<forms::CommandButton>("Command1")),
      Label1006(add<forms::Label>("Label1006")) {
  setCaption(Title);
  move(1000, 3000, 11535, 7380);
  setBackColor(Yellow);
  LabelTitre.move(120, 60, 11175, 315);
  LabelTitre.setBackColor(Yellow);

  Frame1.move(120, 420, 11175, 2895);
  Frame1.setCaption("");
  Frame1.setBackColor(Yellow);
  int label = 0;
  // Places a caption with its box 270 units below. Each call takes the next LabelChamp index, so
  // the order of the calls numbers the labels: " Du" is 0, " au" 1, " N° contrôle" 2. Inserting a
  // field shifts the labels that follow.
  auto field = [&](forms::Frame& frame, const char* caption, forms::Control& box, int left, int top,
                   int labelWidth, int boxWidth) {
    auto& l = LabelChamp.add(label++);
    l.setContainer(&frame);
    l.setCaption(caption);
    l.setBackColor(LabelBack);
    l.move(left, top, labelWidth, 255);
    box.setContainer(&frame);
    box.move(left, top + 270, boxWidth, 315);
  };
  // Line 1: the period, the control number, the reference and the controller.
  const char* dateCaptions[] = {" Du", " au"};
  for (int i = 0; i < 2; ++i) {
    auto& box = MaskEdBoxDate.add(i);
    field(Frame1, dateCaptions[i], box, 120 + 1800 * i, 240, 1215, 1215);
    ui::SetupDateBox(box);
    // The handlers hold a reference to the control itself, so it must stay in place while others
    // are added to the array.
    box.onGotFocus = [&box] { ui::DateBoxFocusIn(box); };
    box.onLostFocus = [this, i] { MaskEdBoxDate_LostFocus(i); };
    box.onKeyDown = [&box](int& k, int s) { ui::DateBoxEnterToTab(box, k, s); };
    box.onKeyPress = [&box](int& k) { ui::DateBoxBackspaceReset(box, k); };
    auto& button = CommandDate.add(i);
    button.setContainer(&Frame1);
    button.setCaption("...");
    button.move(1380 + 1800 * i, 510, 315, 315);
    button.onClick = [this, i] { CommandDate_Click(i); };
  }
  // The TextNb index carries meaning: 0 to 7 are the milk figures mirrored in TextGris, 20 to 24
  // the herd counts, 25 the control number. The change handler and the save pick boxes by these
  // numbers.
  field(Frame1, " N° contrôle", TextNb.add(25), 3720, 240, 1095, 1095);
  field(Frame1, " Référence", Text1.add(1), 4920, 240, 1335, 1335);
  Text1(1).setAlignment(forms::Align::Right);
  ui::LimitToField(Text1(1), &store::MilkControlRecord::Reference);
  field(Frame1, " Contrôleur", Combo1, 6360, 240, 3615, 3615);
  ui::LimitToField(Combo1, &store::MilkControlRecord::Controller);
  auto& plus = NaissanceCommand1.add(2);
  plus.setContainer(&Frame1);
  plus.setCaption("+");
  plus.move(10020, 510, 315, 315);
  plus.onClick = [this] { NaissanceCommand1_Click(2); };
  // Line 2: the quantity and the seven rates.
  const char* rates[] = {" Qté lait", " TB",     " TP",       " Germes",
                         " Cellules", " Spores", " Lipolyse", " Inhib."};
  for (int i = 0; i < 8; ++i) field(Frame1, rates[i], TextNb.add(i), 120 + 1350 * i, 1020, 1215, 1215);
  // Each figure goes as typed into its field of the control (in a group, the quantity as each
  // cow's share of it, never longer than the tank's).
  using M = store::MilkControlRecord;
  // Same order as the captions in rates and as the indexes 0 to 7 of TextNb; moving one without
  // the others would apply a field's limit to the wrong box.
  constexpr std::string M::*figureFields[] = {&M::Quantity,  &M::FatRate, &M::ProteinRate, &M::Germs,
                                              &M::CellCount, &M::Spores,  &M::Lipolysis,   &M::Inhibitors};
  for (int i = 0; i < 8; ++i) ui::LimitToField(TextNb(i), figureFields[i]);
  // Line 3: the observation.
  field(Frame1, " Observation", RichTextBox, 120, 1800, 1335, 10815);
  // The helper gives each box a height of 315, so the observation is placed again here to make it
  // taller.
  RichTextBox.move(120, 2070, 10815, 675);
  ui::LimitToField(RichTextBox, &store::MilkControlRecord::Observation);

  // The herd counts, then the two buttons.
  Frame2.move(120, 3420, 7575, 1035);
  Frame2.setCaption("Animaux concernés");
  Frame2.setBackColor(Yellow);
  const char* counts[] = {" Contrôlées", " En lactation", " Exclues", " Jours exclus", " Taries"};
  for (int i = 0; i < 5; ++i) field(Frame2, counts[i], TextNb.add(20 + i), 120 + 1470 * i, 300, 1335, 1215);
  // This count comes from the number of rows in the selection and divides the tank quantity, so
  // the user cannot change it.
  TextNb(20).setEnabled(false);
  TextNb(20).setBackColor(Grey);
  Command2.setCaption("Aptitudes");
  Command2.move(7920, 3600, 1455, 615);
  Command2.setBackColor(Green);
  Command2.onClick = [this] { Command2_Click(); };
  Command1.setCaption("Enregistrer");
  Command1.move(9600, 3600, 1455, 615);
  Command1.setBackColor(Green);
  Command1.onClick = [this] { Command1_Click(); };

  // What each cow receives, with the colour strip.
  Frame3.move(120, 4560, 11175, 1815);
  Frame3.setCaption(" Moyenne par animal");
  Frame3.setBackColor(Yellow);
  // These boxes only reflect what is typed above, hence locked and left out of the tab stops. The
  // save still reads them, even when their frame is hidden.
  for (int i = 0; i < 8; ++i) {
    auto& g = TextGris.add(i);
    field(Frame3, rates[i], g, 120 + 1350 * i, 300, 1215, 1215);
    g.setBackColor(Grey);
    g.locked = true;
    g.setTabStop(false);
    g.setAlignment(forms::Align::Right);
  }
  Frame4.setContainer(&Frame3);
  Frame4.move(3360, 1020, 4095, 675);
  Frame4.setCaption("");
  Frame4.setBackColor(Yellow);
  // Thirteen cells 300 apart: the last starts at 120 + 300 * 12 = 3720 and ends at 4005, inside
  // the frame's width of 4095.
  for (int i = 0; i < 13; ++i) {
    auto& l = LabelA.add(i);
    l.setContainer(&Frame4);
    l.move(120 + 300 * i, 360, 285, 255);
  }
  Label1006.setContainer(&Frame4);
  Label1006.setCaption("V");
  Label1006.setForeColor(forms::RGB(255, 0, 0));
  Label1006.setFontBold(true);
  // Left 1920 is also the left of LabelA(6), since 120 + 300 * 6 = 1920, so the red mark stands
  // above the middle cell of the strip.
  Label1006.move(1920, 90, 255, 255);
  Label1006.setBackColor(Yellow);

  // Runs after the last TextNb.add, because only the boxes that exist by now receive these
  // handlers.
  for (int i : TextNb.indexes()) {
    auto& t = TextNb(i);
    t.setAlignment(forms::Align::Right);
    t.onChange = [this, i] { TextNb_Change(i); };
    t.onGotFocus = [this, i] { TextNb_GotFocus(i); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyPress = [&t](int& k) { ui::DigitBox(t, k); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
  }
  // Enter follows the entry order.
  setTabOrder({&MaskEdBoxDate(0), &MaskEdBoxDate(1), &TextNb(25), &Text1(1),    &Combo1,
               &TextNb(0),        &TextNb(1),        &TextNb(2),  &TextNb(3),   &TextNb(4),
               &TextNb(5),        &TextNb(6),        &TextNb(7),  &RichTextBox, &Command1,
               &TextNb(21),       &TextNb(22),       &TextNb(23), &TextNb(24),  &NaissanceCommand1(2),
               &CommandDate(0),   &CommandDate(1),   &Command2});

  Calendar = ui::BuildCalendarFrame(*this, 3600, 600);
  // One calendar serves both date boxes; its day and today handlers find the box to fill through
  // session::g_CalendarTarget.
  Calendar.view->onDateClick = [this](const base::Date& d) { MonthView_DateClick(d); };
  Calendar.today->onClick = [this] { MonthViewCommand_Click(); };
  Calendar.close->onClick = [this] { CommandCalend_Click(); };
}

void Lait_Saisie::Form_Load() {
  ui::KeepOnTop(*this);
  move(1000, 3000, -1, -1);
  setCaption(caption() + session::g_CaptionSuffix);
  // A reference date that does not parse leaves the calendar on its own date, while the end of the
  // period still receives the text as it is.
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);
  MaskEdBoxDate(1).setText(session::g_RefDate);
  fillControllers();
  const forms::Color strip[] = {forms::RGB(70, 255, 0),  forms::RGB(100, 255, 0), forms::RGB(125, 255, 0),
                                forms::RGB(155, 255, 0), forms::RGB(185, 255, 0), forms::RGB(215, 255, 0),
                                forms::RGB(255, 255, 0), forms::RGB(255, 225, 0), forms::RGB(255, 195, 0),
                                forms::RGB(255, 165, 0), forms::RGB(255, 130, 0), forms::RGB(255, 110, 0),
                                forms::RGB(255, 80, 0)};
  for (int i = 0; i < 13; ++i) LabelA(i).setBackColor(strip[i]);

  // Without the register the window opens with no herd count, title or control number, and Mode
  // keeps its earlier value.
  Lait* reg = milkRegister();
  if (!reg) return;
  // The mode chosen in the register holds until this window closes, whatever the register does.
  Mode = std::max(0, reg->entryMode());
  forms::FlexGrid& grid = reg->Grid2;
  // Row 0 holds the headings, so a grid of 31 rows means 30 cows. Set before any quantity is
  // typed, because the share per cow divides by it.
  TextNb(20).setText(std::to_string(grid.rows() - 1));
  if (Mode != 0) {
    // With one cow at a time there is no average to show. The frame is hidden, but its boxes go on
    // being filled for the save.
    Frame3.setVisible(false);
    grid.setRow(1);
    LabelTitre.setCaption(cowTitle(grid, 1));
  }
  grid.setRow(1);
  grid.setCol(1);
  showCow(1);
}

// " N° contrôle" and " Du" of the cow of row `row`: her current lactation's next control and
// its last control date (its calving for the first control).
void Lait_Saisie::showCow(int row) {
  // Leaves the boxes as they are when the row is outside the selection or the cow has no current
  // lactation.
  Lait* reg = milkRegister();
  if (!reg || row < 1 || row >= reg->Grid2.rows()) return;
  const auto lactation = store::currentLactation(base::trim(reg->Grid2.textMatrix(row, HerdNationalNo)));
  if (!lactation) return;
  TextNb(25).setText(std::to_string(nextControlNo(base::trim(reg->Grid2.textMatrix(row, HerdNationalNo)))));
  // Only the first cow sets the start of the period; for a cow never controlled in this lactation
  // it is her calving date.
  if (row == 1)
    MaskEdBoxDate(0).setText(lactation->LastControlNo != 0 ? lactation->LastControlDate
                                                           : lactation->CalvingDate);
}

void Lait_Saisie::fillControllers() {
  // Clears the pending reload first, so that coming back to the window does not fill the list
  // again for the same change.
  ui::ReloadDone();
  Combo1.clear();
  for (const auto& card : store::listAddressCards(store::HealthContactsBook)) {
    Combo1.addItem(base::trim(card.Title));
    // Keeps the card's record number beside its title; the save itself stores the text of the box.
    Combo1.setItemData(Combo1.newIndex(), card.RecNo);
  }
}

void Lait_Saisie::Form_Activate() {
  // The name must match the one given to OpenForPick, otherwise a controller added there would not
  // appear in the list on return.
  if (ui::ReloadPending("PropTiersSanit")) fillControllers();
}

void Lait_Saisie::NaissanceCommand1_Click(int) { ui::OpenForPick("PropTiersSanit"); }

void Lait_Saisie::Command2_Click() {
  try {
    // If the window cannot be opened, the exception ends here and the entry goes on without a
    // message.
    forms::rt().form("Lait_Aptitudes").Show();
  } catch (const std::exception&) {
  }
}

void Lait_Saisie::TextNb_Change(int index) {
  // The rates apply to each cow as typed, in a group too; only the quantity is shared out.
  if (index >= 1 && index <= 7) {
    TextGris(index).setText(TextNb(index).text());
    return;
  }
  if (index != 0) return;
  if (Mode != 0) {
    TextGris(0).setText(TextNb(0).text());
    return;
  }
  // In a group the tank quantity is divided by the cows and the fraction dropped: 1000 for 30 cows
  // gives 33. A quantity of 20 for 30 cows gives 0, while an empty or zero quantity leaves the
  // share empty.
  const double q = base::val(TextNb(0).text());
  const double n = base::val(TextNb(20).text());
  TextGris(0).setText(q > 0 && n > 0 ? std::to_string(static_cast<long long>(std::floor(q / n))) : "");
}

bool Lait_Saisie::datesMissing() const {
  // A date counts as missing when its text has the numeric value 0, as an empty box does; one
  // missing date is enough.
  return base::val(MaskEdBoxDate(0).text()) == 0 || base::val(MaskEdBoxDate(1).text()) == 0;
}

void Lait_Saisie::TextNb_GotFocus(int index) {
  // Only a warning: the box still takes the focus and accepts typing. The refusal comes in the
  // save.
  if (datesMissing()) forms::MsgBox(DatesMissingText, forms::mb::Critical, DatesMissingTitle);
  ui::FocusColoursIn(TextNb(index));
}

void Lait_Saisie::MaskEdBoxDate_LostFocus(int index) {
  periodBoxLeft(MaskEdBoxDate, index, "Production laitière - Dates Début et Fin");
}

void Lait_Saisie::CommandDate_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Lait_Saisie::MonthView_DateClick(const base::Date& day) {
  // The target is shared by the whole session, so its index is checked against this window's two
  // date boxes before use.
  if (MaskEdBoxDate.exists(session::g_CalendarTarget))
    ui::CalendarFrameDay(Calendar, MaskEdBoxDate(session::g_CalendarTarget), day);
}

void Lait_Saisie::MonthViewCommand_Click() {
  if (MaskEdBoxDate.exists(session::g_CalendarTarget))
    ui::CalendarFrameToday(Calendar, MaskEdBoxDate(session::g_CalendarTarget));
}

void Lait_Saisie::CommandCalend_Click() { ui::CalendarFrameClose(Calendar); }

// ---- "Enregistrer" ------------------------------------------------------------------------------

void Lait_Saisie::Command1_Click() {
  Lait* reg = milkRegister();
  if (!reg) return;
  forms::FlexGrid& grid = reg->Grid2;
  // Empty when no length can be worked out from the two dates; the save then stops with the same
  // message as for missing dates.
  const auto periodDaysOf = periodDays(MaskEdBoxDate(0).text(), MaskEdBoxDate(1).text());
  if (datesMissing() || !periodDaysOf) {
    forms::MsgBox(DatesMissingText, forms::mb::Critical, DatesMissingTitle);
    return;
  }
  // Every whole number is checked before anything is written.
  struct Count {
    int box;
    const char* label;
  };
  constexpr Count counts[] = {
      {25, "N° contrôle"}, {21, "En lactation"}, {22, "Exclues"}, {23, "Jours exclus"}, {24, "Taries"}};
  for (const Count& c : counts) {
    // An empty count is accepted and stored as 0, whereas a text such as 40000 is refused and its
    // box gets the focus.
    if (base::trim(TextNb(c.box).text()).empty() || wholeNumber16(TextNb(c.box).text())) continue;
    forms::MsgBox(std::string(c.label) + " : nombre entier de 0 à 32767 attendu", forms::mb::Critical,
                  "Production laitière - Enregistrement");
    TextNb(c.box).SetFocus();
    return;
  }
  // A group covers rows 1 to the last; otherwise the grid's current row is the one cow to save.
  // The lower limit of 1 keeps the heading row out.
  const int first = Mode == 0 ? 1 : std::max(1, grid.row());
  const int last = Mode == 0 ? grid.rows() - 1 : first;
  // Stops without a message when the selection has no cow or its first row carries no animal
  // number. Past this point the save covers at least one row.
  if (first >= grid.rows() || base::val(grid.textMatrix(first, HerdAnimalNo)) == 0) return;

  // What every cow of the save receives: the period, the figures (the quantity a cow's share of
  // the tank in a group), the controller and the herd counts.
  auto number = [this](int box) { return wholeNumber16(TextNb(box).text()).value_or(0); };
  ControlEntry entry;
  entry.periodStart = MaskEdBoxDate(0).text();
  entry.controlDate = MaskEdBoxDate(1).text();
  entry.periodDays = *periodDaysOf;
  entry.reference = Text1(1).text();
  // Taken from the grey box, not the typed one: with 1000 typed for 30 cows, each record receives
  // 33.
  entry.quantity = TextGris(0).text();
  entry.fatRate = TextGris(1).text();
  entry.proteinRate = TextGris(2).text();
  entry.germs = TextGris(3).text();
  entry.cellCount = TextGris(4).text();
  entry.spores = TextGris(5).text();
  entry.lipolysis = TextGris(6).text();
  entry.inhibitors = TextGris(7).text();
  entry.controller = Combo1.text();
  entry.observation = RichTextBox.text();
  entry.cowsControlled = number(20);
  entry.cowsLactating = number(21);
  entry.cowsExcluded = number(22);
  entry.daysExcluded = number(23);
  entry.cowsDry = number(24);
  // The grid counts in int while the field holds 16 bits, so the number is capped at the field's
  // limit instead of wrapping round.
  entry.animalsInControl = base::saturating<std::int16_t>(grid.rows() - 1);
  // A figure, or a cow's lactation total, too long for its field is refused before any cow is
  // written: the box it comes from is named and gets the focus.
  {
    using M = store::MilkControlRecord;
    // Links each field that can be too long to the box it comes from; -1 stands for the reference
    // box. The quantity box appears three times because the daily yield and the lactation total
    // also derive from it. A field added to firstCutFigure needs its row here, as the lookup below
    // expects a match.
    static constexpr ui::NumberField<M> boxes[] = {{0, &M::Quantity, "Qté lait"},
                                                   {0, &M::DailyYield, "Qté lait"},
                                                   {0, &M::CumulatedQuantity, "Qté lait"},
                                                   {1, &M::FatRate, "TB"},
                                                   {2, &M::ProteinRate, "TP"},
                                                   {3, &M::Germs, "Germes"},
                                                   {4, &M::CellCount, "Cellules"},
                                                   {5, &M::Spores, "Spores"},
                                                   {6, &M::Lipolysis, "Lipolyse"},
                                                   {7, &M::Inhibitors, "Inhib."},
                                                   {-1, &M::Reference, "Référence"}};
    // Each cow is tried because the lactation total differs from one to the next: the same
    // quantity may fit for one cow and be too long for another. The trial record is thrown away.
    for (int r = first; r <= last; ++r) {
      ControlCow cow;
      cow.shownNo = grid.textMatrix(r, HerdNationalNo);
      const auto cut = firstCutFigure(controlRecord(entry, cow));
      if (!cut) continue;
      const auto* b =
          std::find_if(std::begin(boxes), std::end(boxes), [&](const auto& f) { return f.field == cut; });
      forms::MsgBox(std::string(b->name) + " : nombre incorrect", forms::mb::Critical,
                    "Production laitière - Enregistrement");
      ui::FocusIfEnabled(b->box >= 0 ? TextNb(b->box) : Text1(1));
      return;
    }
  }

  // The controls of every cow of the save, written together: all of them or none.
  std::vector<store::MilkControlRecord> controls;
  // All the records are built, with their control numbers worked out, before the first write.
  for (int r = first; r <= last; ++r) {
    const std::string shown = base::trim(grid.textMatrix(r, HerdNationalNo));
    const CowState state = cowState(shown, MaskEdBoxDate(1).text());
    const ControlCow cow{
        grid.textMatrix(r, HerdNationalNo), grid.textMatrix(r, HerdWorkNo), grid.textMatrix(r, HerdName),
        grid.textMatrix(r, HerdLot), grid.textMatrix(r, HerdCalving), grid.textMatrix(r, HerdLactationNo),
        state.age, state.mastitisDate,
        // The first cow takes " N° contrôle"; each other cow of a group her own next control.
        r == 1 || Mode != 0 ? number(25) : nextControlNo(shown)};
    controls.push_back(controlRecord(entry, cow));
  }
  // In the cow by cow modes this keeps the grid on the cow being saved, so a failed write leaves
  // the next attempt on the same one.
  grid.setRow(last);
  // One cow is named, a group counted.
  store::Commit commit(store::SaveWords(
      "le contrôle laitier du " + MaskEdBoxDate(1).text() + " de " +
      (controls.size() > 1 ? std::to_string(controls.size()) + " vaches"
                           : store::animalInWords(controls.front().ShownNationalNo, controls.front().Name))));
  // On failure the window stays open with its figures and its current cow, so the user can try
  // again.
  if (const Recorded done = recordControls(commit, controls); !done.ok()) {
    (void)ui::Saved(commit, done.written, std::string(), "Production laitière - Enregistrement");
    return;
  }

  // A group is finished in one save. Cow by cow, with 4 grid rows, saving row 2 moves on to row 3,
  // and saving row 3 closes the window.
  if (Mode == 0 || last + 1 >= grid.rows()) {
    Unload();
    return;
  }
  const int next = last + 1;
  grid.setRow(next);
  LabelTitre.setCaption("");
  LabelTitre.setCaption(cowTitle(grid, next));
  // Mode 1 empties the quantity and the seven rates for the next cow; the other cow by cow modes
  // empty only the quantity and carry the rates over. The dates, reference, controller and
  // observation stay in every case.
  const int cleared = Mode == 1 ? 7 : 0;
  for (int i = 0; i <= cleared; ++i) {
    TextNb(i).setText("");
    TextGris(i).setText("");
  }
  // The number shown belonged to the cow just saved, and in these modes the save takes it from
  // this box, so it must be replaced by the next cow's own.
  TextNb(25).setText(std::to_string(nextControlNo(base::trim(grid.textMatrix(next, HerdNationalNo)))));
  TextNb(0).SetFocus();
}

FORMS_REGISTER(Lait_Saisie);

}  // namespace milk
