/*
 * Holds two windows that each drive a name list through a ui::ListEditor, with opposite rules for
 * saving. The farm sheet reads its identity values into boxes, lets the user change them and the
 * list of people in memory, and writes both in one commit from Command0_Click, then closes. The
 * crop window has no such final step: it compares its list before and after an action, writes it
 * when it differs, and writes once more on closing. In both, the mouse, double-click and key
 * handlers simply pass the event to the editor.
 */
#include "propositions/prop_expl_admin.h"

#include <vector>

#include "base/convert.h"
#include "ui/list_window.h"
#include "session/program.h"
#include "store/files.h"
#include "store/farm_identity.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

constexpr const char* WorkersFile = "Propos/Admin/ExplInter.fic";
constexpr const char* CropsFile = "Propos/Admin/Cultures.fic";

constexpr Color WindowBack = RGB(255, 192, 128);
constexpr Color LabelBack = RGB(255, 128, 0);
constexpr Color White = RGB(255, 255, 255);

struct IdentityBox {
  const char* label;
  int maxLength;
  bool digits;  // digits and blanks only
};
// The order is that of the values in the identity file: entry i gives the caption, length and key
// filter of box i, which is read from and written to value i. Moving a line here would put a
// caption on another value.
constexpr IdentityBox kBoxes[17] = {
    {" Intitulé", 40, false},    {" N° exploitation", 10, false},
    {" Responsable", 40, false}, {" Adresse", 40, false},
    {" Code postal", 5, true},   {" Ville", 40, false},
    {" Tél 1", 15, true},        {" Tél 2", 15, true},
    {" Mobile", 15, true},       {" Fax", 15, true},
    {" Courriel", 30, false},    {" EDE 1", 15, false},
    {" EDE 2", 15, true},        {" Note 1", 40, false},
    {" Note 2", 40, false},      {" Note 3", 40, false},
    {" Note 4", 40, false},
};

// The list files hold their records with four zero bytes as the code.
ui::ListEditor::Setup listSetup(const char* file) {
  // Shared by both windows, so the people and the crops are stored in the same form. The explicit
  // length of 4 is needed: a plain "\0" literal converted to std::string would stop at the first
  // zero and give an empty code.
  return ui::ListEditor::Setup(file).numberedByPlace().withCodeOnFile(std::string(4, '\0'));
}

}  // namespace

