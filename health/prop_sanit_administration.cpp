#include "health/prop_sanit_administration.h"

#include <string>

#include "base/convert.h"
#include "store/records.h"
#include "ui/field_limit.h"
#include "ui/list_editor.h"
#include "ui/list_window.h"
#include "ui/window_common.h"

namespace health {

using namespace forms;
using ui::ListEditor;

namespace {

struct ListPlace {
  const char* file;
  const char* label;
  int maxLength;           // a box shorter than its field; 0: the field's width
  bool upToZero;           // read up to a zero byte only (the modes stop below "0")
  int frame, left, width;  // inside its frame, in twips
};
const ListPlace kLists[PropSanitAdministration::Lists] = {
    {"Propos/Sanitaire/ModeAdministration.fic", " Intitulé", 30, false, 0, 120, 2760},
    {"Propos/Sanitaire/Conditionnement.fic", " Intitulé", 30, true, 1, 120, 2760},
    {"Propos/Sanitaire/Unités.fic", " Unité", 0, true, 2, 120, 1320},
    {"Propos/Sanitaire/UnitésPar.fic", " par", 0, true, 2, 1560, 1320},
};
constexpr const char* kPickName = "PropSanitAdministration";

}  // namespace

PropSanitAdministration::PropSanitAdministration()
    : Form(FormName),
      Frame(*this, "Frame"),
      List(*this, "List"),
      Label(*this, "Label"),
      Text(*this, "Text"),
      Command(*this, "Command") {
  setCaption("Kelvane - TELMARO - Modes d'administration");
  move(1500, 1500, 9360, 5280);
  maxButton = false;
  const char* frameCaptions[] = {"", "Conditionnement", "Unités par"};
  for (int f = 0; f < 3; ++f) {
    forms::Frame& fr = Frame.add(f);
    fr.setCaption(frameCaptions[f]);
    fr.move(60 + f * 3090, 60, 3000, 5100);
  }
  for (int k = 0; k < static_cast<int>(Lists); ++k) {
    const ListPlace& p = kLists[k];
    forms::Frame& fr = Frame(p.frame);
    ListBox& list = List.add(k);
    forms::Label& label = Label.add(k);
    TextBox& text = Text.add(k);
    CommandButton& ok = Command.add(k);
    for (Control* c : std::initializer_list<Control*>{&list, &label, &text, &ok}) c->setContainer(&fr);
    list.move(p.left, 240, p.width, 3300);
    label.setCaption(p.label);
    label.move(p.left, 3600, p.width, 240);
    text.move(p.left, 3840, p.width, 315);
    ui::LimitToField(text, &store::ReferenceListRecord::Label);
    if (p.maxLength > 0) text.maxLength = p.maxLength;
    ok.setCaption("OK");
    ok.move(p.left + p.width - 720, 4320, 720, 420);
    // Entry box and "OK" of each list in turn, then the lists.
    text.setTabIndex(2 * k);
    ok.setTabIndex(2 * k + 1);
    list.setTabIndex(static_cast<int>(2 * Lists) + k);

    ListEditor::Setup setup(p.file);
    setup.numberedByPlace().withCodeOnFile(std::string(4, '\0'));
    if (p.upToZero) setup.readUpToZero();
    editors_[static_cast<std::size_t>(k)] = std::make_unique<ListEditor>(*this, list, text, setup);

    ok.onClick = [this, k] { Command_Click(k); };
    list.onDblClick = [this, k] { List_DblClick(k); };
    ui::WireListPress(
        list, [this, k] { List_MouseDown(k); }, [this, k](int& key, int) { List_KeyDown(k, key); });
    text.onGotFocus = [&text] { ui::FocusColoursIn(text); };
    text.onLostFocus = [&text] { ui::FocusColoursOut(text); };
    text.onKeyDown = [this, k](int& key, int) { Text_KeyDown(k, key); };
  }
}

void PropSanitAdministration::Form_Load() {
  ui::KeepOnTop(*this);
  // Its lists the folder lacks are created as one save.
  ui::ListsSavedTogether lists(
      store::SaveWords("la création des listes manquantes des modes d'administration"));
  for (auto& e : editors_) e->load();
  lists.finish();
}

void PropSanitAdministration::Form_Activate() {
  // Opened to pick from one list: its entry box takes the focus.
  const std::string& pick = ui::PendingPick();
  for (int k = 0; k < static_cast<int>(Lists); ++k)
    if (pick == kPickName + std::to_string(k)) Text(k).SetFocus();
}

bool PropSanitAdministration::enter(int k, bool& added) {
  ListEditor& e = *editors_[static_cast<std::size_t>(k)];
  added = e.EnModif != -1;
  return e.saveLabel();
}

bool PropSanitAdministration::write(int k) { return editors_[static_cast<std::size_t>(k)]->write(); }

void PropSanitAdministration::Command_Click(int k) {
  bool added = false;
  if (!enter(k, added)) return;
  // The list is written whole; a window that opened this one to pick an item gets it at once.
  if (write(k) && ui::PendingPick().starts_with(kPickName)) Unload();
}

void PropSanitAdministration::List_MouseDown(int k) { editors_[static_cast<std::size_t>(k)]->press(); }

void PropSanitAdministration::List_DblClick(int k) {
  editors_[static_cast<std::size_t>(k)]->edit(
      [this, k](int sel) { Text(k).setText(base::trim(List(k).list(sel))); });
}

void PropSanitAdministration::List_KeyDown(int k, int& keyCode) {
  const int before = List(k).listCount();
  editors_[static_cast<std::size_t>(k)]->keyDown(keyCode);
  // A confirmed deletion reaches the file at once.
  if (List(k).listCount() != before) (void)write(k);
}

void PropSanitAdministration::Text_KeyDown(int k, int& keyCode) {
  if (keyCode != key::Return) return;
  keyCode = 0;
  bool added = false;
  if (!enter(k, added)) return;
  // What Enter adds or changes reaches the file at once, as "OK" does, without closing the
  // window; after an addition the focus goes on to the list's "OK".
  (void)write(k);
  if (added) sendTab();
}

FORMS_REGISTER(PropSanitAdministration);

}  // namespace health
