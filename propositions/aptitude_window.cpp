/*
 * Edits a list of aptitudes beside a set of whole-number settings. The base class hands the list
 * to a ListEditor and links each number box to a position in the value file, while PropAnimLait
 * supplies the boxes, their installed values and a lower bound of 10. Form_Load reads the list and
 * the values; Form_Unload writes both through writeOnClose in a single commit. The values noted at
 * opening serve at closing for a box left below the bound.
 */
#include "propositions/aptitude_window.h"

#include "propositions/list_logic.h"
#include "ui/list_window.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/milk_records.h"
#include "store/records.h"
#include "ui/save_failure.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

// valueBoxes and installedValues run in parallel: position i of the value file is shown in box
// valueBoxes[i] and falls back on installedValues[i]. They must have the same length, as
// loadValues reads both by the same position.
AptitudeWindow::AptitudeWindow(const char* formName, const char* aptitudeFile, const char* valueFile,
                               std::vector<int> valueBoxes, std::vector<int> installedValues)
    : Form(formName),
      PropReproFrame(add<Frame>("PropReproFrame")),
      PropCroissFrame(add<Frame>("PropCroissFrame")),
      PropPerfFrame(add<Frame>("PropPerfFrame")),
      List1(add<ListBox>("List1")),
      PropPerfLabel(add<Label>("PropPerfLabel")),
      Text1(add<TextBox>("Text1")),
      Command1(add<CommandButton>("Command1")),
      TextInteger(*this, "TextInteger"),
      aptitudeFile_(aptitudeFile),
      valueFile_(valueFile),
      valueBoxes_(std::move(valueBoxes)),
      installedValues_(std::move(installedValues)),
      editor_(*this, List1, Text1,
              ui::ListEditor::Setup(aptitudeFile)
                  .officialItems(false, ui::ListEditor::Official::Free)
                  .withCodeOnFile("    ")) {
  maxButton = false;
  PropReproFrame.setCaption("Reproduction");
  PropPerfFrame.setCaption("Aptitudes et Performances");
  List1.setContainer(&PropPerfFrame);
  PropPerfLabel.setContainer(&PropPerfFrame);
  PropPerfLabel.setCaption(" Intitulé");
  Text1.setContainer(&PropPerfFrame);
  Text1.maxLength = 30;
  Command1.setContainer(&PropPerfFrame);
  Command1.setCaption("Enregistrer");

  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text1.onGotFocus = [this] { ui::FocusColoursIn(Text1); };
  Text1.onLostFocus = [this] { ui::FocusColoursOut(Text1); };
  Text1.onKeyDown = [this](int& k, int s) { Text1_KeyDown(k, s); };
  Text1.onKeyPress = [this](int& k) { Text1_KeyPress(k); };
}

// A derived window must create a box for every index it gave in valueBoxes before the values are
// loaded. The limit on length is in characters, so 3 allows up to 999.
TextBox& AptitudeWindow::addValueBox(int index, Control& frame, int left, int top, int maxLength) {
  TextBox& b = TextInteger.add(index);
  b.setContainer(&frame);
  b.move(left, top, 615, 315);
  b.maxLength = maxLength;
  b.setAlignment(Align::Right);
  b.onGotFocus = [&b] { ui::FocusColoursIn(b); };
  b.onKeyDown = [this, index](int& k, int s) { TextInteger_KeyDown(index, k, s); };
  b.onKeyPress = [this, index](int& k) { TextInteger_KeyPress(index, k); };
  b.onLostFocus = [this, index] {
    // The colours go out first, because the check that follows may give the focus back to this
    // box, which must then keep its focus colours.
    ui::FocusColoursOut(TextInteger(index));
    TextInteger_LostFocus(index);
  };
  return b;
}

Label& AptitudeWindow::addLabel(const std::string& name, const std::string& caption, Control& frame, int left,
                                int top, int width) {
  Label& l = add<Label>(name);
  l.setContainer(&frame);
  l.setCaption(caption);
  l.move(left, top, width, 255);
  return l;
}

// ---- the aptitude list ----------------------------------------------------------------------

void AptitudeWindow::loadAptitudes() { editor_.load(); }

void AptitudeWindow::Command1_Click() {
  // An official item is turned away before its label can be saved.
  if (editor_.refusedAsOfficial()) return;
  editor_.saveLabel();
}

void AptitudeWindow::List1_MouseDown() { editor_.press(); }

