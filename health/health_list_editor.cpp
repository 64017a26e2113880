/*
 * Builds three small windows that each maintain one list of labels kept in its own file. They
 * share a single form class and differ only by a constant record giving caption, file, item
 * numbering and position. The form holds the controls and passes their events to a ListEditor,
 * which works directly on the form's list and text box. Loading the form fills the list through
 * the editor, and unloading it has the editor write.
 */
#include "health/health_list_editor.h"

#include <string>

#include "base/convert.h"
#include "ui/list_window.h"
#include "ui/window_common.h"

namespace health {

using namespace forms;
using ui::ListEditor;

namespace {

// The left positions 120, 3300 and 6480 are 3180 apart; with windows 3000 wide, the three stand
// side by side with gaps of 180.
const HealthListMember kAffections{"Affections, Interventions", "Propos/Sanitaire/Affections.fic", true, 120,
                                   1200};
const HealthListMember kProphylaxie{"Prophylaxies, Vaccinations", "Propos/Sanitaire/Prophylaxie.fic", false,
                                    3300, 1200};
const HealthListMember kBatiments{"Interventions Bâtiments", "Propos/Sanitaire/Batiments.fic", false, 6480,
                                  1200};

// Only a list flagged officialDiseases gets locked official items; the others are numbered by
// place, so the two schemes are never combined.
ListEditor::Setup setupOf(const HealthListMember& m) {
  ListEditor::Setup s(m.file);
  s.withCodeOnFile(std::string(4, '\0'));
  if (m.officialDiseases)
    s.officialItems(true, ListEditor::Official::Locked);
  else
    s.numberedByPlace();
  return s;
}

}  // namespace

// editor_ is bound to List1 and Text1, so both controls must be constructed before it.
HealthListEditor::HealthListEditor(const char* formName, const HealthListMember& member)
    : Form(formName),
      List1(add<ListBox>("List1")),
      Label1(add<Label>("Label1")),
      Text1(add<TextBox>("Text1")),
      Command1(add<CommandButton>("Command1")),
      editor_(*this, List1, Text1, setupOf(member)) {
  setCaption(member.caption);
  const int w = 3000, h = 4800;
  move(member.left, member.top, w, h);
  maxButton = false;
  // The list takes 4800 - 1500 = 3300 of the height, and the label starts at 3330, just below it.
  List1.move(0, 0, w, h - 1500);
  Label1.setCaption(" Intitulé");
  Label1.move(0, h - 1470, w, 240);
  Text1.move(0, h - 1230, w, 315);
  Text1.maxLength = 30;
  Command1.setCaption("Enregistrer");
  Command1.move(w - 1425, h - 810, 1350, 420);
  // The focus starts in the label box; the list comes last in tab order.
  Text1.setTabIndex(0);
  Command1.setTabIndex(1);
  List1.setTabIndex(2);

  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text1.onGotFocus = [this] { ui::FocusColoursIn(Text1); };
  Text1.onLostFocus = [this] { ui::FocusColoursOut(Text1); };
  Text1.onKeyDown = [this](int& k, int s) { Text1_KeyDown(k, s); };
}

void HealthListEditor::Form_Load() {
  ui::KeepOnTop(*this);
  editor_.load();
  Text1.setText("");
}

void HealthListEditor::Form_Unload(int&) { editor_.write(); }

void HealthListEditor::Command1_Click() {
  // A label that would end the list when it is read back ("-Varia") is refused as a missing one.
  editor_.saveLabel();
}

void HealthListEditor::List1_MouseDown() { editor_.press(); }

// The editor supplies the row to edit; its label is copied, trimmed, into Text1.
void HealthListEditor::List1_DblClick() {
  editor_.edit([this](int sel) { Text1.setText(base::trim(List1.list(sel))); });
}

void HealthListEditor::List1_KeyDown(int& keyCode) { editor_.keyDown(keyCode); }

void HealthListEditor::Text1_KeyDown(int& keyCode, int shift) { ui::EnterToTab(Text1, keyCode, shift); }

PropSanitAffections::PropSanitAffections() : HealthListEditor(FormName, kAffections) {}
PropSanitProphylaxie::PropSanitProphylaxie() : HealthListEditor(FormName, kProphylaxie) {}
PropSanitBatiments::PropSanitBatiments() : HealthListEditor(FormName, kBatiments) {}

FORMS_REGISTER(PropSanitAffections);
FORMS_REGISTER(PropSanitProphylaxie);
FORMS_REGISTER(PropSanitBatiments);

}  // namespace health
