#include "register/identification_deletion.h"

#include <algorithm>
#include <cstring>

#include "session/herd.h"
#include "forms/runtime.h"
#include "register/identification.h"
#include "store/animal_records.h"
#include "base/codepage.h"
#include "base/convert.h"
#include "store/files.h"
#include "store/records.h"
#include "ui/save_failure.h"

namespace herd {

namespace {

// "@@@" followed by blanks to the field's width.
std::string marker(std::size_t width) {
  std::string m(width, ' ');
  m.replace(0, 3, store::DeletedMarker);
  return m;
}

template <class R>
std::size_t offsetOf(const char* field) {
  for (const auto& f : R::fields())
    if (f.name == field) return f.offset;
  return 0;
}

template <class R>
std::size_t widthOf(const char* field) {
  for (const auto& f : R::fields())
    if (f.name == field) return f.width;
  return 0;
}

// A blank record (zero bytes) whose key field holds the marker.
template <class R>
std::string blankRecord(const char* keyField) {
  std::string bytes(R::Length, '\0');
  const std::size_t at = offsetOf<R>(keyField), width = widthOf<R>(keyField);
  bytes.replace(at, width, marker(width));
  return bytes;
}

std::int16_t int16At(std::string_view slot, std::size_t at) {
  if (at + 2 > slot.size()) return 0;
  const auto lo = static_cast<unsigned char>(slot[at]), hi = static_cast<unsigned char>(slot[at + 1]);
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
}

// Another animal, not deleted, that shows the same national number.
bool sharedByAnotherAnimal(std::int32_t animalNo, const std::string& shownNo) {
  const std::int32_t count = store::readCounter(store::AnimalsCounterFile);
  bool shared = false;
  const std::size_t codeAt = offsetOf<store::AnimalRecord>("CountryCode");
  const std::size_t noAt = offsetOf<store::AnimalRecord>("NationalNo");
  store::SlotFile file(store::AnimalsFile, store::AnimalRecord::SlotLength);
  file.scan(1, std::min(count, file.slotCount()), [&](std::int32_t n, std::string_view slot) {
    if (shared || n == animalNo) return;
    const std::string code = base::fromCp1252(slot.substr(codeAt, 2));
    const std::string number = base::fromCp1252(slot.substr(noAt, 20));
    if (!store::isListedNationalNo(number)) return;
    if (store::shownNationalNo(code, number) == shownNo) shared = true;
  });
  return shared;
}

}  // namespace

const std::vector<AnimalActsFile>& animalActsFiles() {
  static const std::vector<AnimalActsFile> files{
      {store::AnimalLotsFile, store::AnimalLotsCounterFile, 205, 2, -1},
      {"Sanitaire/Medic.fic", "Sanitaire/CourMedic.fic", 788, 4, 2},
      {"Sanitaire/Repro.fic", "Sanitaire/CourRepro.fic", 652, 4, 2},
      {"Production/Viande.fic", "Production/CourViande.fic", 824, 2, -1},
      {"Production/Lacta.fic", "Production/CourLacta.fic", 86, 2, -1},
      {"Production/Lait.fic", "Production/CourLait.fic", 716, 2, -1},
  };
  return files;
}

DeletionResult deleteAnimalRecords(std::int32_t animalNo, const std::string& shownNo) {
  DeletionResult result;
  if (animalNo <= 0) return result;

  // Asked once, and only when a file without the animal number needs it.
  int shared = -1;
  const std::string key = base::trim(shownNo);
  const std::string mark = marker(20);
  for (const auto& f : animalActsFiles()) {
    int marked = 0;
    const bool byNumber = f.animalNoOffset >= 0;
    if (!byNumber && key.empty()) {
      result.marked.push_back(0);
      continue;
    }
    if (!byNumber) {
      if (shared < 0) shared = sharedByAnotherAnimal(animalNo, key) ? 1 : 0;
      if (shared == 1) {
        result.marked.push_back(0);
        continue;
      }
    }
    store::SlotFile file(f.path, f.slotLength);
    const std::int32_t count = std::min(store::readCounter(f.counter), file.slotCount());
    std::vector<std::pair<std::int32_t, std::string>> rewrites;
    file.scan(1, count, [&](std::int32_t n, std::string_view slot) {
      const std::string shown = base::fromCp1252(slot.substr(f.shownNoOffset, 20));
      if (store::isDeleted(shown)) return;
      const bool match = byNumber ? int16At(slot, static_cast<std::size_t>(f.animalNoOffset)) == animalNo
                                  : base::trim(shown) == key;
      if (!match) return;
      std::string bytes(slot);
      bytes.replace(f.shownNoOffset, 20, mark);
      rewrites.emplace_back(n, std::move(bytes));
    });
    for (const auto& [n, bytes] : rewrites) {
      result.failure = file.write(n, bytes);
      if (!result.failure) return result;
      ++marked;
    }
    result.marked.push_back(marked);
  }

  if (!(result.failure = store::SlotFile(store::ExitsFile, store::ExitRecord::SlotLength)
                             .write(animalNo, blankRecord<store::ExitRecord>("ShownNationalNo"))))
    return result;
  if (!(result.failure = store::SlotFile(store::GenealogyFile, store::GenealogyRecord::SlotLength)
                             .write(animalNo, blankRecord<store::GenealogyRecord>("ShownNationalNo"))))
    return result;
  result.failure = store::SlotFile(store::AnimalsFile, store::AnimalRecord::SlotLength)
                       .write(animalNo, blankRecord<store::AnimalRecord>("NationalNo"));
  return result;
}

void Identification::MenuFlotEffacer_Click() {
  Identification& w = *this;
  forms::Beep();
  const int flags = forms::mb::YesNo + forms::mb::Exclamation + forms::mb::DefaultButton2;
  const char* title = "Suppression d'un animal identifié";
  if (forms::MsgBox("CONFIRMATION DE LA SUPPRESSION ?", flags, title) != forms::mb::Yes) return;
  if (forms::MsgBox("ATTENTION !!! - Tous les actes liés à cet animal seront effacés\r"
                    "CONFIRMATION DE LA SUPPRESSION DEFINITIVE ?",
                    flags, title) != forms::mb::Yes)
    return;
  const int row = w.Grid1.row();
  const auto animalNo = static_cast<std::int32_t>(base::val(w.Grid1.textMatrix(row, 0)));
  if (animalNo == 0) return;
  session::g_DeletedAnimalShownNo = base::trim(w.Grid1.textMatrix(row, 1));
  const DeletionResult deleted = deleteAnimalRecords(animalNo, session::g_DeletedAnimalShownNo);
  ui::Saved(deleted.failure, "L'animal n'est pas effacé du registre ; une nouvelle suppression achèvera celle-ci.");
  w.Recharge();
}

}  // namespace herd