void AptitudeWindow::List1_DblClick() {
  editor_.edit([this](int sel) { Text1.setText(base::trim(List1.list(sel))); });
}

void AptitudeWindow::List1_KeyDown(int& keyCode) { editor_.keyDown(keyCode); }

void AptitudeWindow::Text1_KeyDown(int& keyCode, int shift) {
  ui::EnterToTab(Text1, keyCode, shift);
  // Tells the key press that follows that it belongs to an erasure.
  if (ui::IsEraseKey(keyCode)) EnEffacement = -1;
}

void AptitudeWindow::Text1_KeyPress(int& keyAscii) {
  // The press after an erase key clears the flag and passes as it is, except Return, which is
  // swallowed without saving the label.
  if (EnEffacement == -1) {
    EnEffacement = 0;
    if (keyAscii == key::Return) keyAscii = 0;
    return;
  }
  if (keyAscii == key::Return) {
    keyAscii = 0;
    Command1_Click();
  }
}

// ---- value boxes ----------------------------------------------------------------------------

void AptitudeWindow::TextInteger_KeyDown(int index, int& keyCode, int shift) {
  ui::EnterToTab(TextInteger(index), keyCode, shift);
  // An erase key empties the whole box, not one character.
  if (ui::IsEraseKey(keyCode)) TextInteger(index).setText("");
}

// Only digits get through; another character empties the box, so "28" followed by a letter leaves
// nothing. Return first asks valueBoxAccepts and then acts like the save button, which concerns
// the aptitude label; the numbers themselves are written when the window closes.
void AptitudeWindow::TextInteger_KeyPress(int index, int& keyAscii) {
  if (EnEffacement == -1) {
    EnEffacement = 0;
    return;
  }
  if (keyAscii == key::Return) {
    keyAscii = 0;
    if (valueBoxAccepts(index)) Command1_Click();
    return;
  }
  if (keyAscii >= '0' && keyAscii <= '9') return;
  keyAscii = 0;
  TextInteger(index).setText("");
}

void AptitudeWindow::loadValues() {
  std::size_t found = 0;
  // found tells how many values the file really gave. For the milk window, a file with six values
  // leaves the last two boxes on their installed 305 and 20.
  const auto values = store::readValues(valueFile_, valueBoxes_.size(), &found);
  valuesAtOpening_.clear();
  for (std::size_t i = 0; i < valueBoxes_.size(); ++i) {
    // A value the file lacks reads as the installed one.
    const double v = i < found && !base::trim(values[i].text).empty()
                         ? values[i].asNumber()
                         : static_cast<double>(installedValues_[i]);
    valuesAtOpening_.push_back(base::roundEven(v));
    TextInteger(valueBoxes_[i]).setText(ui::IntegerText(v));
  }
}

// Takes the position in the value file, not the box's index. It is virtual so that a window can
// replace an unacceptable entry before it is written.
std::int64_t AptitudeWindow::valueToStore(std::size_t position) {
  return base::roundEven(base::val(TextInteger(valueBoxes_[position]).text()));
}

// Saves the list, the values and whatever the caller adds through more, all in one commit. Files
// that more writes must be named in moreFiles so that they are kept ahead with the others. Each
// step runs only if the one before succeeded, and finish is reached only when all have.
void AptitudeWindow::writeOnClose(const store::SaveWords& words,
                                  const std::function<store::WriteResult(store::Commit&)>& more,
                                  const std::vector<std::string>& moreFiles) {
  std::vector<store::Value> line;
  // The numbers are written in the order of valueBoxes, the order loadValues reads them in.
  for (std::size_t i = 0; i < valueBoxes_.size(); ++i)
    line.push_back(store::Value::number(static_cast<double>(valueToStore(i))));
  store::Commit commit(words);
  if (!ui::Saved(commit, commit.refusal())) return;
  // Every file the save replaces, kept in one journal write.
  std::vector<std::string> files{aptitudeFile_, valueFile_};
  files.insert(files.end(), moreFiles.begin(), moreFiles.end());
  commit.keepAhead(files);
  if (!ui::Saved(commit, editor_.write(commit))) return;
  if (!ui::Saved(commit, commit.writeValues(valueFile_, line))) return;
  if (more && !ui::Saved(commit, more(commit))) return;
  (void)ui::Saved(commit, commit.finish());
}

// ---- milk ------------------------------------------------------------------------------------

