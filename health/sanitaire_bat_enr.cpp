/*
 * Builds the entry window in its constructor, takes a building, an intervention, a date, a cost
 * and an observation, and appends them as one record. Loading sets the starting date, and each
 * activation reads both pick lists again. A double click copies a list line into a greyed box, and
 * the save reads those boxes, not the list selections. Saving checks the two picks, then the cost,
 * then writes, and the window unloads once the write has succeeded.
 */
#include "health/sanitaire_bat_enr.h"

#include "base/convert.h"
#include "session/program.h"
#include "store/address_books.h"
#include "store/building_sanitation.h"
#include "store/health_records.h"
#include "store/records.h"
#include "ui/date_box.h"
#include "ui/field_limit.h"
#include "ui/focus_colours.h"
#include "ui/input_boxes.h"
#include "ui/list_window.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/shared_window.h"

namespace health {

namespace {

constexpr forms::Color WindowBack = forms::RGB(179, 200, 227);
constexpr forms::Color FrameBack = forms::RGB(0, 130, 190);
constexpr forms::Color LabelBack = forms::RGB(0, 0, 128);
constexpr forms::Color Grey = forms::RGB(224, 224, 224);
constexpr const char* InterventionsList = "Propos/Sanitaire/Batiments.fic";

// Gives a caption the look shared by the window's labels, white on dark blue.
void label(forms::Label& l, const char* caption) {
  l.setCaption(caption);
  l.setBackColor(LabelBack);
  l.setForeColor(forms::RGB(255, 255, 255));
}

}  // namespace

Sanitaire_Bat_Enr::Sanitaire_Bat_Enr()
    : forms::Form(FormName),
      Frame1(add<forms::Frame>("Frame1")),
      List1(add<forms::ListBox>("List1")),
      Command1(add<forms::CommandButton>("Command1")),
      Frame2(add<forms::Frame>("Frame2")),
      List2(add<forms::ListBox>("List2")),
      Command2(add<forms::CommandButton>("Command2")),
      Label3(add<forms::Label>("Label3")),
      Command3(add<forms::CommandButton>("Command3")),
      Label2(add<forms::Label>("Label2")),
      RichTextBox(add<forms::RichTextBox>("RichTextBox")) {
  setCaption("Kelvane - TELMARO - Interventions sanitaires sur les bâtiments");
  setBackColor(WindowBack);
  move(0, 0, 7815, 5415);

  forms::Frame* frames[] = {&Frame1, &Frame2};
  forms::ListBox* lists[] = {&List1, &List2};
  forms::CommandButton* plus[] = {&Command1, &Command2};
  const char* frameCaptions[] = {"Bâtiments", "Interventions"};
  // Index 0 is the building and 1 the intervention, here and in Label1 and TextGris, which the
  // double-click handlers and the save rely on. The step of 3840 puts the columns at 120 and 3960,
  // leaving 225 between frames 3615 wide.
  for (int i = 0; i < 2; ++i) {
    auto& f = *frames[i];
    f.setCaption(frameCaptions[i]);
    f.setBackColor(FrameBack);
    f.setForeColor(forms::RGB(255, 255, 255));
    f.move(120 + 3840 * i, 120, 3615, 2295);
    // Once a control is inside the frame its position counts from the frame's corner, so both
    // passes use the same figures: the button ends at 3180 + 315 = 3495, within the 3615 of the
    // frame.
    lists[i]->setContainer(&f);
    lists[i]->move(120, 300, 3015, 1860);
    plus[i]->setContainer(&f);
    plus[i]->setCaption("+");
    plus[i]->setFontBold(true);
    plus[i]->setBackColor(Grey);
    plus[i]->move(3180, 1860, 315, 315);
    auto& l = Label1.add(i);
    label(l, i == 0 ? "Bâtiment" : "Intervention");
    l.move(120 + 3840 * i, 2520, 3615, 255);
    auto& g = TextGris.add(i);
    g.move(120 + 3840 * i, 2820, 3615, 315);
    g.setBackColor(Grey);
    // Nothing can be typed here, so the text comes from a double click in the list above and
    // matches one of its lines.
    g.setEnabled(false);
  }
  // Sorting changes the order of the lines but not the pick, which is copied as text and not kept
  // as a position.
  List1.sorted = true;
  List1.onDblClick = [this] { List1_DblClick(); };
  List2.onDblClick = [this] { List2_DblClick(); };
  Command1.onClick = [this] { Command1_Click(); };
  Command2.onClick = [this] { Command2_Click(); };

  auto& dateLabel = Label1.add(2);
  label(dateLabel, "Date");
  dateLabel.move(120, 3300, 735, 315);
  // The window's one date box has index 0. The calendar button hands over the same index, which
  // tells the calendar frame which box it serves.
  auto& date = MaskEdBoxDate.add(0);
  date.move(960, 3300, 1215, 315);
  ui::SetupDateBox(date);
  ui::WireDateBox(date);
  auto& dateButton = CommandDate.add(0);
  dateButton.setCaption("...");
  dateButton.move(2220, 3300, 315, 315);
  dateButton.onClick = [this] { CommandDate_Click(0); };

  label(Label3, "Coût");
  Label3.move(120, 3780, 735, 315);
  auto& cost = TextNb.add(0);
  cost.move(960, 3780, 1215, 315);
  // The limit comes from the record's own field, so a change of its length is followed here. The
  // save still checks the length before writing.
  ui::LimitToField(cost, &store::BatimentsRecord::Cost);
  cost.onGotFocus = [this] { TextNb_GotFocus(0); };
  cost.onLostFocus = [this] { TextNb_LostFocus(0); };
  cost.onKeyDown = [this](int& k, int s) { TextNb_KeyDown(0, k, s); };
  cost.onKeyPress = [this](int& k) { TextNb_KeyPress(0, k); };
  Command3.setCaption("Enregistrer");
  Command3.move(2280, 3720, 1335, 435);
  Command3.onClick = [this] { Command3_Click(); };

  label(Label2, "Observation");
  Label2.move(3960, 3300, 3615, 255);
  RichTextBox.move(3960, 3600, 3615, 1575);
  ui::LimitToField(RichTextBox, &store::BatimentsRecord::Observation);

  // The calendar is wired after the date box has been added to the array it receives, and built
  // before the tab order below uses its controls.
  Calendar = ui::BuildCalendarFrame(*this, 1800, 1200);
  ui::WireCalendarFrame(Calendar, MaskEdBoxDate);

  // The window opens in the interventions list. Enter leaves the date for "Enregistrer" and the
  // cost for the observation; the calendar's controls are stops only while it is shown, and its
  // button comes last.
  setTabOrder({&List2, &Command2, &List1, &Command1, &date, &Command3, &cost, &RichTextBox, Calendar.view,
               Calendar.today, Calendar.close, &dateButton});
}

// Keeps the window's horizontal place and moves it down to 5000. The calendar follows the
// reference date if that can be parsed, while the box receives its text in either case.
void Sanitaire_Bat_Enr::Form_Load() {
  ui::KeepOnTop(*this);
  move(left(), 5000);
  if (const auto ref = base::parseDate(session::g_RefDate)) Calendar.view->setValue(*ref);
  MaskEdBoxDate(0).setText(session::g_RefDate);
}

// Runs again at each activation, so lines changed in the list windows opened by the "+" buttons
// can appear. The lists are cleared first, or their lines would double. The greyed boxes are left
// alone, so picks already made survive.
void Sanitaire_Bat_Enr::Form_Activate() {
  List2.clear();
  for (const auto& item : store::readList(InterventionsList)) List2.addItem(item.Label);
  List1.clear();
  for (const auto& card : store::listAddressCards(store::BuildingsBook)) List1.addItem(card.Title);
}

void Sanitaire_Bat_Enr::List1_DblClick() {
  // The index is -1 when no line is selected, and the earlier pick then stays.
  if (List1.listIndex() >= 0) TextGris(0).setText(List1.list(List1.listIndex()));
}

void Sanitaire_Bat_Enr::List2_DblClick() {
  if (List2.listIndex() >= 0) TextGris(1).setText(List2.list(List2.listIndex()));
}

void Sanitaire_Bat_Enr::Command1_Click() { ui::OpenListWindow("PropExplBat"); }

void Sanitaire_Bat_Enr::Command2_Click() { ui::OpenListWindow("PropSanitBatiments"); }

// Each refusal returns before anything is written and leaves the window as it was filled in.
void Sanitaire_Bat_Enr::Command3_Click() {
  // A record names its building and its intervention: a save before both are picked (by a double
  // click in their lists) is refused, the list to pick from taking the focus.
  struct Pick {
    forms::ListBox& list;
    const char* refusal;
  };
  // The order must match the indexes of TextGris, as the loop below pairs them by i. With both
  // boxes empty, the building is asked for first and the intervention at the next attempt.
  const Pick picks[] = {{List1, "Veuillez compléter la fiche (Bâtiment)"},
                        {List2, "Veuillez compléter la fiche (Intervention)"}};
  for (int i = 0; i < 2; ++i) {
    // A text made of blanks counts as no pick.
    if (!base::trim(TextGris(i).text()).empty()) continue;
    ui::RefuseSave(picks[i].refusal);
    picks[i].list.SetFocus();
    return;
  }
  store::BatimentsRecord r;
  r.Building = TextGris(0).text();
  r.Intervention = TextGris(1).text();
  r.Date = MaskEdBoxDate(0).text();
  r.Cost = TextNb(0).text();
  r.Observation = RichTextBox.text();
  // A cost too long for its field is refused rather than stored cut.
  if (!store::fitsField(&store::BatimentsRecord::Cost, r.Cost)) {
    forms::MsgBox("Coût - Nombre incorrect", forms::mb::Critical);
    TextNb(0).SetFocus();
    return;
  }
  // A failed write is said and the window stays open with what was typed.
  const store::SaveWords words("l'intervention « " + base::trim(r.Intervention) + " » du bâtiment « " +
                               base::trim(r.Building) + " » du " + r.Date);
  if (!ui::SavedWhole(words, [&](store::Commit& c) { return store::appendBuildingSanitation(c, r); })) return;
  // Reached after a successful write. The list window reloads when it is next activated and then
  // shows the new record.
  Unload();
}

void Sanitaire_Bat_Enr::CommandDate_Click(int index) { ui::CalendarFrameOpen(Calendar, index); }

void Sanitaire_Bat_Enr::TextNb_GotFocus(int index) { ui::FocusColoursIn(TextNb(index)); }

void Sanitaire_Bat_Enr::TextNb_LostFocus(int index) { ui::FocusColoursOut(TextNb(index)); }

// The key code is passed by reference, so the helper can change the key as well as read it.
void Sanitaire_Bat_Enr::TextNb_KeyDown(int index, int& keyCode, int shift) {
  ui::EnterToTab(TextNb(index), keyCode, shift);
}

void Sanitaire_Bat_Enr::TextNb_KeyPress(int index, int& keyAscii) { ui::DigitBox(TextNb(index), keyAscii); }

// Registers the window under its form name, by which the building list's menu finds and shows it.
FORMS_REGISTER(Sanitaire_Bat_Enr);

}  // namespace health
