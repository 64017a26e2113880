/*
 * Records one milk aptitude assessment for all the animals selected in Grid2 of the Lait window.
 * Form_Activate fills the list of aptitudes, a click copies one into the locked Text1, and the
 * Valider button checks the boxes and saves one record per animal in a single commit. The window
 * holds no selection of its own, so Lait must be open when the assessment is saved. The default
 * date comes from the session's reference date.
 */
#include "production/lait_aptitudes.h"

#include <exception>
#include <vector>

#include "base/convert.h"
#include "production/lait.h"
#include "production/milk_rules.h"
#include "session/program.h"
#include "store/commit.h"
#include "store/milk_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/field_limit.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/list_window.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace milk {

namespace {

constexpr forms::Color Back = forms::RGB(250, 235, 167);
constexpr forms::Color ListBack = forms::RGB(255, 192, 128);
constexpr forms::Color LabelBack = forms::RGB(254, 250, 224);

}  // namespace

// MaskEdBoxDate, CommandDate and TextNb each get their element 0 here, which the load and the save
// then read by that index.
Lait_Aptitudes::Lait_Aptitudes()
    : forms::Form(FormName),
      Frame(add<forms::Frame>("Frame")),
      List1(add<forms::ListBox>("List1")),
      Command1(add<forms::CommandButton>("Command1")),
      AptitudesFrame1(add<forms::Frame>("AptitudesFrame1")),
      AptitudesLabel1(add<forms::Label>("AptitudesLabel1")),
      AptitudesLabel2(add<forms::Label>("AptitudesLabel2")),
      Text1(add<forms::TextBox>("Text1")),
      AptitudesLabel3(add<forms::Label>("AptitudesLabel3")),
      AptitudesLabel4(add<forms::Label>("AptitudesLabel4")),
      RichTextBox1(add<forms::RichTextBox>("RichTextBox1")),
      AptitudesCommand1(add<forms::CommandButton>("AptitudesCommand1")) {
  setCaption(Title);
  move(0, 0, 9015, 4500);
  setBackColor(Back);
  Frame.setCaption("Aptitudes et Performances");
  Frame.move(120, 120, 3255, 3615);
  Frame.setBackColor(ListBack);
  List1.setContainer(&Frame);
  List1.move(120, 300, 3015, 2595);
  List1.onClick = [this] { List1_Click(); };
  Command1.setContainer(&Frame);
  Command1.setCaption("+");
  Command1.move(120, 3000, 375, 375);
  Command1.onClick = [this] { Command1_Click(); };

  AptitudesFrame1.setCaption("Enregistrement");
  AptitudesFrame1.move(3480, 120, 5295, 3615);
  AptitudesFrame1.setBackColor(Back);
  // Positions count from the frame's corner, not the window's: a label at 120 in a frame placed at
  // 3480 stands at 3600 in the window.
  auto label = [this](forms::Label& l, const char* caption, int top) {
    l.setContainer(&AptitudesFrame1);
    l.setCaption(caption);
    l.setBackColor(LabelBack);
    l.move(120, top, 1215, 255);
  };
  label(AptitudesLabel1, " Date", 360);
  auto& date = MaskEdBoxDate.add(0);
  date.setContainer(&AptitudesFrame1);
  date.move(1440, 330, 1215, 315);
  ui::SetupDateBox(date);
  ui::WireDateBox(date);
  auto& button = CommandDate.add(0);
  button.setContainer(&AptitudesFrame1);
  button.setCaption("...");
  button.move(2700, 330, 315, 315);
  button.onClick = [this] { ui::CalendarFrameOpen(Calendar, 0); };
  label(AptitudesLabel2, " Aptitude", 780);
  Text1.setContainer(&AptitudesFrame1);
  Text1.move(1440, 750, 3615, 315);
  Text1.setBackColor(forms::RGB(224, 224, 224));
  // The box cannot be typed in: its text comes from a click in List1, so the aptitude saved is
  // worded as in the list.
  Text1.locked = true;
  Text1.setTabStop(false);
  label(AptitudesLabel3, " Niveau", 1200);
  auto& level = TextNb.add(0);
  level.setContainer(&AptitudesFrame1);
  level.move(1440, 1170, 735, 315);
  level.setAlignment(forms::Align::Right);
  // Here level refers to a control held by TextNb, so the handlers that capture it remain valid
  // after the constructor returns.
  level.onGotFocus = [&level] { ui::FocusColoursIn(level); };
  level.onLostFocus = [&level] { ui::FocusColoursOut(level); };
  level.onKeyPress = [&level](int& k) { ui::DigitBox(level, k); };
  level.onKeyDown = [&level](int& k, int s) { ui::EnterToTab(level, k, s); };
  label(AptitudesLabel4, " Observation", 1620);
  RichTextBox1.setContainer(&AptitudesFrame1);
  RichTextBox1.move(120, 1920, 4935, 975);
  // The limit is taken from the record's own field, so it follows if the size of Observation
  // changes.
  ui::LimitToField(RichTextBox1, &store::PerformanceRecord::Observation);
  AptitudesCommand1.setContainer(&AptitudesFrame1);
  AptitudesCommand1.setCaption("Valider");
  AptitudesCommand1.setBackColor(forms::RGB(192, 255, 192));
  AptitudesCommand1.move(3840, 3060, 1215, 375);
  AptitudesCommand1.onClick = [this] { AptitudesCommand1_Click(); };

  Calendar = ui::BuildCalendarFrame(*this, 3480, 600);
  ui::WireCalendarFrame(Calendar, MaskEdBoxDate);
}