PropAnimLait::PropAnimLait()
    : AptitudeWindow(FormName, store::MilkAptitudeList, "Propos/Animaux/PropLait.fic",
                     {0, 1, 2, 3, 4, 5, 6, 7}, {280, 330, 15, 200, 400, 800, 305, 20}) {
  setCaption("Kelvane - TELMARO - Production Lait");
  move(10845, 3825, 4380, 6870);
  PropCroissFrame.setCaption("Lait");
  PropReproFrame.move(60, 60, 4260, 1515);
  PropCroissFrame.move(60, 1635, 4260, 1155);
  PropPerfFrame.move(60, 2850, 4260, 3960);

  addLabel("Label1", " Durée gestation", PropReproFrame, 120, 330, 1455);
  addValueBox(0, PropReproFrame, 1620, 300, 3);
  addLabel("Label2", " I V V", PropReproFrame, 2400, 330, 675);
  addValueBox(1, PropReproFrame, 3120, 300, 3);
  addLabel("Label3", " Age repro (mois)", PropReproFrame, 120, 720, 1455);
  addValueBox(2, PropReproFrame, 1620, 690, 2);
  addLabel("Label4", " Retour chaleurs", PropReproFrame, 120, 1110, 1455);
  // Stored last in the value file, with 20 installed, though it stands with the first three boxes
  // on screen.
  addValueBox(7, PropReproFrame, 1620, 1080, 2);
  addLabel("Label5", " jours", PropReproFrame, 2280, 1110, 600);

  addLabel("Label6", " Seuils cellules (x 1000)", PropCroissFrame, 120, 330, 1995);
  addValueBox(3, PropCroissFrame, 2160, 300, 3);
  addValueBox(4, PropCroissFrame, 2820, 300, 3);
  addValueBox(5, PropCroissFrame, 3480, 300, 3);
  addLabel("Label7", " Durée lactation moyenne", PropCroissFrame, 120, 720, 1995);
  addValueBox(6, PropCroissFrame, 2160, 690, 3);

  List1.move(120, 270, 2730, 2880);
  Command1.move(2940, 2730, 1215, 420);
  PropPerfLabel.move(120, 3330, 795, 255);
  Text1.move(960, 3300, 3195, 315);

  int tab = 0;
  // Follows the screen and not the numbering, so box 7 comes straight after box 2.
  for (int i : {0, 1, 2, 7, 3, 4, 5, 6}) TextInteger(i).setTabIndex(tab++);
  List1.setTabIndex(tab++);
  Text1.setTabIndex(tab++);
  Command1.setTabIndex(tab++);
}

void PropAnimLait::Form_Load() {
  ui::KeepOnTop(*this);
  loadAptitudes();
  // Also notes the opening values, which valueToStore needs when the window closes.
  loadValues();
}

void PropAnimLait::Form_Unload(int&) {
  ui::RestoreOnClose(ui::AnimalListSet(), name());
  writeOnClose(store::SaveWords("les propositions de la production lait"));
}

// Decides whether Return may go on to the save. With "9" the box is reset to "00", takes the focus
// again and the answer is false; "10" passes.
bool PropAnimLait::valueBoxAccepts(int index) {
  // The lower bound is applied before Enter goes on to the save, as leaving the box does.
  TextBox& b = TextInteger(index);
  if (base::val(b.text()) < 10) {
    // Leaving the box (Enter moves the focus first) may already have refused it.
    if (b.text() != "00") TextInteger_LostFocus(index);
    return false;
  }
  return true;
}

// An empty box reads as 0 and is refused like any number below 10: it shows "00" and gets the
// focus back until a larger number is typed.
void PropAnimLait::TextInteger_LostFocus(int index) {
  TextBox& b = TextInteger(index);
  if (base::val(b.text()) < 10) {
    Beep();
    b.setText("00");
    b.SetFocus();
  }
}

std::int64_t PropAnimLait::valueToStore(std::size_t position) {
  // A box still holding a value below 10 when the window closes (the focus was still in it)
  // keeps the value it had when the window opened.
  const std::int64_t v = AptitudeWindow::valueToStore(position);
  // A box opened at 280 and left at "00" stores 280 again. The size test covers a close before any
  // value was loaded, when there is no earlier value to return to.
  if (v < 10 && position < valuesAtOpening_.size()) return valuesAtOpening_[position];
  return v;
}

FORMS_REGISTER(PropAnimLait);

}  // namespace propositions
