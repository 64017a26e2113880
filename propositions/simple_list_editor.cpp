/*
 * Edits four short reference lists through one window design, with the differences held in a
 * SimpleListMember. The list handling itself belongs to ui::ListEditor, which works directly on
 * this window's list and text boxes. This class filters what may be typed as a code, checks code
 * and label, and joins them into the single text that is stored. A double click takes that text
 * apart again for correction.
 */
#include "propositions/simple_list_editor.h"

#include "propositions/list_logic.h"
#include "ui/list_window.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

namespace {

// Breeds are the only list with two-digit codes and a single blank after the code, and the only
// one whose official items may be deleted. The editors keep a reference to these constants, so
// they must live as long as the program.
const SimpleListMember kRaces{"Races bovines",
                              "Propos/Animaux/Races.fic",
                              true,
                              " ",
                              false,
                              SimpleListMember::Allowed,
                              345,
                              3330,
                              2910,
                              4290};
// One capital letter and two blanks before the label. Here the code is also checked when its box
// loses the focus.
const SimpleListMember kEntrees{"Entrées d'animaux",
                                "Propos/Animaux/Entrées.fic",
                                false,
                                "  ",
                                true,
                                SimpleListMember::Refused,
                                1545,
                                4425,
                                2895,
                                4290};
// Coded like the entry causes, but without the check on leaving the box, and a refused deletion
// also beeps.
const SimpleListMember kEspeces{"Espèces élevées",
                                "Propos/Animaux/Espèces.fic",
                                false,
                                "  ",
                                false,
                                SimpleListMember::RefusedWithBeep,
                                45,
                                1035,
                                2880,
                                4290};
// Follows the same code and deletion rules as the entry causes.
const SimpleListMember kSorties{"Sorties d'animaux",
                                "Propos/Animaux/Sorties.fic",
                                false,
                                "  ",
                                true,
                                SimpleListMember::Refused,
                                1845,
                                5130,
                                2880,
                                4290};

}  // namespace

// editor_ receives references to the lists and boxes, so the class must go on declaring it after
// them: members are initialised in order of declaration. The nested choice turns the member's
// deletion rule into the editor's own three modes.
SimpleListEditor::SimpleListEditor(const char* formName, const SimpleListMember& member)
    : Form(formName),
      List1(add<ListBox>("List1")),
      List2(add<ListBox>("List2")),
      Label1(add<Label>("Label1")),
      Text1(add<TextBox>("Text1")),
      Label2(add<Label>("Label2")),
      Text2(add<TextBox>("Text2")),
      Command1(add<CommandButton>("Command1")),
      m_(member),
      editor_(*this, List1, Text1,
              ui::ListEditor::Setup(member.file)
                  .withCodes(List2, Text2)
                  .officialItems(false, member.officialDeletion == SimpleListMember::Allowed
                                            ? ui::ListEditor::Official::Free
                                        : member.officialDeletion == SimpleListMember::Refused
                                            ? ui::ListEditor::Official::Locked
                                            : ui::ListEditor::Official::LockedWithBeep)) {
  setCaption(member.caption);
  move(member.left, member.top, member.width, member.height);
  maxButton = false;
  const int w = member.width, h = member.height;
  // Everything below the list is placed from the bottom edge: with a height of 4290 the list takes
  // 2790, the label box stands at 3060 and the code box at 3480.
  List1.move(0, 0, w, h - 1500);
  List2.setVisible(false);
  Label1.setCaption(" Intitulé");
  Label1.move(0, h - 1470, w, 240);
  Text1.move(0, h - 1230, w, 315);
  Text1.maxLength = 30;
  Label2.setCaption(" Code");
  Label2.move(0, h - 780, 600, 240);
  Text2.move(600, h - 810, 500, 315);
  Text2.maxLength = member.twoDigitCode ? 2 : 1;
  Command1.setCaption("Enregistrer");
  Command1.move(w - 1425, h - 870, 1350, 420);
  // The focus starts in the label box; the list comes last in tab order.
  Text1.setTabIndex(0);
  Text2.setTabIndex(1);
  Command1.setTabIndex(2);
  List1.setTabIndex(3);

  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text1.onGotFocus = [this] { ui::FocusColoursIn(Text1); };
  Text1.onLostFocus = [this] { ui::FocusColoursOut(Text1); };
  Text2.onGotFocus = [this] { ui::FocusColoursIn(Text2); };
  Text1.onKeyDown = [this](int& k, int s) { Text1_KeyDown(k, s); };
  Text2.onKeyDown = [this](int& k, int s) { Text2_KeyDown(k, s); };
  Text2.onKeyPress = [this](int& k) { Text2_KeyPress(k); };
  Text2.onLostFocus = [this] { Text2_LostFocus(); };
}

void SimpleListEditor::Form_Load() {
  ui::KeepOnTop(*this);
  editor_.load();
}

// The cancel argument is left alone, so this window never holds up its own closing.
void SimpleListEditor::Form_Unload(int&) {
  ui::RestoreOnClose(ui::AnimalListSet(), name());
  editor_.write();
}

