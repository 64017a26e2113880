#include "register/notification_rules.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/convert.h"
#include "store/records.h"

namespace herd {

namespace {

std::string codeAmong(const std::string& type, std::string_view codes) {
  if (type.empty() || codes.find(type.front()) == std::string_view::npos) return {};
  return type.substr(0, 1);
}

}  // namespace

bool hasNotifiableNumber(const store::AnimalRecord& a) {
  return !store::isDeleted(a.NationalNo) && base::val(a.NationalNo) != 0;
}

bool entryPending(const store::AnimalRecord& a) { return hasNotifiableNumber(a) && a.IdentNotifEntrée <= 0; }

bool exitDatedUnnotified(const store::ExitRecord& e) {
  return base::val(e.ExitDate) > 0 && e.ExitNotified == 0;
}

PendingNotice pendingNotice(const store::AnimalRecord& a, const store::ExitRecord& e) {
  PendingNotice p;
  p.entry = entryPending(a);
  p.exit = hasNotifiableNumber(a) && exitDatedUnnotified(e);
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
  std::vector<bool> live(static_cast<std::size_t>(count) + 1, false);
  int pending = 0;
  store::AnimalRecord a;
  animals.scan(1, count, [&](std::int32_t n, store::Slot bytes) {
    store::decodeInto(a, bytes);
    live[static_cast<std::size_t>(n)] = hasNotifiableNumber(a);
    if (entryPending(a)) ++pending;
  });
  store::ExitRecord e;
  exits.scan(1, std::min(count, exits.slotCount()), [&](std::int32_t n, store::Slot bytes) {
    if (!live[static_cast<std::size_t>(n)]) return;
    store::decodeInto(e, bytes);
    if (exitDatedUnnotified(e)) ++pending;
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
