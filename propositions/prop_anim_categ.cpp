/*
 * Edits a list of labels that each carry a coefficient. The labels are in the visible list and the
 * coefficients in a hidden one, paired by index. A double-click copies a pair into the two boxes;
 * the button, or Enter in the coefficient box, checks the coefficient, then the label, and hands
 * both to the editor. The editor loads the list at opening and writes it at closing.
 */
#include "propositions/prop_anim_categ.h"

#include "propositions/list_logic.h"
#include "ui/list_window.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/window_common.h"

namespace propositions {

using namespace forms;

PropAnimCateg::PropAnimCateg()
    : Form(FormName),
      List1(add<ListBox>("List1")),
      List2(add<ListBox>("List2")),
      Label1(add<Label>("Label1")),
      Text1(add<TextBox>("Text1")),
      Label2(add<Label>("Label2")),
      Text2(add<TextBox>("Text2")),
      Command1(add<CommandButton>("Command1")) {
  setCaption("Catégories bovines");
  const int w = 2880, h = 4290;
  move(645, 4035, w, h);
  maxButton = false;
  List1.move(0, 0, w, h - 1500);
  List2.setVisible(false);
  Label1.setCaption(" Intitulé");
  Label1.move(0, h - 1470, w, 240);
  Text1.move(0, h - 1230, w, 315);
  Text1.maxLength = 30;
  Label2.setCaption(" UGB");
  Label2.move(0, h - 780, 600, 240);
  Text2.move(600, h - 810, 600, 315);
  ui::LimitToField(Text2, &store::ReferenceListRecord::Code);
  Command1.setCaption("Enregistrer");
  Command1.move(w - 1425, h - 870, 1350, 420);
  Text1.setTabIndex(0);
  Text2.setTabIndex(1);
  Command1.setTabIndex(2);
  List1.setTabIndex(3);

  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text2.onGotFocus = [this] { ui::FocusColoursIn(Text2); };
  Text2.onKeyDown = [this](int& k, int s) { Text2_KeyDown(k, s); };
  Text2.onKeyPress = [this](int& k) { Text2_KeyPress(k); };
  Text2.onLostFocus = [this] { Text2_LostFocus(); };
}

void PropAnimCateg::Form_Load() {
  ui::KeepOnTop(*this);
  editor_.load();
}

void PropAnimCateg::Form_Unload(int&) {
  ui::RestoreOnClose(ui::AnimalListSet(), name());
  editor_.write();
}

void PropAnimCateg::Command1_Click() {
  // The coefficient: above 0 and at most 1, whether the save comes from the button or from Enter
  // in the coefficient box (which runs before the box is left).
  switch (propositions::checkCoefficient(Text2.text())) {
    case propositions::Coefficient::Accepted: break;
    // A value such as 1.5 is wiped and then refused with the same message as a missing one; 0 or a
    // negative value is refused but left in the box.
    case propositions::Coefficient::AboveOne: Text2.setText(""); [[fallthrough]];
    case propositions::Coefficient::Missing:
      ui::RefuseSave("Veuillez renseigner le coefficient UGB");
      Text2.SetFocus();
      return;
  }
  // A label that would end the list when it is read back is refused: it and every later
  // category would be lost at the next close.
  const std::string label =
      editor_.labelToStore(editor_.EnModif == -1 ? Text1.text() : base::trim(Text1.text()));
  // An empty result means there is no label to store, so neither part of the pair is saved.
  if (label.empty()) return;
  editor_.save(label, Text2.text());
}

void PropAnimCateg::List1_MouseDown() { editor_.press(); }

void PropAnimCateg::List1_DblClick() {
  editor_.edit([this](int sel) {
    Text1.setText(base::trim(List1.list(sel)));
    // An item without a coefficient opens with an empty box instead of reading past the end of
    // List2.
    Text2.setText(sel < List2.listCount() ? base::trim(List2.list(sel)) : std::string());
  });
}

void PropAnimCateg::List1_KeyDown(int& keyCode) { editor_.keyDown(keyCode); }

void PropAnimCateg::Text2_KeyDown(int& keyCode, int shift) {
  ui::EnterToTab(Text2, keyCode, shift);
  // Lets the next key press through; otherwise the filter in Text2_KeyPress would take the erase
  // character for a wrong one and empty the whole box.
  if (ui::IsEraseKey(keyCode)) EnEffacement = -1;
}

void PropAnimCateg::Text2_KeyPress(int& keyAscii) {
  if (EnEffacement == -1) {
    EnEffacement = 0;
    return;
  }
  if (keyAscii == key::Return) {
    keyAscii = 0;
    Command1_Click();
    return;
  }
  // A comma is turned into a point, so 0,6 is entered as 0.6.
  if (keyAscii == ',') keyAscii = '.';
  if (keyAscii == '.' || (keyAscii >= '0' && keyAscii <= '9')) return;
  keyAscii = 0;
  Text2.setText("");
}

void PropAnimCateg::Text2_LostFocus() {
  ui::FocusColoursOut(Text2);
  // Here a value above 1 is cleared and the focus brought back, while exactly 1 passes. An empty
  // box can be left; Command1_Click refuses it at the save.
  if (base::val(Text2.text()) > 1) {
    Beep();
    Text2.setText("");
    Text2.SetFocus();
  }
}

FORMS_REGISTER(PropAnimCateg);

}  // namespace propositions