PropExplAdmin::PropExplAdmin()
    : Form(FormName),
      Frame1(add<Frame>("Frame1")),
      PropTiersLabel1(*this, "PropTiersLabel1"),
      Text(*this, "Text"),
      RichText(add<RichTextBox>("RichText")),
      Command2(add<CommandButton>("Command2")),
      LabelPlan(add<Label>("LabelPlan")),
      Command0(add<CommandButton>("Command0")),
      Frame2(add<Frame>("Frame2")),
      List1(add<ListBox>("List1")),
      Label1(add<Label>("Label1")),
      Text1(add<TextBox>("Text1")),
      Command1(add<CommandButton>("Command1")),
      editor_(*this, List1, Text1, listSetup(WorkersFile)) {
  setCaption("Kelvane - TELMARO - Fiche d'exploitation");
  move(600, 600, 12780, 7500);
  maxButton = false;
  setBackColor(WindowBack);

  Frame1.setCaption("Exploitation");
  Frame1.move(120, 60, 8580, 6900);
  Frame1.setBackColor(WindowBack);
  Frame1.setFontBold(true);
  const auto label = [this](int i, const char* text) -> Label& {
    Label& l = PropTiersLabel1.add(i);
    l.setContainer(&Frame1);
    l.setCaption(text);
    l.setBackColor(LabelBack);
    l.setForeColor(White);
    l.setFontBold(true);
    return l;
  };
  // Box 8 is the last of the left column, at top 300 + 8 * 420 = 3660. Box 9 restarts at row 0,
  // top 300, in the right column, and box 16 ends there at row 7, top 3240. A left box starts at
  // 120 + 1700 + 60 = 1880 and ends at 4700, just short of the right labels at 4800.
  for (int i = 0; i < 17; ++i) {
    // Values 1 to 9 in the left column, 10 to 17 in the right one.
    const bool left = i < 9;
    const int row = left ? i : i - 9;
    const int top = 300 + row * 420;
    const int labelLeft = left ? 120 : 4800, labelWidth = left ? 1700 : 1100;
    label(i, kBoxes[i].label).move(labelLeft, top + 30, labelWidth, 255);
    TextBox& t = Text.add(i);
    t.setContainer(&Frame1);
    t.maxLength = kBoxes[i].maxLength;
    t.move(labelLeft + labelWidth + 60, top, left ? 2820 : 2520, 315);
    t.setTabIndex(i);
    // Capturing the reference t binds the handler to the box itself, so it stays valid after this
    // turn of the loop. The index i is a local number and has to be copied.
    t.onGotFocus = [&t] { ui::FocusColoursIn(t); };
    t.onLostFocus = [&t] { ui::FocusColoursOut(t); };
    t.onKeyDown = [&t](int& k, int s) { ui::EnterToTab(t, k, s); };
    t.onKeyPress = [this, i](int& k) { Text_KeyPress(i, k); };
  }
  // Index 17 continues the label array after the 17 boxes, matching the place of the remarks in
  // the file's values.
  label(17, " Obs").move(120, 4140, 600, 255);
  RichText.setContainer(&Frame1);
  RichText.move(780, 4110, 7620, 1800);
  RichText.setTabIndex(17);
  Command2.setContainer(&Frame1);
  Command2.setCaption("Plan");
  Command2.move(780, 6120, 1000, 375);
  LabelPlan.setContainer(&Frame1);
  LabelPlan.move(1860, 6180, 255, 255);
  LabelPlan.setBackColor(White);
  Command0.setContainer(&Frame1);
  Command0.setCaption("Enregistrer");
  Command0.move(7050, 6120, 1350, 375);
  Command0.setTabIndex(18);

  Frame2.setCaption("Intervenants");
  Frame2.move(8820, 60, 3780, 6900);
  Frame2.setBackColor(WindowBack);
  Frame2.setFontBold(true);
  List1.setContainer(&Frame2);
  List1.move(120, 300, 3540, 5100);
  Label1.setContainer(&Frame2);
  Label1.setCaption(" Nom");
  Label1.setBackColor(LabelBack);
  Label1.setForeColor(White);
  Label1.setFontBold(true);
  Label1.move(120, 5610, 600, 255);
  Text1.setContainer(&Frame2);
  Text1.maxLength = 30;
  Text1.move(780, 5580, 2880, 315);
  Command1.setContainer(&Frame2);
  Command1.setCaption("OK");
  Command1.move(2640, 6120, 1020, 375);

  Command0.onClick = [this] { Command0_Click(); };
  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text1.onGotFocus = [this] { ui::FocusColoursIn(Text1); };
  Text1.onLostFocus = [this] { ui::FocusColoursOut(Text1); };
  Text1.onKeyDown = [this](int& k, int s) { ui::EnterToTab(Text1, k, s); };
}

void PropExplAdmin::Form_Load() {
  ui::KeepOnTop(*this);
  setCaption(caption() + session::g_CaptionSuffix);
  const auto values = store::readValues(store::FarmIdentityFile, store::FarmIdentityValues);
  // Values 0 to 16 go to the boxes, 17 to the remarks and 18 to plan_. Command0_Click must push
  // them back in this same order, or the next load would show them in the wrong places.
  for (int i = 0; i < 17; ++i) Text(i).setText(values[static_cast<std::size_t>(i)].text);
  RichText.setText(values[17].text);
  plan_ = values[18].text;
  // The small square is the sole sign of a plan in this window: red when the stored text holds
  // something, white when it is empty or blank.
  LabelPlan.setBackColor(base::trim(plan_).empty() ? White : RGB(255, 0, 0));
  editor_.load();
}

void PropExplAdmin::Text_KeyPress(int index, int& keyAscii) {
  if (!kBoxes[index].digits) return;
  const bool passes =
      (keyAscii >= '0' && keyAscii <= '9') || keyAscii == ' ' || keyAscii == 13 || keyAscii == 8;
  // keyAscii is a reference, and setting it to 0 cancels the key. In a digits box "7" passes and
  // "a" is dropped; 13 (Enter) and 8 (Backspace) pass too, so that the box can still be left and
  // corrected. Pasted text does not come through this test as a whole.
  if (!passes) keyAscii = 0;
}

