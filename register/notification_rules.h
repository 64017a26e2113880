#pragma once
// What the farm still has to notify to the identification body, written once: the notification
// document lists it, its "Fermer" counts it after marking, and the main window's exit counts it
// again. Also the marking of a printed line as notified.
#include <cstdint>
#include <string>

#include "store/animal_records.h"
#include "store/commit.h"
#include "store/files.h"

namespace herd {

// What is pending for one animal: its birth or entry, its exit, or both. A deleted animal or one
// without a number (numeric value 0) has nothing pending. The exit is pending as soon as it has a
// date and is not notified, whether or not the birth or entry was.
struct PendingNotice {
  bool entry = false;  // birth or entry not yet notified
  bool exit = false;   // exit dated and not yet notified
  int count() const { return (entry ? 1 : 0) + (exit ? 1 : 0); }
};
// The rule read in the bytes of the animal's slot and of its exit's, as a scan of their files hands
// them, a few fields of each without decoding the rest of the record.
PendingNotice pendingNotice(store::Slot animal, store::Slot exit);
// The pieces of that rule: a live animal with a number, its birth or entry not notified, an exit
// dated and not notified (pending only for an animal with a notifiable number).
bool hasNotifiableNumber(store::Slot animal);
bool entryPending(store::Slot animal);
bool exitDatedUnnotified(store::Slot exit);

// The movement codes of the form's boxes: the first letter of the entry or exit type, kept only
// when it is one of the form's own codes ("" otherwise).
std::string entryCauseCode(const std::string& entryType);
std::string exitCauseCode(const std::string& exitType);
// A birth on the farm: the entry type's first letter is "N".
bool isBirth(const store::AnimalRecord& a);

// Births, entries and exits still to notify over the whole herd (animals 1 to the animal count).
int PendingNotificationCount();

// The kind of a line of the document.
enum class NoticeKind : std::uint8_t { None, Birth, Entry, Exit };

// Marks what one printed line notifies, on `date`: a birth or entry line sets the animal's
// notification flag and date; an exit line sets the exit's flag and date and the animal's exit
// marker (the exit type's first letter) and leaves the birth or entry as it was. Every other field
// is written back as it was read. Writes of the save `commit` (the lines of one document are one
// save).
store::WriteResult markNotified(store::Commit& commit, std::int32_t animalNo, NoticeKind kind,
                                const std::string& date);

}  // namespace herd
