/*
 * Edits a stock of numbers kept in one file. Loading fills the list, keeps a copy of the labels
 * read and proposes the number after the last one; the key handlers then filter typing and move on
 * to the button once the number is complete. Closing merges the list with that copy and with the
 * file as it then stands, and writes the result back.
 */
#include "propositions/prop_anim_boucles.h"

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
constexpr const char* kFile = "Propos/Animaux/Boucles.fic";

std::vector<std::string> stockInFile() {
  std::vector<std::string> out;
  for (const auto& r : store::readEarTagList(kFile)) out.push_back(base::trim(r.Label));
  return out;
}
}  // namespace

PropAnimBoucles::PropAnimBoucles()
    : Form(FormName),
      List1(add<ListBox>("List1")),
      Label1(add<Label>("Label1")),
      Label2(add<Label>("Label2")),
      Text1(add<TextBox>("Text1")),
      Command1(add<CommandButton>("Command1")),
      editor_(*this, List1, Text1, ui::ListEditor::Setup(kFile).asEarTags()) {
  setCaption("Boucles d'identification");
  // Rows are placed up from the bottom: the list ends at 4320 - 1500 = 2820, the label runs from
  // 2850 to 3090 and the number box from 3090 to 3405.
  const int w = 2430, h = 4320;
  move(2850, 7035, w, h);
  maxButton = false;
  List1.move(0, 0, w, h - 1500);
  Label1.setCaption(" Numéro national");
  Label1.move(0, h - 1470, w, 240);
  Label2.setCaption(" FR");
  Label2.move(0, h - 1200, 375, 255);
  Text1.move(375, h - 1230, w - 375, 315);
  Text1.maxLength = 30;
  Command1.setCaption("Enregistrer");
  Command1.move(w - 1425, h - 810, 1350, 420);
  List1.setTabIndex(0);
  Text1.setTabIndex(1);
  Command1.setTabIndex(2);

  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text1.onGotFocus = [this] { ui::FocusColoursIn(Text1); };
  Text1.onKeyDown = [this](int& k, int s) { ui::EnterToTab(Text1, k, s); };
  Text1.onKeyPress = [this](int& k) { Text1_KeyPress(k); };
  Text1.onKeyUp = [this](int&, int) { Text1_KeyUp(); };
  Text1.onLostFocus = [this] { Text1_LostFocus(); };
}

void PropAnimBoucles::Form_Load() {
  ui::KeepOnTop(*this);
  digits_ = ui::ToInt16(ui::NationalNoDigits());
  // Emptied first, since labels left from an earlier load would look like numbers consumed
  // meanwhile and be struck from the list.
  atOpening_.clear();
  for (const auto& r : editor_.load()) atOpening_.push_back(r.Label);
  // The next number after the last of the stock.
  if (List1.listCount() > 0) Text1.setText(propositions::nextEarTag(List1.list(List1.listCount() - 1)));
}

void PropAnimBoucles::Form_Unload(int&) {
  // A calf registered meanwhile took its number out of the file: it stays out.
  const auto stock = propositions::mergeEarTags(atOpening_, ui::ItemsOf(List1), stockInFile());
  std::vector<store::ReferenceListRecord> items;
  items.reserve(stock.size());
  for (std::size_t i = 0; i < stock.size(); ++i) {
    store::ReferenceListRecord r;
    r.Label = stock[i];
    // Built by count, because a literal of zero characters would be read as ending at the first
    // one.
    r.Code = std::string(4, '\0');
    // Numbers follow the merged order from 1, so a tag dropped by the merge leaves no gap.
    r.Number = ui::ToInt16(static_cast<std::int32_t>(i + 1));
    items.push_back(std::move(r));
  }
  editor_.write(items);
  ui::RestoreOnClose(ui::AnimalListSetWithEarTags(), name());
}

void PropAnimBoucles::Command1_Click() {
  // An empty number, or one of zeros only, would end the stock when it is read back.
  if (base::trim(Text1.text()).empty() || propositions::endsEarTagList(Text1.text())) {
    ui::RefuseSave("Veuillez renseigner le numéro d'identification");
    Text1.SetFocus();
    return;
  }
  if (editor_.refusedAsDuplicate(Text1.text())) return;
  editor_.save(Text1.text());
}

void PropAnimBoucles::List1_MouseDown() { editor_.press(); }

void PropAnimBoucles::List1_DblClick() {
  editor_.edit([this](int sel) { Text1.setText(base::trim(List1.list(sel))); });
}

void PropAnimBoucles::List1_KeyDown(int& keyCode) { editor_.keyDown(keyCode); }

// Any other character is swallowed and also empties the box: typing 12 and then a letter leaves
// nothing.
void PropAnimBoucles::Text1_KeyPress(int& keyAscii) {
  if (keyAscii == key::Return || (keyAscii >= '0' && keyAscii <= '9')) return;
  keyAscii = 0;
  Text1.setText("");
}

// Runs on key release, when the text already holds the new digit: with digits_ at 10, the tenth
// digit moves the focus to the button. The focus test ignores a key released after the box was
// left.
void PropAnimBoucles::Text1_KeyUp() {
  if (static_cast<int>(base::charCount(Text1.text())) == digits_ && Text1.hasFocus()) Command1.SetFocus();
}

void PropAnimBoucles::Text1_LostFocus() { ui::NationalNumberCheck(Text1, digits_); }

FORMS_REGISTER(PropAnimBoucles);

}  // namespace propositions