void Lait_Aptitudes::Form_Load() {
  ui::KeepOnTop(*this);
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);
  MaskEdBoxDate(0).setText(session::g_RefDate);
}

// The list is read again at each activation, so changes made to it meanwhile appear on return.
// Clearing it does not touch Text1, which keeps the aptitude already picked.
void Lait_Aptitudes::Form_Activate() {
  List1.clear();
  for (const auto& item : store::readList(store::MilkAptitudeList)) List1.addItem(item.Label);
}

void Lait_Aptitudes::List1_Click() {
  // An index of -1 means that no line is selected, and the aptitude already in the box is then
  // kept.
  if (List1.listIndex() >= 0) Text1.setText(List1.list(List1.listIndex()));
}

void Lait_Aptitudes::Command1_Click() {
  // An exception raised while opening the list window stops here, and the assessment being filled
  // in stays as it was.
  try {
    ui::OpenListWindow("PropAnimLait");
  } catch (const std::exception&) {
  }
}

void Lait_Aptitudes::AptitudesCommand1_Click() {
  // If the register is not open the result is null, and the save ends without writing, since there
  // is no selection to take animals from.
  auto* reg = dynamic_cast<Lait*>(forms::rt().find(Lait::FormName));
  if (!reg) return;
  // An assessment names its aptitude, picked by a click in the list.
  if (base::trim(Text1.text()).empty()) {
    ui::RefuseSave("Veuillez compléter la fiche (Aptitude)");
    List1.SetFocus();
    return;
  }
  // The level is checked before anything is written.
  std::int16_t level = 0;
  // The level is optional: an empty box is saved as 0, the same as a typed 0.
  if (!base::trim(TextNb(0).text()).empty()) {
    // Digits alone are not enough, as the value must fit the record's 16-bit field: 32767 is
    // accepted, while 40000 is refused and the cursor returns to the box.
    const auto typed = wholeNumber16(TextNb(0).text());
    if (!typed) {
      forms::MsgBox("Le niveau doit être un nombre entier de 0 à 32767", forms::mb::Critical,
                    "Aptitudes Lait - Niveau");
      TextNb(0).SetFocus();
      return;
    }
    level = *typed;
  }
  std::vector<store::PerformanceRecord> set;
  const forms::FlexGrid& grid = reg->Grid2;
  // Row 0 holds the titles, so a grid of 4 rows gives at most 3 records. They share the date,
  // aptitude, level and observation and differ only by the national number from column 1.
  for (int r = 1; r < grid.rows(); ++r) {
    if (base::trim(grid.textMatrix(r, 1)).empty()) continue;  // the empty row of an empty selection
    store::PerformanceRecord p;
    p.ShownNationalNo = grid.textMatrix(r, 1);
    p.Kind = store::PerformanceKindMilkAptitude;
    p.Date = MaskEdBoxDate(0).text();
    p.Aptitude = Text1.text();
    p.Level = level;
    p.Observation = RichTextBox1.text();
    set.push_back(std::move(p));
  }
  // With no animal selected nothing is written and no message appears.
  if (set.empty()) return;
  // The set and its counter, one save.
  const store::SaveWords words("l'aptitude laitière « " + base::trim(Text1.text()) + " » du " +
                               MaskEdBoxDate(0).text() + " (" + std::to_string(set.size()) +
                               (set.size() > 1 ? " vaches)" : " vache)"));
  (void)ui::SavedWhole(
      words, [&](store::Commit& commit) { return store::appendPerformances(commit, set).written; }, {},
      "Aptitudes Lait");
}

FORMS_REGISTER(Lait_Aptitudes);

}  // namespace milk
