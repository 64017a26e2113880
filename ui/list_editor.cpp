/*
 * Keeps a list box and its optional twin of codes in step while the user edits, then writes them
 * out as whole files. load() fills the boxes; press(), edit() and keyDown() record or act on the
 * selected item; save() reads EnModif and EnSelection to choose between replacing, inserting
 * before and appending. Writing goes through g_together: when a ListsSavedTogether is registered
 * there, lists are handed to it and reach the disk in its finish(), otherwise each editor writes
 * its own file.
 */
#include "ui/list_editor.h"

#include "ui/list_labels.h"
#include "ui/list_window.h"
#include "base/convert.h"
#include "store/files.h"
#include "ui/pick_list.h"
#include "ui/save_failure.h"

namespace ui {

namespace {
// Not owned: points at the first live ListsSavedTogether, and is null whenever lists are saved one
// by one.
ListsSavedTogether* g_together = nullptr;
}  // namespace

ListEditor::ListEditor(forms::Form& window, forms::ListBox& items, forms::TextBox& label, Setup setup)
    : window_(window), items_(items), label_(label), setup_(std::move(setup)) {}

std::vector<store::ReferenceListRecord> ListEditor::load() {
  // A list that cannot be created now is said when the window closes and writes it; among lists
  // opened together, once by their finish() as well.
  CreateMissingList(setup_.file);
  items_.clear();
  if (setup_.codes) setup_.codes->clear();
  auto read = setup_.earTags    ? store::readEarTagList(setup_.file)
              : setup_.upToZero ? store::readListUpToZero(setup_.file)
                                : store::readList(setup_.file);
  // Taken by reference, so the trimming of ear tags also shows in the records returned to the
  // caller.
  for (auto& r : read) {
    if (setup_.earTags) r.Label = base::trim(r.Label);
    InsertItem(items_, setup_.codes, -1, r.Label, r.Code, r.Number);
  }
  return read;
}

bool ListEditor::refusedAsOfficial() {
  const int sel = items_.listIndex();
  // Only a replacement is refused: with EnModif at 0, inserting a new item beside an official one
  // stays possible.
  if (setup_.officialModification || sel < 0 || EnModif != -1 || items_.itemData(sel) <= 0) return false;
  RefuseOfficialModification();
  return true;
}

bool ListEditor::refusedAsDuplicate(const std::string& label) {
  // A replacement skips this check, since the item being replaced may keep its own label and would
  // be found as its own duplicate.
  if (EnModif != 0 || FindTrimmed(ItemsOf(items_), label) < 0) return false;
  RefuseSave("Ce Libellé existe déjà, enregistrement impossible");
  emptyBoxes();
  label_.SetFocus();
  return true;
}

void ListEditor::save(const std::string& label, const std::string& code) {
  const int sel = items_.listIndex();
  if (EnModif == -1) {
    if (ConfirmModification() && sel >= 0 && sel < items_.listCount()) {
      items_.setList(sel, label);
      if (setup_.codes && sel < setup_.codes->listCount()) setup_.codes->setList(sel, code);
    }
    // Done after a No as well: the edit is over either way, and changing the item takes a new
    // double click.
    emptyBoxes();
    EnModif = 0;
    items_.setListIndex(-1);
    if (setup_.focusAfterReplace) label_.SetFocus();
    return;
  }
  // With item 2 pressed, the new item takes index 2 and the old one moves to 3; without a press,
  // -1 appends. The number 0 given below marks the item as not official.
  const int at = (EnSelection == -1 && sel >= 0) ? sel : -1;
  InsertItem(items_, setup_.codes, at, label, code, 0);
  EnSelection = 0;
  items_.setListIndex(-1);
  emptyBoxes();
  label_.SetFocus();
  ui::CloseAfterSave(window_);
}

std::string ListEditor::labelToStore(const std::string& typed) {
  std::string label = StorableLabel(typed);
  if (label.empty()) {
    RefuseSave("Veuillez renseigner l'Intitulé");
    label_.SetFocus();
  }
  return label;
}

bool ListEditor::saveLabel() {
  const std::string label = labelToStore(label_.text());
  if (label.empty() || refusedAsDuplicate(label)) return false;
  save(label);
  return true;
}

void ListEditor::press() {
  emptyBoxes();
  // Cancels a replacement begun by an earlier double click, so the next save cannot overwrite that
  // item.
  EnModif = 0;
  EnSelection = -1;
}

void ListEditor::keyDown(int keyCode) {
  if (!IsEraseKey(keyCode)) return;
  const int sel = items_.listIndex();
  // A selection alone is not enough: the item must have been pressed since the last save or
  // deletion.
  if (EnSelection != -1 || sel < 0) return;
  if (items_.itemData(sel) >= 1 && setup_.officialDeletion != Official::Free) {
    if (setup_.officialDeletion == Official::LockedWithBeep) forms::Beep();
    forms::MsgBox("NOMENCLATURE OFFICIELLE - Suppression impossible", forms::mb::Critical,
                  "Suppression d'un élément de la liste");
    return;
  }
  if (ConfirmDeletion()) {
    RemoveItem(items_, setup_.codes, sel);
    EnModif = 0;
  }
  // Reached after Yes and No alike, so another erase key does nothing until an item is pressed
  // again.
  EnSelection = 0;
  items_.setListIndex(-1);
  label_.SetFocus();
}

std::vector<store::ReferenceListRecord> ListEditor::records() const {
  std::vector<store::ReferenceListRecord> out;
  out.reserve(static_cast<std::size_t>(items_.listCount()));
  // The visible list sets the length. A twin that is shorter gives empty codes for the items
  // beyond its end.
  for (int i = 0; i < items_.listCount(); ++i) {
    store::ReferenceListRecord r;
    r.Label = items_.list(i);
    if (setup_.codes)
      r.Code = i < setup_.codes->listCount() ? setup_.codes->list(i) : std::string();
    else
      r.Code = setup_.codeOnFile;
    // By position, the first item is written as 1, whatever number it carried; ToInt16 caps a
    // number too large for the field.
    r.Number = ToInt16(setup_.numberedByPosition ? i + 1 : items_.itemData(i));
    out.push_back(std::move(r));
  }
  return out;
}

ListsSavedTogether::ListsSavedTogether(store::SaveWords words)
    : words_(std::move(words)), joined_(g_together != nullptr) {
  // Only the first one registers. A joined one never receives a list, because editors hand theirs
  // to g_together.
  if (!joined_) g_together = this;
}

ListsSavedTogether::~ListsSavedTogether() {
  // The test matters for a joined one: its end must not unregister the first, which is still
  // collecting.
  if (g_together == this) g_together = nullptr;
}

// A file created empty when its window opened and handed again at closing keeps its first place in
// the writing order, with the later records.
void ListsSavedTogether::hand(std::string_view file, const std::vector<store::ReferenceListRecord>& records) {
  for (auto& [handed, list] : lists_)
    if (handed == file) {
      list = records;
      return;
    }
  lists_.emplace_back(std::string(file), records);
}

bool ListsSavedTogether::finish() {
  if (joined_) return true;
  // Unregistered before any writing, so a list written from here on is saved alone instead of
  // being added to lists_ while it is walked and cleared.
  g_together = nullptr;
  // Windows that found all their lists write nothing, and take no save's place.
  if (lists_.empty()) return true;
  store::Commit commit(words_);
  store::WriteResult result = commit.refusal();
  if (result) {
    std::vector<std::string> files;
    for (const auto& [file, list] : lists_) files.push_back(file);
    commit.keepAhead(files);
    // After a failure everything is already put back: the later lists are not written either.
    for (const auto& [file, list] : lists_)
      if (result = store::writeList(commit, file, list); !result) break;
  }
  // Skipped after a failure, so result still holds the first reason when Saved() receives it.
  if (result) result = commit.finish();
  lists_.clear();
  return ui::Saved(commit, result);
}

void ShowTogether(std::span<const char* const> windows, const store::SaveWords& words) {
  // Must exist before the first Show(), since load() looks for it when it meets a missing file.
  ListsSavedTogether lists(words);
  for (const char* w : windows) {
    try {
      forms::rt().form(w).Show();
    } catch (const forms::RunTimeError&) {
    }
  }
  lists.finish();
}

void CreateMissingList(std::string_view file) {
  if (store::fileExists(file)) return;
  if (g_together)
    g_together->hand(file, {});
  else
    (void)store::replaceFile(file, "");
}

bool ListEditor::write(const std::vector<store::ReferenceListRecord>& records) const {
  if (g_together) {
    g_together->hand(setup_.file, records);
    return true;
  }
  return ui::Saved(store::writeList(setup_.file, records));
}

store::WriteResult ListEditor::write(store::Commit& commit) const {
  return store::writeList(commit, setup_.file, records());
}

void ListEditor::emptyBoxes() {
  label_.setText("");
  if (setup_.codeBox) setup_.codeBox->setText("");
}

}  // namespace ui
