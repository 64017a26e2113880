#include "register/notification_rules.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "store/column.h"
#include "store/records.h"

namespace herd {

namespace {

std::string codeAmong(const std::string& type, std::string_view codes) {
  if (type.empty() || codes.find(type.front()) == std::string_view::npos) return {};
  return type.substr(0, 1);
}

// A number or a date is read by its value in the stored bytes: base::val stops at the first byte
// that is no digit, a letter with an accent in the code page as in UTF-8.
struct AnimalFields {
  store::Column<store::AnimalRecord> number{"NationalNo"}, notified{"IdentNotifEntrée"};
};
const AnimalFields& animalFields() {
  static const AnimalFields f;
  return f;
}

struct ExitFields {
  store::Column<store::ExitRecord> date{"ExitDate"}, notified{"ExitNotified"};
};
const ExitFields& exitFields() {
  static const ExitFields f;
  return f;
}

}  // namespace

bool hasNotifiableNumber(store::Slot animal) {
  const store::FieldColumn& number = animalFields().number;
  return !number.marksDeleted(animal) && base::val(number.raw(animal)) != 0;
}

bool entryPending(store::Slot animal) {
  return hasNotifiableNumber(animal) && animalFields().notified.int16(animal) <= 0;
}

bool exitDatedUnnotified(store::Slot exit) {
  return base::val(exitFields().date.raw(exit)) > 0 && exitFields().notified.int16(exit) == 0;
}

PendingNotice pendingNotice(store::Slot animal, store::Slot exit) {
  PendingNotice p;
  p.entry = entryPending(animal);
  p.exit = hasNotifiableNumber(animal) && exitDatedUnnotified(exit);
  return p;
}

std::string entryCauseCode(const std::string& entryType) { return codeAmong(entryType, "AFGLNPX"); }

std::string exitCauseCode(const std::string& exitType) { return codeAmong(exitType, "BCDEHLMSTU"); }

bool isBirth(const store::AnimalRecord& a) { return !a.EntryType.empty() && a.EntryType.front() == 'N'; }

int PendingNotificationCount() {
  const store::SlotFile animals(store::AnimalsFile, store::AnimalRecord::SlotLength);
  const store::SlotFile exits(store::ExitsFile, store::ExitRecord::SlotLength);
  // The animals on file (a damaged counter sizes nothing beyond them).
  const std::int32_t count = store::countedRecords(store::AnimalsCounterFile, animals);
  if (count <= 0) return 0;
  // One pass over each file: the animals first, then the exits of the animals that can have one.
  // A few fields of each slot are read, no record decoded.
  std::vector<bool> live(static_cast<std::size_t>(count) + 1, false);
  int pending = 0;
  animals.scan(1, count, [&](std::int32_t n, store::Slot bytes) {
    live[static_cast<std::size_t>(n)] = hasNotifiableNumber(bytes);
    if (entryPending(bytes)) ++pending;
  });
  exits.scan(1, std::min(count, exits.slotCount()), [&](std::int32_t n, store::Slot bytes) {
    if (live[static_cast<std::size_t>(n)] && exitDatedUnnotified(bytes)) ++pending;
  });
  return pending;
}

store::WriteResult markNotified(store::Commit& commit, std::int32_t animalNo, NoticeKind kind,
                                const std::string& date) {
  store::RecordFile<store::AnimalRecord> animals(store::AnimalsFile);
  if (kind == NoticeKind::Birth || kind == NoticeKind::Entry) {
    store::AnimalRecord a = animals.read(animalNo);
    a.IdentNotifEntrée = 1;
    a.NotificationDate = date;
    return animals.write(commit, animalNo, a);
  }
  if (kind != NoticeKind::Exit) return {};
  store::RecordFile<store::ExitRecord> exits(store::ExitsFile);
  store::ExitRecord e = exits.read(animalNo);
  e.ExitNotified = 1;
  e.ExitNotificationDate = date;
  // The exit is written first: the animal's marker follows what the exit record holds.
  if (auto w = exits.write(commit, animalNo, e); !w) return w;
  store::AnimalRecord a = animals.read(animalNo);
  if (!e.ExitType.empty() && e.ExitType.front() != ' ') {
    a.ExitMarker = e.ExitType.substr(0, 1);
    return animals.write(commit, animalNo, a);
  }
  return {};
}

}  // namespace herd