// Collects the 19 values, then writes them and the list of people through one commit. Each step
// returns on failure, so Unload is reached only when the three have succeeded; otherwise the
// window stays open with the entries still in it.
void PropExplAdmin::Command0_Click() {
  std::vector<store::Value> values;
  values.reserve(store::FarmIdentityValues);
  for (int i = 0; i < 17; ++i) values.push_back(store::Value::string(Text(i).text()));
  values.push_back(store::Value::string(RichText.text()));
  // The plan has no box here: it goes back as it was read.
  values.push_back(store::Value::string(plan_));
  // The identity and its list of people, as one save.
  const std::string farm = base::trim(Text(0).text());
  store::Commit commit(store::SaveWords(farm.empty() ? "la fiche d'exploitation"
                                                     : "la fiche d'exploitation « " + farm + " »"));
  commit.keepAhead({store::FarmIdentityFile, WorkersFile});  // both kept in one journal write
  if (!ui::Saved(commit, commit.writeValues(store::FarmIdentityFile, values))) return;
  if (!ui::Saved(commit, editor_.write(commit))) return;
  if (!ui::Saved(commit, commit.finish())) return;
  Unload();
}

// Changes the list on screen without writing it: the people reach their file through
// editor_.write(commit) in Command0_Click. Closing the window without that button drops the
// change.
void PropExplAdmin::Command1_Click() { editor_.saveLabel(); }
void PropExplAdmin::List1_MouseDown() { editor_.press(); }
void PropExplAdmin::List1_DblClick() {
  editor_.edit([this](int sel) { Text1.setText(base::trim(List1.list(sel))); });
}
void PropExplAdmin::List1_KeyDown(int& keyCode) { editor_.keyDown(keyCode); }

// ---- the crop list ---------------------------------------------------------------------------

PropExplCultures::PropExplCultures()
    : Form(FormName),
      List1(add<ListBox>("List1")),
      Label1(add<Label>("Label1")),
      Text1(add<TextBox>("Text1")),
      Command1(add<CommandButton>("Command1")),
      editor_(*this, List1, Text1, listSetup(CropsFile)) {
  setCaption("Prairies et Cultures fourragères");
  move(9000, 1500, 5400, 5700);
  maxButton = false;
  setBackColor(WindowBack);
  List1.move(120, 120, 5040, 3900);
  Label1.setCaption(" Intitulé");
  Label1.setBackColor(LabelBack);
  Label1.setForeColor(White);
  Label1.setFontBold(true);
  Label1.move(120, 4230, 900, 255);
  Text1.maxLength = 30;
  Text1.move(1080, 4200, 4080, 315);
  Command1.setCaption("Enregistrer");
  Command1.move(3810, 4680, 1350, 375);
  // The text box comes first and the button next, so a name can be typed and confirmed from the
  // keyboard before the list is reached.
  Text1.setTabIndex(0);
  Command1.setTabIndex(1);
  List1.setTabIndex(2);

  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text1.onGotFocus = [this] { ui::FocusColoursIn(Text1); };
  Text1.onLostFocus = [this] { ui::FocusColoursOut(Text1); };
  Text1.onKeyDown = [this](int& k, int s) { ui::EnterToTab(Text1, k, s); };
}

void PropExplCultures::Form_Load() {
  ui::KeepOnTop(*this);
  editor_.load();
}

void PropExplCultures::Form_Unload(int&) {
  (void)editor_.write();  // a failure is said; the window closes all the same
  ui::RestoreOnClose(ui::AnimalListSet(), FormName);
}

void PropExplCultures::Command1_Click() {
  // The list is written after every accepted change, so that leaving the program from the main
  // window loses nothing. An addition may close the window (pick mode), which writes it again.
  const int before = List1.listCount();
  // The texts are copied before saveLabel, since a renamed crop leaves the count unchanged. With 8
  // crops, an addition gives 9, while a correction still gives 8 and shows up in the comparison of
  // the texts alone.
  const std::vector<std::string> was = ui::ItemsOf(List1);
  if (!editor_.saveLabel()) return;
  // isLoaded has to be tested first: when the addition has closed the window, the short-circuit
  // keeps List1 from being read after that.
  if (rt().isLoaded(FormName) && (List1.listCount() != before || ui::ItemsOf(List1) != was))
    (void)editor_.write();
}
void PropExplCultures::List1_MouseDown() { editor_.press(); }
void PropExplCultures::List1_DblClick() {
  editor_.edit([this](int sel) { Text1.setText(base::trim(List1.list(sel))); });
}
// A key changes the file only if it removed a row, as when 8 crops become 7. Arrows and a refused
// deletion leave the count equal and cause no write.
void PropExplCultures::List1_KeyDown(int& keyCode) {
  const int before = List1.listCount();
  editor_.keyDown(keyCode);
  if (List1.listCount() != before) (void)editor_.write();
}

FORMS_REGISTER(PropExplAdmin);
FORMS_REGISTER(PropExplCultures);

}  // namespace propositions
