#include "register/identification_deletion.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <set>
#include <utility>

#include "session/herd.h"
#include "forms/runtime.h"
#include "register/ident_entrees_cons.h"
#include "register/ident_genealogie.h"
#include "register/ident_sorties.h"
#include "register/ident_sorties_cons.h"
#include "register/identification.h"
#include "store/agenda_records.h"
#include "store/animal_acts.h"
#include "store/animal_records.h"
#include "store/column.h"
#include "store/commit.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/save_failure.h"

namespace herd {

namespace {

// A blank record (zero bytes) whose key field holds the marker, followed by blanks.
template <class R>
store::SlotBytes blankRecord(const char* keyField) {
  return store::deletedSlot<R>(keyField);
}

// Another animal, not deleted, that shows the same national number.
bool sharedByAnotherAnimal(std::int32_t animalNo, const std::string& shownNo) {
  bool shared = false;
  store::SlotFile file(store::AnimalsFile, store::AnimalRecord::SlotLength);
  file.scan(1, store::countedRecords(store::AnimalsCounterFile, file), [&](std::int32_t n, store::Slot slot) {
    if (shared || n == animalNo) return;
    const auto a = store::decode<store::AnimalRecord>(slot);
    if (!store::isListedNationalNo(a.NationalNo)) return;
    if (store::shownNationalNo(a.CountryCode, a.NationalNo) == shownNo) shared = true;
  });
  return shared;
}

// The windows the register opened on one animal, each of which can save it: its entry, its exit
// and its pedigree sheets. Those showing `animalNo` close, as the pop-up items close them before
// opening another; the others stay.
void closeWindowsOf(std::int32_t animalNo) {
  auto animalOf = [](forms::Form& f) -> std::int32_t {
    if (auto* entry = dynamic_cast<Ident_Entrées_Cons*>(&f)) return entry->animalNo();
    if (auto* exit = dynamic_cast<ExitFormBase*>(&f)) return exit->animalNo();
    if (auto* pedigree = dynamic_cast<Ident_Généalogie_Cons*>(&f)) return pedigree->animalNo();
    return 0;
  };
  for (const char* name : {Ident_Entrées_Cons::FormName, Ident_Sorties::FormName,
                           Ident_Sorties_Cons::FormName, Ident_Généalogie_Cons::FormName})
    if (forms::Form* f = forms::rt().find(name); f && animalOf(*f) == animalNo) f->Unload();
}

// The three register slots a deletion blanks, in the order it writes them.
constexpr std::pair<const char*, std::size_t> kRegisterSlots[] = {
    {store::ExitsFile, store::ExitRecord::SlotLength},
    {store::GenealogyFile, store::GenealogyRecord::SlotLength},
    {store::AnimalsFile, store::AnimalRecord::SlotLength}};

// The deletion as the start that took it back names it: the animal's name, read from its record.
store::SaveWords deletionWords(std::int32_t animalNo, const std::string& shownNo) {
  const store::AnimalRecord a = store::RecordFile<store::AnimalRecord>(store::AnimalsFile).read(animalNo);
  return store::SaveWords("la suppression de l'animal " + store::animalInWords(shownNo, a.Name));
}

}  // namespace

DeletionResult deleteAnimalRecords(store::Commit& commit, std::int32_t animalNo, const std::string& shownNo) {
  DeletionResult result;
  if (animalNo <= 0) return result;
  if (!(result.failure = commit.refusal())) return result;

  // The records to mark, file by file, found before anything is written.
  struct Marks {
    const store::AnimalActsFile* file;
    std::vector<std::pair<std::int32_t, store::SlotBytes>> rewrites;
  };
  std::vector<Marks> marks;
  // Asked once, and only when a file without the animal number needs it.
  int shared = -1;
  const std::string key = base::trim(shownNo);
  for (const auto& f : store::animalActsFiles()) {
    Marks& m = marks.emplace_back(Marks{&f, {}});
    const bool byNumber = f.holdsAnimalNo;
    if (!byNumber && key.empty()) continue;
    if (!byNumber) {
      if (shared < 0) shared = sharedByAnotherAnimal(animalNo, key) ? 1 : 0;
      if (shared == 1) continue;
    }
    const store::SlotFile file(f.path, f.slotLength);
    const std::int32_t count = store::countedRecords(f.counter, file);
    file.scan(1, count, [&](std::int32_t n, store::Slot slot) {
      const std::string shown = base::fromCp1252(f.shownNo(slot));
      if (store::isDeleted(shown)) return;
      const bool match = byNumber ? store::decode<store::NumberedActHead>(slot).AnimalNo == animalNo
                                  : base::trim(shown) == key;
      if (!match) return;
      m.rewrites.emplace_back(n, f.markedDeleted(slot));
    });
  }

  // The reminders of the acts, found before anything is written.
  std::vector<std::vector<std::pair<std::int32_t, store::SlotBytes>>> reminders;
  std::vector<std::int32_t> reminderSlots;
  for (const Marks& m : marks) {
    if (!m.file->reminderModule || m.rewrites.empty()) continue;
    std::set<std::int32_t> acts;
    for (const auto& rewrite : m.rewrites) acts.insert(rewrite.first);
    const auto& retired = reminders.emplace_back(store::remindersToRetire(
        m.file->reminderModule, [&](const store::AgendaRecord& r) { return acts.contains(r.SourceRecNo); }));
    for (const auto& [n, bytes] : retired) reminderSlots.push_back(n);
  }

  // The old bytes of everything the deletion writes go to the journal in one write.
  const store::SlotFile agenda(store::AgendaPath, store::AgendaRecord::SlotLength);
  commit.keepAhead(agenda, reminderSlots);
  for (const Marks& m : marks) {
    std::vector<std::int32_t> slots;
    slots.reserve(m.rewrites.size());
    for (const auto& rewrite : m.rewrites) slots.push_back(rewrite.first);
    commit.keepAhead(store::SlotFile(m.file->path, m.file->slotLength), slots);
  }
  for (const auto& [path, length] : kRegisterSlots)
    commit.keepAhead(store::SlotFile(path, length), {animalNo});

  // One save: the reminders of the acts, the acts, then its three register slots.
  for (const auto& retired : reminders)
    if (!(result.failure = commit.writeSlots(agenda, retired))) return result;

  std::vector<int> marked;
  for (const Marks& m : marks) {
    store::SlotFile file(m.file->path, m.file->slotLength);
    if (!(result.failure = commit.writeSlots(file, m.rewrites))) return result;
    marked.push_back(static_cast<int>(m.rewrites.size()));
  }

  const store::SlotBytes blanks[] = {blankRecord<store::ExitRecord>("ShownNationalNo"),
                                     blankRecord<store::GenealogyRecord>("ShownNationalNo"),
                                     blankRecord<store::AnimalRecord>("NationalNo")};
  for (std::size_t k = 0; k < std::size(blanks); ++k)
    if (!(result.failure = commit.write(store::SlotFile(kRegisterSlots[k].first, kRegisterSlots[k].second),
                                        animalNo, blanks[k])))
      return result;
  if (!(result.failure = commit.finish())) return result;
  result.marked = std::move(marked);
  return result;
}

DeletionResult deleteAnimalRecords(std::int32_t animalNo, const std::string& shownNo) {
  store::Commit commit(deletionWords(animalNo, shownNo));
  return deleteAnimalRecords(commit, animalNo, shownNo);
}

void Identification::MenuFlotEffacer_Click() {
  forms::Beep();
  const int flags = forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2;
  const char* title = "Suppression d'un animal identifié";
  if (forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?", flags, title) != forms::mb::Yes) return;
  if (forms::MsgBox("ATTENTION !!! - Tous les actes liés à cet animal seront effacés\r"
                    "CONFIRMATION DE LA SUPPRESSION DEFINITIVE ?",
                    flags, title) != forms::mb::Yes)
    return;
  const int row = Grid1.row();
  const auto animalNo = base::valAs<std::int32_t>(Grid1.textMatrix(row, 0));
  if (animalNo == 0) return;
  session::g_DeletedAnimalShownNo = base::trim(Grid1.textMatrix(row, 1));
  closeWindowsOf(animalNo);
  store::Commit commit(deletionWords(animalNo, session::g_DeletedAnimalShownNo));
  const DeletionResult deleted = deleteAnimalRecords(commit, animalNo, session::g_DeletedAnimalShownNo);
  ui::Saved(commit, deleted.failure, "L'animal n'est pas effacé du registre, ni aucun de ses actes.");
  Recharge();
}

}  // namespace herd
