/*
 * Shows one agenda object list and lets its items be added, changed and removed, under one layout
 * that a table row adapts to each list. The form owns the controls and passes their events on to
 * editor_, which holds the editing state. Form_Load reads the list file through it and Form_Unload
 * writes it back, so the changes made in between reach the file when the window closes.
 */
#include "appointments/object_list_editor.h"

#include <string>

#include "base/convert.h"
#include "ui/list_window.h"
#include "ui/window_common.h"

namespace appointments {

using namespace forms;

namespace {

// Constructors at the end of the file pick their row by number. The form names and file paths here
// must agree with the editor and object file columns of the appointment windows' table, or "+"
// would edit another list than the one shown there.
const AgendaListMember kMembers[AgendaListCount] = {
    {"PropAgendaIdent", "Kelvane - TELMARO - Ident - Agenda", "Propos/Agendas/Ident.fic", RGB(0, 0, 128),
     RGB(0, 0, 255)},
    {"PropAgendaMvts", "Kelvane - TELMARO - Mouvements - Agenda", "Propos/Agendas/Mvts.fic",
     RGB(192, 255, 192), RGB(0, 192, 0)},
    {"PropAgendaSanitaire", "Kelvane - TELMARO - Sanitaire - Agenda", "Propos/Agendas/Sanitaire.fic",
     RGB(0, 0, 128), RGB(0, 0, 255)},
    {"PropAgendaLait", "Kelvane - TELMARO - Lait - Agenda", "Propos/Agendas/Lait.fic", RGB(255, 255, 220),
     RGB(213, 180, 159)},
    {"PropAgendaViande", "Kelvane - TELMARO - Viande - Agenda", "Propos/Agendas/Viande.fic", RGB(192, 0, 0),
     RGB(128, 0, 0)},
    {"PropAgendaDivers", "Kelvane - TELMARO - Divers - Agenda", "Propos/Agendas/Divers.fic", RGB(64, 64, 64),
     RGB(0, 0, 0)},
};

}  // namespace

AgendaListEditor::AgendaListEditor(const AgendaListMember& member)
    : Form(member.formName),
      Frame1(add<Frame>("Frame1")),
      List1(add<ListBox>("List1")),
      Label1(add<Label>("Label1")),
      Text1(add<TextBox>("Text1")),
      Command1(add<CommandButton>("Command1")),
      // Items are numbered by their place; the code holds four NUL characters.
      editor_(*this, List1, Text1,
              ui::ListEditor::Setup(member.file).numberedByPlace().withCodeOnFile(std::string(4, '\0'))) {
  setCaption(member.caption);
  move(0, 0, 2880, 4290);
  maxButton = false;
  Frame1.move(0, 0, 2895, 4335);
  Frame1.setBackColor(member.frameColour);
  List1.setContainer(&Frame1);
  List1.move(120, 360, 2640, 2595);
  Label1.setContainer(&Frame1);
  Label1.move(120, 3120, 735, 255);
  Label1.setCaption(" Intitulé");
  Label1.setBackColor(member.labelColour);
  Label1.setForeColor(RGB(255, 255, 255));
  // The font is copied, made bold and set again, so the label keeps its other font properties.
  Font bold = Label1.font();
  bold.bold = true;
  Label1.setFont(bold);
  Text1.setContainer(&Frame1);
  Text1.move(120, 3360, 2640, 285);
  Text1.maxLength = 30;
  Command1.setContainer(&Frame1);
  Command1.move(1680, 3840, 1095, 375);
  Command1.setCaption("Enregistrer");
  Text1.setTabIndex(0);
  Command1.setTabIndex(1);
  List1.setTabIndex(3);
  Label1.setTabIndex(4);

  Command1.onClick = [this] { Command1_Click(); };
  List1.onDblClick = [this] { List1_DblClick(); };
  // The handlers go through WireListPress instead of being set on List1 directly; the key handler
  // takes the key code by reference and drops the shift state, which the list does not use.
  ui::WireListPress(
      List1, [this] { List1_MouseDown(); }, [this](int& k, int) { List1_KeyDown(k); });
  Text1.onGotFocus = [this] { Text1_GotFocus(); };
  Text1.onLostFocus = [this] { Text1_LostFocus(); };
  Text1.onKeyDown = [this](int& k, int s) { Text1_KeyDown(k, s); };
}

void AgendaListEditor::Form_Load() {
  ui::KeepOnTop(*this);
  editor_.load();
}

// The cancel argument is left unnamed and untouched, so this handler never holds the window open.
// The list is written before RestoreOnClose runs, so a window that becomes active again reads the
// new file.
void AgendaListEditor::Form_Unload(int&) {
  // A failure to write is said by the core; the window closes all the same.
  editor_.write();
  ui::RestoreOnClose(ui::AnimalListSet(), name());
}

void AgendaListEditor::Command1_Click() { editor_.saveLabel(); }

void AgendaListEditor::List1_MouseDown() { editor_.press(); }

// The editor passes the place of the item being changed; its text goes into Text1 without the
// blanks around it, ready for Command1_Click to save.
void AgendaListEditor::List1_DblClick() {
  editor_.edit([this](int sel) { Text1.setText(base::trim(List1.list(sel))); });
}

void AgendaListEditor::List1_KeyDown(int& keyCode) { editor_.keyDown(keyCode); }

void AgendaListEditor::Text1_GotFocus() { ui::FocusColoursIn(Text1); }

void AgendaListEditor::Text1_LostFocus() { ui::FocusColoursOut(Text1); }

void AgendaListEditor::Text1_KeyDown(int& keyCode, int shift) { ui::EnterToTab(Text1, keyCode, shift); }

// The number is the row whose form name equals this class's FormName; a wrong one would open
// another list under this window's name.
PropAgendaIdent::PropAgendaIdent() : AgendaListEditor(kMembers[0]) {}
PropAgendaMvts::PropAgendaMvts() : AgendaListEditor(kMembers[1]) {}
PropAgendaSanitaire::PropAgendaSanitaire() : AgendaListEditor(kMembers[2]) {}
PropAgendaLait::PropAgendaLait() : AgendaListEditor(kMembers[3]) {}
PropAgendaViande::PropAgendaViande() : AgendaListEditor(kMembers[4]) {}
PropAgendaDivers::PropAgendaDivers() : AgendaListEditor(kMembers[5]) {}

FORMS_REGISTER(PropAgendaIdent);
FORMS_REGISTER(PropAgendaMvts);
FORMS_REGISTER(PropAgendaSanitaire);
FORMS_REGISTER(PropAgendaLait);
FORMS_REGISTER(PropAgendaViande);
FORMS_REGISTER(PropAgendaDivers);

}  // namespace appointments