// The tests run from the item itself to the label, the code and then the whole text. The first
// that fails ends the save with the boxes unchanged, and a missing label or code also gets the
// focus back.
void SimpleListEditor::Command1_Click() {
  // Official items are never modified.
  if (editor_.refusedAsOfficial()) return;
  const std::string text = base::trim(Text1.text());
  if (text.empty()) {
    ui::RefuseSave("Veuillez renseigner l'Intitulé");
    Text1.SetFocus();
    return;
  }
  const std::string code = Text2.text();
  // The code begins the stored label: a code that would end the list when it is read back (a
  // blank or a character below "0" first) is refused like a missing one.
  bool codeOk;
  // For breeds "05" passes, while "5" is too short and "00" has no value. The other lists need
  // only a code that is not blank.
  if (m_.twoDigitCode)
    codeOk = base::charCount(code) == 2 && base::val(code) != 0 && !ui::EndsList(code);
  else
    codeOk = !base::trim(code).empty() && !ui::EndsList(code);
  if (!codeOk) {
    ui::RefuseSave(m_.twoDigitCode ? "Veuillez renseigner le Code (2 chiffres)"
                                   : "Veuillez renseigner le Code");
    Text2.SetFocus();
    return;
  }
  // A breed with code 12 and text "Nom" is stored as "12 Nom"; the other lists put two blanks
  // there. List1_DblClick must split with the same separator.
  const std::string label = code + m_.separator + text;

  // The duplicate test receives the code and the text together, not the text alone.
  if (editor_.refusedAsDuplicate(label)) return;
  editor_.save(label, code);
}

void SimpleListEditor::List1_MouseDown() { editor_.press(); }

void SimpleListEditor::List1_DblClick() {
  editor_.edit([this](int sel) {
    // An entry without a partner in the hidden code list is edited with an empty code.
    const std::string code = sel < List2.listCount() ? base::trim(List2.list(sel)) : std::string();
    // The label box receives the label text alone, so that a save without change gives back the
    // same label ("A  Entrée Achat", never the code twice).
    Text1.setText(propositions::textWithoutCode(List1.list(sel), code, m_.separator));
    Text2.setText(code);
  });
}

void SimpleListEditor::List1_KeyDown(int& keyCode) { editor_.keyDown(keyCode); }

void SimpleListEditor::Text1_KeyDown(int& keyCode, int shift) { ui::EnterToTab(Text1, keyCode, shift); }

void SimpleListEditor::Text2_KeyDown(int& keyCode, int shift) {
  ui::EnterToTab(Text2, keyCode, shift);
  // Tells the key press that follows to let the erase key through; the letter filter would
  // otherwise swallow it.
  if (ui::IsEraseKey(keyCode)) EnEffacement = -1;
}

// Setting the key to 0 cancels it. Return saves in both modes and is cancelled so that it does not
// reach the box as well.
void SimpleListEditor::Text2_KeyPress(int& keyAscii) {
  if (m_.twoDigitCode) {
    if (keyAscii >= '0' && keyAscii <= '9') return;
    if (keyAscii == key::Return) {
      keyAscii = 0;
      Command1_Click();
      return;
    }
    // Any key that is neither a digit nor Return, Backspace included, empties the box so that the
    // code is typed again from the start.
    keyAscii = 0;
    Text2.setText("");
    return;
  }
  // The mark serves for one key press and is then cleared.
  if (EnEffacement == -1) {
    EnEffacement = 0;
    return;
  }
  if (keyAscii == key::Return) {
    keyAscii = 0;
    Command1_Click();
    return;
  }
  // Lower case is raised first, 'a' (97) to 'A' (65), so the range test below needs to know
  // capitals only. Accented letters fall outside it and are dropped.
  if (keyAscii >= 'a' && keyAscii <= 'z') keyAscii -= 32;
  if (keyAscii < 'A' || keyAscii > 'Z') keyAscii = 0;
}

void SimpleListEditor::Text2_LostFocus() {
  ui::FocusColoursOut(Text2);
  // A letter has the numeric value 0 and passes, as does "1"; "2" is erased and the focus is
  // brought back to the box.
  if (m_.codeCheckedOnLeave && base::val(Text2.text()) > 1) {
    Beep();
    Text2.setText("");
    Text2.SetFocus();
  }
}

// The form name given by each of these constructors is also the one Form_Unload passes on when the
// window closes.
PropAnimRaces::PropAnimRaces() : SimpleListEditor(FormName, kRaces) {}
PropAnimEntrées::PropAnimEntrées() : SimpleListEditor(FormName, kEntrees) {}
PropAnimEspèces::PropAnimEspèces() : SimpleListEditor(FormName, kEspeces) {}
PropAnimSorties::PropAnimSorties() : SimpleListEditor(FormName, kSorties) {}

FORMS_REGISTER(PropAnimRaces);
FORMS_REGISTER(PropAnimEntrées);
FORMS_REGISTER(PropAnimEspèces);
FORMS_REGISTER(PropAnimSorties);

}  // namespace propositions
